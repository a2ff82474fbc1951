// Stock clues: unclued answers get candidates from the clue file of their length, read in
// one merge pass per length, and a clue picked from them unless the answer has one already.
#include "cluespg.h"

#include "alphabet.h"
#include "cluestate.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "docevents.h"
#include "document.h"
#include "notices.h"
#include "oncenotices.h"
#include "paths.h"
#include "preferences.h"
#include "puzzleinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

// Returns a value in [0, n) from the global generator, and 0 when n is 0 or less. PickStockClue
// calls it through this std::function and clamps what it gets, so a replacement may return any
// int.
std::function<int(int n)> StockClueRandom = [](int n) {
    return n > 0 ? int(QRandomGenerator::global()->bounded(n)) : 0;
};

namespace {

QString clueFolder() { return GetProgramFolder() + QStringLiteral("ZEDAVIV/"); }

// Pads to at least two digits, so 7 gives "07" (file Clues.07) and 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The key of a clue-file line or an item: its first run of alphabet letters in lower case,
// as Windows-1252 bytes, so that keys compare byte by byte like the file's own order.
QByteArray stockKey(const QString &text)
{
    return Cp1252::fromUnicode(LowerCaseText(ExtractLetterRun(text)));
}

// Sends the current count to the construction dialog, once after counting and again each time a
// pick fills a clue.
void showUnclued() { emit TDocumentEvents::Instance().UncluedCountChanged(Doc().clues().UncluedCount); }

void reportMissingFile(int length)
{
    // The insert fails for a length already in the set, so each length is reported once until
    // ResetStockClueReports empties the set.
    if (!Doc().onceNotices().MissingClueFiles.insert(length).second)
        return;
    showError(QStringLiteral("The Clues file, ZEDAVIV/Clues.%1 is missing or corrupted. This means you must "
                             "assign your own clues for words with %2 letters.")
                  .arg(twoDigits(length))
                  .arg(length));
}

} // namespace

// Lets the next assignment report missing clue files again.
void ResetStockClueReports() { Doc().onceNotices().MissingClueFiles.clear(); }

void AssignStockClues(bool automatic)
{
    emit TDocumentEvents::Instance().ConstructStepStarted(QStringLiteral("Assigning Clues"));
    ApplyThemeWordClues();
    // Theme-word clues go in first, even when this returns. An automatic call stops here when the
    // preference for the puzzle's mode (freeform or symmetrical) is off; a manual call goes on.
    if (automatic &&
        (Doc().puzzle().FreeformMode ? !Doc().prefs().AutoClueFreeform : !Doc().prefs().AutoClueSymmetrical))
        return;
    if (!Doc().clues().CluesAcrossSG || !Doc().clues().CluesDownSG)
        return;
    TClueGridsUpdate update;

    // Indexed by answer length 1 to 17; entry 0 stays empty.
    std::vector<std::vector<TStockClueItem>> lists(18);
    // Recounted below from the clue cells.
    Doc().clues().UncluedCount = 0;
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
        // The direction letter goes into the item text, so that PickStockClue can find the grid
        // again from the text alone.
        const QChar dir = grid == Doc().clues().CluesAcrossSG ? QLatin1Char('A') : QLatin1Char('D');
        for (int r = 1; r < grid->RowCount(); ++r) {
            const TClueRow &row = grid->Row(r);
            // The rows that close the down grid with the word bank hold no answer.
            if (row.Alternates || row.Cells[0].contains(QChar(2)) || row.Cells[0].isEmpty() ||
                row.Cells[0] == QLatin1String("WordBank"))
                continue;
            const QString answer = ExtractEntryWord(row.Cells[0]);
            // Answers of more than 17 letters get no candidates, since no clue file is read beyond
            // Clues.17.
            if (answer.size() < 1 || answer.size() > 17)
                continue;
            // For example, answer "Cat" in across row 5 gives text "Cat A5" and key "cat".
            QString text = answer + QLatin1Char(' ') + dir + QString::number(r);
            lists[size_t(answer.size())].push_back({text, stockKey(text)});
            // A clue cell holding one space counts as unclued; PickStockClue turns an empty cell
            // into one space too.
            if (row.Cells[1] == QLatin1String(" "))
                ++Doc().clues().UncluedCount;
        }
    }
    showUnclued();
    for (int len = 1; len <= 17; ++len) {
        auto &items = lists[size_t(len)];
        if (items.empty())
            continue;
        // Sorting by key puts the items in the file's order, so one forward pass meets each of
        // them. Being stable, it keeps items with equal keys in grid order: across before down,
        // then by row.
        std::stable_sort(items.begin(), items.end(),
                         [](const TStockClueItem &a, const TStockClueItem &b) { return a.Key < b.Key; });
        LoadStockClueFile(len, items);
    }
    // The alternate grid is refilled only when it is shown.
    if (Doc().controls().ShowAlternates)
        FillAlternateCluesGrid();
    emit TDocumentEvents::Instance().StockCluesAssigned();
}

