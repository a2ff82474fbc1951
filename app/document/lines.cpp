// The word-and-clue text model: display lines, wrapping, the undo ring, entries, sorts and
// word-list files.
#include "lines.h"

#include "cp1252.h"
#include "notices.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c) { return c == kLf || c == kCr; }

void showListWarning(const QString &text) { showWarning(text); }

constexpr QLatin1StringView kFileErrorText("Invalid file name, file not found or access denied.");
constexpr QLatin1StringView kListNotSavedText("Your words and clues could not be saved.");

// Concatenates rows first..last in order. Each row keeps its break characters, so joining the
// display lines of one paragraph gives back its full text. The sizes are summed first so the
// result is allocated once.
QString joinLines(const TMyStringList &list, int first, int last)
{
    QString joined;
    qsizetype size = 0;
    for (int i = first; i <= last; ++i)
        size += list.Line(i).size();
    joined.reserve(size);
    for (int i = first; i <= last; ++i)
        joined += list.Line(i);
    return joined;
}

// Cuts text at its line breaks; each piece keeps its break.
QStringList cutAtLineBreaks(const QString &text)
{
    // Each round, FindLineBreak gives the count of characters up to and including the first break.
    // That many go into a piece and the rest is scanned again. Example: "AX\nYB" gives "AX\n" and
    // "YB", while "AB\n" gives only "AB\n", with no empty piece after it.
    QStringList pieces;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const int at = FindLineBreak(rest);
        if (at == 0) {
            pieces << rest.toString();
            break;
        }
        pieces << rest.left(at).toString();
        rest = rest.mid(at);
    }
    // Empty input still gives one empty piece, so callers can always take front().
    if (pieces.isEmpty())
        pieces << QString();
    return pieces;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMyStringList

const QString &TMyStringList::Line(int index) const
{
    // The function-local static lets an out-of-range index still return a valid reference, to an
    // empty string.
    static const QString empty;
    if (index < 0 || index >= Count())
        return empty;
    return m_rows[size_t(index)].Text;
}

// Nothing happens for an out-of-range index or an unchanged text. Only a real change clears the
// row's Painted flag and is reported through changedFrom.
void TMyStringList::SetLine(int index, const QString &text)
{
    if (index < 0 || index >= Count())
        return;
    Row &row = m_rows[size_t(index)];
    if (row.Text != text) {
        row.Text = text;
        row.Info.Painted = false;
        changedFrom(index);
    }
}

TAuxiliaryInfo *TMyStringList::Info(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_rows[size_t(index)].Info;
}

const TAuxiliaryInfo *TMyStringList::Info(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_rows[size_t(index)].Info;
}

// changedFrom gets the new row's index, taken before push_back raises Count, and that same index
// is returned.
int TMyStringList::AddLine(const QString &text)
{
    changedFrom(Count());
    m_rows.push_back(Row{text, TAuxiliaryInfo{}});
    return Count() - 1;
}

// An index equal to Count appends. Any other out-of-range index shows a warning and returns false
// without changing the list.
bool TMyStringList::InsertLine(int index, const QString &text)
{
    if (index == Count()) {
        AddLine(text);
        return true;
    }
    if (index < 0 || index > Count()) {
        showListWarning(QStringLiteral("Inserting %1 into list of count %2").arg(index).arg(Count()));
        return false;
    }
    m_rows.insert(m_rows.begin() + index, Row{text, TAuxiliaryInfo{}});
    changedFrom(index);
    return true;
}

// All texts go in with one insert, moved from a temporary batch. An out-of-range index or an empty
// list is ignored without a warning.
void TMyStringList::InsertLines(int index, const QStringList &texts)
{
    if (index < 0 || index > Count() || texts.isEmpty())
        return;
    std::vector<Row> rows;
    rows.reserve(size_t(texts.size()));
    for (const QString &text : texts)
        rows.push_back(Row{text, TAuxiliaryInfo{}});
    m_rows.insert(m_rows.begin() + index, std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    changedFrom(index);
}

void TMyStringList::DeleteLine(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_rows.erase(m_rows.begin() + index);
    changedFrom(index);
}

// Both ends are clamped into the list: on 5 rows, DeleteLines(-3, 100) erases rows 0..4, and first
// > last after clamping erases nothing.
void TMyStringList::DeleteLines(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    if (first > last)
        return;
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    changedFrom(first);
}

// The row keeps its text and info as it moves. Every row from index on shifts up by one, hence
// changedFrom(index).
void TMyStringList::MoveLineToEnd(int index)
{
    if (index < 0 || index >= Count())
        return;
    Row row = std::move(m_rows[size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    m_rows.push_back(std::move(row));
    changedFrom(index);
}

void TMyStringList::ClearLines()
{
    m_rows.clear();
    changedFrom(0);
}

// Only text and slot label are copied; the other info fields start from their defaults. Position
// is left for the caller to set, as SaveUndoState and Undo do.
void TMyStringList::CopyFrom(const TMyStringList &other)
{
    changedFrom(0);
    m_rows.clear();
    m_rows.reserve(other.m_rows.size());
    for (const Row &row : other.m_rows) {
        Row copy{row.Text, TAuxiliaryInfo{}};
        copy.Info.SlotLabel = row.Info.SlotLabel;
        m_rows.push_back(std::move(copy));
    }
}

// The sort is stable and case-insensitive, so rows whose texts compare equal ignoring case keep
// their order. The sorts in TEntries prepend six-digit keys so that rows order by key first.
void TMyStringList::Sort()
{
    changedFrom(0);
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
}

// ---------------------------------------------------------------------------------------------
// String helpers

bool IsSeparatorChar(QChar c) { return c == kTab || c == u' ' || c == u','; }

// Puts a CR before every LF; the reserve counts one extra character per LF. Example: "a\nb"
// becomes "a\r\nb", and an LF that already follows a CR gets a second CR.
QString LfToCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.count(kLf));
    for (QChar c : text) {
        if (c == kLf)
            result += kCr;
        result += c;
    }
    return result;
}

QString RemoveCr(const QString &text)
{
    QString result = text;
    result.remove(kCr);
    return result;
}

// Position is the 1-based column of the first Tab, blank or comma, and Run is the length of the
// separator run starting there; Position 0 means none. Example: "CAT, a pet" gives Position 4 and
// Run 2.
TSeparator FindSeparator(QStringView text)
{
    TSeparator sep;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSeparatorChar(text[i])) {
            sep.Position = int(i) + 1;
            qsizetype j = i;
            while (j < text.size() && IsSeparatorChar(text[j]))
                ++j;
            sep.Run = int(j - i);
            break;
        }
    }
    return sep;
}

