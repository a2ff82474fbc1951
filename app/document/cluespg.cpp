// Answers and clues: rebuilding the clue grids from the engine's grid, the answer=clue memory,
// alternate clues, adopting theme words and the word bank text.
#include "cluespg.h"

#include "alphabet.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "notices.h"
#include "pendingstate.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "valuetext.h"
#include "windowstate.h"
#include "wordlistaccess.h"

#include <algorithm>
#include <cmath>

// Starts with every member empty; each stays empty until the main window installs it.
TDocumentHooks DocHooks;

namespace {

// The engine's mark for an open cell. An answer that still holds one is unfinished: it gets no
// clue and is never remembered.
const QChar kOpenCell(TRV_EMPTY);
// A single blank, not an empty string, marks an answer row that has no clue yet.
constexpr QChar kNoClue = u' ';

// The number at the head of a key, as in " 3 CAT" giving 3. It is 0 when the digit run does not
// parse, and callers take 0 to mean a row with no number.
int keyNumber(const QString &key)
{
    bool ok = false;
    int n = ExtractDigitRun(key).toInt(&ok);
    return ok ? n : 0;
}

// Listeners of ClueChanged re-wrap this one row of this grid.
void reflowRow(TClueGrid *grid, int row) { emit TDocumentEvents::Instance().ClueChanged(grid, row); }

// One across or down pass of the rebuild: clear the rows, add a row for each slot that starts in
// the grid, then give each its clue from the answer list or the theme words.
void rebuildDirection(TClueGrid *grid, bool down)
{
    // On a full rebuild, every answer row is wiped and the grid is cut back to its header row.
    // Otherwise rows are reused in place, so a row whose key comes out the same keeps its clue.
    if (Doc().status().CluesNeedRebuild) {
        for (int r = 1; r < grid->RowCount(); ++r) {
            TClueRow &row = grid->Row(r);
            row.Cells[0].clear();
            row.Cells[1].clear();
            row.Cells[2].clear();
            row.ThemeWord = false;
            row.Alternates.reset();
        }
        grid->SetRowCount(1);
    }
    const int width = TRVGetWidth();
    const int height = TRVGetHeight();
    // The next answer row to fill; row 0 is the header.
    int i = 1;
    // Writes the key into row i, growing the grid by one row as needed. If the row held a
    // different key, its clue and alternates are dropped, so a clue never stays on another answer.
    auto addAnswer = [&](int c, int r, const QString &run) {
        // Keys hold the answer in the Windows-1252 upper case the file's grid letters fold to,
        // so a key compares equal whether its cells were read back fixed or not.
        QString key = MakeAnswerKey(TRVGetCellNumber(c, r), UpperCaseText(run));
        if (grid->RowCount() < i + 1)
            grid->SetRowCount(i + 1);
        TClueRow &row = grid->Row(i);
        // A full rebuild also clears the clue and the alternate-row index of a row whose key
        // happens to match.
        if (Doc().status().CluesNeedRebuild) {
            row.Cells[1] = kNoClue;
            row.Cells[2].clear();
        }
        if (row.Cells[0] != key) {
            row.Cells[0] = key;
            row.Cells[1] = kNoClue;
            row.Alternates.reset();
        }
        row.ThemeWord = false;
        ++i;
    };
    // A slot starts at a letter or open cell whose left neighbour (upper neighbour for down) is
    // neither, or that sits on the first column (row). The run then extends until a blocked cell
    // or the grid's edge.
    if (!down) {
        for (int r = 1; r <= height; ++r)
            for (int c = 1; c <= width; ++c) {
                if (!IsLetterOrOpen(GetCellLetter(c, r)) ||
                    (c > 1 && IsLetterOrOpen(GetCellLetter(c - 1, r))))
                    continue;
                QString run;
                for (int k = c; k <= width && IsLetterOrOpen(GetCellLetter(k, r)); ++k)
                    run += GetCellLetter(k, r);
                // A run of one cell is not an answer.
                if (run.size() >= 2)
                    addAnswer(c, r, run);
            }
    } else {
        for (int r = 1; r <= height; ++r)
            for (int c = 1; c <= width; ++c) {
                if (!IsLetterOrOpen(GetCellLetter(c, r)) ||
                    (r > 1 && IsLetterOrOpen(GetCellLetter(c, r - 1))))
                    continue;
                QString run;
                for (int k = r; k <= height && IsLetterOrOpen(GetCellLetter(c, k)); ++k)
                    run += GetCellLetter(c, k);
                if (run.size() >= 2)
                    addAnswer(c, r, run);
            }
    }
    // Drops rows left over from an earlier, longer list of answers.
    grid->SetRowCount(i);

    // Second pass: each finished answer takes the clue remembered for its entry word. An empty
    // lookup leaves whatever the row already holds.
    for (int r = 1; r < grid->RowCount(); ++r) {
        TClueRow &row = grid->Row(r);
        QString answer = AnswerOfKey(row.Cells[0]);
        QString word = ExtractEntryWord(row.Cells[0]);
        if (word.isEmpty() || answer.contains(kOpenCell)) {
            row.Cells[1] = kNoClue;
            row.Alternates.reset();
            continue;
        }
        QString stored = Doc().clues().CurrentCluesSL->Value(word);
        if (!stored.isEmpty())
            row.Cells[1] = stored;
    }
}

// The highest clue number of a grid: that of its last numbered row.
int lastNumber(const TClueGrid *grid)
{
    // Scans upward from the last row and skips rows whose key gives 0, such as blank rows. It
    // returns 0 when no row is numbered.
    for (int r = grid->RowCount() - 1; r >= 1; --r) {
        int n = keyNumber(grid->Cell(0, r));
        if (n > 0)
            return n;
    }
    return 0;
}

// Patches the answer at (column, row) in one direction's grid and its alternate-grid row.
void updateAnswerInGrid(TClueGrid *grid, int column, int row, bool down)
{
    const TClueState &clues = Doc().clues();
    // Walks back from the changed cell to the slot's start, with k counting the cell's 1-based
    // place in the answer. For example, letters at columns 3 and 4 left of column 5 give c = 3 and
    // k = 3.
    int c = column, r = row, k = 1;
    if (!down) {
        while (c > 1 && IsLetterOrOpen(GetCellLetter(c - 1, r))) {
            --c;
            ++k;
        }
    } else {
        while (r > 1 && IsLetterOrOpen(GetCellLetter(c, r - 1))) {
            --r;
            ++k;
        }
    }
    const int number = TRVGetCellNumber(c, r);
    // The slot's start carries no number, so no row in this direction can hold the cell.
    if (number <= 0)
        return;
    // Upper case, as a rebuild builds the key.
    const QChar letter = UpperCaseChar(GetCellLetter(column, row));
    // 0-based place of the letter in the key: the number takes at least two characters
    // (" 3", "12", "105", "1234"), then a blank, then the answer.
    const int pos = k + std::max(2, int(QString::number(number).size()));
    // Only the first row with this number is patched; the function then returns.
    for (int i = 1; i < grid->RowCount(); ++i) {
        TClueRow &src = grid->Row(i);
        if (keyNumber(src.Cells[0]) != number)
            continue;
        // A position past the key's end leaves the key as it was.
        if (pos < src.Cells[0].size())
            src.Cells[0][pos] = letter;
        // A changed answer loses its clue, its alternates and its theme-word mark.
        src.Cells[1] = kNoClue;
        src.Alternates.reset();
        src.ThemeWord = false;
        reflowRow(grid, i);
        bool ok = false;
        // Column 2 holds the alternate-grid row written by appendAlternateRows. That row's key is
        // patched at the same place, or replaced by the whole new key when it is too short.
        int a = src.Cells[2].toInt(&ok);
        if (ok && a > 0 && a < clues.CluesAlternateSG->RowCount()) {
            QString altKey = clues.CluesAlternateSG->Cell(0, a);
            if (pos < altKey.size())
                altKey[pos] = letter;
            else
                altKey = src.Cells[0];
            clues.CluesAlternateSG->SetCell(0, a, altKey);
            clues.CluesAlternateSG->SetCell(1, a, QString());
            // The rows after the answer's alternate row, up to the first empty clue cell, hold its
            // alternate clues. They are emptied and hidden with height 0.
            for (int b = a + 1; b < clues.CluesAlternateSG->RowCount() &&
                                !clues.CluesAlternateSG->Cell(1, b).isEmpty();
                 ++b) {
                clues.CluesAlternateSG->SetCell(1, b, QString());
                clues.CluesAlternateSG->Row(b).Height = 0;
            }
        }
        // While the caller's TClueGridsUpdate is alive, this call is ignored; views get the reset
        // when the update ends.
        grid->NotifyAllChanged();
        return;
    }
}

// For each row of src, this appends a row with its key, clue and a label such as "A3", where 3 is
// src's row index and not the clue number. A row for each alternate clue follows, then one empty
// row. Column 2 of src gets the new row's index.
void appendAlternateRows(TClueGrid *src, QChar direction)
{
    const TClueState &clues = Doc().clues();
    for (int n = 1; n < src->RowCount(); ++n) {
        int a = clues.CluesAlternateSG->RowCount();
        clues.CluesAlternateSG->SetRowCount(a + 1);
        clues.CluesAlternateSG->SetCell(0, a, src->Cell(0, n));
        clues.CluesAlternateSG->SetCell(1, a, src->Cell(1, n));
        clues.CluesAlternateSG->SetCell(2, a, QString(direction) + QString::number(n));
        src->SetCell(2, n, QString::number(a));
        if (src->Row(n).Alternates)
            for (const QString &alt : *src->Row(n).Alternates) {
                int b = clues.CluesAlternateSG->RowCount();
                clues.CluesAlternateSG->SetRowCount(b + 1);
                clues.CluesAlternateSG->SetCell(1, b, alt);
            }
        // This empty row closes the block; its empty clue cell stops the clearing loop in
        // updateAnswerInGrid.
        clues.CluesAlternateSG->SetRowCount(clues.CluesAlternateSG->RowCount() + 1);
    }
}

// The entry's direction from its slot label: 'A', 'D' or a blank.
QChar entryDirection(int entry) { return DirectionFromText(Doc().clues().WordList->GetSlotLabel(entry)); }

} // namespace

