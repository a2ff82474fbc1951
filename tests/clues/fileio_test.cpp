// The puzzle file: a byte-identical round trip of a rich puzzle, hostile and truncated files,
// defaults of missing keys, and saving.
#include "cluesview.h"
#include "layoutsettings.h"
#include "puzzlefiles.h"
#include "testdoc.h"

#include "cluespg.h"
#include "cluestate.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "puzzleinfo.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <clocale>

namespace {

// Returns the file's whole contents, or an empty array when the file cannot be opened for reading,
// so the tests compare bytes without checking the open themselves.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture that builds a puzzle through the document that DocTest provides (Doc(), words, prompter)
// and reads or writes it as text, one QStringList entry per file line.
class PuzzleFileTest : public DocTest
{
protected:
    // A puzzle with special letters, fixed and unfixed letters, every cell code, a literal mark
    // character as a letter, a word list, clues and non-default values in every section.
    void makeRichPuzzle()
    {
        // Adds two characters to the default alphabet, one of them '|', so that the mark character
        // can appear in the grid as an ordinary letter.
        SetAlphabet(DefaultAlphabet + QChar(0xD1) + QLatin1Char('|'));
        // In these rows uppercase letters come back fixed and lowercase ones unfixed, as the
        // checks on cells (1,1) and (1,2) expect; in row 2, '|' at column 3 is a letter, '-' at
        // column 4 an empty cell and '~' at column 5 a removed cell.
        setGrid({QStringLiteral("CAT*") + QChar(0xF1) + QStringLiteral("u"), QStringLiteral("o*|-~*"),
                 QStringLiteral("wing*-")});
        // Symmetry mode 2 is not the default, so the round trip must carry it.
        TRVSetSymMode(2);
        // The title holds a character outside ASCII, so the disk test can check that it is saved
        // as one Windows-1252 byte.
        Doc().controls().PuzzleTitle = QStringLiteral("Caf") + QChar(0xE9) + QStringLiteral(" animals");
        // Quotes and a second '=' in a value check that the key=value reader splits only at the
        // first '='.
        Doc().controls().PuzzleSubtitle = QStringLiteral("A \"quoted\" subtitle = with equals");
        Doc().controls().LooseAutoSize = false;
        Doc().controls().EveryPuzzleDifferent = true;
        Doc().controls().FlagTwoLetterSlots = true;
        Doc().controls().Exchanged = true;
        Doc().controls().WordBankCB = true;
        Doc().controls().AutoLayout = false;
        Doc().puzzle().CreatedBy = QStringLiteral("Tester");
        Doc().settings().CreditsLine = QStringLiteral("Made with care");
        Doc().settings().PaperWidth = 8.25;
        Doc().settings().MarginLeft = 0.75;
        Doc().settings().FrameInside.Top = 0.3;
        // A value with '=' and commas, stored whole as one string.
        Doc().settings().FrameStyle = QStringLiteral("Solid = Line 2, Line 255, None 0");
        Doc().settings().PutFrameOnCode = 5;
        Doc().settings().WorksheetLine = QStringLiteral("Name: ________");
        Doc().settings().CellWidth = 0.3125;
        Doc().settings().GridLineThickness = 0.0075;
        Doc().settings().BlockedCellColor = 3;
        Doc().settings().RemovedCellColor = 0x123456;
        Doc().settings().PuzzleLeft = 1.5;
        Doc().settings().AlignSolution = true;
        Doc().settings().SolutionFont = QStringLiteral("Liberation Serif");
        Doc().settings().ClueColumns = 3;
        Doc().settings().AcrossText = QStringLiteral("Horizontal");
        Doc().settings().ClueNumberStyle = fsBold;
        Doc().settings().ClueThemeStyle = fsItalic;
        Doc().settings().WordBankMode = 1;
        Doc().settings().WordBankSort = 3;
        Doc().settings().WordBankHeader = QStringLiteral("Word bank");
        Doc().settings().WordBankPage = 2;
        Doc().settings().asWordBankHeight = 1.25;
        Doc().settings().PutTitleOnCode = 6;
        Doc().settings().TitleStyle = fsBold | fsUnderline;
        Doc().settings().SubtitleExtraSpacing = 0.125;
        Doc().settings().AutoCellShape = true;
        Doc().settings().AutoCenter = false;
        Doc().settings().AutoLayoutPageChoice = 3;
        // Each entry is a word, a tab and its clue; the second clue contains '|', which the file
        // also uses to mark where a clue begins, and it must still read back unchanged.
        words.AddEntry(QStringLiteral("CAT\tFeline friend"));
        words.AddEntry(QStringLiteral("WING\tIt has feathers | and a bar"));
        // The clue grids are rebuilt from the grid first so that row 1 exists before SetCell
        // writes to it.
        RebuildClueGrids();
        Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("Feline friend"));
        // Column 1 reads C, o, w from top to bottom, so this down clue belongs to COW, as the
        // CurrentCluesSL lookup after the read expects.
        Doc().clues().CluesDownSG->SetCell(1, 1, QStringLiteral("Moo-maker"));
    }

