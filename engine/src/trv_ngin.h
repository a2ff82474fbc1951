// trv_ngin.h - the construction engine: node pool and lists, duplicate and rejected-word
// monitors, per-depth actions, and the depth-first search that fills the grid.
#ifndef TRV_NGIN_H
#define TRV_NGIN_H

#include <cstdint>
#include <memory>
#include <vector>

#include "trv600.h"
#include "trv_scan.h"

// ---- Node pool -------------------------------------------------------------------------

#pragma pack(push, 1)
struct listnode {
    char Letter;     // letter to assign, or the letter to restore
    uint8_t ccColor; // font colour to restore
    int16_t Int16;   // sort key, or the assignment depth to restore
    int16_t Index;   // payload: a cell or slot index
    int16_t Next;    // next node, 0 = end of list
};
#pragma pack(pop)
static_assert(sizeof(listnode) == 8, "list nodes are 8 bytes");

// Raised inside the engine when the pool cannot grow any further; the construction ends.
struct NodePoolFull {};

class nodepool {
  public:
    static listnode *Pool;
    static int PoolSize;
    static int FreeTop;
    static int PoolObjectCount;
    static constexpr int PoolSizeSpaceLimit = 32766;

    explicit nodepool(int RequestedPoolSize);
    ~nodepool();
    nodepool(const nodepool &) = delete;
    nodepool &operator=(const nodepool &) = delete;

    static bool Ok() { return Pool != nullptr; }
    static int BoostPoolSize();
    // Takes a node off the free list, growing the pool when it is empty (throws NodePoolFull).
    static int TakeNode();
    static void GiveBack(int n) {
        Pool[n].Next = static_cast<int16_t>(FreeTop);
        FreeTop = n;
    }
};

inline listnode &Node(int n) { return nodepool::Pool[n]; }

class genericlist {
  public:
    int top = 0;
    static int InstanceCount;

    genericlist() { ++InstanceCount; }
    ~genericlist();
    genericlist(const genericlist &) = delete;
    genericlist &operator=(const genericlist &) = delete;

    bool IsEmpty() const { return top == 0; }
    int AddNodeSortedUnique(int Index);
    int AddNodeSortedByFirstArgument(int Int16, int Index);
    void Push(int Index, char Letter = 0, int ccColor = 0, int Int16 = 0);
    int Pop(); // payload of the head; the list must not be empty
    int Peek() const { return Node(top).Index; }
    int CountNodes() const;
    int IsPresent(int Index) const;
    void RemoveIfPresent(int Index);
    void PurgeAllNodes();
};

class slotlist : public genericlist {
  public:
    void AddAllSlots();
};

class celllist : public genericlist {};

class cellqueue : public celllist {
  public:
    void AddToQueueUnique(int Index);
};

// ---- Duplicate and rejected words ------------------------------------------------------

class dupcheck {
  public:
    static constexpr int HashSize = 128;
    static constexpr int DupWordProtectSize = 2;
    slotlist DupHashTable[HashSize];

    int IsDuplicateWord(int Slotx);
    void IfWordIsComplete_RemoveItFromList(int Slotx);
    void ClearData();
    void PreloadExistingWords();
    static int Hash(int Slotx);
};

class rejects {
  public:
    static constexpr int MaxRejWords = 100;
    static constexpr int MaxRejWordSize = 15;
    int NumRejWords = 0;
    char RejectedWords[MaxRejWords][MaxRejWordSize + 1] = {};

    void RequestRejectsList();
    int ReceiveRejectedWord(const char *word);
    int IsRejectedWord(int Slotx) const;
    int IsAnIntersectingWordOnRejectionList(int Cellx) const;
};

// ---- Actions ---------------------------------------------------------------------------

enum actionID {
    None = 0,
    Theme = 1,
    Elective = 2,
    Forced = 3,
    FewWords = 4
};

// The work of one search depth; the base list is the assignment list (cell, letter).
class action : public celllist {
  public:
    celllist RestoreList;
    actionID ActionIdent = None;
    slotlist ThemeWordSlotList;
    int16_t TwSlotSeries = -1;
    uint32_t ElectiveCells = 0;
    // The letters of ElectiveCells by word tier (TierLettersAt of both slots): in a tiered
    // construction whose slots have no weights (no index or no tier lists for their lengths),
    // the letters of the better tiers are tried first.
    FlexSet ElectiveTiers[WordTiers] = {};
    // In a tiered construction, how much of the better words each letter keeps across and down.
    bool Weighted = false;
    float LetterWeight[32] = {};
    int16_t GuidanceCellx = -1;