// ---- TNameValueList -----------------------------------------------------------------------

QString TNameValueList::Value(const QString &name) const
{
    // Looks up through the upper-case index, so "cat" and "CAT" find the same entry.
    auto it = m_index.constFind(UpperCaseText(name));
    return it == m_index.constEnd() ? QString() : m_values.at(*it);
}

void TNameValueList::SetValue(const QString &name, const QString &value)
{
    // The stored name keeps the case first given; only the index holds the upper-case form.
    const QString key = UpperCaseText(name);
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        // A known name with a non-empty value is overwritten in place and keeps its position.
        if (!value.isEmpty()) {
            m_values[*it] = value;
            return;
        }
        // Removing an entry shifts every later position down by one, so the whole index is rebuilt
        // from the names.
        int gone = *it;
        m_names.removeAt(gone);
        m_values.removeAt(gone);
        m_index.clear();
        for (int i = 0; i < m_names.size(); ++i)
            m_index.insert(UpperCaseText(m_names.at(i)), i);
        return;
    }
    // An unknown name with an empty value has nothing to remove and stores nothing.
    if (value.isEmpty())
        return;
    // The new entry's position is the list's current size, taken before the append.
    m_index.insert(key, int(m_names.size()));
    m_names.append(name);
    m_values.append(value);
}