    // Writes the current document with WritePuzzleToStrings, one entry per line.
    QStringList write()
    {
        QStringList list;
        WritePuzzleToStrings(list);
        return list;
    }
};

// Writes, reads the text back, writes again and requires both texts to match line for line; the
// read must also raise no message box.
TEST_F(PuzzleFileTest, RichPuzzleRoundTripIsByteIdentical)
{
    makeRichPuzzle();
    const QStringList first = write();
    ReadPuzzleFromStrings(first);
    EXPECT_TRUE(prompter->boxes.isEmpty()) << texts(*prompter).join('\n').toStdString();
    const QStringList second = write();
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "line " << i;
    // Three entries means the two added ones plus the empty last entry that the file writes, so a
    // read must not append another blank entry.
    EXPECT_EQ(words.EntryCount(), 3) << "no blank entry is added by a read";

    // The state itself came back, not just the text.
    EXPECT_EQ(Doc().puzzle().CustomAlphabet, DefaultAlphabet + QChar(0xD1) + QLatin1Char('|'));
    EXPECT_EQ(TRVGetSymMode(), 2);
    EXPECT_TRUE(TRVIsCellFixed(1, 1));
    EXPECT_FALSE(TRVIsCellFixed(1, 2));
    // The '|' at column 3 of row 2 comes back as a letter and not as an edge code.
    EXPECT_EQ(GetCellLetter(3, 2), QLatin1Char('|'));
    EXPECT_EQ(TRVGetCell(5, 2), char(TRV_REMOVED));
    EXPECT_EQ(TRVGetCell(4, 2), char(TRV_EMPTY));
    EXPECT_EQ(Doc().settings().BlockedCellColor, 3);
    EXPECT_EQ(Doc().settings().WordBankPage, 2);
    EXPECT_DOUBLE_EQ(Doc().settings().SubtitleExtraSpacing, 0.125);
    EXPECT_EQ(Doc().controls().PuzzleTitle, QStringLiteral("Caf") + QChar(0xE9) + QStringLiteral(" animals"));
    EXPECT_EQ(Doc().clues().CluesDownSG->Cell(1, 1), QStringLiteral("Moo-maker"));
    EXPECT_EQ(Doc().clues().CurrentCluesSL->Value(QStringLiteral("COW")), QStringLiteral("Moo-maker"));
    EXPECT_EQ(words.GetClue(1), QStringLiteral("It has feathers | and a bar"));

    // Lines the format fixes.
    EXPECT_TRUE(first.contains(QStringLiteral("SubtitleExtraSpacing=0.125")));
    // Each grid cell is written as two characters after a leading tab, normally the letter or code
    // followed by a space.
    EXPECT_TRUE(first.contains(QStringLiteral("\tC A T * ") + QChar(0xF1) + QStringLiteral(" u ")));
    // The literal '|' at column 3 is written as "|*" and not "| "; the hostile case "edge code
    // without flag" shows that a bare "| " is an error.
    EXPECT_TRUE(first.contains(QStringLiteral("\to * |*- ~ * ")));
    // A word-list entry line is tab, 0, tab, "--", tab, word, tab, then '|' followed by the clue.
    EXPECT_TRUE(first.contains(QStringLiteral("\t0\t--\tCAT\t|Feline friend")));
    EXPECT_TRUE(first.contains(QStringLiteral("\t0\t--\t\t|"))) << "the trailing empty entry is written";
    // The last line of the text is always END.
    EXPECT_EQ(first.last(), QStringLiteral("END."));
}

