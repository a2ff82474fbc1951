// The page model and clue flow (wysiwyg.h): wrapping, clue boxes and placement, the title block,
// fitting to the paper, overflow, the word bank and re-flow counting.
#include "ascanvas.h"
#include "cluespg.h"
#include "cluestate.h"
#include "devicemetrics.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "initglobals.h"
#include "layoutevents.h"
#include "layoutsettings.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pixelgeometry.h"
#include "printersource.h"
#include "printing.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewstate.h"
#include "wordlistaccess.h"
#include "wysiwyg.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

// Converts to std::string so gtest can compare QString values as text and print them readably in
// failure messages.
std::string str(const QString &s) { return s.toStdString(); }

/** Runs fn on a thread; a hang fails the whole test program at once instead of blocking it. */
void runWithTimeout(const std::function<void()> &fn, const char *what)
{
    // The promise is shared by this function and the worker's copy of the lambda, so it stays
    // alive for whichever of the two finishes last.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread worker([fn, done] {
        fn();
        // Runs only after fn has returned, so the wait below ends only when the work is really
        // done.
        done->set_value();
    });
    // Generous, for the sanitizer build: a hang never ends, a slow flow ends in seconds.
    if (finished.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
        // On a timeout the worker is still running and joinable. Returning normally would destroy
        // a joinable std::thread and call std::terminate, so the program stops here instead.
        std::fprintf(stderr, "Page model hung: %s\n", what);
        // std::_Exit is not required to flush stdio buffers, so the message is flushed first to
        // make sure it reaches the log.
        std::fflush(stderr);
        // _Exit ends the process at once, skipping destructors and atexit handlers that could
        // block on the hung thread. The status 3 marks the run as failed.
        std::_Exit(3);
    }
    // The thread ends here, not during the program's teardown, where Qt's per-thread data it
    // made would be cleaned up after Qt itself is gone.
    worker.join();
}

/** A word list of theme words, each with an across slot. */
class FakeWordList : public TWordListAccess
{
public:
    // The theme words, one entry each. EntryCount reports one entry more than this list holds.
    QStringList Words;
    // The extra last entry has no word (QStringList::value gives an empty string past the end) and
    // no slot label.
    int EntryCount() const override { return int(Words.size()) + 1; }
    QString GetWord(int e) const override { return Words.value(e); }
    QString GetClue(int) const override { return QString(); }
    // Every real word reports the across slot "1A", and the extra entry reports none.
    QString GetSlotLabel(int e) const override { return e < Words.size() ? QStringLiteral("1A") : QString(); }
    // The editing and saving hooks do nothing; IsSaved reports true, so nothing counts as unsaved.
    void AddEntry(const QString &) override {}
    void Clear() override {}
    void MarkSaved() override {}
    bool IsSaved() const override { return true; }
    void NotifyAllChanged() override {}
};

// Each test starts from freshly reset global document, hook, event and printer state, because the
// page model works on global singletons that earlier tests leave changed.
class PageModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        Doc().controls() = TDocumentControls{};
        DocHooks = TDocumentHooks{};
        LayoutHooks = TLayoutHooks{};
        // Drops every receiver connected by earlier tests. Their lambdas capture locals that no
        // longer exist and must not fire again.
        TLayoutEvents::Instance().disconnect();
        // The clue grids are freed and made again, so no rows, lines or answer keys remain from an
        // earlier test.
        FreeClueGrids();
        CreateClueGrids();
        // The clue grids alone make the page: the engine's grid has no word slots, whatever
        // puzzle an earlier test left in it.
        TRVCreateRenumGrid(1, 1);
        TRVSetCell(1, 1, TRV_BLOCK);
        TRVRenumberGrid();
        // Points at the fixture's own word list. TearDown resets it to null before the fixture,
        // and the list with it, is destroyed.
        Doc().clues().WordList = &words;
        // A high-resolution PDF printer on Letter paper, writing into the temporary directory.
        // Registered for testing, it is where the device metrics come from.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        SetPrinterForTesting(printer.get());
        // Messages left by an earlier test go; the once-only flags start again.
        {
            // Any message shown while this prompter is in scope goes to it and is thrown away.
            // AutoLayoutPending is cleared first because the overflow test shows that messages are
            // held back while it is set.
            ScriptedPrompter drain;
            Doc().status().AutoLayoutPending = false;
            ShowPendingLayoutMessages();
        }
        // Resets the once-only message flags, marks every clue flow as stale and zeroes the wrap
        // counter, so the tests can count wraps from zero.
        ResetLayoutMessages();
        ClueFlow_InvalidateAll();
        PageModel().composition().ClueWrapCount = 0;
    }
    void TearDown() override
    {
        // The connections made inside a test capture that test's locals, so they are dropped
        // before those locals go.
        TLayoutEvents::Instance().disconnect();
        // Unregistered before the unique_ptr destroys the printer, so no pointer to a destroyed
        // printer stays registered.
        SetPrinterForTesting(nullptr);
        Doc().clues().WordList = nullptr;
    }

    // Appends count clue rows after the existing ones. Column 0 gets an answer key built from the
    // row index and "WORD", and column 1 gets the text. For example, on a grid of 1 row,
    // addClues(grid, 3) fills rows 1 to 3. A count of 0 changes nothing.
    static void addClues(TClueGrid *grid, int count, const QString &text = QStringLiteral("A clue"))
    {
        const int first = grid->RowCount();
        grid->SetRowCount(first + count);
        for (int i = 0; i < count; ++i) {
            grid->SetCell(0, first + i, MakeAnswerKey(first + i, QStringLiteral("WORD")));
            grid->SetCell(1, first + i, text);
        }
    }
    // Marks everything stale before establishing, so the flow is recomputed in full instead of
    // reusing a current model.
    static void flow()
    {
        ClueFlow_InvalidateAll();
        ClueFlow_EstablishAll();
    }
    // The total number of clue lines that every box on pages 1 to MaxLayoutPages holds. Pages and
    // boxes both count from 1.
    static int capacity()
    {
        int n = 0;
        for (int p = 1; p <= MaxLayoutPages; ++p)
            for (int j = 1; j <= PageModel().composition().ClueBoxCount[p]; ++j)
                n += PageModel().composition().LineMap[p][j];
        return n;
    }
    // Column 3 holds the row's first line number as text; toInt gives 0 when it is not a number.
    static int firstLine(TClueGrid *grid, int row) { return grid->Cell(3, row).toInt(); }

    /** The composer's clue-text metrics at the device resolution (set by WYSIWYGChange). */
    static QFontMetricsF textMetrics(double scale = 1)
    {
        // A static image, rebuilt on each call so that its dots per meter follow the current
        // device resolution. For example, 300 dpi / 0.0254 gives 11811 dots per meter.
        static QImage image;
        image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(Doc().page().DevicePixelsPerInchX / 0.0254));
        image.setDotsPerMeterY(qRound(Doc().page().DevicePixelsPerInchY / 0.0254));
        QFont font(Doc().settings().ClueTextFont);
        // At scale 1 the pixel size comes from InchesToDevicePixels. Otherwise the point size is
        // scaled, converted with the Y resolution and rounded. For example, 12 pt at scale 3 and
        // 600 dpi gives 3 × 12 / 72 × 600 = 300 px.
        font.setPixelSize(scale == 1 ? InchesToDevicePixels(Doc().settings().ClueTextFontSize / 72.0)
                                     : RoundToPixel(scale * Doc().settings().ClueTextFontSize / 72.0 *
                                                    Doc().page().DevicePixelsPerInchY));
        // Turns off hinting, so the measured advances are not snapped to whole pixels.
        font.setHintingPreference(QFont::PreferNoHinting);
        return QFontMetricsF(font, &image);
    }

    FakeWordList words;
    QTemporaryDir dir;
    std::unique_ptr<QPrinter> printer;
};

