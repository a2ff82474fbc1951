// Opening files: the choice of reader by the first line, the deferred open, and the older
// format with its ".CLU" clue companion.
#include "documentcontrols.h"
#include "layoutsettings.h"
#include "puzzlefiles.h"
#include "testdoc.h"

#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "pataux.h"
#include "pendingstate.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "windowstate.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSpinBox>

#include <vector>

#include <cstdio>
#include <dlfcn.h>

namespace {
// Set by a test to make the next close report failure; the fclose below reads it and clears it, so
// only one close fails.
bool g_failNextClose = false;
}

// The engine's older-format reader closes its file with fclose: this one can make the next close
// fail after closing, as a full disk or a lost share does.
extern "C" int fclose(FILE *file)
{
    using CloseFn = int (*)(FILE *);
    // RTLD_NEXT finds the next fclose after this one in symbol lookup order, which is the C
    // library's; the static lookup runs once.
    static const CloseFn realClose = reinterpret_cast<CloseFn>(dlsym(RTLD_NEXT, "fclose"));
    // The real close always runs first, so the file is closed and its buffer released even when
    // failure is reported.
    const int result = realClose(file);
    // The flag is cleared before EOF is returned, so later closes report their real result; a test
    // checks afterwards that the flag was used up.
    if (g_failNextClose) {
        g_failNextClose = false;
        return EOF;
    }
    return result;
}

namespace {

// Fixture that marks the main form ready, so OpenPuzzleFile reads at once instead of only
// remembering the name, and writes test files into a temporary folder.
class OpenTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // With this false, OpenPuzzleFile only stores the name as pending, as the start-up test
        // shows.
        Doc().window().MainFormReady = true;
    }
    void TearDown() override
    {
        // Put back before the base teardown so no later test starts with a ready form.
        Doc().window().MainFormReady = false;
        DocTest::TearDown();
    }
    // Writes the bytes under the temporary folder and returns the full path; a name with a
    // subfolder needs that folder to exist first, and a failed open is reported but the path is
    // still returned.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Deleted together with its contents when the fixture is destroyed, so every test starts with
    // an empty folder.
    QTemporaryDir dir;
};

// Everything after the format line: it begins with a line end to finish that first line, and it
// describes a 2 by 1 grid holding the letters a and b.
const QByteArray kPuzzleBody = "\r\nColumns=2\r\nRows=1\r\nGRID:\r\n\ta b \r\nEND GRID\r\nEND.\r\n";

TEST_F(OpenTest, FirstLineChoosesTheReader)
{
    // Each case gives a first line, whether the grid is read (width 2 instead of the 5 set before
    // each pass) and the start of the expected message, or null for none.
    struct Case {
        const char *first;
        bool read;
        const char *message;
    } cases[] = {
        {"TRVFileFormat=2.0", true, nullptr},
        {"OWTFileFormat=2.0", true, nullptr},
        {"TRVFileFormat=3.1", true, "%1 has a file format that is more advanced than this version of Tarvel"},
        {"crossword (x) (2*1)", false, "%1 has an unknown file format."},
        {"OWTFileFormat=3.0", false, "%1 has an unknown file format."},
    };
    for (const auto &c : cases) {
        // Reset on every pass, so a file that is not read leaves width 5 and cannot pass on the
        // previous pass's 2.
        TRVCreateRenumGrid(5, 5);
        const QString path = writeFile(QStringLiteral("p.trv"), QByteArray(c.first) + kPuzzleBody);
        // Collects the message boxes of this pass only, because it is created anew inside the
        // loop.
        ScriptedPrompter boxes;
        OpenPuzzleFile(path);
        EXPECT_EQ(TRVGetWidth(), c.read ? 2 : 5) << c.first;
        if (c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1) << c.first;
            // Only the start of the text is compared, with %1 filled in with the full path.
            EXPECT_TRUE(boxes.lastText().startsWith(QString::fromLatin1(c.message).arg(path))) << c.first;
        } else {
            EXPECT_TRUE(boxes.boxes.isEmpty()) << c.first << boxes.lastText().toStdString();
        }
    }
    ScriptedPrompter boxes;
    // A name with no file behind it gives a message made of that name followed by " was not
    // found.".
    OpenPuzzleFile(dir.filePath(QStringLiteral("none.trv")));
    EXPECT_EQ(boxes.lastText(), dir.filePath(QStringLiteral("none.trv")) + QStringLiteral(" was not found."));
}