// The first line break: a CR (taken with an LF right after it) or an LF, whichever comes
// first, so that no piece ever holds two paragraphs.
int FindLineBreak(QStringView text)
{
    // Returns the count of characters up to and including the break, or 0 if there is none.
    // Example: "AB\r\nC" gives 4, and "AB\n\rC" gives 3, leaving the CR to start the next piece.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kLf)
            return int(i) + 1;
        if (text[i] == kCr) {
            if (i + 1 < text.size() && text[i + 1] == kLf)
                return int(i) + 2;
            return int(i) + 1;
        }
    }
    return 0;
}

// By line, then by column: a line may hold more than 10000 characters.
void OrderPositions(int &line1, int &column1, int &line2, int &column2)
{
    // After this, (line1, column1) never comes after (line2, column2).
    if (line2 < line1 || (line2 == line1 && column2 < column1)) {
        std::swap(line1, line2);
        std::swap(column1, column2);
    }
}

// Example: 42 becomes "000042". The keys passed in through PrefixLine are clamped to 999999, so
// the prefix is always the six characters StripPrefixes cuts.
QString ZeroPad6(int n) { return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')); }

// Each Tab becomes n blanks, and a negative n gives none. Text without a Tab comes back unchanged.
QString ExpandTabs(const QString &text, int n)
{
    if (!text.contains(kTab))
        return text;
    const QString blanks(std::max(n, 0), u' ');
    QString result;
    for (QChar c : text) {
        if (c == kTab)
            result += blanks;
        else
            result += c;
    }
    return result;
}

// Takes off one break only: a CR LF or LF CR pair, else a single LF or CR. Example: "A\n\n"
// becomes "A\n".
QString StripLineBreak(const QString &text)
{
    if (text.endsWith(QStringLiteral("\r\n")) || text.endsWith(QStringLiteral("\n\r")))
        return text.left(text.size() - 2);
    if (text.endsWith(kLf) || text.endsWith(kCr))
        return text.left(text.size() - 1);
    return text;
}

// Drops every CR and LF, then removes a "|" that stands right after the first separator character.
// Example: "CAT |pet" has its blank at Position 4 and the bar at index 4, giving "CAT pet".
// Exactly one LF is then appended, so the line makes one entry.
QString NormalizeEntryLine(const QString &line)
{
    QString text = line;
    text.remove(kCr);
    text.remove(kLf);
    const TSeparator sep = FindSeparator(text);
    const qsizetype bar = text.indexOf(u'|');
    if (sep.Position > 0 && bar == sep.Position) // the bar stands right after that character
        text.remove(bar, 1);
    return text + kLf;
}

// A "|" stands for the separator:
//  - with a separator run, the last "|" up to the end of that run becomes a Tab ("WORD|a clue");
//  - with none, the first "|" becomes the Tab ("WORD|clue");
//  - after an answer of several words ("NEW YORK|Big Apple") the "|" ends the answer: its words
//    run together, as every answer must, and the "|" becomes the Tab.
QString BarToTab(const QString &line)
{
    // Worked cases: "CAT|pet" has no separator, so its bar gives "CAT\tpet". For "WORD|a clue" the
    // blank gives Position 7 and Run 1, so the backward search starts at index 7 and finds the bar
    // at index 4. For "NEW YORK|Big Apple" the search from index 4 finds no bar, so the result is
    // "NEWYORK\tBig Apple".
    QString text = line;
    const TSeparator sep = FindSeparator(text);
    const qsizetype firstBar = text.indexOf(u'|');
    if (firstBar < 0)
        return text;
    if (sep.Position == 0) {
        text[firstBar] = kTab;
        return text;
    }
    const qsizetype lastInRun = text.lastIndexOf(u'|', sep.Position + sep.Run - 1);
    if (lastInRun >= 0) {
        text[lastInRun] = kTab;
        return text;
    }
    // The bar lies beyond the first separator run: an answer of several words when only blanks
    // separate the words before it.
    const QString answer = text.left(firstBar);
    // An answer holding a Tab or a comma, or one made only of blanks, is left as typed.
    if (answer.contains(kTab) || answer.contains(u','))
        return text;
    QString joined = answer;
    joined.remove(u' ');
    if (joined.isEmpty())
        return text;
    return joined + kTab + text.mid(firstBar + 1);
}

// ---------------------------------------------------------------------------------------------
// TMyLines

TMyLines::TMyLines() { m_lines.AddLine(QString()); }

// Counts the characters of a row without its one trailing LF or CR.
int TMyLines::TextLength(int line) const
{
    const QString &text = m_lines.Line(line);
    if (!text.isEmpty() && isLineBreak(text.back()))
        return int(text.size()) - 1;
    return int(text.size());
}

QString TMyLines::GetSlotLabel(int line) const
{
    const TAuxiliaryInfo *info = m_lines.Info(line);
    return info ? info->SlotLabel : kUnsetSlotLabel;
}

// Columns are 1-based; outside the row the result is the null character.
QChar TMyLines::CharAt(int line, int column) const
{
    const QString &text = m_lines.Line(line);
    if (column < 1 || column > text.size())
        return QChar(0);
    return text[column - 1];
}

bool TMyLines::NeedsRepaint(int line) const
{
    const TAuxiliaryInfo *info = m_lines.Info(line);
    return info && !info->Painted;
}

void TMyLines::SetPainted(int line, bool painted)
{
    if (TAuxiliaryInfo *info = m_lines.Info(line))
        info->Painted = painted;
}

// A row out of range reports the span 1..1.
void TMyLines::GetPaintedSpan(int line, int &start, int &end) const
{
    const TAuxiliaryInfo *info = m_lines.Info(line);
    start = info ? info->SelectionStart : 1;
    end = info ? info->SelectionEnd : 1;
}

void TMyLines::SetPaintedSpan(int line, int start, int end)
{
    if (TAuxiliaryInfo *info = m_lines.Info(line)) {
        info->SelectionStart = start;
        info->SelectionEnd = end;
    }
}

void TMyLines::MarkAllForRepaint() { markFrom(0); }

// Clears Painted from line (at least 0) to the last row. It is used after rows are inserted,
// deleted or moved, since every row below then holds other text at its index.
void TMyLines::markFrom(int line)
{
    for (int i = std::max(line, 0); i < m_lines.Count(); ++i)
        m_lines.Info(i)->Painted = false;
}

// Every edit comes through here: the present no longer counts as captured by a snapshot, and the
// text counts as unsaved.
void TMyLines::changed()
{
    m_snapshotCurrent = false;
    m_saved = false;
}

// Lets a caller mark the text changed without editing it.
void TMyLines::Touch() { changed(); }

// The last row always ends a paragraph, break or not, so the forward walk in ParagraphLastLine
// always stops.
bool TMyLines::IsParagraphEnd(int line) const
{
    if (line < 0 || line >= m_lines.Count())
        return false;
    if (line == m_lines.Count() - 1)
        return true;
    const QString &text = m_lines.Line(line);
    return !text.isEmpty() && isLineBreak(text.back());
}

bool TMyLines::IsParagraphStart(int line) const
{
    if (line < 0 || line >= m_lines.Count())
        return false;
    return line == 0 || IsParagraphEnd(line - 1);
}

// The index is clamped first, then walks back while the row above does not end a paragraph.
int TMyLines::ParagraphFirstLine(int line) const
{
    line = std::clamp(line, 0, m_lines.Count() - 1);
    while (line > 0 && !IsParagraphEnd(line - 1))
        --line;
    return line;
}

int TMyLines::ParagraphLastLine(int line) const
{
    line = std::clamp(line, 0, m_lines.Count() - 1);
    while (!IsParagraphEnd(line))
        ++line;
    return line;
}

// Cached starts are kept sorted ascending. From the first changed row on, they are dropped and the
// rows are rescanned. This also runs when rows were only removed at the end, as a cached start at
// or past from may be gone. Example: starts {0, 2, 5} with from 3 keep {0, 2} and rescan from row
// 3.
const std::vector<int> &TMyLines::paragraphStarts() const
{
    const int from = m_lines.FirstChangedRow();
    if (from < m_lines.Count() || (!m_paragraphStarts.empty() && m_paragraphStarts.back() >= from)) {
        // Whether a line starts a paragraph depends only on the lines before it.
        m_paragraphStarts.erase(std::lower_bound(m_paragraphStarts.begin(), m_paragraphStarts.end(), from),
                                m_paragraphStarts.end());
        for (int l = from; l < m_lines.Count(); ++l)
            if (IsParagraphStart(l))
                m_paragraphStarts.push_back(l);
    }
    m_lines.ForgetChanges();
    return m_paragraphStarts;
}

// Entries map to paragraphs by index; an index out of range gives -1.
int TMyLines::ParagraphStartLine(int paragraph) const
{
    const std::vector<int> &starts = paragraphStarts();
    if (paragraph < 0 || paragraph >= int(starts.size()))
        return -1;
    return starts[size_t(paragraph)];
}

int TMyLines::ParagraphOfLine(int line) const
{
    if (line < 0 || line >= m_lines.Count())
        return -1;
    const std::vector<int> &starts = paragraphStarts();
    return int(std::upper_bound(starts.begin(), starts.end(), line) - starts.begin()) - 1;
}

TSeparator TMyLines::FindSeparatorInParagraph(int line) const
{
    if (line < 0 || line >= m_lines.Count())
        return TSeparator{};
    // Only the first separator of the paragraph counts. If it lies on an earlier row, this row is
    // all clue and Position 0 is returned. If no row up to this one has a separator, Position lies
    // just past the row with Run 0, so the whole row is word.
    for (int l = ParagraphFirstLine(line); l <= line; ++l) {
        const TSeparator sep = FindSeparator(m_lines.Line(l));
        if (sep.Position > 0)
            return l == line ? sep : TSeparator{};
    }
    return TSeparator{LineLength(line) + 1, 0};
}

// Adds the lengths of the paragraph's earlier rows to the column. Example: a first row of 10
// characters and column 3 on the second row give 13.
int TMyLines::OffsetInParagraph(int line, int column) const
{
    int offset = column;
    for (int l = ParagraphFirstLine(line); l < line; ++l)
        offset += LineLength(l);
    return offset;
}

// The reverse of OffsetInParagraph, within the paragraph holding line: while the offset exceeds a
// row's length, it moves on to the next row. Example: offset 13 after a 10-character first row
// gives column 3 on the second. The last row takes whatever remains, and line is updated to the
// row found.
int TMyLines::PositionFromOffset(int offset, int &line) const
{
    int l = ParagraphFirstLine(line);
    const int last = ParagraphLastLine(l);
    while (l < last && offset > LineLength(l)) {
        offset -= LineLength(l);
        ++l;
    }
    line = l;
    return offset;
}

// A word starts at column 1, at a non-blank after a blank, or at the first column after the
// separator run.
bool TMyLines::IsWordStart(int line, int column) const
{
    if (column == 1)
        return true;
    if (CharAt(line, column - 1) == u' ' && CharAt(line, column) != u' ')
        return true;
    const TSeparator sep = FindSeparatorInParagraph(line);
    return sep.Position > 0 && sep.Run > 0 && column == sep.Position + sep.Run;
}

bool TMyLines::IsPastLineEnd(int line, int column) const { return column > TextLength(line); }

void TMyLines::InsertCharAt(int line, int column, QChar c) { InsertText(line, column, QString(c)); }

// Within the text the character is replaced in place. At or beyond the break it is inserted
// instead, so overwriting never replaces a break.
void TMyLines::OverwriteCharAt(int line, int column, QChar c)
{
    if (line < 0 || line >= m_lines.Count())
        return;
    if (column >= 1 && column <= TextLength(line)) {
        QString text = m_lines.Line(line);
        text[column - 1] = c;
        m_lines.SetLine(line, text);
        changed();
        RewrapParagraph(line);
    } else {
        InsertText(line, column, QString(c));
    }
}

// A one-character range on one row; DeleteRange does the rewrap.
void TMyLines::DeleteCharAt(int line, int column) { DeleteRange(line, column, line, column + 1); }

void TMyLines::InsertText(int line, int column, const QString &text)
{
    // line may equal Count, which appends an empty row to insert into.
    if (line < 0 || line > m_lines.Count())
        return;
    if (line == m_lines.Count())
        m_lines.AddLine(QString());
    // A line's text keeps its own break at the end, so testing the last character tells whether
    // that line closes its paragraph.
    const QString &old = m_lines.Line(line);
    // The column is clamped to 1..size+1, the new text is spliced in, and the result is cut at its
    // breaks, with the first piece replacing the row. Example: "AB" with "X\nY" at column 2
    // becomes "AX\n" and a new row "YB".
    const int at = std::clamp(column, 1, int(old.size()) + 1) - 1;
    const QStringList pieces = cutAtLineBreaks(old.left(at) + text + old.mid(at));
    m_lines.SetLine(line, pieces.front());
    // This is set even when SetLine saw no change, so the row repaints anyway.
    m_lines.Info(line)->Painted = false;
    if (pieces.size() > 1) {
        m_lines.InsertLines(line + 1, pieces.mid(1));
        if (line + int(pieces.size()) < m_lines.Count())
            m_tailDirty = true;
        markFrom(line);
    }
    changed();
    // Pieces are rewrapped from the last one back. Rewrapping can add or remove rows after a
    // piece, which would move the indices of pieces still to do if they were taken first to last.
    for (int k = int(pieces.size()) - 1; k >= 0; --k)
        RewrapParagraph(line + k);
}

void TMyLines::DeleteRange(int line1, int column1, int line2, int column2)
{
    // Keeps what comes before column1 on line1 and what comes from column2 on line2, and drops the
    // rows between them.
    OrderPositions(line1, column1, line2, column2);
    if (line1 < 0 || line1 >= m_lines.Count())
        return;
    const QString &first = m_lines.Line(line1);
    const int from = std::clamp(column1, 1, int(first.size()) + 1) - 1;
    QString text = first.left(from);
    // When line2 lies past the last row, nothing is joined and every row after line1 is deleted.
    if (line2 < m_lines.Count())
        text += m_lines.Line(line2).mid(std::max(column2, 1) - 1);
    line2 = std::min(line2, m_lines.Count() - 1);
    m_lines.SetLine(line1, text);
    if (line2 > line1) {
        m_lines.DeleteLines(line1 + 1, line2);
        m_tailDirty = true;
    }
    changed();
    RewrapParagraph(line1);
    markFrom(line1 - 1);
}

// The range runs from column1 up to, but not including, column2. Example: columns 3 to 5 of
// "ABCDEF" give "CD". Across rows it takes the rest of line1, the whole middle rows, and line2
// before column2.
QString TMyLines::GetRangeText(int line1, int column1, int line2, int column2) const
{
    OrderPositions(line1, column1, line2, column2);
    column1 = std::max(column1, 1);
    column2 = std::max(column2, 1);
    if (line1 == line2)
        return m_lines.Line(line1).mid(column1 - 1, std::max(column2 - column1, 0));
    QString text = m_lines.Line(line1).mid(column1 - 1);
    for (int l = line1 + 1; l < line2; ++l)
        text += m_lines.Line(l);
    text += m_lines.Line(line2).left(column2 - 1);
    return text;
}

void TMyLines::AppendRaw(const QString &text) { InsertText(m_lines.Count(), 1, text); }

// The list never stays empty: deleting the only row leaves one empty row.
void TMyLines::DeleteLine(int line)
{
    if (line < 0 || line >= m_lines.Count())
        return;
    m_lines.DeleteLine(line);
    if (m_lines.Count() == 0)
        m_lines.AddLine(QString());
    m_tailDirty = true;
    changed();
    markFrom(line - 1);
}

void TMyLines::MoveLineToEnd(int line)
{
    m_lines.MoveLineToEnd(line);
    markFrom(line);
    changed();
}

// Only the label and Painted change. changed() is not called, so a new label neither marks the
// text unsaved nor touches the undo state.
void TMyLines::SetSlotLabel(int line, const QString &label)
{
    TAuxiliaryInfo *info = m_lines.Info(line);
    if (info && info->SlotLabel != label) {
        info->SlotLabel = label;
        info->Painted = false;
    }
}

// Also clears the undo history, so no undo brings back the cleared text.
void TMyLines::ClearAll()
{
    m_lines.ClearLines();
    m_lines.AddLine(QString());
    m_tailDirty = true;
    changed();
    ClearUndoHistory();
}

void TMyLines::SortLines()
{
    m_lines.Sort();
    markFrom(0);
    changed();
}

// Works as a pair with StripPrefixes, which cuts six characters from every row, so every row must
// have been prefixed first. Neither method rewraps.
void TMyLines::PrefixLine(int line, int n)
{
    if (line < 0 || line >= m_lines.Count())
        return;
    m_lines.SetLine(line, ZeroPad6(n) + m_lines.Line(line));
    changed();
}

void TMyLines::StripPrefixes()
{
    for (int l = 0; l < m_lines.Count(); ++l)
        m_lines.SetLine(l, m_lines.Line(l).mid(6));
    changed();
}

// ---------------------------------------------------------------------------------------------
// Wrapping

void TMyLines::SetMeasure(const TTextCanvas *canvas, int tabAlignX, int clueSpacing, int wrapWidth)
{
    // Without a canvas, MeasureText counts 5 units per character and BlankWidth returns 5.
    m_canvas = canvas;
    m_tabAlignX = tabAlignX;
    m_clueSpacing = clueSpacing;
    m_wrapWidth = wrapWidth;
}

int TMyLines::BlankWidth() const
{
    static const QString blank(u' ');
    return m_canvas ? m_canvas->TextWidth(blank) : 5;
}

// A Tab is ClueSpacing blanks wide; a continuation line of a clue is indented by ClueSpacing
// blanks.
int TMyLines::MeasureText(QStringView text, bool startsBeforeSeparator, int n) const
{
    // Only the first n characters count. Example without a canvas and ClueSpacing 3: "AB\tC" is 5
    // × 4 = 20, plus 2 blanks of 5 for the Tab, giving 30. As a continuation row it gains 3 × 5
    // more, giving 45.
    const QStringView piece = text.left(std::clamp(n, 0, int(text.size())));
    const int tabs = int(piece.count(kTab));
    int width;
    if (m_canvas) {
        if (tabs > 0) {
            QString plain = piece.toString();
            plain.replace(kTab, u' ');
            width = m_canvas->TextWidth(plain);
        } else {
            width = m_canvas->TextWidth(piece);
        }
    } else {
        width = 5 * int(piece.size());
    }
    if (tabs > 0 || !startsBeforeSeparator) {
        const int blank = BlankWidth();
        width += tabs * (m_clueSpacing - 1) * blank;
        if (!startsBeforeSeparator)
            width += m_clueSpacing * blank;
    }
    return width;
}

// How many characters of the rest of a paragraph go onto its next display line.
int TMyLines::SplitLine(QStringView rest, bool startsBeforeSeparator) const
{
    const int length = int(rest.size());
    int n = 0;
    // Measures in strides of 10 characters first, then one at a time, never passing an LF. The
    // break then goes after the LF, after the last blank that fits, or else after the fitted
    // characters. It is at least one, so wrapping always advances. Example without a canvas, width
    // 50: "HELLO WORLD AGAIN" fits 10 characters, the last blank among them is at index 5, and 6
    // is returned.
    while (n + 10 <= length && !rest.mid(n, 10).contains(kLf) &&
           MeasureText(rest, startsBeforeSeparator, n + 10) <= m_wrapWidth)
        n += 10;
    while (n < length && rest[n] != kLf && MeasureText(rest, startsBeforeSeparator, n + 1) <= m_wrapWidth)
        ++n;
    if (n >= length)
        return length;
    if (rest[n] == kLf)
        return n + 1;
    const qsizetype blank = rest.left(n).lastIndexOf(u' ');
    if (blank >= 0)
        return int(blank) + 1;
    return std::max(n, 1);
}

void TMyLines::RewrapParagraph(int line)
{
    if (!m_wrapEnabled || line < 0 || line >= m_lines.Count())
        return;
    const int first = ParagraphFirstLine(line);
    const int last = ParagraphLastLine(first);
    const QString joined = joinLines(m_lines, first, last);
    const int sepPosition = FindSeparator(joined).Position;

    QStringList pieces;
    const QStringView all(joined);
    int offset = 0;
    while (offset < all.size()) {
        // Pieces whose first character lies at or before the separator are measured as word rows,
        // and later ones carry the clue indent. offset is 0-based and sepPosition 1-based, hence
        // the + 1.
        const bool beforeSeparator = sepPosition == 0 || offset + 1 <= sepPosition;
        const int n = SplitLine(all.mid(offset), beforeSeparator);
        pieces << all.mid(offset, n).toString();
        offset += n;
    }
    if (pieces.isEmpty())
        pieces << QString();

    const int oldCount = last - first + 1;
    const int common = std::min(int(pieces.size()), oldCount);
    // Rows are overwritten in place where the counts agree, so unchanged rows keep Painted.
    // Surplus pieces are inserted or surplus rows deleted, and the rows below are marked.
    for (int k = 0; k < common; ++k)
        m_lines.SetLine(first + k, pieces[k]);
    if (pieces.size() > oldCount) {
        m_lines.InsertLines(first + oldCount, pieces.mid(oldCount));
        m_tailDirty = true;
        markFrom(first + oldCount);
    } else if (pieces.size() < oldCount) {
        m_lines.DeleteLines(first + int(pieces.size()), last);
        m_tailDirty = true;
        markFrom(first + int(pieces.size()));
    }
}

// Joins the whole paragraph into its first row, even while wrapping is on.
void TMyLines::UnwrapParagraph(int line)
{
    if (line < 0 || line >= m_lines.Count())
        return;
    const int first = ParagraphFirstLine(line);
    const int last = ParagraphLastLine(first);
    if (last == first)
        return;
    m_lines.SetLine(first, joinLines(m_lines, first, last));
    m_lines.DeleteLines(first + 1, last);
    m_tailDirty = true;
    markFrom(first);
}

void TMyLines::UnwrapAll()
{
    // Wrapping goes off first so no edit rewraps in the meantime. Walking back from the last row,
    // each paragraph is joined and l jumps to its first row, so the rows still to visit keep their
    // indices.
    m_wrapEnabled = false;
    for (int l = m_lines.Count() - 1; l >= 0; --l) {
        const int first = ParagraphFirstLine(l);
        UnwrapParagraph(first);
        l = first;
    }
}

void TMyLines::RewrapAll()
{
    // Turns wrapping on and rewraps from the end, for the same reason as UnwrapAll.
    m_wrapEnabled = true;
    for (int l = m_lines.Count() - 1; l >= 0; --l) {
        const int first = ParagraphFirstLine(l);
        RewrapParagraph(first);
        l = first;
    }
}

// ---------------------------------------------------------------------------------------------
// Undo ring: slots 1..100 hold the snapshots, slot 0 the present while undoing.

int TMyLines::ringSlotOfSnapshot(int k) const
{
    // Finds the k-th newest snapshot, with k = 1 the newest at m_ringPosition. The double modulo
    // keeps the result non-negative, since % of a negative number is negative in C++. Example with
    // a ring of 100: position 2 and k = 3 give (−1 % 100 + 100) % 100 = 99, which is slot 100.
    const int m = ((m_ringPosition - k) % kRingSize + kRingSize) % kRingSize;
    return m + 1;
}

void TMyLines::SaveUndoState(const TUndoPosition &position)
{
    m_undoDepth = 0;
    // The position steps 0 → 1 and wraps from the ring size back to 1, overwriting the oldest
    // snapshot once the ring is full. Depth 0 means a snapshot taken after undoing leaves nothing
    // to redo.
    m_ringPosition = m_ringPosition % kRingSize + 1;
    TMyStringList &slot = m_undoSlots[size_t(m_ringPosition)];
    slot.CopyFrom(m_lines);
    slot.Position = position;
    m_snapshotCount = std::min(m_snapshotCount + 1, kRingSize);
    m_snapshotCurrent = true;
}

// Without snapshots, the next edit snapshots the present first (nothing counts as captured), so
// the first undo gives back exactly the text the program put in, and no undo goes behind it.
void TMyLines::ClearUndoHistory()
{
    for (TMyStringList &slot : m_undoSlots)
        slot.ClearLines();
    m_ringPosition = 0;
    m_snapshotCount = 0;
    m_undoDepth = 0;
    m_snapshotCurrent = false;
}

namespace {

// A cleared slot copies to no rows, so one empty row is added to keep the list non-empty. The
// position stored with the snapshot comes back with the text.
void restore(TMyStringList &lines, const TMyStringList &from, TUndoPosition &position)
{
    lines.CopyFrom(from);
    if (lines.Count() == 0)
        lines.AddLine(QString());
    position = from.Position;
}

} // namespace

bool TMyLines::Undo(TUndoPosition &position)
{
    // The present goes into slot 0 only when leaving depth 0, so Redo can return to it.
    if (m_undoDepth == 0) {
        m_undoSlots[0].CopyFrom(m_lines);
        m_undoSlots[0].Position = position;
    }
    // No more steps than the saved snapshots can be undone; beyond that, false comes back with the
    // text unchanged.
    if (m_undoDepth >= m_snapshotCount)
        return false;
    ++m_undoDepth;
    restore(m_lines, m_undoSlots[size_t(ringSlotOfSnapshot(m_undoDepth))], position);
    m_tailDirty = true;
    changed();
    // RewrapAll fits the restored rows to the current measure and turns wrapping on.
    RewrapAll();
    return true;
}

// Going forward to depth 0 brings the present back from slot 0, which is a change like any other.
bool TMyLines::Redo(TUndoPosition &position)
{
    if (m_undoDepth <= 0)
        return false;
    --m_undoDepth;
    // Depth 0 is the present, kept in slot 0; deeper steps use the same ring slots as Undo.
    const int slot = m_undoDepth == 0 ? 0 : ringSlotOfSnapshot(m_undoDepth);
    restore(m_lines, m_undoSlots[size_t(slot)], position);
    m_tailDirty = true;
    changed();
    RewrapAll();
    return true;
}

// The CaretLine stored with the newest snapshot, or -1 when there is none.
int TMyLines::NewestSnapshotCaretLine() const
{
    if (m_snapshotCount == 0)
        return -1;
    return m_undoSlots[size_t(m_ringPosition)].Position.CaretLine;
}

// ---------------------------------------------------------------------------------------------
// TEntries

TEntries::TEntries() : m_lines(std::make_unique<TMyLines>()) {}

int TEntries::EntryOfLine(int line) const { return m_lines->ParagraphOfLine(line); }

int TEntries::FirstLineOfEntry(int entry) const { return m_lines->ParagraphStartLine(entry); }

int TEntries::EntryCount() const { return m_lines->ParagraphCount(); }

// Joins every line of the entry, however many there are.
QString TEntries::GetEntryText(int entry) const
{
    const int first = FirstLineOfEntry(entry);
    // An entry out of range gives an empty text.
    if (first < 0)
        return QString();
    const int last = m_lines->ParagraphLastLine(first);
    QString text;
    for (int l = first; l <= last; ++l)
        text += m_lines->GetLine(l);
    return text;
}

// The word is the text before the first separator with blanks at both ends removed, or the whole
// text when there is no separator. Example: "CAT\tA pet\n" gives "CAT", and ClueOfText gives "A
// pet".
QString TEntries::WordOfText(const QString &entryText)
{
    const QString text = StripLineBreak(entryText);
    const TSeparator sep = FindSeparator(text);
    const QString word = sep.Position > 0 ? text.left(sep.Position - 1) : text;
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && word[from] == u' ')
        ++from;
    while (to > from && word[to - 1] == u' ')
        --to;
    return word.mid(from, to - from);
}

