// File commands: the unsaved-changes question, Save/Save As/Save As Once naming, failed opens
// and a save-close-reopen round trip.
#include "mainwindowtest.h"

#include "checkpts.h"
#include "cluesedit.h"
#include "cp1252.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "filetypes.h"
#include "hintfm.h"
#include "mainfm.h"
#include "preferences.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "recentfiles.h"
#include "trv600.h"
#include "uidialogs.h"
#include "windowstate.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Copied twice into the fixture's folder by SetUp, so tests may delete or overwrite the copies
// while this file stays as it is.
const QString kRich = QStringLiteral(TRV_TEST_DATA "/clues/rich.trv");
// The exact save question, two spaces included; boxesWithText counts the boxes showing it.
const QString kQuestion = QStringLiteral("The current puzzle is unsaved.  Do you want to save it?");

// Empty when the file cannot be opened, so a missing file and an empty one compare the same.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_docs.isValid());
        m_first = m_docs.filePath("first.trv");
        m_other = m_docs.filePath("other.trv");
        // A failed copy stops the test, since first.trv and other.trv are what openedWindow opens.
        ASSERT_TRUE(QFile::copy(kRich, m_first));
        ASSERT_TRUE(QFile::copy(kRich, m_other));
    }
    void TearDown() override
    {
        // The Exit cases set MainFormClosing on the shared document state; it is cleared before
        // the base teardown so the next test starts open.
        Doc().window().MainFormClosing = false;
        MainWindowTest::TearDown();
    }

    /** A window with other.trv then first.trv opened (first.trv is recent file 1, other.trv 2). */
    TMainFm *openedWindow()
    {
        TMainFm *window = makeReadyWindow();
        // Opening other.trv first makes first.trv recent file 1 and other.trv recent file 2;
        // mFileRecent counts from zero, so mFileRecent[1] reopens other.trv.
        EXPECT_TRUE(window->OpenPuzzleFileOrUrl(m_other));
        EXPECT_TRUE(window->OpenPuzzleFileOrUrl(m_first));
        return window;
    }

    QTemporaryDir m_docs;
    QString m_first, m_other;
};

// ---- The save question --------------------------------------------------------------------------

enum class Command {
    New,
    Open,
    Recent,
    Exit
};
// YesSaveCancelled answers Yes but gives the Save As dialog no name; YesSaved gives it saved.trv.
enum class Answer {
    Cancel,
    No,
    YesSaveCancelled,
    YesSaved
};

struct QuestionCase {
    const char *name;
    Command command;
    Answer answer;
    // Whether the command is expected to proceed; true only for No and YesSaved.
    bool goesOn;
};

class SaveQuestionTest : public FileCommandsTest, public ::testing::WithParamInterface<QuestionCase>
{};

TEST_P(SaveQuestionTest, CommandGoesOnOnlyWhenNoOrSaved)
{
    const QuestionCase c = GetParam();
    TMainFm *window = openedWindow();
    window->TitleEd->setText(QStringLiteral("Edited title"));
    // The title edit marks the document modified, which is what makes every command ask.
    window->TitleEdChange();
    ASSERT_TRUE(window->IsModified());
    const QString caption = window->windowTitle();

    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    const QString saved = m_docs.filePath("saved.trv");
    switch (c.answer) {
    case Answer::Cancel: prompter.answers << Prompter::Cancel; break;
    case Answer::No: prompter.answers << Prompter::No; break;
    case Answer::YesSaveCancelled: prompter.answers << Prompter::Yes; break;
    // The scripted names are used in order: the first answers Save As, the second the open dialog.
    case Answer::YesSaved:
        prompter.answers << Prompter::Yes;
        dialogs.FileNames << saved;
        break;
    }
    // In YesSaveCancelled the list stays empty, so the Save As dialog is cancelled and the command
    // stops before any open dialog.
    if (c.answer != Answer::YesSaveCancelled)
        dialogs.FileNames << m_other; // the open dialog's choice

    switch (c.command) {
    case Command::New: window->mFileNew->trigger(); break;
    case Command::Open: window->mFileOpen->trigger(); break;
    case Command::Recent: window->mFileRecent[1]->trigger(); break;
    case Command::Exit: window->mFileExit->trigger(); break;
    }

    // Exactly one box, and it is the question: no error or other message may appear in any case.
    EXPECT_EQ(boxesWithText(prompter, kQuestion), 1);
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(c.answer == Answer::YesSaved, QFile::exists(saved));
    const QString name = window->SavePuzzleDialog.FileName;
    // A stopped command leaves everything as it was: the file name, the caption, the edited title,
    // the modified flag and MainFormClosing.
    if (!c.goesOn) {
        EXPECT_EQ(name, m_first);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->TitleEd->text(), "Edited title");
        EXPECT_TRUE(window->IsModified());
        EXPECT_FALSE(Doc().window().MainFormClosing);
        return;
    }
    switch (c.command) {
    // New resets to an untitled, empty, unloaded document whose name ends in /Untitled; Open and
    // Recent both end on other.trv as recent file 1, unmodified; Exit only sets MainFormClosing.
    case Command::New:
        EXPECT_TRUE(name.endsWith("/Untitled")) << name.toStdString();
        EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
        EXPECT_TRUE(window->TitleEd->text().isEmpty());
        EXPECT_FALSE(window->DocumentLoaded);
        EXPECT_FALSE(window->IsModified());
        break;
    case Command::Open:
    case Command::Recent:
        EXPECT_EQ(name, m_other);
        EXPECT_EQ(window->RecentFiles()->Path(1), m_other);
        EXPECT_FALSE(window->IsModified());
        break;
    case Command::Exit: EXPECT_TRUE(Doc().window().MainFormClosing); break;
    }
}