// A file asked for before the window is ready is remembered and only read once the window is
// ready.
TEST_F(OpenTest, FileChosenDuringStartUpOpensWhenTheWindowIsReady)
{
    const QString path = writeFile(QStringLiteral("p.trv"), QByteArray("TRVFileFormat=2.0") + kPuzzleBody);
    Doc().window().MainFormReady = false;
    // The form is not ready, so the name is stored as pending and the grid keeps its starting 15
    // columns.
    OpenPuzzleFile(path);
    EXPECT_EQ(Doc().pending().PendingPuzzleFileName, path);
    EXPECT_EQ(TRVGetWidth(), 15);
    Doc().window().MainFormReady = true;
    // Reads the remembered name now that the form is ready, then clears it.
    OpenPendingPuzzleFile();
    EXPECT_EQ(TRVGetWidth(), 2);
    EXPECT_TRUE(Doc().pending().PendingPuzzleFileName.isEmpty());
}

// A 3 x 3 older-format puzzle: across CAT (1) and DOG (3), down CUD (1) and TAG (2).
const QByteArray kOldPuzzle =
    "CROSSWORD (test) (3*3)\nSYMMETRY:  None.\nGRID:\n\tC A T \n\tU   A \n\tD O G \nEND.\n";

TEST_F(OpenTest, OlderFormatTakesCluesFromItsCompanionWhateverItsCase)
{
    // Also in a folder whose name is not plain ASCII, and with a word bank ending the down grid.
    struct Case {
        // Subfolder created under the temporary folder for this case.
        const char *folder;
        // Turns the word bank control on, which adds a "WordBank" row at the end of the down grid.
        bool wordBank;
    } cases[] = {
        {"plain", false},
        {"Caf\xC3\xA9 puzzles", false},
        {"bank", true},
    };
    for (const auto &c : cases) {
        // The name is given as UTF-8 bytes, so fromUtf8 makes the non-ASCII folder name.
        const QString folder = QString::fromUtf8(c.folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        // With the control on and mode 0, the last down row must read "WordBank" rather than the
        // last clue.
        Doc().controls().WordBankCB = c.wordBank;
        Doc().settings().WordBankMode = 0;
        // Messages from earlier passes are dropped so the emptiness check covers this pass alone.
        prompter->boxes.clear();
        // The puzzle ends in upper-case ".OWT" while its companion ends in lower-case ".clu", so
        // the companion has to be found whatever its case.
        const QString puzzle = writeFile(folder + QStringLiteral("/old.OWT"), kOldPuzzle);
        // A stray line before the first answer still lets every clue find its row.
        writeFile(folder + QStringLiteral("/old.clu"),
                  " stray\r\n 1 CAT\r\nPet that purrs\r\n 3 DOG\r\nPet that barks\r\n"
                  " 1 CUD\r\nChewed again\r\n 2 TAG\r\nLabel\r\n");
        OpenPuzzleFile(puzzle);
        EXPECT_TRUE(prompter->boxes.isEmpty()) << c.folder << prompter->lastText().toStdString();
        EXPECT_EQ(TRVGetWidth(), 3) << c.folder;
        // Row 0 is a heading row, so two across clues make three rows; Cell takes the column
        // first, with column 1 holding the clue text.
        ASSERT_EQ(Doc().clues().CluesAcrossSG->RowCount(), 3) << c.folder;
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Pet that purrs"));
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QStringLiteral("Pet that barks"));
        EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 1), QStringLiteral("Chewed again"));
        EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 2), QStringLiteral("Label"));
        // Column 0 holds the number and answer, as in " 2 TAG".
        EXPECT_EQ(Doc().clues().CluesDownSG->Cell(0, Doc().clues().CluesDownSG->RowCount() - 1),
                  c.wordBank ? QStringLiteral("WordBank") : QStringLiteral(" 2 TAG"));
        // The current clue list maps each answer to its clue text.
        EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(QStringLiteral("TAG")), QStringLiteral("Label"));
        // The name returned is the file as it is on disk, in lower case, not the upper-case name
        // built from the extension.
        EXPECT_EQ(ClueCompanionName(puzzle), dir.filePath(folder + QStringLiteral("/old.clu")));
    }
}

