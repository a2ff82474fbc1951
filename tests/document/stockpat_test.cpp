// The stock patterns: the StockPat parser and its refusals, loading into the engine, the theme
// fit score and the candidate window, and the rules every pattern of the built StockPat keeps.
#include "alphabet.h"
#include "checkpts.h"
#include "document.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "stockpat.h"
#include "trv600.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Tests for TStockPatterns. They parse StockPat text from in-memory lines and from files and check
// the exact refusal texts. They check which cells a pattern may hold and load a pattern into the
// engine's grid, score patterns against theme word lists, and pick among scored candidates.
// Several tests share the global document's CustomAlphabet and the TRV grid, so each one sets the
// alphabet it needs before parsing or scoring. The last two tests read the generated StockPat from
// TRV_BIN_DIR and check every pattern with helpers that flip, measure and flood-fill the grids.
const QString Header = QStringLiteral("TRV -- Stock Patterns");
// FailureText is compared with these strings exactly, so any change to the parser's wording must
// also be made here.
const QString BadHeaderText =
    QStringLiteral("the StockPat file header \"TRV -- Stock Patterns\" is corrupted.");
const QString NoBeginEndText =
    QStringLiteral("the StockPat file does not contain a \"BEGIN\" or an \"END.\" line.");

// Puts the header and BEGIN before the body and END. after it, giving the smallest accepted frame.
// Cases that test the frame itself write their lines out by hand.
QStringList Wrap(const QStringList &body)
{
    return QStringList{Header, "BEGIN"} + body + QStringList{"END."};
}

// One row of the parse table; failure is the exact FailureText expected, and it is empty when
// parsing succeeds.
struct ParseCase {
    const char *what;
    QStringList lines;
    bool ok;
    QString failure;
    QStringList texts; // every pattern's text, in order
};