// Checks which font the system puts in place of Arial, since the width-based expectations in this
// file depend on the font that is actually used.
TEST_F(PageModelTest, ArialIsLiberationSans)
{
    EXPECT_EQ(str(QFontInfo(QFont(QStringLiteral("Arial"))).family()), "Liberation Sans");
}

// In these cases, start is 1-based and positions count within the whole text. The result is the
// position after which the line breaks, or 0 when there is no break point. For example, in "xx abc
// def", start 4 with count 7 covers "abc def", and the blank is position 7.
TEST_F(PageModelTest, FindWrapPoint)
{
    const struct {
        const char *text;
        int start, count, result;
    } cases[] = {
        {"abc def", 1, 7, 4},     // the blank
        {"abcdef", 1, 6, 0},      // neither
        {"well-known", 1, 10, 5}, // after the hyphen
        {"well-", 1, 5, 0},       // a hyphen ending the piece is no break
        {"a-b-", 1, 4, 2},        // ... the one before it is
        {"a-b--", 1, 5, 2},       // ... and so are hyphens just before it
        {"ab cd-", 1, 6, 3},      // the blank before a trailing hyphen
        {"ab-cd ef", 1, 8, 6},    // the later of blank and hyphen
        {"xx abc def", 4, 7, 7},  // positions in the whole text
        {"xx abc def", 4, 3, 0},  // "abc"
        {"abc", 1, 0, 0},
    };
    // Each failure prints its case, since the cases share one loop.
    for (const auto &c : cases)
        EXPECT_EQ(FindWrapPoint(QString::fromLatin1(c.text), c.start, c.count), c.result)
            << c.text << " " << c.start << " " << c.count;
}

TEST_F(PageModelTest, Wrapping)
{
    // Row count 2 leaves exactly one clue row, row 1, which every case below rewrites.
    Doc().clues().CluesAcrossSG->SetRowCount(2);
    // Computes the clue metrics once. Each case then sets the wrap width directly, overriding the
    // derived one.
    ClueFlow_MeasureClues();
    const QFontMetricsF fm = textMetrics();
    // Rounds up, so a width of width(t) - 1 is certain to be too narrow for t.
    auto width = [&](const char *t) { return int(std::ceil(fm.horizontalAdvance(QString::fromLatin1(t)))); };
    // 100 words of 5 characters. With room for one word per line this would need 100 lines, so the
    // result shows the cut at 40.
    const QString words40 = QString(QStringLiteral("word ")).repeated(100);
    const struct {
        const char *name;
        QString text;
        int wrapWidth;
        QStringList lines; // empty: check the count and that nothing is lost
        int count;
    } cases[] = {
        {"empty clue", QString(), 1000, {}, 1},
        {"blank clue", QStringLiteral("   "), 1000, {}, 1},
        {"fits", QStringLiteral("Small dog"), 100000, {QStringLiteral("Small dog")}, 1},
        {"at a blank",
         QStringLiteral("aaa bbb"),
         width("aaa bbb") - 1,
         {QStringLiteral("aaa "), QStringLiteral("bbb")},
         2},
        {"blanks at line starts skipped",
         QStringLiteral("aaa      bbb"),
         width("aaa ") + 1,
         {QStringLiteral("aaa "), QStringLiteral("bbb")},
         2},
        {"after a hyphen",
         QStringLiteral("well-known"),
         width("well-kno"),
         {QStringLiteral("well-"), QStringLiteral("known")},
         2},
        {"a word wider than the column",
         QStringLiteral("abcdefghij"),
         width("abcde") + 1,
         {QStringLiteral("abcde"), QStringLiteral("fghij")},
         2},
        {"a character wider than the column",
         QStringLiteral("WMW"),
         1,
         {QStringLiteral("W"), QStringLiteral("M"), QStringLiteral("W")},
         3},
        {"cut at 40 lines", words40, width("word ") + 1, {}, 40},
    };
    // In order, the cases cover an empty clue and a blank clue (one line), a clue that fits, a
    // break at a blank, skipped blanks at a line start, a break after a hyphen, a word cut by
    // width, a cut after each character, and the 40-line cap.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Doc().clues().CluesAcrossSG->SetCell(1, 1, c.text);
        PageModel().device().ClueWrapWidth = c.wrapWidth;
        // EstablishOne returns the line count, and LinesOf must report the same count afterwards.
        const int n = ClueFlow_EstablishOne(Doc().clues().CluesAcrossSG, 1);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(ClueFlow_LinesOf(Doc().clues().CluesAcrossSG, 1), c.count);
        const QStringList lines = Doc().clues().CluesAcrossSG->Row(1).Lines;
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
        // No clue exceeds MaxClueLines and no line is empty.
        EXPECT_LE(lines.size(), TClueGrid::MaxClueLines);
        for (const QString &line : lines) {
            EXPECT_FALSE(line.isEmpty());
            // A single-character line is exempt, because a character wider than the column still
            // gets its own line. Longer lines may exceed the wrap width by at most half a pixel.
            if (line.size() > 1) {
                EXPECT_LE(fm.horizontalAdvance(line), c.wrapWidth + 0.5) << str(line);
            }
        }
    }
}

// The wrap width is the column width in device pixels less the number column. The number column's
// inch width is derived from it with the X resolution.
TEST_F(PageModelTest, WrapWidthComesFromTheColumnWidth)
{
    Doc().settings().ClueColumns = 3;
    Doc().clues().ClueNumberDigits = 2;
    ClueFlow_MeasureClues();
    EXPECT_GT(PageModel().device().NumberColumnWidth, 0);
    EXPECT_EQ(PageModel().device().ClueWrapWidth,
              InchesToDevicePixels(PageModel().composition().ClueColumnWidth) -
                  PageModel().device().NumberColumnWidth);
    EXPECT_DOUBLE_EQ(PageModel().device().NumberColumnWidthInches,
                     PageModel().device().NumberColumnWidth * PageModel().device().InchesPerDevicePixelX);

    // A column narrower than the number column still wraps, one pixel wide.
    Doc().settings().ClueColumns = 1;
    Doc().settings().MarginLeft = 4.2;
    Doc().settings().MarginRight = 4.2;
    ClueFlow_MeasureClues();
    EXPECT_EQ(PageModel().device().ClueWrapWidth, 1);
}

