// Clue grids: answer keys, rebuilds that keep or forget clues, letter updates, word banks.
#include "cluespg.h"
#include "cluestate.h"
#include "cluesview.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "testdoc.h"
#include "themeadopt.h"

namespace {

// How an open cell appears inside answer keys.
const QChar kOpen(TRV_EMPTY);

// Row 0 of a clue grid is skipped, so the search starts at row 1 in the key column; -1 means no
// row holds the key, which the tests reject with ASSERT_GT.
int findRow(TClueGrid *grid, const QString &key)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cell(0, r) == key)
            return r;
    return -1;
}

// Numbers below 10 get a leading space to fill two characters; wider numbers keep their full
// width, e.g. 105 gives "105 WORD". ExtractEntryWord and AnswerOfKey both return the word after
// the blank, whatever the width.
TEST(ClueKeys, NumberIsRightAlignedToTwoCharacters)
{
    struct Case {
        int number;
        const char *key;
    } cases[] = {{3, " 3 WORD"}, {12, "12 WORD"}, {105, "105 WORD"}};
    for (const auto &c : cases) {
        const QString key = MakeAnswerKey(c.number, QStringLiteral("WORD"));
        EXPECT_EQ(key, QLatin1String(c.key));
        EXPECT_EQ(ExtractEntryWord(key), QStringLiteral("WORD")) << c.key;
        EXPECT_EQ(AnswerOfKey(key), QStringLiteral("WORD")) << c.key;
    }
}

class CluesPgTest : public DocTest
{};

// '*' is a block and '-' an open cell. Across runs are ANT (1) and open+O (2); the single B and
// every down run are one cell long, so the down grid has only its heading row.
TEST_F(CluesPgTest, RebuildFindsRunsOfTwoOrMoreWithNumbersAndBlankClues)
{
    setGrid({"ANT*B", "*****", "-O***"});
    RebuildClueGrids();
    ASSERT_EQ(Doc().clues().CluesAcrossSG->RowCount(), 3);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral(" 1 ANT"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 2), QStringLiteral(" 2 ") + kOpen + QStringLiteral("O"));
    // A blank clue is stored as a single space, not as an empty string.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    EXPECT_EQ(Doc().clues().CluesDownSG->RowCount(), 1) << "single cells are no answers";
    EXPECT_FALSE(Doc().status().CluesNeedRebuild);
}

// StoreClueForAnswer files the clue under the answer, so the rebuild after ANT turns into ART and
// back can find it again.
TEST_F(CluesPgTest, ClueMemorySurvivesAGridChange)
{
    setGrid({"ANT", "***", "BEE"});
    RebuildClueGrids();
    Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Small worker"));
    StoreClueForAnswer(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral("Small worker"));
    Doc().clues().CluesAcrossSG->EnsureAlternates(1) << QStringLiteral("Insect");

    // Another answer changes: ANT keeps its clue and its alternates.
    SetCellLetter(1, 3, 'S');
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Small worker"));
    ASSERT_TRUE(Doc().clues().CluesAcrossSG->Row(1).Alternates);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Row(1).Alternates->value(0), QStringLiteral("Insect"));

    // ANT becomes ART: the clue goes; it comes back with ANT.
    SetCellLetter(2, 1, 'R');
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral(" 1 ART"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    EXPECT_FALSE(Doc().clues().CluesAcrossSG->Row(1).Alternates);
    SetCellLetter(2, 1, 'N');
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Small worker"));
}

// The stored clue for AN does not fill the row, because the answer carries the open third cell.
TEST_F(CluesPgTest, AnswerWithAnOpenCellHasNoClueAndIsNotRemembered)
{
    setGrid({"AN-"});
    Doc().clues().CurrentCluesSL->SetValue(QStringLiteral("AN"), QStringLiteral("Indefinite article"));
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "))
        << "the open cell is not the end of the word";
    StoreClueForAnswer(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral("Something"));
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(QStringLiteral("AN")),
              QStringLiteral("Indefinite article"));
    // Storing the blank-clue marker for ANT leaves no clue under ANT.
    StoreClueForAnswer(QStringLiteral(" 1 ANT"), QStringLiteral(" "));
    EXPECT_TRUE(Doc().clues().CurrentCluesSL->Value(QStringLiteral("ANT")).isEmpty());
}