TEST(StockPatParse, FileShapesAndHeaders)
{
    // Text puts the column and row counts right-aligned in three characters each, then the name:
    // "(3*3) Tiny" gives "  3  3Tiny" and "(12*10) W" gives " 12 10W". A header with a bad count
    // is skipped and the next line is tried as a header, so the 52-column case yields "(3*1) Row".
    // The (3*3) Short pattern has only two rows before END., so it is dropped. The header must
    // match exactly, while BEGIN and END. are accepted in lower case.
    const ParseCase cases[] = {
        {"good", Wrap({"(3*3) Tiny", "---", "-*-", "---"}), true, "", {"  3  3Tiny"}},
        {"missing header", {"BEGIN", "(3*1) A", "---", "END."}, false, BadHeaderText, {}},
        {"header with a trailing blank",
         {Header + " ", "BEGIN", "(3*1) A", "---", "END."},
         false,
         BadHeaderText,
         {}},
        {"empty file", {}, false, BadHeaderText, {}},
        {"missing BEGIN", {Header, "(3*1) A", "---", "END."}, false, NoBeginEndText, {}},
        {"missing END.", {Header, "BEGIN", "(3*1) A", "---"}, false, NoBeginEndText, {}},
        {"END. right below BEGIN", {Header, "BEGIN", "END."}, false, NoBeginEndText, {}},
        {"END. above BEGIN", {Header, "END.", "x", "BEGIN"}, false, NoBeginEndText, {}},
        {"lower-case begin and end.", {Header, "begin", "(3*1) A", "---", "end."}, true, "", {"  3  1A"}},
        {"blanks around the numbers", Wrap({"( 3 * 1 )   Spaced", "- - -"}), true, "", {"  3  1Spaced"}},
        {"name cut to 20 characters, trailing blank kept",
         Wrap({"(3*1) abcdefghijklmnopqrs tail", "---"}),
         true,
         "",
         {"  3  1abcdefghijklmnopqrs "}},
        {"52 columns skipped, its rows tried as headers",
         Wrap({"(52*2) Big", "(3*1) Row", "---", "(3*1) B", "---"}),
         true,
         "",
         {"  3  1Row", "  3  1B"}},
        {"0 rows skipped", Wrap({"(3*0) Zero", "(3*1) B", "---"}), true, "", {"  3  1B"}},
        {"missing column count skipped", Wrap({"(*1) NoCols", "(3*1) B", "---"}), true, "", {"  3  1B"}},
        {"huge count skipped without overflow",
         Wrap({"(99999999999999*1) Huge", "(3*1) B", "---"}),
         true,
         "",
         {"  3  1B"}},
        {"not a header skipped", Wrap({"a comment", "(3*1) B", "---"}), true, "", {"  3  1B"}},
        {"rows reaching END. end the reading",
         Wrap({"(3*1) A", "---", "(3*3) Short", "---", "---"}),
         true,
         "",
         {"  3  1A"}},
        {"12 x 10 formatted",
         Wrap({"(12*10) W", "", "", "", "", "", "", "", "", "", ""}),
         true,
         "",
         {" 12 10W"}},
    };
    // A fresh TStockPatterns per case keeps one case's patterns and failure text out of the next.
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.what);
        TStockPatterns sp;
        EXPECT_EQ(sp.ParseStockPatLines(c.lines), c.ok);
        EXPECT_EQ(sp.FailureText(), c.failure);
        QStringList texts;
        // Patterns are numbered from 1 through Count().
        for (int n = 1; n <= sp.Count(); ++n)
            texts << sp.Pattern(n).Text;
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(StockPatParse, FileReadWithCrLfOrLfAndMissingFile)
{
    QTemporaryDir dir;
    // Both line endings must give the same single pattern. The same name is reused, and Truncate
    // overwrites the previous round's file.
    for (const char *eol : {"\r\n", "\n"}) {
        const QString name = dir.filePath("StockPat");
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The name bytes must come back as "été", so the file is not decoded as UTF-8. The row "-
        // -\t-" must load as "---", so blanks and tabs inside rows are dropped.
        f.write(QByteArray("TRV -- Stock Patterns") + eol + "BEGIN" + eol + "(3*2) \xe9t\xe9" + eol +
                "- -\t-" + eol + "***" + eol + "END." + eol);
        f.close();
        TStockPatterns sp;
        ASSERT_TRUE(sp.ParseStockPatFile(name)) << sp.FailureText().toStdString();
        ASSERT_EQ(sp.Count(), 1);
        EXPECT_EQ(sp.Pattern(1).Name, QString::fromUtf8("été"));
        EXPECT_EQ(sp.Pattern(1).RowLines, (QStringList{"---", "***"}));
    }
    TStockPatterns sp;
    // A missing file gives the missing-or-memory text and leaves no patterns.
    EXPECT_FALSE(sp.ParseStockPatFile(dir.filePath("none")));
    EXPECT_EQ(sp.FailureText(), QStringLiteral("the file 'StockPat' is missing or misplaced, or you "
                                               "donot have enough memory available"));
    EXPECT_TRUE(sp.NoPatterns());
}