// Without a separator there is no clue. The clue starts after the whole separator run, so "CAT, a
// pet" gives "a pet".
QString TEntries::ClueOfText(const QString &entryText)
{
    const QString text = StripLineBreak(entryText);
    const TSeparator sep = FindSeparator(text);
    if (sep.Position == 0)
        return QString();
    const QString clue = text.mid(sep.Position - 1 + sep.Run);
    qsizetype from = 0;
    qsizetype to = clue.size();
    while (from < to && clue[from] == u' ')
        ++from;
    while (to > from && clue[to - 1] == u' ')
        --to;
    return clue.mid(from, to - from);
}

QString TEntries::GetWord(int entry) const { return WordOfText(GetEntryText(entry)); }

QString TEntries::GetClue(int entry) const { return ClueOfText(GetEntryText(entry)); }

QString TEntries::GetEntrySlotLabel(int entry) const
{
    // Labels are stored on an entry's first row.
    const int first = FirstLineOfEntry(entry);
    return first < 0 ? kUnsetSlotLabel : m_lines->GetSlotLabel(first);
}

void TEntries::SetEntrySlotLabel(int entry, const QString &label)
{
    // An out-of-range entry gives row -1, which SetSlotLabel ignores.
    m_lines->SetSlotLabel(FirstLineOfEntry(entry), label);
}

