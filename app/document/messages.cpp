// The messages several commands give the user.
#include "messages.h"

#include "alphabet.h"
#include "docstatus.h"
#include "document.h"
#include "notices.h"
#include "puzzleinfo.h"
#include "trv600.h"

#include <cstdarg>

// The number is the help context passed on to the window's Show hook, which then offers Help with
// the message.
void ShowConstructErrorMessage()
{
    showError("An error occurred while constructing your puzzle. You can try again and it might "
              "work next time. For more information on this topic press the help button.",
              990030);
}

void ShowConstructIncompleteMessage()
{
    showInformation("Puzzle construction can not be completed. Sometimes the program can mark the problem "
                    "area in red and yellow. To continue, change, move or erase some letters that were there "
                    "when you pressed the constuct button, or change the pattern and try again.",
                    990010);
}

// Only builds that are not release builds show this message; in a release build the text is
// dropped without a trace.
void InternalError(const QString &text)
{
    if (Doc().status().ReleaseBuild)
        return;
    showError("An internal program error occurred. It was believed impossible to get this error. "
              "Please report it to Halvard, Inc., quoting this message: \"" +
              text + "\"");
}

void MessageFmt(const char *format, ...)
{
    va_list args;
    // The variable arguments can be read only between va_start and va_end, so the text is
    // formatted in full before the box is shown.
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    showInformation(text);
}

bool CheckLongSlotsFilled()
{
    // Slots of 18 cells or more are checked; a slot of exactly 17 cells passes even with open
    // cells.
    constexpr int kLongest = 17;
    QString list;
    bool stopped = false;
    // Cells outside the grid count as neither letter nor open, so runs stop at the edges and a
    // cell in column or row 1 always counts as a start.
    auto letterOrOpen = [](int c, int r) {
        return c >= 1 && r >= 1 && c <= Doc().puzzle().Columns && r <= Doc().puzzle().Rows &&
               IsLetterOrOpen(GetCellLetter(c, r));
    };
    // Across runs first, then down runs, both in reading order of their first cells (the order
    // of the clue grids): a run starts where the cell before it is not a letter or open.
    for (int pass = 0; pass < 2 && !stopped; ++pass) {
        const bool across = pass == 0;
        const int dc = across ? 1 : 0;
        const int dr = across ? 0 : 1;
        for (int r = 1; r <= Doc().puzzle().Rows && !stopped; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns && !stopped; ++c) {
                // In the across pass dc = 1, so a run starts at (c, r) when (c - 1, r) is not a
                // letter or open; in the down pass the cell above is checked instead.
                if (!letterOrOpen(c, r) || letterOrOpen(c - dc, r - dr))
                    continue;
                QString letters;
                bool hasOpen = false;
                for (int k = 0; letterOrOpen(c + k * dc, r + k * dr); ++k) {
                    const QChar ch = GetCellLetter(c + k * dc, r + k * dr);
                    // A slot is reported only if at least one of its cells is TRV_EMPTY; a long
                    // slot that holds only letters is skipped.
                    hasOpen = hasOpen || ch.unicode() == TRV_EMPTY;
                    letters.append(ch);
                }
                if (letters.size() <= kLongest || !hasOpen)
                    continue;
                // The length test comes before the current slot is added, so the list stops at the
                // first slot after it passes 79 characters; setting stopped ends all three loops.
                if (list.size() > 79) {
                    list += ", and others.";
                    stopped = true;
                    break;
                }
                if (!list.isEmpty())
                    list += ", ";
                // Each entry reads like "12 across (" followed by the slot's cell characters and
                // ")", with the number of its first cell.
                list += QString::number(TRVGetCellNumber(c, r)) + (across ? " across (" : " down (") +
                        letters + ")";
            }
    }
    if (list.isEmpty())
        return true;
    showInformation("The puzzle can not be constructed because you must supply all the letters in "
                    "word slots longer than " +
                    QString::number(kLongest) + " letters. " + "This applies to " + list);
    return false;
}
