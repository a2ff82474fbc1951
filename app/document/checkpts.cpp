// Undo and redo: snapshots move between the free list, the undo list (newest first), the redo
// list (most recently undone first) and the current-state slot; none is ever made after start-up.
#include "checkpts.h"

#include "cluestate.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "messages.h"
#include "pendingstate.h"
#include "trv600.h"
#include "viewstate.h"
#include "wordlistaccess.h"

#include <QCursor>
#include <QGuiApplication>

#include <memory>

// Optional callbacks: without the caption hook a snapshot gets an empty caption, without the scale
// hook ViewScale is left untouched.
TCheckPointHooks CheckPointHooks;

namespace {

// Prefers a free node; when none is left it takes the oldest undo step from the list's back, so
// the history shrinks instead of growing. Null only when both lists are empty.
TCheckPoint *GetFreeNode()
{
    TUndoHistory &h = Doc().undoHistory();
    if (!h.Free.empty()) {
        TCheckPoint *node = h.Free.back();
        h.Free.pop_back();
        return node;
    }
    if (!h.Undo.empty()) {
        TCheckPoint *oldest = h.Undo.back();
        h.Undo.pop_back();
        return oldest;
    }
    InternalError(QStringLiteral("Error in CheckPts.GetFreeNode"));
    return nullptr;
}

void moveRedoToFree()
{
    TUndoHistory &h = Doc().undoHistory();
    for (TCheckPoint *node : h.Redo)
        h.Free.push_back(node);
    h.Redo.clear();
}

// Up to 35 descriptions, from the front of the list or from its back.
QString history(const std::deque<TCheckPoint *> &list, bool fromBack)
{
    QString text;
    const int size = int(list.size());
    // At most 35 lines, each a tab, a description and CRLF; the redo text starts at the list's
    // back, the step furthest from the current state.
    for (int i = 0; i < size && i < 35; ++i) {
        const TCheckPoint *node = list.at(size_t(fromBack ? size - 1 - i : i));
        text += QStringLiteral("\t") + node->Description + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

TCheckPoint::TCheckPoint() { CreatedOk = true; }

TCheckPoint::~TCheckPoint() = default;

void TCheckPoint::Capture(TCheckPointKind kind, const QString &description)
{
    // The flag is raised while the puzzle is written and then set back to its earlier value, so a
    // capture inside an update leaves that update's flag set.
    const bool wasUpdating = Doc().status().GridUpdating;
    Doc().status().GridUpdating = true;
    PuzzleText.clear();
    WritePuzzleToStrings(PuzzleText);
    Kind = kind;
    Description = description;
    ViewTabCaption = CheckPointHooks.ViewTabCaption ? CheckPointHooks.ViewTabCaption() : QString();
    Page = Doc().view().CurrentPage;
    ViewMode = Doc().view().View;
    if (CheckPointHooks.ViewScale)
        CheckPointHooks.ViewScale(ViewScale[0], ViewScale[1]);
    Doc().status().GridUpdating = wasUpdating;
}

void TCheckPoint::Restore()
{
    // The wait cursor is only touched in a GUI application, so a restore also runs under a plain
    // core application.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Doc().status().GridUpdating = true;
    ReportFileMessages(LoadPuzzleFromStrings(PuzzleText));
    // Raised again after loading so the view and word-list updates below run with it; it ends
    // false, not at its earlier value.
    Doc().status().GridUpdating = true;
    Doc().view().View = ViewMode;
    emit TDocumentEvents::Instance().SnapshotRead(*this);
    TRVInvalidateDisplay();
    if (Doc().clues().WordList)
        Doc().clues().WordList->NotifyAllChanged();
    Doc().status().GridUpdating = false;
    emit TDocumentEvents::Instance().Restored();
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

void CreateCheckPointPool(int count)
{
    TUndoHistory &h = Doc().undoHistory();
    h.Free.clear();
    h.Undo.clear();
    h.Redo.clear();
    h.Current = nullptr;
    h.Pool.clear();
    // Stops at the first node that fails to build, so the pool may hold fewer than count nodes;
    // Pool owns them and the lists only point at them.
    for (int i = 0; i < count; ++i) {
        auto node = std::make_unique<TCheckPoint>();
        if (!node->IsValid())
            break;
        h.Free.push_back(node.get());
        h.Pool.push_back(std::move(node));
    }
    ClearCheckPoints();
}

void TakeCheckPoint(TCheckPointKind kind, const QString &description)
{
    TUndoHistory &h = Doc().undoHistory();
    emit TDocumentEvents::Instance().AboutToCapture();
    using K = TCheckPointKind;
    // Runs of typing or scrolling coalesce: only the first of consecutive steps of the same such
    // kind takes a snapshot.
    if (kind == h.LastKind && (kind == K::Typing || kind == K::Scroll))
        return;
    h.LastKind = kind;
    // A scroll or view-tab change while redo is possible takes no snapshot and keeps the redo
    // steps, though it still becomes LastKind.
    if (!h.Redo.empty() && (kind == K::Scroll || kind == K::ViewTab))
        return;
    // Any other change drops the redo steps and frees the current-state node, which only serves
    // redo.
    moveRedoToFree();
    if (h.Current) {
        h.Free.push_back(h.Current);
        h.Current = nullptr;
    }
    TCheckPoint *node = GetFreeNode();
    if (!node)
        return;
    node->Capture(kind, description);
    h.Undo.push_front(node);
    UpdateUndoRedoCaptions();
}

void UndoCheckPoint()
{
    TUndoHistory &h = Doc().undoHistory();
    TRVUndoSpBtnClick();
    if (h.Undo.empty()) {
        InternalError(QStringLiteral("Unexpected Undo"));
        return;
    }
    // The first undo in a row snapshots the present state so it can be redone; later undos find it
    // already in Current.
    if (!h.Current) {
        h.Current = GetFreeNode();
        if (!h.Current)
            return;
        h.Current->Capture(TCheckPointKind::CurrentState, QString());
        // Taking the current state may have sacrificed the last undo step.
        if (h.Undo.empty()) {
            // For example, with one undo step and no free node, GetFreeNode takes that step
            // itself, leaving nothing to undo, so the node goes back to the free list.
            h.Free.push_back(h.Current);
            h.Current = nullptr;
            return;
        }
    }
    h.Redo.push_front(h.Current);
    h.Current = h.Undo.front();
    h.Undo.pop_front();
    // Typing after an undo starts a new step, so that it is never coalesced into an old run.
    h.LastKind = TCheckPointKind::None;
    h.Current->Restore();
    UpdateUndoRedoCaptions();
}

void RedoCheckPoint()
{
    TUndoHistory &h = Doc().undoHistory();
    TRVRedoSpBtnClick();
    if (h.Redo.empty()) {
        InternalError(QStringLiteral("Unexpected Redo"));
        return;
    }
    // Each undo leaves the restored node in Current, so Current is set whenever redo is possible.
    if (!h.Current) {
        InternalError(QStringLiteral("Redo \"current state\" problem."));
        return;
    }
    h.Undo.push_front(h.Current);
    h.Current = h.Redo.front();
    h.Redo.pop_front();
    h.LastKind = TCheckPointKind::None;
    h.Current->Restore();
    UpdateUndoRedoCaptions();
}

void ClearCheckPoints()
{
    TUndoHistory &h = Doc().undoHistory();
    for (TCheckPoint *node : h.Undo)
        h.Free.push_back(node);
    h.Undo.clear();
    moveRedoToFree();
    h.LastKind = TCheckPointKind::None;
    UpdateUndoRedoCaptions();
}

void FreeCheckPointPool()
{
    TUndoHistory &h = Doc().undoHistory();
    ClearCheckPoints();
    // The lists are emptied before Pool destroys the nodes, so no list points at a freed node.
    h.Free.clear();
    h.Current = nullptr;
    h.Pool.clear();
}

QString CurrentStateText()
{
    const TUndoHistory &h = Doc().undoHistory();
    return h.Current ? QStringLiteral("\t") + h.Current->Description : QString();
}

QString UndoHistoryText() { return history(Doc().undoHistory().Undo, false); }

QString RedoHistoryText() { return history(Doc().undoHistory().Redo, true); }

void UpdateUndoRedoCaptions()
{
    TUndoHistory &h = Doc().undoHistory();
    TUndoRedoState s;
    if (!h.Undo.empty()) {
        const QString d = h.Undo.front()->Description;
        s.UndoCaption = QStringLiteral("Undo ") + d;
        s.UndoHint = QStringLiteral("Undo|Undo ") + d;
        s.UndoEnabled = true;
    }
    // The redo caption uses Current, the node the last undo restored, so it names the same step
    // the undo caption named before that undo.
    if (!h.Redo.empty() && h.Current) {
        const QString d = h.Current->Description;
        s.RedoCaption = QStringLiteral("Redo ") + d;
        s.RedoHint = QStringLiteral("Redo|Redo ") + d;
        s.RedoEnabled = true;
    }
    h.Captions = s;
    emit TDocumentEvents::Instance().UndoRedoChanged(h.Captions);
}

const TUndoRedoState &UndoRedoState() { return Doc().undoHistory().Captions; }

int UndoCount() { return int(Doc().undoHistory().Undo.size()); }

int RedoCount() { return int(Doc().undoHistory().Redo.size()); }

int FreeCount() { return int(Doc().undoHistory().Free.size()); }

bool HasCurrentState() { return Doc().undoHistory().Current != nullptr; }