// Four commands by four answers gives the sixteen cases; the last argument names each instance
// after its name field.
INSTANTIATE_TEST_SUITE_P(
    Commands, SaveQuestionTest,
    ::testing::Values(QuestionCase{"NewCancel", Command::New, Answer::Cancel, false},
                      QuestionCase{"NewNo", Command::New, Answer::No, true},
                      QuestionCase{"NewYesCancelled", Command::New, Answer::YesSaveCancelled, false},
                      QuestionCase{"NewYesSaved", Command::New, Answer::YesSaved, true},
                      QuestionCase{"OpenCancel", Command::Open, Answer::Cancel, false},
                      QuestionCase{"OpenNo", Command::Open, Answer::No, true},
                      QuestionCase{"OpenYesCancelled", Command::Open, Answer::YesSaveCancelled, false},
                      QuestionCase{"OpenYesSaved", Command::Open, Answer::YesSaved, true},
                      QuestionCase{"RecentCancel", Command::Recent, Answer::Cancel, false},
                      QuestionCase{"RecentNo", Command::Recent, Answer::No, true},
                      QuestionCase{"RecentYesCancelled", Command::Recent, Answer::YesSaveCancelled, false},
                      QuestionCase{"RecentYesSaved", Command::Recent, Answer::YesSaved, true},
                      QuestionCase{"ExitCancel", Command::Exit, Answer::Cancel, false},
                      QuestionCase{"ExitNo", Command::Exit, Answer::No, true},
                      QuestionCase{"ExitYesCancelled", Command::Exit, Answer::YesSaveCancelled, false},
                      QuestionCase{"ExitYesSaved", Command::Exit, Answer::YesSaved, true}),
    [](const ::testing::TestParamInfo<QuestionCase> &info) { return std::string(info.param.name); });

// ---- Naming -------------------------------------------------------------------------------------

TEST(SaveNameForFilterTest, PdfFilterGivesPdfNameOthersKeepTheName)
{
    // Worked cases for filter 2: a ".trv" extension in any case is replaced by ".pdf", a missing
    // extension gets ".pdf", ".pdf" and ".PDF" are kept, and "/d/a.trv.x" becomes "/d/a.trv.x.pdf"
    // since its last extension is ".x". Filters 1 and 3 return the name unchanged.
    const struct {
        const char *name;
        int filter;
        const char *expected;
    } cases[] = {
        {"/d/a.trv", 2, "/d/a.pdf"}, {"/d/a.TRV", 2, "/d/a.pdf"}, {"/d/a", 2, "/d/a.pdf"},
        {"/d/a.pdf", 2, "/d/a.pdf"}, {"/d/a.PDF", 2, "/d/a.PDF"}, {"/d/a.trv.x", 2, "/d/a.trv.x.pdf"},
        {"/d/a.trv", 1, "/d/a.trv"}, {"/d/a.trv", 3, "/d/a.trv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMainFm::SaveNameForFilter(QString::fromLatin1(c.name), c.filter),
                  QString::fromLatin1(c.expected))
            << c.name << " filter " << c.filter;
}

TEST_F(FileCommandsTest, SaveAsOnceKeepsNameCaptionAndRecentFiles)
{
    TMainFm *window = openedWindow();
    const QString caption = window->windowTitle();
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    dialogs.FileNames << m_docs.filePath("copy"); // no suffix: ".trv" is added
    window->mFileSaveAsOnce->trigger();
    // Save As Once writes the copy but leaves the document's name, caption and recent list as they
    // were.
    EXPECT_EQ(dialogs.Asked, QStringList{"save: Save As Once"});
    EXPECT_EQ(fileBytes(m_docs.filePath("copy.trv")).isEmpty(), false);
    EXPECT_EQ(window->SavePuzzleDialog.FileName, m_first);
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->RecentFiles()->Path(1), m_first);
    EXPECT_EQ(window->RecentFiles()->Path(2), m_other);
}

