// trv_ngin.cpp - the construction search: forced cells, elective letters, theme-word
// actions, sections, rip-up and stuck-cell shading, and the engine's exported functions.
#include "trv_ngin.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <random>

#include "trv_grid.h"
#include "trv_wrds.h"

engine *Engine = nullptr;
nodepool *NodePool = nullptr;
TRVConstructInfoProc UIConstructInfo = nullptr;
TRVRejectedWordsProc UISendRejectedWords = nullptr;
TRVTraceProc UITraceCSide = nullptr;
int UserCancel = 0;
unsigned ConstructSeedBase = 5;
int LastFillTierCounts[WordTiers + 1] = {};
unsigned ConstructSeed = 5;
long ConstructionSteps = 0;
long ConstructionStepLimit = 0;
long RestartStepLimit = 60000;
size_t PolishSlotsTried = 16;
bool ThemeWordsFirst = false;
int ThemeFirstLength = 7;
long ThemeFirstStepLimit = 300000;
long ThemePlaceWeighings = 2000;
const std::vector<std::vector<int>> ThemePlaceRanks = {{}, {1}, {0, 1}, {0, 0, 1}, {2}, {1, 1}};
std::vector<int> ThemeRanks;
std::vector<int> ThemeFirstHeld;
bool TieredConstruction = false;
bool RankLettersByTier = false;
std::vector<uint8_t> CarriedTiers;
std::vector<uint16_t> CarriedConflicts;
long TierStallSteps = 300000;
int TierConflictLimit = 500;
int TierLastFactor = 4;
int TierCeiling = WordTiers - 1;
long CommonTierStepsPerCell = 600;
long CluedTierStepsPerCell = 2000;
// On 21 x 21 and up a search kept to fewer words seldom fills the grid within its budget: the
// two tries doubled Make Puzzle's time there and made the fill no more common.
long TierLadderMaxCells = 19 * 19;
// A tiered search's steps grow with the grid; one that runs past this many per cell seldom ends
// soon (one 21 x 21 took 15 million steps where the plain search took 130,000).
long TieredStepsPerCell = 8000;
int InstanceCount = 0;

uint8_t engine::SetBitCount[256];

namespace {

std::mt19937 RandomGenerator(5);

inline cell &C(int x) { return CELLS::Cell[x]; }
inline WSLOT &S(int s) { return WSLOTS::Slot[s]; }

// Letters as the run-time character classes see them (upper or lower case).
inline bool IsLetter(char code) { return std::isalpha(static_cast<unsigned char>(code)) != 0; }

// Writes a cell code the way every assignment of the search does.
void WriteCode(cell &c, char code) {
    if (c.letter != code) c.Displayed = 0;
    c.letter = code;
    c.IsBlocked = (code == Block || code == Edge || code == Removed) ? 1 : 0;
    if (c.IsBlocked) c.boxnumber = 0;
    if (code == Empty) c.IsFixed = 0;
}

int SlotSpellingThemeWord(int wn);
bool ThemeWordIsPlaceable(int wn);

// Theme word wn is long enough to be written in before the fill, the grid has a slot of its
// length, and it does not stand in the grid yet.
bool LongThemeWordWaiting(int wn) {
    return AlphaSize(ThmWds.Word(wn)) >= ThemeFirstLength && ThemeWordIsPlaceable(wn) &&
           SlotSpellingThemeWord(wn) == NoWord;
}

// The place of a cell in a slot that runs through it, counted from 0.
int SlotPosition(int Slotx, int Cellx) { return (Cellx - S(Slotx).xFirstCell) / S(Slotx).next; }

// A tiered construction while the scope lasts (also when the build throws).
// The theme words written in before the fill are let go when it ends.
struct TieredScope {
    TieredScope() {
        TieredConstruction = RankLettersByTier = true;
        ThemeFirstHeld.clear();
    }
    ~TieredScope() {
        TieredConstruction = RankLettersByTier = ThemeWordsFirst = false;
        for (int x : ThemeFirstHeld) C(x).IsFixed = 0;
        ThemeFirstHeld.clear();
    }
    TieredScope(const TieredScope &) = delete;
    TieredScope &operator=(const TieredScope &) = delete;
};

// A theme word whose letters are erased is no longer placed and may be tried again.
void UnplaceThemeWordsAt(int Slotx) {
    if (Slotx == NoWord) return;
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn)
        if (ThmWds.SlotxLocation(wn) == Slotx) ThmWds.SlotxLocation(wn, -1);
}

void ReportProgress(int steps, int filled, int toFill) {
    if (UIConstructInfo) UIConstructInfo(steps, filled * 100 / toFill);
}

} // namespace

void EngineSrand(unsigned seed) { RandomGenerator.seed(seed); }

int EngineRand() { return static_cast<int>(RandomGenerator() >> 1); }

bool engine::InSomeSlot(int Cellx) {
    const cell &c = C(Cellx);
    return c.xHorzWord != NoWord || c.xVertWord != NoWord;
}

// ---- The search state: made for the grid as it stands, freed after the build -----------

engine::engine() {
    start = Grid.Down + 1;
    finish = Grid.Down * Grid.Height + Grid.Width;
    MaxDepth = 2;
    for (int x = start; x <= finish; ++x)
        if (!C(x).IsBlocked) ++MaxDepth;
    fsHorz.assign(finish + 1, 0);
    fsVert.assign(finish + 1, 0);
    fsCombo.assign(finish + 1, 0);
    FlexCount.assign(finish + 1, 0);
    InConstraining.assign(finish + 1, 0);
    InConstrained.assign(finish + 1, 0);
    ActionAtDepth.reset(new (std::nothrow) action[MaxDepth + 1]);
    if (!ActionAtDepth) ErrorBox("Problem allocating memory in Engine constructor.");
    Scanner.fsHorz = fsHorz.data();
    Scanner.fsVert = fsVert.data();
    Scanner.fsCombo = fsCombo.data();
    SlotTier.assign(static_cast<size_t>(WSLOTS::NumberWords > 0 ? WSLOTS::NumberWords : 0),
                    static_cast<uint8_t>(WordTiers - 1));
    SlotConflicts.assign(SlotTier.size(), 0);
    Scanner.slotTier = SlotTier.empty() ? nullptr : SlotTier.data();
    for (int x = start; x <= finish; ++x) fsHorz[x] = fsVert[x] = AllLetters;
    for (int s = 0; s < WSLOTS::NumberWords; ++s) S(s).ThemeTest = 0;
    for (int b = 0; b < 256; ++b) {
        int n = 0;
        for (int v = b; v != 0; v >>= 1) n += v & 1;
        SetBitCount[b] = static_cast<uint8_t>(n);
    }
    CurrentAction = ActionAtDepth ? &ActionAtDepth[0] : nullptr;
}

engine::~engine() {
    TouchedCells.PurgeAllNodes();
    if (ActionAtDepth)
        for (int d = 0; d < MaxDepth; ++d) ActionAtDepth[d].ClearAction();
}

// ---- A build: every isolated section in turn, with progress and cancel -----------------

int engine::ConstructCmd(int Options) {
    KludgeCount = 0;
    Option_ConstructRandom = Options & ConstructRandomBit;
    Option_RipUpAllowed = (Options & RipUpAllowedBit) ? 1 : 0;
    if (Option_ConstructRandom)
        EngineSrand(
            static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    else
        EngineSrand(ConstructSeed);
    ConstructionSteps = 0;
    ThmWds.SetupBySize();

    slotlist all;
    // A tiered build starts with the best tier whose words agree with every slot as it stands,
    // or where the start before it on the same grid left the tiers.
    std::fill(SlotTier.begin(), SlotTier.end(), static_cast<uint8_t>(TieredConstruction ? 0 : TierCeiling));
    std::fill(SlotConflicts.begin(), SlotConflicts.end(), 0);
    if (TieredConstruction && CarriedTiers.size() == SlotTier.size()) {
        SlotTier = CarriedTiers;
        SlotConflicts = CarriedConflicts;
    }
    all.AddAllSlots();
    Flexibilities_Restore(all);
    if (ThemeWordsFirst) PlaceLongThemeWordsFirst();
    OpenTiersForLetters();
    TierBestFilled = 0;
    TierBestStep = 0;

    NumCellsToFill = 0;
    NumCellsFilled = 0;
    for (int x = start; x <= finish; ++x) {
        char code = C(x).letter;
        if (code == Empty) {
            if (InSomeSlot(x)) ++NumCellsToFill;
        } else if (IsLetter(code)) {
            ++NumCellsToFill;
            ++NumCellsFilled;
        }
    }
    if (NumCellsToFill < 1) NumCellsToFill = 1;
    ReportProgress(0, NumCellsFilled, NumCellsToFill);

    DupMonitor.PreloadExistingWords();
    RejMonitor.RequestRejectsList();
    ThmWds.ClearAllSlotxLocations();
    // A theme word already standing in the grid is placed: the trials do not try it again.
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn) {
        const int at = SlotSpellingThemeWord(wn);
        if (at != NoWord) ThmWds.SlotxLocation(wn, at);
    }
    PlanConstructionPath();

    // The cells that only one letter fits are written before the search. Where they leave a slot
    // no word of its tier, the slots that ran out move on a tier and the letters are written
    // again from the grid as it was, as the search does where it runs out.
    const std::vector<cell> unforced(CELLS::Cell, CELLS::Cell + CELLS::NumberCellRecords);
    const int filledBefore = NumCellsFilled;
    int State = PuzzleWideDoAllForcedCells();
    while (State == Exhausted && !EveryTierIsOpen()) {
        for (int x = start; x <= finish; ++x) {
            const bool drawn = C(x).letter != unforced[static_cast<size_t>(x)].letter;
            C(x) = unforced[static_cast<size_t>(x)];
            if (drawn) UserInterfaceDrawLetter(x);
        }
        NumCellsFilled = filledBefore;
        ActionAtDepth[0].ClearAction();
        ConstrainingCells_Clear();
        DupMonitor.PreloadExistingWords();
        EscalateTier(true);
        State = PuzzleWideDoAllForcedCells();
    }
    if (State == Exhausted) State = TotallyExhausted;
    int ExhaustedCount = 0;
    int seed = -1;
    while (State == Forward || State == Finished || State == FarJump || State == Exhausted) {
        TouchedCells.PurgeAllNodes();
        ActiveCluster.PurgeAllNodes();
        if (State != Exhausted) {
            seed = ChooseFirstCellOfSection();
            if (seed == -1) break;
            ConstrainingCells_Clear();
            ExhaustedCount = 0;
        }
        if (State == Exhausted) {
            // (The tiers stay: a section running out of choices is the search's usual way to
            // its rip-ups.)
            if (!Option_RipUpAllowed) {
                State = TotallyExhausted;
                break;
            }
            bool gaveUp = false;
            do {
                ++ExhaustedCount;
                if (ConstrainingCells_DeleteToLevel(ExhaustedCount) == TotallyExhausted) {
                    if (!EveryTierIsOpen()) {
                        EscalateTier();
                        ExhaustedCount = 0;
                        continue;
                    }
                    gaveUp = true;
                    break;
                }
            } while (PuzzleWideDoAllForcedCells() == Exhausted);
            if (gaveUp) {
                State = TotallyExhausted;
                break;
            }
        }
        for (int d = 0; d < MaxDepth; ++d) ActionAtDepth[d].ClearAction();
        State = ConstructIsolatedSection(seed);
    }
    if (State == TotallyExhausted || State == Exhausted) HighlightStuckCells();

    ConstrainingCells_Clear();
    ThmWds.SetupBySizeInvalidate();
    SavedState = 0;
    if (TieredConstruction) {
        CarriedTiers = SlotTier;
        CarriedConflicts = SlotConflicts;
    }
    return State;
}