TEST(StockPatLoad, BadCellsAreRefusedWithColumnAndRow)
{
    // The document's alphabet decides which letters a cell may hold, so it is set before
    // LoadRefusal and SelectPattern are called.
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    TStockPatterns sp;
    // Pattern 3 fails at the first missing cell (column 2, row 2). Pattern 4's text past the width
    // is not refused. In pattern 5, "a", "B" and "~" are all accepted.
    ASSERT_TRUE(sp.ParseStockPatLines(Wrap({"(3*2) Pipe", "--|", "---",      // "|"
                                            "(3*2) Tick", "---", "-`-",      // "`"
                                            "(3*2) Short", "---", "-",       // missing cells
                                            "(3*2) Long", "---", "*-*extra", // beyond the width
                                            "(3*2) Letters", "aB~", "-*-"})));
    // reason is the sentence LoadRefusal returns; it is empty when the pattern can be loaded.
    struct {
        int n;
        QString reason;
    } cases[] = {
        {1, "It has a problem (invalid character) starting at column 3 and row 1."},
        {2, "It has a problem (invalid character) starting at column 2 and row 2."},
        {3, "It has a problem (invalid character) starting at column 2 and row 2."},
        {4, ""},
        {5, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(sp.LoadRefusal(c.n), c.reason);
    }

    // The prompter records the last message shown, and SelectPattern reports its refusals through
    // it.
    ScriptedPrompter prompter;
    // A 5x5 grid is made first so the test can see that a refused load leaves it unchanged.
    TRVCreateRenumGrid(5, 5);
    EXPECT_FALSE(sp.SelectPattern(1));
    // The shown message is "That pattern can not be loaded. " followed by the LoadRefusal
    // sentence.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("That pattern can not be loaded. It has a problem "
                                                  "(invalid character) starting at column 3 and row 1."));
    EXPECT_EQ(TRVGetWidth(), 5); // the grid was not touched
    EXPECT_FALSE(sp.PatternLoaded());
    // Slot 0 means no selection, which is refused with its own message.
    EXPECT_FALSE(sp.SelectPattern(0));
    EXPECT_TRUE(prompter.lastText().startsWith("No stock pattern is selected."));

    // The check-point pool is created only around the successful load and freed before the test
    // ends.
    CreateCheckPointPool(4);
    EXPECT_TRUE(sp.SelectPattern(5));
    EXPECT_TRUE(sp.PatternLoaded());
    EXPECT_EQ(TRVGetWidth(), 3);
    EXPECT_EQ(TRVGetHeight(), 2);
    // Cells are addressed as (column, row) from 1. Lower-case "a" loads as 'A', "~" as
    // TRV_REMOVED, "*" as TRV_BLOCK and "-" as TRV_EMPTY.
    EXPECT_EQ(TRVGetCell(1, 1), 'A');
    EXPECT_EQ(TRVGetCell(2, 1), 'B');
    EXPECT_EQ(TRVGetCell(3, 1), TRV_REMOVED);
    EXPECT_EQ(TRVGetCell(2, 2), TRV_BLOCK);
    EXPECT_EQ(TRVGetCell(3, 2), TRV_EMPTY);
    FreeCheckPointPool();
}

// Builds a one-pattern set named P whose header takes its width from the first row and its height
// from the row count. The parse result is not checked, so callers assert Count themselves.
TStockPatterns OnePattern(const QStringList &rows)
{
    TStockPatterns sp;
    QStringList body{QStringLiteral("(%1*%2) P").arg(rows.first().size()).arg(rows.size())};
    sp.ParseStockPatLines(Wrap(body + rows));
    return sp;
}

TEST(StockPatScore, FormulaWithAndWithoutWords)
{
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    const QStringList open3{"---", "---", "---"};
    // An empty word list uses the no-word formula from the table's comment. Halves round to the
    // even neighbour: 12.5 becomes 12 and 37.5 becomes 38, giving 88 and 62. Scores are clipped to
    // 0..100, as the 3x3 and 7x7 cases show. For 7x1, the single 7-slot gives 100 x 7 / 8 = 87.5,
    // rounded to 88, and 100 - 88 = 12.
    struct {
        const char *what;
        QStringList rows;
        QStringList words;
        int score;
    } cases[] = {
        // No words: 100 - penalty(K) - 100 x letters in slots of 7+ / (open + 1).
        {"3x3 open: only 3-slots, clipped", open3, {}, 100},
        {"4x4 open: K = (8/9)^2, penalty 25", {"----", "----", "----", "----"}, {}, 75},
        {"5x5 open: K = (10/11)^2, penalty 30", {"-----", "-----", "-----", "-----", "-----"}, {}, 70},
        {"7x1: 700/8 = 87.5 rounds to 88", {"-------"}, {}, 12},
        {"7x7 open: below zero gives 0", QStringList(7, "-------"), {}, 0},
        // Words: one 8-letter word without a slot among 7 words: 100/8 = 12.5 rounds to 12.
        {"unplaced 12.5 rounds to even 12", open3, {"ABCDEFGH", "A", "A", "A", "A", "A", "A"}, 88},
        {"unplaced 37.5 rounds to even 38",
         open3,
         {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "A", "A", "A", "A"},
         62},
        {"two-letter words but no two-letter slot", open3, {"AB"}, 97},
        // One 8-slot for two 8-letter words: one of them is left out, 100/3 = 33.3.
        {"two words for one slot of their length", {"--------"}, {"ABCDEFGH", "ABCDEFGH"}, 67},
        {"signs outside the alphabet do not count", open3, {"AB-"}, 97},
    };
    // Each case builds its own set, so an earlier word list's tally cannot reach it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TStockPatterns sp = OnePattern(c.rows);
        ASSERT_EQ(sp.Count(), 1);
        sp.SetThemeWords(c.words);
        EXPECT_EQ(sp.ThemeFitScore(1), c.score);
    }
}

