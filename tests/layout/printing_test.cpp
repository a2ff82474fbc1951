// Printing to a PDF-file printer: pages, ranges, tiles, copies, and where the text lands.
#include "cluestate.h"
#include "devicemetrics.h"
#include "doccontrols.h"
#include "document.h"
#include "layoutdoc.h"
#include "layoutsettings.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pagesetup.h"
#include "printjobstate.h"
#include "puzzleinfo.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include <set>

namespace {

// One word of pdftotext's bounding-box output. The four edges are converted from PDF points to
// inches by dividing by 72, so they can be compared with the layout's page rectangles.
struct PdfWord {
    QString Text;
    double Left, Top, Right, Bottom; // inches
};
using PdfPage = std::vector<PdfWord>;

// The words of every page, from pdftotext's bounding-box output.
std::vector<PdfPage> readWords(const QString &pdf)
{
    // Runs pdftotext with "-" as the output file, so the bounding-box HTML arrives on standard
    // output instead of in a file beside the PDF.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits at most 30 seconds. If the tool is slower, only the output read so far is parsed, and
    // the page or word counts below then fail.
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfPage> pages;
    // One pattern matches either a page's opening tag or a whole word element. Groups 1 to 4 are
    // xMin, yMin, xMax and yMax in points, and group 5 is the word's text.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page tag starts a new, empty page, and every following word goes to the most recent
        // page, so word order within a page is kept.
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
            continue;
        }
        // Words before the first page tag have no page to go to, so they are dropped.
        if (pages.empty())
            continue;
        QString text = m.captured(5);
        // Turns the HTML entities that pdftotext writes back into characters, so the words compare
        // equal to the document's own strings, such as a heading containing "&".
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&#39;"), QLatin1String("'"));
        // Example: a word at xMin 144 and yMin 72 points starts 2 inches from the left and 1 inch
        // from the top.
        pages.back().push_back({text, m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72,
                                m.captured(3).toDouble() / 72, m.captured(4).toDouble() / 72});
    }
    return pages;
}

// Reads the "Pages:" line that pdfinfo prints. Returns -1 when no such line is found, for example
// when the file was never written, so any comparison with a real page count fails.
int pdfPageCount(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A word with this text whose box starts inside the rectangle (with a small tolerance). The
// text extractor may join a clue number to the first word of its clue.
bool findWordIn(const PdfPage &page, const QString &text, const TPageRect &r, double slack = 0.06)
{
    // Strips leading digits, so an extracted word such as "12Bird" still matches the clue word
    // "Bird".
    static const QRegularExpression numbered(QStringLiteral("^\\d+"));
    // Only the word's top-left corner is tested, not its whole box. With the default slack of 0.06
    // inch, a word starting at 0.95 inch still counts for a rectangle whose left edge is at 1.0.
    for (const PdfWord &w : page)
        if ((w.Text == text || QString(w.Text).remove(numbered) == text) && w.Left >= r.Left - slack &&
            w.Left <= r.Right + slack && w.Top >= r.Top - slack && w.Top <= r.Bottom + slack)
            return true;
    return false;
}

// Checks for an exact whole-word match anywhere on the page, ignoring position; used for headings
// and markers whose place is not under test.
bool pageHas(const PdfPage &page, const QString &text)
{
    return std::any_of(page.begin(), page.end(), [&](const PdfWord &w) { return w.Text == text; });
}

} // namespace

// Every test in this fixture prints the filled15 puzzle to the fixture's PDF path and reads the
// result back with the poppler tools.
class PrintingTest : public LayoutDocTest
{
protected:
    void SetUp() override
    {
        LayoutDocTest::SetUp();
        // Without both poppler tools the PDFs cannot be read back, so the tests are skipped rather
        // than failed.
        if (!hasTool("pdftotext") || !hasTool("pdfinfo"))
            GTEST_SKIP() << "poppler-utils is not installed";
        load(QStringLiteral(TRV_TEST_DATA "/main/filled15.trv"));
        // A fixed job title, so the job-title checks do not depend on where the test data lives.
        PageModel().printJob().PrintJobTitle = QStringLiteral("Tarvel  -  filled15.trv");
    }
};

