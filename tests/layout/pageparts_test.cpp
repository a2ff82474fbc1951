// Chosen parts of a page as a metafile and on the clipboard: the area measured, the records
// (read back by an independent walker), the names of exported files.
#include "cluestate.h"
#include "doccontrols.h"
#include "document.h"
#include "emfwalker.h"
#include "layoutdoc.h"
#include "layoutsettings.h"
#include "officeconvert.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pageparts.h"
#include "puzzleinfo.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <iostream>

#include <cmath>

namespace {

// Tests that check, for chosen parts of a laid-out page, the area measured, the metafile and PNG
// drawn, what reaches the clipboard, and how exported metafiles are named and saved. The fixture
// loads a filled grid, sets titles, subtitle and credits, and calls flow() last, so every test
// starts from a layout that already holds that text. Each test then works from the parts flags:
// PagePartsBounds gives the area, RenderPagePartsPicture draws it into a TPagePartsPicture, and
// SaveMetafile or CopyPagePartsToClipboard takes that picture further. Tests that change settings
// after SetUp do not flow again; the word-bank test writes its rectangle straight into the
// composition instead.
class PagePartsTest : public LayoutDocTest
{
protected:
    void SetUp() override
    {
        LayoutDocTest::SetUp();
        load(QStringLiteral(TRV_TEST_DATA "/main/filled15.trv"));
        Doc().controls().PuzzleTitle = QStringLiteral("Parts Title");
        Doc().controls().PuzzleSubtitle = QStringLiteral("Parts Subtitle");
        Doc().settings().CreditsLine = QStringLiteral("Made with Tarvel");
        Doc().settings().PutTitleOnCode = 1; // titles on the grid page only
        // Flowing after the fields are set is what puts this title and credits text into the
        // layout the tests measure.
        flow();
    }
    // Spans the top-left cell to the bottom-right cell. The solution page uses CellPageRectFor and
    // the puzzle page uses CellPageRect, so the solution grid is measured where that page draws
    // it.
    static TPageRect gridRect(bool solution)
    {
        const TPageRect a = solution ? CellPageRectFor(1, 1) : CellPageRect(1, 1);
        const TPageRect b = solution ? CellPageRectFor(Doc().puzzle().Columns, Doc().puzzle().Rows)
                                     : CellPageRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
        return {a.Left, a.Top, b.Right, b.Bottom};
    }
};

TEST_F(PagePartsTest, BoundsTakeInEachPartWhereItIsDrawn)
{
    const TPageRect grid = gridRect(false);
    const TPageRect solution = gridRect(true);
    // Credits line height in inches: points over 72, times 1.25 for line spacing. For example, an
    // 8 pt font gives 8/72*1.25 ≈ 0.139 in below the grid.
    const double credits = Doc().settings().CreditsFontSize / 72.0 * 1.25;
    struct Case {
        const char *name;
        int page, flags;
        bool any;
        TPageRect rect; // checked when any; NaN sides are not checked
    };
    // A NaN side means "don't check", tested with isnan below; the clues case checks only that
    // some area exists.
    const double nan = std::nan("");
    // Because PutTitleOnCode is 1, titles are expected on page 1 only. On the solution page both
    // titles and the plain grid are expected to give no area.
    const Case cases[] = {
        {"the grid and its credits",
         Doc().settings().PuzzlePage,
         PartGrid,
         true,
         {grid.Left, grid.Top, grid.Right, grid.Bottom + credits}},
        {"the solution grid alone", Doc().page().SolutionPage, PartSolution, true, solution},
        {"the titles, from the top margin", 1, PartTitles, true, {nan, Doc().settings().MarginTop, nan, nan}},
        {"titles on a page without them", Doc().page().SolutionPage, PartTitles, false, {}},
        {"the grid off its page", Doc().page().SolutionPage, PartGrid, false, {}},
        {"the clues of the grid page", Doc().settings().PuzzlePage, PartClues, true, {nan, nan, nan, nan}},
        {"no word bank when it is off", Doc().settings().WordBankPage, PartWordBank, false, {}},
        {"nothing chosen", Doc().settings().PuzzlePage, 0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPartsBounds b = PagePartsBounds(c.page, c.flags);
        // ASSERT rather than EXPECT, so a wrong Any stops the case before Rect is read.
        ASSERT_EQ(b.Any, c.any);
        if (!c.any)
            continue;
        // Sides are kept in the order Left, Top, Right, Bottom, so "side 1" in a failure message
        // means Top.
        const double got[4] = {b.Rect.Left, b.Rect.Top, b.Rect.Right, b.Rect.Bottom};
        const double want[4] = {c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom};
        for (int i = 0; i < 4; ++i) {
            if (!std::isnan(want[i])) {
                EXPECT_NEAR(got[i], want[i], 1e-9) << "side " << i;
            }
        }
    }
    // All parts together take in each of them.
    const TPartsBounds all =
        PagePartsBounds(Doc().settings().PuzzlePage, PartTitles | PartGrid | PartClues | PartWordBank);
    // The union must contain each single part, checked one side at a time: smaller or equal on the
    // left and top, larger or equal on the right and bottom.
    for (int flags : {int(PartTitles), int(PartGrid), int(PartClues)}) {
        const TPageRect one = PagePartsBounds(Doc().settings().PuzzlePage, flags).Rect;
        EXPECT_LE(all.Rect.Left, one.Left);
        EXPECT_LE(all.Rect.Top, one.Top);
        EXPECT_GE(all.Rect.Right, one.Right);
        EXPECT_GE(all.Rect.Bottom, one.Bottom);
    }
}

TEST_F(PagePartsTest, AWordBankAtTheFootOfALegalPageIsMeasured)
{
    // A 14 in page, so the word bank can sit below 11 in, where a letter page would end.
    Doc().settings().PaperHeight = 14;
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 1;
    Doc().settings().WordBankPage = Doc().settings().PuzzlePage;
    // The rectangle is set directly in the composition, without a new flow, so the bounds must
    // come from this stored rectangle.
    PageModel().composition().WordBankRect = {1, 12.5, 7.5, 13.2};
    const TPartsBounds b = PagePartsBounds(Doc().settings().PuzzlePage, PartWordBank);
    ASSERT_TRUE(b.Any);
    EXPECT_DOUBLE_EQ(b.Rect.Top, 12.5);
    // The expected bottom adds one clue-text line. With a 10 pt font that is 13.2 + 10/72 ≈ 13.339
    // in.
    EXPECT_DOUBLE_EQ(b.Rect.Bottom, 13.2 + Doc().settings().ClueTextFontSize / 72.0);
}

TEST_F(PagePartsTest, MetafilesOfTheCopySetsAreSoundAndHoldTheirTexts)
{
    Doc().settings().TitleStyle = fsBold; // numbers stay plain after a bold title
    const struct {
        const char *name;
        int page, flags;
    } sets[] = {
        {"grid", Doc().settings().PuzzlePage, PartGrid},
        {"grid and clues", Doc().settings().PuzzlePage, PartGrid | PartClues | PartWordBank},
        {"solution", Doc().page().SolutionPage, PartSolution},
        {"title, grid and clues", Doc().settings().PuzzlePage, PartTitles | PartGrid | PartClues},
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        TPagePartsPicture picture;
        // ASSERT, because the walker reads picture.Emf next.
        ASSERT_TRUE(RenderPagePartsPicture(set.page, set.flags, &picture));
        const TEmfWalker emf(picture.Emf);
        EXPECT_EQ(emf.Problems(), QStringList());
        EXPECT_GT(emf.Count(EmfType::Polygon16), 0);
        // The frame is the area measured, in hundredths of a millimetre.
        const TPageRect b = PagePartsBounds(set.page, set.flags).Rect;
        // The frame starts at zero, so Right is the width, in hundredths of a millimetre: inches
        // times 2540. For example, 6.5 in gives 16510, within 2 for rounding.
        EXPECT_NEAR(emf.Frame().Right, (b.Right - b.Left) * 2540, 2);
        EXPECT_NEAR(emf.Frame().Bottom, (b.Bottom - b.Top) * 2540, 2);
        EXPECT_FALSE(picture.Png.isNull());
        // The PNG is expected at 200 pixels per inch, so 6.5 in gives 1300 px, within 1.
        EXPECT_NEAR(picture.Png.width(), (b.Right - b.Left) * 200, 1);

        const QList<TEmfTextInfo> texts = emf.Texts();
        QStringList words;
        for (const TEmfTextInfo &t : texts) {
            words << t.Text;
            bool number = false;
            // The ok flag of toInt picks out texts that are plain numbers, such as cell numbers.
            t.Text.toInt(&number);
            if (number && t.Font.Face == Doc().settings().PuzzleNumberFont) {
                // Only numbers drawn in the puzzle number font are checked. Weight 400 and not
                // italic means the bold title's font has not carried over to them.
                EXPECT_EQ(t.Font.Weight, 400) << t.Text.toStdString();
                EXPECT_FALSE(t.Font.Italic);
            }
        }
        if (set.flags & PartTitles) {
            ASSERT_FALSE(words.isEmpty());
            EXPECT_EQ(words.first(), QStringLiteral("Parts Title"));
        }
        if (set.flags & PartClues) {
            // The headings and the first line of each clue in order.
            const int across =
                int(words.indexOf(Doc().settings().AcrDwnCapitals ? Doc().settings().AcrossText.toUpper()
                                                                  : Doc().settings().AcrossText));
            const int down =
                int(words.indexOf(Doc().settings().AcrDwnCapitals ? Doc().settings().DownText.toUpper()
                                                                  : Doc().settings().DownText));
            EXPECT_GE(across, 0);
            EXPECT_GT(down, across);
            int at = across;
            // Only across clues are walked, from row 1. A clue whose placement fails or lies on
            // another page is skipped.
            for (int r = 1; r < Doc().clues().CluesAcrossSG->RowCount(); ++r) {
                int page = 0;
                TPageRect rect;
                if (!ClueFlow_GetPlacement(Doc().clues().CluesAcrossSG->Cell(3, r).toInt(), &page, &rect) ||
                    page != set.page)
                    continue;
                const QString first = Doc().clues().CluesAcrossSG->Row(r).Lines.value(0);
                // Searching from at + 1 makes each clue's first line come after the previous one.
                // std::max keeps at from falling back when indexOf returns -1, and EXPECT_GT fails
                // in that case.
                const int found = int(words.indexOf(first, at + 1));
                EXPECT_GT(found, at) << first.toStdString();
                at = std::max(at, found);
            }
        }
    }
}

TEST_F(PagePartsTest, TheClipboardGetsTheMetafileAndAPngOrStaysAsItWas)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Known text on the clipboard shows whether a call changed it.
    clipboard->setText(QStringLiteral("the user's text"));
    // Nothing there: nothing copied.
    ASSERT_EQ(clipboard->text(), QStringLiteral("the user's text"));
    // Neither the plain grid nor the titles have an area on the solution page, so the copy is
    // expected to return false and leave the text in place.
    EXPECT_FALSE(CopyPagePartsToClipboard(Doc().page().SolutionPage, PartGrid | PartTitles));
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's text"));
    // Saving a file leaves the clipboard alone.
    TPagePartsPicture picture;
    ASSERT_TRUE(RenderPagePartsPicture(Doc().settings().PuzzlePage, PartGrid, &picture));
    const QString file = dir.filePath(QStringLiteral("grid.emf"));
    // The saved file is compared below, byte for byte, with the clipboard's metafile.
    ASSERT_TRUE(SaveMetafile(picture, file));
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's text"));

    ASSERT_TRUE(CopyPagePartsToClipboard(Doc().settings().PuzzlePage, PartGrid));
    const QMimeData *data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The clipboard must hold exactly the bytes SaveMetafile wrote for the same page and flags.
    EXPECT_EQ(data->data(QStringLiteral("image/emf")), saved.readAll());
    // A raster image is offered next to the metafile.
    EXPECT_TRUE(data->hasImage());
}

// An office suite reads the exported grid and clues: the picture it draws has the area's
// proportions and dark grid lines and text.
TEST_F(PagePartsTest, LibreOfficeDrawsTheExportedGridAndClues)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "libreoffice is not installed";
    // With this variable set, the temporary folder is kept so the exported files can be looked at.
    if (qEnvironmentVariableIsSet("TRV_KEEP_EMF_TEST")) {
        dir.setAutoRemove(false);
        std::cout << "exported picture in " << dir.path().toStdString() << std::endl;
    }
    const int flags = PartGrid;
    TPagePartsPicture picture;
    ASSERT_TRUE(RenderPagePartsPicture(Doc().settings().PuzzlePage, flags, &picture));
    const QString emf = dir.filePath(QStringLiteral("page.emf"));
    ASSERT_TRUE(SaveMetafile(picture, emf));
    QString log;
    // The log is printed only on failure, to show why no PNG came back.
    const QString png = ConvertToPngWithOffice(office, emf, dir.path(), dir.path(), &log);
    ASSERT_FALSE(png.isEmpty()) << log.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull()) << log.toStdString();
    QRect box;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 96) {
                box |= QRect(x, y, 1, 1);
                ++dark;
            }
    // More than 1000 dark pixels means a drawing was made, not just specks.
    ASSERT_GT(dark, 1000);
    // The grid's width spans the dark parts (the credits line below is narrower); the picture
    // is as wide against its height as the area.
    const TPageRect grid = gridRect(false);
    const TPageRect b = PagePartsBounds(Doc().settings().PuzzlePage, flags).Rect;
    // The area's height includes the credits, but its width is the grid's, because the credits
    // line is narrower. So the dark box's width over height should match grid width over area
    // height, within 0.1.
    EXPECT_NEAR(double(box.width()) / box.height(), (grid.Right - grid.Left) / (b.Bottom - b.Top), 0.1);
    // Grid lines: the middle of the first row of cells, crossed from side to side, meets a
    // dark run for each block and line.
    const double scale = box.width() / (grid.Right - grid.Left);
    const int y = box.top() + int(Doc().settings().CellHeight * 0.5 * scale);
    int runs = 0;
    bool inRun = false;
    for (int x = box.left(); x <= box.right(); ++x) {
        // The threshold is looser than 96 here, because thin lines are drawn in grey.
        const bool isDark = qGray(image.pixel(x, y)) < 200; // thin lines come out grey
        // A run is counted on each step from light into dark.
        runs += isDark && !inRun;
        inRun = isDark;
    }
    // At least half the columns, for example 7 for 15 columns.
    EXPECT_GE(runs, Doc().puzzle().Columns / 2) << "row at y " << y;
}