void TEntries::ClearSlotLabels()
{
    for (int l = 0; l < m_lines->LineCount(); ++l)
        m_lines->SetSlotLabel(l, kUnsetSlotLabel);
}

TDisplayLineParts TEntries::SplitDisplayLine(int line) const
{
    // Rows out of range give empty parts, and only an entry's first row carries its label.
    // Position 0 makes the row all clue, Run 0 makes it all word, and otherwise it is cut into
    // word, separator run and clue.
    TDisplayLineParts parts;
    if (line < 0 || line >= m_lines->LineCount())
        return parts;
    if (m_lines->IsParagraphStart(line))
        parts.Label = m_lines->GetSlotLabel(line);
    const QString text = m_lines->GetLine(line).left(m_lines->TextLength(line));
    const TSeparator sep = m_lines->FindSeparatorInParagraph(line);
    if (sep.Position == 0) {
        parts.CluePart = text;
    } else if (sep.Run == 0) {
        parts.WordPart = text;
    } else {
        parts.HoldsSeparator = true;
        parts.WordPart = text.left(sep.Position - 1);
        parts.SeparatorRun = text.mid(sep.Position - 1, sep.Run);
        parts.CluePart = text.mid(sep.Position - 1 + sep.Run);
    }
    return parts;
}

int TEntries::AppendText(const QString &text)
{
    const int last = m_lines->LineCount() - 1;
    const QString &line = m_lines->GetLine(last);
    // Inserts before a final LF, so the text joins the last entry. Example: on "AB\n", column 3
    // gives "AB" + text + "\n". The row where the insert began is returned.
    const int column = line.endsWith(kLf) ? int(line.size()) : int(line.size()) + 1;
    m_lines->InsertText(last, column, text);
    return last;
}

