// What one command leaves for a later one: the next erase also takes the fixed letters, a clue
// redraw owed after an undo, a file named before the main window was ready.
#pragma once

#include <QString>

struct TPendingState {
    /** The next "erase letters" command also erases the fixed letters (cleared by most commands). */
    bool EraseFixedLettersNext = false;
    /** Single-clue redraws wait for the next full redraw of the clues (set by Undo and Redo). */
    bool ClueRedrawPending = false;
    /** A file to open once the main window is ready. */
    QString PendingPuzzleFileName;
};
