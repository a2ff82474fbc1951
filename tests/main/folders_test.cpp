// Where the file dialogs start and the names they propose: the puzzle's folder, else the last
// folder of that kind of file, else the documents folder (the home folder when that is missing).
#include "mainwindowtest.h"
#include "paths.h"

#include "exportgraphicfm.h"
#include "exporttextfm.h"
#include "filefolders.h"
#include "forms.h"
#include "testsupport.h"
#include "uidialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kGarden = QStringLiteral(TRV_TEST_DATA "/main/garden.trv");

const TFileKind kAllKinds[] = {TFileKind::Puzzle,  TFileKind::WordList, TFileKind::Pdf,
                               TFileKind::Graphic, TFileKind::Text,     TFileKind::WebPage};

class FoldersTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_puzzles.isValid() && m_last.isValid());
        m_documents = QDir(TestHome()).filePath(QStringLiteral("Documents"));
        m_hadDocuments = QFileInfo(m_documents).isDir();
        m_gone = m_puzzles.filePath(QStringLiteral("gone"));
    }
    void TearDown() override
    {
        if (m_hadDocuments)
            QDir().mkpath(m_documents);
        else
            QDir(m_documents).removeRecursively();
        MainWindowTest::TearDown();
    }
    void setDocumentsFolder(bool exists)
    {
        if (exists)
            ASSERT_TRUE(QDir().mkpath(m_documents));
        else
            ASSERT_TRUE(QDir(m_documents).removeRecursively());
    }
    static void setLastFolder(TFileKind kind, const QString &folder)
    {
        QSettings key = programKey();
        key.setValue(QStringLiteral("Folders/") + LastFolderValueName(kind), folder);
        key.sync();
    }

    QTemporaryDir m_puzzles, m_last;
    QString m_documents, m_gone;
    bool m_hadDocuments = false;
};

TEST_F(FoldersTest, StartFolderByPuzzleLastFolderAndDocumentsForEveryKind)
{
    const QString home = QDir::cleanPath(TestHome());
    const QString program = QDir::cleanPath(m_program.path());
    enum Expect {
        Documents,
        Home,
        PuzzleDir,
        LastDir
    };
    struct Case {
        const char *name;
        bool documentsExist;
        QString document;
        QString last; // the kind's remembered folder, empty for none
        Expect expected;
    };
    const Case cases[] = {
        {"no puzzle, nothing remembered", true, "Untitled", {}, Documents},
        {"no puzzle, the documents folder missing", false, "Untitled", {}, Home},
        {"a new puzzle in the documents folder", true, m_documents + "/Untitled", {}, Documents},
        {"no puzzle, a folder remembered", true, "Untitled", m_last.path(), LastDir},
        {"a remembered folder that is gone", false, "Untitled", m_gone, Home},
        {"the program folder remembered", true, "Untitled", program, Documents},
        {"a puzzle", true, m_puzzles.filePath("p.trv"), m_last.path(), PuzzleDir},
        {"a puzzle, the documents folder missing", false, m_puzzles.filePath("p.trv"), {}, PuzzleDir},
        {"a puzzle whose folder is gone", true, m_gone + "/p.trv", m_last.path(), LastDir},
        {"a sample in the program folder", true, program + "/Sample.trv", {}, Documents},
        {"a puzzle from the web", true, "http://example.com/p/web.trv", m_last.path(), LastDir},
        // Pseudo filesystems: listing them can block the program for good.
        {"/proc remembered", true, "Untitled", "/proc", Documents},
        {"/sys remembered", true, "Untitled", "/sys/kernel", Documents},
        {"/dev remembered", true, "Untitled", "/dev", Documents},
        {"/proc reached through a link", true, "Untitled", "/dev/fd", Documents},
        {"a puzzle named in /proc", true, "/proc/x.trv", m_last.path(), LastDir},
    };
    for (const Case &c : cases) {
        setDocumentsFolder(c.documentsExist);
        const QString documents = c.documentsExist ? m_documents : home;
        EXPECT_EQ(GetDocumentsFolder(), documents) << c.name;
        for (TFileKind kind : kAllKinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + LastFolderValueName(kind).toStdString());
            clearSettings();
            if (!c.last.isEmpty())
                setLastFolder(kind, c.last);
            const QString expected = c.expected == PuzzleDir ? m_puzzles.path()
                                     : c.expected == LastDir ? m_last.path()
                                                             : documents;
            EXPECT_EQ(StartFolder(kind, c.document), expected);
            // The other kinds keep folders of their own.
            for (TFileKind other : kAllKinds) {
                if (other != kind && c.expected == LastDir) {
                    EXPECT_EQ(StartFolder(other, c.document), documents)
                        << LastFolderValueName(other).toStdString();
                }
            }
        }
    }
}