    void ClearAction();
    int ThemeWordPopNode() { return ThemeWordSlotList.Pop(); }
    int ThemeWordSlotListIsEmpty() const { return ThemeWordSlotList.IsEmpty(); }
    void ThemeWordTestBeginSeries() { TwSlotSeries = -1; }
};

// ---- The engine ------------------------------------------------------------------------

enum states {
    Forward = 0,
    Stuck = 1,
    TotallyExhausted = 2,
    Finished = 3,
    UserCancelled = 4,
    FarJump = 5,
    Exhausted = 6
};
enum stepresult {
    NothingLeft = 0,
    Worked = 1,
    DidNotWork = 2
};

constexpr int ConstructRandomBit = 1;
constexpr int RipUpAllowedBit = 2;

class engine {
  public:
    int KludgeCount = 0;
    int GreatestDepthTraversed = 0;
    int Depth = 0;
    int MaxDepth = 0;
    int IterationCount = 0;
    std::vector<FlexSet> fsHorz, fsVert, fsCombo;
    std::vector<uint8_t> FlexCount;
    std::unique_ptr<action[]> ActionAtDepth;
    int start = 0, finish = 0;
    action *CurrentAction = nullptr;
    scanner Scanner;
    dupcheck DupMonitor;
    rejects RejMonitor;
    celllist OrphansList, TouchedCells, ActiveCluster, OldCellsTouched, ConstrainingCells, ConstrainedCells;
    // Membership marks of ConstrainingCells and ConstrainedCells, so that adding a cell that is
    // already listed costs no walk of the sorted list.
    std::vector<uint8_t> InConstraining, InConstrained;
    int NumCellsToFill = 1;
    int NumCellsFilled = 0;
    int ProgressInfo2 = 0;
    int Option_ConstructRandom = 0;
    int Option_RipUpAllowed = 0;

    static uint8_t SetBitCount[256];

    engine();
    ~engine();
    engine(const engine &) = delete;
    engine &operator=(const engine &) = delete;

    int ConstructCmd(int Options);
    void OpenTiersForLetters();
    // Places for the long theme words in the empty slots of their length: (word, slot) for each
    // word placed, longest first, each where the words crossing it keep the most ways to be made
    // (or at its place of the rank ThemeRanks gives it); together, the places that hold the most
    // of them. The grid and its letter sets are as they were afterwards.
    std::vector<std::pair<int, int>> PlanLongThemeWords(bool together);
    // Writes in the long theme words one by one, each at its best place, and holds their cells.
    // Placed together, more of them would be written in, but the fill around them fails more
    // often than the search's own trials place the word left out.
    void PlaceLongThemeWordsFirst();
    // A long theme word's place: the log of the words left to each crossing slot once it stands
    // there, summed; negative where it disagrees with a letter or leaves a crossing no word.
    double WeighThemePlace(const char *word, int s);
    // Writes the word's letters into the empty cells of slot s for a trial, with the letter sets
    // around it; returns the cells written, which EraseThemeTrial empties again.
    std::vector<int> WriteThemeTrial(const char *word, int s);
    // Finds the letter sets of slot s and of the slots crossing it again.
    void RestoreFlexibilitiesAround(int s);
    void EraseThemeTrial(const std::vector<int> &written, int s);
    // Every slot moves on to the next word tier and its letters are found again.
    void EscalateTier(bool troubledOnly = false);
    // The slot, and the one crossing it at the cell left without letters, ran out of letters
    // once more; a slot that did so TierConflictLimit times moves on a tier.
    void CountTierConflict(int Slotx);
    bool EveryTierIsOpen() const;
    std::vector<uint8_t> SlotTier;
    std::vector<uint16_t> SlotConflicts;
    long TierBestStep = 0;
    int TierBestFilled = 0;
    int ConstructIsolatedSection(int SeedCellx);
    int PuzzleWideDoAllForcedCells();