bool engine::EveryTierIsOpen() const {
    return std::all_of(SlotTier.begin(), SlotTier.end(), [](uint8_t t) { return t >= TierCeiling; });
}

// A slot whose letters no word of its tier spells (letters given by the user, or theme words
// written in first) moves on until one does; then, while some cell is left without a letter the
// words across and down share, both its slots move on. Every slot moves on only when that is
// not enough.
void engine::OpenTiersForLetters() {
    if (EveryTierIsOpen()) return;
    const bool isDown = true;
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        const WSLOT &w = S(s);
        for (;;) {
            Scanner.ComputeFlexibility(s);
            bool spelled = true;
            int x = w.xFirstCell;
            for (int i = 0; i < w.Length && spelled; ++i, x += w.next)
                spelled = ((w.next != 1) == isDown ? fsVert[x] : fsHorz[x]) != 0;
            if (spelled || SlotTier[static_cast<size_t>(s)] >= TierCeiling) break;
            ++SlotTier[static_cast<size_t>(s)];
        }
    }
    slotlist all;
    for (int round = 0; round < WordTiers; ++round) {
        all.AddAllSlots();
        Flexibilities_Restore(all);
        bool moved = false;
        for (int x = start; x <= finish; ++x) {
            if (C(x).IsBlocked || !InSomeSlot(x) || fsCombo[x] != 0) continue;
            for (int slot : {static_cast<int>(C(x).xHorzWord), static_cast<int>(C(x).xVertWord)})
                if (slot != NoWord && SlotTier[static_cast<size_t>(slot)] < TierCeiling) {
                    ++SlotTier[static_cast<size_t>(slot)];
                    moved = true;
                }
        }
        if (!moved) break;
    }
    all.AddAllSlots();
    while (!EveryTierIsOpen() && !Flexibilities_Update(all)) {
        for (auto &t : SlotTier) t = static_cast<uint8_t>(std::min(t + 1, TierCeiling));
        all.AddAllSlots();
    }
    all.AddAllSlots();
    Flexibilities_Restore(all);
}

void engine::RestoreFlexibilitiesAround(int s) {
    const WSLOT &w = S(s);
    slotlist touched;
    int x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next)
        touched.AddNodeSortedUnique(w.next == 1 ? C(x).xVertWord : C(x).xHorzWord);
    touched.AddNodeSortedUnique(s);
    Flexibilities_Restore(touched);
}

namespace {

// Writes the word's letters into the empty cells of slot s, leaving the letter sets as they
// are; returns the cells written.
std::vector<int> WriteLetters(const char *word, int s) {
    const WSLOT &w = S(s);
    std::vector<int> written;
    int x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next)
        if (C(x).letter == Empty) {
            C(x).letter = word[i];
            written.push_back(x);
        }
    return written;
}

} // namespace

std::vector<int> engine::WriteThemeTrial(const char *word, int s) {
    std::vector<int> written = WriteLetters(word, s);
    RestoreFlexibilitiesAround(s);
    return written;
}

void engine::EraseThemeTrial(const std::vector<int> &written, int s) {
    for (int x : written) C(x).letter = Empty;
    RestoreFlexibilitiesAround(s);
}

double engine::WeighThemePlace(const char *word, int s) {
    const WSLOT &w = S(s);
    // The word must agree with the letters there and with what the crossings allow.
    int x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next) {
        const cell &c = C(x);
        const bool fits = c.letter == Empty ? (fsCombo[x] & fsBitPositionOfOneLetter[word[i] & 31]) != 0
                                            : mychricmp(static_cast<unsigned char>(c.letter),
                                                        static_cast<unsigned char>(word[i])) == 0;
        if (!fits) return -1;
    }
    const std::vector<int> written = WriteLetters(word, s);
    double score = 0;
    x = w.xFirstCell;
    for (int i = 0; i < w.Length && score >= 0; ++i, x += w.next) {
        const int crossing = w.next == 1 ? C(x).xVertWord : C(x).xHorzWord;
        if (crossing == NoWord) continue;
        if (Scanner.ComputeFlexibility(crossing) == 0)
            score = -1;
        else
            score += std::log(1.0 + static_cast<double>(Scanner.sWord.totalfits));
    }
    // The weighing changed the crossings' letter sets: they are found again without the word.
    EraseThemeTrial(written, s);
    return score;
}

// Long theme words go into the grid before the fill, each where the words crossing it keep the
// most ways to be made, so that the fill is built around them rather than leaving no room for
// them. A word goes only where every crossing slot still has words that fit (with every
// word of the dictionary); PlaceLongThemeWordsFirst holds the cells it writes, and
// ThemeFirstHeld lists them for the caller to let go after the build.
std::vector<std::pair<int, int>> engine::PlanLongThemeWords(bool together) {
    std::vector<int> order;
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn)
        if (LongThemeWordWaiting(wn)) order.push_back(wn);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return AlphaSize(ThmWds.Word(a)) > AlphaSize(ThmWds.Word(b)); });
    // Every word is seen while the places are weighed.
    const std::vector<uint8_t> tiers = SlotTier;
    std::fill(SlotTier.begin(), SlotTier.end(), static_cast<uint8_t>(WordTiers - 1));
    slotlist all;
    all.AddAllSlots();
    Flexibilities_Restore(all);
    std::vector<char> holdsTheme(static_cast<size_t>(WSLOTS::NumberWords), 0);
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn) {
        const int at = SlotSpellingThemeWord(wn);
        if (at != NoWord) holdsTheme[static_cast<size_t>(at)] = 1;
    }

    // Each word's places are tried best first (the most words left to the slots crossing it),
    // so the first plan is the one placing the words one by one. Together, the plan may put a
    // word elsewhere: the best place of the longest word can leave the next one none at all,
    // where another place holds both; it is then the first plan found that holds the most. The
    // weighings are bounded.
    std::vector<int> current(order.size(), NoWord), best = current;
    int placed = 0, bestPlaced = -1;
    long weighings = 0;
    auto search = [&](auto &self, size_t i) -> void {
        if (bestPlaced == static_cast<int>(order.size())) return;
        if (i == order.size()) {
            if (placed > bestPlaced) {
                best = current;
                bestPlaced = placed;
            }
            return;
        }
        if (placed + static_cast<int>(order.size() - i) <= bestPlaced) return;
        const char *word = ThmWds.Word(order[i]);
        const int len = AlphaSize(word);
        std::vector<std::pair<double, int>> places;
        for (int s = 0; s < WSLOTS::NumberWords && weighings < ThemePlaceWeighings; ++s) {
            if (S(s).Length != len || holdsTheme[static_cast<size_t>(s)]) continue;
            ++weighings;
            const double score = WeighThemePlace(word, s);
            if (score >= 0) places.emplace_back(score, s);
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        if (!together) {
            // One place only: the rank-th best (the best unless a rank is given), or none.
            const size_t rank = i < ThemeRanks.size() ? static_cast<size_t>(ThemeRanks[i]) : 0;
            if (rank < places.size())
                places = {places[rank]};
            else
                places.clear();
        }
        for (const auto &place : places) {
            const int s = place.second;
            const std::vector<int> written = WriteThemeTrial(word, s);
            holdsTheme[static_cast<size_t>(s)] = 1;
            current[i] = s;
            ++placed;
            self(self, i + 1);
            --placed;
            current[i] = NoWord;
            holdsTheme[static_cast<size_t>(s)] = 0;
            EraseThemeTrial(written, s);
        }
        if (together || places.empty()) self(self, i + 1); // the word left out
    };
    search(search, 0);
    SlotTier = tiers;
    Flexibilities_Restore(all);
    std::vector<std::pair<int, int>> plan;
    for (size_t i = 0; i < order.size(); ++i)
        if (best[i] != NoWord) plan.emplace_back(order[i], best[i]);
    return plan;
}

