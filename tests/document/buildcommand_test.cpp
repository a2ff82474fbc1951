// Make Puzzle's build command without a window: a small grid and a packed dictionary, the
// progress it reports, a cancel before and during the build, and the words it leaves out.
#include <gtest/gtest.h>

#include "alphabet.h"
#include "buildcommand.h"
#include "ngin_fixture.h"
#include "trv600.h"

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
    CustomAlphabet = DefaultAlphabet;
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
    CustomAlphabet = DefaultAlphabet;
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

} // namespace