    int AssignmentList_DoIt();
    void AssignmentList_UndoIt();
    void Elective_PrepareAssignmentList(int Cellx);
    void Elective_RankByTier(int Cellx);
    void Elective_WeighLetters(int Cellx);
    char Elective_NextLetterInPseudoRandomSequence();
    int Elective_DoNextAssignment();
    void Elective_Action_UndoIt();
    void Forced_Action_UndoIt() { CurrentAction->ActionIdent = None; }
    void Theme_Action_UndoIt() { CurrentAction->ActionIdent = None; }
    void Forced_SearchAndPushForcedCells();
    int Forced_SearchEntireGridAndPushForcedCells();
    static char Forced_GetLetterFromFlexSet(FlexSet fs);

    void Depth_Incr();
    void Depth_Decr();

    void ConstrainingCells_Add(int Cellx);
    int ConstrainingCells_DeleteToLevel(int Level);
    void ConstrainingCells_ExpandList();
    void ConstrainingCells_Clear();

    void HighlightStuckCells();
    void HighlightStuckCell(int Cellx);

    void UserInterfaceDrawLetter(int Cellx) const;
    void UserInterfaceDrawLetterRestore(int Cellx) const { UserInterfaceDrawLetter(Cellx); }

    int Flexibilities_Update(slotlist &SlotList);
    void Flexibilities_Restore(slotlist &SlotList);
    int IsInSpellingDict(const char *word) { return Scanner.IsInLexicon(word); }
    int PassOnRejectedWord(const char *word) { return RejMonitor.ReceiveRejectedWord(word); }
    void PlanConstructionPath();

    // Cell choice, guidance and theme-word trials.
    void UpdateTouchedCells(int Cellx);
    int Farness(int Cellx1, int Cellx2) const;
    int Farness_Ring(int Cellx1, int Cellx2) const;
    void ComputeFlexCountForCell(int Cellx) { FlexCount[Cellx] = CountLetters(fsCombo[Cellx]); }
    int ComputeHeatFlexFactor(int Cellx);
    int ChooseFirstCellOfSection();
    int ChooseHighestFlexFactor(const celllist &List);
    int ChoiceOfCell(int SeedCellx);
    int GuideCell_MoveOutOfBigSlots(int Cellx) const;
    int GuideCell_JumpToLatestTouchedCell();
    void GuideCell_AddAllEmptyTouchedCells(int Cellx, celllist &OutputList) const;
    int CountOfEmptyUntouchedCells(int Slotx) const;
    int Theme_Action_CheckForAndPrepareIt(int Cellx);
    void Theme_SlotList_AddSelectedSlotsToList(int Cellx);
    int Theme_Assignment_AdvanceToNextQualifiedWordAndPushCellL();
    void Theme_Assignment_RemoveContraindicatedWord();
    void Theme_Action_UponBacktrack_CleanUpFailedTests();

    static int CountLetters(FlexSet fs) {
        return SetBitCount[fs & 255] + SetBitCount[(fs >> 8) & 255] + SetBitCount[(fs >> 16) & 255] +
               SetBitCount[fs >> 24];
    }
    // An open cell that lies in no slot is never filled by the search.
    static bool InSomeSlot(int Cellx);
};

// ---- Module state ----------------------------------------------------------------------