// WYSIWYGChange reads the printer. The heights follow from the Y resolution: for example, at 600
// dpi 12 pt is 12 / 72 × 600 = 100 px, and 10 pt is about 83 px.
TEST_F(PageModelTest, DeviceMetrics)
{
    WYSIWYGChange();
    EXPECT_TRUE(PageModel().device().PrinterInfoReady);
    EXPECT_EQ(Doc().page().DevicePixelsPerInchY, printer->resolution());
    EXPECT_DOUBLE_EQ(PageModel().device().InchesPerDevicePixelY, 1.0 / Doc().page().DevicePixelsPerInchY);
    EXPECT_EQ(PageModel().device().ClueTextDeviceHeight,
              RoundToPixel(Doc().page().DevicePixelsPerInchY * 12 / 72.0));
    EXPECT_EQ(PageModel().device().TenPointDeviceHeight,
              RoundToPixel(Doc().page().DevicePixelsPerInchY * 10 / 72.0));
    // The cell-number size is the inner cell height scaled by CellNumberPercent, converted to
    // pixels.
    EXPECT_EQ(PageModel().device().PuzzleNumberSize.Pixels,
              RoundToPixel(Doc().page().DevicePixelsPerInchY * PageModel().device().PuzzleCellInner *
                           Doc().settings().CellNumberPercent / 100));
    EXPECT_GT(PageModel().device().PuzzleNumberSize.Points, 0);
    EXPECT_GT(PageModel().device().SolutionLetterSize.Pixels, 0);
    EXPECT_EQ(InchesToDevicePixels(1), Doc().page().DevicePixelsPerInchY);

    // With no Y metrics yet, InchesToDevicePixels falls back to 300 pixels per inch.
    PageModel().device().InchesPerDevicePixelY = 0; // before any metrics: 300 to the inch
    EXPECT_EQ(InchesToDevicePixels(1), 300);
}

// The expected tile counts match dividing the grid by a 6.5 x 9 inch area and rounding up. For
// example, 51 × 0.25 = 12.75 inches needs 2 tiles, and at 1 inch per cell 51 / 6.5 gives 8 across
// while 51 / 9 gives 6 down.
TEST_F(PageModelTest, GridTiles)
{
    const struct {
        int columns, rows;
        double cell;
        int across, down;
    } cases[] = {{15, 15, 0.25, 1, 1}, {51, 15, 0.25, 2, 1}, {15, 51, 0.25, 1, 2}, {51, 51, 1.0, 8, 6}};
    for (const auto &c : cases) {
        Doc().puzzle().Columns = c.columns;
        Doc().puzzle().Rows = c.rows;
        Doc().settings().CellWidth = Doc().settings().CellHeight = c.cell;
        WYSIWYGChange();
        EXPECT_EQ(Doc().page().GridTileColumns, c.across) << c.columns << " x " << c.rows;
        EXPECT_EQ(Doc().page().GridTileRows, c.down) << c.columns << " x " << c.rows;
    }
}

// Each present line adds 1.3 × its point size / 72 inches, and the extra spacing applies only when
// both lines are present. For example, (36 + 16) × 1.3 / 72 + 0.1 ≈ 1.039 inches, and with no
// lines the height is 0.
TEST_F(PageModelTest, TitleBlockHeight)
{
    Doc().settings().TitleFontSize = 36;
    Doc().settings().SubtitleFontSize = 16;
    Doc().settings().SubtitleExtraSpacing = 0.1;
    const struct {
        const char *title, *subtitle;
        double height;
    } cases[] = {
        {"Title", "Subtitle", 52 * 1.3 / 72 + 0.1},
        {"Title", "", 36 * 1.3 / 72},
        {"", "Subtitle", 16 * 1.3 / 72},
        {"", "", 0},
    };
    for (const auto &c : cases) {
        Doc().controls().PuzzleTitle = c.title;
        Doc().controls().PuzzleSubtitle = c.subtitle;
        ComputeTitleBlockHeight();
        EXPECT_DOUBLE_EQ(Doc().page().TitleBlockHeight, c.height) << c.title << "/" << c.subtitle;
        // The grid moves down by it on the title's page.
        EXPECT_DOUBLE_EQ(Doc().page().PuzzleGridTop,
                         Doc().settings().MarginTop + Doc().settings().PuzzleTop + c.height);
    }
}

// The title block fits the width between the margins: a title keeps its size while it fits on
// one line, then shrinks, then wraps; no word of it is lost and nothing stands past a margin or
// under the grid.
TEST_F(PageModelTest, TitleBlockFitsThePageWidth)
{
    // Titles of 10, 40 and 120 characters. The assertions keep the checks below, which are keyed
    // on those lengths, valid if the texts change.
    const QString titles[] = {
        QStringLiteral("Minibeasts"),
        QStringLiteral("Minibeasts of the Garden and the Meadows"),
        QStringLiteral(
            "Minibeasts of the Garden: Beetles, Wasps, Butterflies, Spiders and Snails Found Under "
            "Stones, Leaves and Logs in Spring."),
    };
    ASSERT_EQ(titles[0].size(), 10);
    ASSERT_EQ(titles[1].size(), 40);
    ASSERT_EQ(titles[2].size(), 120);
    const struct {
        const char *name;
        QPageSize::PageSizeId id;
        double width;
    } papers[] = {{"Letter", QPageSize::Letter, 8.5}, {"A4", QPageSize::A4, 210 / 25.4}};
    Doc().settings().TitleFont = Doc().settings().SubtitleFont = QStringLiteral("Times New Roman");
    Doc().settings().TitleFontSize = 36;
    Doc().settings().SubtitleFontSize = 16;
    Doc().settings().SubtitleExtraSpacing = 0.05;
    Doc().settings().MarginLeft = Doc().settings().MarginRight = Doc().settings().MarginTop = 1;
    Doc().controls().PuzzleSubtitle = QStringLiteral("Look under the stones");
    for (const auto &paper : papers) {
        printer->setPageSize(QPageSize(paper.id));
        // Registered again after the page size changes, so that WYSIWYGChange reads the new paper.
        SetPrinterForTesting(printer.get()); // its metrics are read again
        WYSIWYGChange();
        ASSERT_NEAR(Doc().settings().PaperWidth, paper.width, 0.01) << paper.name;
        for (const QString &title : titles) {
            SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(title.size()) + " characters");
            Doc().controls().PuzzleTitle = title;
            // Sets up the boxes, including the title block height, before the block is composed
            // and the two are compared.
            ClueBoxes_Setup();
            const TTitleBlock block = ComposeTitleBlock();
            EXPECT_DOUBLE_EQ(Doc().page().TitleBlockHeight, block.Height);
            QStringList titleLines;
            int titleSize = 0;
            for (const TTitleLine &line : block.Lines) {
                // Every line stays between the margins and above the block's bottom. The 1e-9
                // allows for floating rounding.
                EXPECT_GE(line.Rect.Left, Doc().settings().MarginLeft - 1e-9) << str(line.Text);
                EXPECT_LE(line.Rect.Right, Doc().settings().PaperWidth - Doc().settings().MarginRight + 1e-9)
                    << str(line.Text);
                EXPECT_LE(line.Rect.Bottom, Doc().settings().MarginTop + Doc().page().TitleBlockHeight + 1e-9)
                    << str(line.Text);
                if (!line.Subtitle) {
                    titleLines << line.Text;
                    titleSize = line.Size;
                }
            }
            // Joining the title lines with single blanks must give back the title, so wrapping
            // only breaks at blanks and drops no word.
            EXPECT_EQ(titleLines.join(u' '), title);
            EXPECT_GE(Doc().page().PuzzleGridTop, Doc().settings().MarginTop + Doc().page().TitleBlockHeight);
            // The short title keeps 36 pt on one line; the long one wraps and stops shrinking at
            // TitleShrinkLimit(36).
            if (title.size() == 10) {
                EXPECT_EQ(titleLines.size(), 1);
                EXPECT_EQ(titleSize, 36);
            }
            if (title.size() == 120) {
                EXPECT_GT(titleLines.size(), 1);
                EXPECT_EQ(titleSize, TitleShrinkLimit(36));
            }
            // The printed page draws exactly these lines, where the model sets them.
            QStringList log;
            // The canvas logs each drawing call. Each logged entry must end with its line's text
            // in quotes, in the model's order.
            TAsCanvas canvas;
            canvas.Log = &log;
            PrintTitles(canvas, PdfProfile);
            ASSERT_EQ(log.size(), block.Lines.size());
            for (int i = 0; i < block.Lines.size(); ++i)
                EXPECT_TRUE(log[i].endsWith('"' + block.Lines[i].Text + '"')) << str(log[i]);
        }
    }
}