TEST_F(PrintingTest, EveryPageGoesToThePdfWithEachClueInItsPlace)
{
    // At least two pages and more than ten across rows are needed, so the clue flow really crosses
    // pages and the placement check below covers several sheets.
    ASSERT_GE(Doc().page().PageCount, 2);
    ASSERT_GT(Doc().clues().CluesAcrossSG->RowCount(), 10);
    ShowFileResult(PrintPuzzle());
    // The print dialog stub must be shown exactly once for a single print command.
    EXPECT_EQ(dialogs.Shown, 1);
    EXPECT_EQ(pdfPageCount(pdfPath()), Doc().page().PageCount);
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath()});
    // Letter paper at 72 points per inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_TRUE(info.contains(QLatin1String("612 x 792 pts"))) << info.toStdString();

    const auto pages = readWords(pdfPath());
    ASSERT_EQ(int(pages.size()), Doc().page().PageCount);
    int page = 0;
    TPageRect rect;
    // The headings at their lines, the across heading first.
    ASSERT_TRUE(ClueFlow_GetPlacement(1, &page, &rect));
    EXPECT_TRUE(findWordIn(pages[size_t(page - 1)], Doc().settings().AcrossText, rect));
    ASSERT_TRUE(ClueFlow_GetPlacement(DownHeadingLine(), &page, &rect));
    EXPECT_TRUE(findWordIn(pages[size_t(page - 1)], Doc().settings().DownText, rect));
    // Every cached line of every clue starts in its own line's rectangle.
    int checked = 0;
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
        for (int r = 1; r < grid->RowCount(); ++r) {
            // Column 3 holds the flow line number of the row's first cached line. Its later lines
            // follow on consecutive flow lines, first + 1, first + 2 and so on.
            const int first = grid->Cell(3, r).toInt();
            const QStringList &lines = grid->Row(r).Lines;
            for (int i = 0; i < lines.size(); ++i) {
                ASSERT_TRUE(ClueFlow_GetPlacement(first + i, &page, &rect));
                // Only the first word of each line is searched for, because the extractor splits
                // the text at spaces.
                const QString word = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
                TPageRect text = rect;
                // Continuation lines are indented by the number column, so their first word starts
                // that far to the right of the line's rectangle.
                if (i > 0)
                    text.Left += PageModel().device().NumberColumnWidthInches;
                EXPECT_TRUE(findWordIn(pages[size_t(page - 1)], word, text))
                    << "line " << first + i << " \"" << lines[i].toStdString() << "\" on page " << page
                    << " at " << text.Left << "," << text.Top;
                ++checked;
            }
        }
    // Requiring more than 50 checked lines keeps the test from passing on a clue grid that is
    // empty or barely filled.
    EXPECT_GT(checked, 50);
    // A grid number in cell (1,1), and the solution's first letter in its cell.
    const TPageRect cell = CellPageRect(1, 1);
    // Grid numbers are printed on the puzzle page, while the solution letter is looked for on the
    // last page, inside the rectangle that CellPageRectFor gives.
    EXPECT_TRUE(findWordIn(pages[size_t(Doc().settings().PuzzlePage - 1)], QStringLiteral("1"), cell));
    const TPageRect solutionCell = CellPageRectFor(1, 1);
    EXPECT_TRUE(findWordIn(pages[size_t(Doc().page().PageCount - 1)],
                           QString(UpperCaseChar(GetCellLetter(1, 1))), solutionCell));
}