TEST_F(FileCommandsTest, SaveAsksForANameUnlessTheDocumentIsAPuzzleFile)
{
    // Untitled, web-address and older-format documents go through Save As; the proposal and the
    // file left alone show which.
    const QString old = m_docs.filePath("old.owt");
    writeFile(old, "CROSSWORD old bytes");
    const struct {
        QString name;
        QString proposedEnd;
    } cases[] = {
        {QStringLiteral("Untitled"), QStringLiteral("/Untitled")},
        {QStringLiteral("http://example.com/p/web.trv"), QStringLiteral("/web.trv")},
        {old, QStringLiteral("/old.trv")},
    };
    TMainFm *window = makeReadyWindow();
    // Fresh scripted objects per case, so Asked and Proposed hold only this case's dialog; no name
    // is scripted, so each Save As is cancelled.
    for (const auto &c : cases) {
        ScriptedPrompter prompter;
        ScriptedUiDialogs dialogs;
        window->SavePuzzleDialog.FileName = c.name;
        window->mFileSave->trigger();
        EXPECT_EQ(dialogs.Asked, QStringList{"save: Save As"}) << c.name.toStdString();
        ASSERT_EQ(dialogs.Proposed.size(), 1);
        // The proposal ends in the name's last part, with an older-format name given the ".trv"
        // extension.
        EXPECT_TRUE(dialogs.Proposed.first().endsWith(c.proposedEnd))
            << dialogs.Proposed.first().toStdString();
        EXPECT_EQ(window->SavePuzzleDialog.FileName, c.name); // cancelled: nothing renamed
    }
    // The cancelled Save As left the older-format file untouched.
    EXPECT_EQ(fileBytes(old), "CROSSWORD old bytes");

    // A puzzle file is saved in place, without a dialog.
    ScriptedUiDialogs dialogs;
    const QString plain = m_docs.filePath("plain.trv");
    // A name ending in ".trv" is saved in place: no dialog, the file created and put first in the
    // recent list.
    window->SavePuzzleDialog.FileName = plain;
    window->mFileSave->trigger();
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(QFile::exists(plain));
    EXPECT_EQ(window->RecentFiles()->Path(1), plain);
}

TEST_F(FileCommandsTest, SaveAsOverExistingFileAsksAndNoKeepsIt)
{
    TMainFm *window = openedWindow();
    const QString target = m_docs.filePath("taken.trv");
    writeFile(target, "keep me");
    ScriptedPrompter prompter;
    prompter.answers << Prompter::No;
    ScriptedUiDialogs dialogs;
    // Save As over an existing file asks first; No keeps both the file's bytes and the document's
    // name.
    dialogs.FileNames << target;
    window->mFileSaveAs->trigger();
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(fileBytes(target), "keep me");
    EXPECT_EQ(window->SavePuzzleDialog.FileName, m_first);
}

// ---- Failed opens -------------------------------------------------------------------------------

