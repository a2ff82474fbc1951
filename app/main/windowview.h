// The main window's view values: how the page view paints (two-letter highlight, pastel tints,
// the solution turned over), what its geometry works out from the zoom, the start-up puzzle type,
// the word editor's text held while the example list shows, and what the page view's painting
// keeps between its calls.
#pragma once

#include "pagetypes.h"
#include "quickbitmap.h"

#include <QString>

/** Derived by the view geometry from the zoom (pixels). */
struct TViewMetrics {
    int PuzzleNumberPixelHeight = 0; // cell numbers of the puzzle grid
    int PencilLetterPixelHeight = 0; // pencilled letters
    int SolutionLetterPixelHeight = 0;
    int SolutionNumberPixelHeight = 0;
    TPixelRect AllPagesPixelRect; // the page, or every sheet the grid spans on its page
};

/** What the page view's painting keeps between its calls. */
struct TViewPaint {
    /** How far the titles and the worksheet line reached; emptied at the start of each paint. */
    TSpan TitleSpans[2];
    TSpan WorksheetSpan;
    /** The last clue line drawn since the clues were painted from a row on. */
    int LastDrawnLine = 0;
    /** The right edge (inches) of the word bank beside the clue boxes of the current page. */
    double WordBankRight = 0;
    /** A clue without a sequence number was reported; the report shows once a run. */
    bool SequenceBoxShown = false;
};

struct TWindowView {
    /** The colour of two-letter words, and whether the view tints colours to pastels. */
    TColor HighlightColor = 0xFF9933;
    bool PastelHighlight = true;
    /** The solution page shows the grid turned by half a turn. */
    bool SolutionUpsideDown = false;
    TViewMetrics ViewMetrics;
    /** The first clue line's rectangle (inches), for the view. */
    TPageRect FirstClueBoxRect;
    /** Start-up puzzle type, registry values "SetupLoose" and "SetupTight". */
    bool SetupLoose = false;
    bool SetupTight = false;
    /** The word-and-clue editor's whole text saved by the example command while the
     *  example list shows; "\001" stands for an empty list, an empty string for nothing pending.
     *  Closing the balloon puts it back into the editor and empties it. */
    QString ClueEditorRestoreText;
    TViewPaint Paint;
};

/** The main window's view values. */
TWindowView &WindowView();