TEST_F(PrintingTest, RangesCopiesAndTiles)
{
    struct Case {
        const char *name;
        int from, to, copies;
        bool collate, tiled;
    };
    // A from value of 0 means no page range was chosen, so the whole document is printed.
    const Case cases[] = {
        {"one page of a range 2-2", 2, 2, 1, false, false},
        {"two collated copies into one file", 0, 0, 2, true, false},
        {"a grid of 2 x 2 sheets", 0, 0, 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so the page count comes from this print alone.
        QFile::remove(pdfPath());
        if (c.tiled) {
            // The grid lies right and low, so it spans two sheets each way; the clues have
            // the column at its left.
            Doc().settings().PuzzleLeft = 5;
            Doc().settings().PuzzleTop = 7;
            Doc().settings().CreditsLine = QStringLiteral("CREDITSMARK");
            // Lays the document out again, so the moved grid and the new credits line take effect
            // before printing.
            flow();
            ASSERT_EQ(Doc().page().GridTileColumns, 2);
            ASSERT_EQ(Doc().page().GridTileRows, 2);
        }
        dialogs.From = c.from;
        dialogs.To = c.to;
        dialogs.Copies = c.copies;
        dialogs.Collate = c.collate;
        ShowFileResult(PrintPuzzle());
        // Example: the range 2-2 gives 2 - 2 + 1 = 1 sheet. A whole print gives PageCount sheets,
        // plus 3 when tiled, because one grid page becomes four tile sheets. Two copies of a
        // 3-page puzzle therefore make 6 sheets.
        const int sheetsPerCopy = c.from > 0 ? c.to - c.from + 1 : Doc().page().PageCount + (c.tiled ? 3 : 0);
        EXPECT_EQ(pdfPageCount(pdfPath()), sheetsPerCopy * c.copies);
        if (c.copies > 1) {
            // Each copy is printed as its own job, named after the job title with " - Copy n"
            // appended.
            EXPECT_EQ(PageModel().printJob().LastPrintJobTitles,
                      (QStringList{PageModel().printJob().PrintJobTitle + " - Copy 1",
                                   PageModel().printJob().PrintJobTitle + " - Copy 2"}));
        }
        if (c.tiled) {
            const auto pages = readWords(pdfPath());
            ASSERT_GE(pages.size(), 4u);
            // On the tiled print, the credits marker must appear on the third sheet and not on the
            // first, while the first sheet still carries the across heading.
            EXPECT_TRUE(pageHas(pages[2], QStringLiteral("CREDITSMARK")));
            EXPECT_FALSE(pageHas(pages[0], QStringLiteral("CREDITSMARK")));
            EXPECT_TRUE(pageHas(pages[0], Doc().settings().AcrossText));
        }
    }
}

TEST_F(PrintingTest, CancelPrintsNothingAndWithoutAPrinterTheFileKeepsThePaper)
{
    // A declined dialog must leave no file at all.
    dialogs.Accept = false;
    ShowFileResult(PrintPuzzle());
    EXPECT_FALSE(QFile::exists(pdfPath()));

    // Clears the test printer. If the machine still reports a real printer, the file-only path
    // cannot be reached, so the rest is skipped.
    SetPrinterForTesting(nullptr);
    if (HasPrinter())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(PrintsToFileOnly());
    // A4 in inches. The print must keep this paper rather than replace it with a default.
    Doc().settings().PaperWidth = 8.27; // A4, as a puzzle file may ask for
    Doc().settings().PaperHeight = 11.69;
    flow();
    CurrentPrinter()->setOutputFileName(pdfPath());
    dialogs.Accept = true;
    ShowFileResult(PrintPuzzle());
    // No message box may be raised on this path.
    EXPECT_TRUE(prompter->boxes.isEmpty());
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.27);
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath()});
    // 8.27 x 72 is about 595.4 and 11.69 x 72 is about 841.7, so the pattern accepts 595 by either
    // 841 or 842 points.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size: +595[.0-9]* x 84[12][.0-9]* pts"))))
        << info.toStdString();
    EXPECT_EQ(pdfPageCount(pdfPath()), Doc().page().PageCount);
}