TEST_F(FileCommandsTest, FailedOpenLeavesTheDocumentAsItWas)
{
    const QString unknown = m_docs.filePath("unknown.trv");
    writeFile(unknown, "not a puzzle\n");
    enum class Way {
        Recent,
        OpenDialog,
        CommandLine
    };
    const struct {
        const char *what;
        Way way;
        QString expectedMessageStart;
    } cases[] = {
        {"deleted recent file", Way::Recent, m_other + " was not found."},
        {"unknown format", Way::OpenDialog, unknown + " has an unknown file format."},
        {"web address that cannot be fetched", Way::CommandLine,
         "The following error occurred while trying to fetch a puzzle from the Web:"},
    };
    // An address where nothing listens: the fetch is refused at once.
    QTcpServer closed;
    // listen picks a free local port; closing it right after leaves that port with nothing behind
    // it.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString webAddress = QStringLiteral("http://127.0.0.1:%1/web.trv").arg(closed.serverPort());
    closed.close();
    for (const auto &c : cases) {
        // Each case gets a freshly opened window and a checkpoint, so the undo count has something
        // a failed open could lose.
        TMainFm *window = openedWindow();
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("an edit"));
        const int undo = UndoCount();
        const QString caption = window->windowTitle();
        // Cleared so that a failed open is seen not to set it again.
        window->DocumentLoaded = false;
        if (c.way == Way::Recent)
            QFile::remove(m_other);
        ScriptedPrompter prompter;
        ScriptedUiDialogs dialogs;
        // Only the Open dialog row uses this answer.
        dialogs.FileNames << unknown;
        switch (c.way) {
        case Way::Recent: window->mFileRecent[1]->trigger(); break;
        case Way::OpenDialog: window->mFileOpen->trigger(); break;
        case Way::CommandLine: EXPECT_FALSE(window->OpenPuzzleFileOrUrl(webAddress)); break;
        }
        ASSERT_EQ(prompter.boxes.size(), 1) << c.what;
        EXPECT_TRUE(prompter.boxes.first().text.startsWith(c.expectedMessageStart)) << c.what;
        EXPECT_EQ(window->SavePuzzleDialog.FileName, m_first) << c.what;
        EXPECT_EQ(window->windowTitle(), caption) << c.what;
        EXPECT_EQ(window->RecentFiles()->Path(1), m_first) << c.what;
        EXPECT_EQ(window->RecentFiles()->Path(2), m_other) << c.what;
        // A failed open must not touch the undo history, the recent list or the caption, nor leave
        // GridUpdating set.
        EXPECT_EQ(UndoCount(), undo) << c.what;
        EXPECT_FALSE(window->DocumentLoaded) << c.what;
        EXPECT_FALSE(Doc().status().GridUpdating) << c.what;
        // Restores other.trv for the next case when the Recent case deleted it.
        ASSERT_TRUE(QFile::exists(m_other) || QFile::copy(kRich, m_other));
    }
}

// ---- A file that cannot be read never replaces the open puzzle -----------------------------------

const QString kGarden = QStringLiteral(TRV_TEST_DATA "/main/garden.trv");

// The whole open puzzle as the lines a save would write, used to compare the puzzle before and
// after each failed open.
QStringList puzzleText()
{
    QStringList lines;
    WritePuzzleToStrings(lines);
    return lines;
}

