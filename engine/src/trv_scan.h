// trv_scan.h - dictionary word lists by length and the letter-fit scanner that tells which
// letters can still stand in each cell of a slot.
#ifndef TRV_SCAN_H
#define TRV_SCAN_H

#include <cstdint>

using FlexSet = uint32_t; // "A" is bit 30 ... "Z" bit 5
constexpr FlexSet AllLetters = 0x7FFFFFE0u;
// The number of word tiers (see TierLettersAt).
constexpr int WordTiers = 4;

constexpr int MaxWordLength = 17;
constexpr int MAXPS = 12;
constexpr uint32_t MaxListRecords = 65535;
// Lists of lengths 2 to 9 smaller than this are divided into sections by letter-group signature.
constexpr uint32_t SectionedListLimit = 65500;
extern const int psize[MaxWordLength + 1];
extern const FlexSet fsBitPositionOfOneLetter[32];

// Units of zeros after the loaded data, so that the scans may read whole 64-bit words.
constexpr int RecordPadUnits = 4;

struct WLIST {
    uint32_t nwords = 0;     // records loaded; 0 = not loaded
    uint32_t asize = 0;      // bytes of record data loaded
    uint16_t *top = nullptr; // followed by RecordPadUnits zero units
};

class lexicon {
  public:
    WLIST wlist[MaxWordLength + 1];
    lexicon() = default;
    ~lexicon();
    lexicon(const lexicon &) = delete;
    lexicon &operator=(const lexicon &) = delete;
    void ReadWordList(int WordSize);
    // Forgets one loaded list (and its search index); the next use reads it again.
    void Release(int WordSize);
};

extern lexicon Lexicon;

enum DIR {
    across = 0,
    down = 1
};

struct CELL {
    char letter = 0;
    unsigned *dwn = nullptr;
    unsigned *acr = nullptr;
    int mtotalf = 0;
    int uniques[2] = {};
};

struct Cww1Word {
    int length = 0;
    DIR dir = across;
    CELL *cell[MaxWordLength] = {};
    long totalfits = 0;
    unsigned relflex = 0;
    int tier = WordTiers - 1; // the worst word tier the scan sees
};

class scanner {
  public:
    scanner();
    scanner(const scanner &) = delete;
    scanner &operator=(const scanner &) = delete;
    // Letter sets of the live engine, one per cell index; set by the engine before use.
    FlexSet *fsHorz = nullptr;
    FlexSet *fsVert = nullptr;
    FlexSet *fsCombo = nullptr;
    // The word tier of each slot (null: every slot sees every word), set like the letter sets.
    const uint8_t *slotTier = nullptr;
    // The first cell left without a letter by the last ComputeFlexibility that returned 0.
    int FailedCell = -1;

    Cww1Word sWord;
    CELL sCell[MaxWordLength];
    unsigned FlexCount[MaxWordLength][32] = {}; // per position: entry c set when code c fits

    int ComputeFlexibility(int SlotIndex); // 1 still okay, 0 stuck
    int IsInLexicon(const char *Word);
    // The letters flagged in one position's row.
    FlexSet LetterSet(int position) const;
};

// Fills the rows of the word's cells from the cache or from the dictionary.
void recalc_flexibility(Cww1Word &word);
// The dictionary scan of one word pattern without the cache: the indexed scan, or the plain
// walk of the list when ScanUseIndex is false. Both give the same rows and totalfits.
// Returns 1 when the list of the word's length is loaded, 0 when it is empty or missing.
int ScanLexicon(Cww1Word &word);
// The plain walks: lengths 1 to 9 (section by section where the list has sections) and 10 to 17.
void SegFlexibility(int length, unsigned SegPattern, unsigned SegMask, const uint16_t *pattern,
                    const uint16_t *mask, Cww1Word &word);
void flexibility(int length, const uint16_t *pattern, const uint16_t *mask, Cww1Word &word);
// Drops the flexibility cache; it is made again at the next scan.
void FlushFlexibilityCache();
// Word tiers: the everyday clued words (ZEDAVIV/V.Pnn), the common clued ones (C.Pnn), every
// clued one (K.Pnn), and the rest of the list. A scan of a word pattern sees the words of the
// pattern's tier and the better ones, for each length that has tier lists; the other lengths,
// the plain walks and the spelling see every word (tier WordTiers - 1).
// The letters that can stand at one position of a slot as its cells now read, by tier:
// out[t] holds the letters of the words of tier t or better (theme words count as the best),
// and out[WordTiers - 1] every letter. Without tier lists every tier holds every letter, so
// that no letter is preferred.
void TierLettersAt(int SlotIndex, int position, FlexSet out[WordTiers]);
// How much each letter at one position of a slot keeps of the slot's words as its cells now
// read: out[code] is the sum of tierWeight[tier] over the words (of every tier) that agree with
// the slot's letters and have that code there; theme words weigh as the best tier. False (out
// untouched) when the length has no index or no tier lists.
bool LetterWeightsAt(int SlotIndex, int position, const float tierWeight[WordTiers], float out[32]);

extern int Hit;                     // -1 when the last scan came from the cache
extern bool ScanUseIndex;           // true: scans use the per-length record index
extern uint64_t ScanRecordsVisited; // records compared by the plain walks so far

#endif
