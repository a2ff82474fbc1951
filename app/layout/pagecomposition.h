// The pages as the composer lays them out (indices from 1, as pages and boxes are numbered): the
// clue boxes in inches, how many clue lines each box holds, the line heights, the grid's
// keep-out area and the word bank.
#pragma once

#include "pagetypes.h"

#include <QStringList>

constexpr int MaxLayoutPages = 9;
constexpr int MaxBoxesPerPage = 19;

struct TPageComposition {
    TPageRect ClueBoxes[MaxLayoutPages + 1][MaxBoxesPerPage + 2] = {};
    int ClueBoxCount[MaxLayoutPages + 1] = {};
    int LineMap[MaxLayoutPages + 1][MaxBoxesPerPage + 2] = {};
    bool ClueBoxesReady = false;
    bool SequenceReady = false;
    int NewColumnSkip = 0;
    double ClueColumnWidth = 0;
    double LineHeightBase = 12.0 / 72;        // inches from a line's top to the bottom of its text
    double ClueLineHeight = 12.0 / 72 * 1.15; // LineHeightBase x LeadingPercentage / 100
    TPageRect GridKeepOutRect;
    TPageRect WordBankRect;
    QStringList WordBankList;
    /** Clue lines that fall beyond the last box of page 9 (0 when everything fits). */
    int OverflowLineCount = 0;
    /** Times the clues were wrapped (every ClueFlow_EstablishOne); tests count re-flows. */
    int ClueWrapCount = 0;
};