// Three-digit numbers test that patching a key finds the letters after a number of any width.
TEST_F(CluesPgTest, UpdateAnswersAtCellPatchesThreeDigitKeys)
{
    // Numbers run 1..51 on row 1, 52 on row 2, 53..103 on row 4, 104 on row 5, 105 on row 7.
    QStringList rows;
    // 51 columns, so each row of open cells under a row of blocks starts 51 down answers.
    const QString open(51, QLatin1Char('-')), blocks(51, QLatin1Char('*'));
    rows << open << open << blocks << open << open << blocks << open << open;
    setGrid(rows);
    ASSERT_EQ(TRVGetCellNumber(1, 7), 105);
    RebuildClueGrids();
    const QString oldKey = MakeAnswerKey(105, QString(51, kOpen));
    const int across = findRow(Doc().clues().CluesAcrossSG, oldKey);
    ASSERT_GT(across, 0);
    Doc().clues().CluesAcrossSG->SetCell(1, across, QStringLiteral("A clue"));
    FillAlternateCluesGrid();
    // Column 2 of a clue row holds, as text, the row of that answer in the alternate grid.
    const int alt = Doc().clues().CluesAcrossSG->Cell(2, across).toInt();
    ASSERT_GT(alt, 0);

    SetCellLetter(3, 7, 'Q');
    UpdateAnswersAtCell(3, 7);
    QString expected = oldKey;
    // "105 " takes four characters, so the third letter of the answer sits at index 6.
    expected[6] = QLatin1Char('Q'); // position 7: three digits, a blank, the third letter
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, across), expected);
    // Changing a letter blanks the clue, since the answer is now another word.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, across), QStringLiteral(" "));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(0, alt), expected);
    const int number = TRVGetCellNumber(3, 7);
    EXPECT_GE(Doc().clues().CluesDownSG->RowCount(), 2);
    // Rows 7 and 8 are open under a row of blocks, so the cell starts a two-cell down answer that
    // reads Q and then an open cell.
    EXPECT_GE(findRow(Doc().clues().CluesDownSG, MakeAnswerKey(number, QStringLiteral("Q") + kOpen)), 1);
}

// Four thresholds give answer numbers of one to four digits, each patched in its across key.
TEST_F(CluesPgTest, UpdateAnswersAtCellPatchesKeysOfEveryNumberWidth)
{
    // Diagonal blocks every third cell: two-cell answers numbered up to about 1700.
    QStringList rows;
    // A cell is a block when c % 3 == r % 3, so every run between blocks is two cells long.
    for (int r = 0; r < 51; ++r) {
        QString row;
        for (int c = 0; c < 51; ++c)
            row += (c % 3 == r % 3) ? QLatin1Char('*') : QLatin1Char('-');
        rows << row;
    }
    setGrid(rows);
    RebuildClueGrids();
    const int lows[] = {1, 10, 100, 1000};
    for (int low : lows) {
        // The first across answer numbered at least low.
        int at = 0;
        for (int i = 1; i < Doc().clues().CluesAcrossSG->RowCount() && !at; ++i)
            if (ExtractDigitRun(Doc().clues().CluesAcrossSG->Cell(0, i)).toInt() >= low)
                at = i;
        ASSERT_GT(at, 0) << low;
        const int number = ExtractDigitRun(Doc().clues().CluesAcrossSG->Cell(0, at)).toInt();
        int col = 0, row = 0;
        // Looks for the cell with that number that starts an across run: an open or lettered cell
        // to its right, and none to its left or the left edge. c stays below 51, so c + 1 is still
        // inside the grid.
        for (int r = 1; r <= 51 && !col; ++r)
            for (int c = 1; c < 51 && !col; ++c)
                if (TRVGetCellNumber(c, r) == number && IsLetterOrOpen(GetCellLetter(c + 1, r)) &&
                    (c == 1 || !IsLetterOrOpen(GetCellLetter(c - 1, r))))
                    col = c, row = r;
        ASSERT_GT(col, 0) << low;
        SetCellLetter(col + 1, row, 'Q');
        UpdateAnswersAtCell(col + 1, row);
        // Only the second letter changed, so the key reads an open cell then Q, under the same
        // number.
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, at),
                  MakeAnswerKey(number, QString(kOpen) + QLatin1Char('Q')))
            << number;
    }
}