TEST_F(FileCommandsTest, BrokenFileNeverReplacesTheOpenPuzzle)
{
    const QByteArray garden = fileBytes(kGarden);
    // Each case derives its bytes from garden.trv where it can: cut before "GRID:", Columns raised
    // to 60, Rows made unreadable, a bad header line added; the message's %1 is replaced by the
    // path.
    const struct {
        const char *name;
        const char *file;
        QByteArray bytes;    // the file is not written when empty and named "missing"
        const char *message; // %1: the file
    } cases[] = {
        {"cut before the grid", "cut.trv", garden.left(garden.indexOf("GRID:")),
         "File %1 contains no GRID section."},
        {"size not allowed", "wide.trv", QByteArray(garden).replace("\nColumns=5\r", "\nColumns=60\r"),
         "File %1 contains an invalid puzzle size."},
        {"unreadable size", "rows.trv", QByteArray(garden).replace("\nRows=5\r", "\nRows=five\r"),
         "File %1 contains an invalid puzzle size."},
        {"bad header", "header.trv", "Not a puzzle\r\n" + garden, "%1 has an unknown file format."},
        {"empty file", "empty.trv", QByteArray(), "%1 has an unknown file format."},
        {"older format, size not allowed", "big.owt", "CROSSWORD (big) (0*5)\nEND.\n",
         "TRV file error number 3 while reading from file."},
        {"older format, size unreadable", "nosize.owt", "CROSSWORD no size\nEND.\n",
         "TRV file error number 2 while reading from file."},
        {"missing file", "missing.trv", QByteArray(), "%1 was not found."},
    };
    const QString good = m_docs.filePath("garden.trv");
    ASSERT_TRUE(QFile::copy(kGarden, good));
    TMainFm *window = makeReadyWindow();
    ASSERT_TRUE(window->OpenPuzzleFileOrUrl(good));
    const QString caption = window->windowTitle();
    const QStringList before = puzzleText();
    const QString words = window->ClueEditor->GetAllText();
    // Checks the clue editor really holds garden.trv's words, so the later comparison is not
    // between two empty texts.
    ASSERT_TRUE(words.contains("WINGS"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_docs.filePath(c.file);
        // missing.trv is never written, giving the not-found case.
        if (QLatin1String(c.file) != QLatin1String("missing.trv"))
            writeFile(path, c.bytes);
        ScriptedPrompter prompter;
        // Each open fails with exactly one box, and nothing of the open puzzle changes: name,
        // caption, recent list, modified and loaded flags, clue text and puzzle lines.
        EXPECT_FALSE(window->OpenPuzzleFileOrUrl(path));
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.lastText(), QString::fromLatin1(c.message).arg(path));
        EXPECT_EQ(window->SavePuzzleDialog.FileName, good);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->RecentFiles()->Path(1), good);
        EXPECT_FALSE(window->IsModified());
        EXPECT_TRUE(window->DocumentLoaded);
        EXPECT_FALSE(Doc().status().GridUpdating);
        EXPECT_EQ(window->ClueEditor->GetAllText(), words);
        EXPECT_EQ(puzzleText(), before);
    }
    // Save writes the open puzzle over its own file, as it was.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    // Save then rewrites garden.trv in place with no dialog and no message, and the lines read
    // back equal those taken before the failed opens.
    window->mFileSave->trigger();
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    QStringList saved;
    ASSERT_TRUE(Cp1252::readTextLines(good, &saved));
    EXPECT_EQ(saved, before);
}

// ---- A file read only in part ------------------------------------------------------------------

// What can be read of a damaged file is kept, after its warning, as an untitled and modified
// puzzle: Save asks for a name and the damaged file stays as it was.
TEST_F(FileCommandsTest, HalfReadFileIsUntitledSoSaveNeverWritesOverIt)
{
    const QByteArray garden = fileBytes(kGarden);
    const QByteArray zoo = "CROSSWORD (Zoo) (5*4)\r\nGRID:\r\n\tC A M E L \r\n\tO T T E R \r\n"
                           "\tB I S O N \r\n\tR H I N O \r\nTHEME WORDS:\r\n1 1A CAMEL | Humped\r\n"
                           "END THEME WORDS\r\nEND.\r\n";
    const struct {
        const char *name;
        const char *file;
        QByteArray bytes;
        const char *warning; // the first box; %1: the file
    } cases[] = {
        {"cut in the grid", "cut.trv", garden.left(garden.indexOf("\tw i n g s")),
         "File %1 contains an error in the GRID section starting at column 1 of row 3."},
        {"cut after the grid", "cut2.trv", garden.left(garden.indexOf("\t 3 WINGS")),
         "File %1 ends before its last line \"END.\": it was cut short, and the puzzle may be incomplete."},
        {"more columns than Columns", "narrow.trv",
         QByteArray(garden).replace("\nColumns=5\r", "\nColumns=4\r"),
         "File %1 contains an error in the GRID section starting at column 5 of row 1."},
        {"fewer columns than Columns", "wide.trv",
         QByteArray(garden).replace("\nColumns=5\r", "\nColumns=6\r"),
         "File %1 contains an error in the GRID section starting at column 6 of row 1."},
        {"more rows than Rows", "short.trv", QByteArray(garden).replace("\nRows=5\r", "\nRows=4\r"),
         "File %1 contains an error in the GRID section starting at column 1 of row 5."},
        {"older format cut short", "zoo.trv", zoo.left(zoo.indexOf("\tR H")),
         "File %1 ends before its last line \"END.\": it was cut short, and the puzzle may be incomplete."},
        {"older format cut short, own extension", "zoo.owt", zoo.left(zoo.indexOf("THEME")),
         "File %1 ends before its last line \"END.\": it was cut short, and the puzzle may be incomplete."},
    };
    // One window for all cases: each damaged file replaces what the previous case left.
    TMainFm *window = makeReadyWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_docs.filePath(c.file);
        writeFile(path, c.bytes);
        ScriptedPrompter prompter;
        ScriptedUiDialogs dialogs;
        // The second argument is false for every open in this test; the open succeeds with what
        // could be read.
        ASSERT_TRUE(window->OpenPuzzleFileOrUrl(path, false));
        // At least two boxes: the first starts with the case's warning and the last is
        // PartlyReadText for the path.
        ASSERT_GE(prompter.boxes.size(), 2);
        EXPECT_TRUE(prompter.boxes.first().text.startsWith(QString::fromLatin1(c.warning).arg(path)))
            << prompter.boxes.first().text.toStdString();
        EXPECT_EQ(prompter.lastText(), PartlyReadText(path));
        EXPECT_TRUE(window->SavePuzzleDialog.FileName.endsWith("/Untitled"));
        EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
        EXPECT_TRUE(window->IsModified());
        EXPECT_TRUE(window->DocumentLoaded);
        EXPECT_NE(window->RecentFiles()->Path(1), path);

        // Ctrl+S asks for a name (cancelled here); the damaged file keeps its bytes.
        window->mFileSave->trigger();
        // Save on the untitled puzzle goes through Save As, cancelled because no name is scripted,
        // so the damaged file keeps its bytes and the puzzle stays modified.
        EXPECT_EQ(dialogs.Asked, QStringList{"save: Save As"});
        EXPECT_EQ(fileBytes(path), c.bytes);
        EXPECT_TRUE(window->IsModified());
        // Cleared so the next case opens from an unmodified puzzle, without a save question to
        // answer.
        Doc().status().PuzzleModified = false;
    }
    // A whole file after them takes its name as always.
    const QString good = m_docs.filePath("garden.trv");
    // No box at all, the path as the document's name and the modified flag clear.
    ASSERT_TRUE(QFile::copy(kGarden, good));
    ScriptedPrompter prompter;
    ASSERT_TRUE(window->OpenPuzzleFileOrUrl(good, false));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(window->SavePuzzleDialog.FileName, good);
    EXPECT_FALSE(window->IsModified());
}