TEST_F(PrintingTest, WithoutAPrinterSetUpChoosesThePaperOfThePagesAndThePdf)
{
    SetPrinterForTesting(nullptr);
    if (HasPrinter())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(PrintsToFileOnly());
    // The puzzle is laid out on Letter before the setup dialog runs.
    Doc().settings().PaperWidth = 8.5; // a Letter puzzle
    Doc().settings().PaperHeight = 11;
    flow();
    // The dialog opens with the puzzle's paper; A4 landscape is chosen there.
    dialogs.SetupPick = [](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    ShowFileResult(RunPrinterSetup());
    // The dialog must open with the puzzle's current paper and orientation, Letter portrait.
    EXPECT_EQ(dialogs.SetupOpenedWith.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(dialogs.SetupOpenedWith.orientation(), QPageLayout::Portrait);
    // In landscape the A4 sides swap: 11.69 inches wide by 8.27 inches high.
    EXPECT_NEAR(Doc().settings().PaperWidth, 11.69, 0.01);
    EXPECT_NEAR(Doc().settings().PaperHeight, 8.27, 0.01);
    // The page rectangle must follow the new paper width straight after setup, without a separate
    // flow call.
    EXPECT_NEAR(Doc().page().PageRect.Right, 11.69, 0.01);

    // The next set-up opens with it, and the PDF's sheets are A4 landscape.
    dialogs.SetupPick = nullptr;
    ShowFileResult(RunPrinterSetup());
    // The stored choice is now what the next setup dialog opens with.
    EXPECT_EQ(dialogs.SetupOpenedWith.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.SetupOpenedWith.orientation(), QPageLayout::Landscape);
    CurrentPrinter()->setOutputFileName(pdfPath());
    ShowFileResult(PrintPuzzle());
    EXPECT_TRUE(prompter->boxes.isEmpty());
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath()});
    // Landscape A4 in points: about 842 wide by 595 high.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size: +84[12][.0-9]* x 595[.0-9]* pts"))))
        << info.toStdString();
}

TEST_F(PrintingTest, APrinterWhosePaperChangedIsMeasuredAgainBeforeThePrint)
{
    // A printer that reports its metrics, laid out for Letter; then its paper is A4 (another
    // printer chosen, or its queue changed) when the print command starts.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    printer.setPageSize(QPageSize(QPageSize::Letter));
    SetPrinterForTesting(&printer);
    // Takes the printer's metrics into the layout; the following flow lays the puzzle out for
    // Letter.
    WYSIWYGChange();
    flow();
    ASSERT_NEAR(Doc().settings().PaperWidth, 8.5, 0.01);
    // The paper changes after the layout was made, without the layout being told.
    printer.setPageSize(QPageSize(QPageSize::A4));
    ShowFileResult(PrintPuzzle());
    // After the print, refreshing finds nothing new, which shows the print itself measured the
    // printer again.
    EXPECT_FALSE(RefreshPrinterMetrics()) << "the kept metrics are those of the printer in use";
    SetPrinterForTesting(nullptr);
    // Once the print is done, the settings and page rectangle hold A4, 8.27 by 11.69 inches.
    EXPECT_NEAR(Doc().settings().PaperWidth, 8.27, 0.01);
    EXPECT_NEAR(Doc().page().PageRect.Bottom, 11.69, 0.01);
}

TEST_F(PrintingTest, TheAutoLayoutOfferFollowsThePageChoice)
{
    struct Case {
        int choice;
        bool askTwo;
        int pages;
        bool offer;
    };
    // Each case gives a page choice, the ask-before-two-pages flag, a page count and whether an
    // offer is expected. Choices 1 and 3 offer at 4 pages but not at 3, unless choice 1 has the
    // flag set; choice 2 offers already at 3 pages.
    const Case cases[] = {{1, false, 3, false}, {1, false, 4, true},  {1, true, 3, true},
                          {2, false, 3, true},  {3, false, 3, false}, {3, false, 4, true}};
    for (const Case &c : cases) {
        Doc().settings().AutoLayoutPageChoice = c.choice;
        Doc().settings().AskBeforeUsingTwoPages = c.askTwo;
        EXPECT_EQ(AutoLayoutOfferRule(c.pages), c.offer) << c.choice << " " << c.pages;
    }
    // No offer while nothing can run the expert.
    Doc().settings().AutoLayoutPageChoice = 2;
    // With the dialog declined, printing must raise no message box even though choice 2 is set.
    dialogs.Accept = false;
    ShowFileResult(PrintPuzzle());
    EXPECT_TRUE(prompter->boxes.isEmpty());
}

