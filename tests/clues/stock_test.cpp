// Stock clues: the clue files made by mkclues, the merge join, the choice of a clue and the
// unclued count.
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "paths.h"
#include "preferences.h"
#include "puzzlefiles.h"
#include "puzzleinfo.h"
#include "testdoc.h"
#include "windowstate.h"

#include <QDir>
#include <QFile>

namespace {

// Returns an empty array when the file cannot be opened, so a missing clue file fails the
// comparison below instead of stopping the test.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each line holds a lower-case answer, a bar, then its clues separated by bars, and ends with CR
// LF. Lines are sorted by their bytes, and two answers may share a clue, as ane and one do.
TEST(MkClues, WritesOneLinePerAnswerInByteOrderWithoutGiveaways)
{
    const QString dir = QStringLiteral(TRV_CLUE_FIXTURE_DIR "/ZEDAVIV/");
    EXPECT_EQ(
        readAll(dir + "Clues.03"),
        QByteArray(
            "ane|the smallest whole number\r\n"
            "ant|social insect living in organized colonies\r\n"
            "asp|of southern Europe\r\n"
            "bee|any of numerous hairy-bodied insects|a social gathering to carry out some communal task\r\n"
            "cat|feline mammal usually having thick soft fur\r\n"
            "cry|shed tears because of sadness or pain\r\n"
            "dog|informal term for a man|a member of the genus Canis|go after with the intent to catch\r\n"
            "gnu|large African antelope / with a bar inside\r\n"
            "ice|water frozen in the solid state|diamonds|a flavored sugar topping used to coat and decorate cakes\r\n"
            "ire|belligerence aroused by a real or supposed wrong\r\n"
            "man|someone who serves in the armed forces\r\n"
            "one|the smallest whole number\r\n"
            "owe|be obliged to pay or repay|repose on\r\n"
            "owl|nocturnal bird of prey\r\n"
            "run|move fast by using one's feet|flee\r\n"
            "sky|the atmosphere as seen from the earth|the space above the clouds|throw with a light motion\r\n"));
    EXPECT_EQ(
        readAll(dir + "Clues.06"),
        QByteArray("agouti|agile long-legged rabbit-sized rodent of Central America and South America and "
                   "the West Indies\r\n"
                   "antler|deciduous horn of a member of the deer family\r\n"
                   "bottom|the lower side of anything|the fleshy part of the human body that you sit on\r\n"
                   "canary|small finch kept as a songbird|someone acting as an informer\r\n"
                   "change|cause to be different\r\n"
                   "choler|belligerence aroused by a real or supposed wrong\r\n"
                   "modify|cause to be different\r\n"
                   "person|a human being\r\n"
                   "snitch|someone acting as an informer\r\n"
                   "varlet|a servant who attends a knight\r\n"));
    EXPECT_TRUE(QFile::exists(dir + "Clues.02")) << "every length has its file, empty or not";
    EXPECT_TRUE(QFile::exists(dir + "Clues.17"));
}

class StockClueTest : public DocTest
{
protected:
    // The main form is marked not ready and both automatic-clue preferences are on, so whether a
    // rebuild assigns clues by itself rests on MainFormReady, which only the tests that need it
    // set.
    void SetUp() override
    {
        DocTest::SetUp();
        Doc().window().MainFormReady = false;
        Doc().prefs().AutoClueSymmetrical = true;
        Doc().prefs().AutoClueFreeform = true;
        // Every value UncluedCountChanged sends is kept in order in shown, so a test can check the
        // count shown before assignment as well as after it.
        QObject::connect(&TDocumentEvents::Instance(), &TDocumentEvents::UncluedCountChanged, &m_receiver,
                         [this](int n) { shown.push_back(n); });
    }
    // Declared before m_receiver, so it is destroyed after it: the connection that writes into it
    // is gone before the vector is.
    std::vector<int> shown;
    QObject m_receiver; // the connection ends with the test
};

TEST_F(StockClueTest, SameAnswerAcrossAndDownBothJoinTheSameLine)
{
    // DOG runs across row 0 and down column 0, so the same answer appears once in each grid.
    setGrid({"DOG", "o**", "g**"});
    RebuildClueGrids();
    ASSERT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1), QStringLiteral(" 1 DOG"));
    ASSERT_EQ(Doc().clues().CluesDownSG->Cell(0, 1), QStringLiteral(" 1 DOG"));
    AssignStockClues(false);
    for (TClueGrid *g : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
        ASSERT_TRUE(g->Row(1).Alternates);
        EXPECT_EQ(g->Row(1).Alternates->size(), 3);
        // The first alternate is the file's second dog clue with a capital first letter, so the
        // alternates do not keep the file's order.
        EXPECT_EQ(g->Row(1).Alternates->value(0), QStringLiteral("A member of the genus Canis"));
        EXPECT_NE(g->Cell(1, 1), QStringLiteral(" "));
    }
    // The down answer takes the clue the across one was given, and the count says so.
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 1), Doc().clues().CluesAcrossSG->Cell(1, 1));
    EXPECT_EQ(Doc().clues().UncluedCount, 0);
    ASSERT_FALSE(shown.empty());
    // Before assignment both answers were unclued, so the first count sent is 2 and the count ends
    // at 0.
    EXPECT_EQ(shown.front(), 2);
    EXPECT_TRUE(prompter->boxes.isEmpty());
}

