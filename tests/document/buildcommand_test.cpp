// Make Puzzle's build command without a window: a small grid and a packed dictionary, the
// progress it reports, a cancel before and during the build, and the words it leaves out; and
// the fill shared out among helper processes.
#include <gtest/gtest.h>

#include "alphabet.h"
#include "buildcommand.h"
#include "constructportfolio.h"
#include "document.h"
#include "ngin_fixture.h"
#include "puzzleinfo.h"
#include "trv600.h"

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace {

// Two 3 x 3 corners joined by a block cross: only three-letter slots.
const std::vector<std::string> Pattern = {"...#...", "...#...", "...#...", "#######",
                                          "...#...", "...#...", "...#..."};

class DictionaryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ngintest::EnterDictionaryFolder(ngintest::ReadWordList("words3.txt")); }
};
const auto *const Env = ::testing::AddGlobalTestEnvironment(new DictionaryEnvironment);

int g_themeReports = 0;
void countThemeReport(char, int, const char *) { ++g_themeReports; }

TBuildRequest symmetricalRequest()
{
    TBuildRequest request;
    request.Attempts = 2;
    // SEA fits a slot; the eight letters have none, so the engine never gets them.
    request.ThemeWords = {{QStringLiteral("sea"), QByteArrayLiteral("SEA")},
                          {QStringLiteral(" ABCDEFGH "), QByteArrayLiteral("ABCDEFGH")},
                          {QString(), QByteArray()}};
    return request;
}

enum class CancelAt {
    Never,
    BeforeStart,
    FirstEngineReport
};

TEST(BuildCommandTest, SymmetricalBuildReportsProgressStopsOnCancelAndNamesWordsLeftOut)
{
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    BuildCaseTables();
    const struct {
        CancelAt cancel;
        int state;
        bool filled;
    } cases[] = {
        {CancelAt::Never, TRV_FINISHED, true},
        // A cancel before the start never reaches the engine.
        {CancelAt::BeforeStart, TRV_USER_CANCELLED, false},
        {CancelAt::FirstEngineReport, TRV_USER_CANCELLED, false},
    };
    for (const auto &c : cases) {
        ngintest::MakeGrid(Pattern);
        TBuildProgress progress;
        if (c.cancel == CancelAt::BeforeStart)
            progress.Cancel();
        QList<int> percents;
        progress.Changed = [&](const TBuildProgress &p) {
            percents << p.Percent;
            if (c.cancel == CancelAt::FirstEngineReport && percents.size() == 2)
                progress.Cancel();
        };
        TBuildHooks hooks;
        hooks.ThemeWordLocation = countThemeReport;
        g_themeReports = 0;
        const TBuildResult result = TBuildCommand(symmetricalRequest(), hooks).Run(progress);
        const int cause = int(c.cancel);
        EXPECT_EQ(result.State, c.state) << cause;
        if (c.cancel != CancelAt::FirstEngineReport) { // a cancelled fill may stay half done
            EXPECT_EQ(TRVGetCell(1, 1) != TRV_EMPTY, c.filled) << cause;
        }
        ASSERT_FALSE(percents.isEmpty()) << cause;
        EXPECT_EQ(percents.first(), 0) << cause;
        EXPECT_EQ(percents.size() == 1, c.cancel == CancelAt::BeforeStart) << cause;
        EXPECT_GT(g_themeReports, 0) << cause; // passed on to the caller's procedure
        // The caller's procedure is registered again afterwards.
        g_themeReports = 0;
        TRVCorrectAllThemeWordLocations(0);
        EXPECT_GT(g_themeReports, 0) << cause;
        if (c.cancel != CancelAt::Never)
            continue;
        EXPECT_EQ(percents.last(), 100);
        ASSERT_EQ(result.LeftOut.size(), 1);
        EXPECT_EQ(result.LeftOut.at(0).Word, QStringLiteral("ABCDEFGH"));
        EXPECT_EQ(result.LeftOut.at(0).Letters, 8);
        EXPECT_FALSE(result.LeftOut.at(0).HasSlot);
    }
}

