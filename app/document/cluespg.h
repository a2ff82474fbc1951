// Answers and clues: the across, down and alternate clue grids as row models, the answer=clue
// memory, the word bank text, and the automatic stock clues from the clue files.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct TLayoutSettings;

/** Answer=clue memory: answers in upper case as names, each with the clue last given to it. */
class TNameValueList
{
public:
    /** The value of the name, empty when there is none (names compare without regard to case). */
    QString Value(const QString &name) const;
    /** Sets the value of the name, replacing an earlier one; an empty value removes the name. */
    void SetValue(const QString &name, const QString &value);
    void Clear();
    int Count() const { return int(m_names.size()); }
    QString Name(int i) const { return m_names.value(i); }
    QString ValueAt(int i) const { return m_values.value(i); }

private:
    QStringList m_names;
    QStringList m_values;
    QHash<QString, int> m_index;
};

/** One row of a clue grid. Columns: 0 the answer key, 1 the clue, 2 the row in the alternate
 *  grid, 3 the first line number in the clue flow, then the clue's wrapped lines. */
struct TClueRow {
    QString Cells[4];
    QStringList Lines;                       // wrapped lines placed by the clue flow (at most 40)
    bool ThemeWord = false;                  // the answer is one of the user's theme words
    std::unique_ptr<QStringList> Alternates; // alternate clues from the clue files, sorted
    int Height = -1;                         // row height; 0 hides the row, -1 the default
};

/** A clue grid: row 0 is a fixed header row, rows 1.. the answers in grid order. */
class TClueGrid : public QAbstractTableModel
{
public:
    static constexpr int MaxClueLines = 40;

    explicit TClueGrid(QObject *parent = nullptr);

    int RowCount() const { return int(m_rows.size()); }
    /** Sets the number of rows (at least 1, the header row); removed rows take their alternates. */
    void SetRowCount(int count);
    /** Text of a cell; out-of-range cells read as empty. */
    QString Cell(int column, int row) const;
    /** Sets a cell's text; out-of-range cells are ignored (columns 4.. are the wrapped lines). */
    void SetCell(int column, int row, const QString &text);
    bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
    TClueRow &Row(int row) { return m_rows.at(size_t(row)); }
    const TClueRow &Row(int row) const { return m_rows.at(size_t(row)); }
    /** The row's alternate list, created when missing. */
    QStringList &EnsureAlternates(int row);
    /** Tells views that the whole grid may have changed. */
    void NotifyAllChanged();
    /** Grows whenever the clue texts may have changed: a SetCell of columns 0..3, a change of
     *  the row count, or NoteChanged (the page composer re-flows when it moved). */
    int ChangeCount() const { return m_changeCount; }
    /** Counts a change made through Row() (direct edits of the cells or ThemeWord). */
    void NoteChanged() { ++m_changeCount; }
    /** Tells this grid from every other grid made during the run, one made at the address of a
     *  deleted one too (a flow is current only for the grids it numbered). */
    int Serial() const { return m_serial; }
    /** Between BeginUpdate and the matching EndUpdate the grid sends no signals; views see
     *  one reset at the end (a long rebuild would otherwise reset them once per row). */
    void BeginUpdate();
    void EndUpdate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /** The clue column (1) of the answer rows can be edited in a view; the view's delegate
     *  stores the text. */
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<TClueRow> m_rows;
    int m_updating = 0;
    int m_changeCount = 0;
    int m_serial = 0;
};

/** Holds the three clue grids in BeginUpdate for its lifetime. */
class TClueGridsUpdate
{
public:
    TClueGridsUpdate();
    ~TClueGridsUpdate();
    TClueGridsUpdate(const TClueGridsUpdate &) = delete;
    TClueGridsUpdate &operator=(const TClueGridsUpdate &) = delete;
};

/** What the document asks of the main window: answers about the clue grids' view, and work whose
 *  effect the caller relies on at once; each may be left unset. The document's changes reach the
 *  window as signals (TDocumentEvents). */
struct TDocumentHooks {
    /** The selected clue row: grid (0 across, 1 down) and row; false without a selection. */
    std::function<bool(int &grid, int &row)> GetSelectedClueRow;
    /** Gives the engine the word list's theme words (the caller then places them). */
    std::function<void()> SendThemeWordsToEngine;
    /** Removes an entry from the word list (the caller then sends the theme words). */
    std::function<void(int entry)> DeleteThemeEntry;
    // The grids' view, read and scrolled only by the window's ToggleAlternateCluesView (cluesview.h).
    std::function<int(int grid)> VisibleClueRows; // visible rows of a grid (0, 1, 2 alternate)
    std::function<void(int grid, int topRow)> ScrollClueGrid;
    /** The highlighted row of the alternate grid while it is the grid in use, else 0. */
    std::function<int()> SelectedAlternateRow;
};
extern TDocumentHooks DocHooks;

/** Makes the three clue grids and the answer=clue memory of Doc().clues() (the main window's
 *  creation). */
void CreateClueGrids();
void FreeClueGrids();

/** The clue-grid key of an answer: the number right-aligned to two characters, a blank and
 *  the answer. */
QString MakeAnswerKey(int number, const QString &answer);
/** The answer part of a key (the text after the number and its blank). */
QString AnswerOfKey(const QString &key);

void StoreClueForAnswer(const QString &key, const QString &clue);
void RebuildClueGrids();
void UpdateAnswersAtCell(int column, int row);
void FillAlternateCluesGrid();
void ClearClueGrids();
void ApplyThemeWordClue(int entry);
void ApplyThemeWordClues();
QString BuildWordBankText();
/** The word bank in the order of s.WordBankSort. */
QString BuildWordBankText(const TLayoutSettings &s);
void NoteClueCellEdit(const QString &clue);

// Stock clues from the clue files ZEDAVIV/Clues.NN.

/** Pseudo-random index 0 .. n-1 for the pick among the candidates; replaceable by tests. */
extern std::function<int(int n)> StockClueRandom;
/** Forgets which missing clue files were already reported (each is reported once per run). */
void ResetStockClueReports();

/** One unclued answer: "<answer> A<row>" or "<answer> D<row>" and its byte-ordered key. */
struct TStockClueItem {
    QString Text;
    QByteArray Key;
};

void AssignStockClues(bool automatic);
void LoadStockClueFile(int length, const std::vector<TStockClueItem> &items);
void PickStockClue(const QString &item, const QString &line);