TEST_F(OpenTest, OlderFormatCompanionProblems)
{
    const QString puzzle = writeFile(QStringLiteral("old.owt"), kOldPuzzle);
    // The companion is named with the folder as the caller gave it, a relative name included.
    const QString home = QDir::currentPath();
    // Working from the temporary folder lets the bare name "old.owt" reach the same file; the old
    // folder is restored afterwards.
    QDir::setCurrent(dir.path());
    for (const QString &name : {puzzle, QStringLiteral("old.owt")}) {
        TRVCreateRenumGrid(5, 5);
        OpenPuzzleFile(name);
        EXPECT_EQ(TRVGetWidth(), 3) << "the grid loads without clues";
        // The name is built by replacing the last three characters with "CLU": "old.owt" becomes
        // "old.CLU", and the full path keeps its folder as given.
        EXPECT_EQ(prompter->lastText(), QStringLiteral("\"%1\" was not found. Puzzle has no clues.")
                                            .arg(name.left(name.size() - 3) + QStringLiteral("CLU")));
    }
    QDir::setCurrent(home);

    // DOG has no clue line after it, so the file is short; the clue read before the gap is still
    // kept.
    writeFile(QStringLiteral("old.CLU"), " 1 CAT\r\nPet that purrs\r\n 3 DOG\r\n");
    OpenPuzzleFile(puzzle);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("File \"%1\" is missing some clue information. ")
                                        .arg(dir.filePath(QStringLiteral("old.CLU"))));
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral("Pet that purrs"));

    // DIG does not match the grid's DOG, which counts as one inconsistency in the message.
    writeFile(QStringLiteral("old.CLU"),
              " 1 CAT\r\nPet\r\n 3 DIG\r\nDug\r\n 1 CUD\r\nCud\r\n 2 TAG\r\nTag\r\n");
    OpenPuzzleFile(puzzle);
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral("1 clue inconsistencies in %1").arg(dir.filePath(QStringLiteral("old.CLU"))));

    // With no extension there are no three characters to replace, so the suffix message is shown.
    const QString noExtension = writeFile(QStringLiteral("older"), kOldPuzzle);
    OpenPuzzleFile(noExtension);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ZZZ: Couldn't add \".CLU\" suffix."));
}

TEST_F(OpenTest, OlderFormatLeavesABlankClueBlank)
{
    // Automatic clues on, and every draw picks another candidate.
    Doc().prefs().AutoClueSymmetrical = true;
    // Counts draws from the stock clues; each draw returns the count modulo n, so successive draws
    // pick successive candidates.
    int draws = 0;
    StockClueRandom = [&draws](int n) { return draws++ % n; };
    const QString puzzle = writeFile(QStringLiteral("old.owt"), kOldPuzzle);
    writeFile(QStringLiteral("old.CLU"),
              " 1 CAT\r\nPet that purrs\r\n 3 DOG\r\n\r\n 1 CUD\r\nChewed again\r\n"
              " 2 TAG\r\nLabel\r\n");
    // Two passes, so that opening again over a loaded puzzle also leaves the clue blank.
    for (int pass = 0; pass < 2; ++pass) {
        OpenPuzzleFile(puzzle);
        EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
        ASSERT_EQ(Doc().clues().CluesAcrossSG->Cell(0, 2), QStringLiteral(" 3 DOG"));
        EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QString()) << pass;
        EXPECT_TRUE(Doc().clues().CurrentCluesSL->Value(QStringLiteral("DOG")).isEmpty()) << pass;
    }
    // Zero draws shows that no stock clue was picked for the blank DOG clue at any point.
    EXPECT_EQ(draws, 0);
    // No stock clue was remembered to come back with a later rebuild.
    Doc().window().MainFormReady = false;
    // Rebuilds the clue grids from what was kept; DOG must still come back blank.
    RebuildClueGrids();
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 2), QString());
}