// Sort 0 lists the grid answers alphabetically, sort 1 groups them by length, and sorts 2 and 3
// list the two labelled entries in entry order, with or without commas. zebra, not in the grid and
// unlabelled, never appears.
TEST_F(CluesPgTest, WordBankTextInItsFourStyles)
{
    setGrid({"ANT**", "*****", "BEE**", "*****", "HORSE"});
    words.AddEntry(QStringLiteral("Horse\tIt neighs"));
    words.AddEntry(QStringLiteral("ant\tWorker"));
    words.AddEntry(QStringLiteral("zebra\tStriped"));
    words.setLabel(0, QStringLiteral("3 A"));
    words.setLabel(1, QStringLiteral("1 A"));
    RebuildClueGrids();
    struct Case {
        int sort;
        const char *text;
    } cases[] = {
        {0, "Ant, bee, horse."},
        {1, "3 ant, bee;  5 horse."},
        {2, "Horse ant."},
        {3, "Horse, ant."},
    };
    for (const auto &c : cases) {
        Doc().settings().WordBankSort = c.sort;
        EXPECT_EQ(BuildWordBankText(), QLatin1String(c.text)) << c.sort;
    }
    // With no answers left the bank text is empty.
    setGrid({"*"});
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    Doc().settings().WordBankSort = 0;
    EXPECT_EQ(BuildWordBankText(), QString());
}

// Ñ is added to the alphabet; typed small, it is upper case in keys, and the word bank lowers
// every letter but the first.
TEST_F(CluesPgTest, SpecialLettersAreUpperCaseInKeysAndLowerCaseInTheWordBank)
{
    const QChar enye(0xD1), enyeSmall(0xF1);
    SetAlphabet(DefaultAlphabet + enye);
    setGrid({QStringLiteral("A") + enyeSmall + QStringLiteral("OS"), "****",
             QStringLiteral("B") + enye + QStringLiteral("O*")});
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral(" 1 A") + enye + QStringLiteral("OS"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 2), QStringLiteral(" 2 B") + enye + QStringLiteral("O"));
    Doc().settings().WordBankSort = 0;
    EXPECT_EQ(BuildWordBankText(),
              QStringLiteral("A") + enyeSmall + QStringLiteral("os, b") + enyeSmall + QStringLiteral("o."));
}

// WordBankCB puts the bank on the last down row, keyed "WordBank", its text made of the header,
// two spaces and the answers AB, CD, AC, BD in order; the row before it has an empty key.
TEST_F(CluesPgTest, WordBankRowEndsTheDownGridAndIsNotAClue)
{
    setGrid({"AB", "CD"});
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 0;
    Doc().settings().WordBankHeader = QStringLiteral("Words:");
    RebuildClueGrids();
    const int last = Doc().clues().CluesDownSG->RowCount() - 1;
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(0, last), QStringLiteral("WordBank"));
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, last), QStringLiteral("Words:  Ab, ac, bd, cd."));
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(0, last - 1), QString());
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesDownSG->RowCount() - 1, last) << "a second rebuild adds no second bank";
}