TEST_F(PrintingTest, ScreenAndPrinterDrawTheSameInchOperations)
{
    Doc().controls().PuzzleTitle = QStringLiteral("Same Everywhere");
    Doc().settings().CreditsLine = QStringLiteral("Credits");
    flow();
    // Compares two pages: the puzzle page and the last page.
    for (int page : {Doc().settings().PuzzlePage, Doc().page().PageCount}) {
        QStringList screenLog, printerLog;
        // The image size does not matter, because the logs record operations in inches, not
        // pixels.
        QImage image(400, 500, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            TAsCanvas screen;
            screen.SetTargetView(&painter);
            screen.Log = &screenLog;
            // The screen canvas draws with ScreenProfile and the paper canvas with PrinterProfile;
            // their two logs must still match operation for operation.
            PaintPage(screen, ScreenProfile, page);
        }
        // A simulated sheet the size of the document's paper.
        TSimulatedPrinter sheet(Doc().settings().PaperWidth, Doc().settings().PaperHeight);
        TAsCanvas paper;
        paper.SetTargetSimulatedPrinter(&sheet);
        paper.Log = &printerLog;
        PaintPage(paper, PrinterProfile, page);
        // More than 20 operations shows the page was really drawn, so an empty pair of logs cannot
        // pass.
        EXPECT_GT(screenLog.size(), 20);
        EXPECT_EQ(screenLog.size(), printerLog.size()) << "page " << page;
        // Only the first differing operation is reported, to keep the output short. Taking the
        // minimum of the two sizes keeps the index in range when the counts differ.
        for (int i = 0; i < std::min(screenLog.size(), printerLog.size()); ++i)
            if (screenLog[i] != printerLog[i]) {
                ADD_FAILURE() << "page " << page << " operation " << i << ": " << screenLog[i].toStdString()
                              << " | " << printerLog[i].toStdString();
                break;
            }
    }
}

TEST_F(PrintingTest, WithoutAcrossCluesTheDownHeadingStandsWhereTheScreenPutsIt)
{
    // Keeping only row 0 leaves the across grid without any clue rows.
    Doc().clues().CluesAcrossSG->SetRowCount(1);
    flow();
    ShowFileResult(PrintPuzzle());
    const auto pages = readWords(pdfPath());
    ASSERT_EQ(int(pages.size()), Doc().page().PageCount);
    for (const PdfPage &page : pages)
        EXPECT_FALSE(pageHas(page, Doc().settings().AcrossText));
    int page = 0;
    TPageRect rect;
    // The down heading must still print in the rectangle the clue flow gives it.
    ASSERT_TRUE(ClueFlow_GetPlacement(DownHeadingLine(), &page, &rect));
    EXPECT_TRUE(findWordIn(pages[size_t(page - 1)], Doc().settings().DownText, rect));
}

TEST_F(PrintingTest, TooManyPagesIsSaidAgainBeforeThePrintDialog)
{
    // A 96-point clue font makes the clues overflow the pages.
    Doc().settings().ClueTextFontSize = 96;
    flow();
    ASSERT_GT(PageModel().composition().OverflowLineCount, 0);
    // The layout message is shown once and then cleared, so the box counted below can only be the
    // repeat before printing.
    ShowPendingLayoutMessages();
    prompter->boxes.clear();
    dialogs.Accept = false;
    ShowFileResult(PrintPuzzle());
    // The print dialog still opens, and exactly one message box was shown before it.
    EXPECT_EQ(dialogs.Shown, 1);
    ASSERT_EQ(prompter->boxes.size(), 1);
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral("Your clues take up too many pages. Try to pack more clues into fewer pages."));
}

// ---- PDF export ---------------------------------------------------------------------------------