// One call is not enough when the last entry has lost its line break: the first LF ends that
// entry, the second makes the empty one.
void TEntries::EnsureTrailingEmptyEntry()
{
    // Example: with a last row "AB", the first LF gives "AB\n" and the second gives "AB\n\n",
    // which InsertText cuts into "AB\n" and a new row "\n".
    for (int i = 0; i < 2; ++i) {
        if (m_lines->GetLine(m_lines->LineCount() - 1) == QString(kLf))
            return;
        AppendText(QString(kLf));
    }
}

void TEntries::DeleteEntry(int entry)
{
    const int first = FirstLineOfEntry(entry);
    if (first < 0)
        return;
    // Unwrapping makes the entry one row, so deleting from its column 1 to column 1 of the next
    // row removes it along with its break. On the last row, line2 lies past the end, and the row
    // is left empty.
    m_lines->UnwrapParagraph(first);
    m_lines->DeleteRange(first, 1, first + 1, 1);
}

void TEntries::SetChangeCallbacks(TEntryChangedProc wordChanged, TEntryChangedProc clueChanged)
{
    m_wordChanged = wordChanged;
    m_clueChanged = clueChanged;
}

void TEntries::RememberEntry(int line)
{
    // Called before an edit, with NotifyIfChanged after it. Word and clue are compared on their
    // own, so each callback fires only for the part that changed.
    const int entry = EntryOfLine(line);
    m_wordBeforeEdit = GetWord(entry);
    m_clueBeforeEdit = GetClue(entry);
}