TEST(BuildCommandTest, FreeformBuildRunsFromTheRequestAndStopsOnCancel)
{
    Doc().puzzle().CustomAlphabet = DefaultAlphabet;
    BuildCaseTables();
    for (const bool cancel : {false, true}) {
        TBuildRequest request;
        request.Freeform = true;
        request.Entries = {{QStringLiteral("horse"), QStringLiteral("It neighs")},
                           {QStringLiteral("zebra"), QStringLiteral("Striped")},
                           {QStringLiteral("otter"), QStringLiteral("Swims")}};
        TBuildProgress progress;
        int reports = 0;
        progress.Changed = [&](const TBuildProgress &) {
            ++reports;
            if (cancel)
                progress.Cancel();
        };
        const TBuildResult result = TBuildCommand(request).Run(progress);
        EXPECT_GT(reports, 0) << cancel;
        EXPECT_EQ(result.Freeform.Cancelled, cancel);
        if (!cancel) {
            EXPECT_TRUE(result.Freeform.Adopted);
        }
    }
}

// This process's construction with helpers, as the build command runs it.
TConstructPortfolio *g_portfolio = nullptr;
void portfolioStep(int, int)
{
    if (g_portfolio->Step())
        TRVUserCancel();
}

struct TPortfolioFill {
    int state;
    int winner;
    std::vector<std::string> rows;
};

TPortfolioFill fillWithHelpers(int helpers, const QList<QByteArray> &themeWords = {})
{
    ngintest::MakeGrid(Pattern);
    TConstructPortfolio portfolio(helpers, themeWords);
    portfolio.Start(TRV_RIPUP_ALLOWED, 2, {});
    g_portfolio = &portfolio;
    const TRVConstructInfoProc before = TRVEstablishConstructInfoCB(portfolioStep);
    const int own = TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 2);
    TRVEstablishConstructInfoCB(before);
    const int state = portfolio.Finish(own, {});
    g_portfolio = nullptr;
    return {state, portfolio.Winner(), ngintest::GridRows()};
}

// A search here that never ends: it steps until the portfolio stops it (or 20 s pass).
bool stepUntilOutrun(TConstructPortfolio &portfolio)
{
    QElapsedTimer clock;
    clock.start();
    bool outrun = false;
    while (!outrun && clock.elapsed() < 20000)
        outrun = portfolio.Step();
    return outrun;
}

TEST(ConstructPortfolioTest, HelpersFillTheGridAndTheSameGridGivesTheSamePuzzle)
{
    const TPortfolioFill alone = fillWithHelpers(0);
    EXPECT_EQ(alone.state, TRV_FINISHED);
    EXPECT_EQ(alone.winner, 0);
    // ZZZ stands in no fill: no process wins outright, and the best one within the slack of the
    // fastest complete fill is taken.
    for (const QList<QByteArray> &themeWords : {QList<QByteArray>{}, QList<QByteArray>{"ZZZ"}}) {
        const TPortfolioFill first = fillWithHelpers(3, themeWords);
        const TPortfolioFill second = fillWithHelpers(3, themeWords);
        EXPECT_EQ(first.state, TRV_FINISHED);
        EXPECT_EQ(first.winner, second.winner);
        EXPECT_EQ(first.rows, second.rows);
        for (const std::string &row : first.rows)
            EXPECT_EQ(row.find('.'), std::string::npos) << row;
    }
}

TEST(ConstructPortfolioTest, AnOutrunProcessTakesTheWinningHelpersFillUnfixed)
{
    ngintest::MakeGrid(Pattern);
    TRVSetCellOnly(1, 1, 'S'); // a fixed letter stays fixed
    TConstructPortfolio portfolio(2, {});
    portfolio.Start(TRV_RIPUP_ALLOWED, 2, {});
    // It stops once a helper has won in fewer steps.
    ASSERT_TRUE(stepUntilOutrun(portfolio));
    EXPECT_EQ(TRVGetCell(2, 1), TRV_EMPTY);
    EXPECT_EQ(portfolio.Finish(TRV_USER_CANCELLED, {}), TRV_FINISHED);
    EXPECT_NE(portfolio.Winner(), 0);
    EXPECT_EQ(TRVGetCell(1, 1), 'S');
    EXPECT_EQ(TRVIsCellFixed(1, 1), 1);
    for (int r = 1; r <= TRVGetHeight(); ++r)
        for (int c = 1; c <= TRVGetWidth(); ++c) {
            const char code = TRVGetCell(c, r);
            EXPECT_NE(code, TRV_EMPTY) << c << "," << r;
            if (code != TRV_BLOCK && (c != 1 || r != 1)) {
                EXPECT_EQ(TRVIsCellFixed(c, r), 0) << c << "," << r;
            }
        }
}