// This test traces the box layout with real numbers. Each case sets the state up again from
// InitGlobals and then checks one layout.
TEST_F(PageModelTest, BoxesAndPlacement)
{
    // Letter paper, 1-inch margins, 4 clue columns, a 15 x 15 grid of 0.25-inch cells at the
    // top left of page 1: the grid covers the tops of columns 1 to 3.
    const double columnWidth = (6.5 - 3 * 0.1875) / 4;
    // 12 pt at 115% leading: 0.19167 inches per line.
    const double line = 12 / 72.0 * 1.15;
    struct Case {
        const char *name;
        std::function<void()> setup;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"grid at the top", [] {},
         [&] {
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueColumnWidth, columnWidth);
             ASSERT_EQ(PageModel().composition().ClueBoxCount[1], 4);
             // The grid starts at 1.01 inches, is 15 × 0.25 = 3.75 inches tall, and keeps a
             // further 0.3 inches clear below, ending the keep-out at 5.06.
             const double keepBottom = 1.01 + 3.75 + 0.3;
             EXPECT_NEAR(PageModel().composition().GridKeepOutRect.Bottom, keepBottom, 1e-9);
             EXPECT_NEAR(PageModel().composition().ClueBoxes[1][1].Top, keepBottom, 1e-9);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][1].Bottom, 10);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][4].Top, 1);
             // int(4.94 / 0.19167) = 25 lines in box 1. A full page-2 column holds int(9 /
             // 0.19167) = 46.
             EXPECT_EQ(PageModel().composition().LineMap[1][1], int((10 - keepBottom) / line));
             EXPECT_EQ(PageModel().composition().ClueBoxCount[2], 4);
             EXPECT_EQ(PageModel().composition().LineMap[2][1], int(9 / line));
             int page = 0;
             TPageRect rect;
             ASSERT_TRUE(ClueFlow_GetPlacement(1, &page, &rect));
             EXPECT_EQ(page, 1);
             EXPECT_EQ(rect.Left, PageModel().composition().ClueBoxes[1][1].Left);
             EXPECT_DOUBLE_EQ(rect.Top, PageModel().composition().ClueBoxes[1][1].Top);
             EXPECT_NEAR(rect.Bottom - rect.Top, PageModel().composition().ClueLineHeight, 1e-12);
             // The first line past box 1 starts at the top of box 2.
             ASSERT_TRUE(ClueFlow_GetPlacement(PageModel().composition().LineMap[1][1] + 1, &page, &rect));
             EXPECT_EQ(rect.Left, PageModel().composition().ClueBoxes[1][2].Left);
             EXPECT_DOUBLE_EQ(rect.Top, PageModel().composition().ClueBoxes[1][2].Top);
         }},
        {"full-height grid", [] { Doc().puzzle().Rows = 40; },
         [] {
             // Columns 1 to 3 lose their boxes on the grid page; column 4 keeps its box.
             ASSERT_EQ(PageModel().composition().ClueBoxCount[1], 1);
             // 40 rows × 0.25 is 10 inches, taller than the 9-inch text area, so only the fourth
             // column remains. Its left edge is three columns and three gaps past the margin.
             EXPECT_DOUBLE_EQ(
                 PageModel().composition().ClueBoxes[1][1].Left,
                 1 + 3 * (PageModel().composition().ClueColumnWidth + Doc().settings().ClueColumnGap));
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][1].Top, 1);
             EXPECT_EQ(PageModel().composition().ClueBoxCount[2], 4);
         }},
        {"grid in mid-column", [] { Doc().settings().PuzzleTop = 3; },
         [] {
             // A grid from 4.01 to 7.76 inches splits each of the first three columns into a box
             // above and a box below it. That gives 6 boxes, plus column 4, for 7.
             ASSERT_EQ(PageModel().composition().ClueBoxCount[1], 7);
             const double keepTop = 4.01 - 0.3, keepBottom = 4.01 + 3.75 + 0.3;
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][1].Top, 1);
             EXPECT_NEAR(PageModel().composition().ClueBoxes[1][1].Bottom, keepTop, 1e-9);
             EXPECT_NEAR(PageModel().composition().ClueBoxes[1][2].Top, keepBottom, 1e-9);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][2].Bottom, 10);
             EXPECT_EQ(PageModel().composition().ClueBoxes[1][1].Left,
                       PageModel().composition().ClueBoxes[1][2].Left);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][7].Top, 1);
         }},
        {"separate clues", [] { Doc().settings().SeparateClues = true; },
         [] {
             EXPECT_EQ(PageModel().composition().ClueBoxCount[1], 4);
             for (int j = 1; j <= 4; ++j)
                 EXPECT_EQ(PageModel().composition().LineMap[1][j], 0);
             int page = 0;
             TPageRect rect;
             ASSERT_TRUE(ClueFlow_GetPlacement(1, &page, &rect));
             EXPECT_EQ(page, 2);
         }},
        {"word bank at the bottom",
         [] {
             Doc().controls().WordBankCB = true;
             Doc().settings().WordBankMode = 1;
             Doc().settings().WordBankPage = 2;
         },
         [] {
             // A word bank at the foot of page 2 takes one 0.19167-inch line per entry, with 0.1
             // inch above it. Only page 2's boxes get shorter.
             EXPECT_FALSE(PageModel().composition().WordBankList.isEmpty());
             EXPECT_DOUBLE_EQ(Doc().settings().asWordBankHeight,
                              PageModel().composition().WordBankList.size() * 12 / 72.0 * 1.15);
             EXPECT_DOUBLE_EQ(PageModel().composition().WordBankRect.Bottom, 10);
             EXPECT_DOUBLE_EQ(PageModel().composition().WordBankRect.Top,
                              10 - Doc().settings().asWordBankHeight - 0.1);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[2][1].Bottom,
                              10 - Doc().settings().asWordBankHeight);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[3][1].Bottom, 10);
             EXPECT_DOUBLE_EQ(PageModel().composition().ClueBoxes[1][1].Bottom, 10);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting per case undoes the previous case's setup, then gives both grids five clues.
        InitGlobals();
        Doc().controls() = TDocumentControls{};
        Doc().clues().CluesAcrossSG->SetRowCount(1);
        Doc().clues().CluesDownSG->SetRowCount(1);
        addClues(Doc().clues().CluesAcrossSG, 5);
        addClues(Doc().clues().CluesDownSG, 5);
        c.setup();
        runWithTimeout(flow, c.name);
        c.check();
    }
}