void TNameValueList::Clear()
{
    m_names.clear();
    m_values.clear();
    m_index.clear();
}

// ---- TClueGrid ----------------------------------------------------------------------------

TClueGrid::TClueGrid(QObject *parent) : QAbstractTableModel(parent)
{
    // Counter shared by all grids, so serials start at 1 and are never reused during a run.
    static int lastSerial = 0;
    m_serial = ++lastSerial;
    // Row 0 is the header row, hidden by height 0.
    m_rows.resize(1);
    m_rows[0].Height = 0;
}

void TClueGrid::SetRowCount(int count)
{
    // Keeps the header row: SetRowCount(0) leaves one row.
    count = std::max(count, 1);
    if (count == RowCount())
        return;
    // Counted as a change even inside an update.
    ++m_changeCount;
    // Inside BeginUpdate the model reset is already open, so the rows change without another
    // signal.
    if (m_updating) {
        m_rows.resize(size_t(count));
        return;
    }
    // Outside an update, every change of the row count is a full model reset.
    beginResetModel();
    m_rows.resize(size_t(count));
    endResetModel();
}

QString TClueGrid::Cell(int column, int row) const
{
    // Columns 4 and up read the wrapped lines; a line not yet stored reads as empty.
    if (!ValidRow(row) || column < 0)
        return QString();
    const TClueRow &r = m_rows[size_t(row)];
    if (column < 4)
        return r.Cells[column];
    return r.Lines.value(column - 4);
}