// Merges the sorted items with the file's lines, which must be in ascending key order. Lines are
// skipped while their key is smaller, and a line whose key equals an item's key gives that item
// its clues. The line is not advanced after a match, so duplicate answers all match it, and only
// the first line of a key is ever used.
void LoadStockClueFile(int length, const std::vector<TStockClueItem> &items)
{
    QFile file(clueFolder() + QStringLiteral("Clues.") + twoDigits(length));
    if (!file.open(QIODevice::ReadOnly)) {
        reportMissingFile(length);
        return;
    }
    auto readLine = [&file](QString &line) {
        QByteArray bytes = file.readLine();
        // Strips LF and CR, so files with either line ending read the same.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = Cp1252::toUnicode(bytes);
    };
    // End of file once only blank space is left.
    auto moreLines = [&file]() {
        // Trailing blank space is skipped without a read, so it never becomes a line with an empty
        // key.
        while (!file.atEnd()) {
            char c = 0;
            if (!file.peek(&c, 1))
                return false;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                return true;
            file.skip(1);
        }
        return false;
    };
    QString line;
    // An empty file gives an empty first key, and that key matches no item with letters.
    readLine(line);
    QByteArray lineKey = stockKey(line);
    for (const TStockClueItem &item : items) {
        // Once the file runs out, lineKey stays at the last line, and any later item with a larger
        // key finds no match.
        while (lineKey < item.Key && moreLines()) {
            readLine(line);
            lineKey = stockKey(line);
        }
        if (lineKey == item.Key)
            PickStockClue(item.Text, line);
    }
    // A read error after opening is reported like a missing file, once per length.
    if (file.error() != QFileDevice::NoError)
        reportMissingFile(length);
}

void PickStockClue(const QString &item, const QString &line)
{
    TClueState &clues = Doc().clues();
    TClueGrid *grid = item.contains(QLatin1String(" D"))   ? clues.CluesDownSG
                      : item.contains(QLatin1String(" A")) ? clues.CluesAcrossSG
                                                           : nullptr;
    if (!grid)
        return;
    bool ok = false;
    // The row is the item text's digit run: "Cat A5" gives 5.
    const int row = ExtractDigitRun(item).toInt(&ok);
    if (!ok)
        return;
    // Clues are the bar-separated pieces after the first bar; a line without a bar offers none.
    const int bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return;
    // Refuse a row beyond the grid before anything is changed.
    if (row < 1 || row >= grid->RowCount()) {
        showInformation(QStringLiteral("ZZZ Index error"));
        return;
    }
    TClueRow &target = grid->Row(row);
    // An empty clue cell becomes one space, so the tests below treat it as unclued.
    if (target.Cells[1].isEmpty())
        target.Cells[1] = QStringLiteral(" ");
    QStringList &alternates = grid->EnsureAlternates(row);
    const QStringList pieces = line.mid(bar + 1).split(QLatin1Char('|'));
    for (QString piece : pieces) {
        if (piece.isEmpty())
            continue;
        // The first letter is raised before comparing, so "cat" and "Cat" merge. The list stays
        // sorted and free of duplicates: the pieces "b|A|a" give ["A","B"].
        piece[0] = UpperCaseChar(piece.at(0));
        auto at = std::lower_bound(alternates.begin(), alternates.end(), piece);
        if (at == alternates.end() || *at != piece)
            alternates.insert(at, piece);
    }
    bool filled = false;
    const QString answer = ExtractEntryWord(target.Cells[0]);
    // The first choice is the clue remembered for this answer in the answer=clue list. Rows whose
    // answer cell holds character 2 are skipped.
    if (target.Cells[1] == QLatin1String(" ") && !answer.isEmpty() && !target.Cells[0].contains(QChar(2)) &&
        clues.CurrentCluesSL) {
        const QString stored = clues.CurrentCluesSL->Value(answer);
        if (!stored.isEmpty()) {
            target.Cells[1] = stored;
            filled = true;
        }
    }
    // Otherwise one alternate is picked at random and stored for the answer, so later picks for
    // the same answer reuse it.
    if (target.Cells[1] == QLatin1String(" ") && !alternates.isEmpty()) {
        int pick = StockClueRandom ? StockClueRandom(int(alternates.size())) : 0;
        pick = std::clamp(pick, 0, int(alternates.size()) - 1);
        target.Cells[1] = alternates.at(pick);
        StoreClueForAnswer(target.Cells[0], target.Cells[1]);
        filled = true;
    }
    // The count drops only when this call filled the clue, and never below zero.
    if (filled && clues.UncluedCount > 0) {
        --clues.UncluedCount;
        showUnclued();
    }
}