TEST_F(PageModelTest, NewColumnDownStartsTheDownHeadingInTheNextColumn)
{
    Doc().settings().NewColumnDown = true;
    addClues(Doc().clues().CluesAcrossSG, 3);
    addClues(Doc().clues().CluesDownSG, 4);
    runWithTimeout(flow, "new column down");
    // Across: heading lines 1 and 2, clues 3, 4, 5; then a blank, the down heading, a blank.
    EXPECT_EQ(firstLine(Doc().clues().CluesAcrossSG, 1), 3);
    EXPECT_EQ(firstLine(Doc().clues().CluesDownSG, 1), 9);
    EXPECT_EQ(DownHeadingLine(), 7);
    EXPECT_EQ(PageModel().composition().NewColumnSkip, PageModel().composition().LineMap[1][1] - 7 + 1);
    int page = 0;
    TPageRect rect;
    ASSERT_TRUE(ClueFlow_GetPlacement(DownHeadingLine(), &page, &rect));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(rect.Left, PageModel().composition().ClueBoxes[1][2].Left);
    EXPECT_DOUBLE_EQ(rect.Top, PageModel().composition().ClueBoxes[1][2].Top);
    // Across lines stay where they are.
    ASSERT_TRUE(ClueFlow_GetPlacement(5, &page, &rect));
    EXPECT_EQ(rect.Left, PageModel().composition().ClueBoxes[1][1].Left);
    // The last down clue follows the heading in the new column.
    ASSERT_TRUE(ClueFlow_GetPlacement(LastClueLine(), &page, &rect));
    EXPECT_EQ(rect.Left, PageModel().composition().ClueBoxes[1][2].Left);
    EXPECT_EQ(PageModel().composition().OverflowLineCount, 0);
}

TEST_F(PageModelTest, StreamsWithoutAcrossOrDownClues)
{
    struct Case {
        const char *name;
        int across, down;
        int heading, last, firstDown;
        bool freeform;
        int pages;
    };
    // "no down" and "neither" report the heading as −7, and "neither" reports the last line as −6.
    const Case cases[] = {
        {"no across", 0, 3, 1, 5, 3, false, 2},
        {"no down", 3, 0, -7, 5, 0, false, 2},
        // No clue line at all: the clues' page is taken as 2 (and the user is told why);
        // a freeform puzzle without words is no error and keeps the grid and solution pages.
        {"neither", 0, 0, -7, -6, 0, false, 3},
        {"neither, freeform", 0, 0, -7, -6, 0, true, 2},
    };
    for (const Case &c : cases) {
        // Each case runs with and without a new down column, and the skip must stay 0 when one
        // stream is empty.
        for (bool newColumn : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (newColumn ? " new column" : ""));
            Doc().clues().CluesAcrossSG->SetRowCount(1);
            Doc().clues().CluesDownSG->SetRowCount(1);
            addClues(Doc().clues().CluesAcrossSG, c.across);
            addClues(Doc().clues().CluesDownSG, c.down);
            Doc().settings().NewColumnDown = newColumn;
            Doc().puzzle().FreeformMode = c.freeform;
            {
                // Messages queued by the flow are shown into this prompter, which swallows them.
                ScriptedPrompter quiet;
                runWithTimeout(flow, c.name);
                ShowPendingLayoutMessages();
            }
            EXPECT_EQ(DownHeadingLine(), c.heading);
            EXPECT_EQ(LastClueLine(), c.last);
            EXPECT_EQ(PageModel().composition().NewColumnSkip, 0);
            if (c.down) {
                EXPECT_EQ(firstLine(Doc().clues().CluesDownSG, 1), c.firstDown);
            }
            EXPECT_EQ(Doc().page().PageCount, c.pages);
            bool widows = true;
            // NoWidows is run only to check that it finishes within the time limit; its result is
            // not checked.
            runWithTimeout([&] { widows = NoWidows(); }, c.name);
            (void)widows;
        }
    }
}

TEST_F(PageModelTest, DownHeadingOnTheLastLineOfAllBoxes)
{
    Doc().settings().NewColumnDown = true;
    ClueFlow_MeasureClues();
    // Down heading H = across lines + 4; put it on the last line the boxes hold.
    addClues(Doc().clues().CluesAcrossSG, capacity() - 4);
    addClues(Doc().clues().CluesDownSG, 2);
    {
        ScriptedPrompter quiet;
        runWithTimeout(flow, "heading on the last line");
        // No message box appears during the flow itself.
        EXPECT_TRUE(quiet.boxes.isEmpty());
    }
    EXPECT_EQ(DownHeadingLine(), capacity());
    // The skip stops at 1 where the boxes end, the down clues overflow, and the page count goes to
    // its maximum.
    EXPECT_EQ(PageModel().composition().NewColumnSkip, 1); // stopped where the boxes end
    EXPECT_GT(PageModel().composition().OverflowLineCount, 0);
    EXPECT_EQ(Doc().page().PageCount, MaxLayoutPages + 1);
}

TEST_F(PageModelTest, NoWidows)
{
    ClueFlow_MeasureClues();
    const int box = PageModel().composition().LineMap[1][1];
    // Five across clues: down heading at line 9; the down clues take lines 11 on.
    struct Case {
        const char *name;
        int across, down;
        bool result;
    };
    const Case cases[] = {
        {"last line alone in the next column", 5, box - 9, false},
        {"last two lines together", 5, box - 8, true},
        {"down heading last in its column", box - 4, 3, false},
        {"break just before the down heading", box - 3, 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Doc().clues().CluesAcrossSG->SetRowCount(1);
        Doc().clues().CluesDownSG->SetRowCount(1);
        addClues(Doc().clues().CluesAcrossSG, c.across);
        addClues(Doc().clues().CluesDownSG, c.down);
        flow();
        EXPECT_EQ(NoWidows(), c.result)
            << "heading " << DownHeadingLine() << " last " << LastClueLine() << " box " << box;
    }
}

TEST_F(PageModelTest, FitLayoutToPaper)
{
    struct Case {
        double paperWidth, paperHeight;
        double left, right, top, bottom;
        double sides, ends; // the sums after
        bool note;
    };
    // Each case expects the side sums and end sums after fitting. A sum that leaves too little
    // room is halved, at most four times: for example 8 → 4 → 2 → 1 → 0.5 on 2-inch-high paper.
    const Case cases[] = {
        {8.5, 11, 1, 1, 1, 1, 2, 2, false},
        {1.0, 11, 0.2, 0.2, 1, 1, 0.2, 2, true},  // a pair sum of 0.4 ends at 0.2
        {1.0, 11, 2, 2, 1, 1, 0.25, 2, true},     // 4 -> 2 -> 1 -> 0.5 -> 0.25
        {8.5, 2.0, 1, 1, 0.2, 0.2, 2, 0.2, true}, // top and bottom likewise
        {8.5, 2.0, 1, 1, 4, 4, 2, 0.5, true},     // at most 4 halvings
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperWidth);
        SCOPED_TRACE(c.top + c.bottom);
        InitGlobals();
        Doc().settings().ClueColumns = 1;
        Doc().settings().PaperWidth = c.paperWidth;
        Doc().settings().PaperHeight = c.paperHeight;
        Doc().settings().MarginLeft = c.left;
        Doc().settings().MarginRight = c.right;
        Doc().settings().MarginTop = c.top;
        Doc().settings().MarginBottom = c.bottom;
        ScriptedPrompter script;
        FitLayoutToPaper();
        EXPECT_DOUBLE_EQ(Doc().settings().MarginLeft + Doc().settings().MarginRight, c.sides);
        EXPECT_DOUBLE_EQ(Doc().settings().MarginTop + Doc().settings().MarginBottom, c.ends);
        // FitLayoutToPaper queues its note. It appears, as a single error box, only when the
        // pending messages are shown.
        EXPECT_TRUE(script.boxes.isEmpty()); // queued, not shown
        EXPECT_EQ(HasPendingLayoutMessages(), c.note);
        ShowPendingLayoutMessages();
        if (c.note) {
            ASSERT_EQ(script.boxes.size(), 1);
            EXPECT_TRUE(script.boxes[0].text.startsWith(
                "This new paper size does not provide enough room for the current layout. "));
            EXPECT_EQ(script.boxes[0].kind, Prompter::Error);
        }
    }
    // Too many columns: reduced to what fits.
    InitGlobals();
    // Nine columns do not fit on the default page. The count is lowered to some value from 1 to 8,
    // with one message.
    Doc().settings().ClueColumns = 9;
    {
        ScriptedPrompter script;
        FitLayoutToPaper();
        ShowPendingLayoutMessages();
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_TRUE(script.boxes[0].text.contains("Reducing the number of columns."));
    }
    EXPECT_LT(Doc().settings().ClueColumns, 9);
    EXPECT_GE(Doc().settings().ClueColumns, 1);
}