TEST_F(StockClueTest, ExistingClueThenStoredClueThenRandomCandidate)
{
    // Three across answers: DOG keeps its typed clue, CAT takes the clue remembered for it, and
    // only BEE has to draw.
    setGrid({"DOG*", "****", "CAT*", "****", "BEE*"});
    RebuildClueGrids();
    Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Man's best friend"));
    Doc().clues().CurrentCluesSL->SetValue(QStringLiteral("CAT"), QStringLiteral("Mouser"));
    int asked = -1;
    // The draw records how many candidates it was offered and returns the last index, n − 1.
    StockClueRandom = [&](int n) {
        asked = n;
        return n - 1;
    };
    AssignStockClues(false);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Man's best friend"));
    EXPECT_TRUE(Doc().clues().CluesAcrossSG->Row(1).Alternates) << "a clued row still gets candidates";
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral("Mouser"));
    EXPECT_EQ(asked, 2) << "only BEE drew a random candidate";
    // BEE has two candidates, and index 1 is the file's first bee clue, capitalized: again not the
    // file's order.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 3),
              QStringLiteral("Any of numerous hairy-bodied insects"));
    // The drawn clue is remembered under its answer, so a later rebuild can give BEE the same
    // clue.
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(QStringLiteral("BEE")),
              Doc().clues().CluesAcrossSG->Cell(1, 3));
    EXPECT_EQ(Doc().clues().UncluedCount, 0);
}

TEST_F(StockClueTest, AnswersThatAreNotLookedUp)
{
    // An open cell, no file line, and a length beyond 17.
    setGrid({"DO-*", "****", "XYZ*"});
    RebuildClueGrids();
    AssignStockClues(false);
    // DO- holds an open cell and is never looked up, so it gets no alternates. XYZ is looked up
    // but has no line in Clues.03.
    EXPECT_FALSE(Doc().clues().CluesAcrossSG->Row(1).Alternates);
    EXPECT_FALSE(Doc().clues().CluesAcrossSG->Row(2).Alternates);
    EXPECT_EQ(Doc().clues().UncluedCount, 1) << "XYZ stays unclued; the open answer is not counted";
    // Eighteen letters is past the longest clue file, so the answer is neither looked up nor
    // counted as unclued.
    setGrid({QString(18, QLatin1Char('a'))});
    // Raised again so that the rebuild below builds the grids for the new one-row puzzle.
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    AssignStockClues(false);
    EXPECT_EQ(Doc().clues().UncluedCount, 0);
}