extern engine *Engine;
extern nodepool *NodePool;
extern TRVConstructInfoProc UIConstructInfo;
extern TRVRejectedWordsProc UISendRejectedWords;
extern TRVTraceProc UITraceCSide;
extern int UserCancel;
extern unsigned ConstructSeedBase; // the seed of attempt 0 without the random bit (5 unless set)
extern unsigned ConstructSeed;     // seed of a construction without the random bit
extern long ConstructionSteps;     // steps of the current (or last) construction, all sections
extern long ConstructionStepLimit; // a construction stops as cancelled at this many steps; 0: none
// The retries of a build that left theme words out may take together RetryStepFloor steps
// plus the first attempt's steps, of which at most RetryStepCeiling count.
constexpr long RetryStepFloor = 20000;
constexpr long RetryStepCeiling = 500000;
// A tiered construction (Make Puzzle's) fills every slot from the everyday words first (the
// word tiers of trv_scan: everyday, common, clued, every word). A slot whose letters keep
// running out (TierConflictLimit times) sees the next tier from then on, so that rarer words
// stand only where the better ones cannot; every slot moves on a tier when the search makes no
// progress for TierStallSteps steps, when a section runs out of choices, or when the rip-ups
// give up. Tiers never go back within a construction. A plain construction sees every word.
// The limits are variables so that tests can make them small.
extern bool TieredConstruction;
// The letters that keep the most of the better words possible are tried first (Make Puzzle's
// fills, also its repairs for theme words, which see every word).
extern bool RankLettersByTier;
// What a word of each tier counts for when the letters of a cell are weighed.
constexpr float LetterTierWeight[WordTiers] = {1.0f, 0.2f, 0.02f, 0.002f};
// Letters weighed alike within this share (up or down) are tried in the seed's order.
constexpr double LetterWeightSpread = 0.05;
// Where a tiered construction left the slots' tiers and their counts of running out, for the
// next start on the same grid to go on from.
extern std::vector<uint8_t> CarriedTiers;
extern std::vector<uint16_t> CarriedConflicts;
// Every construction starts again from its grid with the next seed each time it runs past
// RestartStepLimit steps (a variable so that tests can change it; 0: never); the limit doubles
// at each start. A search that wandered into a hard corner costs at most about as much again as
// the start that fills the grid, so the starts go on doubling rather than leaving the last one
// to run to the end (the last of RestartStarts, past 30 billion steps, does).
extern long RestartStepLimit;
// Make Puzzle's first fill writes the theme words of ThemeFirstLength letters or more into
// the grid before it fills the rest; ThemeFirstHeld lists the cells it held.
extern bool ThemeWordsFirst;
extern int ThemeFirstLength;
extern long ThemeFirstStepLimit; // the steps a fill around them may take
extern long ThemePlaceWeighings; // the places weighed while the words are placed together
// The places tried for the long theme words written in, one set after another, while the fill
// around them turns out impossible: the k-th number of a set puts the k-th longest word at its
// place of that rank (0 the best), past its last place leaving it to the search.
extern const std::vector<std::vector<int>> ThemePlaceRanks;
extern std::vector<int> ThemeRanks; // the set of the fill that runs
extern std::vector<int> ThemeFirstHeld;
constexpr int RestartStarts = 30;
extern long TierStallSteps;
extern int TierConflictLimit;
extern int TierCeiling; // the rarest tier a slot may move on to
// Make Puzzle's fill without theme words tries the common words alone, then the clued ones,
// each within this many steps per cell of the grid, before it sees every word (variables so
// that tests can change them; 0: that step is left out). Grids of more than TierLadderMaxCells
// cells go straight to every word.
extern long CommonTierStepsPerCell;
extern long CluedTierStepsPerCell;
extern long TierLadderMaxCells;
// A tiered search that runs past TieredStepsPerCell steps per cell of the grid (0: no limit)
// has wandered where the better words keep running out; the plain search, which sees every
// word alike, then fills the grid, and the polish makes its rarest slots better.
extern long TieredStepsPerCell;
extern int TierLastFactor; // ... times as often to move on to the words without a clue
// A theme word missing from the first complete fill (before any retry, and from a retry that
// placed more) is tried in at most RepairSlotsTried slots, the words within RepairReach words
// of it made again. The repairs together take at most RepairStepFloor steps plus the first
// attempt's steps, and one try at most a RepairShares-th of that.
constexpr long RepairStepFloor = 20000;
constexpr size_t RepairSlotsTried = 12;
constexpr int RepairReach = 2;
constexpr long RepairShares = 3;
// A complete fill is then polished: the slots holding the rarest words (clued words outside the
// common lists, and words without a clue) are made again, with the words crossing them, from the
// everyday words up; a change stands only when the grid's words get better. The polish takes at
// most PolishStepFloor steps plus the first attempt's steps (at most RetryStepCeiling of them),
// one try at most PolishTrySteps, and tries at most PolishSlotsTried slots.
constexpr long PolishStepFloor = 20000;
constexpr long PolishTrySteps = 40000;
extern size_t PolishSlotsTried; // a variable so that tests can turn the polish off
extern int InstanceCount;
constexpr int PersistentNewGuideCell = 1;
constexpr int AvoidPrematureThemeWordAssignment = 0;
constexpr int InstanceAssumeFocusFlag = -4;

// The engine's one pseudo-random generator (the letter order of the search).
void EngineSrand(unsigned seed);
int EngineRand(); // 0 .. 0x7FFFFFFF

#endif