TEST_F(PageModelTest, HostileLayoutValuesAreClampedForComposingOnly)
{
    struct Case {
        const char *name;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"no clue columns", [] { Doc().settings().ClueColumns = 0; }},
        {"negative clue columns", [] { Doc().settings().ClueColumns = -3; }},
        {"too many clue columns", [] { Doc().settings().ClueColumns = 40; }},
        {"zero leading", [] { Doc().settings().LeadingPercentage = 0; }},
        {"negative leading", [] { Doc().settings().LeadingPercentage = -50; }},
        {"zero clue size",
         [] {
             Doc().settings().ClueTextFontSize = 0;
             Doc().settings().ClueNumberFontSize = 0;
         }},
        {"negative clue size", [] { Doc().settings().ClueTextFontSize = -5; }},
        {"margins taller than the page",
         [] {
             Doc().settings().MarginTop = 8;
             Doc().settings().MarginBottom = 8;
         }},
        {"margins wider than the page",
         [] {
             Doc().settings().MarginLeft = 6;
             Doc().settings().MarginRight = 6;
         }},
        {"word bank taller than the page",
         [] {
             Doc().controls().WordBankCB = true;
             Doc().settings().WordBankMode = 1;
             Doc().settings().WordBankPage = 1;
             Doc().settings().ClueTextFontSize = 400;
         }},
        {"not-a-number margin", [] { Doc().settings().MarginLeft = std::nan(""); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InitGlobals();
        Doc().controls() = TDocumentControls{};
        Doc().clues().CluesAcrossSG->SetRowCount(1);
        Doc().clues().CluesDownSG->SetRowCount(1);
        addClues(Doc().clues().CluesAcrossSG, 20);
        addClues(Doc().clues().CluesDownSG, 20);
        c.setup();
        // Recorded after the setup, so that the flow can be shown not to write the clamped values
        // back into the settings.
        const int columns = Doc().settings().ClueColumns, leading = Doc().settings().LeadingPercentage,
                  size = Doc().settings().ClueTextFontSize;
        ScriptedPrompter quiet;
        runWithTimeout(flow, c.name);
        EXPECT_EQ(Doc().settings().ClueColumns, columns);
        EXPECT_EQ(Doc().settings().LeadingPercentage, leading);
        EXPECT_EQ(Doc().settings().ClueTextFontSize, size);
        // Whatever the input, composing yields a wrap width of at least 1, a finite positive line
        // height, box counts within range, non-negative line counts and a page count from 2 to
        // MaxLayoutPages + 1.
        EXPECT_GE(PageModel().device().ClueWrapWidth, 1);
        EXPECT_TRUE(std::isfinite(PageModel().composition().ClueLineHeight));
        EXPECT_GT(PageModel().composition().ClueLineHeight, 0);
        for (int p = 1; p <= MaxLayoutPages; ++p) {
            EXPECT_LE(PageModel().composition().ClueBoxCount[p], MaxBoxesPerPage);
            EXPECT_GE(PageModel().composition().ClueBoxCount[p], 0);
            for (int j = 1; j <= PageModel().composition().ClueBoxCount[p]; ++j)
                EXPECT_GE(PageModel().composition().LineMap[p][j], 0);
        }
        EXPECT_GE(Doc().page().PageCount, 2);
        EXPECT_LE(Doc().page().PageCount, MaxLayoutPages + 1);
        EXPECT_GE(PageModel().composition().OverflowLineCount, 0);
        ShowPendingLayoutMessages();
    }
}

TEST_F(PageModelTest, OverflowIsCountedAndReportedOnce)
{
    // Only pages 2 to 9 hold clues, one column of 10 lines each: 80 lines.
    Doc().settings().SeparateClues = true;
    // Margins of 1 and 8 inches on 11-inch paper leave 2 inches, which is int(2 / 0.19167) = 10
    // lines. Eight clue pages of 10 lines give 80.
    Doc().settings().ClueColumns = 1;
    Doc().settings().MarginTop = 1;
    Doc().settings().MarginBottom = 8;
    addClues(Doc().clues().CluesAcrossSG, 100);
    ScriptedPrompter script;
    flow();
    ASSERT_EQ(capacity(), 80);
    // 100 clues plus 2 heading lines make 102 lines, 22 of which overflow.
    EXPECT_EQ(PageModel().composition().OverflowLineCount, 102 - 80);
    EXPECT_EQ(Doc().page().PageCount, MaxLayoutPages + 1);
    EXPECT_TRUE(script.boxes.isEmpty()); // not during the flow
    EXPECT_TRUE(HasPendingLayoutMessages());

    // A second flow with the same overflow queues nothing new. While Auto-Layout is pending the
    // message is held; once it is cleared, the message shows exactly once and is gone.
    flow(); // the same overflowing layout: not queued twice
    Doc().status().AutoLayoutPending = true;
    ShowPendingLayoutMessages();
    EXPECT_TRUE(script.boxes.isEmpty());
    Doc().status().AutoLayoutPending = false;
    ShowPendingLayoutMessages();
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(str(script.boxes[0].text),
              "Your clues take up too many pages. Try to pack more clues into fewer pages.");
    EXPECT_FALSE(HasPendingLayoutMessages());
    ShowPendingLayoutMessages();
    EXPECT_EQ(script.boxes.size(), 1);

    flow(); // still overflowing: nothing new
    EXPECT_FALSE(HasPendingLayoutMessages());

    // 49 clues fit, which re-arms the report. Adding 60 more overflows again, and that overflow is
    // reported a second time.
    Doc().clues().CluesAcrossSG->SetRowCount(50); // fits: re-armed
    flow();
    EXPECT_EQ(PageModel().composition().OverflowLineCount, 0);
    EXPECT_FALSE(HasPendingLayoutMessages());
    addClues(Doc().clues().CluesAcrossSG, 60);
    flow();
    EXPECT_GT(PageModel().composition().OverflowLineCount, 0);
    EXPECT_TRUE(HasPendingLayoutMessages());
    ShowPendingLayoutMessages();
    EXPECT_EQ(script.boxes.size(), 2);
}

TEST_F(PageModelTest, OverflowWithdrawnWhenTheLayoutFitsBeforeItIsShown)
{
    Doc().settings().SeparateClues = true;
    Doc().settings().ClueColumns = 1;
    Doc().settings().MarginTop = 1;
    Doc().settings().MarginBottom = 8;
    addClues(Doc().clues().CluesAcrossSG, 100);
    ScriptedPrompter script;
    flow();
    EXPECT_TRUE(HasPendingLayoutMessages());
    // These settings make the clues fit. A queued overflow message is withdrawn before it is ever
    // shown.
    Doc().settings().SeparateClues = false;
    Doc().settings().ClueColumns = 4;
    Doc().settings().MarginBottom = 1;
    flow();
    EXPECT_EQ(PageModel().composition().OverflowLineCount, 0);
    ShowPendingLayoutMessages();
    EXPECT_TRUE(script.boxes.isEmpty());
}

TEST_F(PageModelTest, NoClueLinesAtAll)
{
    ScriptedPrompter script;
    // Answers Yes to the no-slots question. That answer is what should emit ClearPatternAccepted.
    script.answers = {Prompter::Yes};
    int cleared = 0;
    QStringList errors;
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::ClearPatternAccepted, [&] { ++cleared; });
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::ErrorReported,
                     [&](const QString &text) { errors.append(text); });
    // Two flows still give only one message.
    flow();
    flow();
    EXPECT_EQ(Doc().page().PageCount, 3); // the clues' page is taken as 2
    EXPECT_TRUE(script.boxes.isEmpty());
    ShowPendingLayoutMessages();
    // Which message appears depends on whether the engine reports word slots. The fixture's grid
    // has none, which gives the message box with Yes and Ok.
    if (TRVGetWLCountTotal() > 0) {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(str(errors[0]), "An unexpected error occured: Can't figure out where clues end.");
    } else {
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_TRUE(script.boxes[0].text.startsWith("There are no word slots in your grid."));
        EXPECT_EQ(script.boxes[0].buttons, Prompter::Yes | Prompter::Ok);
        EXPECT_EQ(cleared, 1);
    }
    // Once per run.
    flow();
    ShowPendingLayoutMessages();
    // A later flow adds nothing: the message is given once per run.
    EXPECT_LE(script.boxes.size() + errors.size(), 1);
}