// File a is saved, read back and saved as b, so any byte that changes in a disk round trip shows
// up as a difference between a and b.
TEST_F(PuzzleFileTest, FileRoundTripThroughDiskIsByteIdenticalWithCrLf)
{
    makeRichPuzzle();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.trv")), b = dir.filePath(QStringLiteral("b.trv"));
    ASSERT_TRUE(SavePuzzleFile(a));
    ReadTextPuzzleFile(a);
    ASSERT_TRUE(SavePuzzleFile(b));
    const QByteArray bytes = fileBytes(a);
    EXPECT_EQ(bytes, fileBytes(b));
    // The title's extra character is a single byte, and every line ends in CR LF.
    EXPECT_TRUE(bytes.contains("PuzzleTitle=Caf\xe9 animals\r\n")) << "Windows-1252 with CR LF";
    // Every LF belongs to a CR LF pair, so no line ends in a bare LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // Reading a file and then saving it leaves the puzzle marked as unmodified.
    EXPECT_FALSE(Doc().status().PuzzleModified);
}

// TRV_TEST_DATA points to the test data folder; reading the fixture and saving it must give the
// same bytes, with no message box on the read.
TEST_F(PuzzleFileTest, FixtureFileReadsAndWritesBackUnchanged)
{
    const QString fixture = QStringLiteral(TRV_TEST_DATA "/clues/rich.trv");
    ReadTextPuzzleFile(fixture);
    EXPECT_TRUE(prompter->boxes.isEmpty()) << texts(*prompter).join('\n').toStdString();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.trv"));
    ASSERT_TRUE(SavePuzzleFile(out));
    EXPECT_EQ(fileBytes(out), fileBytes(fixture));
}

