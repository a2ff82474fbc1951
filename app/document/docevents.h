// Changes of the document that the window's controls follow: the document sends them, the
// controls connect to them (as views follow a TClueGrid). Each is sent at once, in the order the
// document makes its changes; the window connects directly, so its effects keep that order.
#pragma once

#include <QObject>
#include <QString>

class TCheckPoint;
class TClueGrid;
struct TUndoRedoState;

class TDocumentEvents : public QObject
{
    Q_OBJECT

public:
    /** The one sender of the run. */
    static TDocumentEvents &Instance();

signals:
    /** The puzzle's alphabet changed, or its display is to be brought up to date. */
    void AlphabetChanged();
    /** The puzzle size was set; custom: the size list's last item is to name this size. */
    void PuzzleDimensionsChanged(int columns, int rows, bool custom);
    /** The cells marked for a slot length changed (CurrentSlotMarks); the view repaints them. */
    void SlotMarksChanged();

    // ---- The puzzle and its clues

    /** The user changed the puzzle: the window marks it modified. */
    void Modified();
    /** The clue rows are being made anew: nothing may draw or re-wrap a clue by the old numbers. */
    void ClueRowsInvalidated();
    /** The clue rows are complete and numbered: the page's clue flow is laid out afresh. */
    void ClueRowsEstablished();
    /** The clue of a grid row changed: the page's clue flow re-wraps it. */
    void ClueChanged(TClueGrid *grid, int row);
    /** The stock clues were assigned: the clue grids' columns fit their texts. */
    void StockCluesAssigned();
    /** The alternate grid was filled or left: the window shows or hides the grids. */
    void AlternateCluesToggled();
    /** The word-and-clue editor's word of an entry changed or the entry was removed. */
    void EditorWordChanged(int entry);
    /** A theme word was adopted or unadopted: the theme page's summary follows. */
    void ThemeWordsChanged();
    /** An adopt or unadopt command ended, done or refused: the adopt buttons follow the selection. */
    void ThemeAdoptFinished();
    /** A step of the build started: the construction dialog takes its caption. */
    void ConstructStepStarted(const QString &caption);
    /** The stock clues left count answers unclued: the construction dialog shows the count. */
    void UncluedCountChanged(int count);

    // ---- The puzzle file

    /** A puzzle file named the printer orientation (0 portrait, 1 landscape): the printer takes it. */
    void PrinterOrientationRead(int orientation);
    /** The printer's page or the default layout was set: the page view follows the printer. */
    void PageSetupChanged();
    /** A file with the word bank on a page of its own was read: the word bank is laid out. */
    void WordBankPageRead();
    /** A puzzle text was parsed: the word-slot count, traffic light and title block follow. */
    void PuzzleTextRead();
    /** An older-format file's grid was read, its clues come next: the window shows its controls. */
    void OldPuzzleGridRead();
    /** A new puzzle's default layout was set, before the page view follows it. */
    void DefaultLayoutSet();

    // ---- Undo snapshots

    /** A snapshot is next: the window puts back the words page's example list, the user's own. */
    void AboutToCapture();
    /** A snapshot's puzzle was read back (View set): the window puts back the snapshot's view. */
    void SnapshotRead(const TCheckPoint &snapshot);
    /** A snapshot was restored, the word list told and the grid update ended. */
    void Restored();
    /** The undo or redo list changed: the window shows the Undo and Redo captions and enables. */
    void UndoRedoChanged(const TUndoRedoState &state);
};
