// theme_trial_test.cpp - the theme-word trial's choice of slots on a live engine, and the
// repeatability of Make Puzzle's construction with its retries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dictpack.h"
#include "engine_test_util.h"
#include "ngin_fixture.h"
#include "trv_grid.h"
#include "trv_ngin.h"
#include "trv_wrds.h"

namespace {

using ngintest::GridRows;
using ngintest::MakeGrid;

std::vector<std::string> Dictionary()
{
    static const std::vector<std::string> words = ngintest::ReadWordList("words3.txt");
    return words;
}

// The lexicon keeps each length once loaded, so the whole process shares one dictionary.
class DictionaryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ngintest::EnterDictionaryFolder(Dictionary()); }
};
const auto *const Env = ::testing::AddGlobalTestEnvironment(new DictionaryEnvironment);

struct Report {
    char code;
    int number;
    std::string word;
    bool operator==(const Report &o) const { return code == o.code && number == o.number && word == o.word; }
};
std::vector<Report> Reports;
void OnTheme(char code, int number, const char *word) { Reports.push_back({code, number, word ? word : ""}); }
void NoProgress(int, int) {}
void NoRejects() {}

class ThemeTrialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TRVEstablishConstructInfoCB(NoProgress);
        TRVEstablishRejectedWordsCB(NoRejects);
        TRVEstablishThemeWordCallBacks(OnTheme);
        TRVThemeDeleteAll();
        Reports.clear();
    }
    void TearDown() override { TRVDestroy(); }
    engine &E() { return *Engine; }
    static int X(int c, int r) { return Grid.Index(c, r); }
    // A live engine on the grid with its letter sets computed, at the first depth.
    void StartEngine()
    {
        ASSERT_EQ(TRVCreate(), 1);
        ThmWds.SetupBySize();
        slotlist all;
        all.AddAllSlots();
        E().Flexibilities_Restore(all);
        E().Depth = 1;
        E().CurrentAction = &E().ActionAtDepth[1];
    }
    std::vector<int> OfferedSlots()
    {
        std::vector<int> slots;
        for (int n = E().CurrentAction->ThemeWordSlotList.top; n != 0; n = Node(n).Next)
            slots.push_back(Node(n).Index);
        return slots;
    }
};

TEST_F(ThemeTrialTest, CandidatesAreGatedByTheirOwnLength)
{
    // The cell (1,2) lies only in the three-letter down slot of column 1, which crosses the
    // five-letter across slots of rows 1 and 3. No theme word has three letters, so a gate on
    // the walked slot's length offered nothing; the candidates' own length offers both rows,
    // except a row whose letters are all there already.
    const struct {
        std::vector<std::string> rows;
        std::vector<int> offeredRows; // across slots offered, top of the list first
    } cases[] = {
        {{".....", ".####", "....."}, {3, 1}},
        {{".....", ".####", "TIDES"}, {1}},
    };
    for (const auto &c : cases) {
        MakeGrid(c.rows);
        TRVThemeDeleteAll();
        TRVNewThemeWord("OCEAN", "", 0);
        TRVNewThemeWord("TIDES", "", 0);
        StartEngine();
        ASSERT_EQ(E().Theme_Action_CheckForAndPrepareIt(X(1, 2)), 1) << c.rows[2];
        std::vector<int> expected;
        for (int r : c.offeredRows)
            expected.push_back(Grid.At(1, r).xHorzWord);
        EXPECT_EQ(OfferedSlots(), expected) << c.rows[2];

        // The first word that fits the top slot is placed there.
        ASSERT_EQ(E().Theme_Assignment_AdvanceToNextQualifiedWordAndPushCellL(), 1);
        const int top = expected.front();
        EXPECT_EQ(ThmWds.SlotxLocation(0), top);
        ASSERT_EQ(E().AssignmentList_DoIt(), 1);
        std::string row;
        for (int col = 1; col <= 5; ++col)
            row += Grid.At(col, c.offeredRows.front()).letter;
        EXPECT_EQ(row, "OCEAN");
        TRVDestroy();
    }
}

TEST_F(ThemeTrialTest, TrialIsOfferedNothingWithoutUnplacedWordsOfACandidatesLength)
{
    MakeGrid({".....", ".####", "....."});
    TRVNewThemeWord("SEA", "", 0); // three letters: only the walked slot's length
    StartEngine();
    EXPECT_EQ(E().Theme_Action_CheckForAndPrepareIt(X(1, 2)), 0);
    EXPECT_TRUE(OfferedSlots().empty());
}

