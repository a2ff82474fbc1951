// The puzzle's own values beside its grid and its layout: the grid size, the puzzle type, the
// maker's name and the alphabet, as the puzzle file's header keys hold them.
#pragma once

#include <QString>

struct TPuzzleInfo {
    int Columns = 15;          // grid width, 1..51
    int Rows = 15;             // grid height, 1..51
    bool FreeformMode = false; // "Freeform Crossword" chosen (LooseRB); no cell-letter mapping
    QString CreatedBy;
    /** The 26 letters and at most five special characters (more in freeform mode); upper case.
     *  Starts as DefaultAlphabet. */
    QString CustomAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
};