void TClueGrid::SetCell(int column, int row, const QString &text)
{
    // Valid columns are 0 to 43.
    if (!ValidRow(row) || column < 0 || column >= 4 + MaxClueLines)
        return;
    TClueRow &r = m_rows[size_t(row)];
    if (column < 4) {
        r.Cells[column] = text;
        // Only columns 0 to 3 raise the change count; writing wrapped lines does not.
        ++m_changeCount;
    } else {
        int line = column - 4;
        // Pads the line list with empty strings up to the line being written.
        while (r.Lines.size() <= line)
            r.Lines.append(QString());
        r.Lines[line] = text;
    }
    if (!m_updating)
        emit dataChanged(index(row, column), index(row, column));
}

QStringList &TClueGrid::EnsureAlternates(int row)
{
    // Unlike Cell and SetCell, a bad row here throws std::out_of_range from vector::at.
    TClueRow &r = m_rows.at(size_t(row));
    if (!r.Alternates)
        r.Alternates = std::make_unique<QStringList>();
    return *r.Alternates;
}

void TClueGrid::NotifyAllChanged()
{
    // The reset at the outermost EndUpdate already covers this.
    if (m_updating)
        return;
    beginResetModel();
    endResetModel();
}

void TClueGrid::BeginUpdate()
{
    // Updates nest: only the outermost BeginUpdate opens the reset and only the outermost
    // EndUpdate closes it. An EndUpdate without a match is ignored.
    if (m_updating++ == 0)
        beginResetModel();
}

void TClueGrid::EndUpdate()
{
    if (m_updating > 0 && --m_updating == 0)
        endResetModel();
}

TClueGridsUpdate::TClueGridsUpdate()
{
    const TClueState &clues = Doc().clues();
    // Grids not yet made are skipped; the destructor reads the same three grids from Doc() again.
    for (TClueGrid *g :
         {clues.CluesAcrossSG, clues.CluesDownSG, clues.CluesAlternateSG})
        if (g)
            g->BeginUpdate();
}

TClueGridsUpdate::~TClueGridsUpdate()
{
    const TClueState &clues = Doc().clues();
    for (TClueGrid *g :
         {clues.CluesAcrossSG, clues.CluesDownSG, clues.CluesAlternateSG})
        if (g)
            g->EndUpdate();
}

// A flat table: no index has children.
int TClueGrid::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : RowCount(); }

int TClueGrid::columnCount(const QModelIndex &parent) const
{
    // Four fixed columns plus 40 wrapped-line columns, 44 in all.
    return parent.isValid() ? 0 : 4 + MaxClueLines;
}

