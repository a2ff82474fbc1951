// Page geometry, page rules, printer fallback, the long-slot check and the small helpers.
#include "alphabet.h"
#include "borderbands.h"
#include "colors.h"
#include "cp1252.h"
#include "docstatus.h"
#include "document.h"
#include "fonts.h"
#include "globalsui.h"
#include "initglobals.h"
#include "layoutsettings.h"
#include "messages.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagerules.h"
#include "pagesetup.h"
#include "paths.h"
#include "pixelgeometry.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "testprint.h"
#include "texthelpers.h"
#include "trv600.h"
#include "valuetext.h"
#include "viewstate.h"
#include "webtext.h"
#include "windowstate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Each test starts from the start-up values that StartUpValues checks, because InitGlobals runs in
// SetUp. It runs again in TearDown, so the Doc() values a test changes are set back before the
// next test.
class GlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override { InitGlobals(); }
    void TearDown() override { InitGlobals(); }
};

// Fills a grid of the engine: '#' block, '.' open, letters as given.
void loadGrid(const std::vector<std::string> &rows)
{
    // rows must not be empty, and every row must be as long as the first, because the width comes
    // from rows[0] alone.
    const int h = int(rows.size());
    const int w = int(rows[0].size());
    // The engine grid is created at the new size before the puzzle's Columns and Rows are set to
    // match it.
    TRVCreateRenumGrid(w, h);
    Doc().puzzle().Columns = w;
    Doc().puzzle().Rows = h;
    // Engine coordinates start at 1 and put the column first: TRVSetCellOnly(c, r, …) takes rows[r
    // - 1][c - 1]. Any character other than '#' or '.' is stored as the cell's letter.
    for (int r = 1; r <= h; ++r)
        for (int c = 1; c <= w; ++c) {
            const char ch = rows[r - 1][c - 1];
            TRVSetCellOnly(c, r, ch == '#' ? TRV_BLOCK : ch == '.' ? TRV_EMPTY : ch);
        }
    // Renumbering runs once, after every cell is set, so that the numbers follow the whole
    // pattern. TRVGetCellNumber in the long-slot test reads these numbers.
    TRVRenumberGrid();
}

} // namespace

// Checks PageRuleMatches for every code 0..8 on every page 1..SolutionPage, under three puzzle and
// solution page layouts.
TEST_F(GlobalsTest, PageRulesForEveryCode)
{
    // One string per code 0..8: the pages 1..N that carry the element.
    const struct {
        int puzzlePage;
        int solutionPage;
        // pages[code] holds one character per page. For example, the {1, 3} layout gives code 2
        // the string "101", so the element is on pages 1 and 3 but not on page 2.
        const char *pages[9];
    } layouts[] = {
        {1, 2, {"00", "10", "11", "11", "11", "11", "11", "10", "11"}},
        {1, 3, {"000", "100", "101", "010", "011", "110", "111", "110", "111"}},
        {2, 4, {"0000", "0100", "0101", "1000", "1001", "1100", "1101", "1110", "1111"}},
    };
    for (const auto &l : layouts) {
        Doc().settings().PuzzlePage = l.puzzlePage;
        Doc().page().SolutionPage = l.solutionPage;
        for (int code = 0; code <= 8; ++code)
            for (int p = 1; p <= l.solutionPage; ++p) {
                const bool expected = l.pages[code][p - 1] == '1';
                EXPECT_EQ(PageRuleMatches(code, p), expected)
                    << "code " << code << " page " << p << " X " << l.puzzlePage << " N " << l.solutionPage;
                // Setting bit 0x80 must not change the answer, so only the low bits pick the rule.
                EXPECT_EQ(PageRuleMatches(code | 0x80, p), expected) << "high bit ignored";
            }
        // Codes past 8 match no page.
        EXPECT_FALSE(PageRuleMatches(9, 1));
        EXPECT_FALSE(PageRuleMatches(127, 1));
    }
    // With X = 1 and N = 3 the table gives code 7 "110" and code 2 "101". PageRuleA follows
    // PutFrameOnCode: page 2 yes, page 3 no. PageRuleB follows PutTitleOnCode: page 2 no, page 3
    // yes.
    Doc().settings().PuzzlePage = 1;
    Doc().page().SolutionPage = 3;
    Doc().settings().PutFrameOnCode = 7;
    Doc().settings().PutTitleOnCode = 2;
    EXPECT_TRUE(PageRuleA(2));
    EXPECT_FALSE(PageRuleA(3));
    EXPECT_FALSE(PageRuleB(2));
    EXPECT_TRUE(PageRuleB(3));
    // There is one text for each code 0..8.
    EXPECT_EQ(PageRuleTexts.size(), 9);
    EXPECT_EQ(PageRuleTexts[3], "First non-grid page (if available)");
}

