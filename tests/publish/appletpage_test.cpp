// The interactive puzzle: the applet's data file, the page that embeds the applet
// and the hosting service's page fields, built headless from the document globals.
#include "appletpage.h"
#include "publishdoc.h"

#include "alphabet.h"
#include "cluespg.h"
#include "fileio.h"
#include "layoutsettings.h"
#include "paths.h"
#include "prompter.h"
#include "puzzlefiles.h"
#include "trv600.h"
#include "webtext.h"

#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "testgrid.h"
#include "wordlistaccess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

// Lets gtest print a QString in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Each test starts from a reset document global with its own plain word list, a scripted prompter
// and a one-row grid.
class PublishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPublishDocument(&words);
        prompter = std::make_unique<ScriptedPrompter>();
        // The default grid *A is a block then a letter, which the data writes as GridWidth=2,
        // GridHeight=1 and GridValues=2 1A.
        setGrid({QStringLiteral("*A")});
    }
    void TearDown() override
    {
        prompter.reset();
        // The document must not keep pointing at a word list owned by this fixture once the
        // fixture is destroyed.
        Doc().clues().WordList = nullptr;
    }

    /** Draws the grid from text rows (see SetTestGrid). */
    static void setGrid(const QStringList &rows) { SetTestGrid(rows); }

    /** Gives a clue grid its rows: answer keys and clues. */
    static void setClues(TClueGrid *grid, const QList<QPair<QString, QString>> &rows)
    {
        // Row 0 is the header, so n clues need n + 1 rows; an empty list leaves only the header
        // and gives no clue lines.
        grid->SetRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            grid->SetCell(0, r + 1, rows[r].first);
            grid->SetCell(1, r + 1, rows[r].second);
        }
    }

    // Each line's text up to its first '=', or the whole line when it has none, so two lists can
    // be compared key by key.
    static QStringList keys(const QStringList &lines)
    {
        QStringList k;
        for (const QString &line : lines)
            k << line.section(QLatin1Char('='), 0, 0);
        return k;
    }

    TPlainWordList words;
    std::unique_ptr<ScriptedPrompter> prompter;
};

// ---- The data file ------------------------------------------------------------------------

TEST_F(PublishTest, DataFileOfASmallGridLineForLine)
{
    // One across clue, First, becomes the single CWA line; the empty down list gives no CWD line.
    setClues(Doc().clues().CluesAcrossSG, {{MakeAnswerKey(2, QStringLiteral("A")), QStringLiteral("First")}});
    setClues(Doc().clues().CluesDownSG, {});
    // With the removed-cell colour equal to the page colour the grid background comes from the
    // sample colour, which with default preferences matches the page's #ECE9D8.
    Doc().settings().RemovedCellColor = Doc().prefs().PageColor;
    // Title, author and date in that order, written out as PuzzleTitle, PuzzleAuthor and
    // PuzzleDate.
    const TPublishInputs in{QStringLiteral("My puzzle"), QStringLiteral("Ann"), QStringLiteral("1/2/2024")};
    const QStringList expected{
        QStringLiteral("PuzzleType=Crossword"),
        QStringLiteral("PuzzleTitle=My puzzle"),
        QStringLiteral("PuzzleDate=1/2/2024"),
        QStringLiteral("PuzzleAuthor=Ann"),
        QStringLiteral("PuzzleCopyright="),
        QStringLiteral("PuzzleBackgroundColor=#ECE9D8"),
        QStringLiteral("GridBackgroundColor=#ECE9D8"),
        QStringLiteral("PuzzleTextColor=#000080"),
        QStringLiteral("PuzzleTextSize=Normal"),
        QStringLiteral("CrosswordAllowCheck=True"),
        QStringLiteral("CrosswordAllowRevealWord=True"),
        QStringLiteral("CrosswordAllowRevealLetter=True"),
        QStringLiteral("CrosswordAllowSolve=False"),
        QStringLiteral("CrosswordForceUpperCase=True"),
        QStringLiteral("PuzzleUseTimer=True"),
        QStringLiteral("GridShadow=3"),
        QStringLiteral("GridWidth=2"),
        QStringLiteral("GridHeight=1"),
        QStringLiteral("GridValues=2 1A"),
        QStringLiteral("CWA=First"),
    };
    // With default player preferences solving is off, the timer is on, the shadow is 3 and no
    // PuzzleLayout line is written.
    EXPECT_EQ(BuildPuzzleData(in, TPlayerPrefs{}), expected);
}