TEST_F(FoldersTest, FoldersOfFilesWrittenOrReadAreRememberedButNeverTheProgramFolder)
{
    writeFile(m_last.filePath("x.any"), "x");
    writeFile(programFile("Sample.trv"), "x");
    for (TFileKind kind : kAllKinds) {
        SCOPED_TRACE(LastFolderValueName(kind).toStdString());
        clearSettings();
        RememberFolder(kind, m_last.filePath("x.any"));
        EXPECT_EQ(StartFolder(kind, "Untitled"), m_last.path());
        // None of these moves it: the program folder, a web address, a file that is not there
        // (a write that failed), a pseudo filesystem.
        for (const QString &other : {programFile("Sample.trv"), QStringLiteral("http://example.com/x.trv"),
                                     m_puzzles.filePath("never-written.any"), QStringLiteral("/proc/kmsg"),
                                     QStringLiteral("/proc/self/status")}) {
            RememberFolder(kind, other);
            EXPECT_EQ(programKey().value("Folders/" + LastFolderValueName(kind)).toString(), m_last.path())
                << other.toStdString();
        }
    }
}

// A save that fails leaves the remembered folder where it was, so that a failed Save As into
// /proc never makes the next dialog start there.
TEST_F(FoldersTest, AFailedWriteDoesNotMoveTheRememberedFolder)
{
    setDocumentsFolder(true);
    struct Command {
        const char *name;
        TFileKind kind;
        std::function<void(TMainFm *)> run;
    };
    const Command commands[] = {
        {"Save As", TFileKind::Puzzle, [](TMainFm *w) { w->mFileSaveAsClick(); }},
        {"Save As Once", TFileKind::Puzzle, [](TMainFm *w) { w->mFileSaveAsOnceClick(); }},
        {"PDF export", TFileKind::Pdf, [](TMainFm *w) { w->mFileCreatePDF->trigger(); }},
        {"word list export", TFileKind::WordList, [](TMainFm *w) { w->ThemeExportLnkClick(); }},
    };
    const QString targets[] = {QStringLiteral("/proc/puzzle"), m_gone + "/puzzle"};
    TMainFm *window = makeReadyWindow();
    for (const Command &c : commands) {
        for (const QString &target : targets) {
            SCOPED_TRACE(std::string(c.name) + " to " + target.toStdString());
            clearSettings();
            for (TFileKind kind : kAllKinds)
                setLastFolder(kind, m_last.path());
            ScriptedPrompter prompter;
            ScriptedUiDialogs dialogs;
            dialogs.ModalResults << QDialog::Accepted; // the PDF's page choice
            const QString extension = c.kind == TFileKind::Pdf        ? ".pdf"
                                      : c.kind == TFileKind::WordList ? ".thm"
                                                                      : ".trv";
            dialogs.FileNames << target + extension;
            c.run(window);
            EXPECT_FALSE(QFileInfo::exists(target + extension));
            EXPECT_FALSE(prompter.boxes.isEmpty()); // the failure was told
            EXPECT_EQ(StartFolder(c.kind, window->SavePuzzleDialog.FileName), m_last.path());
        }
    }
    // The open dialog that follows starts in the remembered folder.
    ScriptedUiDialogs dialogs;
    window->mFileOpen->trigger();
    EXPECT_EQ(dialogs.Proposed, QStringList({m_last.path()}));
}

// The program's file dialogs never start in a pseudo filesystem and never read a file to show
// it: they type files by name.
TEST_F(FoldersTest, FileDialogsStartOutsidePseudoFileSystemsAndTypeFilesByName)
{
    setDocumentsFolder(true);
    const struct {
        QString initial, expected;
    } starts[] = {
        {m_last.filePath("p.trv"), m_last.filePath("p.trv")},
        {m_last.path(), m_last.path()},
        {"/proc/kmsg", m_documents + "/kmsg"},
        {"/proc", m_documents},
        {"/proc/self/puzzle.trv", m_documents + "/puzzle.trv"},
        {"/sys/x.trv", m_documents + "/x.trv"},
        {"/dev/fd/p.pdf", m_documents + "/p.pdf"},
        {m_gone + "/p.trv", m_documents + "/p.trv"},
        {"p.trv", m_documents + "/p.trv"},
    };
    for (const auto &c : starts)
        EXPECT_EQ(FileDialogStart(c.initial), c.expected) << c.initial.toStdString();

    // A file whose contents say PNG but whose name says nothing is typed as any other file
    // without an extension: by its name only.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    writeFile(m_last.filePath("picture"), png);
    writeFile(m_last.filePath("empty"), QByteArray());
    writeFile(m_last.filePath("picture.png"), png);
    TNameOnlyIconProvider icons;
    const QString plainType = icons.type(QFileInfo(m_last.filePath("empty")));
    EXPECT_EQ(icons.type(QFileInfo(m_last.filePath("picture"))), plainType);
    EXPECT_NE(icons.type(QFileInfo(m_last.filePath("picture.png"))), plainType);
    EXPECT_EQ(icons.type(QFileInfo(m_last.path())), QStringLiteral("Folder"));
    EXPECT_FALSE(icons.icon(QFileInfo(m_last.filePath("picture"))).isNull());

    QFileDialog dialog;
    PrepareFileDialog(dialog, icons);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.iconProvider(), &icons);
}