TEST_F(ThemeTrialTest, SameWordsGiveTheSameLettersAndPlacementsEveryTime)
{
    // Four 3 x 3 blocks of three-letter slots and six theme words.
    const std::vector<std::string> rows = {"...#...", "...#...", "...#...", "#######",
                                           "...#...", "...#...", "...#..."};
    const std::vector<std::string> theme = {"SEA", "ASK", "OAR", "AIR", "ODD", "ART"};
    std::vector<std::string> firstRows;
    std::vector<Report> firstReports;
    for (int run = 0; run < 2; ++run) {
        MakeGrid(rows);
        TRVThemeDeleteAll();
        for (const auto &w : theme)
            TRVNewThemeWord(w.c_str(), "", 0);
        ASSERT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
        EXPECT_EQ(ngintest::CheckFill(Dictionary(), theme), "");
        Reports.clear();
        TRVCorrectAllThemeWordLocations(0);
        if (run == 0) {
            firstRows = GridRows();
            firstReports = Reports;
            EXPECT_GT(firstReports.size(), 2u); // the opening and closing reports and words
        } else {
            EXPECT_EQ(GridRows(), firstRows);
            EXPECT_EQ(Reports, firstReports);
        }
    }
    // A single build with seed 5 is the retries' first attempt: they keep it when it holds
    // every word, and never end with fewer words than it.
    MakeGrid(rows);
    TRVThemeDeleteAll();
    for (const auto &w : theme)
        TRVNewThemeWord(w.c_str(), "", 0);
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    Reports.clear();
    TRVCorrectAllThemeWordLocations(0);
    EXPECT_LE(Reports.size(), firstReports.size());
    if (Reports.size() == theme.size() + 2) {
        EXPECT_EQ(GridRows(), firstRows);
    }
}

TEST_F(ThemeTrialTest, ALaterAttemptThatHoldsMoreWordsIsKept)
{
    // With these eight words the build seeded 5 leaves some out; a retry places more, and the
    // grid kept is exactly that retry's: the build seeded as that attempt gives the same letters.
    const std::vector<std::string> rows = {"...#...", "...#...", "...#...", "#######",
                                           "...#...", "...#...", "...#..."};
    const std::vector<std::string> theme = {"ONE", "CUE", "CAP", "NET", "BIN", "MEN", "PAD", "WON"};
    auto build = [&](bool retries) {
        MakeGrid(rows);
        TRVThemeDeleteAll();
        for (const auto &w : theme)
            TRVNewThemeWord(w.c_str(), "", 0);
        const int state = retries ? TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6)
                                  : TRVConstructCmd(TRV_RIPUP_ALLOWED);
        Reports.clear();
        TRVCorrectAllThemeWordLocations(0);
        return state;
    };
    ASSERT_EQ(build(false), TRV_FINISHED);
    const size_t firstAttempt = Reports.size();
    ASSERT_EQ(build(true), TRV_FINISHED);
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), theme), "");
    ASSERT_GT(Reports.size(), firstAttempt);
    const std::vector<std::string> kept = GridRows();

    int winner = 0;
    for (int attempt = 1; attempt < 6 && winner == 0; ++attempt) {
        ConstructSeed = 5 + static_cast<unsigned>(attempt);
        build(false);
        if (GridRows() == kept)
            winner = attempt;
    }
    ConstructSeed = 5;
    EXPECT_GE(winner, 1);
}

const std::vector<std::string> FourSquares = {"...#...", "...#...", "...#...", "#######",
                                              "...#...", "...#...", "...#..."};

// Writes the word-tier list of one letter (V everyday, C common, K clued) beside the dictionary,
// or removes it when words is empty, and makes the scanner index the three-letter list again.
void SetTierWords(char letter, const std::vector<std::string> &words)
{
    for (int n = 1; n <= MaxWordLength; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ZEDAVIV/%c.P%02d", letter, n);
        std::remove(name);
    }
    std::string error;
    if (!words.empty()) {
        ASSERT_TRUE(trvdict::writeDictionary("ZEDAVIV", words, nullptr, &error, letter)) << error;
    }
    Lexicon.Release(3);
    FlushFlexibilityCache();
}