TEST_F(OpenTest, OlderFormatErrorPutsHotSpotsBack)
{
    // Hot spots start on; the failed read must leave both this control and the engine's own flag
    // set to on.
    Doc().controls().ShowHotSpots = true;
    // The first line has no "(columns*rows)" size, which gives engine error 2.
    const QString puzzle = writeFile(QStringLiteral("bad.owt"), "CROSSWORD no size here\n");
    // Calls the older-format reader directly rather than going through OpenPuzzleFile.
    ReadOldPuzzleFile(puzzle);
    EXPECT_EQ(prompter->boxes.first().text,
              QStringLiteral("TRV file error number 2 while reading from file."));
    EXPECT_TRUE(Doc().controls().ShowHotSpots);
    EXPECT_EQ(TRVGetShowHotSpots(), 1);
}

// ---- A puzzle that cannot be read never replaces the open one ---------------------------------

const QString kGarden = QStringLiteral(TRV_TEST_DATA "/main/garden.trv");

QByteArray gardenBytes()
{
    // If the open fails it is reported, and readAll then returns empty bytes.
    QFile file(kGarden);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

struct BrokenText {
    // Label used in the trace of each failing case.
    const char *name;
    // The whole text of the file or download.
    QByteArray bytes;
    const char *message; // %1: the name the puzzle was opened by
};

// garden.trv broken in the ways a file or a download is.
std::vector<BrokenText> brokenTexts()
{
    // Every case is made from the same bytes; each replace works on a copy, because
    // QByteArray::replace changes its object in place.
    const QByteArray garden = gardenBytes();
    return {
        {"cut before the grid", garden.left(garden.indexOf("GRID:")), "File %1 contains no GRID section."},
        {"size not allowed", QByteArray(garden).replace("\nColumns=5\r", "\nColumns=60\r"),
         "File %1 contains an invalid puzzle size."},
        {"unreadable size", QByteArray(garden).replace("\nRows=5\r", "\nRows=five\r"),
         "File %1 contains an invalid puzzle size."},
        {"bad header", "Not a puzzle\r\n" + garden, "%1 has an unknown file format."},
        {"empty", QByteArray(), "%1 has an unknown file format."},
    };
}

/** garden.trv open, edited since (so unsaved), with its text kept to compare. */
class OpenOverGardenTest : public OpenTest
{
protected:
    // Opens garden.trv, then marks it as changed and its words as unsaved, so each test can check
    // that a failed open keeps those marks too.
    void SetUp() override
    {
        OpenTest::SetUp();
        ASSERT_TRUE(OpenPuzzleFile(kGarden));
        ASSERT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
        ASSERT_EQ(Doc().puzzle().Columns, 5);
        Doc().status().PuzzleModified = true;
        words.saved = false;
        // Snapshot of the puzzle's full text, compared after each failed open.
        WritePuzzleToStrings(m_garden);
        // Dropped so each check counts only the messages of the open under test.
        prompter->boxes.clear();
    }

    /** One message, then the open puzzle exactly as it was: grid, words, clues, title, state. */
    void expectGardenStays(const QString &message)
    {
        // Exactly one box: the error itself, with no second message from a partly done load.
        ASSERT_EQ(prompter->boxes.size(), 1) << texts(*prompter).join('\n').toStdString();
        EXPECT_EQ(prompter->lastText(), message);
        QStringList now;
        WritePuzzleToStrings(now);
        EXPECT_EQ(now, m_garden);
        EXPECT_EQ(Doc().puzzle().Columns, 5);
        EXPECT_EQ(Doc().puzzle().Rows, 5);
        EXPECT_EQ(Doc().controls().PuzzleTitle, QStringLiteral("Garden Friends"));
        // garden.trv was opened with hot spots on, and a failed read must leave both this control
        // and the engine's flag as they were.
        EXPECT_TRUE(Doc().controls().ShowHotSpots);
        EXPECT_EQ(TRVGetShowHotSpots(), 1);
        EXPECT_TRUE(Doc().status().PuzzleModified);
        EXPECT_FALSE(words.saved);
        // The loading flag must be off again after a failure, not left on.
        EXPECT_FALSE(Doc().status().LoadingPuzzle);
        prompter->boxes.clear();
    }

    QStringList m_garden;
};

TEST_F(OpenOverGardenTest, BrokenFileLeavesTheOpenPuzzle)
{
    std::vector<BrokenText> cases = brokenTexts();
    // A size of zero columns is refused with engine error 3.
    cases.push_back({"older format, size not allowed", "CROSSWORD (big) (0*5)\nGRID:\n\tC \nEND.\n",
                     "TRV file error number 3 while reading from file."});
    // With no size on the first line the engine reports error 2.
    cases.push_back({"older format, size unreadable", "CROSSWORD no size\nGRID:\n\tC \nEND.\n",
                     "TRV file error number 2 while reading from file."});
    for (const BrokenText &c : cases) {
        SCOPED_TRACE(c.name);
        // Text starting with "CROSSWORD" is saved as ".owt" so the older reader handles it; the
        // rest go to ".trv".
        const QString path = writeFile(c.bytes.startsWith("CROSSWORD") ? QStringLiteral("broken.owt")
                                                                       : QStringLiteral("broken.trv"),
                                       c.bytes);
        EXPECT_FALSE(OpenPuzzleFile(path));
        expectGardenStays(QString::fromLatin1(c.message).arg(path));
    }
    // A missing file is refused in the same way, with its own message.
    const QString missing = dir.filePath(QStringLiteral("missing.trv"));
    EXPECT_FALSE(OpenPuzzleFile(missing));
    expectGardenStays(missing + QStringLiteral(" was not found."));
}

TEST_F(OpenOverGardenTest, OlderFormatWhoseCloseFailsLeavesTheOpenPuzzle)
{
    // The engine has read the whole grid when its close fails.
    const QString path = writeFile(QStringLiteral("old.owt"), kOldPuzzle);
    // The hooked fclose makes the engine's own close report failure after the whole grid has been
    // read.
    g_failNextClose = true;
    EXPECT_FALSE(OpenPuzzleFile(path));
    // The flag was used up, which shows that the close inside the engine was the one that failed.
    EXPECT_FALSE(g_failNextClose) << "the engine's close was the one that failed";
    expectGardenStays(QStringLiteral("TRV file error number 98 while reading from file."));
}

TEST_F(OpenOverGardenTest, BrokenDownloadLeavesTheOpenPuzzle)
{
    // The address takes the place of a path in every message.
    const QString address = QStringLiteral("http://puzzles.example/garden.trv");
    for (const BrokenText &c : brokenTexts()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadPuzzleFromBytes(c.bytes, address));
        expectGardenStays(QString::fromLatin1(c.message).arg(address));
    }
    // A sound download is read and left unmodified.
    EXPECT_TRUE(ReadPuzzleFromBytes(gardenBytes(), address));
    EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
    EXPECT_FALSE(Doc().status().PuzzleModified);
}

