// Values held by controls of the main window that the document reads and sets; the main window
// keeps its widgets in step with them.
#pragma once

#include <QString>

struct TDocumentControls {
    QString PuzzleTitle;               // title field
    QString PuzzleSubtitle;            // subtitle field
    bool LooseAutoSize = true;         // automatic freeform size chosen
    bool EveryPuzzleDifferent = false; // "Make every puzzle different"
    bool FlagOneLetterSlots = false;   // "Blind cells"
    bool FlagTwoLetterSlots = false;   // "Two-letter words"
    bool ShowHotSpots = false;         // "Show hot spots"
    bool Exchanged = false;            // exchange-across-and-down button down
    bool WordBankCB = false;           // "Provide Word Bank"
    bool AutoLayout = true;            // automatic-layout check box
    bool ShowAlternates = false;       // "Show alternate clues too" (CluesShowAlternatesCB)
};