std::vector<std::string> SlotWordsNotIn(const std::vector<std::string> &words)
{
    std::vector<std::string> out;
    for (const auto &w : ngintest::SlotWords())
        if (std::find(words.begin(), words.end(), w) == words.end())
            out.push_back(w);
    return out;
}

// The words of a plain fill of the four squares seeded otherwise than Make Puzzle.
std::vector<std::string> OtherFillWords()
{
    MakeGrid(FourSquares);
    ConstructSeed = 42;
    EXPECT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    ConstructSeed = 5;
    return ngintest::SlotWords();
}

// The tier and polish settings a test changes are put back when it ends.
struct TierSettingsKept {
    const int limit = TierConflictLimit, factor = TierLastFactor;
    const long stall = TierStallSteps, common = CommonTierStepsPerCell, clued = CluedTierStepsPerCell;
    const long tiered = TieredStepsPerCell;
    const size_t tries = PolishSlotsTried;
    ~TierSettingsKept()
    {
        TierConflictLimit = limit;
        TierLastFactor = factor;
        TierStallSteps = stall;
        CommonTierStepsPerCell = common;
        CluedTierStepsPerCell = clued;
        TieredStepsPerCell = tiered;
        PolishSlotsTried = tries;
    }
};

// Make Puzzle's choice of letters, for as long as this lives.
struct RankedScope {
    RankedScope() { RankLettersByTier = true; }
    ~RankedScope() { RankLettersByTier = false; }
};

// A slot moves on to the next tier at its first dead end, for as long as this lives.
struct EagerTiers : TierSettingsKept {
    EagerTiers() { TierConflictLimit = TierLastFactor = 1, TierStallSteps = 1; }
};

int CancelAtStep = 0;
void CancelAt(int steps, int)
{
    if (steps == CancelAtStep)
        TRVUserCancel();
}

// Counts the starts of a build (each reports step 0 first) and cancels at the given one.
int Starts = 0, CancelAtStart = 0;
void CountStarts(int steps, int)
{
    if (steps == 0 && ++Starts == CancelAtStart)
        TRVUserCancel();
}

TEST_F(ThemeTrialTest, ALetterIsWeighedByTheBetterWordsItLeavesAcrossAndDown)
{
    // A third of the words everyday, a third common, the rest of no tier; one theme word.
    std::vector<std::string> everyday, common;
    std::map<std::string, int> tier;
    const std::vector<std::string> words = Dictionary();
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string &w = words[k];
        tier[w] = k % 3 == 0 ? 0 : k % 3 == 1 ? 1 : 3;
        (k % 3 == 0 ? everyday : common).push_back(w);
        if (k % 3 == 2)
            common.pop_back();
    }
    SetTierWords('V', everyday);
    SetTierWords('C', common);
    const std::string theme = "QXZ";
    tier[theme] = 0;
    // What the words that agree with a slot's letters put at one of its positions.
    const auto expected = [&](const std::string &letters, int position) {
        std::map<char, float> out;
        for (const auto &[w, t] : tier) {
            bool fits = true;
            for (size_t i = 0; i < 3; ++i)
                fits = fits && (letters[i] == '.' || letters[i] == w[i]);
            if (fits)
                out[w[static_cast<size_t>(position)]] += LetterTierWeight[t];
        }
        return out;
    };
    const struct {
        std::vector<std::string> corner; // the top left square of FourSquares
        int column, row;                 // the cell weighed
    } cases[] = {
        {{"...", "...", "..."}, 1, 1},  // no letter yet: the words of each position counted ahead
        {{"B..", "...", "..."}, 2, 1},  // one letter across, none down
        {{"S..", "..A", "..."}, 3, 1},  // letters on both sides
        {{"Q..", "...", "..."}, 2, 1},  // only the theme word agrees across
        {{"..J", "...", "..."}, 1, 1},  // nothing agrees across
    };
    const RankedScope ranked;
    for (const auto &c : cases) {
        std::vector<std::string> rows = FourSquares;
        for (size_t r = 0; r < 3; ++r)
            rows[r].replace(0, 3, c.corner[r]);
        MakeGrid(rows);
        TRVThemeDeleteAll();
        TRVNewThemeWord(theme.c_str(), "", 0);
        StartEngine();
        const int x = X(c.column, c.row);
        std::map<char, float> want[2];
        float got[2][32];
        for (int d = 0; d < 2; ++d) {
            const int slot = d == 0 ? Grid.At(c.column, c.row).xHorzWord : Grid.At(c.column, c.row).xVertWord;
            std::string letters;
            for (int i = 0; i < 3; ++i) {
                const char l = d == 0 ? c.corner[static_cast<size_t>(c.row - 1)][static_cast<size_t>(i)]
                                      : c.corner[static_cast<size_t>(i)][static_cast<size_t>(c.column - 1)];
                letters += l;
            }
            want[d] = expected(letters, d == 0 ? c.column - 1 : c.row - 1);
            ASSERT_TRUE(LetterWeightsAt(slot, d == 0 ? c.column - 1 : c.row - 1, LetterTierWeight, got[d]));
            for (char l = 'A'; l <= 'Z'; ++l)
                EXPECT_NEAR(got[d][l & 31], want[d][l], 1e-4) << c.corner[0] << " " << d << " " << l;
        }
        // The first letter tried keeps the most on both sides, within the spread of the draw.
        if (engine::CountLetters(E().fsCombo[static_cast<size_t>(x)]) >= 2) {
            E().Elective_PrepareAssignmentList(x);
            ASSERT_FALSE(E().CurrentAction->IsEmpty()) << c.corner[0];
            const auto weight = [&](char l) { return std::log1p(want[0][l]) + std::log1p(want[1][l]); };
            float best = 0;
            for (char l = 'A'; l <= 'Z'; ++l)
                if (E().fsCombo[static_cast<size_t>(x)] & fsBitPositionOfOneLetter[l & 31])
                    best = std::max(best, weight(l));
            const char first = Node(E().CurrentAction->top).Letter;
            EXPECT_GE(weight(first), best * (1 - LetterWeightSpread) / (1 + LetterWeightSpread)) << c.corner[0];
        }
        TRVDestroy();
    }
    SetTierWords('V', {});
    SetTierWords('C', {});
}