void TEntries::NotifyIfChanged(int line)
{
    const int entry = EntryOfLine(line);
    if (entry < 0)
        return;
    if (m_wordChanged && GetWord(entry) != m_wordBeforeEdit)
        m_wordChanged(entry, kEntryChanged);
    if (m_clueChanged && GetClue(entry) != m_clueBeforeEdit)
        m_clueChanged(entry, kEntryChanged);
}

void TEntries::NotifyAtPosition(int line, int column, int kind)
{
    const int entry = EntryOfLine(line);
    if (entry < 0)
        return;
    const TSeparator sep = m_lines->FindSeparatorInParagraph(line);
    // A column before the separator is in the word, and one at or after the run's end is in the
    // clue. A column inside the run is in neither, so no callback runs. On a row after the
    // separator, Position is 0, so the row is all clue.
    const bool inWord = sep.Position > 0 && column < sep.Position;
    const bool inClue = sep.Position == 0 || column >= sep.Position + sep.Run;
    if (inWord) {
        if (m_wordChanged)
            m_wordChanged(entry, kind);
    } else if (inClue) {
        if (m_clueChanged)
            m_clueChanged(entry, kind);
    }
}

void TEntries::NotifyRange(int line1, int line2, int kind)
{
    if (line2 < line1)
        std::swap(line1, line2);
    const int last = m_lines->LineCount() - 1;
    // Both lines are clamped to the list, and every entry between them, inclusive, gets both
    // callbacks.
    int first = EntryOfLine(std::clamp(line1, 0, last));
    int final = EntryOfLine(std::clamp(line2, 0, last));
    for (int entry = first; entry <= final; ++entry) {
        if (m_wordChanged)
            m_wordChanged(entry, kind);
        if (m_clueChanged)
            m_clueChanged(entry, kind);
    }
}

