// The document and its parts.
#include "document.h"

#include "checkpts.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "layoutsettings.h"
#include "oncenotices.h"
#include "pagemetrics.h"
#include "pataux.h"
#include "pendingstate.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "viewstate.h"
#include "windowstate.h"

// The parts that Reset puts back to their start-up values; every accessor from settings() to
// status() hands out a reference into this one object.
struct TDocument::TParts {
    TLayoutSettings Settings;
    TPuzzleInfo Puzzle;
    TPageMetrics Page;
    TViewState View;
    TPreferences Prefs;
    TWindowState Window;
    TDocumentStatus Status;
};

// The parts that last as long as the main window: Reset keeps them.
struct TDocument::TWindowParts {
    TClueState Clues;
    TDocumentControls Controls;
    TPendingState Pending;
    TUndoHistory UndoHistory;
    TSlotMarks SlotMarks;
    TOnceNotices OnceNotices;
};

// Both part sets are made here, before any accessor can run, so each accessor dereferences its
// pointer without a check.
TDocument::TDocument() : m_parts(std::make_unique<TParts>()), m_windowParts(std::make_unique<TWindowParts>())
{}

// The clue grids held in the window parts' clue state are freed when the document goes.
TDocument::~TDocument() { FreeClueGrids(m_windowParts->Clues); }

TLayoutSettings &TDocument::settings() { return m_parts->Settings; }
TPuzzleInfo &TDocument::puzzle() { return m_parts->Puzzle; }
TPageMetrics &TDocument::page() { return m_parts->Page; }
TViewState &TDocument::view() { return m_parts->View; }
TPreferences &TDocument::prefs() { return m_parts->Prefs; }
TWindowState &TDocument::window() { return m_parts->Window; }
TDocumentStatus &TDocument::status() { return m_parts->Status; }
TClueState &TDocument::clues() { return m_windowParts->Clues; }
TDocumentControls &TDocument::controls() { return m_windowParts->Controls; }
TPendingState &TDocument::pending() { return m_windowParts->Pending; }
TUndoHistory &TDocument::undoHistory() { return m_windowParts->UndoHistory; }
TSlotMarks &TDocument::slotMarks() { return m_windowParts->SlotMarks; }
TOnceNotices &TDocument::onceNotices() { return m_windowParts->OnceNotices; }

// Assigns a fresh TParts in place rather than replacing the pointer, so references already taken
// from settings(), puzzle() and the rest stay valid; the window parts are not touched.
void TDocument::Reset() { *m_parts = TParts{}; }

TDocument &Doc()
{
    // Made on the first call and kept until the program exits; every caller shares this one
    // instance.
    static TDocument document;
    return document;
}