TEST_F(ThemeTrialTest, ABuildPastItsLimitStartsAgainWithTwiceTheLimitUntilAStartFills)
{
    const long limit = RestartStepLimit;
    RestartStepLimit = 1; // the starts stop at 1, 2, 4 ... steps
    TRVEstablishConstructInfoCB(CountStarts);
    Starts = 0;
    CancelAtStart = 0;
    MakeGrid(FourSquares);
    const int state = TRVConstructCmd(TRV_RIPUP_ALLOWED);
    const int starts = Starts;
    const std::vector<std::string> kept = GridRows();
    Starts = 0;
    CancelAtStart = 3;
    MakeGrid(FourSquares);
    const int cancelled = TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6);
    const int startsWhenCancelled = Starts;
    // The start that fills is seeded 5 + 1000 per start before it, and its limit did not cut it
    // short: it is the single build with that seed.
    RestartStepLimit = 0;
    TRVEstablishConstructInfoCB(NoProgress);
    MakeGrid(FourSquares);
    ConstructSeed = 5 + 1000 * static_cast<unsigned>(starts - 1);
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    const long fillSteps = ConstructionSteps;
    ConstructSeed = 5;
    RestartStepLimit = limit;

    EXPECT_EQ(state, TRV_FINISHED);
    EXPECT_GT(starts, 1);
    EXPECT_LT(starts, RestartStarts) << "no start ran without a limit";
    EXPECT_LE(fillSteps, 1L << (starts - 1)) << "the filling start was within its limit";
    EXPECT_EQ(kept, GridRows());
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
    // A cancel is no limit: the build ends at the start it came in.
    EXPECT_EQ(cancelled, TRV_USER_CANCELLED);
    EXPECT_EQ(startsWhenCancelled, 3);
}

