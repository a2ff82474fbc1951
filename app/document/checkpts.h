// Undo and redo by whole-puzzle snapshots: a fixed pool of checkpoints, each holding the
// puzzle text and the view values of the moment it was taken.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

/** What a snapshot was taken before; the kind decides which snapshots are merged or skipped. */
enum class TCheckPointKind : std::uint8_t {
    None = 0,
    /** Grid size, puzzle type, freeform build, exchange, stock pattern, layout, paper, word bank. */
    Layout = 2,
    /** Pattern painting and clearing. */
    Pattern = 3,
    /** Erasing letters or words, symmetrical build. */
    Letters = 4,
    /** Typing fixed letters: a run keeps only its first snapshot. */
    Typing = 5,
    /** Stock and additional clues. */
    Clues = 6,
    /** The word list: import, sort, clear, adopt. */
    WordList = 7,
    RejectWord = 8,
    /** A run keeps only its first snapshot; not taken while redo is possible. */
    Scroll = 9,
    /** Not taken while redo is possible. */
    ViewTab = 10,
    /** The state Undo leaves, so that Redo can come back to it. */
    CurrentState = 12,
};

class TCheckPoint
{
public:
    TCheckPoint();
    virtual ~TCheckPoint();
    TCheckPoint(const TCheckPoint &) = delete;
    TCheckPoint &operator=(const TCheckPoint &) = delete;

    bool IsValid() const { return CreatedOk; }
    QString GetDescription() const { return Description; }
    void Capture(TCheckPointKind kind, const QString &description);
    void Restore();

    TCheckPoint *Next = nullptr;
    QString Description;
    TCheckPointKind Kind = TCheckPointKind::None;
    QStringList PuzzleText;
    QString ViewTabCaption;
    int Page = 0;
    int ViewMode = 0;
    double ViewScale[2] = {1.0, 1.0};
    bool CreatedOk = false;
};

/** The view values a snapshot records; the main window installs these. What the window does
 *  around a snapshot and what the Undo and Redo controls show follow TDocumentEvents' signals
 *  (AboutToCapture, SnapshotRead, Restored, UndoRedoChanged). */
struct TCheckPointHooks {
    std::function<QString()> ViewTabCaption;
    std::function<void(double &zoom, double &scale)> ViewScale;
};
extern TCheckPointHooks CheckPointHooks;

struct TUndoRedoState {
    QString UndoCaption = QStringLiteral("Undo");
    QString UndoHint = QStringLiteral("Undo|Undo");
    bool UndoEnabled = false;
    QString RedoCaption = QStringLiteral("Redo");
    QString RedoHint = QStringLiteral("Redo|Redo");
    bool RedoEnabled = false;
};

/** The undo history: the snapshot pool, made once by the main window, and the lists its
 *  snapshots move between; the document owns it (TDocument::undoHistory). */
struct TUndoHistory {
    std::vector<std::unique_ptr<TCheckPoint>> Pool;
    std::vector<TCheckPoint *> Free;
    std::deque<TCheckPoint *> Undo; // front: newest
    std::deque<TCheckPoint *> Redo; // front: most recently undone
    /** The snapshot the puzzle shows after an Undo or Redo; null until the first Undo. */
    TCheckPoint *Current = nullptr;
    /** The kind of the last snapshot taken, to coalesce runs of typing and scrolling. */
    TCheckPointKind LastKind = TCheckPointKind::None;
    /** The captions last computed by UpdateUndoRedoCaptions. */
    TUndoRedoState Captions;
};

void CreateCheckPointPool(int count);
void TakeCheckPoint(TCheckPointKind kind, const QString &description);
void UndoCheckPoint();
void RedoCheckPoint();
void ClearCheckPoints();
void FreeCheckPointPool();
QString CurrentStateText();
QString UndoHistoryText();
QString RedoHistoryText();
void UpdateUndoRedoCaptions();
/** The captions last computed by UpdateUndoRedoCaptions. */
const TUndoRedoState &UndoRedoState();
/** Snapshots in the undo and redo lists, in the free list, and whether a current state is held. */
int UndoCount();
int RedoCount();
int FreeCount();
bool HasCurrentState();
