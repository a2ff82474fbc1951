// The clue editor's word list and the scrolling of the clue grids.
#include "cluesview.h"

#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docevents.h"
#include "document.h"
#include "hourglass.h"
#include "pendingstate.h"

#include <algorithm>
#include <cmath>

// ---- TCluesEditWordList -----------------------------------------------------------------

namespace {

// Every report is passed on as EditorWordChanged for that entry, whatever its kind, since the
// second argument is ignored.
void editorWordChanged(int entry, int) { emit TDocumentEvents::Instance().EditorWordChanged(entry); }

// A clue is written back to its grid row only for a kEntryChanged report, and only while all three
// clue grids exist; any other report, or a missing grid, does nothing.
void editorClueChanged(int entry, int kind)
{
    const TClueState &clues = Doc().clues();
    if (kind == kEntryChanged && clues.CluesAcrossSG && clues.CluesDownSG &&
        clues.CluesAlternateSG)
        ApplyThemeWordClue(entry);
}

} // namespace

// The callbacks are installed as soon as the list is built, and the editor pointer is used
// immediately, so it must not be null.
TCluesEditWordList::TCluesEditWordList(TCluesEdit *editor) : m_editor(editor)
{
    m_editor->SetChangeCallbacks(editorWordChanged, editorClueChanged);
}

// Every member here forwards directly to the editor, so the document reads and changes the same
// entries the editor shows.
int TCluesEditWordList::EntryCount() const { return m_editor->EntryCount(); }
QString TCluesEditWordList::GetWord(int entry) const { return m_editor->GetWord(entry); }
QString TCluesEditWordList::GetClue(int entry) const { return m_editor->GetClue(entry); }
QString TCluesEditWordList::GetSlotLabel(int entry) const { return m_editor->GetSlotLabel(entry); }
void TCluesEditWordList::AddEntry(const QString &text) { m_editor->AddEntry(text); }
void TCluesEditWordList::Clear() { m_editor->Clear(); }
void TCluesEditWordList::MarkSaved() { m_editor->MarkSaved(); }
bool TCluesEditWordList::IsSaved() const { return m_editor->IsSaved(); }
void TCluesEditWordList::NotifyAllChanged() { m_editor->NotifyAllChanged(); }
void TCluesEditWordList::UpdateScrollBar() { m_editor->UpdateScrollBar(); }

// ---- The alternate grid ----------------------------------------------------------------

void ToggleAlternateCluesView()
{
    // THourglass stays alive until the function returns.
    Doc().pending().EraseFixedLettersNext = false;
    THourglass busy;
    // A missing hook counts as 0 visible rows, and scrolling is clamped so the top row is never
    // below 1.
    auto visible = [](int grid) { return DocHooks.VisibleClueRows ? DocHooks.VisibleClueRows(grid) : 0; };
    auto scroll = [](int grid, int top) {
        if (DocHooks.ScrollClueGrid)
            DocHooks.ScrollClueGrid(grid, std::max(top, 1));
    };
    int grid = -1, row = 0;
    // When the hook is not set, nothing counts as selected.
    bool selected = DocHooks.GetSelectedClueRow && DocHooks.GetSelectedClueRow(grid, row);
    // When alternates are shown, the alternate grid is centred on the number in column 2 of the
    // selected across or down row; for example, a value of 40 with 10 visible rows scrolls to row
    // 35, and a missing or non-positive value uses row 1.
    if (Doc().controls().ShowAlternates) {
        FillAlternateCluesGrid();
        int b = 1;
        if (selected && (grid == 0 || grid == 1)) {
            TClueGrid *g = grid == 0 ? Doc().clues().CluesAcrossSG : Doc().clues().CluesDownSG;
            bool ok = false;
            int v = g->Cell(2, row).toInt(&ok);
            if (ok && v > 0)
                b = v;
        }
        scroll(2, b - visible(2) / 2);
    } else if (const int a = DocHooks.SelectedAlternateRow ? DocHooks.SelectedAlternateRow() : 0;
               a > 0 && a < Doc().clues().CluesAlternateSG->RowCount()) {
        const int d = Doc().clues().AlternateDownRow;
        if (d > 0 && a < d) {
            int target = int(std::lround(double(Doc().clues().CluesAcrossSG->RowCount() - 1) * a / d));
            target = std::min(target, Doc().clues().CluesAcrossSG->RowCount() - 1);
            scroll(0, target - visible(0) / 2);
        } else if (Doc().clues().CluesAlternateSG->RowCount() > d) {
            int target = int(std::lround(double(Doc().clues().CluesDownSG->RowCount() - 1) * (a - d) /
                                         (Doc().clues().CluesAlternateSG->RowCount() - d)));
            target = std::min(target, Doc().clues().CluesDownSG->RowCount() - 1);
            scroll(1, target - visible(1) / 2);
        }
    }
    // The signal goes out on every call, whether or not any grid scrolled.
    emit TDocumentEvents::Instance().AlternateCluesToggled();
}