// A case for DataFileCases: a setup that may change the inputs, the preferences or the document,
// one line that must appear and optionally one key that must not.
struct DataCase {
    const char *name;
    std::function<void(TPublishInputs &, TPlayerPrefs &)> setUp;
    QString present;   // a line the data must hold
    QString absentKey; // a key the data must not hold (empty: none)
};

TEST_F(PublishTest, DataFileCases)
{
    // Colours are stored with red in the low byte and written with the bytes reversed: 0x0000FF
    // gives #FF0000. Layout 0 writes no PuzzleLayout key, so that case checks the GridShadow line,
    // which is always present, together with the missing key. A shadow of -1 is written as 0.
    const QList<DataCase> cases{
        {"block and letter", [](TPublishInputs &, TPlayerPrefs &) {}, "GridValues=2 1A", {}},
        {"empty, removed and letters by rows",
         [](TPublishInputs &, TPlayerPrefs &) {
             // Rows are written top to bottom, two characters per cell: '-' gives '1 ', '~' gives
             // '0 ', b and C give '1b' and '1C', so the value is 1 0 1b1C.
             setGrid({QStringLiteral("-~"), QStringLiteral("bC")});
         },
         "GridValues=1 0 1b1C",
         {}},
        {"layout Left", [](TPublishInputs &, TPlayerPrefs &p) { p.PuzzleLayout = 0; }, "GridShadow=3",
         "PuzzleLayout"},
        {"layout Middle",
         [](TPublishInputs &, TPlayerPrefs &p) { p.PuzzleLayout = 1; },
         "PuzzleLayout=Center",
         {}},
        {"layout Right",
         [](TPublishInputs &, TPlayerPrefs &p) { p.PuzzleLayout = 2; },
         "PuzzleLayout=Right",
         {}},
        {"red text",
         [](TPublishInputs &, TPlayerPrefs &p) { p.FontColor = 0x0000FF; },
         "PuzzleTextColor=#FF0000",
         {}},
        {"grid background from the removed-cell colour",
         [](TPublishInputs &, TPlayerPrefs &) {
             Doc().settings().RemovedCellColor = 0x123456;
             // A page colour that differs from the removed-cell colour lets 0x123456 become the
             // grid background, written #563412.
             Doc().prefs().PageColor = 0xFFFFFF;
         },
         "GridBackgroundColor=#563412",
         {}},
        {"grid background from the sample when removed equals page",
         [](TPublishInputs &, TPlayerPrefs &p) {
             // Equal colours switch the grid background to the sample colour p.Color, so 0xFF0000
             // comes out as #0000FF.
             Doc().settings().RemovedCellColor = Doc().prefs().PageColor = 0x123456;
             p.Color = 0xFF0000;
         },
         "GridBackgroundColor=#0000FF",
         {}},
        {"no shadow selected",
         [](TPublishInputs &, TPlayerPrefs &p) { p.GridShadow = -1; },
         "GridShadow=0",
         {}},
        {"flags",
         [](TPublishInputs &, TPlayerPrefs &p) {
             p.ShowSolveBtn = true;
             p.DisplayTimer = false;
         },
         "CrosswordAllowSolve=True",
         {}},
        {"play mode",
         [](TPublishInputs &i, TPlayerPrefs &) {
             // Play mode writes Play-Puzzle as the title in place of the typed X.
             i.Title = QStringLiteral("X");
             i.PlayMode = true;
         },
         "PuzzleTitle=Play-Puzzle",
         {}},
    };
    for (const DataCase &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for every case, so a grid or colour set by an earlier case does not
        // carry over; the new prompter replaces the old one and frees it.
        SetUp();
        TPublishInputs in;
        TPlayerPrefs prefs;
        c.setUp(in, prefs);
        const QStringList data = BuildPuzzleData(in, prefs);
        EXPECT_TRUE(data.contains(c.present)) << data.join('\n').toStdString();
        // An empty absentKey skips the absence check.
        if (!c.absentKey.isEmpty()) {
            EXPECT_FALSE(keys(data).contains(c.absentKey));
        }
    }
}

