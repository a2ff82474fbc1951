// The clue grids and what goes with them: the across, down and alternate grids the main window
// makes, the answer=clue memory, the user's word list, and the counts the clue pages read.
#pragma once

class TClueGrid;
class TNameValueList;
class TWordListAccess;

struct TClueState {
    /** The main window's word list; null until the main window installs it. */
    TWordListAccess *WordList = nullptr;
    TClueGrid *CluesAcrossSG = nullptr;
    TClueGrid *CluesDownSG = nullptr;
    TClueGrid *CluesAlternateSG = nullptr;
    TNameValueList *CurrentCluesSL = nullptr;
    int AlternateDownRow = 0; // the DOWN header row of the alternate grid
    int ClueNumberDigits = 1; // digits of the highest clue number
    int UncluedCount = 0;     // answers without a clue after the stock clues
};

/** Deletes the clue grids and the clue list of clues (the main window's end, and the document's
 *  when a grid outlives the window, as in a reader run without one). */
void FreeClueGrids(TClueState &clues);
