// Adopt and unadopt take an undo snapshot, and a snapshot holds the whole puzzle through the
// puzzle file, which reads the clue grids: the commands live here, above both, so that the clue
// grids depend on neither.
#include "themeadopt.h"

#include "alphabet.h"
#include "checkpts.h"
#include "cluespg.h"
#include "cluestate.h"
#include "docevents.h"
#include "document.h"
#include "messages.h"
#include "pendingstate.h"
#include "trv600.h"
#include "wordlistaccess.h"

namespace {

// The engine takes the word list's theme words again and finds where they stand in the grid.
void ResendThemeWords()
{
    if (DocHooks.SendThemeWordsToEngine)
        DocHooks.SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(1);
}

} // namespace

void AdoptThemeWord()
{
    const TClueState &clues = Doc().clues();
    Doc().pending().EraseFixedLettersNext = false;
    int grid = -1, row = 0;
    if (DocHooks.GetSelectedClueRow && DocHooks.GetSelectedClueRow(grid, row) && (grid == 0 || grid == 1)) {
        TakeCheckPoint(TCheckPointKind::WordList, QStringLiteral("adopt theme word"));
        TClueGrid *g = grid == 0 ? clues.CluesAcrossSG : clues.CluesDownSG;
        if (row >= 1 && row < g->RowCount() && clues.WordList) {
            clues.WordList->AddEntry(ExtractEntryWord(g->Cell(0, row)) + QLatin1Char('\t') +
                                             g->Cell(1, row).trimmed());
            g->Row(row).ThemeWord = true;
            ResendThemeWords();
            emit TDocumentEvents::Instance().ClueChanged(g, row);
            emit TDocumentEvents::Instance().ThemeWordsChanged();
            emit TDocumentEvents::Instance().Modified();
        }
    } else {
        InternalError(QStringLiteral("No adoptable word is selected."));
    }
    emit TDocumentEvents::Instance().ThemeAdoptFinished();
}

void UnadoptThemeWord()
{
    const TClueState &clues = Doc().clues();
    Doc().pending().EraseFixedLettersNext = false;
    int grid = -1, row = 0;
    if (DocHooks.GetSelectedClueRow && DocHooks.GetSelectedClueRow(grid, row) && (grid == 0 || grid == 1)) {
        TakeCheckPoint(TCheckPointKind::WordList, QStringLiteral("unadopt theme word"));
        TClueGrid *g = grid == 0 ? clues.CluesAcrossSG : clues.CluesDownSG;
        if (row >= 1 && row < g->RowCount() && clues.WordList) {
            const QString answer = ExtractEntryWord(g->Cell(0, row));
            for (int e = 0; e < clues.WordList->EntryCount(); ++e)
                if (clues.WordList->GetWord(e).compare(answer, Qt::CaseInsensitive) == 0) {
                    if (DocHooks.DeleteThemeEntry)
                        DocHooks.DeleteThemeEntry(e);
                    break;
                }
            g->Row(row).ThemeWord = false;
            emit TDocumentEvents::Instance().ClueChanged(g, row);
            ResendThemeWords();
            emit TDocumentEvents::Instance().ThemeWordsChanged();
            emit TDocumentEvents::Instance().Modified();
        }
    } else {
        InternalError(QStringLiteral("No unadoptable word is selected."));
    }
    emit TDocumentEvents::Instance().ThemeAdoptFinished();
}