TEST_F(PublishTest, DataValuesCarryNoLineBreaks)
{
    // The clue holds curly quotes, a line break and a fake CWA key.
    setClues(Doc().clues().CluesAcrossSG,
             {{MakeAnswerKey(2, QStringLiteral("A")), QStringLiteral("\u201COne\u201D\nCWA=two")}});
    // Each input tries to start a key of its own after a CR, an LF or a CRLF.
    TPublishInputs in{QStringLiteral("T\r\nPuzzleAuthor=evil"), QStringLiteral("Ann\nX=1"),
                      QStringLiteral("today\r")};
    TPlayerPrefs prefs;
    prefs.MessageBelow = QStringLiteral("(c)\nGridValues=0 0 ");
    const QStringList data = BuildPuzzleData(in, prefs);
    // Data built from empty inputs gives the key list every build must match, so no injected text
    // becomes a key.
    const QStringList plain = BuildPuzzleData({}, TPlayerPrefs{});
    EXPECT_EQ(keys(data), keys(plain));
    for (const QString &line : data)
        EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << line.toStdString();
    // CR and LF each turn into one space, so a CRLF leaves two: T  PuzzleAuthor=evil.
    EXPECT_TRUE(data.contains(QStringLiteral("PuzzleTitle=T  PuzzleAuthor=evil")));
    // Curly double quotes are straightened to plain ones, and the line break becomes a space.
    EXPECT_TRUE(data.contains(QStringLiteral("CWA=\"One\" CWA=two")));
}

// ---- The rich fixture, read back ----------------------------------------------------------

// What the applet reads of the data: the grid and both clue lists.
struct ReadBack {
    // Zero until a GridWidth or GridHeight line sets it.
    int width = 0, height = 0;
    QStringList cells; // "block", "open", "none" or the letter
    QStringList across, down;
    // Every key in line order, so repeated keys can be counted.
    QStringList keys;
};

// Splits each line at its first '=', so a value may itself hold '='; a line with no '=' yields the
// whole line as both key and value.
ReadBack readData(const QStringList &data)
{
    ReadBack b;
    for (const QString &line : data) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq), value = line.mid(eq + 1);
        b.keys << key;
        if (key == QLatin1String("GridWidth"))
            b.width = value.toInt();
        else if (key == QLatin1String("GridHeight"))
            b.height = value.toInt();
        else if (key == QLatin1String("CWA"))
            b.across << value;
        else if (key == QLatin1String("CWD"))
            b.down << value;
        else if (key == QLatin1String("GridValues"))
            for (qsizetype i = 0; i + 1 < value.size(); i += 2) {
                // Cells are read two characters at a time; an odd last character is skipped.
                const QString pair = value.mid(i, 2);
                // A space in the second place marks a cell with no letter (2 block, 1 open, 0
                // none); a leading 1 followed by a character is a lettered cell, and anything else
                // is kept as bad so the comparison fails.
                if (pair == QLatin1String("2 "))
                    b.cells << QStringLiteral("block");
                else if (pair == QLatin1String("1 "))
                    b.cells << QStringLiteral("open");
                else if (pair == QLatin1String("0 "))
                    b.cells << QStringLiteral("none");
                else if (pair.at(0) == QLatin1Char('1'))
                    b.cells << pair.mid(1);
                else
                    b.cells << QStringLiteral("bad ") + pair;
            }
    }
    return b;
}