int TEntries::BlankRankOfText(const QString &text)
{
    // Real entries rank 0, and blank ones rank high so that sorts push them to the end. An empty
    // text ranks 90000, a lone LF 80000, and blanks or Tabs ending in an LF or blank rank 70000
    // minus the length. Example: "  \n" ranks 69997, while a text ending in a Tab ranks 0.
    if (text.isEmpty())
        return 90000;
    if (text == QString(kLf))
        return 80000;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] != u' ' && text[i] != kTab)
            return 0;
    if (text.back() == kLf || text.back() == u' ')
        return 70000 - int(text.size());
    return 0;
}

int TEntries::BlankRank(int entry) const { return BlankRankOfText(GetEntryText(entry)); }

// With wrapping off every entry is one line; a last entry without its line break would glue
// itself to whatever a sort put after it.
void TEntries::terminateLastLine()
{
    const int last = m_lines->LineCount() - 1;
    const QString &line = m_lines->GetLine(last);
    if (!line.isEmpty() && !line.endsWith(kLf))
        m_lines->InsertText(last, int(line.size()) + 1, QString(kLf));
}

void TEntries::SortAlphabetically()
{
    m_lines->UnwrapAll();
    terminateLastLine();
    m_lines->SortLines();
    // Blank rows sort ahead of letters, so they are moved one by one from the top to the end while
    // row 0 ranks above 0. The check moved < count stops the loop if every row is blank.
    for (int moved = 0, count = m_lines->LineCount(); moved < count && BlankRank(0) >= 1; ++moved)
        m_lines->MoveLineToEnd(0);
    m_lines->RewrapAll();
}