TEST(StockPatScore, WordListChangeClearsTheTally)
{
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    TStockPatterns sp = OnePattern({"---", "---", "---"});
    sp.SetThemeWords({"AB"});
    // SetThemeWords marks the tally invalid, and ThemeFitScore counts again before it scores.
    EXPECT_FALSE(sp.TallyValid());
    EXPECT_EQ(sp.ThemeFitScore(1), 97); // counted before scoring
    EXPECT_TRUE(sp.TallyValid());
    // Tally is indexed by word length: the one word "AB" counts once at length 2.
    EXPECT_EQ(sp.Tally()[2], 1);
    sp.SetThemeWords({"ABC"});
    // After SetThemeWords({"ABC"}) the score is 100 rather than 97, which shows the tally was
    // counted again.
    EXPECT_EQ(sp.ThemeFitScore(1), 100); // not the stale tally
    // WordListChanged invalidates the tally without supplying new words.
    sp.WordListChanged();
    EXPECT_FALSE(sp.TallyValid());
}

TEST(StockPatPick, TwelvePointWindow)
{
    const QList<QPair<int, int>> candidates{{1, 80}, {2, 90}, {3, 78}, {4, 77}, {5, 85}};
    // Without a draw, the first candidate in the list is returned (pattern 1), not the best score.
    // An empty list returns 0.
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(candidates, false), 1);
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(QList<QPair<int, int>>(), true), 0);
    // Within 12 of the best (90) remain 1, 2, 3, 5 in slot order; 4 (77) is dropped.
    const struct {
        int draw;
        int pattern;
    } draws[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {9, 5}};
    for (const auto &d : draws) {
        int asked = 0;
        // The draw callback receives the number of candidates in the window and returns a 1-based
        // position among them in slot order. Draw 4 gives pattern 5, the fourth one kept, and a
        // draw above the count (9) also gives the last one.
        const int got = TStockPatterns::PickAmongCandidates(candidates, true, [&](int count) {
            asked = count;
            return d.draw;
        });
        EXPECT_EQ(asked, 4);
        EXPECT_EQ(got, d.pattern) << "draw " << d.draw;
    }
}

TEST(StockPatPick, WindowKeepsThePatternsThatLeaveFewestWordsOut)
{
    // Pattern 1 leaves a long word out but scores 5 more than pattern 2, which holds them all.
    const QList<TStockCandidate> candidates{{1, 90, 1}, {2, 85, 0}, {3, 80, 0}, {4, 70, 0}};
    // Pattern 2 wins without a draw even though pattern 1 scores 5 more.
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(candidates, false), 2);
    int asked = 0;
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(candidates, true,
                                                  [&](int count) {
                                                      asked = count;
                                                      // Returning count picks the last candidate in the
                                                      // window, which is pattern 3.
                                                      return count;
                                                  }),
              3);
    EXPECT_EQ(asked, 2); // 2 and 3: pattern 4 is below the window
}

TEST(StockPatPick, WindowKeepsThePatternsThatHoldMostLongWordsTogether)
{
    // Pattern 1 scores best and has a slot for every long word, but they cross where they do
    // not agree; 3 holds them all, 2 one fewer, 4 all but below the window.
    const QList<TStockCandidate> candidates{{1, 90, 0, 1}, {2, 88, 0, 2}, {3, 80, 1, 3}, {4, 70, 0, 3}};
    // With Held given, pattern 3 wins even though it scores 10 below pattern 1.
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(candidates, false), 3);
    // Not asked (the engine could not tell): the slots decide alone, as before.
    QList<TStockCandidate> unasked = candidates;
    // Held set to -1 on every candidate removes the long-word count from the choice.
    for (auto &c : unasked)
        c.Held = -1;
    EXPECT_EQ(TStockPatterns::PickAmongCandidates(unasked, false), 1);
}