TEST_F(PublishTest, RichFixtureReadsBackToTheGridAndClues)
{
    // A 15 by 15 grid is made before loading; the loaded file sets it to 6 by 3, as the assertions
    // below check.
    TRVCreateRenumGrid(15, 15);
    Doc().status().LoadingPuzzle = true;
    ReadTextPuzzleFile(QStringLiteral(TRV_TEST_DATA "/clues/rich.trv"));
    Doc().status().LoadingPuzzle = false;
    // Any box shown during loading fails the test, and its text is printed.
    ASSERT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
    ASSERT_EQ(Doc().puzzle().Columns, 6);
    ASSERT_EQ(Doc().puzzle().Rows, 3);
    ASSERT_GT(Doc().clues().CluesAcrossSG->RowCount(), 1);
    ASSERT_GT(Doc().clues().CluesDownSG->RowCount(), 1);
    // Row 2's clue gets curly single and double quotes, so the read-back shows whether they are
    // straightened.
    Doc().clues().CluesAcrossSG->SetCell(1, 2, QStringLiteral("\u2018Curly\u2019 \u201Cquotes\u201D"));

    // Title and author come from what the file loaded.
    const TPublishInputs in{Doc().controls().PuzzleTitle, Doc().puzzle().CreatedBy, QStringLiteral("today")};
    const ReadBack b = readData(BuildPuzzleData(in, TPlayerPrefs{}));

    EXPECT_EQ(b.width, Doc().puzzle().Columns);
    EXPECT_EQ(b.height, Doc().puzzle().Rows);
    // The expected cells, built from the engine's letters in the same row-by-row order that
    // readData uses.
    QStringList engine;
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
            const QChar ch = GetCellLetter(c, r);
            // Any other code up to 5 counts as a cell with no square; every code above that is its
            // letter.
            engine << (ch.unicode() == TRV_BLOCK   ? QStringLiteral("block")
                       : ch.unicode() == TRV_EMPTY ? QStringLiteral("open")
                       : ch.unicode() <= 5         ? QStringLiteral("none")
                                                   : QString(ch));
        }
    EXPECT_EQ(b.cells, engine);
    EXPECT_TRUE(engine.contains(QString(QChar(0xF1)))) << "the special letter reaches the data";
    EXPECT_TRUE(engine.contains(QStringLiteral("|"))) << "a mark character as a letter";
    EXPECT_TRUE(engine.contains(QStringLiteral("none")));

    QStringList across, down;
    // The expected clues pass through StraightenQuotes, the same straightening the data gets.
    for (int r = 1; r < Doc().clues().CluesAcrossSG->RowCount(); ++r)
        across << StraightenQuotes(Doc().clues().CluesAcrossSG->Cell(1, r));
    for (int r = 1; r < Doc().clues().CluesDownSG->RowCount(); ++r)
        down << StraightenQuotes(Doc().clues().CluesDownSG->Cell(1, r));
    EXPECT_EQ(b.across, across);
    EXPECT_EQ(b.down, down);
    EXPECT_TRUE(b.across.contains(QStringLiteral("Feline friend")));
    EXPECT_TRUE(b.across.contains(QStringLiteral("'Curly' \"quotes\"")));
    EXPECT_TRUE(b.down.contains(QStringLiteral("Moo-maker")));
    // The loaded title is written once.
    EXPECT_EQ(b.keys.count(QStringLiteral("PuzzleTitle")), 1);

    // The word bank in the clues ends the down grid with a blank row and its own row: no clues.
    const int rows = Doc().clues().CluesDownSG->RowCount();
    // Two rows are added: a blank one, then the WordBank row holding the header and the words.
    Doc().clues().CluesDownSG->SetRowCount(rows + 2);
    Doc().clues().CluesDownSG->SetCell(0, rows + 1, QStringLiteral("WordBank"));
    Doc().clues().CluesDownSG->SetCell(1, rows + 1,
                                       Doc().settings().WordBankHeader + QStringLiteral("  COW, CAT"));
    const ReadBack withBank = readData(BuildPuzzleData(in, TPlayerPrefs{}));
    // The down clues read back unchanged, so neither added row becomes a CWD line.
    EXPECT_EQ(withBank.down, down);
    // The row count is put back so the grid ends as it started.
    Doc().clues().CluesDownSG->SetRowCount(rows);
}

