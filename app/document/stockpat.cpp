/*
 * Reads the stock-pattern file, scores each pattern against the theme words, and loads a chosen
 * pattern into the grid. The file has an exact header line, then a BEGIN ... END. block in which
 * each pattern is a "(columns*rows) name" line followed by its rows. ThemeFitScore compares how
 * many theme words there are of each length, counted once per SetThemeWords into m_tally, with how
 * many slots of each length the pattern has, counted into m_slots. PickBestStockPattern keeps up
 * to 25 top scorers of the wanted size, lets the engine count the long theme words each one holds
 * together, and PickAmongCandidates narrows that list and picks one. SelectPattern checks
 * LoadRefusal first, then writes the cells with GridUpdating set and calls the hooks in a fixed
 * order.
 */
#include "stockpat.h"

#include "alphabet.h"
#include "checkpts.h"
#include "cluestate.h"
#include "cp1252.h"
#include "docstatus.h"
#include "document.h"
#include "notices.h"
#include "pataux.h"
#include "paths.h"
#include "trv600.h"
#include "wordlistaccess.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

// SelectPattern calls each hook of this object only when it is set.
TStockPatternHooks StockPatternHooks;

namespace {

// ParseStockPatLines compares the first line with this exactly, case included.
const char *const FileHeader = "TRV -- Stock Patterns";
// The automatic choice takes among the patterns within this many points of the best score.
constexpr int ScoreWindow = 12;

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

// The first run of digits in text[from, to); -1 when there is none, MaxDim + 1 when it is
// larger than any allowed size (long runs are not converted, so they cannot overflow).
int DigitRun(const QString &text, qsizetype from, qsizetype to)
{
    // Non-digits before the run are skipped, so " 15 " gives 15. The loop stops as soon as the
    // value passes MaxDim, and the caller's range check then rejects the size.
    qsizetype i = from;
    while (i < to && !text.at(i).isDigit())
        ++i;
    if (i >= to)
        return -1;
    int value = 0;
    for (; i < to && text.at(i).isDigit(); ++i) {
        value = value * 10 + text.at(i).digitValue();
        if (value > TStockPatterns::MaxDim)
            return TStockPatterns::MaxDim + 1;
    }
    return value;
}

// A header "(columns*rows) name"; false when the line holds no "(", "*", ")" in this order.
bool ParseHeader(const QString &line, int &columns, int &rows, QString &name)
{
    // Example: "( 15*15)  Corner" gives 15 columns, 15 rows and the name "Corner", cut to
    // NameLength characters. A size with no digits comes back as -1, which the caller rejects.
    const qsizetype open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    const qsizetype star = line.indexOf(QLatin1Char('*'), open + 1);
    if (star < 0)
        return false;
    const qsizetype close = line.indexOf(QLatin1Char(')'), star + 1);
    if (close < 0)
        return false;
    columns = DigitRun(line, open + 1, star);
    rows = DigitRun(line, star + 1, close);
    qsizetype start = close + 1;
    while (start < line.size() && IsBlank(line.at(start)))
        ++start;
    name = line.mid(start, TStockPatterns::NameLength);
    return true;
}

// Spaces and tabs are dropped, so a row may be written with spacing and a column index counts only
// the cells.
QString CleanRow(const QString &line)
{
    QString row;
    row.reserve(line.size());
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            row += c;
    return row;
}

// The cell of column c (0-based); a missing cell reads as removed.
QChar CellAt(const TStockPattern &p, int row, int column)
{
    // '~' is not open, so a short row ends any run that reaches past it.
    const QString &line = p.RowLines.at(row);
    return column < line.size() ? line.at(column) : QLatin1Char('~');
}

// '-' and alphabet letters are open cells; '*' and '~' break runs.
bool IsOpenCell(QChar c) { return c == QLatin1Char('-') || IsAlphabetChar(c); }

// Nearest integer, ties to the even one.
long RoundHalfEven(double x)
{
    // 2.5 gives 2 because r=2 is even, 3.5 gives 4 because r=3 is odd, and 2.6 gives 3.
    const double f = std::floor(x);
    const double diff = x - f;
    long r = static_cast<long>(f);
    if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0)))
        ++r;
    return r;
}