Qt::ItemFlags TClueGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the clue column of answer rows can be edited; keys and the header row stay read-only.
    if (index.isValid() && index.column() == 1 && index.row() >= 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TClueGrid::data(const QModelIndex &index, int role) const
{
    // Display and edit roles show the same cell text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return Cell(index.column(), index.row());
}

// ---- Grids and keys -----------------------------------------------------------------------

void CreateClueGrids()
{
    TClueState &clues = Doc().clues();
    // Only missing objects are made, so calling this again keeps existing grids and the clue
    // memory.
    if (!clues.CluesAcrossSG)
        clues.CluesAcrossSG = new TClueGrid;
    if (!clues.CluesDownSG)
        clues.CluesDownSG = new TClueGrid;
    if (!clues.CluesAlternateSG)
        clues.CluesAlternateSG = new TClueGrid;
    if (!clues.CurrentCluesSL)
        clues.CurrentCluesSL = new TNameValueList;
}

void FreeClueGrids() { FreeClueGrids(Doc().clues()); }

void FreeClueGrids(TClueState &clues)
{
    // The grids are made without a parent, so they are deleted here. Nulling the pointers lets
    // later null checks see them gone.
    delete clues.CluesAcrossSG;
    delete clues.CluesDownSG;
    delete clues.CluesAlternateSG;
    delete clues.CurrentCluesSL;
    clues.CluesAcrossSG = clues.CluesDownSG = clues.CluesAlternateSG = nullptr;
    clues.CurrentCluesSL = nullptr;
}

QString MakeAnswerKey(int number, const QString &answer)
{
    QString n = QString::number(number);
    // 3 gives " 3 CAT", 12 gives "12 CAT", 105 gives "105 CAT"; only numbers under 10 are padded.
    if (number < 10)
        n.prepend(QLatin1Char(' '));
    return n + QLatin1Char(' ') + answer;
}

QString AnswerOfKey(const QString &key)
{
    QString t = key;
    // Strips up to two leading blanks, then the digits and the blank after them. " 3 CAT" becomes
    // "3 CAT", then "CAT". Text whose part before the first blank has a non-digit is returned
    // whole.
    for (int k = 0; k < 2 && t.startsWith(QLatin1Char(' ')); ++k)
        t.remove(0, 1);
    int blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        bool digits = true;
        for (int i = 0; i < blank; ++i)
            digits = digits && t.at(i).isDigit();
        if (digits)
            t.remove(0, blank + 1);
    }
    return t;
}

void StoreClueForAnswer(const QString &key, const QString &clue)
{
    // A blank clue is never stored, so clearing a cell does not erase the remembered clue.
    if (!Doc().clues().CurrentCluesSL || clue.trimmed().isEmpty())
        return;
    if (AnswerOfKey(key).contains(kOpenCell))
        return;
    QString word = ExtractEntryWord(key);
    if (word.isEmpty())
        return;
    // Keyed by entry word, so a later rebuild gives this clue to the same word in any slot.
    Doc().clues().CurrentCluesSL->SetValue(word, clue);
}

void RebuildClueGrids()
{
    Doc().pending().EraseFixedLettersNext = false;
    TBusy busy;
    // Without the clue memory, nothing is rebuilt and the grids are not even created.
    if (!Doc().clues().CurrentCluesSL) {
        showError(QStringLiteral("CurrentCluesSL is nil"));
        return;
    }
    CreateClueGrids();
    // The rows are made again below: until the flow numbers them anew, nothing may draw or
    // re-wrap a clue by the old numbers (the stock clues re-wrap rows as they come).
    emit TDocumentEvents::Instance().ClueRowsInvalidated();
    // Holds all three grids in one update until the function returns, so views get a single reset
    // per grid.
    TClueGridsUpdate update;
    if (Doc().status().CluesNeedRebuild)
        Doc().clues().CluesAlternateSG->SetRowCount(1);
    rebuildDirection(Doc().clues().CluesAcrossSG, false);
    rebuildDirection(Doc().clues().CluesDownSG, true);

    // The word bank row is added once: only when the control exists, mode is 0, and the down
    // grid's last row is not already it. With 8 down rows, last = 9 and the count becomes 10. Row
    // 8 is left blank as a spacer and row 9 holds "WordBank".
    if (Doc().controls().WordBankCB && Doc().settings().WordBankMode == 0 &&
        Doc().clues().CluesDownSG->Cell(0, Doc().clues().CluesDownSG->RowCount() - 1) !=
            QLatin1String("WordBank")) {
        int last = Doc().clues().CluesDownSG->RowCount() + 1;
        Doc().clues().CluesDownSG->SetRowCount(last + 1);
        Doc().clues().CluesDownSG->SetCell(0, last - 1, QString());
        Doc().clues().CluesDownSG->SetCell(1, last - 1, QString());
        Doc().clues().CluesDownSG->SetCell(0, last, QStringLiteral("WordBank"));
        Doc().clues().CluesDownSG->SetCell(
            1, last, Doc().settings().WordBankHeader + QStringLiteral("  ") + BuildWordBankText());
    }

    // Runs after the word bank row exists, so that row and its spacer get alternate blocks too.
    FillAlternateCluesGrid();
    // Read before the flag is cleared; it decides whether Modified is sent.
    const bool wasRebuild = Doc().status().CluesNeedRebuild;
    Doc().status().CluesNeedRebuild = false;

    TRVCorrectAllThemeWordLocations(Doc().puzzle().FreeformMode ? 0 : 1);

    if (Doc().window().MainFormReady) {
        // Reading a file or a checkpoint gives its own clues, blank ones included.
        if (!Doc().status().LoadingPuzzle)
            AssignStockClues(true);
        // Digits: 9 or less gives 1, 10 to 99 gives 2, 100 and up gives 3. For example, highest
        // 105 gives 3.
        int highest =
            std::max(lastNumber(Doc().clues().CluesAcrossSG), lastNumber(Doc().clues().CluesDownSG));
        Doc().clues().ClueNumberDigits = highest <= 9 ? 1 : (highest < 100 ? 2 : 3);
        TDocumentEvents &events = TDocumentEvents::Instance();
        // Sent again after the stock clues may have re-wrapped rows by the old numbers.
        emit events.ClueRowsInvalidated();
        emit events.ClueRowsEstablished();
        if (wasRebuild)
            emit events.Modified();
    }
    // These resets are ignored while the update is alive; its destructor resets the views.
    Doc().clues().CluesAcrossSG->Row(0).Height = 0;
    Doc().clues().CluesDownSG->Row(0).Height = 0;
    Doc().clues().CluesAcrossSG->NotifyAllChanged();
    Doc().clues().CluesDownSG->NotifyAllChanged();
}

