// What one command leaves for a later one: the next erase also takes the fixed letters, a file
// named before the main window was ready.
#pragma once

#include <QString>

struct TPendingState {
    /** The next "erase letters" command also erases the fixed letters (cleared by most commands). */
    bool EraseFixedLettersNext = false;
    /** A file to open once the main window is ready. */
    QString PendingPuzzleFileName;
};