int ShapePenalty(double k)
{
    static const struct {
        double below;
        int penalty;
    } steps[] = {{0.05, 0}, {0.1, 1},  {0.15, 2}, {0.2, 3},  {0.25, 5}, {0.3, 7},  {0.4, 9},
                 {0.5, 12}, {0.6, 15}, {0.7, 20}, {0.8, 25}, {0.9, 30}, {1.0, 40}, {1.5, 50}};
    // The steps rise, so the first bound that k is under decides the penalty. For example, k=0.12
    // is not under 0.1 but is under 0.15, which gives 2; any k from 1.5 up gives 70.
    for (const auto &s : steps)
        if (k < s.below)
            return s.penalty;
    return 70;
}

// bounded(count) yields 0 to count-1, so the result runs from 1 to count; count must be positive.
int DefaultRandom(int count) { return 1 + static_cast<int>(QRandomGenerator::global()->bounded(count)); }

} // namespace

QString FormatPatternDim(int n)
{
    if (n < 0)
        n = 0;
    // Example: 15 gives " 15". Wider numbers are not cut, because rightJustified only pads.
    return QString::number(n).rightJustified(3, QLatin1Char(' '));
}

QString StockPatPath() { return GetProgramFolder() + QStringLiteral("StockPat"); }

QStringList ThemeWordsFromWordList()
{
    const TClueState &clues = Doc().clues();
    QStringList words;
    if (!clues.WordList)
        return words;
    // The last entry is the list's trailing empty one.
    for (int i = 0; i + 1 < clues.WordList->EntryCount(); ++i)
        words << clues.WordList->GetWord(i);
    return words;
}

bool TStockPatterns::ParseStockPatFile(const QString &fileName)
{
    QStringList lines;
    if (!Cp1252::readTextLines(fileName, &lines)) {
        m_patterns.clear();
        // The pattern list is emptied, so a failed read leaves nothing selectable.
        m_failure = QStringLiteral("the file 'StockPat' is missing or misplaced, or you donot "
                                   "have enough memory available");
        return false;
    }
    return ParseStockPatLines(lines);
}

bool TStockPatterns::ParseStockPatLines(const QStringList &lines)
{
    // Clearing first means any failed parse also leaves no patterns.
    m_patterns.clear();
    m_failure.clear();
    if (lines.isEmpty() || lines.first() != QLatin1String(FileHeader)) {
        m_failure = QStringLiteral("the StockPat file header \"TRV -- Stock Patterns\" is corrupted.");
        return false;
    }
    qsizetype begin = -1, end = -1;
    // Only the first BEGIN and the first END. count, matched without regard to case. An END.
    // before BEGIN, or no line between them, fails the check below.
    for (qsizetype i = 1; i < lines.size() && (begin < 0 || end < 0); ++i) {
        if (begin < 0 && lines.at(i).compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0)
            begin = i;
        else if (end < 0 && lines.at(i).compare(QLatin1String("END."), Qt::CaseInsensitive) == 0)
            end = i;
    }
    if (begin < 0 || end < 0 || end - begin < 2) {
        m_failure = QStringLiteral("the StockPat file does not contain a \"BEGIN\" or an \"END.\" line.");
        return false;
    }
    qsizetype i = begin + 1;
    // A line that is not a valid header is skipped one line at a time; after a pattern, the loop
    // jumps past its header and its rows.
    while (i < end) {
        int columns = 0, rows = 0;
        QString name;
        if (!ParseHeader(lines.at(i), columns, rows, name) || columns < 1 || columns > MaxDim || rows < 1 ||
            rows > MaxDim) {
            ++i;
            continue;
        }
        if (i + rows >= end)
            break; // its rows would run into END.
        TStockPattern p;
        p.Columns = columns;
        p.Rows = rows;
        p.Name = name;
        // Text is both sizes padded to three places followed by the name, e.g. " 15 15Corner".
        p.Text = FormatPatternDim(columns) + FormatPatternDim(rows) + name;
        for (int r = 1; r <= rows; ++r)
            p.RowLines << CleanRow(lines.at(i + r));
        m_patterns << p;
        i += rows + 1;
    }
    return true;
}

void TStockPatterns::PatternSize(int n, int &columns, int &rows) const
{
    // Out of range, the size is 0 by 0, which LoadRefusal reports as a loading error.
    columns = rows = 0;
    if (n < 1 || n > Count())
        return;
    const TStockPattern &p = Pattern(n);
    if (p.Columns > 0 && p.Rows > 0) {
        columns = p.Columns;
        rows = p.Rows;
    }
}