// ---- The example word list's balloon ------------------------------------------------------------

// The balloon closes by itself, giving the user's list back; while it has the focus the window's
// keys work (Ctrl+Shift+S saves the user's words); the status bar never counts fewer than no
// omitted words for the short example list.
TEST_F(FileCommandsTest, TheExampleBalloonClosesByItselfAndLeavesTheWindowKeysWorking)
{
    TMainFm *window = makeReadyWindow();
    window->resize(1000, 700);
    window->show();
    const QString mine = QStringLiteral("HERON\tA wading bird");
    // The user's own word list, in freeform mode, which the example must not replace for good.
    window->SwitchToFreeform(true);
    window->ClueEditor->SetAllText(mine);
    TRVSetCell(1, 1, 'A'); // a grid that is not blank shows the counts

    window->ExampleLnkClick();
    THintFm *balloon = window->HintFm.get();
    ASSERT_TRUE(balloon->isVisible());
    // The puzzle holds more of the user's words than the example lists.
    window->PlacedThemeWordCount = 20;
    window->UpdateThemeFitCount();
    EXPECT_EQ(window->SBThemeFits->text(), QStringLiteral("0 words were omitted"));

    // Ctrl+Shift+S with the balloon active: Save As, with the user's words.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    const QString chosen = m_docs.filePath("chosen.trv");
    dialogs.FileNames << chosen;
    // The balloon is made the active window and its memo focused, and pending events run, so the
    // key click reaches the balloon rather than the main window.
    QApplication::setActiveWindow(balloon);
    balloon->HintTextMemo->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(balloon->HintTextMemo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.Asked, QStringList{"save: Save As"});
    // The saved line holds the user's HERON word, so the file has the user's list, not the
    // example's; the save also hides the balloon.
    EXPECT_TRUE(fileBytes(chosen).contains("\t0\t--\tHERON\t|A wading bird\r\n"));
    EXPECT_FALSE(balloon->isVisible());

    // Shown again, it closes on its own time and the user's list is back.
    window->ExampleLnkClick();
    ASSERT_TRUE(balloon->isVisible());
    ASSERT_TRUE(balloon->HintTimer->isActive());
    // A 20 ms interval, restarted, makes the balloon close quickly; the loop runs events until it
    // hides, giving up after 5 seconds.
    balloon->HintTimer->setInterval(20);
    balloon->HintTimer->start();
    QElapsedTimer clock;
    clock.start();
    while (balloon->isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(balloon->isVisible());
    // Once it closes by itself the editor holds the user's list again.
    EXPECT_EQ(window->ClueEditor->GetAllText(), mine);
}

// ---- The puzzle-type switch ---------------------------------------------------------------------

TEST_F(FileCommandsTest, TypeSwitchLeavesAnUntitledPuzzleThatSaveAsksToName)
{
    const QString good = m_docs.filePath("garden.trv");
    ASSERT_TRUE(QFile::copy(kGarden, good));
    const QByteArray original = fileBytes(good);
    TMainFm *window = makeReadyWindow();
    ASSERT_TRUE(window->OpenPuzzleFileOrUrl(good));
    // garden.trv opens outside freeform mode, so mGridFreeform is a real switch.
    ASSERT_FALSE(Doc().puzzle().FreeformMode);
    window->TitleEd->setText(QStringLiteral("Edited title"));
    window->TitleEdChange();

    ScriptedPrompter prompter;
    // No to the save question lets the switch go on without saving the edited title.
    prompter.answers << Prompter::No;
    ScriptedUiDialogs dialogs;
    window->mGridFreeform->trigger();
    ASSERT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(boxesWithText(prompter, kQuestion), 1);
    // After the switch the document is untitled and not loaded, so the file it came from is no
    // longer its name.
    EXPECT_TRUE(window->SavePuzzleDialog.FileName.endsWith("/Untitled"))
        << window->SavePuzzleDialog.FileName.toStdString();
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
    EXPECT_FALSE(window->DocumentLoaded);

    // A cancelled name writes nothing; a name given gets the new puzzle.
    window->mFileSave->trigger();
    EXPECT_EQ(dialogs.Asked, QStringList{"save: Save As"});
    // The Save just triggered was cancelled for want of a name; with fresh.trv scripted, the
    // second Save writes the freeform puzzle there while garden.trv keeps its bytes.
    const QString fresh = m_docs.filePath("fresh.trv");
    dialogs.FileNames << fresh;
    window->mFileSave->trigger();
    EXPECT_EQ(dialogs.Asked, (QStringList{"save: Save As", "save: Save As"}));
    EXPECT_EQ(fileBytes(good), original);
    EXPECT_TRUE(fileBytes(fresh).contains("TightlyCrossed=F\r\n"));
    EXPECT_EQ(window->SavePuzzleDialog.FileName, fresh);
}

// ---- The example word list ----------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveAndCloseWhileTheExampleShowsSaveTheUsersWords)
{
    enum class Command {
        Save,
        SaveAs,
        SaveAsOnce,
        Close,
        New
    };
    const struct {
        const char *name;
        Command command;
    } cases[] = {
        {"Save", Command::Save},   {"Save As", Command::SaveAs}, {"Save As Once", Command::SaveAsOnce},
        {"Close", Command::Close}, {"New", Command::New},
    };
    const QString mine = QStringLiteral("HERON\tA wading bird");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and removed files each case, so a file read below was written by this
        // case's command.
        TMainFm *window = makeReadyWindow();
        const QString named = m_docs.filePath("named.trv");
        const QString chosen = m_docs.filePath("chosen.trv");
        QFile::remove(named);
        QFile::remove(chosen);
        window->SavePuzzleDialog.FileName = named;
        window->ClueEditor->SetAllText(mine);
        window->ExampleLnkClick();
        // Showing the example replaces the editor's text, which is what each command must see
        // through.
        ASSERT_NE(window->ClueEditor->GetAllText(), mine);

        ScriptedPrompter prompter;
        ScriptedUiDialogs dialogs;
        dialogs.FileNames << chosen;
        switch (c.command) {
        case Command::Save: window->mFileSave->trigger(); break;
        case Command::SaveAs: window->mFileSaveAs->trigger(); break;
        case Command::SaveAsOnce: window->mFileSaveAsOnce->trigger(); break;
        case Command::Close:
        case Command::New:
            // Close and New ask the save question; Yes saves, and the case then reads chosen.trv,
            // the scripted dialog answer.
            prompter.answers << Prompter::Yes;
            (c.command == Command::Close ? window->mFileClose : window->mFileNew)->trigger();
            EXPECT_EQ(boxesWithText(prompter, kQuestion), 1);
            break;
        }
        // Only Save writes to the document's own name, named.trv; every other command writes
        // chosen.trv.
        const QByteArray bytes = fileBytes(c.command == Command::Save ? named : chosen);
        // The file holds the user's HERON line and not "NewJersey"; the balloon is hidden
        // afterwards.
        EXPECT_TRUE(bytes.contains("\t0\t--\tHERON\t|A wading bird\r\n")) << bytes.toStdString();
        EXPECT_FALSE(bytes.contains("NewJersey"));
        EXPECT_FALSE(window->HintFm->isVisible());
        // Save and Save As clear the modified flag; Save As Once is not checked for it.
        if (c.command == Command::Save || c.command == Command::SaveAs) {
            EXPECT_FALSE(window->IsModified());
        }
        // Save commands give the editor the user's list back; Close and New are not checked for
        // it.
        if (c.command != Command::Close && c.command != Command::New) {
            EXPECT_EQ(window->ClueEditor->GetAllText(), mine);
        }
    }
}