TEST(StockPatPick, LongWordsGetAPatternWithTheirSlots)
{
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    // 9 x 9: an open 9-slot in row 5 or none, and 7-slots elsewhere.
    const QStringList without{"---*-----", "---*-----", "---*-----", "*******--", "---*-----",
                              "--*******", "-----*---", "-----*---", "-----*---"};
    const QStringList with{"---*-----", "---*-----", "---*-----", "***---***", "---------",
                           "***---***", "-----*---", "-----*---", "-----*---"};
    TStockPatterns sp;
    QStringList lines{QStringLiteral("(9*9) Without")};
    lines << without << QStringLiteral("(9*9) With") << with;
    ASSERT_TRUE(sp.ParseStockPatLines(Wrap(lines)));
    ASSERT_EQ(sp.Count(), 2);
    // Fifteen words: one 9-letter word among them is worth fewer than 12 points.
    QStringList words{QStringLiteral("BUTTERFLY")};
    for (int i = 0; i < 14; ++i)
        words << QStringLiteral("ABC");
    sp.SetThemeWords(words);
    // Both lie within the 12-point window, and the one without the slot comes first.
    EXPECT_GE(sp.ThemeFitScore(1), sp.ThemeFitScore(2) - 12);
    // Pattern 2, which has the open 9-slot in row 5, is picked even though it is listed second.
    EXPECT_EQ(sp.PickBestStockPattern(9, 9, false), 2);
}

// ---- The built file ---------------------------------------------------------------------

QString Transformed(const TStockPattern &p, int t, int &w, int &h)
{
    // Bit 4 of t swaps rows and columns, bit 1 mirrors left to right and bit 2 mirrors top to
    // bottom, so t = 0..7 covers all turns and mirrors. For example, t = 4 on a 3x2 pattern gives
    // w = 2 and h = 3.
    w = (t & 4) ? p.Rows : p.Columns;
    h = (t & 4) ? p.Columns : p.Rows;
    QString s;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // For each output cell the source indexes are found by swapping first and then
            // mirroring. The mirrors use the source's own Columns and Rows.
            int sr = (t & 4) ? c : r, sc = (t & 4) ? r : c;
            if (t & 1)
                sc = p.Columns - 1 - sc;
            if (t & 2)
                sr = p.Rows - 1 - sr;
            s += p.RowLines.at(sr).at(sc);
        }
    return s;
}

// The smallest of the pattern's eight turns and mirrors, with its size.
QString CanonicalKey(const TStockPattern &p)
{
    QString best;
    for (int t = 0; t < 8; ++t) {
        int w = 0, h = 0;
        const QString s = Transformed(p, t, w, h);
        // The size prefix keeps apart grids whose flattened cells coincide, such as a 6x1 and a
        // 3x2 with the same six characters.
        const QString key = QStringLiteral("%1x%2:").arg(w).arg(h) + s;
        // The first turn always sets best; after that, the smallest key by QString comparison is
        // kept.
        if (best.isEmpty() || key < best)
            best = key;
    }
    return best;
}

// The lengths of the runs of open cells across and down.
std::vector<int> RunLengths(const TStockPattern &p)
{
    // Pass 0 walks each column downwards and pass 1 walks each row across. A single open cell
    // between blocks counts as a run of 1.
    std::vector<int> runs;
    auto open = [&](int r, int c) { return p.RowLines.at(r).at(c) == QLatin1Char('-'); };
    for (int across = 0; across < 2; ++across) {
        const int lines = across ? p.Rows : p.Columns, len = across ? p.Columns : p.Rows;
        for (int i = 0; i < lines; ++i) {
            int run = 0;
            // k == len acts as a closing block, so a run that reaches the edge is still recorded.
            // For example, "--*---" gives 2 and then 3.
            for (int k = 0; k <= len; ++k) {
                if (k < len && (across ? open(i, k) : open(k, i))) {
                    ++run;
                } else {
                    if (run > 0)
                        runs.push_back(run);
                    run = 0;
                }
            }
        }
    }
    return runs;
}