TEST_F(StockClueTest, RowBeyondTheGridIsRefusedBeforeAnythingChanges)
{
    setGrid({"DOG"});
    RebuildClueGrids();
    const int rows = Doc().clues().CluesAcrossSG->RowCount();
    // The first argument names the answer, a direction letter and the row, and a one-answer grid
    // has no row 7.
    PickStockClue(QStringLiteral("DOG A7"), QStringLiteral("dog|a clue"));
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ZZZ Index error"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->RowCount(), rows);
    PickStockClue(QStringLiteral("DOG A"), QStringLiteral("dog|a clue"));
    // The one box is the index error from the first call.
    EXPECT_EQ(prompter->boxes.size(), 1) << "a row that is no number is skipped silently";
    EXPECT_FALSE(Doc().clues().CluesAcrossSG->Row(1).Alternates);
}

TEST_F(StockClueTest, MissingClueFileIsReportedOncePerRun)
{
    // An empty folder has no ZEDAVIV subfolder, so every clue file is missing.
    QTemporaryDir empty;
    SetProgramFolderForTesting(empty.path() + QLatin1Char('/'));
    setGrid({"DOG"});
    RebuildClueGrids();
    AssignStockClues(false);
    // The second call finds the same file missing but stays quiet. SetUp resets this memory
    // through ResetStockClueReports, so each test starts fresh.
    AssignStockClues(false);
    ASSERT_EQ(prompter->boxes.size(), 1);
    EXPECT_EQ(
        prompter->lastText(),
        QStringLiteral("The Clues file, ZEDAVIV/Clues.03 is missing or corrupted. This means you must assign "
                       "your own clues for words with 3 letters."));
    // A single blank is what an unclued row holds, and the answer stays that way.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
}

TEST_F(StockClueTest, WordBankRowsAreNoAnswers)
{
    // Only the three-letter file exists: the word-bank row must not be looked up as an
    // eight-letter answer, and its text stays.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("ZEDAVIV"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRV_CLUE_FIXTURE_DIR "/ZEDAVIV/Clues.03"),
                            folder.path() + QStringLiteral("/ZEDAVIV/Clues.03")));
    SetProgramFolderForTesting(folder.path() + QLatin1Char('/'));
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 0;
    Doc().settings().WordBankHeader = QStringLiteral("WORD BANK:");
    setGrid({"DOG"});
    RebuildClueGrids();
    // The word-bank row is the last row of the down grid, marked WordBank in the number column.
    const int bank = Doc().clues().CluesDownSG->RowCount() - 1;
    ASSERT_EQ(Doc().clues().CluesDownSG->Cell(0, bank), QStringLiteral("WordBank"));
    const QString text = Doc().clues().CluesDownSG->Cell(1, bank);
    AssignStockClues(false);
    // Looking up the bank row as an eight-letter answer would report the missing Clues.08, so no
    // box means it was skipped.
    EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, bank), text);
    EXPECT_NE(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
}