void UpdateAnswersAtCell(int column, int row)
{
    const TClueState &clues = Doc().clues();
    // Needs all three grids. One letter lies in at most one across and one down answer, and both
    // are patched under one update.
    if (!clues.CluesAcrossSG || !clues.CluesDownSG || !clues.CluesAlternateSG)
        return;
    TClueGridsUpdate update;
    updateAnswerInGrid(clues.CluesAcrossSG, column, row, false);
    updateAnswerInGrid(clues.CluesDownSG, column, row, true);
}

void FillAlternateCluesGrid()
{
    TClueState &clues = Doc().clues();
    TBusy busy;
    TClueGridsUpdate update;
    // Layout: header row, across blocks, then three rows (empty, "DOWN", empty), then down blocks.
    // It assumes all three grids exist.
    clues.CluesAlternateSG->SetRowCount(1);
    clues.CluesAlternateSG->Row(0).Height = 0;
    appendAlternateRows(clues.CluesAcrossSG, QLatin1Char('A'));
    int r = clues.CluesAlternateSG->RowCount();
    // r is the row count after the across blocks, so r and r + 2 stay empty and r + 1 is the
    // "DOWN" row.
    clues.CluesAlternateSG->SetRowCount(r + 3);
    clues.CluesAlternateSG->SetCell(0, r + 1, QStringLiteral("DOWN"));
    clues.AlternateDownRow = r + 1;
    appendAlternateRows(clues.CluesDownSG, QLatin1Char('D'));
    clues.CluesAlternateSG->Row(0).Height = 0;
    clues.CluesAlternateSG->NotifyAllChanged();
}

void ClearClueGrids()
{
    const TClueState &clues = Doc().clues();
    for (TClueGrid *g : {clues.CluesAcrossSG, clues.CluesDownSG}) {
        if (!g)
            continue;
        // Starts at row 0, so the header row's cells are cleared too.
        for (int r = 0; r < g->RowCount(); ++r) {
            TClueRow &row = g->Row(r);
            row.Cells[0].clear();
            row.Cells[1].clear();
            row.Cells[2].clear();
            row.Alternates.reset();
            row.ThemeWord = false;
        }
        g->SetRowCount(1);
        g->NotifyAllChanged();
    }
    if (clues.CluesAlternateSG) {
        // Only the four fixed cells of the alternate rows are cleared.
        for (int r = 0; r < clues.CluesAlternateSG->RowCount(); ++r)
            for (QString &cell : clues.CluesAlternateSG->Row(r).Cells)
                cell.clear();
        clues.CluesAlternateSG->SetRowCount(1);
        clues.CluesAlternateSG->NotifyAllChanged();
    }
}