TEST_F(GlobalsTest, CellRectanglesInInches)
{
    Doc().page().PuzzleGridLeft = 1.5;
    Doc().page().PuzzleGridTop = 2;
    Doc().page().PuzzleLineInset = 0.01;
    Doc().settings().CellWidth = 0.25;
    Doc().settings().CellHeight = 0.3;
    // Left = GridLeft + inset = 1.5 + 0.01 = 1.51, and Right = 1.51 + 0.25 = 1.76. Top = 2 + 0.01
    // = 2.01, and Bottom = 2.01 + 0.3 = 2.31.
    const TPageRect first = CellPageRect(1, 1);
    EXPECT_DOUBLE_EQ(first.Left, 1.51);
    EXPECT_DOUBLE_EQ(first.Top, 2.01);
    EXPECT_DOUBLE_EQ(first.Right, 1.76);
    EXPECT_DOUBLE_EQ(first.Bottom, 2.31);
    // Column 3 starts two cell widths on: 1.51 + 2 × 0.25 = 2.01.
    EXPECT_DOUBLE_EQ(CellPageLeft(3), 2.01);

    Doc().page().SolutionGridLeft = 4;
    Doc().page().SolutionGridTop = 5;
    Doc().page().SolutionLineInset = 0.02;
    Doc().settings().CellWidthSol = 0.15;
    Doc().settings().CellHeightSol = 0.2;
    // Without AlignSolution the solution grid has its own origin and cells. Left = 4 + 0.02 + (2 -
    // 1) × 0.15 = 4.17, and the bottom of row 3 = 5 + 0.02 + 3 × 0.2 = 5.62.
    EXPECT_DOUBLE_EQ(CellPageRectFor(2, 3).Left, 4.17);
    EXPECT_DOUBLE_EQ(CellPageRectFor(2, 3).Bottom, 5.62);
    Doc().settings().AlignSolution = true;
    // With AlignSolution set, the solution rectangles are the puzzle grid's rectangles.
    EXPECT_EQ(CellPageRectFor(2, 3), CellPageRect(2, 3));
    EXPECT_DOUBLE_EQ(GetCellWidth(), 0.25);
    EXPECT_DOUBLE_EQ(GetGridPageValue(), Doc().settings().GridLineThickness);
}