// Grid answers are AB and CD across, AC and BD down; across 1 gets two candidate clues in the
// alternate grid.
TEST_F(CluesPgTest, AlternateGridListsAcrossThenDownWithCandidates)
{
    setGrid({"AB", "CD"});
    RebuildClueGrids();
    Doc().clues().CluesAcrossSG->EnsureAlternates(1) << QStringLiteral("First") << QStringLiteral("Second");
    FillAlternateCluesGrid();
    // Across 1 with its two candidates and a blank row, across 3, then the DOWN heading.
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(0, 1), QStringLiteral(" 1 AB"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(2, 1), QStringLiteral("A1"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(1, 2), QStringLiteral("First"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(1, 3), QStringLiteral("Second"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(0, 5), QStringLiteral(" 3 CD"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(0, Doc().clues().AlternateDownRow),
              QStringLiteral("DOWN"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(2, Doc().clues().AlternateDownRow + 2),
              QStringLiteral("D1"));
    // The down grid points to the alternate row of its first answer, two rows below the DOWN
    // heading.
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(2, 1), QString::number(Doc().clues().AlternateDownRow + 2));
}

// The hooks give the selection as row 1 of grid 0 and let unadopting delete the theme entry; the
// pool of 5 lets adopting take its checkpoint.
TEST_F(CluesPgTest, AdoptAndUnadoptMoveAnAnswerIntoTheWordList)
{
    setGrid({"ANT"});
    RebuildClueGrids();
    Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Worker"));
    int modified = 0;
    QObject receiver;
    QObject::connect(&TDocumentEvents::Instance(), &TDocumentEvents::Modified, &receiver,
                     [&] { ++modified; });
    DocHooks.GetSelectedClueRow = [](int &grid, int &row) {
        grid = 0;
        row = 1;
        return true;
    };
    DocHooks.DeleteThemeEntry = [&](int e) { words.entries.erase(words.entries.begin() + e); };
    CreateCheckPointPool(5);
    AdoptThemeWord();
    ASSERT_EQ(words.EntryCount(), 2);
    EXPECT_EQ(words.GetWord(0), QStringLiteral("ANT"));
    EXPECT_EQ(words.GetClue(0), QStringLiteral("Worker"));
    EXPECT_TRUE(Doc().clues().CluesAcrossSG->Row(1).ThemeWord);
    EXPECT_EQ(UndoRedoState().UndoCaption, QStringLiteral("Undo adopt theme word"));
    UnadoptThemeWord();
    EXPECT_EQ(words.EntryCount(), 1);
    EXPECT_FALSE(Doc().clues().CluesAcrossSG->Row(1).ThemeWord);
    // One Modified signal for adopting and one for unadopting.
    EXPECT_EQ(modified, 2);
    // Only the fixture of the first file frees the pool in teardown, so this test frees its own.
    FreeCheckPointPool();
}

// With no answer list the rebuild stops and reports the message through prompter.
TEST_F(CluesPgTest, RebuildWithoutTheAnswerListIsRefused)
{
    delete Doc().clues().CurrentCluesSL;
    Doc().clues().CurrentCluesSL = nullptr;
    RebuildClueGrids();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("CurrentCluesSL is nil"));
}

} // namespace

namespace {

// Fifteen open rows give 15 across answers plus the heading row: 16 rows.
TEST_F(CluesPgTest, RebuildResetsAttachedViewsOnce)
{
    QStringList rows;
    for (int r = 0; r < 15; ++r)
        rows << QString(15, QLatin1Char('-'));
    setGrid(rows);
    int resets = 0, changes = 0;
    QObject::connect(Doc().clues().CluesAcrossSG, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(Doc().clues().CluesAcrossSG, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->rowCount(), 16);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->data(Doc().clues().CluesAcrossSG->index(1, 0)).toString(),
              MakeAnswerKey(1, QString(15, kOpen)));
    // The rebuild replaces the rows in one model reset and sends no cell-by-cell changes.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changes, 0);
}

} // namespace

namespace {

// ApplyThemeWordClues takes a clue from an entry whose label names an answer of the grid: here "1
// A" gives across 1 its clue, its alternate row and the stored clue under ANT. The "2 D" label
// finds no down answer 2, so BEE keeps a blank clue.
TEST_F(CluesPgTest, PlacedThemeWordsLendTheirCluesToTheGrid)
{
    setGrid({"ANT", "***", "BEE"});
    RebuildClueGrids();
    FillAlternateCluesGrid();
    words.AddEntry(QStringLiteral("ant\tWorker"));
    words.AddEntry(QStringLiteral("BEE\tBuzzer"));
    words.AddEntry(QStringLiteral("OWL\tHooter"));
    words.setLabel(0, QStringLiteral("1 A"));
    words.setLabel(1, QStringLiteral("2 D")); // no down answer 2: nothing happens
    ApplyThemeWordClues();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Worker"));
    EXPECT_EQ(Doc().clues().CluesAlternateSG->Cell(1, Doc().clues().CluesAcrossSG->Cell(2, 1).toInt()),
              QStringLiteral("Worker"));
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(QStringLiteral("ANT")), QStringLiteral("Worker"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral(" "));
}

// Each row "--*--" holds two two-cell across answers; the selection is across row 9 and the
// alternate grid, grid 2, shows six rows.
TEST_F(CluesPgTest, ToggleScrollsTheAlternateGridToTheSelectedAnswer)
{
    QStringList rows;
    for (int r = 0; r < 10; ++r)
        rows << QStringLiteral("--*--");
    setGrid(rows);
    RebuildClueGrids();
    int scrolledGrid = -1, top = -1;
    DocHooks.GetSelectedClueRow = [](int &grid, int &row) {
        grid = 0;
        row = 9;
        return true;
    };
    DocHooks.VisibleClueRows = [](int) { return 6; };
    DocHooks.ScrollClueGrid = [&](int grid, int t) {
        scrolledGrid = grid;
        top = t;
    };
    Doc().controls().ShowAlternates = true;
    ToggleAlternateCluesView();
    EXPECT_EQ(scrolledGrid, 2);
    // With six visible rows, the top row is placed three rows above the selected answer's
    // alternate row.
    EXPECT_EQ(top, Doc().clues().CluesAcrossSG->Cell(2, 9).toInt() - 3);
}

} // namespace