TEST_F(PageModelTest, WordBankBreakStyles)
{
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 1;
    Doc().settings().WordBankHeader = QString();
    words.Words = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                   QStringLiteral("delta")};
    WYSIWYGChange();
    // The word bank is measured at three times the clue-text scale. setArea turns such pixels back
    // into inches: for example, 300 px at 600 dpi is 300 / 1800 ≈ 0.167 inches between the
    // margins.
    const QFontMetricsF fm = textMetrics(3);
    auto setArea = [&](double pixels) {
        const double inches = pixels / (3.0 * Doc().page().DevicePixelsPerInchX);
        Doc().settings().MarginLeft = 1;
        Doc().settings().MarginRight = Doc().settings().PaperWidth - 1 - inches;
    };
    struct Case {
        const char *name;
        int sort;
        QStringList grid; // answers of the across grid (sorts 0 and 1)
        QStringList lines;
    };
    const Case cases[] = {
        // Sort 2: words as given, separated by blanks; each blank is a break and goes.
        {"as given", 2, {}, {"alpha", "beta", "gamma", "delta."}},
        // Sort 3: commas, which stay at the end of their line; a blank is no break.
        {"as given with commas", 3, {}, {"alpha,", "beta,", "gamma,", "delta."}},
        // Sort 1: by size, groups separated by ";": the blank after the size stays
        // ("3 cat, dog;  4 oxen.").
        {"by size", 1, {"CAT", "DOG", "OXEN"}, {"3 cat,", "dog;", "4 oxen."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Doc().settings().WordBankSort = c.sort;
        Doc().clues().CluesAcrossSG->SetRowCount(1);
        // Sorts 0 and 1 take the words from the across grid's answers, so one row is added per
        // answer.
        for (int i = 0; i < c.grid.size(); ++i) {
            Doc().clues().CluesAcrossSG->SetRowCount(i + 2);
            Doc().clues().CluesAcrossSG->SetCell(0, i + 1, MakeAnswerKey(i + 1, c.grid[i]));
        }
        // Room for the widest line (and the two blanks of the heading), not for two items.
        double widest = 0;
        for (const QString &line : c.lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        // The heading's two bold blanks plus 2 px of slack, set on top of the widest expected
        // line.
        const double heading = fm.horizontalAdvance(QStringLiteral("  ")) + 2; // bold blanks are as wide
        setArea(widest + heading);
        // No two expected lines fit together, so each item must end up on a line of its own.
        for (int i = 0; i + 1 < c.lines.size(); ++i)
            ASSERT_GT(fm.horizontalAdvance(c.lines[i] + QStringLiteral(" ") + c.lines[i + 1]),
                      widest + heading);
        WordBank_Layout();
        EXPECT_EQ(PageModel().composition().WordBankList, c.lines);

        // A wide area: everything on one line, the last item ended by the end of the text.
        Doc().settings().MarginLeft = Doc().settings().MarginRight = 1;
        WordBank_Layout();
        EXPECT_EQ(PageModel().composition().WordBankList.size(), 1);
        EXPECT_EQ(PageModel().composition().WordBankList.value(0), BuildWordBankText());
    }
}

TEST_F(PageModelTest, WordBankInATooNarrowAreaLosesNothing)
{
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 1;
    WYSIWYGChange();
    for (int sort : {0, 2}) {
        SCOPED_TRACE(sort);
        Doc().settings().WordBankSort = sort;
        words.Words = {QStringLiteral("elephant"), QStringLiteral("giraffe"), QStringLiteral("ox")};
        Doc().clues().CluesAcrossSG->SetRowCount(1);
        // Adds nothing; the rows are set explicitly just below.
        addClues(Doc().clues().CluesAcrossSG, 0);
        Doc().clues().CluesAcrossSG->SetRowCount(4);
        Doc().clues().CluesAcrossSG->SetCell(0, 1, MakeAnswerKey(1, QStringLiteral("ELEPHANT")));
        Doc().clues().CluesAcrossSG->SetCell(0, 2, MakeAnswerKey(2, QStringLiteral("GIRAFFE")));
        Doc().clues().CluesAcrossSG->SetCell(0, 3, MakeAnswerKey(3, QStringLiteral("OX")));
        // Areas of 0, 0.02 and 0.3 inches. Whatever the wrapping, the lines with commas and blanks
        // removed must spell the full text, and no line may be blank or start with a comma.
        for (double area : {0.0, 0.02, 0.3}) {
            SCOPED_TRACE(area);
            Doc().settings().MarginLeft = 1;
            Doc().settings().MarginRight = Doc().settings().PaperWidth - 1 - area;
            runWithTimeout([] { WordBank_Layout(); }, "narrow word bank");
            QString text = BuildWordBankText();
            text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
            QString joined = PageModel().composition().WordBankList.join(QString());
            joined.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
            EXPECT_EQ(str(joined), str(text));
            for (const QString &line : PageModel().composition().WordBankList) {
                EXPECT_FALSE(line.trimmed().isEmpty());
                EXPECT_FALSE(line.startsWith(QLatin1Char(','))) << str(line);
            }
        }
    }
}

TEST_F(PageModelTest, EnsureCurrentReflowsOnlyWhenSomethingChanged)
{
    addClues(Doc().clues().CluesAcrossSG, 6);
    addClues(Doc().clues().CluesDownSG, 4);
    // Ten clue rows. Each grid's row 0 is not a clue, which is why the expectation below subtracts
    // 2 from the row counts.
    const int clues = 10;
    ClueFlow_EnsureCurrent();
    EXPECT_EQ(PageModel().composition().ClueWrapCount, clues);
    EXPECT_TRUE(PageModel().composition().SequenceReady);

    // An unchanged model rewraps nothing when it is asked again.
    ClueFlow_EnsureCurrent(); // an unchanged repaint measures no text
    EXPECT_EQ(PageModel().composition().ClueWrapCount, clues);

    struct Case {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a clue text", [] { Doc().clues().CluesAcrossSG->SetCell(1, 2, QStringLiteral("Changed")); }},
        {"a clue text edited in place",
         [] { Doc().clues().CluesDownSG->Row(1).Cells[1] = QStringLiteral("In place"); }},
        {"a theme word", [] { Doc().clues().CluesDownSG->Row(2).ThemeWord = true; }},
        {"a row more", [] { addClues(Doc().clues().CluesDownSG, 1); }},
        {"the clue size", [] { Doc().settings().ClueTextFontSize = 10; }},
        {"the clue columns", [] { Doc().settings().ClueColumns = 3; }},
        {"the title", [] { Doc().controls().PuzzleTitle = QStringLiteral("Title"); }},
        {"the word bank box", [] { Doc().controls().WordBankCB = true; }},
        {"the puzzle type", [] { Doc().puzzle().FreeformMode = true; }},
        {"the layout marked dirty", [] { Doc().status().ClueLayoutDirty = true; }},
        {"the sequence invalidated", [] { ClueFlow_InvalidateAll(); }},
    };
    // Each change must rewrap every clue row once, clear the dirty flag, and leave a further call
    // with nothing to do. "a row more" raises the expected count by one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const int before = PageModel().composition().ClueWrapCount;
        ClueFlow_EnsureCurrent();
        EXPECT_EQ(PageModel().composition().ClueWrapCount - before,
                  Doc().clues().CluesAcrossSG->RowCount() + Doc().clues().CluesDownSG->RowCount() - 2);
        EXPECT_FALSE(Doc().status().ClueLayoutDirty);
        const int after = PageModel().composition().ClueWrapCount;
        ClueFlow_EnsureCurrent();
        EXPECT_EQ(PageModel().composition().ClueWrapCount, after);
    }
}

TEST_F(PageModelTest, ClueWasChangedRewrapsOneClue)
{
    addClues(Doc().clues().CluesAcrossSG, 3);
    addClues(Doc().clues().CluesDownSG, 3);
    ClueFlow_EnsureCurrent();
    QList<int> painted, drawn;
    // CluesReflowedFrom reports a re-flow from a row on; ClueChangedInPlace reports a clue whose
    // line count did not change.
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::CluesReflowedFrom,
                     [&](TClueGrid *, int row) { painted.append(row); });
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::ClueChangedInPlace,
                     [&](TClueGrid *, int row) { drawn.append(row); });

    // Same number of lines: only this clue is drawn again.
    Doc().clues().CluesAcrossSG->SetCell(1, 2, QStringLiteral("Other"));
    int before = PageModel().composition().ClueWrapCount;
    // Exactly one wrap and one in-place redraw, with no re-flow.
    ClueFlow_ClueWasChanged(Doc().clues().CluesAcrossSG, 2);
    EXPECT_EQ(PageModel().composition().ClueWrapCount - before, 1);
    EXPECT_EQ(drawn, QList<int>{2});
    EXPECT_TRUE(painted.isEmpty());
    // The model is current: the next paint wraps nothing.
    before = PageModel().composition().ClueWrapCount;
    ClueFlow_EnsureCurrent();
    EXPECT_EQ(PageModel().composition().ClueWrapCount, before);

    // More lines: renumbered, and painted from this clue on.
    const int downFirst = firstLine(Doc().clues().CluesDownSG, 1);
    // A long text makes clue 2 wrap over several lines. The rows after it shift: across row 3 by
    // the new line count, and down row 1 by lines − 1, since the clue had 1 line before.
    Doc().clues().CluesAcrossSG->SetCell(1, 2, QString(QStringLiteral("long clue text ")).repeated(30));
    ClueFlow_ClueWasChanged(Doc().clues().CluesAcrossSG, 2);
    EXPECT_EQ(painted, QList<int>{2});
    const int lines = ClueFlow_LinesOf(Doc().clues().CluesAcrossSG, 2);
    EXPECT_GT(lines, 1);
    EXPECT_EQ(firstLine(Doc().clues().CluesAcrossSG, 3), firstLine(Doc().clues().CluesAcrossSG, 2) + lines);
    EXPECT_EQ(firstLine(Doc().clues().CluesDownSG, 1), downFirst + lines - 1);

    // While the grid is updating nothing is painted.
    Doc().status().GridUpdating = true;
    Doc().clues().CluesAcrossSG->SetCell(1, 2, QStringLiteral("Short"));
    ClueFlow_ClueWasChanged(Doc().clues().CluesAcrossSG, 2);
    Doc().status().GridUpdating = false;
    EXPECT_EQ(painted.size(), 1);
    EXPECT_EQ(drawn.size(), 1);
}