TEST_F(GlobalsTest, PixelConversionsRoundHalfToEvenAndClamp)
{
    Doc().view().InchesPerPixel = 0.5;
    Doc().view().ViewPageRect = {1, 2, 9, 13};
    // pixel = (x - ViewPageRect.Left) / InchesPerPixel = (2.25 - 1) / 0.5 = 2.5. This rounds half
    // to even, giving 2. The next line gives 3.5, which rounds to 4.
    EXPECT_EQ(PageXToPixel(1 + 1.25), 2); // 2.5 -> 2
    EXPECT_EQ(PageXToPixel(1 + 1.75), 4); // 3.5 -> 4
    // Y is measured from the top of 2: (0.75 - 2) / 0.5 = -2.5, which rounds to -2.
    EXPECT_EQ(PageYToPixel(2 - 1.25), -2);
    // Lengths have no origin offset: 3 / 0.5 = 6.
    EXPECT_EQ(PageToPixelsX(3), 6);
    double x = 0, y = 0;
    // The reverse conversion: 4 × 0.5 + 1 = 3 and 6 × 0.5 + 2 = 5.
    PixelToPage(4, 6, &x, &y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_DOUBLE_EQ(PixelsToPage(7), 3.5);

    // A quotient beyond the int range is clamped to INT_MAX or INT_MIN.
    Doc().view().InchesPerPixel = 1e-300; // extreme zoom
    EXPECT_EQ(PageXToPixel(5), INT_MAX);
    EXPECT_EQ(PageXToPixel(-5), INT_MIN);
    EXPECT_EQ(PageToPixelsY(1), INT_MAX);
    // With zero inches per pixel, 1 / 0 is infinite and clamps to INT_MAX, while 0 / 0 is NaN and
    // gives 0, as RoundToPixel does below.
    Doc().view().InchesPerPixel = 0;
    EXPECT_EQ(PageToPixelsX(1), INT_MAX);
    EXPECT_EQ(PageToPixelsX(0), 0); // 0/0
    EXPECT_EQ(RoundToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToPixel(-std::numeric_limits<double>::infinity()), INT_MIN);

    Doc().view().InchesPerPixel = 0.01;
    Doc().view().ViewPageRect = {0, 0, 8.5, 11};
    Doc().page().PuzzleGridLeft = Doc().page().PuzzleGridTop = 0;
    Doc().page().PuzzleLineInset = 0;
    Doc().settings().CellWidth = Doc().settings().CellHeight = 0.25;
    // At 0.01 inch per pixel, column 2 runs from 0.25 to 0.5 inches, which is 25 to 50 pixels, and
    // row 1 runs from 0 to 25 pixels.
    EXPECT_EQ(CellPixelRect(2, 1), (TPixelRect{25, 0, 50, 25}));
    EXPECT_EQ(PageRectToPixels({0.1, 0.2, 0.3, 0.4}), (TPixelRect{10, 20, 30, 40}));
}

TEST_F(GlobalsTest, PageMetricsFromThePrinterOrTheFallback)
{
    // Sizes are device pixels divided by dots per inch: 8.27 × 600 / 600 = 8.27. The offsets are
    // 30 / 600 = 0.05 and 60 / 600 = 0.1.
    ApplyPageMetrics(true, 600, 600, 8.27 * 600, 11.69 * 600, 30, 60);
    EXPECT_NEAR(Doc().settings().PaperWidth, 8.27, 1e-9);
    EXPECT_NEAR(Doc().settings().PaperHeight, 11.69, 1e-9);
    EXPECT_DOUBLE_EQ(Doc().page().PhysicalOffsetX, 0.05);
    EXPECT_DOUBLE_EQ(Doc().page().PhysicalOffsetY, 0.1);
    EXPECT_EQ(Doc().page().DevicePixelsPerInchX, 600);
    EXPECT_DOUBLE_EQ(Doc().page().PageRect.Right, Doc().settings().PaperWidth);

    // A page 60 inches wide or 1.5 inches wide is rejected, and the paper falls back to 8.5 × 11.
    ApplyPageMetrics(true, 300, 300, 60 * 300, 11 * 300, 0, 0); // a 60-inch page
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.5);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperHeight, 11);
    ApplyPageMetrics(true, 300, 300, 1.5 * 300, 11 * 300, 0, 0);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.5);

    // Without a printer an A4 puzzle stays A4; a paper out of reason becomes Letter.
    Doc().settings().PaperWidth = 8.27;
    Doc().settings().PaperHeight = 11.69;
    // Without a printer, 300 dots per inch is assumed in both directions, and a plausible stored
    // paper size is kept as the page rectangle.
    ApplyPageMetrics(false, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Doc().page().DevicePixelsPerInchX, 300);
    EXPECT_EQ(Doc().page().DevicePixelsPerInchY, 300);
    EXPECT_EQ(Doc().page().PageRect, (TPageRect{0, 0, 8.27, 11.69}));
    // A zero paper width is not plausible, so the page becomes 8.5 × 11.
    Doc().settings().PaperWidth = 0;
    ApplyPageMetrics(false, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Doc().page().PageRect, (TPageRect{0, 0, 8.5, 11}));

    QFont font("Arial");
    font.setPixelSize(20);
    // An empty string measures 0, and a longer, wider string measures more.
    EXPECT_EQ(TextWidthInFont("", font), 0);
    EXPECT_GT(TextWidthInFont("WWWW", font), TextWidthInFont("i", font));

    // The result depends on the printers this machine has, so only loose bounds are checked.
    InitPageMetrics(); // whatever this machine has, the page is plausible
    EXPECT_GE(Doc().settings().PaperWidth, 2);
    EXPECT_LE(Doc().settings().PaperHeight, 50);
    EXPECT_GT(Doc().page().DevicePixelsPerInchX, 0);
}