TEST_F(StockClueTest, SpecialLettersJoinInTheFilesByteOrder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("ZEDAVIV"));
    QFile f(dir.path() + QStringLiteral("/ZEDAVIV/Clues.04"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("azul|Blue in Madrid\r\na\xf1os|Years in Madrid\r\n"); // "z" (0x7A) before "ñ" (0xF1)
    f.close();
    SetProgramFolderForTesting(dir.path() + QLatin1Char('/'));
    // Ñ becomes the alphabet's extra letter, so the grid accepts AÑOS as an answer.
    SetAlphabet(DefaultAlphabet + QChar(0xD1));
    // AÑOS is the first across answer but the second line of the file, so the answers must be
    // ordered by the file's bytes before joining, or one of the two would be passed over.
    setGrid({QStringLiteral("A") + QChar(0xD1) + QStringLiteral("OS"), "****", "AZUL"});
    RebuildClueGrids();
    AssignStockClues(false);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Years in Madrid"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral("Blue in Madrid"));
}

TEST_F(StockClueTest, AutomaticAssignmentFollowsThePreferenceOfThePuzzleType)
{
    setGrid({"DOG"});
    // A freeform puzzle with the freeform preference off: even with the main form ready, the
    // rebuild must assign nothing.
    Doc().puzzle().FreeformMode = true;
    Doc().prefs().AutoClueFreeform = false;
    Doc().window().MainFormReady = true;
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    EXPECT_TRUE(shown.empty()) << "the unclued label stays hidden";
    AssignStockClues(false);
    EXPECT_NE(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    // The document is global, so the flag is set back and later tests start with the main form not
    // ready.
    Doc().window().MainFormReady = false;
}

TEST_F(StockClueTest, ReadingAPuzzleLeavesItsMissingCluesMissing)
{
    // Automatic clues on, and every draw picks another candidate: a stock clue given while
    // reading would differ from one opening to the next.
    int draws = 0;
    // draws counts every draw, and a count still at 0 afterwards shows that reading never drew a
    // candidate.
    StockClueRandom = [&draws](int n) { return draws++ % n; };
    Doc().window().MainFormReady = true;
    QStringList firstOpen;
    for (int pass = 0; pass < 2; ++pass) {
        // Marked modified before each read, so the check below shows that reading clears the flag
        // rather than finding it already clear.
        Doc().status().PuzzleModified = true;
        ReadTextPuzzleFile(QStringLiteral(TRV_TEST_DATA "/clues/unclued.trv"));
        QStringList rows;
        // Row 0 is the header. Each answer row is recorded as its number and clue, so the two
        // passes can be compared whole.
        for (int r = 1; r < Doc().clues().CluesAcrossSG->RowCount(); ++r)
            rows << Doc().clues().CluesAcrossSG->Cell(0, r) + QLatin1Char('|') +
                        Doc().clues().CluesAcrossSG->Cell(1, r);
        if (pass == 0)
            firstOpen = rows;
        else
            EXPECT_EQ(rows, firstOpen);
        EXPECT_FALSE(Doc().status().PuzzleModified) << pass;
    }
    Doc().window().MainFormReady = false;
    ASSERT_EQ(Doc().clues().CluesAcrossSG->RowCount(), 4);
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral("Kept from the file"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 3), QString()) << "an empty clue stays empty, not blank";
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();

    // Nothing was remembered for them either: a later rebuild keeps them missing.
    RebuildClueGrids();
    // A rebuild uses the remembered clues, and reading stored none, so row 1 stays blank and row 3
    // stays empty.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 3), QString());

    // Asked for, they come.
    AssignStockClues(false);
    // Only the explicit call fills the two missing rows, and the clue read from the file is kept.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Nocturnal bird of prey"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral("Kept from the file"));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 3), QStringLiteral("A member of the genus Canis"));
    EXPECT_EQ(Doc().clues().UncluedCount, 0);
}

TEST_F(StockClueTest, BuiltClueFilesGiveWordNetClues)
{
    const QString folder = QStringLiteral(TRV_BIN_DIR "/");
    if (!QFile::exists(folder + QStringLiteral("ZEDAVIV/Clues.05")))
        GTEST_SKIP() << "the clue files were not built";
    SetProgramFolderForTesting(folder);
    setGrid({"HORSE", "*****", "tiger"});
    RebuildClueGrids();
    AssignStockClues(false);
    // HORSE and tiger each get exactly one clue: no bar from the file line reaches the cell,
    // whatever the letter case of the answer.
    for (int r = 1; r <= 2; ++r) {
        EXPECT_NE(Doc().clues().CluesAcrossSG->Cell(1, r), QStringLiteral(" ")) << r;
        EXPECT_FALSE(Doc().clues().CluesAcrossSG->Cell(1, r).contains(QLatin1Char('|')));
    }
}

} // namespace