TEST_F(ThemeTrialTest, MakePuzzleFillsWithTheEverydayWordsWhereTheyFillTheGrid)
{
    // The everyday words: those of a plain fill seeded otherwise than Make Puzzle, and a few more.
    MakeGrid(FourSquares);
    ConstructSeed = 42;
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    ConstructSeed = 5;
    std::vector<std::string> everyday = ngintest::SlotWords();
    for (const char *w : {"ACE", "BAG", "CUP", "DIG"})
        everyday.push_back(w);
    // The plain search sees every word alike, with tier lists or without.
    MakeGrid(FourSquares);
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    const std::vector<std::string> plain = GridRows();
    SetTierWords('V', everyday);
    MakeGrid(FourSquares);
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    EXPECT_EQ(GridRows(), plain);

    MakeGrid(FourSquares);
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
    EXPECT_EQ(SlotWordsNotIn(everyday), std::vector<std::string>{});
    // The same grid gives the same puzzle.
    const std::vector<std::string> first = GridRows();
    MakeGrid(FourSquares);
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
    EXPECT_EQ(GridRows(), first);

    // Too few everyday words to fill the grid: the search moves on to every word and finishes.
    SetTierWords('V', {"ACE", "BAG", "CUP"});
    MakeGrid(FourSquares);
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
    EXPECT_FALSE(SlotWordsNotIn({"ACE", "BAG", "CUP"}).empty());

    // A cancel ends the build where it came in.
    TRVEstablishConstructInfoCB(CancelAt);
    CancelAtStep = 3;
    MakeGrid(FourSquares);
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_USER_CANCELLED);
    TRVEstablishConstructInfoCB(NoProgress);

    // Spelling knows every word whatever the tiers.
    ASSERT_EQ(TRVCreate(), 1);
    EXPECT_EQ(TRVIsInSpellingDict("DIG"), 1);
    EXPECT_EQ(TRVIsInSpellingDict("ZZZ"), 0);
    TRVDestroy();
    SetTierWords('V', {});
}

TEST_F(ThemeTrialTest, OnlyTheSlotsThatKeepRunningOutMoveOnToRarerWords)
{
    // The everyday words fill three of the four squares; the fourth needs other words, and the
    // rest of the grid keeps the everyday ones.
    MakeGrid(FourSquares);
    ConstructSeed = 42;
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    ConstructSeed = 5;
    const std::vector<std::string> rows = GridRows();
    std::vector<std::string> everyday;
    for (const auto &w : ngintest::SlotWords())
        everyday.push_back(w);
    // The words of the lower right square leave the everyday list.
    for (int i = 0; i < 3; ++i) {
        const std::string across = rows[static_cast<size_t>(4 + i)].substr(4, 3);
        std::string down;
        for (int r = 4; r < 7; ++r)
            down += rows[static_cast<size_t>(r)][static_cast<size_t>(4 + i)];
        for (const std::string &w : {across, down})
            everyday.erase(std::remove(everyday.begin(), everyday.end(), w), everyday.end());
    }
    SetTierWords('K', everyday); // clued, but not everyday: a tier of its own
    SetTierWords('V', everyday);
    const int limit = TierConflictLimit;
    TierConflictLimit = 3;
    MakeGrid(FourSquares);
    const int state = TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6);
    TierConflictLimit = limit;
    EXPECT_EQ(state, TRV_FINISHED);
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
    EXPECT_LE(SlotWordsNotIn(everyday).size(), 6u);
    SetTierWords('V', {});
    SetTierWords('K', {});
}

TEST_F(ThemeTrialTest, APolishMakesTheSlotsOfRareWordsAgainFromTheEverydayWords)
{
    // Slots that move on to every word at their first dead end take rare words where everyday
    // ones fit; the polish makes those slots and their crossings again and keeps the better fill.
    const std::vector<std::string> everyday = OtherFillWords();
    SetTierWords('V', everyday);
    const EagerTiers eager;
    CommonTierStepsPerCell = CluedTierStepsPerCell = 0; // the tiered search alone
    std::vector<size_t> rare;
    std::vector<std::vector<std::string>> fills;
    for (size_t polish : {size_t{0}, eager.tries}) {
        PolishSlotsTried = polish;
        MakeGrid(FourSquares);
        EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
        EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
        rare.push_back(SlotWordsNotIn(everyday).size());
        fills.push_back(GridRows());
    }
    // The same grid gives the same puzzle, polish and all.
    MakeGrid(FourSquares);
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
    EXPECT_EQ(GridRows(), fills[1]);
    SetTierWords('V', {});
    EXPECT_GT(rare[0], 0u);
    EXPECT_LT(rare[1], rare[0]);
}