TEST_F(GlobalsTest, LongSlotsMustBeFilledBeforeABuild)
{
    ScriptedPrompter script;
    // This is an open slot of exactly 17 cells, closed by a block. It is not longer than 17, so it
    // passes while still empty.
    const std::string open17 = std::string(17, '.') + "#";
    // This 18-cell slot has two letters and 16 open cells, so it is longer than 17 and not filled,
    // and the check refuses it. The full 18-cell row passes.
    const std::string open18 = "AB" + std::string(16, '.');
    const std::string full18(18, 'X');
    const std::string blocks(18, '#');

    loadGrid({blocks, open17, blocks});
    EXPECT_TRUE(CheckLongSlotsFilled());
    loadGrid({blocks, full18, blocks});
    EXPECT_TRUE(CheckLongSlotsFilled());
    // When the check passes, no message box is shown.
    EXPECT_TRUE(script.boxes.isEmpty());

    loadGrid({blocks, open18, blocks});
    EXPECT_FALSE(CheckLongSlotsFilled());
    ASSERT_EQ(script.boxes.size(), 1);
    // The slot is named by its number and direction, followed by its cells, with open cells shown
    // as TRV_EMPTY.
    const QString expected =
        "The puzzle can not be constructed because you must supply all the letters in word "
        "slots longer than 17 letters. This applies to " +
        QString::number(TRVGetCellNumber(1, 2)) + " across (AB" + QString(16, QChar(TRV_EMPTY)) + ")";
    EXPECT_EQ(script.boxes[0].text, expected);
    EXPECT_EQ(script.boxes[0].kind, Prompter::Information);

    // A down slot, and a list cut short once it is long.
    std::vector<std::string> tall(20, std::string(20, '.'));
    // An all-open 20 × 20 grid has many long slots. The message lists exactly three across entries
    // and then ends with ", and others."
    loadGrid(tall);
    script.boxes.clear();
    EXPECT_FALSE(CheckLongSlotsFilled());
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_TRUE(script.lastText().endsWith(")" + QString(", and others.")));
    EXPECT_EQ(script.lastText().count(" across ("), 3);

    // Only column 2 is open, which gives one down slot of 18 cells.
    std::vector<std::string> column(18, std::string("#.#"));
    loadGrid(column);
    script.boxes.clear();
    EXPECT_FALSE(CheckLongSlotsFilled());
    EXPECT_TRUE(script.lastText().contains(" down ("));

    // Down slots are listed in reading order of their first cells, as the clue grids have
    // them: the slot starting in row 1 of column 3 before the one starting in row 2 of column 1.
    std::vector<std::string> twoDown(20, std::string(".#."));
    // Blocking the top of column 1 and the bottom of column 3 leaves two down slots, each 19 long,
    // that start in different rows.
    twoDown[0][0] = '#';
    twoDown[19][2] = '#';
    loadGrid(twoDown);
    script.boxes.clear();
    EXPECT_FALSE(CheckLongSlotsFilled());
    const QString open19(19, QChar(TRV_EMPTY));
    EXPECT_TRUE(script.lastText().endsWith(
        "This applies to " + QString::number(TRVGetCellNumber(3, 1)) + " down (" + open19 + "), " +
        QString::number(TRVGetCellNumber(1, 2)) + " down (" + open19 + ")"))
        << script.lastText().toStdString();
}

TEST_F(GlobalsTest, ConstructionMessagesCarryTheirHelpContexts)
{
    ScriptedPrompter script;
    // There are three calls but only two boxes, because InternalError shows nothing while
    // ReleaseBuild is true.
    ShowConstructErrorMessage();
    ShowConstructIncompleteMessage();
    Doc().status().ReleaseBuild = true;
    InternalError("impossible");
    ASSERT_EQ(script.boxes.size(), 2);
    EXPECT_EQ(script.boxes[0].kind, Prompter::Error);
    EXPECT_EQ(script.boxes[0].helpContext, 990030);
    EXPECT_TRUE(script.boxes[0].buttons & Prompter::Help);
    EXPECT_EQ(script.boxes[0].text,
              "An error occurred while constructing your puzzle. You can try again and it might "
              "work next time. For more information on this topic press the help button.");
    EXPECT_EQ(script.boxes[1].kind, Prompter::Information);
    EXPECT_EQ(script.boxes[1].helpContext, 990010);
    EXPECT_EQ(script.boxes[1].text,
              "Puzzle construction can not be completed. Sometimes the program can mark the "
              "problem area in red and yellow. To continue, change, move or erase some letters "
              "that were there when you pressed the constuct button, or change the pattern and "
              "try again.");
    EXPECT_TRUE(script.boxes[1].buttons & Prompter::Help);
    Doc().status().ReleaseBuild = false;
    // With ReleaseBuild false, InternalError shows a box whose text ends with the quoted argument.
    InternalError("impossible");
    ASSERT_EQ(script.boxes.size(), 3);
    EXPECT_TRUE(script.lastText().endsWith("\"impossible\""));
    // MessageFmt takes printf-style arguments and shows the result.
    MessageFmt("%d of %s", 3, "five");
    EXPECT_EQ(script.lastText(), "3 of five");
}