// ---- Round trip ---------------------------------------------------------------------------------

// From a rich file and from the start-up document: Save As a.trv, an edit, Save, Close, reopen
// from recent file 1, Save As b.trv.
class SaveCloseReopenTest : public FileCommandsTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(SaveCloseReopenTest, SavesTheSameBytes)
{
    TMainFm *window = makeReadyWindow();
    // Taken before any file is read, so the reopened file is seen to leave this preference alone.
    const QString pencilFont = Doc().prefs().PencilFont; // an installed font, also after reading a file
    if (QString::fromLatin1(GetParam()) == QLatin1String("rich")) {
        ASSERT_TRUE(window->OpenPuzzleFileOrUrl(kRich));
    }
    const QString a = m_docs.filePath("a.trv");
    const QString b = m_docs.filePath("b.trv");
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    // Used in order by the two Save As commands: the first names a.trv, the last b.trv.
    dialogs.FileNames << a << b;
    window->mFileSaveAs->trigger();
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  a.trv");
    EXPECT_EQ(window->RecentFiles()->Path(1), a);
    // mBuildDifferent makes the edit that the following Save writes into a.trv.
    window->mBuildDifferent->trigger();
    window->mFileSave->trigger();
    window->mFileClose->trigger();
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  Untitled");
    // mFileRecent counts from zero: index 0 is recent file 1, which Save As made a.trv.
    window->mFileRecent[0]->trigger();
    EXPECT_EQ(window->SavePuzzleDialog.FileName, a);
    EXPECT_EQ(Doc().prefs().PencilFont, pencilFont);
    window->mFileSaveAs->trigger();
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    const QByteArray bytesA = fileBytes(a);
    ASSERT_FALSE(bytesA.isEmpty());
    // b.trv, saved from the reopened a.trv, must have the same bytes: reading and writing lose
    // nothing.
    EXPECT_EQ(bytesA, fileBytes(b));
}