TEST_F(ThemeTrialTest, LettersThatOnlyTheEverydayWordsForceDoNotEndTheBuild)
{
    // Of the everyday words, only ATE fits the first column and only MOD the last, so A and M are
    // written before the search; but AIM is no everyday word, and the top row runs out at once.
    // It moves on to rarer words, as a row that runs out during the search does, and the grid fills.
    SetTierWords('V', {"AID", "ATE", "DIM", "MOD"});
    MakeGrid({".I.", "TOO", "END"});
    // The letters written before the search fill it: no empty cell is left to search.
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FORWARD);
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"AIM", "TOO", "END"}));
    SetTierWords('V', {});
}

TEST_F(ThemeTrialTest, ATieredSearchPastItsStepsPerCellGivesWayToThePlainSearch)
{
    // The everyday words of another fill: the tiered search fills with them, and the plain
    // search (seed 5) makes its own fill.
    const std::vector<std::string> everyday = OtherFillWords();
    MakeGrid(FourSquares);
    ASSERT_EQ(TRVConstructCmd(TRV_RIPUP_ALLOWED), TRV_FINISHED);
    const std::vector<std::string> plain = GridRows();
    SetTierWords('V', everyday);
    const TierSettingsKept kept;
    CommonTierStepsPerCell = CluedTierStepsPerCell = 0; // the tiered search alone
    PolishSlotsTried = 0;
    std::vector<std::vector<std::string>> fills;
    for (long perCell : {0L, 1L}) {
        TieredStepsPerCell = perCell;
        MakeGrid(FourSquares);
        EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
        EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
        fills.push_back(GridRows());
    }
    SetTierWords('V', {});
    EXPECT_NE(fills[0], plain);
    EXPECT_EQ(fills[1], plain);
}

TEST_F(ThemeTrialTest, WithoutThemeWordsTheCluedWordsAloneFillTheGridWhereTheyCan)
{
    // Slots that move on at their first dead end reach the words without a clue where clued
    // ones fit; a first search kept to the clued words leaves none of them.
    const std::vector<std::string> clued = OtherFillWords();
    SetTierWords('K', clued);
    const EagerTiers eager;
    PolishSlotsTried = 0;
    std::vector<size_t> unclued;
    for (long steps : {0L, eager.clued}) {
        CommonTierStepsPerCell = steps;
        CluedTierStepsPerCell = steps;
        MakeGrid(FourSquares);
        EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
        EXPECT_EQ(ngintest::CheckFill(Dictionary(), {}), "");
        unclued.push_back(SlotWordsNotIn(clued).size());
        // The build tells how many of its words have no clue, and none is empty.
        EXPECT_EQ(TRVLastFillTierCount(3), int(unclued.back()));
        EXPECT_EQ(TRVLastFillTierCount(4), 0);
        EXPECT_EQ(TRVLastFillTierCount(0) + TRVLastFillTierCount(1) + TRVLastFillTierCount(2) +
                      TRVLastFillTierCount(3),
                  TRVGetWLCountTotal());
    }
    // With a theme word to place, the build sees every word from the start, as before, and
    // the polish after it shows no message.
    ScriptedBoxes::Install();
    std::vector<std::vector<std::string>> themed;
    for (long steps : {0L, eager.clued}) {
        CommonTierStepsPerCell = steps;
        CluedTierStepsPerCell = steps;
        MakeGrid(FourSquares);
        TRVThemeDeleteAll();
        TRVNewThemeWord("SEA", "", 0);
        EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 6), TRV_FINISHED);
        themed.push_back(GridRows());
    }
    TRVThemeDeleteAll();
    TRVSetMessageBoxHandler(nullptr);
    EXPECT_EQ(ScriptedBoxes::shown.size(), 0u) << ScriptedBoxes::shown.front().text;
    EXPECT_EQ(themed[0], themed[1]);
    SetTierWords('K', {});
    EXPECT_GT(unclued[0], 0u);
    EXPECT_EQ(unclued[1], 0u);
}

TEST_F(ThemeTrialTest, AWordWrittenInFirstThatLeavesNoFillGivesWayToTheSearch)
{
    // Written in first, each word goes where its crossings keep the most words: the first row
    // or column of a square. No filled square of these words holds it there, so with its cells
    // held the fill runs out; so it may at its next places. The build then starts again without
    // writing it in, and the search places it where a square can be filled around it.
    const int length = ThemeFirstLength;
    ThemeFirstLength = 3;
    for (const char *word : {"ARM", "OLD", "HID"}) {
        TRVThemeDeleteAll();
        TRVNewThemeWord(word, "", 0);
        MakeGrid(FourSquares);
        EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 1), TRV_FINISHED) << word;
        EXPECT_EQ(ngintest::CheckFill(Dictionary(), {word}), "") << word;
        const std::vector<std::string> words = ngintest::SlotWords();
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    }
    ThemeFirstLength = length;
    TRVThemeDeleteAll();
}

