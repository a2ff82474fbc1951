// The page view: the printed page as the view shows it, and what a change leaves behind.
#include "layoutsettings.h"
#include "mainwindowtest.h"
#include "pagesetup.h"
#include "pixelgeometry.h"

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "printersource.h"
#include "printing.h"
#include "puzzlefiles.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"
#include "windowview.h"
#include "wysiwyg.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>

namespace {

const QString kFilled = QStringLiteral(TRV_TEST_DATA) + "/main/filled15.trv";

// The dark pixels of a rectangle of the image, cropped to their bounding box.
QImage darkGlyph(const QImage &image, const TPixelRect &r)
{
    // The box starts inverted, with left at the right edge and right one pixel left of the left
    // edge. The first dark pixel then sets all four bounds, and right < left afterwards means no
    // pixel was dark.
    int left = r.Right, top = r.Bottom, right = r.Left - 1, bottom = r.Top - 1;
    // The bounds are half-open: Right and Bottom are the first column and row outside the
    // rectangle.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Callers assert that the glyph is not null, so an empty area fails the test instead of
    // comparing two empty images.
    if (right < left)
        return QImage();
    // The +1 is needed because right and bottom are inclusive. For example, dark pixels in columns
    // 10 to 14 give a width of 5.
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

// Inside a cell, clear of its grid lines and of its number corner.
TPixelRect letterArea(const TPixelRect &cell)
{
    // Trims a sixth of the width from each side, a third of the height from the top and a tenth
    // from the bottom. For example, a 30×30 cell at (0,0) gives the area (5,10)-(25,27).
    const int w = cell.Right - cell.Left;
    const int h = cell.Bottom - cell.Top;
    return {cell.Left + w / 6, cell.Top + h / 3, cell.Right - w / 6, cell.Bottom - h / 10};
}

// Fails the test when a box is asked for while the page image is being painted.
class PaintWatchPrompter : public ScriptedPrompter
{
public:
    // Points at the bitmap to watch. While it is null, no box ever fails the test.
    const QImage *Image = nullptr;
    Button ask(const QString &text, const QString &caption, Kind kind, Buttons buttons, int help) override
    {
        // paintingActive() is true while a QPainter is open on the image, so a box asked for now
        // is asked for from inside the paint.
        if (Image && Image->paintingActive())
            ADD_FAILURE() << "a box during a paint: " << text.toStdString();
        // The answer still comes from the scripted base, so the test runs the same with or without
        // the watch.
        return ScriptedPrompter::ask(text, caption, kind, buttons, help);
    }
};

} // namespace

class PageViewTest : public MainWindowTest
{
protected:
    // Opens the filled puzzle at 96 pixels per inch in a 900×1100 viewport and gives every clue a
    // text. It then shows page 1 at 100% centred on the paper and composes once, so each test
    // starts from a fully painted page.
    TMainFm *openAt100()
    {
        TMainFm *window = makeReadyWindow(kFilled);
        window->PixelsPerInch = 96;
        window->ViewPort->resize(900, 1100);
        // Row 0 of each grid is skipped. Rows from 1 on get a clue text built from the key in
        // column 0.
        for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
            for (int r = 1; r < grid->RowCount(); ++r)
                grid->SetCell(1, r, QStringLiteral("Clue for ") + AnswerOfKey(grid->Cell(0, r)));
        // The clue texts were set straight into the grids, so the layout is flagged dirty for the
        // next paint to flow them again.
        Doc().status().ClueLayoutDirty = true;
        window->ShowViewTab(QStringLiteral("Page 1"));
        // The zoom is centred on the middle of the paper: half its width and half its height.
        window->FreeZoom(100, Doc().settings().PaperWidth / 2, Doc().settings().PaperHeight / 2);
        compose(window);
        return window;
    }
    // Invalidates the whole view before painting, so the result is a full repaint. The tests
    // compare their step-by-step repaints against it.
    static void compose(TMainFm *window)
    {
        window->InvalidateView();
        window->ViewPortPaint();
    }
    // Records every box asked for, so a test can require that none appeared.
    ScriptedPrompter m_prompter;
};

// Both titles are painted in turn. The image left by the shorter one must equal a fresh compose,
// so no pixels of the longer title may remain.
TEST_F(PageViewTest, AShortenedTitleLeavesNothingOfTheOldOne)
{
    TMainFm *window = openAt100();
    window->TitleEd->setText(QStringLiteral("A Rather Long Title For The Page"));
    window->TitleEdChange();
    window->ViewPortPaint();
    window->TitleEd->setText(QStringLiteral("A Rather"));
    window->TitleEdChange();
    window->ViewPortPaint();
    // A detached copy, because the compose below repaints the same bitmap.
    const QImage edited = window->WorkBitmap().copy();
    compose(window);
    EXPECT_TRUE(edited == window->WorkBitmap());
    EXPECT_TRUE(m_prompter.boxes.isEmpty());
}

TEST_F(PageViewTest, AClueEditThatDropsALineRepaintsAsAFreshPage)
{
    TMainFm *window = openAt100();
    // A clue of two lines, then one: the clues after it move up and the last line goes blank.
    const QString longClue =
        QStringLiteral("A clue long enough to need a second line in its column of the page");
    // Column 1 of row 1 holds the clue text. ClueFlow_ClueWasChanged is told which row changed so
    // it can reflow from there.
    Doc().clues().CluesAcrossSG->SetCell(1, 1, longClue);
    ClueFlow_ClueWasChanged(Doc().clues().CluesAcrossSG, 1);
    compose(window);
    // Lines holds the wrapped lines of that clue. The test needs at least two so that shortening
    // it drops a line.
    const int lines = int(Doc().clues().CluesAcrossSG->Row(1).Lines.size());
    ASSERT_GE(lines, 2);
    const int last = LastClueLine();
    const QImage beforeEdit = window->WorkBitmap().copy();

    Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Short"));
    ClueFlow_ClueWasChanged(Doc().clues().CluesAcrossSG, 1);
    // The clue shrinks to one line, so every later clue moves up by lines-1. For example, 3 lines
    // becoming 1 moves the last line up by 2.
    EXPECT_EQ(LastClueLine(), last - (lines - 1));
    const QImage edited = window->WorkBitmap().copy();
    EXPECT_FALSE(edited == beforeEdit); // repainted at once, without a full compose
    compose(window);
    EXPECT_TRUE(edited == window->WorkBitmap());
}

TEST_F(PageViewTest, TheUpsideDownSolutionShowsTheLastCellFirst)
{
    TMainFm *window = openAt100();
    window->ShowViewTab(QStringLiteral("Solution"));
    window->FreeZoom(100, Doc().settings().PaperWidth / 2, Doc().settings().PaperHeight / 2);
    compose(window);
    ASSERT_EQ(Doc().view().CurrentPage, Doc().page().SolutionPage);
    // The two letters must differ, or the turned glyph could equal the upright one by chance.
    ASSERT_NE(GetCellLetter(1, 1).toUpper(),
              GetCellLetter(Doc().puzzle().Columns, Doc().puzzle().Rows).toUpper());
    const QImage upright = darkGlyph(window->WorkBitmap(), letterArea(CellPixelRectFor(1, 1)));
    const QImage last = darkGlyph(window->WorkBitmap(),
                                  letterArea(CellPixelRectFor(Doc().puzzle().Columns, Doc().puzzle().Rows)));
    // The flag is turned back off before the asserts below. That way an assert that stops the test
    // does not leave the solution upside down for later tests.
    WindowView().SolutionUpsideDown = true;
    compose(window);
    // With the page turned, cell (1,1) should show the letter of the last cell.
    const QImage turned = darkGlyph(window->WorkBitmap(), letterArea(CellPixelRectFor(1, 1)));
    WindowView().SolutionUpsideDown = false;
    ASSERT_FALSE(last.isNull());
    ASSERT_FALSE(turned.isNull());
    // The same letter, drawn a fraction of a pixel elsewhere: the same size within a pixel, and
    // no longer the letter that stood there.
    EXPECT_NEAR(turned.width(), last.width(), 1);
    EXPECT_NEAR(turned.height(), last.height(), 1);
    EXPECT_FALSE(turned == upright);
}

TEST_F(PageViewTest, AnA4PuzzleWithoutAPrinterStaysA4)
{
    // The test is about the case with no printer, so a printer makes it meaningless.
    if (HasPrinter())
        GTEST_SKIP() << "this machine has a printer";
    QFile source(kFilled);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Inserts a paper-size section of 8.27×11.69 inches just before the [Auto-Layout] section of a
    // copy of the puzzle.
    text.replace("[Auto-Layout]",
                 "[Paper Size and Margins]\r\nPaperWidth=8.27\r\nPaperHeight=11.69\r\n\r\n[Auto-Layout]");
    const QString a4 = programFile(QStringLiteral("a4.trv"));
    writeFile(a4, text);
    TMainFm *window = makeReadyWindow(a4);
    ASSERT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.27);
    const QString before = programFile(QStringLiteral("before.trv"));
    const QString after = programFile(QStringLiteral("after.trv"));
    // Saved before any page is painted, so the byte comparison below catches any paper change that
    // painting the views makes.
    ASSERT_TRUE(SavePuzzleFile(before));
    window->ShowViewTab(QStringLiteral("Page 1"));
    compose(window);
    window->ShowViewTab(QStringLiteral("Solution"));
    compose(window);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.27);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperHeight, 11.69);
    ASSERT_TRUE(SavePuzzleFile(after));
    QFile b(before), a(after);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // Byte for byte equal: painting both views changed nothing that is saved.
    EXPECT_EQ(b.readAll(), a.readAll());
}