void ApplyThemeWordClue(int entry)
{
    const TClueState &clues = Doc().clues();
    if (!clues.WordList || entry < 0 || entry >= clues.WordList->EntryCount())
        return;
    const QString word = UpperCaseText(clues.WordList->GetWord(entry));
    const QString clue = clues.WordList->GetClue(entry);
    const QString label = clues.WordList->GetSlotLabel(entry);
    bool ok = false;
    // A label such as "12D" gives 12 and down. 'D' is checked first, so a label holding both
    // letters counts as down.
    const int number = ExtractDigitRun(label).toInt(&ok);
    const QChar dir = label.contains(QLatin1Char('D'))   ? QLatin1Char('D')
                      : label.contains(QLatin1Char('A')) ? QLatin1Char('A')
                                                         : QChar();
    if (dir.isNull() || !ok)
        return;
    TClueGrid *grid = dir == QLatin1Char('D') ? clues.CluesDownSG : clues.CluesAcrossSG;
    // Matches number and word with case ignored on both sides; only the first match is used, and
    // no match changes nothing.
    for (int r = 1; r < grid->RowCount(); ++r) {
        const QString key = grid->Cell(0, r);
        if (keyNumber(key) != number || UpperCaseText(ExtractEntryWord(key)) != word)
            continue;
        grid->SetCell(1, r, clue);
        // The clue is also remembered for the word and copied into the answer's alternate-grid
        // row.
        StoreClueForAnswer(key, clue);
        reflowRow(grid, r);
        bool altOk = false;
        int a = grid->Cell(2, r).toInt(&altOk);
        if (altOk && a > 0 && a < clues.CluesAlternateSG->RowCount())
            clues.CluesAlternateSG->SetCell(1, a, clue);
        return;
    }
}

void ApplyThemeWordClues()
{
    const TClueState &clues = Doc().clues();
    if (!clues.WordList)
        return;
    // Entries with a blank direction or an empty clue are skipped.
    for (int e = 0; e < clues.WordList->EntryCount(); ++e)
        if (entryDirection(e) != QLatin1Char(' ') && !clues.WordList->GetClue(e).isEmpty())
            ApplyThemeWordClue(e);
}

QString BuildWordBankText(const TLayoutSettings &s)
{
    QString text;
    // Modes 2 and 3 list the theme words that have a direction, in word-list order, joined by a
    // blank or by a comma and a blank.
    if (s.WordBankSort == 2 || s.WordBankSort == 3) {
        QStringList words;
        if (Doc().clues().WordList)
            for (int e = 0; e < Doc().clues().WordList->EntryCount(); ++e)
                if (entryDirection(e) != QLatin1Char(' '))
                    words.append(Doc().clues().WordList->GetWord(e));
        text = words.join(s.WordBankSort == 2 ? QStringLiteral(" ") : QStringLiteral(", "));
    } else {
        // Other modes take the entry word of every numbered answer in both grids, lower-cased,
        // once each, and sort them without regard to case.
        QStringList sorted;
        for (TClueGrid *g : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
            if (!g)
                continue;
            for (int r = 1; r < g->RowCount(); ++r) {
                const QString key = g->Cell(0, r);
                if (keyNumber(key) <= 0)
                    continue;
                QString w = LowerCaseText(ExtractEntryWord(key));
                if (!sorted.contains(w))
                    sorted.append(w);
            }
        }
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        if (s.WordBankSort == 1) {
            QStringList groups;
            // Mode 1 groups the words by length, e.g. "3 cat, dog;  5 apple". Words longer than 51
            // letters are left out.
            for (int len = 1; len <= 51; ++len) {
                QStringList same;
                for (const QString &w : sorted)
                    if (w.size() == len)
                        same.append(w);
                if (!same.isEmpty())
                    groups.append(QString::number(len) + QLatin1Char(' ') + same.join(QStringLiteral(", ")));
            }
            text = groups.join(QStringLiteral(";  "));
        } else {
            // Plain list: comma-joined, with only the first word's first letter raised to upper
            // case.
            text = sorted.join(QStringLiteral(", "));
            if (!text.isEmpty())
                text[0] = UpperCaseChar(text.at(0));
        }
    }
    // An empty bank stays empty rather than becoming a lone period.
    text = text.trimmed();
    if (!text.isEmpty())
        text += QLatin1Char('.');
    return text;
}

QString BuildWordBankText() { return BuildWordBankText(Doc().settings()); }

void NoteClueCellEdit(const QString &) {}