void engine::PlaceLongThemeWordsFirst() {
    for (const auto &[wn, s] : PlanLongThemeWords(false)) {
        const char *word = ThmWds.Word(wn);
        const WSLOT &w = S(s);
        int x = w.xFirstCell;
        for (int k = 0; k < w.Length; ++k, x += w.next) {
            cell &c = C(x);
            if (!c.IsFixed) {
                c.IsFixed = 1;
                ThemeFirstHeld.push_back(x);
            }
            if (c.letter == Empty) {
                WriteCode(c, word[k]);
                c.FontColor = w.next == 1 ? ccThemeHorz : ccThemeVert;
                UserInterfaceDrawLetter(x);
            }
        }
        RestoreFlexibilitiesAround(s);
    }
}

void engine::EscalateTier(bool troubledOnly) {
    // The slots that ran out of letters most often since the last move, else every slot.
    const uint16_t most =
        SlotConflicts.empty() ? 0 : *std::max_element(SlotConflicts.begin(), SlotConflicts.end());
    for (size_t s = 0; s < SlotTier.size(); ++s) {
        if (troubledOnly && most > 0 && 2 * SlotConflicts[s] < most) continue;
        SlotTier[s] = static_cast<uint8_t>(std::min(SlotTier[s] + 1, TierCeiling));
        SlotConflicts[s] = 0;
    }
    slotlist all;
    all.AddAllSlots();
    Flexibilities_Restore(all);
    TierBestFilled = NumCellsFilled;
    TierBestStep = ConstructionSteps;
}

// ---- One section: forward, back and stuck, depth by depth ------------------------------

int engine::ConstructIsolatedSection(int SeedCellx) {
    for (int s = 0; s < WSLOTS::NumberWords; ++s)
        if (S(s).ThemeTest != 0) S(s).ThemeTest = 0;
    Depth = 1;
    GreatestDepthTraversed = 0;
    CurrentAction = &ActionAtDepth[1];
    IterationCount = 0;
    int st = Forward;
    int seed = SeedCellx;

    while (st == Forward || st == Stuck) {
        if (Depth >= MaxDepth) {
            // Every depth fills at least one cell, so this cannot happen in a sound grid;
            // stop rather than run past the action records.
            ErrorBox("Depth is exceeding allocated memory.");
            return TotallyExhausted;
        }
        if (st == Forward) {
            Forced_SearchAndPushForcedCells();
            int c = ChoiceOfCell(seed);
            seed = -1;
            if (c == -5) {
                st = FarJump;
            } else if (c == -1) {
                st = Finished;
            } else {
                if (CurrentAction->IsEmpty() && Theme_Action_CheckForAndPrepareIt(c))
                    Theme_Assignment_AdvanceToNextQualifiedWordAndPushCellL();
                if (CurrentAction->IsEmpty()) Elective_PrepareAssignmentList(c);
                if (CurrentAction->IsEmpty()) {
                    st = Stuck;
                    Theme_Action_UponBacktrack_CleanUpFailedTests();
                    Depth_Decr();
                } else if (AssignmentList_DoIt()) {
                    Depth_Incr();
                } else {
                    st = Stuck;
                }
            }
        } else {
            switch (CurrentAction->ActionIdent) {
            case Theme: {
                Theme_Assignment_RemoveContraindicatedWord();
                int r = NothingLeft;
                if (Theme_Assignment_AdvanceToNextQualifiedWordAndPushCellL()) {
                    if (AssignmentList_DoIt()) {
                        r = Worked;
                    } else {
                        Theme_Assignment_RemoveContraindicatedWord();
                        r = DidNotWork;
                    }
                }
                if (r == Worked) {
                    st = Forward;
                    Depth_Incr();
                } else if (r == NothingLeft) {
                    Theme_Action_UndoIt();
                    int c = ChoiceOfCell(-1);
                    Elective_PrepareAssignmentList(c);
                    if (CurrentAction->IsEmpty()) {
                        Theme_Action_UponBacktrack_CleanUpFailedTests();
                        Depth_Decr();
                    } else if (AssignmentList_DoIt()) {
                        st = Forward;
                        Depth_Incr();
                    }
                }
                break;
            }
            case Elective: {
                int r = Elective_DoNextAssignment();
                if (r == NothingLeft) {
                    Elective_Action_UndoIt();
                    Theme_Action_UponBacktrack_CleanUpFailedTests();
                    Depth_Decr();
                } else if (r == Worked) {
                    st = Forward;
                    Depth_Incr();
                }
                break;
            }
            case Forced:
                AssignmentList_UndoIt();
                Forced_Action_UndoIt();
                Theme_Action_UponBacktrack_CleanUpFailedTests();
                Depth_Decr();
                break;
            default:
                // Only an action with work in it can be stuck; anything else ends the depth.
                Theme_Action_UponBacktrack_CleanUpFailedTests();
                Depth_Decr();
                break;
            }
        }
        if (st == Stuck && Depth == 0) st = Exhausted;
        ++IterationCount;
        ++ConstructionSteps;
        if (!EveryTierIsOpen()) {
            if (NumCellsFilled > TierBestFilled) {
                TierBestFilled = NumCellsFilled;
                TierBestStep = ConstructionSteps;
            } else if (ConstructionSteps - TierBestStep > TierStallSteps) {
                EscalateTier(true);
            }
        }
        ProgressInfo2 = IterationCount;
        ReportProgress(IterationCount, NumCellsFilled, NumCellsToFill);
        if (UserCancel || (ConstructionStepLimit > 0 && ConstructionSteps >= ConstructionStepLimit))
            st = UserCancelled;
    }
    return st;
}

// ---- Cells with only one letter left, pushed before any choice -------------------------

char engine::Forced_GetLetterFromFlexSet(FlexSet fs) {
    for (int bit = 30; bit >= 5; --bit)
        if (fs & (1u << bit)) return static_cast<char>('A' + (30 - bit));
    return 0;
}

void engine::Forced_SearchAndPushForcedCells() {
    bool pushed = false;
    bool stuck = false;
    for (int n = TouchedCells.top; n != 0; n = Node(n).Next) {
        int x = Node(n).Index;
        if (C(x).letter != Empty) continue;
        ComputeFlexCountForCell(x);
        if (FlexCount[x] == 0) {
            stuck = true;
        } else if (FlexCount[x] == 1) {
            CurrentAction->Push(x, Forced_GetLetterFromFlexSet(fsCombo[x]));
            pushed = true;
        }
    }
    if (pushed) CurrentAction->ActionIdent = Forced;
    if (stuck) ErrorBox("Forced_SearchAndPushForcedCells detected a stuck cell.");
}

int engine::Forced_SearchEntireGridAndPushForcedCells() {
    int answer = 2;
    for (int x = start; x <= finish; ++x) {
        if (C(x).letter != Empty || !InSomeSlot(x)) continue;
        ComputeFlexCountForCell(x);
        if (FlexCount[x] == 0) return 0;
        if (FlexCount[x] == 1) {
            CurrentAction->Push(x, Forced_GetLetterFromFlexSet(fsCombo[x]));
            answer = 3;
        }
    }
    if (answer == 3) CurrentAction->ActionIdent = Forced;
    return answer;
}

int engine::PuzzleWideDoAllForcedCells() {
    Depth = 1;
    CurrentAction = &ActionAtDepth[0];
    int r = Forced_SearchEntireGridAndPushForcedCells();
    bool ok = true;
    while (r == 3) {
        ok = AssignmentList_DoIt() != 0;
        CurrentAction->PurgeAllNodes();
        if (!ok) break;
        r = Forced_SearchEntireGridAndPushForcedCells();
    }
    return (r == 0 || !ok) ? Exhausted : Forward;
}

// ---- Placing and taking back the letters of one choice ---------------------------------

int engine::AssignmentList_DoIt() {
    action &a = *CurrentAction;
    bool across = true;
    if (a.ActionIdent == Theme) {
        int first = a.top;
        int second = first ? Node(first).Next : 0;
        int c1 = Node(first).Index;
        if (second != 0) {
            int c2 = Node(second).Index;
            if ((C(c1).xVertWord != NoWord && C(c1).xVertWord == C(c2).xVertWord) ||
                C(c1).xHorzWord == NoWord)
                across = false;
        }
    }
    slotlist changed;
    while (!a.IsEmpty()) {
        int n = a.top;
        int x = Node(n).Index;
        char letter = Node(n).Letter;
        a.Pop();
        cell &c = C(x);
        a.RestoreList.Push(x, c.letter, c.FontColor, static_cast<int16_t>(c.AssignDepth));
        c.FontColor = a.ActionIdent == Theme ? (across ? ccThemeHorz : ccThemeVert) : 0;
        if (c.letter == Empty && IsLetter(letter)) ++NumCellsFilled;
        WriteCode(c, letter);
        c.AssignDepth = Depth;
        UpdateTouchedCells(x);
        ConstrainingCells_Add(x);
        int dup =
            (DupMonitor.IsDuplicateWord(c.xHorzWord) != 0) + (DupMonitor.IsDuplicateWord(c.xVertWord) != 0);
        if (dup != 0 || RejMonitor.IsAnIntersectingWordOnRejectionList(x) != 0) {
            a.PurgeAllNodes();
            return 0;
        }
        UserInterfaceDrawLetter(x);
        changed.AddNodeSortedUnique(c.xHorzWord);
        changed.AddNodeSortedUnique(c.xVertWord);
    }
    return Flexibilities_Update(changed);
}

