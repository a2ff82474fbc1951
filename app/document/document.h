// The open puzzle's document: the one owner of the program's state. Each concern is a value
// struct in its own header (layout settings, puzzle values, page metrics, view, preferences,
// window, status, clue grids, the window's controls, work pending, undo history, slot marks,
// once-only notices); a file includes the headers of the parts it uses. Its signals tell the
// window of what a reader changed (sent at once, in the reader's order).
#pragma once

#include <QObject>

#include <memory>

struct TClueState;
struct TDocumentControls;
struct TDocumentStatus;
struct TLayoutSettings;
struct TOnceNotices;
struct TPageMetrics;
struct TPendingState;
struct TPreferences;
struct TPuzzleInfo;
struct TSlotMarks;
struct TUndoHistory;
struct TViewState;
struct TWindowState;

class TDocument : public QObject
{
    Q_OBJECT

public:
    TDocument();
    ~TDocument() override;
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    /** The layout settings of the printed page (the puzzle file's sections). */
    TLayoutSettings &settings();
    /** Grid size, puzzle type, maker. */
    TPuzzleInfo &puzzle();
    /** The printer page and the places of the grids on the paper. */
    TPageMetrics &page();
    /** The page view's scale, area, mode and page. */
    TViewState &view();
    /** The user's preferences. */
    TPreferences &prefs();
    /** The main window's rectangle and run state. */
    TWindowState &window();
    /** Modified, rebuilds owed, work under way. */
    TDocumentStatus &status();
    /** The clue grids, the answer=clue memory, the word list and the clue counts. */
    TClueState &clues();
    /** The values of the main window's controls that the document reads and sets. */
    TDocumentControls &controls();
    /** What one command leaves for a later one. */
    TPendingState &pending();
    /** The undo and redo snapshots. */
    TUndoHistory &undoHistory();
    /** The cells the word-size chart marks on the grid. */
    TSlotMarks &slotMarks();
    /** What the user has been told once and is not told again. */
    TOnceNotices &onceNotices();

    /** Puts every part back to its start-up value, except the clue state, the controls, the
     *  pending work, the undo history, the slot marks and the once-only notices: those last as
     *  long as the main window. */
    void Reset();

signals:
    /** The puzzle type was set from a puzzle text: freeform, or symmetrical. */
    void PuzzleTypeSwitched(bool freeform);
    /** A reader set controls() (a file, a whole-puzzle undo): the controls are to show them. */
    void ControlsChanged();
    /** A puzzle file was read and taken as the open puzzle (unmodified). */
    void FileRead();

private:
    struct TParts;
    struct TWindowParts;
    std::unique_ptr<TParts> m_parts;
    std::unique_ptr<TWindowParts> m_windowParts;
};

/** The document the program works on. */
TDocument &Doc();
