// The puzzle's own values beside its grid and its layout: the grid size, the puzzle type and the
// maker's name, as the puzzle file's header keys hold them.
#pragma once

#include <QString>

struct TPuzzleInfo {
    int Columns = 15;          // grid width, 1..51
    int Rows = 15;             // grid height, 1..51
    bool FreeformMode = false; // "Freeform Crossword" chosen (LooseRB); no cell-letter mapping
    QString CreatedBy;
};