// ---- The page -----------------------------------------------------------------------------

QStringList pageHead(const QString &title, const QString &width, const QString &height, const QString &prefix,
                     const QString &file)
{
    // The expected page down to the closing applet tag; title, applet size, archive prefix and
    // puzzle file name vary from test to test.
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>") + title + QStringLiteral("</title>"),
        QStringLiteral("<meta name=\"generator\" content=\"Tarvel\">"),
        QStringLiteral("<meta http-equiv=\"pragma\" content=\"no-cache\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"#ECE9D8\">"),
        QStringLiteral("<center>"),
        QStringLiteral("<applet"),
        QStringLiteral("  codebase = \".\""),
        QStringLiteral("  code     = \"Halvard.TarvelLive.PuzzleViewer.class\""),
        QStringLiteral("  name     = \"TarvelLiveApplet\""),
        QStringLiteral("  width    = \"") + width + QStringLiteral("\""),
        QStringLiteral("  height   = \"") + height + QStringLiteral("\""),
        QStringLiteral("  hspace   = \"0\""),
        QStringLiteral("  vspace   = \"0\""),
        QStringLiteral("  align    = \"middle\""),
        QStringLiteral("  archive = \"") + prefix + QStringLiteral("TarvelLive.zip\""),
        QStringLiteral("  archive = \"") + prefix + QStringLiteral("TarvelLive.jar\""),
        QStringLiteral(">"),
        QStringLiteral("<param name=\"PuzzleFile\" value=\"") + file + QStringLiteral("\">"),
        QStringLiteral("Java must be enabled to use the <b>Tarvel Live</b> brand of on-screen "
                       "interactive crossword puzzle solving applet."),
        QStringLiteral("</applet>"),
    };
}

// The lines after the applet and any word bank, the same on both pages checked here.
const QStringList pageTail{
    QStringLiteral("<p><font size=\"1\">Tarvel Live interactive crossword</font></p>"),
    QStringLiteral("</center>"),
    QStringLiteral("</body>"),
    QStringLiteral("</html>"),
};

// On the own-site page the applet size comes from the player preferences and the archive prefix is
// empty.
TEST_F(PublishTest, OwnSitePageLineForLine)
{
    TPlayerPrefs prefs;
    prefs.AppletWidth = QStringLiteral("700");
    prefs.AppletHeight = QStringLiteral("450");
    const TPublishInputs in{QStringLiteral("Sunday"), {}, {}};
    EXPECT_EQ(BuildAppletPage(QStringLiteral("Sunday.txt"), true, in, prefs),
              pageHead(QStringLiteral("Sunday"), QStringLiteral("700"), QStringLiteral("450"), {},
                       QStringLiteral("Sunday.txt")) +
                  pageTail);
    // The own-site page fields hold no WhoHostse line.
    EXPECT_EQ(BuildPageFields(QStringLiteral("Sunday.txt"), true, in, prefs),
              (QStringList{QStringLiteral("PageTitle=Sunday"), QStringLiteral("PageBGColor=#ECE9D8"),
                           QStringLiteral("AppletWidth=700"), QStringLiteral("AppletHeight=450"),
                           QStringLiteral("PuzzleFileName=Sunday.txt")}));
}