// Runs of 3 to 17 cells: the engine's dictionary has no longer words.
bool RunsBetween3And17(const TStockPattern &p)
{
    const std::vector<int> runs = RunLengths(p);
    // A pattern with no open cells has no runs and passes.
    return std::all_of(runs.begin(), runs.end(), [](int run) { return run >= 3 && run <= 17; });
}

// Flood-fills from the first open cell and compares the number of cells reached with the number of
// open cells. The keys r * 100 + c stay distinct only for grids narrower than 100 columns.
bool OpenCellsConnected(const TStockPattern &p)
{
    QList<QPair<int, int>> stack;
    QSet<int> seen;
    int open = 0;
    for (int r = 0; r < p.Rows; ++r)
        for (int c = 0; c < p.Columns; ++c)
            if (p.RowLines.at(r).at(c) == QLatin1Char('-')) {
                // Every open cell is counted, but only the first one seeds the stack.
                if (!open++) {
                    stack.append({r, c});
                    seen.insert(r * 100 + c);
                }
            }
    while (!stack.isEmpty()) {
        // Cells are taken from the end, so the fill goes depth-first. Each cell is marked seen
        // when pushed, so it enters the stack at most once.
        const auto [r, c] = stack.takeLast();
        const int nr[4] = {r - 1, r + 1, r, r}, nc[4] = {c, c, c - 1, c + 1};
        for (int k = 0; k < 4; ++k)
            if (nr[k] >= 0 && nr[k] < p.Rows && nc[k] >= 0 && nc[k] < p.Columns &&
                p.RowLines.at(nr[k]).at(nc[k]) == QLatin1Char('-') && !seen.contains(nr[k] * 100 + nc[k])) {
                seen.insert(nr[k] * 100 + nc[k]);
                stack.append({nr[k], nc[k]});
            }
    }
    // A grid without open cells counts as not connected.
    return open > 0 && seen.size() == open;
}

TEST(BuiltStockPat, CountsAndPatternRules)
{
    // The test skips rather than fails when the data file was not generated.
    const QString name = QStringLiteral(TRV_BIN_DIR "/StockPat");
    QFile f(name);
    if (!f.exists())
        GTEST_SKIP() << "StockPat is not built (TRV_BUILD_DATA off)";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file must end with END. and a CR LF, and every LF must follow a CR.
    EXPECT_TRUE(bytes.endsWith("END.\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")); // CR LF throughout

    TStockPatterns sp;
    ASSERT_TRUE(sp.ParseStockPatFile(name)) << sp.FailureText().toStdString();
    // These are minimum pattern counts per size, keyed as columns x rows, so 11x13 and 13x11 are
    // counted apart.
    const std::map<QString, int> wanted{{"5x5", 1},    {"7x7", 12},   {"9x9", 12},   {"10x10", 12},
                                        {"11x11", 12}, {"11x13", 12}, {"13x11", 12}, {"13x13", 25},
                                        {"15x15", 40}, {"15x17", 12}, {"17x17", 25}, {"19x19", 12},
                                        {"21x21", 12}, {"23x23", 12}};
    std::map<QString, int> counts;
    std::set<QString> keys, names;
    for (int n = 1; n <= sp.Count(); ++n) {
        const TStockPattern &p = sp.Pattern(n);
        SCOPED_TRACE(p.Name.toStdString());
        const QString size = QStringLiteral("%1x%2").arg(p.Columns).arg(p.Rows);
        ++counts[size];
        // Names must be unique and at most 20 characters long.
        EXPECT_TRUE(names.insert(p.Name).second);
        EXPECT_LE(p.Name.size(), 20);
        int blocks = 0;
        bool cellsOk = true;
        for (int r = 0; r < p.Rows; ++r) {
            // Every row must hold exactly Columns cells before the cells are indexed.
            ASSERT_EQ(p.RowLines.at(r).size(), p.Columns);
            for (int c = 0; c < p.Columns; ++c) {
                const QChar ch = p.RowLines.at(r).at(c);
                // Only "*" and "-" are allowed, and cell (r, c) must equal cell (Rows-1-r,
                // Columns-1-c).
                cellsOk = cellsOk && (ch == QLatin1Char('*') || ch == QLatin1Char('-')) &&
                          ch == p.RowLines.at(p.Rows - 1 - r).at(p.Columns - 1 - c);
                blocks += ch == QLatin1Char('*');
            }
        }
        EXPECT_TRUE(cellsOk) << "only * and -, with half-turn symmetry";
        EXPECT_TRUE(RunsBetween3And17(p));
        EXPECT_TRUE(OpenCellsConnected(p));
        if (p.Columns >= 15 && p.Rows >= 15) {
            // The block share must lie between 14% and 18%. For 15x15 that is 31.5 to 40.5 of 225
            // cells, so 32 to 40 blocks. The 1e-9 margins absorb floating-point error at the ends.
            const double share = double(blocks) / (p.Columns * p.Rows);
            EXPECT_GE(share, 0.14 - 1e-9);
            EXPECT_LE(share, 0.18 + 1e-9);
        }
        // No two patterns may match under any turn or mirror.
        EXPECT_TRUE(keys.insert(CanonicalKey(p)).second) << "same as another under turns and mirrors";
    }
    for (const auto &[size, least] : wanted)
        EXPECT_GE(counts[size], least) << size.toStdString();
}