// The fixture with its CR LF pairs turned into LF is read and saved again; the save must equal the
// original CR LF bytes, so the reader accepts both line endings.
TEST_F(PuzzleFileTest, LfOnlyFileReadsTheSame)
{
    QByteArray crlf = fileBytes(QStringLiteral(TRV_TEST_DATA "/clues/rich.trv"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("lf.trv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lf);
    f.close();
    ReadTextPuzzleFile(f.fileName());
    const QString out = dir.filePath(QStringLiteral("out.trv"));
    ASSERT_TRUE(SavePuzzleFile(out));
    EXPECT_EQ(fileBytes(out), crlf);
}

TEST_F(PuzzleFileTest, RealsAreWrittenWithAPointWhateverTheLocale)
{
    // setlocale may return null, and the string it returns can be overwritten by the next call, so
    // it is copied now with "C" as the fallback.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // German formats decimals with a comma; both the C runtime locale and Qt's default locale are
    // switched, so neither can leak into the writer.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German));
    Doc().settings().PaperWidth = 8.5;
    Doc().settings().SubtitleExtraSpacing = 0.25;
    const QStringList list = write();
    // Both locales are restored before the checks so that a failing expectation does not leave
    // later tests in German.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(list.contains(QStringLiteral("PaperWidth=8.5")));
    // SubtitleExtraSpacing is written with three decimals (0.25 as 0.250), while PaperWidth is
    // written as 8.5.
    EXPECT_TRUE(list.contains(QStringLiteral("SubtitleExtraSpacing=0.250")));
    // PaperWidth is reset to 1 first, so the check after the read shows that the read set it back
    // to 8.5.
    Doc().settings().PaperWidth = 1;
    ReadPuzzleFromStrings(list);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.5);
}

// Three read and write passes must leave ANT plus the empty last entry, two in all, not one more
// blank entry per pass.
TEST_F(PuzzleFileTest, RepeatedReadsDoNotGrowTheWordList)
{
    words.AddEntry(QStringLiteral("ANT\tWorker"));
    QStringList text = write();
    for (int i = 0; i < 3; ++i) {
        ReadPuzzleFromStrings(text);
        text = write();
    }
    EXPECT_EQ(words.EntryCount(), 2);
}

TEST_F(PuzzleFileTest, MissingKeysTakeTheirDefaults)
{
    // The text has no Columns or Rows keys, so the grid size comes from the defaults, 51 by 51.
    ReadPuzzleFromStrings({QStringLiteral("TRVFileFormat=2.0"), QStringLiteral("GRID:")});
    EXPECT_EQ(TRVGetWidth(), 51);
    EXPECT_EQ(TRVGetHeight(), 51);
    EXPECT_EQ(Doc().puzzle().CustomAlphabet, DefaultAlphabet);
    EXPECT_DOUBLE_EQ(Doc().settings().PaperWidth, 8.5);
    EXPECT_DOUBLE_EQ(Doc().settings().FrameOutside.Bottom, 0.63);
    EXPECT_EQ(Doc().settings().PutFrameOnCode, 7);
    EXPECT_EQ(Doc().settings().FrameStyle, QStringLiteral("None = None 0, None 12632256, None 0"));
    EXPECT_EQ(Doc().settings().AcrossText, QStringLiteral("Across"));
    EXPECT_EQ(Doc().settings().TitleFontSize, 36);
    EXPECT_TRUE(Doc().controls().AutoLayout) << "the auto-layout keys are true unless \"F\"";
    EXPECT_FALSE(Doc().settings().AutoCellShape);
    EXPECT_FALSE(Doc().settings().AlignSolution);
    EXPECT_FALSE(Doc().puzzle().FreeformMode);
}

// Settings start default-constructed; after reading a file with no layout keys, they must differ
// from a default TLayoutSettings only in the fields set on expected below.
TEST_F(PuzzleFileTest, MissingLayoutKeysReadAsANewPuzzleSaveTheNamedDifferences)
{
    Doc().settings() = TLayoutSettings{};
    ReadPuzzleFromStrings({QStringLiteral("TRVFileFormat=2.0"), QStringLiteral("GRID:")});
    // The file format's own values, and what a missing T/F key or font name reads as.
    TLayoutSettings expected;
    expected.GridLineThickness = expected.GridLineThicknessSol = 0.005;
    expected.ClueColumns = 5;
    expected.LeadingPercentage = 125;
    expected.ClueNumberFontSize = expected.ClueTextFontSize = expected.AcrDwnFontSize = 10;
    expected.SolutionThemeBold = expected.AcrDwnBold = expected.AcrDwnCapitals = false;
    expected.AutoCellShape = false;
    expected.ClueNumberStyle = expected.ClueThemeStyle = 0;
    for (QString *font : {&expected.SolutionFont, &expected.ClueNumberFont, &expected.ClueTextFont,
                          &expected.AcrDwnFont, &expected.TitleFont, &expected.SubtitleFont,
                          &expected.CreditsFont})
        font->clear();
    // The == operator is used because EXPECT_EQ would need a printer for TLayoutSettings.
    EXPECT_TRUE(Doc().settings() == expected);
}

TEST_F(PuzzleFileTest, OutOfRangeValuesTakeTheirDefaults)
{
    // Each key is out of range or not a number and falls back: PutFrameOnCode 9 becomes 7,
    // PutTitleOnCode -1 becomes 2, TitleFontSize 217 becomes 36, and "abc" becomes 16;
    // TightlyCrossed=F turns on freeform mode, and the key WordBankPager sets WordBankPage.
    ReadPuzzleFromStrings({QStringLiteral("TRVFileFormat=2.0"), QStringLiteral("Columns=3"),
                           QStringLiteral("Rows=1"), QStringLiteral("PutFrameOnCode=9"),
                           QStringLiteral("PutTitleOnCode=-1"), QStringLiteral("TitleFontSize=217"),
                           QStringLiteral("SubtitleFontSize=abc"), QStringLiteral("AutoLayoutPageChoice=4"),
                           QStringLiteral("TightlyCrossed=F"), QStringLiteral("WordBankCB=T"),
                           QStringLiteral("WordBankPager=3"), QStringLiteral("WordBankMode=Elsewhere"),
                           QStringLiteral("GRID:"), QStringLiteral("\ta b c ")});
    EXPECT_EQ(Doc().settings().PutFrameOnCode, 7);
    EXPECT_EQ(Doc().settings().PutTitleOnCode, 2);
    EXPECT_EQ(Doc().settings().TitleFontSize, 36);
    EXPECT_EQ(Doc().settings().SubtitleFontSize, 16);
    EXPECT_EQ(Doc().settings().AutoLayoutPageChoice, 1) << "other values leave the setting";
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_TRUE(Doc().controls().WordBankCB);
    EXPECT_EQ(Doc().settings().WordBankPage, 3);
    EXPECT_EQ(Doc().settings().WordBankMode, 1);
    EXPECT_TRUE(prompter->boxes.isEmpty());
}

// One malformed text, and the start of the single message it must produce.
struct HostileCase {
    const char *name;
    QStringList lines;
    const char *message; // the start of the one message expected, or null for none
};

TEST_F(PuzzleFileTest, HostileFilesNeverReadPastTheTextAndReportOnce)
{
    const QString h = QStringLiteral("TRVFileFormat=2.0");
    // Size errors name the first cell that could not be read; for example, a 3-column grid whose
    // row 1 has only "a b " fails at column 3 of row 1.
    const HostileCase cases[] = {
        {"short grid row",
         {h, "Columns=3", "Rows=2", "GRID:", "\ta b ", "\ta b c ", "END GRID"},
         "File x.trv contains an error in the GRID section starting at column 3 of row 1."},
        {"missing grid rows",
         {h, "Columns=2", "Rows=3", "GRID:", "\ta b ", "END GRID"},
         "File x.trv contains an error in the GRID section starting at column 1 of row 2."},
        {"text ends in the grid",
         {h, "Columns=2", "Rows=3", "GRID:"},
         "File x.trv contains an error in the GRID section starting at column 1 of row 1."},
        {"edge code without flag",
         {h, "Columns=2", "Rows=1", "GRID:", "\ta | "},
         "File x.trv contains an error in the GRID section starting at column 2 of row 1."},
        {"no grid", {h, "Columns=2", "Rows=1"}, "File x.trv contains no GRID section."},
        {"absurd columns",
         {h, "Columns=99999999999", "Rows=1", "GRID:", "\ta "},
         "File x.trv contains an invalid puzzle size."},
        {"negative columns",
         {h, "Columns=-4", "Rows=1", "GRID:"},
         "File x.trv contains an invalid puzzle size."},
        {"columns 60", {h, "Columns=60", "Rows=2", "GRID:"}, "File x.trv contains an invalid puzzle size."},
        {"empty lines in theme words",
         {h, "Columns=1", "Rows=1", "GRID:", "\t* ", "THEME WORDS:", "", "\t0", "\t0\t--\tANT\t|Worker",
          "END THEME WORDS"},
         "x.trv has problems in the THEME WORDS section. 2 line(s) were rejected."},
        {"empty lines in current clues",
         {h, "Columns=2", "Rows=1", "GRID:", "\ta b ", "CURRENT CLUES ACROSS:", "", "CURRENT CLUES DOWN:", "",
          "\t", "END CURRENT CLUES"},
         "x.trv contains inconsistencies between the solution and the clues."},
        {"blocks out of order",
         {h, "Columns=2", "Rows=1", "END THEME WORDS", "THEME WORDS:", "END CURRENT CLUES",
          "CURRENT CLUES DOWN:", "GRID:", "\ta b "},
         nullptr},
    };
    for (const HostileCase &c : cases) {
        // Each case reads with its own ScriptedPrompter, and its boxes are what the checks count,
        // so messages from one case never add to the next.
        ScriptedPrompter boxes;
        QStringList lines = c.lines;
        // The FileName key gives the name that the messages quote, here x.trv.
        lines << QStringLiteral("FileName=x.trv");
        ReadPuzzleFromStrings(lines);
        if (!c.message) {
            EXPECT_TRUE(boxes.boxes.isEmpty()) << c.name << ": " << boxes.lastText().toStdString();
            continue;
        }
        // A bad file must produce exactly one message, however many faults it has.
        ASSERT_EQ(boxes.boxes.size(), 1) << c.name << ": " << texts(boxes).join('\n').toStdString();
        EXPECT_TRUE(boxes.lastText().startsWith(QLatin1String(c.message)))
            << c.name << ": " << boxes.lastText().toStdString();
    }
}

TEST_F(PuzzleFileTest, ManyBadCellsMakeOneMessage)
{
    // A 10 by 10 grid has 10 × 10 = 100 cells; the '#' cells and the 97 missing ones all fail, and
    // they are reported together as one count in one message.
    ReadPuzzleFromStrings({QStringLiteral("TRVFileFormat=2.0"), QStringLiteral("Columns=10"),
                           QStringLiteral("Rows=10"), QStringLiteral("GRID:"), QStringLiteral("\t# # # "),
                           QStringLiteral("FileName=x.trv")});
    ASSERT_EQ(prompter->boxes.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("100 cells could not be read")));
}

TEST_F(PuzzleFileTest, BinaryDataIsSurvived)
{
    // The fixed seed 6 makes the 20 rounds of 4096 random bytes the same on every run.
    QRandomGenerator random(6);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(4096, '\0');
        for (char &b : bytes)
            b = char(random.bounded(256));
        QStringList lines{QStringLiteral("TRVFileFormat=2.0"), QStringLiteral("GRID:")};
        // The bytes are split into lines and decoded the same way a file on disk would be.
        for (const QByteArray &line : Cp1252::splitLines(bytes))
            lines << Cp1252::toUnicode(line);
        ScriptedPrompter boxes;
        ReadPuzzleFromStrings(lines);
        // Garbage may raise a few messages but no more than three, and the writer must still be
        // able to produce a complete text ending in END.
        EXPECT_LE(boxes.boxes.size(), 3);
        QStringList out;
        WritePuzzleToStrings(out);
        EXPECT_EQ(out.last(), QStringLiteral("END."));
    }
}