TEST_F(PublishTest, HostedPageWithWordBankLineForLine)
{
    // With the word bank on and sort 0, the across answers DOG and CAT come out as 'Cat, dog.':
    // ordered by word, only the first capitalised, with a full stop at the end.
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankSort = 0;
    Doc().settings().WordBankHeader = QStringLiteral("Word Bank");
    setClues(Doc().clues().CluesAcrossSG,
             {{MakeAnswerKey(1, QStringLiteral("DOG")), {}}, {MakeAnswerKey(4, QStringLiteral("CAT")), {}}});
    setClues(Doc().clues().CluesDownSG, {});
    // The fourth input turns on the mode that renames the title Play-Puzzle, as in the play mode
    // data case.
    const TPublishInputs in{QStringLiteral("Pets"), {}, {}, true};
    const QStringList wordBank{
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td width=\"10%\">&nbsp;</td>"),
        QStringLiteral("<td width=\"80%\">"),
        QStringLiteral("<br><center><B>Word Bank</B></center><br>"),
        QStringLiteral("Cat, dog."),
        QStringLiteral("</td>"),
        QStringLiteral("<td width=\"10%\">&nbsp;</td>"),
        QStringLiteral("</table>"),
    };
    // The hosted page uses 95% for both sizes whatever the preferences say, loads the archives
    // from /applet-bin/ and puts the word bank table between the applet and the tail.
    EXPECT_EQ(BuildAppletPage(QStringLiteral("Play-Puzzle.txt"), false, in, TPlayerPrefs{}),
              pageHead(QStringLiteral("Play-Puzzle"), QStringLiteral("95%"), QStringLiteral("95%"),
                       QStringLiteral("/applet-bin/"), QStringLiteral("Play-Puzzle.txt")) +
                  wordBank + pageTail);
    // Hosted fields add WhoHostse=WeHost after the background colour.
    EXPECT_EQ(
        BuildPageFields(QStringLiteral("Play-Puzzle.txt"), false, in, TPlayerPrefs{}),
        (QStringList{QStringLiteral("PageTitle=Play-Puzzle"), QStringLiteral("PageBGColor=#ECE9D8"),
                     QStringLiteral("WhoHostse=WeHost"), QStringLiteral("AppletWidth=95%"),
                     QStringLiteral("AppletHeight=95%"), QStringLiteral("PuzzleFileName=Play-Puzzle.txt")}));
}

// ---- Hostile texts ------------------------------------------------------------------------

const QString hostileTitle =
    QStringLiteral("</title><script>alert(\"x\")</script> & Caf\u00E9 \u2615\nPuzzleAuthor=evil");
// A file name that tries to close the value attribute, plus an ampersand, spaces and non-ASCII
// letters.
const QString hostileFile = QStringLiteral("a\"><script>x</script> & Caf\u00E9 \u2615.txt");

// A word list whose entries all sit in across slots, so the word bank in the given order takes
// the words as typed.
class PlacedWordList : public TPlainWordList
{
public:
    QString GetSlotLabel(int) const override { return QStringLiteral(" A  "); }
};

// Adds the placed word list, a hostile word bank header and sort order 2 on top of the plain
// fixture; the base TearDown clears the list pointer.
class HostilePublishTest : public PublishTest
{
protected:
    void SetUp() override
    {
        PublishTest::SetUp();
        Doc().clues().WordList = &placed;
        // Each entry is the word, a tab, then its clue; only the words appear in the word bank
        // line checked below.
        placed.AddEntry(QStringLiteral("<script>w()</script>&\u00C9\tclue"));
        placed.AddEntry(QStringLiteral("Caf\u00E9\u2615\tclue"));
        Doc().controls().WordBankCB = true;
        Doc().settings().WordBankSort = 2;
        Doc().settings().WordBankHeader = QStringLiteral("</B><script>h()</script> \"& Caf\u00E9\" \u2615");
    }
    PlacedWordList placed;
    // Every hostile test uses this title and leaves author and date empty.
    const TPublishInputs in{hostileTitle, {}, {}};
};