TEST_F(PrintingTest, PdfHoldsTheChosenPagesAtThePapersSizeWithFontsEmbedded)
{
    // A puzzle of at least three pages, so All, Puzzle and Solution give three different page
    // counts.
    load(QStringLiteral(TRV_TEST_DATA "/layout/puzzle13.trv"));
    ASSERT_GE(Doc().page().PageCount, 3);
    const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
    // Puzzle leaves out the last page, which is the solution page, and Solution writes that page
    // alone.
    const struct {
        TPdfPages pages;
        int count;
    } cases[] = {{TPdfPages::All, Doc().page().PageCount},
                 {TPdfPages::Puzzle, Doc().page().PageCount - 1},
                 {TPdfPages::Solution, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.pages));
        // Every case overwrites the same file.
        ASSERT_TRUE(TRaveCanvas::SaveToPdf(pdf, c.pages));
        EXPECT_EQ(pdfPageCount(pdf), c.count);
        const auto pages = readWords(pdf);
        ASSERT_EQ(int(pages.size()), c.count);
        // The solution grid is on the last page only when the solution page is written.
        int column = 1;
        while (column < Doc().puzzle().Columns && !IsAlphabetChar(GetCellLetter(column, 1)))
            ++column;
        const TPageRect solutionCell = CellPageRectFor(column, 1);
        const QString letter(UpperCaseChar(GetCellLetter(column, 1)));
        // (The extractor may join neighbouring letters into one word.)
        const bool found = std::any_of(pages.back().begin(), pages.back().end(), [&](const PdfWord &w) {
            // A 0.2-inch horizontal tolerance, and a test on the start of the word rather than the
            // whole word, because the extractor may join neighbouring letters into one word.
            return w.Text.startsWith(letter) && std::abs(w.Left - solutionCell.Left) < 0.2 &&
                   w.Top >= solutionCell.Top - 0.06 && w.Top <= solutionCell.Bottom;
        });
        // The letter must be found exactly when the solution page is written, which is every case
        // except Puzzle.
        EXPECT_EQ(found, c.pages != TPdfPages::Puzzle);
    }
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QLatin1String("612 x 792 pts"))) << info.toStdString();
    // The font check runs only when pdffonts is installed.
    if (hasTool("pdffonts")) {
        ASSERT_TRUE(TRaveCanvas::SaveToPdf(pdf, TPdfPages::All));
        // The first two lines of pdffonts output are the header and its underline, so they are
        // dropped.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2);
        int listed = 0;
        for (const QString &line : fonts) {
            if (line.trimmed().isEmpty())
                continue;
            ++listed;
            // name, type, encoding, emb, sub, uni, object, id: "emb" is the fourth column from
            // the right end.
            const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Fewer than seven fields means the line is not a font row at all.
            ASSERT_GE(columns.size(), 7);
            // The index is counted from the end of the line, so font names that contain spaces do
            // not shift it.
            EXPECT_EQ(columns[columns.size() - 5], QLatin1String("yes")) << line.toStdString();
        }
        EXPECT_GT(listed, 0);
    }
}