TEST(PuzzleNameTest, FilesMadeFromThePuzzleTakeItsNameElseItsTitle)
{
    const struct {
        QString document, title, expected;
    } cases[] = {
        {"Untitled", "", "Untitled"},
        {"/home/u/Documents/Untitled", "Birds of Prey", "Birds of Prey"},
        {"/home/u/birds.trv", "Birds of Prey", "birds"},
        {"/home/u/old.crossword.owt", "", "old.crossword"},
        {"http://example.com/p/web.trv?x=1", "", "web"},
        {"Untitled", "ab", "Untitled"},
        {"Untitled", "  Sun/Moon  ", "Sun_Moon"},
        {"Untitled", "...", "Untitled"},
        {"", "", "Untitled"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PuzzleBaseName(c.document, c.title), c.expected)
            << c.document.toStdString() << " | " << c.title.toStdString();
}

// Every save dialog that makes a file from the puzzle proposes the puzzle's name with the file's
// extension in the puzzle's folder; without a puzzle, "Untitled" in the documents folder, which
// is the home folder when the documents folder is missing (never "Documents" as a file name).
TEST_F(FoldersTest, ExportsProposeThePuzzleNameWithTheirExtension)
{
    const QString puzzle = m_puzzles.filePath("garden.trv");
    ASSERT_TRUE(QFile::copy(kGarden, puzzle));
    const struct {
        const char *name;
        bool opened;
        bool documentsExist;
        QString folder;
        QString base;
    } cases[] = {
        {"a puzzle", true, true, m_puzzles.path(), "garden"},
        {"no puzzle", false, true, m_documents, "Untitled"},
        {"no puzzle, no documents folder", false, false, QDir::cleanPath(TestHome()), "Untitled"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setDocumentsFolder(c.documentsExist);
        clearSettings();
        TMainFm *window = makeReadyWindow(c.opened ? puzzle : QString());
        ScriptedPrompter prompter;
        ScriptedUiDialogs dialogs;
        dialogs.ModalResults << QDialog::Accepted; // the PDF's page choice
        window->mFileCreatePDF->trigger();
        window->mExportTextClick();
        ASSERT_NE(Forms().ExportTextFm, nullptr);
        Forms().ExportTextFm->ExportSaveBtn->click();
        window->mExportMetafileClick();
        ASSERT_NE(Forms().ExportGraphicFm, nullptr);
        Forms().ExportGraphicFm->IncludeGridCB->setChecked(true);
        Forms().ExportGraphicFm->ExportSaveBtn->click();
        window->ThemeExportLnkClick();
        window->mFileSaveAsClick();
        const QDir folder(c.folder);
        EXPECT_EQ(dialogs.Asked,
                  QStringList({"modal: TPdfPageChoiceFm", "save: Export puzzle as PDF document",
                               "save: Export As Text", "save: Export As Graphic",
                               "save: Export:  Save Your Words and Clues Separately", "save: Save As"}));
        EXPECT_EQ(dialogs.Proposed,
                  QStringList({folder.filePath(c.base + ".pdf"), folder.filePath(c.base + ".txt"),
                               folder.filePath(c.base + ".emf"), folder.filePath(c.base + ".thm"),
                               c.opened ? puzzle : folder.filePath("Untitled")}));
        Forms().ExportTextFm->close();
        Forms().ExportGraphicFm->close();
    }
}

// The open dialog starts in the folder last used for puzzles; the sample command in the program
// folder, which it does not remember; a sample's Save As goes to the user's folder.
TEST_F(FoldersTest, OpenStartsInTheLastPuzzleFolderAndSamplesInTheProgramFolder)
{
    setDocumentsFolder(true);
    const QString chosen = m_last.filePath("garden.trv");
    const QString sample = programFile("Sample.trv");
    ASSERT_TRUE(QFile::copy(kGarden, chosen));
    ASSERT_TRUE(QFile::copy(kGarden, sample));
    TMainFm *window = makeReadyWindow();
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    dialogs.FileNames << chosen;
    window->mFileOpen->trigger();
    window->mFileNew->trigger(); // the last folder outlives the puzzle
    window->mFileOpen->trigger();
    dialogs.FileNames << sample;
    window->mFileOpenSamples->trigger();
    ASSERT_EQ(window->SavePuzzleDialog.FileName, sample);
    window->mFileOpen->trigger();
    window->mFileSave->trigger(); // a sample is saved as the user's own
    EXPECT_EQ(dialogs.Asked, QStringList({"open: Open", "open: Open", "open: Open Sample Puzzles",
                                          "open: Open", "save: Save As"}));
    EXPECT_EQ(dialogs.Proposed, QStringList({m_documents, m_last.path(), window->ProgramFolder(),
                                             m_last.path(), m_last.filePath("Sample.trv")}));
}

} // namespace