// Only "rich" opens a file first; "startup" saves the document the window starts with.
INSTANTIATE_TEST_SUITE_P(Documents, SaveCloseReopenTest, ::testing::Values("rich", "startup"));

} // namespace

namespace {

// The start-up asks for the ".trv" association; closing the window writes it (the test program
// has no system-wide entry), naming this program with the file as its one argument, the way the
// command line opens a puzzle.
TEST_F(FileCommandsTest, ClosingRegistersTheFileTypeForThisProgram)
{
    TMainFm *window = makeReadyWindow();
    const TDesktopIntegration desktop(TDesktopIntegration::CurrentPlaces());
    // The user entry is removed first, so what is read afterwards was written by the close.
    QFile::remove(desktop.UserEntryPath());
    Doc().window().RegisterFileTypeOnClose = true;
    ASSERT_TRUE(window->close());
    const QByteArray entry = fileBytes(desktop.UserEntryPath());
    // The expected Exec line is the executable path as DesktopExecArgument renders it, then " %f".
    const QByteArray exec =
        "Exec=" + DesktopExecArgument(QCoreApplication::applicationFilePath()).toUtf8() + " %f\n";
    EXPECT_TRUE(entry.contains(exec)) << entry.toStdString();
    // The flag is cleared once the entry is written.
    EXPECT_FALSE(Doc().window().RegisterFileTypeOnClose);
}

} // namespace