TEST_F(PageViewTest, TheOverflowMessageAndTheTabsWaitTillThePaintIsOver)
{
    TMainFm *window = openAt100();
    PaintWatchPrompter watch;
    // Any box asked for while this bitmap is being painted fails the test.
    watch.Image = &window->WorkBitmap();
    const int tabs = window->ViewTabCtl->count();
    // Clue text this large overflows the pages, which is what should raise the message.
    Doc().settings().ClueTextFontSize = 96; // far more than nine pages of clues
    compose(window);
    EXPECT_GT(PageModel().composition().OverflowLineCount, 0);
    // No box may come from inside the compose itself.
    EXPECT_TRUE(watch.boxes.isEmpty());
    EXPECT_EQ(window->ViewTabCtl->count(), tabs); // not rebuilt inside the paint
    // Runs the work queued during the paint: the overflow box and the rebuilding of the tabs.
    QCoreApplication::processEvents();
    // Exactly one box after the queued work has run.
    ASSERT_EQ(watch.boxes.size(), 1);
    EXPECT_EQ(watch.lastText(),
              QStringLiteral("Your clues take up too many pages. Try to pack more clues into fewer pages."));
    EXPECT_EQ(window->ViewTabCtl->count(),
              Doc().page().PageCount + 4); // the pages, penciled, clues, solution, custom
    // The same overflowing layout painted again says nothing more.
    compose(window);
    // Even after the queue runs again, the count stays at one.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.boxes.size(), 1);
}