void engine::AssignmentList_UndoIt() {
    action &a = *CurrentAction;
    slotlist changed;
    while (!a.RestoreList.IsEmpty()) {
        listnode saved = Node(a.RestoreList.top);
        a.RestoreList.Pop();
        int x = saved.Index;
        cell &c = C(x);
        if (IsLetter(c.letter) && saved.Letter == Empty) --NumCellsFilled;
        DupMonitor.IfWordIsComplete_RemoveItFromList(c.xHorzWord);
        DupMonitor.IfWordIsComplete_RemoveItFromList(c.xVertWord);
        WriteCode(c, saved.Letter);
        c.FontColor = saved.ccColor & 15;
        c.AssignDepth = saved.Int16;
        UserInterfaceDrawLetterRestore(x);
        if (saved.Letter == Empty) UpdateTouchedCells(x);
        changed.AddNodeSortedUnique(c.xHorzWord);
        changed.AddNodeSortedUnique(c.xVertWord);
    }
    Flexibilities_Restore(changed);
}

// ---- Choosing a letter for a cell with several possible --------------------------------

void engine::Elective_PrepareAssignmentList(int Cellx) {
    if (Cellx < 0 || CountLetters(fsCombo[Cellx]) < 2) return;
    action &a = *CurrentAction;
    a.ElectiveCells = fsCombo[Cellx];
    for (FlexSet &t : a.ElectiveTiers) t = AllLetters;
    a.Weighted = false;
    if (RankLettersByTier) Elective_WeighLetters(Cellx);
    char letter = Elective_NextLetterInPseudoRandomSequence();
    a.ActionIdent = Elective;
    a.Push(Cellx, letter);
}

void engine::Elective_RankByTier(int Cellx) {
    // The letters that keep a word of a better tier possible across and down come first.
    action &a = *CurrentAction;
    FlexSet across[WordTiers], down[WordTiers];
    TierLettersAt(C(Cellx).xHorzWord,
                  C(Cellx).xHorzWord == NoWord ? -1 : SlotPosition(C(Cellx).xHorzWord, Cellx), across);
    TierLettersAt(C(Cellx).xVertWord,
                  C(Cellx).xVertWord == NoWord ? -1 : SlotPosition(C(Cellx).xVertWord, Cellx), down);
    for (int t = 0; t < WordTiers; ++t) a.ElectiveTiers[t] = across[t] & down[t];
}

// Each letter is weighed by the words it leaves across and down, a word of a rarer tier counting
// for less: the letter that keeps the most everyday words on both sides comes first, so that the
// search heads for fills of better words instead of trying every letter of a tier alike. (The
// log of the product: a letter that leaves one side almost nothing is weighed low.)
void engine::Elective_WeighLetters(int Cellx) {
    action &a = *CurrentAction;
    float across[32], down[32];
    const int h = C(Cellx).xHorzWord, v = C(Cellx).xVertWord;
    const bool hasA = h != NoWord && LetterWeightsAt(h, SlotPosition(h, Cellx), LetterTierWeight, across);
    const bool hasD = v != NoWord && LetterWeightsAt(v, SlotPosition(v, Cellx), LetterTierWeight, down);
    if (!hasA && !hasD) {
        Elective_RankByTier(Cellx);
        return;
    }
    for (int c = 0; c < 32; ++c)
        a.LetterWeight[c] = (hasA ? std::log1p(across[c]) : 0.0f) + (hasD ? std::log1p(down[c]) : 0.0f);
    a.Weighted = true;
}

char engine::Elective_NextLetterInPseudoRandomSequence() {
    uint32_t &set = CurrentAction->ElectiveCells;
    if (CountLetters(set) == 0) return 0;
    if (CurrentAction->Weighted) {
        int best = -1;
        double bestScore = -1;
        for (int bit = 30; bit >= 5; --bit) {
            if (!(set & (1u << bit))) continue;
            const int code = 31 - bit;
            // A little noise, so that the seeds (and the helper processes) try different fills.
            const double noise = (EngineRand() % 1024) / 1024.0;
            const double score = CurrentAction->LetterWeight[code] *
                                 (1.0 - LetterWeightSpread + 2 * LetterWeightSpread * noise);
            if (score > bestScore) {
                best = bit;
                bestScore = score;
            }
        }
        set &= ~(1u << best);
        return static_cast<char>('A' + (30 - best));
    }
    // A random letter of the best tier that has one left.
    uint32_t choice = set;
    for (int t = 0; t < WordTiers; ++t)
        if ((set & CurrentAction->ElectiveTiers[t]) != 0) {
            choice = set & CurrentAction->ElectiveTiers[t];
            break;
        }
    int k = EngineRand() % CountLetters(choice);
    for (int bit = 30; bit >= 5; --bit) {
        if (!(choice & (1u << bit))) continue;
        if (k-- == 0) {
            set &= ~(1u << bit);
            return static_cast<char>('A' + (30 - bit));
        }
    }
    return 0;
}

int engine::Elective_DoNextAssignment() {
    action &a = *CurrentAction;
    int x = Node(a.RestoreList.top).Index;
    char letter = Elective_NextLetterInPseudoRandomSequence();
    if (letter == 0) return NothingLeft;
    cell &c = C(x);
    DupMonitor.IfWordIsComplete_RemoveItFromList(c.xHorzWord);
    DupMonitor.IfWordIsComplete_RemoveItFromList(c.xVertWord);
    WriteCode(c, Empty);
    {
        slotlist both;
        both.AddNodeSortedUnique(c.xHorzWord);
        both.AddNodeSortedUnique(c.xVertWord);
        Flexibilities_Update(both);
    }
    WriteCode(c, letter);
    int dup = (DupMonitor.IsDuplicateWord(c.xHorzWord) != 0) + (DupMonitor.IsDuplicateWord(c.xVertWord) != 0);
    if (dup != 0 || RejMonitor.IsAnIntersectingWordOnRejectionList(x) != 0) return DidNotWork;
    UserInterfaceDrawLetter(x);
    slotlist both;
    both.AddNodeSortedUnique(c.xHorzWord);
    both.AddNodeSortedUnique(c.xVertWord);
    return Flexibilities_Update(both) ? Worked : DidNotWork;
}

void engine::Elective_Action_UndoIt() {
    action &a = *CurrentAction;
    listnode saved = Node(a.RestoreList.top);
    a.RestoreList.Pop();
    int x = saved.Index;
    cell &c = C(x);
    c.FontColor = saved.ccColor & 15;
    a.ActionIdent = None;
    if (IsLetter(c.letter) && saved.Letter == Empty) --NumCellsFilled;
    DupMonitor.IfWordIsComplete_RemoveItFromList(c.xHorzWord);
    DupMonitor.IfWordIsComplete_RemoveItFromList(c.xVertWord);
    WriteCode(c, saved.Letter);
    c.AssignDepth = saved.Int16;
    UserInterfaceDrawLetterRestore(x);
    if (saved.Letter == Empty) UpdateTouchedCells(x);
    slotlist both;
    both.AddNodeSortedUnique(c.xHorzWord);
    both.AddNodeSortedUnique(c.xVertWord);
    Flexibilities_Restore(both);
}

// ---- The depth of the search and its choices -------------------------------------------

void engine::Depth_Incr() {
    int16_t guide = CurrentAction->GuidanceCellx;
    ++Depth;
    if (Depth > GreatestDepthTraversed) GreatestDepthTraversed = Depth;
    CurrentAction = &ActionAtDepth[Depth];
    CurrentAction->GuidanceCellx = guide;
}

void engine::Depth_Decr() {
    int16_t guide = CurrentAction->GuidanceCellx;
    do {
        --Depth;
        CurrentAction = &ActionAtDepth[Depth];
    } while (Depth > 0 && CurrentAction->ActionIdent == None);
    if (PersistentNewGuideCell) CurrentAction->GuidanceCellx = guide;
}

// ---- Rip-up: erasing the letters near a stuck cell that constrain it -------------------

void engine::ConstrainingCells_Add(int Cellx) {
    if (!InConstrained[Cellx]) {
        InConstrained[Cellx] = 1;
        ConstrainedCells.AddNodeSortedUnique(Cellx);
    }
    const cell &c = C(Cellx);
    for (int s : {static_cast<int>(c.xHorzWord), static_cast<int>(c.xVertWord)}) {
        if (s == NoWord) continue;
        const WSLOT &w = S(s);
        int x = w.xFirstCell;
        for (int i = 0; i < w.Length; ++i, x += w.next)
            if (C(x).letter != Empty && !InConstraining[x]) {
                InConstraining[x] = 1;
                ConstrainingCells.AddNodeSortedUnique(x);
            }
    }
}

void engine::ConstrainingCells_Clear() {
    for (int n = ConstrainingCells.top; n != 0; n = Node(n).Next) InConstraining[Node(n).Index] = 0;
    for (int n = ConstrainedCells.top; n != 0; n = Node(n).Next) InConstrained[Node(n).Index] = 0;
    ConstrainingCells.PurgeAllNodes();
    ConstrainedCells.PurgeAllNodes();
}