TEST(BuiltStockPat, LongEntriesOfEveryLengthFromEightToTheWidth)
{
    const QString name = QStringLiteral(TRV_BIN_DIR "/StockPat");
    if (!QFile::exists(name))
        GTEST_SKIP() << "StockPat is not built (TRV_BUILD_DATA off)";
    TStockPatterns sp;
    ASSERT_TRUE(sp.ParseStockPatFile(name)) << sp.FailureText().toStdString();
    std::map<QString, std::set<int>> lengths; // size -> lengths of 8 and more of its slots
    std::map<QString, int> longPatterns;
    for (int n = 1; n <= sp.Count(); ++n) {
        const TStockPattern &p = sp.Pattern(n);
        SCOPED_TRACE(p.Name.toStdString());
        const QString size = QStringLiteral("%1x%2").arg(p.Columns).arg(p.Rows);
        // A multiset keeps every long run, and the comparison below reduces it to distinct
        // lengths.
        std::multiset<int> longRuns;
        for (int run : RunLengths(p))
            if (run >= 8)
                longRuns.insert(run);
        lengths[size].insert(longRuns.begin(), longRuns.end());
        // "15x15 long 9 11" has slots of 9 and 11 letters, all other slots 3 to 7 long.
        const QStringList words = p.Name.split(QLatin1Char(' '));
        // A name counts as a long pattern only if its second word is "long" and at least one word
        // follows. Other patterns 13x13 or larger may have no run of 8 or more.
        if (words.size() < 3 || words.at(1) != QLatin1String("long")) {
            if (p.Columns >= 13 && p.Rows >= 13) {
                EXPECT_TRUE(longRuns.empty()) << "a standard pattern keeps its slots at 7 letters";
            }
            continue;
        }
        ++longPatterns[size];
        std::set<int> named;
        for (int i = 2; i < words.size(); ++i) {
            QString number = words.at(i);
            // Trailing non-digits are stripped, so "11b" names the length 11.
            while (!number.isEmpty() && !number.back().isDigit())
                number.chop(1); // a later variant's letter
            named.insert(number.toInt());
        }
        // The distinct long-run lengths must equal the lengths in the name exactly, with none
        // missing and none extra.
        EXPECT_EQ(std::set<int>(longRuns.begin(), longRuns.end()), named);
    }
    for (const char *size : {"13x13", "15x15", "15x17", "17x17", "19x19", "21x21", "23x23"}) {
        SCOPED_TRACE(size);
        // The width is the number before the 'x'.
        const int columns = QString::fromLatin1(size).section(QLatin1Char('x'), 0, 0).toInt();
        EXPECT_GE(longPatterns[QString::fromLatin1(size)], 40);
        std::set<int> wanted;
        // The wanted lengths are 8 through the width, capped at 17: 13x13 needs 8 to 13, while
        // 19x19 and larger need 8 to 17.
        for (int n = 8; n <= std::min(columns, 17); ++n)
            wanted.insert(n);
        EXPECT_EQ(lengths[QString::fromLatin1(size)], wanted);
    }
}

} // namespace