void TStockPatterns::SetThemeWords(const QStringList &words)
{
    m_words = words;
    m_tallyValid = false;
}

void TStockPatterns::CountThemeWordLengths()
{
    // m_tally[k] counts words with k alphabet letters. Index 0 holds words with no letters, which
    // are left out of the total built in slot 52; words longer than MaxDim are not counted at all.
    for (int k = 0; k <= 52; ++k)
        m_tally[k] = 0;
    for (const QString &w : m_words) {
        const int k = CountAlphabetChars(w);
        if (k <= MaxDim)
            ++m_tally[k];
    }
    for (int k = 1; k <= MaxDim; ++k)
        m_tally[52] += m_tally[k];
    m_tallyValid = true;
}

void TStockPatterns::AnalysePattern(int n)
{
    // m_slots[len] counts runs of open cells of length len, runs of 1 and 2 included. Example: the
    // across row "--*---" adds one to slots 2 and 3, one to slot 52 because the 3-run reaches the
    // edge, and 5 to slot 53.
    m_slots.fill(0);
    if (n < 1 || n > Count())
        return;
    const TStockPattern &p = Pattern(n);
    // Runs of open cells along every row (across) or column (down); slot 52 counts the runs
    // that reach the far edge, slot 53 the open cells (counted once, across).
    auto countRuns = [&](bool across) {
        const int lines = across ? p.Rows : p.Columns;
        const int length = across ? p.Columns : p.Rows;
        for (int i = 0; i < lines; ++i) {
            int run = 0;
            for (int j = 0; j < length; ++j) {
                if (IsOpenCell(across ? CellAt(p, i, j) : CellAt(p, j, i))) {
                    ++run;
                    if (across)
                        ++m_slots[53];
                } else if (run > 0) {
                    ++m_slots[run];
                    run = 0;
                }
            }
            if (run > 0) {
                ++m_slots[run];
                ++m_slots[52];
            }
        }
    };
    countRuns(true);
    countRuns(false);
}

int TStockPatterns::ThemeFitScore(int n)
{
    // The tally is rebuilt only after SetThemeWords has changed the words; the pattern is analysed
    // on every call.
    if (!m_tallyValid)
        CountThemeWordLengths();
    AnalysePattern(n);
    const auto &T = m_tally;
    const auto &S = m_slots;
    // 3 points are taken off when there is a two-letter theme word but no two-cell slot.
    const int b = (T[2] >= 1 && S[2] == 0) ? 3 : 0;

    // Both totals get 1 added so the shares below never divide by zero.
    const double t = T[3] + T[4] + T[5] + T[6] + 1;
    const double s = S[3] + S[4] + S[5] + S[6] + 1;
    double k = 0;
    for (int len = 3; len <= 6; ++len) {
        // k sums the squared gaps between the word share and the slot share of each length from 3
        // to 6. For length 3, more 3-slots than words costs nothing. Example: word counts 2,0,0,0
        // (t=3) and slot counts 0,1,0,0 (s=2) give 0.444 + 0.25 = 0.694, so the penalty is 20.
        double d = T[len] / t - S[len] / s;
        if (len == 3 && d < 0)
            d = 0;
        k += d * d;
    }
    const int penalty = ShapePenalty(k);
    // The shape penalty is kept in tally slot 53, which the tally rebuild does not clear.
    m_tally[53] = penalty;

    long wasted = 0, unplaced = 0;
    // For lengths 7 and up, the cells of slots whose length no theme word has are wasted. A
    // surplus of two or more slots wastes a third of its cells: length 9 with 1 word and 4 slots
    // adds 9*3*33/100 = 8.
    for (int len = 7; len <= MaxDim; ++len) {
        if (T[len] == 0) {
            wasted += static_cast<long>(len) * S[len];
        } else {
            // Each word needs a slot of its own: two 11-letter words and one 11-letter slot
            // leave one of them out, as surely as no slot leaves both.
            if (S[len] < T[len])
                unplaced += T[len] - S[len];
            if (S[len] - T[len] >= 2)
                wasted += (static_cast<long>(len) * (S[len] - T[len]) * 33) / 100;
        }
    }
    m_unplacedWords = static_cast<int>(unplaced);
    // Both measures are made percentages of the open cells plus 1 and of the counted theme words
    // plus 1. Example: 8 wasted of 99 open cells gives 8, 1 unplaced of 9 words gives 10, and with
    // a penalty of 20 the score is 62. A score below 0 is raised to 0.
    m_wastedPercent = 100.0 * wasted / (S[53] + 1);
    m_unplacedPercent = 100.0 * unplaced / (T[52] + 1);
    const long score =
        100 - b - penalty - (RoundHalfEven(m_wastedPercent) + RoundHalfEven(m_unplacedPercent));
    return score < 0 ? 0 : static_cast<int>(score);
}