void engine::ConstrainingCells_ExpandList() {
    celllist expanded;
    for (int n = ConstrainingCells.top; n != 0; n = Node(n).Next) {
        const cell &c = C(Node(n).Index);
        for (int s : {static_cast<int>(c.xHorzWord), static_cast<int>(c.xVertWord)}) {
            if (s == NoWord) continue;
            const WSLOT &w = S(s);
            int x = w.xFirstCell;
            for (int i = 0; i < w.Length; ++i, x += w.next) expanded.AddNodeSortedUnique(x);
        }
    }
    for (int n = ConstrainingCells.top; n != 0; n = Node(n).Next) InConstraining[Node(n).Index] = 0;
    ConstrainingCells.PurgeAllNodes();
    ConstrainingCells.top = expanded.top;
    expanded.top = 0;
    for (int n = ConstrainingCells.top; n != 0; n = Node(n).Next) InConstraining[Node(n).Index] = 1;
}

int engine::ConstrainingCells_DeleteToLevel(int Level) {
    if (Level == 7) ConstrainingCells_ExpandList();
    celllist marked;
    for (int n = ConstrainingCells.top; n != 0; n = Node(n).Next) {
        int x = Node(n).Index;
        if (C(x).letter == Empty) continue;
        for (int m = ConstrainedCells.top; m != 0; m = Node(m).Next) {
            if (Farness_Ring(x, Node(m).Index) <= Level) {
                marked.Push(x);
                break;
            }
        }
    }
    slotlist changed;
    while (!marked.IsEmpty()) {
        int x = marked.Pop();
        cell &c = C(x);
        if (c.letter == Empty || c.IsFixed) continue;
        DupMonitor.IfWordIsComplete_RemoveItFromList(c.xHorzWord);
        DupMonitor.IfWordIsComplete_RemoveItFromList(c.xVertWord);
        UnplaceThemeWordsAt(c.xHorzWord);
        UnplaceThemeWordsAt(c.xVertWord);
        WriteCode(c, Empty);
        --NumCellsFilled;
        c.AssignDepth = Depth;
        UserInterfaceDrawLetter(x);
        changed.AddNodeSortedUnique(c.xHorzWord);
        changed.AddNodeSortedUnique(c.xVertWord);
    }
    Flexibilities_Restore(changed);
    return Level < 8 ? Exhausted : TotallyExhausted;
}

// ---- The stuck area shown when a build fails -------------------------------------------

void engine::HighlightStuckCell(int Cellx) {
    // Spreads the stuck area through the lettered cells of the slots, without recursion.
    celllist todo;
    todo.Push(Cellx);
    while (!todo.IsEmpty()) {
        int x = todo.Pop();
        cell &c = C(x);
        if (!c.IsStuckArea) {
            c.IsStuckArea = 1;
            c.Displayed = 0;
        }
        CELLS::StuckAreaShowing = 1;
        for (int s : {static_cast<int>(c.xHorzWord), static_cast<int>(c.xVertWord)}) {
            if (s == NoWord) continue;
            const WSLOT &w = S(s);
            int y = w.xFirstCell;
            for (int i = 0; i < w.Length; ++i, y += w.next) {
                cell &d = C(y);
                if (d.letter != Empty && !d.IsStuckArea) {
                    d.IsStuckArea = 1;
                    d.Displayed = 0;
                    todo.Push(y);
                }
            }
        }
    }
}

void engine::HighlightStuckCells() {
    for (int x = start; x <= finish; ++x)
        if (!C(x).IsBlocked && InSomeSlot(x) && CountLetters(fsCombo[x]) == 0) HighlightStuckCell(x);
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        const WSLOT &w = S(s);
        int stuck = 0;
        int x = w.xFirstCell;
        for (int i = 0; i < w.Length; ++i, x += w.next) stuck += C(x).IsStuckArea;
        if (2 * stuck <= w.Length) continue;
        x = w.xFirstCell;
        for (int i = 0; i < w.Length; ++i, x += w.next) {
            cell &c = C(x);
            if (c.letter == Empty && !c.IsStuckArea) {
                c.IsStuckArea = 1;
                c.Displayed = 0;
            }
        }
    }
    for (int x = start; x <= finish; ++x) {
        cell &c = C(x);
        if (c.IsStuckArea && c.IsFixed && !c.IsStuckCell) {
            c.IsStuckCell = 1;
            c.Displayed = 0;
        }
    }
}

// ---- Helpers ---------------------------------------------------------------------------

void engine::UserInterfaceDrawLetter(int Cellx) const {
    int row = Cellx / Grid.Down;
    int column = Cellx % Grid.Down;
    CallDraw(UIDrawCellLetter, row, column);
    CallDraw(UIDrawCellNumber, row, column);
}

int engine::Flexibilities_Update(slotlist &SlotList) {
    while (!SlotList.IsEmpty()) {
        int s = SlotList.Pop();
        if (s == NoWord) continue;
        if (!Scanner.ComputeFlexibility(s)) {
            SlotList.PurgeAllNodes();
            CountTierConflict(s);
            return 0;
        }
    }
    return 1;
}

void engine::CountTierConflict(int Slotx) {
    if (SlotTier.empty() || Slotx < 0 || Slotx >= static_cast<int>(SlotTier.size())) return;
    int crossing = NoWord;
    if (Scanner.FailedCell >= start && Scanner.FailedCell <= finish) {
        const cell &c = C(Scanner.FailedCell);
        crossing = c.xHorzWord == Slotx ? c.xVertWord : c.xHorzWord;
    }
    for (int s : {Slotx, crossing}) {
        if (s == NoWord || SlotTier[static_cast<size_t>(s)] >= TierCeiling) continue;
        // Words without a clue are the last resort: a slot runs out of clued words for longer.
        const int limit = SlotTier[static_cast<size_t>(s)] + 2 >= WordTiers
                              ? TierConflictLimit * TierLastFactor
                              : TierConflictLimit;
        if (++SlotConflicts[static_cast<size_t>(s)] < limit) continue;
        // The slot's letters widen when the caller finds them again (it takes back the letters
        // that failed and recomputes the slots they touched).
        ++SlotTier[static_cast<size_t>(s)];
        SlotConflicts[static_cast<size_t>(s)] = 0;
    }
}

void engine::Flexibilities_Restore(slotlist &SlotList) {
    while (!SlotList.IsEmpty()) {
        int s = SlotList.Pop();
        if (s != NoWord) Scanner.ComputeFlexibility(s);
    }
}

void engine::PlanConstructionPath() {
    for (int row = 1; row <= Grid.Height; ++row)
        for (int column = 1; column <= Grid.Width; ++column)
            Grid.At(column, row).Heat = Grid.ComputeOneHotSpot(column, row, 2100);
}

// ---- Exports ---------------------------------------------------------------------------

namespace {

void DestroyEngine() {
    delete Engine;
    Engine = nullptr;
    delete NodePool;
    NodePool = nullptr;
}

// The node pool and the engine for the current grid: 1, or 0 when they could not be made.
int CreateEngine() {
    UserCancel = 0;
    try {
        DestroyEngine();
        if (!Grid.HasCells()) return 0;
        try {
            NodePool = new nodepool(5 * Grid.LastIndex());
        } catch (const std::bad_alloc &) {
            ErrorBox("Caught an exception when allocating memory for NodePool.");
            NodePool = nullptr;
            return 0;
        }
        if (!nodepool::Ok()) {
            delete NodePool;
            NodePool = nullptr;
        }
        if (NodePool) {
            try {
                Engine = new engine;
            } catch (const std::bad_alloc &) {
                ErrorBox("Caught an exception when allocating memory");
                DestroyEngine();
                return 0;
            } catch (const NodePoolFull &) {
                DestroyEngine();
                return 0;
            }
            if (!Engine->ActionAtDepth) {
                DestroyEngine();
                return 0;
            }
        }
        if (!NodePool || !Engine) {
            ErrorBox("Some are NULL");
            DestroyEngine();
            return 0;
        }
        return 1;
    } catch (...) {
        DestroyEngine();
        return 0;
    }
}

void DestroyEngineReporting() {
    try {
        DestroyEngine();
    } catch (...) {
        ErrorBox("Caught an exception in engine::~engine().");
        Engine = nullptr;
    }
}

} // namespace

// The engine and the construction hold EngineBusy for their whole run: the callbacks they
// call may read the grid, cancel and hand over rejected words, but not replace the grid,
// the theme words or the engine under the search.
TRV_EXTERN(int) TRVCreate(void) {
    EngineBusy busy;
    return busy.Refused() ? 0 : CreateEngine();
}

TRV_EXTERN(void) TRVDestroy(void) {
    EngineBusy busy;
    if (!busy.Refused()) DestroyEngineReporting();
}