// Make Puzzle's construction of the grid with the theme words and so many attempts: the grid,
// the steps it reported and the words of its slots.
struct AttemptsBuild {
    std::vector<std::string> rows;
    long steps = 0;
    std::vector<std::string> words;
};
long BuildSteps = 0;
AttemptsBuild BuildWithAttempts(const std::vector<std::string> &rows, const std::vector<std::string> &theme,
                                int attempts)
{
    TRVEstablishConstructInfoCB([](int, int) { ++BuildSteps; });
    MakeGrid(rows);
    TRVThemeDeleteAll();
    for (const auto &w : theme)
        TRVNewThemeWord(w.c_str(), "", 0);
    BuildSteps = 0;
    EXPECT_EQ(TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, attempts), TRV_FINISHED);
    return {GridRows(), BuildSteps, ngintest::SlotWords()};
}

} // namespace

TEST_F(ThemeTrialTest, AWordLeftOutIsWrittenInAndItsCrossingsMadeAgain)
{
    // Four rings of three-letter words. One attempt leaves two of these words out of the
    // fill; the repair that follows writes each in turn where it differs least from the fill,
    // and the words already placed stay.
    const std::vector<std::string> rows = {"...#...", ".#.#.#.", "...#...", "#######",
                                           "...#...", ".#.#.#.", "...#..."};
    const std::vector<std::string> theme = {"GOD", "OIL", "PUT", "FOG", "AMP", "BUG", "MET", "OAR"};
    auto build = [&](bool repair) {
        MakeGrid(rows);
        TRVThemeDeleteAll();
        for (const auto &w : theme)
            TRVNewThemeWord(w.c_str(), "", 0);
        const int state =
            repair ? TRVConstructKeepingThemeWords(TRV_RIPUP_ALLOWED, 1) : TRVConstructCmd(TRV_RIPUP_ALLOWED);
        Reports.clear();
        TRVCorrectAllThemeWordLocations(0);
        return state;
    };
    ASSERT_EQ(build(false), TRV_FINISHED);
    const std::vector<Report> single = Reports;
    ASSERT_EQ(build(true), TRV_FINISHED);
    EXPECT_EQ(ngintest::CheckFill(Dictionary(), theme), "");
    EXPECT_EQ(Reports.size(), single.size() + 2);
    for (const Report &r : single)
        EXPECT_NE(std::find(Reports.begin(), Reports.end(), r), Reports.end()) << r.word;
    // No letter is left held: the grid's cells are as free as a search's own fill.
    for (int x = Grid.FirstIndex(); x <= Grid.LastIndex(); ++x)
        EXPECT_FALSE(CELLS::Cell[x].IsFixed) << x;
}

TEST_F(ThemeTrialTest, AWordTheFirstFillLeftOutIsRepairedInBeforeAnyRetry)
{
    // The rings above: the first fill leaves two words out and the repair writes both in. With
    // retries allowed, the build keeps that repaired fill and spends no step on a retry.
    const std::vector<std::string> rows = {"...#...", ".#.#.#.", "...#...", "#######",
                                           "...#...", ".#.#.#.", "...#..."};
    const std::vector<std::string> theme = {"GOD", "OIL", "PUT", "FOG", "AMP", "BUG", "MET", "OAR"};
    const AttemptsBuild alone = BuildWithAttempts(rows, theme, 1);
    const AttemptsBuild retrying = BuildWithAttempts(rows, theme, 6);
    for (const AttemptsBuild *build : {&alone, &retrying})
        EXPECT_TRUE(std::all_of(theme.begin(), theme.end(), [&](const std::string &w) {
            return std::find(build->words.begin(), build->words.end(), w) != build->words.end();
        }));
    EXPECT_EQ(retrying.rows, alone.rows);
    EXPECT_EQ(retrying.steps, alone.steps);
}