TEST_F(PageModelTest, PageCountAndCurrentPage)
{
    QList<int> counts, pages;
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::PageCountChanged,
                     [&](int n) { counts.append(n); });
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::CurrentPageChanged,
                     [&](int n) { pages.append(n); });
    addClues(Doc().clues().CluesAcrossSG, 5);
    flow();
    // Five across clues fit on one page, so there are 2 pages and the solution is on page 2.
    EXPECT_EQ(Doc().page().PageCount, 2);
    EXPECT_EQ(Doc().page().SolutionPage, 2);
    flow();
    // The second flow changes nothing. Only the first flow can have changed the count left from
    // earlier tests.
    EXPECT_LE(counts.size(), 1); // told only when it changed
    // A puzzle on page 3 makes 4 pages.
    Doc().settings().PuzzlePage = 3;
    flow();
    EXPECT_EQ(Doc().page().PageCount, 4);
    EXPECT_EQ(counts.last(), 4);
    // Found while the Auto-Layout expert works: told at the next look, without a re-flow.
    const int told = int(counts.size());
    // While Auto-Layout is pending, the new count of 6 is recorded but not announced.
    Doc().status().AutoLayoutPending = true;
    Doc().settings().PuzzlePage = 5;
    flow();
    EXPECT_EQ(Doc().page().PageCount, 6);
    EXPECT_EQ(int(counts.size()), told);
    Doc().status().AutoLayoutPending = false;
    const int wraps = PageModel().composition().ClueWrapCount;
    // EnsureCurrent announces the held count without rewrapping any clue.
    ClueFlow_EnsureCurrent();
    EXPECT_EQ(PageModel().composition().ClueWrapCount, wraps);
    EXPECT_EQ(counts.last(), 6);
    // Out-of-range pages are clamped, 9 to 6 and 0 to 1, and each clamped page is announced.
    SetCurrentPage(9);
    EXPECT_EQ(Doc().view().CurrentPage, 6);
    SetCurrentPage(0);
    EXPECT_EQ(Doc().view().CurrentPage, 1);
    EXPECT_EQ(pages, (QList<int>{6, 1}));
}

} // namespace