namespace {

// One whole construction: the engine made, run and destroyed.
int ConstructOnce(int options) {
    if (!CreateEngine()) return TotallyExhausted;
    int state = TotallyExhausted;
    try {
        state = Engine->ConstructCmd(options);
    } catch (const NodePoolFull &) {
        state = TotallyExhausted;
    } catch (const std::bad_alloc &) {
        ErrorBox("Ran out of memory; the construction was stopped.");
        state = TotallyExhausted;
    } catch (...) {
        state = TotallyExhausted;
    }
    if (state != Forward && state != TotallyExhausted && state != Finished && state != UserCancelled)
        state = TotallyExhausted;
    DestroyEngineReporting();
    ThmWds.SetupBySizeInvalidate();
    return state;
}

// The complete slot whose letters spell theme word wn, or NoWord.
int SlotSpellingThemeWord(int wn) {
    const char *word = ThmWds.Word(wn);
    const int len = AlphaSize(word);
    char letters[MaxThemeLength + 1];
    if (len < 1 || len > MaxThemeLength) return NoWord;
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        const WSLOT &w = S(s);
        if (w.Length != len) continue;
        bool complete = true;
        int x = w.xFirstCell;
        for (int i = 0; i < len && complete; ++i, x += w.next) {
            letters[i] = C(x).letter;
            complete = letters[i] != Empty;
        }
        letters[len] = 0;
        if (complete && mystricmp(word, letters) == 0) return s;
    }
    return NoWord;
}

// No cell of any slot is empty.
bool EverySlotIsFull() {
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        int x = S(s).xFirstCell;
        for (int i = 0; i < S(s).Length; ++i, x += S(s).next)
            if (C(x).letter == Empty) return false;
    }
    return true;
}

// A theme word with a slot of its length in the grid.
bool ThemeWordIsPlaceable(int wn) {
    const int len = AlphaSize(ThmWds.Word(wn));
    return len >= 1 && len <= MaxThemeLength && Grid.WLengthTally[len] != 0;
}

// The theme words that stand in a complete slot of the grid (each word counted once), and
// how many could: of each length, as many words as the grid has slots of that length. (Three
// words of 11 letters in a grid with two such slots leave one out in every fill, and a build
// that waited for it would spend its retries in vain.)
void CountThemeWordsInGrid(int &placed, int &placeable) {
    placed = placeable = 0;
    int ofLength[MaxThemeLength + 1] = {};
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn) {
        if (!ThemeWordIsPlaceable(wn)) continue;
        const int len = AlphaSize(ThmWds.Word(wn));
        if (ofLength[len]++ < Grid.WLengthTally[len]) ++placeable;
        if (SlotSpellingThemeWord(wn) != NoWord) ++placed;
    }
}

struct GridLetters {
    std::vector<cell> cells;
    char stuckShowing = 0;

    void Take() {
        cells.assign(CELLS::Cell, CELLS::Cell + CELLS::NumberCellRecords);
        stuckShowing = CELLS::StuckAreaShowing;
    }
    // Puts the cells back and has every one of them drawn again.
    void Restore() const {
        std::copy(cells.begin(), cells.end(), CELLS::Cell);
        CELLS::StuckAreaShowing = stuckShowing;
        Grid.InvalidateDisplay();
        for (int x = Grid.Down + 1; x <= Grid.Down * Grid.Height + Grid.Width; ++x) {
            const int row = x / Grid.Down, column = x % Grid.Down;
            if (column < 1 || column > Grid.Width) continue;
            CallDraw(UIDrawCellLetter, row, column);
            CallDraw(UIDrawCellNumber, row, column);
        }
    }
};

// The slots of theme word wn's length where it could stand in the complete grid: none holds
// another theme word, and none has a letter the word lacks where a theme word or a fixed
// letter crosses it. The slot whose letters differ least from the word comes first, so that
// its repair changes the fewest crossing words.
std::vector<int> RepairSlotsFor(int wn, const std::vector<char> &themeSlot) {
    const char *word = ThmWds.Word(wn);
    const int len = AlphaSize(word);
    auto inThemeWord = [&themeSlot](const cell &c) {
        return (c.xHorzWord != NoWord && themeSlot[static_cast<size_t>(c.xHorzWord)]) ||
               (c.xVertWord != NoWord && themeSlot[static_cast<size_t>(c.xVertWord)]);
    };
    std::vector<std::pair<int, int>> ranked; // (differing letters, slot)
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        const WSLOT &w = S(s);
        if (w.Length != len || themeSlot[static_cast<size_t>(s)]) continue;
        int differing = 0;
        bool allowed = true;
        int x = w.xFirstCell;
        for (int i = 0; i < len && allowed; ++i, x += w.next) {
            const cell &c = C(x);
            const bool same =
                mychricmp(static_cast<unsigned char>(c.letter), static_cast<unsigned char>(word[i])) == 0;
            if (same) continue;
            ++differing;
            if (c.IsFixed || inThemeWord(c)) allowed = false;
            // The crossing word changes, so it needs a letter the search may choose again.
            const int crossing = w.next == 1 ? c.xVertWord : c.xHorzWord;
            if (crossing == NoWord) continue;
            bool free = false;
            int y = S(crossing).xFirstCell;
            for (int j = 0; j < S(crossing).Length && !free; ++j, y += S(crossing).next)
                free = y != x && !C(y).IsFixed && !inThemeWord(C(y));
            if (!free) allowed = false;
        }
        if (allowed) ranked.emplace_back(differing, s);
    }
    std::stable_sort(ranked.begin(), ranked.end());
    std::vector<int> slots;
    for (const auto &r : ranked) slots.push_back(r.second);
    return slots;
}

// Writes theme word wn into slot s of the complete grid, holds it and the theme words already
// standing there, and erases the words crossing it and, out to the reach, the words through
// the erased cells, for the search to fill again. Returns the cells it held, whose hold is to
// be released after the search.
// Holds the cells of a slot that are not fixed already, and lists them in held.
void HoldSlot(int slot, std::vector<int> &held) {
    int x = S(slot).xFirstCell;
    for (int i = 0; i < S(slot).Length; ++i, x += S(slot).next)
        if (!C(x).IsFixed) {
            C(x).IsFixed = 1;
            held.push_back(x);
        }
}

// Erases the letters of a slot that are not fixed, and lists the cells in erased.
void EraseSlot(int slot, std::vector<int> &erased) {
    if (slot == NoWord) return;
    int y = S(slot).xFirstCell;
    for (int j = 0; j < S(slot).Length; ++j, y += S(slot).next) {
        cell &c = C(y);
        if (c.IsFixed || c.letter == Empty) continue;
        WriteCode(c, Empty);
        c.FontColor = 0;
        erased.push_back(y);
    }
}

std::vector<int> PrepareRepair(int wn, int s, const std::vector<char> &themeSlot, int reach) {
    std::vector<int> held;
    for (int t = 0; t < WSLOTS::NumberWords; ++t)
        if (themeSlot[static_cast<size_t>(t)]) HoldSlot(t, held);
    const WSLOT &w = S(s);
    const char *word = ThmWds.Word(wn);
    const bool across = w.next == 1;
    int x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next) {
        cell &c = C(x);
        WriteCode(c, word[i]);
        c.FontColor = across ? ccThemeHorz : ccThemeVert;
    }
    HoldSlot(s, held);
    // The letters left of a word erased only in part bind its erased cells as tightly as
    // before, often to no letter the new crossing allows.
    std::vector<int> erased;
    x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next) EraseSlot(across ? C(x).xVertWord : C(x).xHorzWord, erased);
    for (int r = 1; r < reach; ++r) {
        std::vector<int> ring;
        for (int y : erased) {
            EraseSlot(C(y).xHorzWord, ring);
            EraseSlot(C(y).xVertWord, ring);
        }
        erased = ring;
    }
    return held;
}

} // namespace

namespace {

int LongThemeWordsWaiting() {
    int count = 0;
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn) count += LongThemeWordWaiting(wn);
    return count;
}

void ForgetTiers() {
    CarriedTiers.clear();
    CarriedConflicts.clear();
}

// The repairs for theme words see every word, so that the word fits where it can, and still
// try the letters of the better words first.
int ConstructSeeingEveryWord(int options) {
    TieredConstruction = false;
    const int state = ConstructOnce(options);
    TieredConstruction = true;
    return state;
}

// The tier of the word a full slot spells (theme words count as the best), or WordTiers when
// it spells no word of the dictionary.
int SlotWordTier(int s) {
    // Outside a construction the theme words' by-size table is stale: set it up for the look.
    const bool ready = ThmWds.SetupBySizeIsValid;
    if (!ready) ThmWds.SetupBySize();
    FlexSet out[WordTiers];
    TierLettersAt(s, 0, out);
    if (!ready) ThmWds.SetupBySizeInvalidate();
    const char letter = C(S(s).xFirstCell).letter;
    if (letter == Empty) return WordTiers;
    const FlexSet bit = fsBitPositionOfOneLetter[letter & 31];
    for (int t = 0; t < WordTiers; ++t)
        if (out[t] & bit) return t;
    return WordTiers;
}

// How far the grid's words are from all everyday: each rarer tier weighs four times the one
// before it.
long GridTierCost() {
    long cost = 0;
    for (int s = 0; s < WSLOTS::NumberWords; ++s) cost += (1L << (2 * SlotWordTier(s))) - 1;
    return cost;
}

// Erases slot s and the slots crossing it, except held and fixed cells, and holds the cells
// of the theme words; returns the cells it held.
std::vector<int> PreparePolish(int s, const std::vector<char> &themeSlot) {
    std::vector<int> held, erased;
    for (int t = 0; t < WSLOTS::NumberWords; ++t)
        if (themeSlot[static_cast<size_t>(t)]) HoldSlot(t, held);
    const WSLOT &w = S(s);
    int x = w.xFirstCell;
    for (int i = 0; i < w.Length; ++i, x += w.next)
        EraseSlot(w.next == 1 ? C(x).xVertWord : C(x).xHorzWord, erased);
    EraseSlot(s, erased);
    return held;
}