TEST_F(PuzzleFileTest, CluesThatNoLongerFitTheGridAreCountedAsLost)
{
    setGrid({"AB", "CD"});
    RebuildClueGrids();
    Doc().clues().CluesAcrossSG->SetCell(1, 1, QStringLiteral("First"));
    QStringList text = write();
    // The written clue line for 1 Across names the word AB; changing it to XY makes the clue
    // disagree with the grid that is read back.
    text.replace(text.indexOf(QStringLiteral("\t 1 AB\t|First")), QStringLiteral("\t 1 XY\t|First"));
    text << QStringLiteral("FileName=x.trv");
    ReadPuzzleFromStrings(text);
    // The grid wins, and the message counts the one clue that was dropped.
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral("x.trv contains inconsistencies between the solution and the "
                             "clues. The solution was kept, possibly losing up to 1 current clues."));
    // The dropped clue's cell is left holding a single space.
    EXPECT_EQ(Doc().clues().CluesAcrossSG->Cell(1, 1), QStringLiteral(" "));
}

TEST_F(PuzzleFileTest, FailedSaveWarnsAndKeepsTheDocumentModified)
{
    Doc().status().PuzzleModified = true;
    // The folder does not exist, so opening the file fails and the save returns false.
    EXPECT_FALSE(SavePuzzleFile(QStringLiteral("/nonexistent-folder/x.trv")));
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral(
                  "An error occurred while trying to save your puzzle file. Please try again, perhaps saving "
                  "it to another folder or disk.\n\n"
                  "/nonexistent-folder/x.trv: No such file or directory"));
    // The message is a warning and ends with the path and the system's error text.
    EXPECT_EQ(prompter->boxes.last().kind, Prompter::Warning);
    // A failed save leaves the document marked as modified.
    EXPECT_TRUE(Doc().status().PuzzleModified);
}

} // namespace

