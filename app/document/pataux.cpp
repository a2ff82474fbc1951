// Word-size chart marks, the main window's saved bounds and the puzzle size controls.
#include "pataux.h"

#include "alphabet.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "pagemetrics.h"
#include "pixelgeometry.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewstate.h"

#include <QPainter>

// Eleven sizes in list order; the last item stands for any size the others do not name, which
// CustomSizeText spells out.
const QStringList PuzzleSizeItems = {"5 x 5",
                                     "7 x 7",
                                     "9 x 9",
                                     "10 x 10",
                                     "13 x 13",
                                     "15 x 15 (standard size)",
                                     "17 x 17",
                                     "19 x 19",
                                     "21 x 21",
                                     "23 x 23",
                                     "Custom (up to 51 x 51)"};

// When left empty, HighlightSlotsOfLength shows no balloon but still records BalloonShown, so the
// press and release pairing works the same way.
std::function<void(const QString &, int)> ShowSlotBalloon;

namespace {

// Coordinates outside 1..Columns and 1..Rows count as closed, so a run stops at the grid's edge;
// the bounds are tested first, so GetCellLetter only gets cells inside the grid.
bool letterOrOpen(int c, int r)
{
    return c >= 1 && r >= 1 && c <= Doc().puzzle().Columns && r <= Doc().puzzle().Rows &&
           IsLetterOrOpen(GetCellLetter(c, r));
}

// Counts the open cells behind (b) and ahead (f) of the cell along the step (dc, dr), then adds
// the cell itself, which it does not test. Example: five open cells in a row, cell at column 2,
// step (1, 0): b = 1, f = 3, length 5.
int runLength(int c, int r, int dc, int dr)
{
    int b = 0;
    while (letterOrOpen(c - (b + 1) * dc, r - (b + 1) * dr))
        ++b;
    int f = 0;
    while (letterOrOpen(c + (f + 1) * dc, r + (f + 1) * dr))
        ++f;
    return b + 1 + f;
}

} // namespace

// Bit 1 is set when the cell's across run has exactly n cells, and bit 2 for its down run; a
// closed cell gives 0. Example: across run 5, down run 3, n = 5 gives 1.
int SlotMatchOfCell(int column, int row, int n)
{
    if (!letterOrOpen(column, row))
        return 0;
    int match = 0;
    if (runLength(column, row, 1, 0) == n)
        match |= 1;
    if (runLength(column, row, 0, 1) == n)
        match |= 2;
    return match;
}

void HighlightSlotsOfLength(int n)
{
    if (Doc().status().GridUpdating)
        return;
    TSlotMarks &state = Doc().slotMarks();
    QList<TSlotMark> marks;
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (const int m = SlotMatchOfCell(c, r, n))
                marks.append({c, r, m});
    // A press and its release each call this with the same n. With no slot, the first call shows
    // the balloon and sets BalloonShown; the second only clears it, so one gesture gives one
    // balloon.
    if (!marks.isEmpty()) {
        state.BalloonShown = false; // only the call just before may have shown the balloon
    } else {
        if (state.BalloonShown) {
            state.BalloonShown = false; // the release after the press that showed the balloon
        } else {
            if (ShowSlotBalloon)
                ShowSlotBalloon("There is no slot for a " + QString::number(n) + "-letter word. " +
                                    "Please try another word size. " +
                                    "Hold down the mouse button as long as needed.",
                                4);
            state.BalloonShown = true;
        }
    }
    // Drawing the same marks a second time takes them away again.
    if (state.MarkedLength == n && !state.Marks.isEmpty()) {
        state.Marks.clear();
        state.MarkedLength = 0;
    } else {
        state.Marks = marks;
        state.MarkedLength = marks.isEmpty() ? 0 : n;
    }
    emit TDocumentEvents::Instance().SlotMarksChanged();
}

QList<TSlotMark> CurrentSlotMarks() { return Doc().slotMarks().Marks; }

void PaintSlotMarks(QPainter &painter)
{
    const QList<TSlotMark> &marks = Doc().slotMarks().Marks;
    if (marks.isEmpty())
        return;
    const bool puzzle = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    if (!puzzle && Doc().view().CurrentPage != Doc().page().SolutionPage)
        return;
    painter.save();
    // In exclusive-or drawing, painting the same marks again over the same image gives back the
    // pixels under them.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Filled bars without an outline: an outline would be drawn twice over the fill's edge and
    // cancel itself out in exclusive-or mode.
    painter.setPen(Qt::NoPen);
    for (const TSlotMark &m : marks) {
        const char code = TRVGetCell(m.Column, m.Row);
        if (code == TRV_BLOCK || code == TRV_EDGE || code == TRV_REMOVED)
            continue;
        // The solution page has its own cell positions unless the solution is aligned with the
        // puzzle (see CellPixelRectFor).
        const TPixelRect p = puzzle ? CellPixelRect(m.Column, m.Row) : CellPixelRectFor(m.Column, m.Row);
        // Right and bottom become exclusive ends; QRect's corner form is inclusive, hence the -1
        // below. Example: top 100 and p.Bottom 125 give bottom 126, h 5, and an across bar over
        // rows 105..120.
        const int left = p.Left, top = p.Top, right = p.Right + 1, bottom = p.Bottom + 1;
        const int h = (bottom - top) / 5;
        const int w = (right - left) / 5;
        painter.setBrush(grey);
        if (m.Match & 1)
            painter.drawRect(QRect(QPoint(left, top + h), QPoint(right - 1, bottom - h - 1)));
        if (m.Match & 2)
            painter.drawRect(QRect(QPoint(left + w, top), QPoint(right - w - 1, bottom - 1)));
        // The silver rectangle is exactly where the two grey bars overlap; there the grey was
        // exclusive-or'ed twice and cancelled, so the centre shows silver over the original
        // pixels.
        if (m.Match == 3) {
            painter.setBrush(silver);
            painter.drawRect(QRect(QPoint(left + w, top + h), QPoint(right - w - 1, bottom - h - 1)));
        }
    }
    painter.restore();
}

QString CustomSizeText(int columns, int rows)
{
    return "Custom " + QString::number(columns) + " x " + QString::number(rows) + " (Can be up to 51 x 51)";
}

// The size is stored before the signal, so its receivers read the new Columns and Rows.
void SetPuzzleDimensions(int columns, int rows, bool custom)
{
    Doc().puzzle().Columns = columns;
    Doc().puzzle().Rows = rows;
    emit TDocumentEvents::Instance().PuzzleDimensionsChanged(columns, rows, custom);
}
