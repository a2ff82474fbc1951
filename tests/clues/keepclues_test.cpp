// Clues kept through saving, reopening, undo and redo: answers with special, fixed and unfixed
// letters, blank and empty clues, clues holding a "|".
#include "cluespg.h"
#include "cluestate.h"
#include "docstatus.h"
#include "document.h"
#include "preferences.h"
#include "puzzlefiles.h"
#include "testdoc.h"
#include "windowstate.h"

#include <QFile>

namespace {

// The upper- and lower-case forms of one letter that DefaultAlphabet lacks; the special-letter
// cases append only the upper-case form to their alphabet.
const QChar kEnye(0xD1), kEnyeSmall(0xF1);

// An unreadable file gives an empty array rather than an error.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Captures the whole puzzle as the writer emits it, so comparing two captures compares everything
// a save would keep.
QStringList puzzleText()
{
    QStringList list;
    WritePuzzleToStrings(list);
    return list;
}

// A puzzle whose across answer (row 1) and down answer (column 1) share the cell (1, 1).
struct KeepCase {
    const char *name;
    QString alphabet;
    QStringList rows;
    QString acrossKey;
    QString across, down; // the clues of both answers
    QChar edit;           // the letter typed over (1, 1)
};

// Each acrossKey is " 1 " followed by the across answer in upper case, whatever case the grid
// holds: the lower-case special-letter case still expects kEnye in its key.
std::vector<KeepCase> keepCases()
{
    const QString enye = DefaultAlphabet + kEnye;
    return {
        {"upper-case special letter",
         enye,
         {kEnye + QStringLiteral("AS"), "O**", "S**"},
         QStringLiteral(" 1 ") + kEnye + QStringLiteral("AS"),
         "Across clue",
         "Down clue",
         kEnyeSmall},
        {"lower-case special letter",
         enye,
         {kEnyeSmall + QStringLiteral("as"), "o**", "s**"},
         QStringLiteral(" 1 ") + kEnye + QStringLiteral("AS"),
         "Across clue",
         "Down clue",
         kEnye},
        {"fixed letters", DefaultAlphabet, {"CAT", "O**", "W**"}, " 1 CAT", "Across clue", "Down clue", 'B'},
        {"unfixed and fixed letters",
         DefaultAlphabet,
         {"cAt", "o**", "W**"},
         " 1 CAT",
         "Across clue",
         "Down clue",
         'b'},
        {"blank and empty clues", DefaultAlphabet, {"CAT", "O**", "W**"}, " 1 CAT", " ", "", 'B'},
        {"clues holding a bar", DefaultAlphabet, {"CAT", "O**", "W**"}, " 1 CAT", "Either | or", "|", 'B'},
    };
}

class KeepCluesTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Every draw picks another candidate, so that a stock clue given by a read shows.
        Doc().prefs().AutoClueSymmetrical = true;
        // draws counts up per call, so successive draws return 0, 1, 2 … modulo n rather than
        // repeating one candidate.
        StockClueRandom = [this](int n) { return draws++ % n; };
    }
    void TearDown() override
    {
        // Clears the flag that build sets, and frees any pool that the undo test created, before
        // the base teardown runs.
        Doc().window().MainFormReady = false;
        FreeCheckPointPool();
        DocTest::TearDown();
    }

    // Builds the case's puzzle, then turns automatic clues on as the running program has them.
    void build(const KeepCase &c)
    {
        // Kept false while the alphabet, grid and clues are set, and set true only at the end, as
        // the comment above describes.
        Doc().window().MainFormReady = false;
        SetAlphabet(c.alphabet);
        setGrid(c.rows);
        // Without this flag the rebuild below would not lay out fresh clue grids for the new grid.
        Doc().status().CluesNeedRebuild = true;
        RebuildClueGrids();
        Doc().clues().CluesAcrossSG->SetCell(1, 1, c.across);
        Doc().clues().CluesDownSG->SetCell(1, 1, c.down);
        Doc().window().MainFormReady = true;
    }
    // Row 1 holds answer number 1; column 0 is its key and column 1 its clue.
    static void expectClues(const KeepCase &c, const char *step)
    {
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1), c.acrossKey) << c.name << ", " << step;
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), c.across) << c.name << ", " << step;
        EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 1), c.down) << c.name << ", " << step;
    }
    void expectNoBox(const KeepCase &c, const char *step)
    {
        // Any message box recorded during the step fails it, and the last box text is printed;
        // clearing keeps one step's boxes out of the next check.
        EXPECT_TRUE(prompter->boxes.isEmpty())
            << c.name << ", " << step << ": " << prompter->lastText().toStdString();
        prompter->boxes.clear();
    }

    int draws = 0;
};