TEST_F(ThemeTrialTest, AFillHoldingAsManyWordsAsTheSlotsAllowSpendsNoStepOnRetries)
{
    // Two slots of five letters and three such words: every fill leaves one out, so the build
    // that placed two is done, and retries would spend their steps in vain.
    const std::vector<std::string> rows = {".....", ".#.#.", "....."};
    const std::vector<std::string> theme = {"PANDA", "TENTS", "OTTER"};
    const AttemptsBuild alone = BuildWithAttempts(rows, theme, 1);
    const AttemptsBuild retrying = BuildWithAttempts(rows, theme, 6);
    for (const AttemptsBuild *build : {&alone, &retrying})
        EXPECT_EQ(std::count_if(theme.begin(), theme.end(),
                                [&](const std::string &w) {
                                    return std::find(build->words.begin(), build->words.end(), w) !=
                                           build->words.end();
                                }),
                  2);
    EXPECT_EQ(retrying.rows, alone.rows);
    EXPECT_EQ(retrying.steps, alone.steps);
}

TEST_F(ThemeTrialTest, LongWordsArePlacedTogetherWhereTheBestPlaceOfOneLeavesTheOtherNone)
{
    // An open square of three. The first word's best place leaves the second no slot where its
    // crossings still spell words; another place holds both. (Words of three letters count as
    // long here.)
    const int length = ThemeFirstLength;
    ThemeFirstLength = 3;
    const std::string pattern(9, '-');
    const struct {
        const char *first, *second;
    } pairs[] = {{"ACE", "AIR"}, {"ACT", "ARE"}, {"ACE", "DOG"}};
    const std::vector<std::string> grid = {"CAT", "...", ".#."};
    MakeGrid(grid);
    auto numbers = [] {
        std::vector<int> n;
        for (int r = 1; r <= TRVGetHeight(); ++r)
            for (int c = 1; c <= TRVGetWidth(); ++c)
                n.push_back(TRVGetCellNumber(c, r));
        return n;
    };
    const std::vector<int> numbered = numbers();
    const int slots = TRVGetWLCountTotal();
    for (const auto &p : pairs) {
        TRVThemeDeleteAll();
        TRVNewThemeWord(p.first, "", 0);
        EXPECT_EQ(TRVLongThemeWordsHeld(pattern.c_str()), 1) << p.first;
        TRVNewThemeWord(p.second, "", 0);
        EXPECT_EQ(TRVLongThemeWordsHeld(pattern.c_str()), 2) << p.first;
    }
    // The grid the pattern stood in for is as it was.
    EXPECT_EQ(GridRows(), grid);
    EXPECT_EQ(numbers(), numbered);
    EXPECT_EQ(TRVGetWLCountTotal(), slots);
    EXPECT_TRUE(TRVIsCellFixed(1, 1));
    // A pattern of another size is not judged.
    EXPECT_EQ(TRVLongThemeWordsHeld("------"), -1);
    EXPECT_EQ(TRVLongThemeWordsHeld(nullptr), -1);
    ThemeFirstLength = length;
    TRVThemeDeleteAll();
}

TEST_F(ThemeTrialTest, ARankPutsALongWordAtItsNextPlaceOrLeavesItOut)
{
    // Where the words written in leave the fill no way at all, the build writes them in again
    // by the next ranks: a word's place of that rank among its places, best first.
    const int length = ThemeFirstLength;
    ThemeFirstLength = 3;
    MakeGrid(FourSquares);
    TRVThemeDeleteAll();
    TRVNewThemeWord("ARM", "", 0);
    StartEngine();
    std::vector<std::pair<double, int>> places;
    for (int s = 0; s < WSLOTS::NumberWords; ++s)
        if (const double weight = E().WeighThemePlace("ARM", s); weight >= 0)
            places.emplace_back(-weight, s);
    std::stable_sort(places.begin(), places.end());
    ASSERT_GE(places.size(), 3u);
    const struct {
        std::vector<int> ranks;
        std::vector<std::pair<int, int>> plan;
    } cases[] = {{{}, {{0, places[0].second}}},
                 {{1}, {{0, places[1].second}}},
                 {{2}, {{0, places[2].second}}},
                 {{int(places.size())}, {}}};
    for (const auto &c : cases) {
        ThemeRanks = c.ranks;
        EXPECT_EQ(E().PlanLongThemeWords(false), c.plan) << c.ranks.size();
    }
    ThemeRanks.clear();
    ThemeFirstLength = length;
    TRVThemeDeleteAll();
}