TEST(ConstructPortfolioTest, AFillStoppedAtTheSlackTakesPartWithTheThemeWordsItHolds)
{
    // The helper fills the grid without ZZZ, which the engine never got. This process holds a
    // complete fill with ZZZ and is stopped at twice the steps of the helper's fill: its fill,
    // made within those steps, holds more theme words and wins. (One helper: with more, this
    // process, which only counts steps, could stop at the slack of a fill slower than the
    // fastest, which it would then exceed.)
    ngintest::MakeGrid(Pattern);
    TConstructPortfolio portfolio(1, {"ZZZ"});
    portfolio.Start(TRV_RIPUP_ALLOWED, 2, {});
    const std::vector<std::string> own = {"ZZZ#ABC", "ABC#ABC", "ABC#ABC", "#######",
                                          "ABC#ABC", "ABC#ABC", "ABC#ABC"};
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c)
            if (own[size_t(r - 1)][size_t(c - 1)] != '#')
                TRVSetCellUnfixed(c, r, own[size_t(r - 1)][size_t(c - 1)]);
    ASSERT_TRUE(stepUntilOutrun(portfolio));
    EXPECT_EQ(portfolio.Finish(TRV_FINISHED, {}), TRV_FINISHED);
    EXPECT_EQ(portfolio.Winner(), 0);
    EXPECT_EQ(ngintest::GridRows(), own);
}

TEST(ConstructPortfolioTest, PlaceableThemeWordsCountAsManyWordsOfALengthAsItHasSlots)
{
    ngintest::MakeGrid({".....", ".#.#.", "....."}); // two slots of five letters, three of three
    const struct {
        QList<QByteArray> words;
        int placeable;
    } cases[] = {
        {{"PANDA", "TENTS"}, 2},
        {{"PANDA", "TENTS", "OTTER"}, 2},
        {{"PANDA", "SEA", "SEA", "TOE", "ZOO"}, 4},
        {{"ABCDEFGH", "ABCD"}, 0}, // no slot of their length
    };
    for (const auto &c : cases)
        EXPECT_EQ(TConstructPortfolio::PlaceableThemeWords(c.words), c.placeable)
            << c.words.join(' ').constData();
}

TEST(ConstructPortfolioTest, ACancelKeepsThisProcesssOwnGrid)
{
    ngintest::MakeGrid(Pattern);
    TConstructPortfolio portfolio(3, {});
    portfolio.Start(TRV_RIPUP_ALLOWED, 2, {});
    portfolio.Cancel();
    int waits = 0;
    EXPECT_EQ(portfolio.Finish(TRV_USER_CANCELLED, [&waits] { ++waits; }), TRV_USER_CANCELLED);
    EXPECT_EQ(portfolio.Winner(), 0);
    EXPECT_EQ(ngintest::GridRows(), Pattern);
}

TEST(ConstructPortfolioTest, PlacedThemeWordsCountEachEntryOnce)
{
    ngintest::MakeGrid({"SEA#SEA", "...#...", "...#...", "#######", "TOE#...", "...#...", "...#..."});
    const struct {
        QList<QByteArray> words;
        int placed;
    } cases[] = {
        {{"SEA"}, 1},
        {{"SEA", "sea"}, 2},       // two entries spell it
        {{"SEA", "SEA", "SEA"}, 2}, // but not three
        {{"TOE", "EAT"}, 1},       // EAT is no entry; a half-filled slot is none either
        {{}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TConstructPortfolio::PlacedThemeWords(c.words), c.placed) << c.words.join(' ').constData();
}

} // namespace