// The PDF's title, from the export and from printing to a file alike, is the puzzle's title; a
// puzzle without one gives the file's name, never its path.
TEST_F(PrintingTest, PdfsAreTitledByThePuzzleNotByAPath)
{
    // A title that contains a path, so the test can show that the path never reaches the PDF.
    PageModel().printJob().PrintJobTitle = QStringLiteral("Tarvel  -  /home/someone/puzzles/filled15.trv");
    const QString exported = dir.filePath(QStringLiteral("export.pdf"));
    // Each case gives the puzzle title and the title expected for the export and for the print.
    // Runs of spaces are collapsed and the ends trimmed. An empty title expects each file's base
    // name: "export" for the exported file and "out" for the printed one.
    const struct {
        QString title, exportTitle, printTitle;
    } cases[] = {
        {QStringLiteral("Birds of Prey"), QStringLiteral("Birds of Prey"), QStringLiteral("Birds of Prey")},
        {QStringLiteral("  Sun  and Moon "), QStringLiteral("Sun and Moon"), QStringLiteral("Sun and Moon")},
        {QString(), QStringLiteral("export"), QStringLiteral("out")},
    };
    // Returns the text after "Title:" in pdfinfo's output, or an empty string when the PDF has no
    // title line.
    auto titleOf = [](const QString &pdf) {
        for (const QString &line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Title:")))
                return line.mid(6).trimmed();
        return QString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        Doc().controls().PuzzleTitle = c.title;
        ASSERT_TRUE(TRaveCanvas::SaveToPdf(exported, TPdfPages::Solution));
        EXPECT_EQ(titleOf(exported), c.exportTitle);
        QFile::remove(pdfPath());
        ShowFileResult(PrintPuzzle());
        EXPECT_EQ(titleOf(pdfPath()), c.printTitle);
    }
    // The first recorded job title is still the job's own name, not the puzzle's title.
    EXPECT_EQ(PageModel().printJob().LastPrintJobTitles.value(0),
              PageModel().printJob().PrintJobTitle); // the print job keeps its own name
}

TEST_F(PrintingTest, PdfGivesEachGridTileItsOwnPartOfTheGrid)
{
    // The same placement as the tiled print above, which must produce a 2 x 2 tiling.
    Doc().settings().PuzzleLeft = 5;
    Doc().settings().PuzzleTop = 7;
    flow();
    ASSERT_EQ(Doc().page().GridTileColumns, 2);
    ASSERT_EQ(Doc().page().GridTileRows, 2);
    const QString pdf = dir.filePath(QStringLiteral("tiles.pdf"));
    ASSERT_TRUE(TRaveCanvas::SaveToPdf(pdf, TPdfPages::All));
    // The grid page becomes four sheets, so the PDF has three more pages than the document.
    EXPECT_EQ(pdfPageCount(pdf), Doc().page().PageCount + 3);
    const auto pages = readWords(pdf);
    ASSERT_GE(pages.size(), 4u);
    // The cell numbers of each tile page: different sets that together hold every number.
    std::set<int> all, expected;
    // Tiles 0 and 1 are the first tile row and tiles 2 and 3 the second; an odd index is the
    // right-hand tile column.
    std::vector<std::set<int>> tiles(4);
    // Collects every number that appears in the puzzle's grid.
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (TRVGetCellNumber(c, r) > 0)
                expected.insert(TRVGetCellNumber(c, r));
    for (int t = 0; t < 4; ++t)
        for (const PdfWord &w : pages[size_t(t)]) {
            bool number = false;
            const int n = w.Text.toInt(&number);
            // The first tile column shows the grid from its left edge; the clues of the grid
            // page stand left of it on the first tile.
            const bool inGrid = t % 2 == 1 || w.Left >= Doc().settings().PuzzleLeft - 0.05;
            // Only numbers that really occur in the grid are counted.
            if (number && inGrid && expected.count(n))
                tiles[size_t(t)].insert(n);
        }
    for (const auto &tile : tiles) {
        EXPECT_FALSE(tile.empty());
        all.insert(tile.begin(), tile.end());
    }
    // Tiles side by side and tiles one above the other must show different parts of the grid.
    EXPECT_NE(tiles[0], tiles[1]);
    EXPECT_NE(tiles[0], tiles[2]);
    EXPECT_NE(tiles[1], tiles[3]);
    // Taken together, the four tiles must show every grid number, so no part of the grid is lost
    // between sheets.
    EXPECT_EQ(all, expected);
}

TEST_F(PrintingTest, PdfThatCannotBeWrittenLeavesNothingAndKeepsTheOldFile)
{
    // The folder does not exist, so the file cannot be created.
    const QString missing = dir.filePath(QStringLiteral("no such folder/out.pdf"));
    QString error;
    EXPECT_FALSE(TRaveCanvas::SaveToPdf(missing, TPdfPages::All, &error));
    // A failed save must also fill in the error text.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    // Over an existing file: replaced only by a whole PDF.
    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Three bytes that do not form a PDF.
        old.write("old");
    }
    ASSERT_TRUE(TRaveCanvas::SaveToPdf(existing, TPdfPages::Solution));
    // A one-page count shows that a complete PDF replaced the old bytes.
    EXPECT_EQ(pdfPageCount(existing), 1);
}

TEST(PdfPenTest, PensAreWholeHundredthsOfAnInchFromOneHundredthToFiveInches)
{
    TAsCanvas cv;
    cv.PenInHundredths = true;
    const struct {
        double asked, written;
    } cases[] = {{0.001, 0.01}, {0.004, 0.01}, {0.024, 0.02}, {0.026, 0.03}, {7, 5}};
    for (const auto &c : cases) {
        cv.SetPenWidth(c.asked);
        EXPECT_DOUBLE_EQ(cv.PenWidth, c.written) << c.asked;
    }
}