TEST_F(GlobalsTest, ToolbarHintsSplitIntoTipAndStatus)
{
    QWidget window;
    auto *construct = new QToolButton(&window);
    construct->setObjectName("ConstructSpBtn");
    auto *help = new QToolButton(&window);
    help->setObjectName("HelpSpBtn");
    // The buttons are found by object name. Construct's hint gives a short tool tip and a longer
    // status tip, and Help gets only a tool tip.
    SetToolbarHints(&window);
    EXPECT_EQ(construct->toolTip(), "Construct puzzle Now");
    EXPECT_EQ(construct->statusTip(),
              "Construct Now:  Red = Probably not ready;  Yellow = Might work;  Green = Ready.");
    EXPECT_EQ(help->toolTip(), "Help");
}

TEST_F(GlobalsTest, StartUpValues)
{
    // These are the values InitGlobals leaves, since SetUp calls it before this test.
    EXPECT_TRUE(Doc().status().ReleaseBuild);
    EXPECT_TRUE(Doc().settings().AutoCellSize && Doc().settings().AutoCellShape &&
                Doc().settings().AutoCenter && Doc().settings().AutoClueColumns &&
                Doc().settings().AutoClueSize && Doc().settings().AutoClueSpacing &&
                Doc().settings().AutoMargins && Doc().settings().AutoNewColumn &&
                Doc().settings().AutoTitleSize && Doc().settings().AutoLayout_OnApply &&
                Doc().settings().AutoLayout_OnSpill);
    EXPECT_FALSE(Doc().status().GridUpdating || Doc().status().AutoLayoutPending ||
                 Doc().window().MainFormBoundsRestored);
    EXPECT_TRUE(Doc().view().RepaintOnPageChange);
    EXPECT_TRUE(Doc().window().FirstIdle);
    EXPECT_EQ(Doc().view().WordSizeRowHeight, 7);
    EXPECT_EQ(Doc().view().WordSizeChartTop, 18);
    EXPECT_EQ(Doc().puzzle().CustomAlphabet, DefaultAlphabet);
    EXPECT_EQ(ParagraphBreak, "\r\n\r\n");
    EXPECT_EQ(ConnectionHelpText(),
              "Please make sure you are connected to the Internet. Also, it may be necessary for "
              "you to configure firewall software (e.g., ZoneAlarm) to allow Tarvel or " +
                  QCoreApplication::applicationFilePath() +
                  " to access the Internet directly.Then try again.");
}

TEST_F(GlobalsTest, SizeSpecsAndNumbers)
{
    const struct {
        const char *text;
        int columns, rows;
    } sizes[] = {
        {"15 x 15 (standard size)", 15, 15},
        {"Custom (up to 51 x 51)", 51, 51},
        {"5 x 5", 5, 5},
        {"Custom 15 x 17 (Can be up to 51 x 51)", 15, 17},
        {"Custom", 15, 15},
        {"12", 12, 15},
    };
    for (const auto &s : sizes) {
        int c = 0, r = 0;
        // The first two numbers in the text are taken as columns and rows. Text with no number
        // gives 15 × 15, and a single number sets only the columns, so rows stay 15.
        ParseSizeSpec(s.text, &c, &r);
        EXPECT_EQ(c, s.columns) << s.text;
        EXPECT_EQ(r, s.rows) << s.text;
    }
    const struct {
        double value;
        const char *text;
    } floats[] = {{0.25, "0.25"},        {8.5, "8.5"},   {1, "1"}, {0.005, "0.005"},
                  {11.123456, "11.123"}, {-2.5, "-2.5"}, {0, "0"}};
    // FloatToShortStr keeps at most three decimals and drops trailing zeros: 11.123456 gives
    // "11.123" and 1 gives "1".
    for (const auto &f : floats)
        EXPECT_EQ(FloatToShortStr(f.value), f.text);
    // Blanks, tabs and one quote are stripped before parsing. Empty or non-numeric text returns
    // the default.
    EXPECT_DOUBLE_EQ(StrToFloatDefault(" 0.25\" ", 9), 0.25);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("\t1.5\t", 9), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("", 9), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("abc", 9), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDefault("\"\"1", 9), 9); // only the first quote goes
}

