// The page model: the layout settings of the puzzle turned into clue boxes in inches on up to
// 9 pages, the wrapped lines of every clue and where each line falls, the title block, the word
// bank and the metrics of the output device. Every output draws the cached lines at the places
// ClueFlow_GetPlacement gives, so line and page breaks are the same everywhere.
#pragma once

#include "pagecomposition.h"
#include "pagetypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TClueGrid;
struct TLayoutSettings;

/** Clearance between a clue box and the grid's keep-out area when deciding overlap. */
constexpr double ClueBoxClearance = 0;

// ---- Composer ---------------------------------------------------------------------------------
// The composer lays out the settings it is given; the forms without settings lay out
// Doc().settings(). Where it takes them to change, it writes back what it settles: the paper of the
// printer (WYSIWYGChange), the gaps and the word-bank height (ClueBoxes_Setup), and the columns
// and margins that make room on the paper (FitLayoutToPaper).

/** Places the grid (UpdateGridPosition), then recomputes gaps, keep-out, word bank, clue boxes
 *  and the line map. Hostile settings are clamped for composing only. */
void ClueBoxes_Setup(TLayoutSettings &s);
void ClueBoxes_Setup();
void LineMap_Setup(const TLayoutSettings &s);
void LineMap_Setup();
void ClueFlow_MeasureClues(TLayoutSettings &s);
void ClueFlow_MeasureClues();
int ClueFlow_EstablishOne(const TLayoutSettings &s, TClueGrid *grid, int row);
int ClueFlow_EstablishOne(TClueGrid *grid, int row);
void ClueFlow_EstablishAll(TLayoutSettings &s);
void ClueFlow_EstablishAll();
/** Re-flows everything only when an input changed since the last flow (layout settings, titles,
 *  word bank, clue texts, device metrics) or ClueLayoutDirty is set; clears ClueLayoutDirty. */
void ClueFlow_EnsureCurrent();
int ClueFlow_LinesOf(TClueGrid *grid, int row);
void ClueFlow_Renumber();
void ClueFlow_ClueWasChanged(TClueGrid *grid, int row);
void ClueFlow_InvalidateAll();
bool ClueFlow_GetPlacement(int line, int *page, TPageRect *rect);
int DownHeadingLine();
int LastClueLine();
int LastCluePage(const TLayoutSettings &s);
int LastCluePage();
bool NoWidows(const TLayoutSettings &s);
bool NoWidows();
/** Within the count characters from start (1-based): the position (1-based, in the whole text)
 *  of the last blank or of the last "-" (a hyphen ending the piece, with any hyphens just before
 *  it, is no break), whichever is later; 0 when the piece has neither. */
int FindWrapPoint(const QString &text, int start, int count);
/** One line of the title block as the page sets it; every output draws these lines. */
struct TTitleLine {
    QString Text;
    QString Font; // the family ("Arial" when the setting names none)
    int Size = 0; // points, after any shrinking
    TFontStyles Style = 0;
    TColor Color = 0;
    bool Subtitle = false;
    /** Where the text stands: Left and Top are where it is drawn, Right is Left plus its width,
     *  Bottom is Top plus its type size. */
    TPageRect Rect{0, 0, 0, 0};
};
/** The title and subtitle laid out within the width between the margins. */
struct TTitleBlock {
    QList<TTitleLine> Lines; // title lines, then subtitle lines
    double Height = 0;       // what the page gives the block: TitleBlockHeight
};
/** The smallest size a title of the given size shrinks to before it wraps: two thirds of it,
 *  but not below 10 points (a smaller title keeps its size). */
int TitleShrinkLimit(int points);
/** Each of title and subtitle keeps its size when it fits on one line between the margins;
 *  otherwise it shrinks, down to TitleShrinkLimit, and what still does not fit wraps onto
 *  further lines (at blanks or after hyphens, inside a word only when the word alone is too
 *  wide). The lines are centred between the margins. A one-line title of size T and subtitle of
 *  size S give the block (T + S) x 1.3 / 72 inches plus SubtitleExtraSpacing; each further
 *  line adds 1.15 times its size. */
TTitleBlock ComposeTitleBlock(const TLayoutSettings &s);
TTitleBlock ComposeTitleBlock();
/** TitleBlockHeight from the composed title block, then UpdateGridPosition. */
void ComputeTitleBlockHeight(const TLayoutSettings &s);
void ComputeTitleBlockHeight();
void RelayoutPage();
void FitLayoutToPaper(TLayoutSettings &s);
void FitLayoutToPaper();
void WYSIWYGChange(TLayoutSettings &s);
void WYSIWYGChange();
/** GridTileColumns and GridTileRows: how many printable areas (PrintableWidth(),
 *  PrintableHeight()) the grid spans across and down, 1..50 each. WYSIWYGChange runs it after
 *  UpdateGridPosition. */
void ComputeGridTiles(const TLayoutSettings &s);
void ComputeGridTiles();
void WordBank_Layout(const TLayoutSettings &s);
void WordBank_Layout();
/** round(inches / InchesPerDevicePixelY), at 300 pixels to the inch before any metrics. */
int InchesToDevicePixels(double inches);

/** Sets the current page (at most PageCount) and tells the window. */
void SetCurrentPage(int page);

/** The composer's messages wait here: a paint never shows a message box. The view shows them
 *  once after painting (never while AutoLayoutPending); each shows at most once per layout. */
void ShowPendingLayoutMessages();
bool HasPendingLayoutMessages();
/** Forgets which once-per-run messages were shown (a new puzzle). */
void ResetLayoutMessages();

/** The page model follows the document's signals (clue rows, page setup, word bank) while
 *  receiver lives, and the puzzle file's title block hook points at it. */
void ConnectDocumentLayout(QObject *receiver);

/** What the composer asks the main window; may be left unset. The composer's notices to the
 *  window are TLayoutEvents' signals (layoutevents.h). */
struct TLayoutHooks {
    /** True while the layout is being changed by the window and titles only changed. */
    std::function<bool()> TitleChanged;
};
extern TLayoutHooks LayoutHooks;