TEST_F(OpenTest, BothReadersSetTheSizeControls)
{
    QSpinBox columns, rows;
    QComboBox sizes;
    sizes.addItems(PuzzleSizeItems);
    // The controls are locals wired into the shared struct; the struct is reset at the end so
    // nothing points at them once they are gone.
    PatAuxControls.ColCountSpEd = &columns;
    PatAuxControls.RowCountSpEd = &rows;
    PatAuxControls.PuzzleSizeCmBx = &sizes;
    struct Case {
        const char *name;
        QByteArray bytes;
        int columns, rows;
    } cases[] = {
        {"p.trv", QByteArray("TRVFileFormat=2.0") + kPuzzleBody, 2, 1},
        {"old.owt", kOldPuzzle, 3, 3},
    };
    for (const auto &c : cases) {
        OpenPuzzleFile(writeFile(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(Doc().puzzle().Columns, c.columns) << c.name;
        EXPECT_EQ(Doc().puzzle().Rows, c.rows) << c.name;
        EXPECT_EQ(columns.value(), c.columns) << c.name;
        EXPECT_EQ(rows.value(), c.rows) << c.name;
        // The size list shows the custom-size text for the grid just read, not a stock size.
        EXPECT_EQ(sizes.currentText(), CustomSizeText(c.columns, c.rows)) << c.name;
    }
    PatAuxControls = TPatAuxControls{};
}

TEST_F(OpenTest, NewPuzzleDefaults)
{
    Doc().settings().ClueColumns = 9;
    Doc().controls().PuzzleTitle = QStringLiteral("Old");
    Doc().puzzle().FreeformMode = true;
    SetDefaultLayout();
    // A new puzzle takes 4 clue columns, cell width 0.35 in freeform mode and 0.25 otherwise, and
    // an empty title.
    EXPECT_EQ(Doc().settings().ClueColumns, 4);
    EXPECT_DOUBLE_EQ(Doc().settings().CellWidth, 0.35);
    EXPECT_EQ(Doc().settings().LeadingPercentage, 115);
    EXPECT_EQ(Doc().settings().TitleFont, QStringLiteral("Times New Roman"));
    EXPECT_EQ(Doc().settings().ClueThemeStyle, DefaultClueThemeStyle);
    EXPECT_TRUE(Doc().controls().PuzzleTitle.isEmpty());
    Doc().puzzle().FreeformMode = false;
    SetDefaultLayout();
    EXPECT_DOUBLE_EQ(Doc().settings().CellWidth, 0.25);
}

// Every setting off its factory value.
TLayoutSettings oddLayout()
{
    // Every field is set away from its factory value, so the comparison can tell kept fields from
    // reset ones.
    TLayoutSettings s;
    s.PaperWidth = 8.27, s.PaperHeight = 11.69;
    s.MarginLeft = 0.3, s.MarginRight = 0.4, s.MarginTop = 0.5, s.MarginBottom = 0.6;
    s.PutFrameOnCode = 3, s.PutTitleOnCode = 5;
    s.FrameStyle = QStringLiteral("Odd = 0.05\" Line * 0");
    s.FrameInside = {0.1, 0.2, 0.3, 0.4}, s.FrameOutside = {0.2, 0.3, 0.4, 0.5};
    s.WorksheetLine = QStringLiteral("Name:");
    s.WorksheetFontSize = 20, s.WorksheetFontName = QStringLiteral("Odd");
    s.CellWidth = 0.4, s.CellHeight = 0.45, s.PuzzleLeft = 0.7, s.PuzzleTop = 0.8, s.GridLineThickness = 0.03;
    s.CellNumberPercent = 50, s.PuzzleNumberFont = QStringLiteral("Odd");
    s.clPuzzleGrid = s.clPuzzleNumber = s.RemovedCellColor = 0x123456;
    s.BlockedCellColor = 3, s.PuzzlePage = 2;
    s.AlignSolution = s.NumberedSolution = true;
    s.CellWidthSol = 0.2, s.CellHeightSol = 0.22, s.SolutionLeft = 1.1, s.SolutionTop = 1.2;
    s.GridLineThicknessSol = 0.02, s.CellLetterPercent = 70, s.SolutionFont = QStringLiteral("Odd");
    s.SolutionThemeBold = false, s.SolutionThemeColor = true;
    s.clSolutionNumber = s.clSolutionGrid = s.clSolutionLetter = s.clClues = s.clWordBank = 0x654321;
    s.ClueColumns = 2, s.SeparateClues = true, s.LeadingPercentage = 130;
    s.AcrossText = QStringLiteral("Over"), s.DownText = QStringLiteral("Under");
    s.ClueNumberFont = s.ClueTextFont = s.AcrDwnFont = QStringLiteral("Odd");
    s.ClueNumberFontSize = s.ClueTextFontSize = s.AcrDwnFontSize = 9;
    s.ClueNumberStyle = s.ClueThemeStyle = fsItalic;
    s.ClueThemeInColor = s.ClueThemeAllCaps = true;
    s.AcrDwnBold = s.AcrDwnCapitals = false, s.NewColumnDown = true;
    s.ClueColumnGap = 0.3, s.PuzzleClueGap = 0.4;
    s.WordBankMode = 0, s.WordBankSort = 2, s.WordBankHeader = QStringLiteral("WORDS:"), s.WordBankPage = 2;
    s.asWordBankHeight = 1.5;
    s.CreditsLine = QStringLiteral("Old credits");
    s.TitleFont = s.SubtitleFont = s.CreditsFont = QStringLiteral("Odd");
    s.TitleFontSize = 20, s.SubtitleFontSize = 10, s.CreditsFontSize = 9;
    s.TitleColor = s.SubtitleColor = 0x111111;
    s.TitleStyle = s.SubtitleStyle = fsUnderline;
    s.SubtitleExtraSpacing = 0.2;
    s.SolutionHeaderText = QStringLiteral("Answers"), s.SolutionHeaderFont = QStringLiteral("Odd");
    s.SolutionHeaderFontSize = 14, s.SolutionHeaderStyle = fsBold, s.SolutionHeaderColor = 0x222222;
    s.AutoCellSize = s.AutoCellShape = s.AutoCenter = s.AutoClueColumns = s.AutoClueSize = s.AutoClueSpacing =
        s.AutoMargins = s.AutoNewColumn = s.AutoTitleSize = s.AutoLayout_OnApply = s.AutoLayout_OnSpill =
            false;
    s.AutoLayoutPageChoice = 3, s.AskBeforeUsingTwoPages = false;
    return s;
}

TEST_F(OpenTest, ANewPuzzleTakesTheFactoryLayoutButKeepsThePageItsPartsAndTheAutoLayout)
{
    const TLayoutSettings odd = oddLayout();
    // Hooks giving the credits line and the centred left edge used for a freeform grid.
    FileHooks.MakerWebAddress = [] { return QStringLiteral("Made with care"); };
    FileHooks.CenteredGridLeft = [] {
        return (Doc().settings().PaperWidth - Doc().puzzle().Columns * 0.35) / 2 -
               Doc().settings().MarginLeft;
    };
    struct Case {
        const char *name;
        bool freeform;
        double cell, left;
    };
    const Case cases[] = {
        {"symmetrical", false, 0.25, 0},
        {"freeform", true, 0.35, (8.27 - Doc().puzzle().Columns * 0.35) / 2 - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from the odd values, so what the first pass reset cannot hide a field
        // the second pass fails to reset.
        Doc().settings() = odd;
        Doc().puzzle().FreeformMode = c.freeform;
        SetDefaultLayout();
        // A default-built settings object holds the factory values; the lines below copy in only
        // what a new puzzle keeps.
        TLayoutSettings expected; // the factory values
        expected.CellWidth = expected.CellHeight = c.cell;
        expected.PuzzleLeft = c.left;
        expected.CreditsLine = QStringLiteral("Made with care");
        // What a new puzzle keeps: the paper, the border, the cell colours, the solution grid's
        // place and numbering, the clue placement, the word bank, the subtitle spacing, the
        // solution header and the Auto-Layout switches.
        expected.PaperWidth = odd.PaperWidth, expected.PaperHeight = odd.PaperHeight;
        expected.FrameStyle = odd.FrameStyle, expected.FrameInside = odd.FrameInside;
        expected.FrameOutside = odd.FrameOutside;
        expected.RemovedCellColor = odd.RemovedCellColor, expected.BlockedCellColor = odd.BlockedCellColor;
        expected.AlignSolution = odd.AlignSolution, expected.NumberedSolution = odd.NumberedSolution;
        expected.SolutionLeft = odd.SolutionLeft, expected.SolutionTop = odd.SolutionTop;
        expected.SeparateClues = odd.SeparateClues;
        expected.WordBankMode = odd.WordBankMode, expected.WordBankSort = odd.WordBankSort;
        expected.WordBankHeader = odd.WordBankHeader, expected.WordBankPage = odd.WordBankPage;
        expected.asWordBankHeight = odd.asWordBankHeight;
        expected.SubtitleExtraSpacing = odd.SubtitleExtraSpacing;
        expected.SolutionHeaderText = odd.SolutionHeaderText,
        expected.SolutionHeaderFont = odd.SolutionHeaderFont;
        expected.SolutionHeaderFontSize = odd.SolutionHeaderFontSize;
        expected.SolutionHeaderStyle = odd.SolutionHeaderStyle;
        expected.SolutionHeaderColor = odd.SolutionHeaderColor;
        // The odd layout has every Auto switch off, and a new puzzle keeps them off.
        expected.AutoCellSize = expected.AutoCellShape = expected.AutoCenter = expected.AutoClueColumns =
            expected.AutoClueSize = expected.AutoClueSpacing = expected.AutoMargins = expected.AutoNewColumn =
                expected.AutoTitleSize = expected.AutoLayout_OnApply = expected.AutoLayout_OnSpill = false;
        expected.AutoLayoutPageChoice = odd.AutoLayoutPageChoice;
        expected.AskBeforeUsingTwoPages = odd.AskBeforeUsingTwoPages;
        // Compares the whole settings object in one step, so any field not listed as kept must be
        // back at its factory value.
        EXPECT_TRUE(Doc().settings() == expected);
    }
}

} // namespace