// A search that has wandered into a hard corner of the grid seldom gets out of it, while a
// fresh start usually fills quickly: the construction starts again from the grid with the next
// seed each time it runs past a step limit, which doubles.
int ConstructRestarting(int options) {
    if (!Grid.HasCells() || RestartStepLimit <= 0) return ConstructOnce(options);
    GridLetters before;
    before.Take();
    ForgetTiers();
    const unsigned seed = ConstructSeed;
    const long limit = ConstructionStepLimit;
    long spent = 0;
    int state = TotallyExhausted;
    for (int start = 0;; ++start) {
        const bool last = start + 1 >= RestartStarts;
        ConstructSeed = seed + 1000u * static_cast<unsigned>(start);
        long own = last ? 0 : RestartStepLimit << start;
        // A caller's own limit bounds all the starts together.
        if (limit > 0) own = own > 0 ? std::min(own, limit - spent) : limit - spent;
        ConstructionStepLimit = own;
        state = ConstructOnce(options);
        spent += ConstructionSteps;
        const bool stoppedByLimit = state == UserCancelled && !UserCancel;
        if (last || !stoppedByLimit || (limit > 0 && spent >= limit)) break;
        before.Restore();
    }
    ConstructSeed = seed;
    ConstructionStepLimit = limit;
    ConstructionSteps = spent;
    return state;
}

// Fewer theme words stand in the grid than its slots could hold.
bool ThemeWordsWaiting() {
    int placed = 0, placeable = 0;
    CountThemeWordsInGrid(placed, placeable);
    return placed < placeable;
}

// A construction that sees the tiers up to ceiling only; every tier is open again after it,
// also when it throws.
int ConstructKeptToTiers(int ceiling, int options) {
    struct Ceiling {
        explicit Ceiling(int c) { TierCeiling = c; }
        ~Ceiling() { TierCeiling = WordTiers - 1; }
    } scope(ceiling);
    return ConstructRestarting(options);
}

// The tiered search within TieredStepsPerCell steps per cell; past them the grid is made again
// by the plain search. A caller's own limit bounds both; the theme words written in first have a
// limit of their own, and their caller starts again without them.
int ConstructTieredOrPlain(int options) {
    const long cells = static_cast<long>(Grid.Width) * Grid.Height;
    if (!Grid.HasCells() || TieredStepsPerCell <= 0 || ThemeWordsFirst) return ConstructRestarting(options);
    const long limit = ConstructionStepLimit;
    const long own = TieredStepsPerCell * cells;
    if (limit > 0 && limit <= own) return ConstructRestarting(options);
    GridLetters before;
    before.Take();
    ConstructionStepLimit = own;
    int state = ConstructRestarting(options);
    ConstructionStepLimit = limit;
    const long spent = ConstructionSteps;
    if (state != UserCancelled || UserCancel) return state;
    before.Restore();
    ForgetTiers();
    TieredConstruction = RankLettersByTier = false;
    ConstructionStepLimit = limit > 0 ? limit - spent : 0;
    state = ConstructRestarting(options);
    TieredConstruction = RankLettersByTier = true;
    ConstructionStepLimit = limit;
    ConstructionSteps += spent;
    return state;
}

// Without theme words to place, the fill first tries the common words alone, then the clued
// ones, each within a budget of steps by the grid's size, and sees every word only when neither
// fills the grid: a slot of the tiered search that runs out of letters moves on to rarer words
// for good, while a fresh search kept to the better words usually fills the grid with them. (The
// theme words' trials need every word: a build that places them goes straight to the last step,
// as does a build of a grid larger than TierLadderMaxCells.) A caller's own limit bounds all of it.
int ConstructClimbingTiers(int options) {
    const long cells = static_cast<long>(Grid.Width) * Grid.Height;
    if (!Grid.HasCells() || cells > TierLadderMaxCells || ThemeWordsWaiting()) return ConstructTieredOrPlain(options);
    const long budgets[WordTiers - 2] = {CommonTierStepsPerCell * cells, CluedTierStepsPerCell * cells};
    const long limit = ConstructionStepLimit;
    GridLetters before;
    before.Take();
    long spent = 0;
    for (int ceiling = 1; ceiling < WordTiers - 1; ++ceiling) {
        long own = budgets[ceiling - 1];
        if (limit > 0) own = std::min(own, limit - spent);
        if (own <= 0) continue;
        ConstructionStepLimit = own;
        const int state = ConstructKeptToTiers(ceiling, options);
        ConstructionStepLimit = limit;
        spent += ConstructionSteps;
        ConstructionSteps = spent;
        if (state == UserCancelled && UserCancel) return state;
        if ((state == Finished || state == Forward) && EverySlotIsFull()) return state;
        before.Restore();
    }
    if (limit > 0 && spent >= limit) return UserCancelled;
    ConstructionStepLimit = limit > 0 ? limit - spent : 0;
    const int state = ConstructTieredOrPlain(options);
    ConstructionStepLimit = limit;
    ConstructionSteps += spent;
    return state;
}

// One try of the polish or of a repair: construct from seed k of this build within limit steps,
// then let go of the cells held for it; budget pays the steps taken.
int TryAroundHeldCells(int (*construct)(int), int options, size_t k, long limit, const std::vector<int> &held,
                       long &budget) {
    ConstructSeed = ConstructSeedBase + static_cast<unsigned>(k);
    ConstructionStepLimit = limit;
    const int state = construct(options);
    ConstructSeed = ConstructSeedBase;
    ConstructionStepLimit = 0;
    for (int x : held) C(x).IsFixed = 0;
    budget -= ConstructionSteps;
    return state;
}

// Makes the slots of the rarest words again, worst first, with the words crossing them; the
// grid (held in best, and in the cells) changes only where its words get better and every
// placed theme word stays.
void Polish(int options, GridLetters &best, int bestPlaced, long firstSteps) {
    std::vector<char> themeSlot(static_cast<size_t>(WSLOTS::NumberWords), 0);
    for (int wn = 0; wn < ThmWds.NumThemeWords(); ++wn) {
        const int at = SlotSpellingThemeWord(wn);
        if (at != NoWord) themeSlot[static_cast<size_t>(at)] = 1;
    }
    std::vector<std::pair<int, int>> rare; // (tier, slot)
    for (int s = 0; s < WSLOTS::NumberWords; ++s) {
        const int tier = SlotWordTier(s);
        if (!themeSlot[static_cast<size_t>(s)] && tier >= 2 && tier < WordTiers) rare.emplace_back(tier, s);
    }
    std::stable_sort(rare.begin(), rare.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    long cost = GridTierCost();
    long budget = PolishStepFloor + std::min(firstSteps, RetryStepCeiling);
    bool inGrid = true;
    for (size_t k = 0; k < rare.size() && k < PolishSlotsTried && budget > 0; ++k) {
        if (!inGrid) best.Restore();
        inGrid = true;
        const int s = rare[k].second;
        if (SlotWordTier(s) < 2) continue; // an earlier change made it better already
        const std::vector<int> held = PreparePolish(s, themeSlot);
        ForgetTiers();
        const int state =
            TryAroundHeldCells(ConstructOnce, options, k, std::min(budget, PolishTrySteps), held, budget);
        inGrid = false;
        if (state == UserCancelled && UserCancel) break;
        if (state != Finished && state != Forward) continue;
        if (!EverySlotIsFull()) continue;
        int placed = 0, placeable = 0;
        CountThemeWordsInGrid(placed, placeable);
        const long now = GridTierCost();
        if (placed >= bestPlaced && now < cost) {
            best.Take();
            cost = now;
            inGrid = true;
        }
    }
    ForgetTiers();
    if (!inGrid) best.Restore();
}

// The theme words missing from a complete fill (held in best, and in the cells where inGrid):
// each is written where it differs least from the fill, and the words around it are made again.
// Most slots that cannot take it fail before the first step; a try that searches may spend a
// RepairShares-th of total, and the tries together the budget left. best changes only where
// more theme words stand. False when the user cancelled.
bool RepairThemeWords(int options, GridLetters &best, int &bestPlaced, bool &inGrid, long &budget, long total) {
    for (int wn = 0; budget > 0 && wn < ThmWds.NumThemeWords(); ++wn) {
        if (!inGrid) best.Restore();
        inGrid = true;
        if (!ThemeWordIsPlaceable(wn) || SlotSpellingThemeWord(wn) != NoWord) continue;
        std::vector<char> themeSlot(static_cast<size_t>(WSLOTS::NumberWords), 0);
        for (int other = 0; other < ThmWds.NumThemeWords(); ++other) {
            const int at = SlotSpellingThemeWord(other);
            if (at != NoWord) themeSlot[static_cast<size_t>(at)] = 1;
        }
        const std::vector<int> slots = RepairSlotsFor(wn, themeSlot);
        for (size_t k = 0; k < slots.size() && k < RepairSlotsTried && budget > 0; ++k) {
            if (!inGrid) best.Restore();
            const std::vector<int> held = PrepareRepair(wn, slots[k], themeSlot, RepairReach);
            const int state = TryAroundHeldCells(ConstructSeeingEveryWord, options, k,
                                                 std::min(budget, total / RepairShares), held, budget);
            inGrid = false;
            if (state == UserCancelled && UserCancel) {
                budget = 0;
                return false;
            }
            int placed = 0, placeable = 0;
            CountThemeWordsInGrid(placed, placeable);
            if ((state == Finished || state == Forward) && EverySlotIsFull() && placed > bestPlaced) {
                best.Take();
                bestPlaced = placed;
                inGrid = true;
                break;
            }
        }
    }
    return true;
}

} // namespace