QString TStockPatterns::LoadRefusal(int n) const
{
    int columns = 0, rows = 0;
    PatternSize(n, columns, rows);
    QString reason;
    if (columns == 0 || rows == 0)
        reason = QStringLiteral("It causes an error when loading.");
    // Both size reasons can be reported together; either one stops the check before any cell is
    // read.
    if (columns > MaxDim || rows > MaxDim || !TRVCanDo(columns, rows)) {
        if (!reason.isEmpty())
            reason += QLatin1Char(' ');
        reason += QStringLiteral("It is too large.");
    }
    if (!reason.isEmpty())
        return reason;
    const TStockPattern &p = Pattern(n);
    // The first bad cell, scanning rows then columns, is reported from 1, e.g. "column 4 and row
    // 2". A row shorter than Columns fails here.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString &line = p.RowLines.at(r);
            const QChar ch = c < line.size() ? line.at(c) : QChar(); // missing cells never pass
            const bool ok = ch == QLatin1Char('*') || ch == QLatin1Char('-') || ch == QLatin1Char('~') ||
                            (!ch.isNull() && IsAlphabetChar(ch));
            if (!ok)
                return QStringLiteral("It has a problem (invalid character) starting at column %1 "
                                      "and row %2.")
                    .arg(c + 1)
                    .arg(r + 1);
        }
    }
    return QString();
}

bool TStockPatterns::SelectPattern(int n)
{
    if (n < 1 || n > Count()) {
        showInformation(QStringLiteral(
            "No stock pattern is selected. To select a stock pattern, click on it with the mouse. "
            "A blue rectangle will appear to show you which stock pattern is selected. If you do "
            "not want to load a stock pattern, press cancel."));
        return false;
    }
    // After this check every row has at least Columns cells, so the at(c) calls below stay in
    // range.
    const QString reason = LoadRefusal(n);
    if (!reason.isEmpty()) {
        showInformation(QStringLiteral("That pattern can not be loaded. ") + reason);
        return false;
    }
    // One checkpoint covers every load of a session, and only a load that happens takes it,
    // so that a refused pattern leaves no empty undo step behind.
    if (!m_patternLoaded) {
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("load stock pattern"));
        m_patternLoaded = true;
    }

    const TStockPattern &p = Pattern(n);
    // GridUpdating stays set through the resize, the cell writes, the renumbering and the arrange
    // hook, and is cleared before the refresh hook.
    Doc().status().GridUpdating = true;
    if (StockPatternHooks.BeforeLoad)
        StockPatternHooks.BeforeLoad();
    TRVResizeGrid(p.Columns, p.Rows);
    SetPuzzleDimensions(p.Columns, p.Rows, false);
    for (int r = 0; r < p.Rows; ++r) {
        for (int c = 0; c < p.Columns; ++c) {
            // '*', '-' and '~' are encoded as marks; anything else is a letter, which goes in
            // upper case.
            const QChar ch = p.RowLines.at(r).at(c);
            QChar code = ch;
            if (ch == QLatin1Char('*') || ch == QLatin1Char('-') || ch == QLatin1Char('~'))
                EncodeMarkChar(code);
            else
                code = UpperCaseChar(ch); // a letter of the pattern is a fixed letter
            SetCellLetter(c + 1, r + 1, code);
        }
    }
    TRVRenumberGrid();
    TRVInvalidateDisplay();
    Doc().status().CluesNeedRebuild = true;
    if (StockPatternHooks.ArrangeAfterLoad)
        StockPatternHooks.ArrangeAfterLoad();
    TRVComputeHotSpots();
    Doc().status().GridUpdating = false;
    if (StockPatternHooks.RefreshAfterLoad)
        StockPatternHooks.RefreshAfterLoad();
    return true;
}

int TStockPatterns::PickAmongCandidates(const QList<QPair<int, int>> &candidates, bool different,
                                        const RandomPick &random)
{
    QList<TStockCandidate> all;
    for (const auto &c : candidates)
        all.append({c.first, c.second, 0});
    return PickAmongCandidates(all, different, random);
}