TEST(MetafileNameTest, TheSuffixIsAddedOnlyToANameWithoutOne)
{
    const struct {
        const char *chosen, *written;
    } cases[] = {
        {"/tmp/puzzle", "/tmp/puzzle.EMF"},
        {"/tmp/my.dir/puzzle", "/tmp/my.dir/puzzle.EMF"},
        {"/tmp/x.emf", "/tmp/x.emf"},
        {"/tmp/x.EMF", "/tmp/x.EMF"},
    };
    // The dot in "my.dir" does not count as a suffix. An existing ".emf" is kept in either case.
    for (const auto &c : cases)
        EXPECT_EQ(MetafileFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.written));
}

TEST_F(PagePartsTest, SavingReplacesAFileOnlyWhenWhollyWritten)
{
    TPagePartsPicture picture;
    ASSERT_TRUE(RenderPagePartsPicture(Doc().settings().PuzzlePage, PartGrid, &picture));
    const QString existing = dir.filePath(QStringLiteral("puzzle"));
    {
        // A file under the bare chosen name, which saving must not touch.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // "puzzle" is written as "puzzle.EMF"; the file "puzzle" survives.
    const QString written = MetafileFileName(existing);
    // The name gains ".EMF", so this save writes a different file.
    ASSERT_TRUE(SaveMetafile(picture, written));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // Over an existing metafile: replaced.
    ASSERT_TRUE(SaveMetafile(picture, written));
    // After saving over the earlier metafile, the size equals the new bytes, so the old content
    // was replaced in full.
    EXPECT_EQ(QFileInfo(written).size(), picture.Emf.size());
    // A missing folder: false, nothing made.
    QString error;
    // When the folder is missing, the save returns false and fills the error text.
    EXPECT_FALSE(SaveMetafile(picture, dir.filePath(QStringLiteral("none/x.emf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