TRV_EXTERN(int) TRVConstructCmd(int options) {
    EngineBusy busy;
    if (busy.Refused()) return TotallyExhausted;
    return ConstructRestarting(options);
}

TRV_EXTERN(int) TRVConstructKeepingThemeWords(int options, int attempts) {
    EngineBusy busy;
    if (busy.Refused()) return TotallyExhausted;
    TieredScope tiered;
    ConstructSeed = ConstructSeedBase;
    if (!Grid.HasCells()) return ConstructOnce(options);
    GridLetters before, best;
    before.Take();
    int bestState = -1, bestPlaced = -1, placeable = 0;
    bool bestComplete = false, bestIsInGrid = false;
    long budget = 0, firstSteps = 0, repairTotal = 0, repairBudget = 0;
    bool cancelled = false, repaired = false, polished = false;
    // A theme word the first fill left out is repaired into it before any retry: the repairs
    // cost a few steps where they succeed, a retry makes the whole fill again.
    auto repair = [&] {
        repaired = true;
        const int was = bestPlaced;
        if (!RepairThemeWords(options, best, bestPlaced, bestIsInGrid, repairBudget, repairTotal)) cancelled = true;
        if (bestPlaced > was) bestState = Finished;
        if (!bestIsInGrid) best.Restore();
        bestIsInGrid = true;
    };
    for (int attempt = 0; attempt < (attempts < 1 ? 1 : attempts); ++attempt) {
        if (attempt > 0) {
            before.Restore();
            bestIsInGrid = false;
        }
        int state;
        if (attempt == 0) {
            // The long theme words first, then the fill around them, within a budget. Where the
            // words written in leave the fill no way at all, which the search finds out quickly,
            // they are written in at other places. Where the fill cannot be made around them
            // (it runs past the budget, or no place tried leaves it a way), the construction
            // starts again and leaves them to the search's own trials, as the retries do. Only
            // the user's cancel ends it here.
            bool ranOut = true;
            long spent = 0;
            if (const int longWords = LongThemeWordsWaiting(); longWords > 0) {
                ThemeWordsFirst = true;
                std::vector<std::vector<int>> tried;
                for (const std::vector<int> &ranks : ThemePlaceRanks) {
                    // A rank for a word the list does not have changes nothing.
                    ThemeRanks.assign(ranks.begin(), ranks.begin() + std::min<long>(ranks.size(), longWords));
                    while (!ThemeRanks.empty() && ThemeRanks.back() == 0) ThemeRanks.pop_back();
                    if (std::find(tried.begin(), tried.end(), ThemeRanks) != tried.end()) continue;
                    tried.push_back(ThemeRanks);
                    ConstructionStepLimit = ThemeFirstStepLimit - spent;
                    state = ConstructClimbingTiers(options);
                    spent += ConstructionSteps;
                    ranOut = state == UserCancelled ? !UserCancel : state != Finished && state != Forward;
                    if (!ranOut) break;
                    before.Restore();
                    if (state != TotallyExhausted || spent >= ThemeFirstStepLimit) break;
                }
                ThemeRanks.clear();
                ThemeWordsFirst = false;
                ConstructionStepLimit = 0;
                ConstructionSteps = spent;
            }
            if (ranOut) {
                state = ConstructClimbingTiers(options);
                ConstructionSteps += spent;
            }
        } else {
            // Without the random bit, attempt k is seeded 5 + k: the same words give the same
            // puzzle. A retry stops (as if cancelled) where the rest of the budget runs out.
            ConstructSeed = ConstructSeedBase + static_cast<unsigned>(attempt);
            ConstructionStepLimit = budget;
            ForgetTiers();
            state = ConstructOnce(options);
        }
        ConstructSeed = ConstructSeedBase;
        ConstructionStepLimit = 0;
        if (state == UserCancelled) {
            if (bestState < 0) return state;
            cancelled = UserCancel != 0;
            break;
        }
        int placed = 0;
        CountThemeWordsInGrid(placed, placeable);
        const bool complete = state == Finished || state == Forward;
        if (bestState < 0 || (complete && !bestComplete) ||
            (complete == bestComplete && placed > bestPlaced)) {
            best.Take();
            bestState = state;
            bestPlaced = placed;
            bestComplete = complete;
            bestIsInGrid = true;
            repaired = false;
            polished = false;
        }
        // The retries together may cost as many steps as the first attempt, within a floor
        // for quick fills and a ceiling for slow ones; so may the repairs.
        if (attempt == 0) {
            firstSteps = ConstructionSteps;
            budget = RetryStepFloor + std::min(firstSteps, RetryStepCeiling);
            repairTotal = repairBudget = RepairStepFloor + std::min(firstSteps, RetryStepCeiling);
        } else
            budget -= ConstructionSteps;
        if (bestComplete && bestPlaced < placeable && !repaired) {
            repair();
            // The retries that follow may run until the portfolio stops this process, which
            // then offers its best fill: polished, like any fill it finishes.
            if (!cancelled && !UserCancel && bestPlaced < placeable && budget > 0) {
                Polish(options, best, bestPlaced, firstSteps);
                polished = true;
                if (UserCancel) {
                    cancelled = true;
                    break;
                }
            }
            if (cancelled) break;
        }
        if (bestComplete && bestPlaced >= placeable) break;
        if (budget <= 0) break;
    }
    if (!bestIsInGrid) best.Restore();
    bestIsInGrid = true;
    if (bestComplete && !cancelled && !UserCancel && !polished) Polish(options, best, bestPlaced, firstSteps);
    std::fill(std::begin(LastFillTierCounts), std::end(LastFillTierCounts), 0);
    for (int s = 0; s < WSLOTS::NumberWords; ++s) ++LastFillTierCounts[SlotWordTier(s)];
    return bestState;
}

TRV_EXTERN(int) TRVLongThemeWordsHeld(const char *pattern) {
    EngineBusy busy;
    if (busy.Refused() || !pattern || !Grid.HasCells()) return -1;
    if (std::strlen(pattern) != static_cast<size_t>(Grid.Width) * static_cast<size_t>(Grid.Height)) return -1;
    // The pattern stands in the grid for the plan only; cells, slots and their tally come back
    // exactly as they were, and nothing is drawn meanwhile.
    const std::vector<cell> cells(CELLS::Cell, CELLS::Cell + CELLS::NumberCellRecords);
    const std::vector<WSLOT> slots(WSLOTS::Slot, WSLOTS::Slot + WSLOTS::NumberWords);
    const int slotCount = WSLOTS::NumberWords;
    int tally[MaxWLStats];
    std::copy(std::begin(Grid.WLengthTally), std::end(Grid.WLengthTally), tally);
    const char *p = pattern;
    for (int row = 1; row <= Grid.Height; ++row)
        for (int column = 1; column <= Grid.Width; ++column, ++p) {
            cell &c = Grid.At(column, row);
            GRID::AssignLetterToCell(c, *p == '*' ? static_cast<char>(Block) : static_cast<char>(Empty));
            c.IsFixed = 0;
        }
    Grid.RenumberGrid();
    int held = -1;
    if (CreateEngine()) {
        ThmWds.SetupBySize();
        held = static_cast<int>(Engine->PlanLongThemeWords(true).size());
        ThmWds.SetupBySizeInvalidate();
        DestroyEngine();
    }
    std::copy(cells.begin(), cells.end(), CELLS::Cell);
    std::copy(slots.begin(), slots.end(), WSLOTS::Slot);
    WSLOTS::NumberWords = slotCount;
    std::copy(std::begin(tally), std::end(tally), Grid.WLengthTally);
    return held;
}

TRV_EXTERN(void) TRVUserCancel(void) { UserCancel = 1; }

TRV_EXTERN(int) TRVLastFillTierCount(int tier) {
    return tier >= 0 && tier <= WordTiers ? LastFillTierCounts[tier] : 0;
}

TRV_EXTERN(void) TRVSetConstructSeed(int seed) { ConstructSeed = ConstructSeedBase = static_cast<unsigned>(seed); }

TRV_EXTERN(int) TRVRejectedWord(const char *word) {
    if (!Engine || !word) return 1;
    try {
        return Engine->PassOnRejectedWord(word);
    } catch (...) {
        return 1;
    }
}

TRV_EXTERN(int) TRVIsInSpellingDict(const char *word) {
    if (!Engine || !word) return 0;
    try {
        return Engine->IsInSpellingDict(word);
    } catch (...) {
        return 0;
    }
}

TRV_EXTERN(TRVConstructInfoProc) TRVEstablishConstructInfoCB(TRVConstructInfoProc proc) {
    UIConstructInfo = proc;
    return proc;
}

TRV_EXTERN(TRVRejectedWordsProc) TRVEstablishRejectedWordsCB(TRVRejectedWordsProc proc) {
    UISendRejectedWords = proc;
    return proc;
}

TRV_EXTERN(TRVTraceProc) TRVEstablishTraceCB(TRVTraceProc proc) {
    UITraceCSide = proc;
    return proc;
}

// The count saturates at the ends of int rather than wrapping.
TRV_EXTERN(int) TRVInstanceCount(int delta) {
    const long long sum = static_cast<long long>(InstanceCount) + delta;
    InstanceCount = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    if (InstanceCount > 1 && UIConstructInfo) UIConstructInfo(0, InstanceAssumeFocusFlag);
    return InstanceCount;
}