#include "cluesedit.h"

namespace {

// The same repeated round trip as above, this time through a TCluesEdit-backed word list, whose
// entries must keep their count and order.
TEST_F(PuzzleFileTest, RoundTripThroughTheRealEditorKeepsItsEntries)
{
    TCluesEdit editor;
    TCluesEditWordList list(&editor);
    // The document uses this editor's list for the duration of the test.
    Doc().clues().WordList = &list;
    editor.AddEntry(QStringLiteral("ANT\tWorker"));
    editor.AddEntry(QStringLiteral("BEE\tBuzzer"));
    setGrid({"ANT"});
    // The count is taken after setGrid, so only the reads and writes can change it.
    const int entries = editor.EntryCount();
    QStringList text = write();
    for (int i = 0; i < 3; ++i) {
        ReadPuzzleFromStrings(text);
        const QStringList again = write();
        EXPECT_EQ(again, text) << "pass " << i;
        text = again;
    }
    EXPECT_EQ(editor.EntryCount(), entries);
    // Entries are indexed from 0, so index 1 is the second entry added, BEE.
    EXPECT_EQ(editor.GetWord(1), QStringLiteral("BEE"));
    EXPECT_EQ(editor.GetClue(1), QStringLiteral("Buzzer"));
    // list is a local that is destroyed when the test returns, so the document is pointed back at
    // the fixture's list first.
    Doc().clues().WordList = &words;
}

} // namespace