TEST_F(KeepCluesTest, SaveAndReopenGiveTheSameTextAndClues)
{
    for (const KeepCase &c : keepCases()) {
        build(c);
        const QStringList first = puzzleText();
        // Reading back its own text must reproduce that text exactly before the file round trip is
        // tried.
        ReadPuzzleFromStrings(first);
        EXPECT_EQ(puzzleText(), first) << c.name;
        expectClues(c, "read back");
        expectNoBox(c, "read back");

        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.trv")), b = dir.filePath(QStringLiteral("b.trv"));
        ASSERT_TRUE(SavePuzzleFile(a));
        ReadTextPuzzleFile(a);
        // Saving, reopening and saving again must give byte-identical files.
        ASSERT_TRUE(SavePuzzleFile(b));
        EXPECT_EQ(fileBytes(a), fileBytes(b)) << c.name;
        expectClues(c, "reopened");
        expectNoBox(c, "reopened");
    }
}

TEST_F(KeepCluesTest, UndoAndRedoGiveBackEachStepExactly)
{
    for (const KeepCase &c : keepCases()) {
        build(c);
        CreateCheckPointPool(30);
        // steps[k] is the text before checkpoint k+1, and steps[3] is the text after the last
        // change.
        QList<QStringList> steps{puzzleText()};
        TakeCheckPoint(TCheckPointKind::Clues, QStringLiteral("clue change"));
        Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Changed across"));
        steps << puzzleText();
        // Typing over the shared cell patches both keys and clears both clues.
        TakeCheckPoint(TCheckPointKind::Typing, QStringLiteral("typing of fixed letters"));
        SetCellLetter(1, 1, c.edit);
        UpdateAnswersAtCell(1, 1);
        steps << puzzleText();
        TakeCheckPoint(TCheckPointKind::Clues, QStringLiteral("clue change"));
        Doc().clues().CluesDownSG->SetCell(1, 1, QStringLiteral("Changed down"));
        steps << puzzleText();

        // Three undos walk back through steps 2, 1 and 0; the redo loop below then walks through
        // steps 1, 2 and 3.
        for (int s = 2; s >= 0; --s) {
            UndoCheckPoint();
            EXPECT_EQ(puzzleText(), steps[s]) << c.name << ", undo to step " << s;
        }
        expectClues(c, "undone");
        for (int s = 1; s <= 3; ++s) {
            RedoCheckPoint();
            EXPECT_EQ(puzzleText(), steps[s]) << c.name << ", redo to step " << s;
        }
        // Index 3 of a key such as " 1 CAT" is the answer's first letter, the shared cell; with
        // edit 'b' the key must read " 1 BAT" after redo.
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 1).at(3), UpperCaseChar(c.edit)) << c.name;
        EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 1), QStringLiteral("Changed down")) << c.name;
        expectNoBox(c, "undo and redo");
    }
}

TEST_F(KeepCluesTest, KeysWithALowerCaseSpecialLetterKeepTheirClues)
{
    // Earlier files hold the key of an answer with an unfixed special letter in lower case.
    const KeepCase c = keepCases().at(1); // the lower-case special letter
    // build stores the key with kEnye, so the edit below recreates the older lower-case form.
    build(c);
    QStringList text = puzzleText();
    // A saved clue line is a tab, then the key, then a tab and "|" before the clue; index 4 is the
    // first answer letter after "\t 1 ". Both the across and down keys begin with the shared
    // letter, so both lines change, as the two assertions confirm.
    for (QString &line : text)
        if (line.startsWith(QStringLiteral("\t 1 ") + kEnye))
            line[4] = kEnyeSmall;
    ASSERT_TRUE(text.contains(QStringLiteral("\t 1 ") + kEnyeSmall + QStringLiteral("AS\t|Across clue")));
    ASSERT_TRUE(text.contains(QStringLiteral("\t 1 ") + kEnyeSmall + QStringLiteral("OS\t|Down clue")));
    ReadPuzzleFromStrings(text);
    expectClues(c, "read");
    expectNoBox(c, "read");
    // The current-clue list is looked up by the upper-case answer, so the lower-case key must have
    // been mapped to it on read.
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(kEnye + QStringLiteral("AS")),
              QStringLiteral("Across clue"));
    // Saving again writes the key back with the upper-case letter.
    EXPECT_TRUE(puzzleText().contains(QStringLiteral("\t 1 ") + kEnye + QStringLiteral("AS\t|Across clue")));
}

} // namespace