namespace {

// Keeps keys within six digits, so ZeroPad6 always yields the six characters StripPrefixes cuts.
int clampKey(int key) { return std::clamp(key, 0, 999999); }

} // namespace

void TEntries::SortByLength()
{
    m_lines->UnwrapAll();
    terminateLastLine();
    for (int l = 0; l < m_lines->LineCount(); ++l) {
        const QString text = m_lines->GetLine(l);
        const QString word = WordOfText(text);
        // The key is the word's length, or a blank entry's blank rank, so blank entries follow
        // every word. Example: "CAT\tpet\n" becomes "000003CAT\tpet\n" for the sort.
        m_lines->PrefixLine(l, clampKey(word.isEmpty() ? BlankRankOfText(text) : int(word.size())));
    }
    m_lines->SortLines();
    m_lines->StripPrefixes();
    m_lines->RewrapAll();
}

void TEntries::SortByLocation()
{
    m_lines->UnwrapAll();
    terminateLastLine();
    for (int l = 0; l < m_lines->LineCount(); ++l) {
        const QString label = m_lines->GetSlotLabel(l);
        // The label's last letter is dropped, then one blank before it, and the rest is read as a
        // number, 0 if unreadable. Example: "12 A" gives key 10012 and "3D" gives 20003. Across
        // comes before Down, rows with any other label follow both, and blank rows come last.
        QString number = label.left(label.size() - 1);
        if (number.endsWith(u' '))
            number.chop(1);
        bool ok = false;
        int n = number.trimmed().toInt(&ok);
        if (!ok)
            n = 0;
        int key;
        if (label.endsWith(u'D'))
            key = 20000 + n;
        else if (label.endsWith(u'A'))
            key = 10000 + n;
        else
            key = 30000 + BlankRankOfText(m_lines->GetLine(l)) + n;
        m_lines->PrefixLine(l, clampKey(key));
    }
    m_lines->SortLines();
    m_lines->StripPrefixes();
    m_lines->RewrapAll();
}

// ---------------------------------------------------------------------------------------------
// Word-list files

void TEntries::LoadLines(const QStringList &fileLines)
{
    // Loaded entries follow the last real entry: a last entry that lost its line break gets it
    // back, and the empty entry kept at the end is dropped (the file brings its own).
    if (fileLines.isEmpty())
        return;
    const int last = m_lines->LineCount() - 1;
    // The trailing LF row is deleted only when other rows exist, so a one-row list keeps its row.
    if (m_lines->GetLine(last) == QString(kLf) && last > 0)
        m_lines->DeleteLine(last);
    else
        terminateLastLine();
    for (const QString &line : fileLines)
        m_lines->AppendRaw(BarToTab(NormalizeEntryLine(line)));
    // A blank first entry is dropped once the load has brought others.
    if (EntryCount() > 1 && BlankRank(0) > 0)
        m_lines->DeleteLine(0);
    m_lines->RewrapAll();
    // The editor's undo is for typing: stepping back over a load would bring back the list as
    // it stood before the load.
    m_lines->ClearUndoHistory();
}

bool TEntries::LoadFromFile(const QString &name)
{
    QStringList fileLines;
    // LoadLines runs on whatever fileLines holds, and an empty list leaves the entries untouched.
    // The notice is shown only when reading failed.
    const bool ok = Cp1252::readTextLines(name, &fileLines);
    LoadLines(fileLines);
    if (!ok)
        showInformation(kFileErrorText);
    return ok;
}

QStringList TEntries::ListFileLines() const
{
    // Gives one line per entry, with wrapped rows joined and the final break taken off.
    QStringList lines;
    const int count = EntryCount();
    for (int e = 0; e < count; ++e)
        lines << StripLineBreak(GetEntryText(e));
    return lines;
}

bool TEntries::SaveToFile(const QString &name) const
{
    QString error;
    if (!Cp1252::writeTextLines(name, ListFileLines(), &error)) {
        // The system's reason (a full disk, no permission) says more than a guess.
        showInformation(Cp1252::writeFailureText(kListNotSavedText, name, error));
        return false;
    }
    return true;
}