TEST_F(GlobalsTest, TextHelpers)
{
    // Each 'T' at position i sets bit 1 << i, in either case. The two-character "TT" still gives
    // 0.
    EXPECT_EQ(ParseTFFlags("TFTF"), 1 | 4);
    EXPECT_EQ(ParseTFFlags("ttt"), 7);
    EXPECT_EQ(ParseTFFlags("TT"), 0);
    // Bit i becomes character i of four, so 1 | 8 gives "TFFT".
    EXPECT_EQ(FormatTFFlags(1 | 8), "TFFT");
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(AddBackslash("/tmp/"), "/tmp/");
    EXPECT_EQ(DirectionFromText("12 a"), 'A');
    EXPECT_EQ(DirectionFromText("ad"), 'D');
    EXPECT_EQ(DirectionFromText("x"), ' ');
    EXPECT_EQ(DirectionFromText(QString::fromUtf8("\u1E9A")), ' '); // upper case "A" + mark
    EXPECT_EQ(TextBeforeChar('=', QString::fromUtf8("\u00A0key\x01=v")),
              QString::fromUtf8("\u00A0key")); // blanks and controls go, no-break space stays
    EXPECT_TRUE(IsHttpUrl("HTTP://x"));
    EXPECT_EQ(UrlOrFileName("/home/u/p.trv"), "p.trv");
    EXPECT_EQ(UrlOrFileName("http://h/p.trv"), "http://h/p.trv");
    // The position counts from 1, and 0 means the character is absent.
    EXPECT_EQ(LastCharPos("a.b.c", '.'), 4);
    EXPECT_EQ(LastCharPos("abc", '.'), 0);
    int index = 7;
    // The match is case-sensitive. A miss sets the index to -1, and a hit sets it to the element's
    // position.
    EXPECT_FALSE(FindExactString({"GRID:", "x"}, "grid:", &index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(FindExactString({"GRID:", "x"}, "x", &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SpacesToUnderscores("a b c"), "a_b_c");
    EXPECT_TRUE(EndsWithText("Puzzle.TRV", ".trv"));
    // The text after the first '=' is trimmed, and text with no '=' gives an empty result.
    EXPECT_EQ(TextAfterChar('=', "Style =  a, b"), "a, b");
    EXPECT_EQ(TextAfterChar('=', "none"), "");
    EXPECT_EQ(TextBeforeChar('=', " key = v"), "key");
    EXPECT_EQ(TextBeforeChar('=', " key "), "key");
    EXPECT_EQ(TrimBlanksTabs("\t a b \t"), "a b");
    EXPECT_EQ(ColorIndexToColor(9), 0x0000FF);
    EXPECT_EQ(ColorIndexToColor(11), 0xFF0000);
    // An index past the table gives 0.
    EXPECT_EQ(ColorIndexToColor(16), 0);
    EXPECT_EQ(WordListPlaceIndex("InClues"), 0);
    EXPECT_EQ(WordListPlaceIndex("bottom"), 1);
    EXPECT_EQ(WordListOrderIndex("GivenComma"), 3);
    EXPECT_EQ(WordListOrderIndex("x"), 0);
    // The band widths are added: 0.04 + Gap 0.0125 + 0.02, while None adds nothing.
    EXPECT_DOUBLE_EQ(SumValuesAfterEquals("One = 0.04\"*16711680, Gap, 0.02\" Fine *255, None"),
                     0.04 + 0.0125 + 0.02);
    EXPECT_DOUBLE_EQ(SumValuesAfterEquals("None = None 0, None 12632256, None 0"), 0);
}

TEST_F(GlobalsTest, ParseFrameBand)
{
    const struct {
        const char *bands;
        bool isBand;
        double width;
        TColor color;
        const char *rest;
    } cases[] = {
        {"0.04\"*16711680", true, 0.04, 16711680, ""},
        {"0.02\" Fine *16711680", true, 0.02, 16711680, ""},
        {"0.02 *  0", true, 0.02, 0, ""},
        {"Gap", false, 0.0125, 0xFFFFFF, ""},
        {"None", false, 0, 0xFFFFFF, ""},
        {"None 12632256", false, 0, 0xFFFFFF, ""},
        {"-0.03*255, gap, none", true, 0.03, 255, " GAP, NONE"}, // the first "-" goes; upper case
        {"0.01 thin *", true, 0.01, 0, ""},                      // no colour: 0
        {"x*12", true, 0, 12, ""},                               // no number: 0
    };
    for (const auto &c : cases) {
        QString bands = QString::fromLatin1(c.bands);
        // The outputs are preset to wrong values so the test can see that each call writes all
        // three.
        bool isBand = !c.isBand;
        double width = -1;
        TColor color = -1;
        ParseFrameBand(bands, &isBand, &width, &color);
        EXPECT_EQ(isBand, c.isBand) << c.bands;
        EXPECT_DOUBLE_EQ(width, c.width) << c.bands;
        EXPECT_EQ(color, c.color) << c.bands;
        // The rest is the text after the first comma, in upper case. A single band leaves nothing.
        EXPECT_EQ(bands.toStdString(), c.rest) << c.bands;
    }
    // Band by band through a list; the rest keeps at most 199 characters.
    QString list = QStringLiteral("0.04\"*16711680, Gap, 0.02\" Fine *255");
    bool isBand = false;
    double width = 0;
    TColor color = 0;
    // Each call takes one band off the front of the list.
    ParseFrameBand(list, &isBand, &width, &color);
    EXPECT_EQ(color, 16711680);
    ParseFrameBand(list, &isBand, &width, &color);
    EXPECT_FALSE(isBand);
    EXPECT_DOUBLE_EQ(width, 0.0125);
    ParseFrameBand(list, &isBand, &width, &color);
    EXPECT_EQ(color, 255);
    EXPECT_TRUE(list.isEmpty());
    QString longList = QStringLiteral("Gap,") + QString(300, QLatin1Char('A'));
    // After "Gap," is taken, 300 characters remain, and the rest is cut to 199.
    ParseFrameBand(longList, &isBand, &width, &color);
    EXPECT_EQ(longList.size(), 199);
}

TEST_F(GlobalsTest, Pluralize)
{
    const struct {
        int count;
        const char *word;
        const char *result;
    } cases[] = {
        {1, "word", "word"},  {2, "word", "words"}, {2, "entry", "entries"},
        {0, "day", "days"},   {3, "key", "keys"},   {2, " is", " are"},
        {2, " was", " were"}, {1, " is", " is"},    {2, "y", "ies"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pluralize(c.count, c.word), c.result) << c.count << " " << c.word;
}

TEST_F(GlobalsTest, SaveListAsksBeforeReplacing)
{
    ScriptedPrompter script;
    QTemporaryDir dir;
    const QString name = dir.filePath("list.txt");
    // A new file is written without asking.
    EXPECT_TRUE(SaveListConfirmOverwrite({"one", "two"}, name));
    EXPECT_TRUE(script.boxes.isEmpty());

    script.answers = {Prompter::No};
    // Answering No leaves the old lines in place and returns false.
    EXPECT_FALSE(SaveListConfirmOverwrite({"three"}, name));
    ASSERT_EQ(script.boxes.size(), 1);
    EXPECT_EQ(script.boxes[0].text, "The file " + name + " already exists. Is it okay to replace it?");
    QStringList lines;
    ASSERT_TRUE(Cp1252::readTextLines(name, &lines));
    EXPECT_EQ(lines, (QStringList{"one", "two"}));

    script.answers = {Prompter::Yes};
    // Answering Yes replaces the content.
    EXPECT_TRUE(SaveListConfirmOverwrite({"three"}, name));
    ASSERT_TRUE(Cp1252::readTextLines(name, &lines));
    EXPECT_EQ(lines, QStringList{"three"});
}