TEST_F(HostilePublishTest, PageEscapesTitleHeaderWordBankAndFileName)
{
    const QStringList page = BuildAppletPage(hostileFile, true, in, TPlayerPrefs{});
    const QString all = page.join('\n');
    // No script tag survives anywhere on the page, in any letter case.
    EXPECT_FALSE(all.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << all.toStdString();
    for (const QString &line : page) {
        EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << line.toStdString();
        for (QChar c : line)
            EXPECT_LT(c.unicode(), 0x80) << line.toStdString();
    }
    // Index 2 is the title line; here its line break becomes &#10; rather than the space it
    // becomes in the data.
    EXPECT_EQ(page.at(2),
              QStringLiteral("<title>&lt;/title&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; "
                             "&amp; Caf&#233; &#9749;&#10;PuzzleAuthor=evil</title>"));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<br><center><B>&lt;/B&gt;&lt;script&gt;h()&lt;/script&gt; &quot;&amp; Caf&#233;&quot; "
        "&#9749;</B></center><br>")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("&lt;script&gt;w()&lt;/script&gt;&amp;&#201; Caf&#233;&#9749;.")))
        << all.toStdString();
    // In the parameter value the quote, angle brackets, spaces and ampersand are percent-encoded,
    // non-ASCII letters become numeric references, and the slash is kept.
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<param name=\"PuzzleFile\" value=\"a%22%3E%3Cscript%3Ex%3C/script%3E%20%26%20Caf&#233;%20"
        "&#9749;.txt\">")));
    // A character beyond the basic plane is one reference.
    EXPECT_EQ(HtmlEscapeText(QStringLiteral("\U0001F600'")), QStringLiteral("&#128512;&#39;"));
}

TEST_F(HostilePublishTest, DataAndPageFieldsGainNoKey)
{
    const QStringList data = BuildPuzzleData(in, TPlayerPrefs{});
    // The data is not HTML: the title keeps its tags and quotes and loses only its line break,
    // which becomes a space.
    EXPECT_EQ(data.at(1), QStringLiteral("PuzzleTitle=</title><script>alert(\"x\")</script> & Caf\u00E9 "
                                         "\u2615 PuzzleAuthor=evil"));
    // The hostile title, header and words add no key to the data.
    EXPECT_EQ(keys(data), keys(BuildPuzzleData({}, TPlayerPrefs{})));
    const QStringList fields = BuildPageFields(hostileFile, true, in, TPlayerPrefs{});
    EXPECT_EQ(fields.at(0), QStringLiteral("PageTitle=</title><script>alert(\"x\")</script> & Caf\u00E9 "
                                           "\u2615 PuzzleAuthor=evil"))
        << "the hosting service builds its own page from the title as typed";
    // Exactly the own-site fields, in this order.
    EXPECT_EQ(keys(fields), (QStringList{QStringLiteral("PageTitle"), QStringLiteral("PageBGColor"),
                                         QStringLiteral("AppletWidth"), QStringLiteral("AppletHeight"),
                                         QStringLiteral("PuzzleFileName")}));
}

TEST_F(HostilePublishTest, PythonHtmlParserSeesTheTitleAndNoScript)
{
    // Skipped rather than failed when python3 cannot be found on the path.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pageFile = dir.filePath(QStringLiteral("page.html"));
    // The page is written to disk so the checker script can parse it.
    ASSERT_TRUE(SaveListConfirmOverwrite(BuildAppletPage(hostileFile, true, in, TPlayerPrefs{}), pageFile));
    const QString titleFile = dir.filePath(QStringLiteral("title.txt"));
    QFile t(titleFile);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The title as typed, in UTF-8, for the checker to compare with the title it parses.
    t.write(hostileTitle.toUtf8());
    t.close();

    // Runs the checker on one page with the title file, waits up to 30 seconds, and returns the
    // exit code together with stdout and stderr for the failure message.
    auto check = [&](const QString &page) {
        QProcess p;
        p.start(python, {QStringLiteral(TRV_PUBLISH_CHECK_HTML), page, titleFile});
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(),
                              QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    const auto [code, output] = check(pageFile);
    // Exit code 0 means the checker found the title and no script.
    EXPECT_EQ(code, 0) << output.toStdString();

    // The checker itself catches a raw title.
    const QString rawFile = dir.filePath(QStringLiteral("raw.html"));
    // A page with the title pasted in raw must make the checker fail, so the pass above carries
    // weight.
    ASSERT_TRUE(SaveListConfirmOverwrite(
        {QStringLiteral("<html><head><title>") + hostileTitle + QStringLiteral("</title></head></html>")},
        rawFile));
    EXPECT_NE(check(rawFile).first, 0);
}

} // namespace