int TStockPatterns::PickAmongCandidates(const QList<TStockCandidate> &candidates, bool different,
                                        const RandomPick &random)
{
    if (candidates.isEmpty())
        return 0;
    // Example: scores 80, 75 and 66 give a cutoff of 68, so 66 drops out. Of the rest, only those
    // holding the most long words stay, then only those leaving out the fewest.
    int best = candidates.first().Score;
    for (const auto &c : candidates)
        best = std::max(best, c.Score);
    // The window of 12 points gives variety, but with a long list one word is worth fewer
    // points than that: a pattern in the window never holds fewer of the long words together
    // than another one, nor leaves out a word that another one has a slot for.
    int mostHeld = -1;
    for (const auto &c : candidates)
        if (c.Score >= best - ScoreWindow)
            mostHeld = std::max(mostHeld, c.Held);
    int fewestLeftOut = std::numeric_limits<int>::max();
    for (const auto &c : candidates)
        if (c.Score >= best - ScoreWindow && c.Held == mostHeld)
            fewestLeftOut = std::min(fewestLeftOut, c.Unplaced);
    QList<int> kept;
    for (const auto &c : candidates)
        if (c.Score >= best - ScoreWindow && c.Held == mostHeld && c.Unplaced == fewestLeftOut)
            kept << c.Pattern;
    // Without different, the first kept pattern in list order wins. The clamp keeps a random
    // hook's answer between 1 and the kept count.
    int n = 1;
    if (different)
        n = random ? random(static_cast<int>(kept.size())) : DefaultRandom(static_cast<int>(kept.size()));
    n = std::clamp(n, 1, static_cast<int>(kept.size()));
    return kept.at(n - 1);
}

int TStockPatterns::PickBestStockPattern(int columns, int rows, bool different, const RandomPick &random)
{
    constexpr int SlotCount = 25;
    QList<TStockCandidate> candidates;
    for (int n = 1; n <= Count(); ++n) {
        int c = 0, r = 0;
        PatternSize(n, c, r);
        if (c != columns || r != rows)
            continue;
        // UnplacedWords is read right after ThemeFitScore, so it belongs to this pattern.
        const int score = ThemeFitScore(n);
        const TStockCandidate candidate{n, score, UnplacedWords()};
        if (candidates.size() < SlotCount) {
            candidates.append(candidate);
            continue;
        }
        // Once 25 candidates are held, a newcomer takes the place of the lowest scorer only when
        // it scores strictly higher; the list stays unsorted.
        int lowest = 0;
        for (int i = 1; i < candidates.size(); ++i)
            if (candidates.at(i).Score < candidates.at(lowest).Score)
                lowest = i;
        if (score > candidates.at(lowest).Score)
            candidates[lowest] = candidate;
    }
    AskEngineWhatPatternsHold(candidates, columns, rows);
    return PickAmongCandidates(candidates, different, random);
}

void TStockPatterns::AskEngineWhatPatternsHold(QList<TStockCandidate> &candidates, int columns, int rows)
{
    // Two long words may each have a slot of their length where the slots cross at letters that
    // do not agree, or where one leaves a word crossing it no word at all: the engine tries
    // their places together on each pattern in the window.
    if (m_engineWords.isEmpty() || TRVGetWidth() != columns || TRVGetHeight() != rows ||
        !EngineDictionaryPresent())
        return;
    int best = 0;
    for (const auto &c : candidates)
        best = std::max(best, c.Score);
    // The engine's theme list is replaced by m_engineWords, and stays that way after this call.
    TRVThemeDeleteAll();
    for (const QByteArray &word : m_engineWords)
        TRVNewThemeWord(word.constData(), "", 0);
    for (TStockCandidate &c : candidates) {
        if (c.Score < best - ScoreWindow)
            continue;
        const TStockPattern &p = Pattern(c.Pattern);
        QByteArray cells;
        // Row by row, '*' goes as a block and every other cell, '~' and letters included, goes as
        // '-'. A short row is padded with '-'.
        for (const QString &line : p.RowLines)
            for (int k = 0; k < p.Columns; ++k)
                cells += k < line.size() && line.at(k) == QLatin1Char('*') ? '*' : '-';
        c.Held = TRVLongThemeWordsHeld(cells.constData());
    }
}
