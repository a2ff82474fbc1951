// The publishing form: its preloaded fields, saving for the user's own web site, the data file
// alone, and the local test, over scripted dialogs, prompter and shell.
#include "publishdoc.h"
#include "publishfm.h"

#include "alphabet.h"
#include "cp1252.h"
#include "httpclient.h"
#include "paths.h"
#include "prompter.h"
#include "uidialogs.h"

#include "cluestate.h"
#include "cutwrites.h"
#include "document.h"
#include "testgrid.h"
#include "wordlistaccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

// Reads the whole file as Latin-1, so each byte becomes one character. A file that cannot be
// opened yields a marker text rather than an empty string, so a missing file fails "contains" and
// "startsWith" checks instead of passing them quietly.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(file.readAll());
}

// True only when the file opens and every byte is written. A short write counts as failure, so the
// ASSERT_TRUE calls around it stop a test whose setup file is incomplete.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Each test gets its own temporary folder with "program" and "site" subfolders, and the program
// folder is redirected there. The hooks are lambdas that read mainTitle and prefs when called, so
// a test can change those members after SetUp and before it makes a form.
class PublishFmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Everything below writes into the temporary folder, so a folder that could not be created
        // must stop the test here.
        ASSERT_TRUE(dir.isValid());
        // Starts from a fresh document holding this fixture's word list; TearDown clears that
        // pointer again.
        ResetPublishDocument(&words);
        // A minimal grid, so every save and publish in these tests has a puzzle to write.
        SetTestGrid({QStringLiteral("*A")});
        program = dir.filePath(QStringLiteral("program"));
        site = dir.filePath(QStringLiteral("site"));
        QDir().mkpath(program);
        QDir().mkpath(site);
        // Archive lookups and the missing-archive messages then refer to this test's program
        // folder.
        SetProgramFolderForTesting(program);
        // The local-test counter is static and outlives every form. Resetting it here is what lets
        // LocalTestsTakeTurns expect 1, 2, 3, 1 and LocalTestWhenTheShellFails expect 2 on its
        // second call.
        TPublishFm::ResetLocalTestCounter();
        // Captures this, not a copy, so the title and preferences are read when the form asks for
        // them.
        hooks.MainTitle = [this] { return mainTitle; };
        hooks.Prefs = [this] { return prefs; };
    }
    void TearDown() override
    {
        // Undoes the redirection so later tests never see a program folder that the temporary
        // directory has already deleted.
        SetProgramFolderForTesting(QString());
        // The word list is a fixture member and dies with the fixture. Clearing the pointer keeps
        // the global document from holding an address that no longer exists.
        Doc().clues().WordList = nullptr;
    }

    // Each archive's content is just its own name. The tests only check that archives exist or are
    // copied, never what they contain.
    void putArchives()
    {
        for (const QString &archive : TPublishFm::AppletArchives)
            ASSERT_TRUE(writeFile(QDir(program).filePath(archive), archive.toLatin1()));
    }

    // Tests that change a hook make a new form afterwards, so every form built here sees the hooks
    // as they stand at that moment.
    std::unique_ptr<TPublishFm> makeForm() { return std::make_unique<TPublishFm>(hooks); }

    QTemporaryDir dir;
    QString program, site;
    QString mainTitle = QStringLiteral("Birds");
    TPlayerPrefs prefs;
    TPublishHooks hooks;
    TPlainWordList words;
    // The prompter, dialogs and shell recorder are members, so their queued answers, file names
    // and results last the whole test. The form's message boxes, file dialogs and browser launches
    // show up in their boxes, Asked and Opened lists.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    RecordingShell shellRecorder;
};

// ---- Preloaded fields -----------------------------------------------------------------------

TEST_F(PublishFmTest, PreloadFieldsFollowThePreferences)
{
    // title and author are the expected contents of the two edits. dated says only whether the
    // date edit is non-empty.
    struct Case {
        const char *mainTitle;
        bool preloadTitle, preloadAuthor, preloadDate;
        const char *title, *author;
        bool dated;
    };
    // A title of only spaces or an empty one comes out as "Untitled" when the title is preloaded.
    // When preloading is off, the edit stays empty even if the main title is "Birds". The author
    // is the preference text only when PreloadAuthor is set.
    const Case cases[] = {
        {"Birds", true, true, true, "Birds", "Ann Lee", true},
        {"   ", true, false, false, "Untitled", "", false},
        {"", true, true, false, "Untitled", "Ann Lee", false},
        {"Birds", false, false, true, "", "", true},
    };
    for (const Case &c : cases) {
        // The trace is the main title; the empty title and the three-space title produce different
        // trace lines.
        SCOPED_TRACE(c.mainTitle);
        mainTitle = QString::fromUtf8(c.mainTitle);
        prefs.PreloadTitle = c.preloadTitle;
        prefs.PreloadAuthor = c.preloadAuthor;
        prefs.PreloadDate = c.preloadDate;
        prefs.PreloadAuthorText = QStringLiteral("Ann Lee");
        // The fields are filled when the form is built, so each case needs a new form made after
        // the preferences are set.
        auto form = makeForm();
        EXPECT_EQ(form->TitleEd->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->AuthorEd->text(), QString::fromUtf8(c.author));
        // Only emptiness is compared, because the date text depends on the day the test runs.
        EXPECT_EQ(!form->DateEd->text().isEmpty(), c.dated);
    }
}

TEST_F(PublishFmTest, CommandsWithoutTheirOtherEndAreOff)
{
    // With none of the hooks set, the commands that would call them are disabled.
    auto bare = makeForm();
    EXPECT_FALSE(bare->Java_QuickPublishBtn->isEnabled());
    EXPECT_FALSE(bare->AdvancedOptionsBtn->isEnabled());

    // The help and quick-publish hooks are set before the second form is made, so that form
    // enables its button.
    QStringList topics;
    int quick = 0;
    hooks.ShowHelpTopic = [&](const QString &page) { topics << page; };
    hooks.QuickPublish = [&] { ++quick; };
    auto form = makeForm();
    EXPECT_TRUE(form->Java_QuickPublishBtn->isEnabled());
    // A real button click, so the enabled state and the signal connection are both exercised.
    form->Java_QuickPublishBtn->click();
    form->HowToPublishLnkClick();
    form->MoreLnkClick();
    EXPECT_EQ(quick, 1);
    // Only the how-to link reaches the help hook. The "more" link goes through the shell, as the
    // next check shows.
    EXPECT_EQ(topics, QStringList{QStringLiteral("PuzzlesOnYourWebsite.htm")});
    ASSERT_EQ(shellRecorder.Opened.size(), 1);
    EXPECT_EQ(shellRecorder.Opened[0].toString(), HostingBaseUrl() + QStringLiteral("/index.htm"));
}

// ---- Publish To Your Website ------------------------------------------------------------------

TEST_F(PublishFmTest, PublishToYourWebsite)
{
    // OldPage puts a file at the chosen path so the replace question is asked. Unwritable puts the
    // chosen path under a regular file.
    enum Setup {
        Plain,
        OldPage,
        Unwritable
    };
    struct Case {
        const char *name;
        bool archives;
        Setup setup;
        const char *chosen;              // in the site folder
        QList<Prompter::Button> answers; // to the replace question
        const char *page, *data;         // files expected afterwards (empty: none)
        bool accepted;                   // the success message and the form closed with OK
        const char *lastMessage;         // a text the last box holds
    };
    // In the ".txt" case, choosing x.txt still writes the page as x.html, with the data in x.txt
    // beside it. In the declined case, the first answer, No, stops before either file is written.
    const Case cases[] = {
        {"archives present",
         true,
         Plain,
         "birds.html",
         {},
         "birds.html",
         "birds.txt",
         true,
         "These files have been prepared in the folder: "},
        {"archives missing",
         false,
         Plain,
         "birds.html",
         {},
         "birds.html",
         "birds.txt",
         true,
         "These files should be put on your web server:"},
        {"a page named .txt",
         true,
         Plain,
         "x.txt",
         {},
         "x.html",
         "x.txt",
         true,
         "Sample web page:\tx.html\nThe puzzle itself:\tx.txt"},
        {"replacement declined",
         true,
         OldPage,
         "birds.html",
         {Prompter::No},
         "",
         "",
         false,
         "Operation cancelled."},
        {"unwritable folder", true, Unwritable, "birds.html", {}, "", "", false, "could not be saved"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A per-case folder inside the fixture's directory, removed when the iteration ends, so
        // files from one case never meet the next.
        QTemporaryDir caseDir(dir.filePath(QStringLiteral("caseXXXXXX")));
        const QString folder = caseDir.path();
        // The program folder is shared by all cases, so archives are removed first and put back
        // only for cases that want them.
        for (const QString &archive : TPublishFm::AppletArchives)
            QFile::remove(QDir(program).filePath(archive));
        if (c.archives)
            putArchives();
        QString chosen = QDir(folder).filePath(QString::fromLatin1(c.chosen));
        if (c.setup == OldPage) {
            ASSERT_TRUE(writeFile(chosen, "old page"));
        }
        if (c.setup == Unwritable) {
            // A "folder" that is a file cannot be written, not even by root.
            ASSERT_TRUE(writeFile(QDir(folder).filePath(QStringLiteral("blocker")), "x"));
            // Nothing can be created beneath a regular file, so the save fails whatever the
            // process's rights.
            chosen = QDir(folder).filePath(QStringLiteral("blocker/") + QString::fromLatin1(c.chosen));
        }
        // Clears earlier boxes so lastText and the box indices below refer to this case alone.
        prompter.boxes.clear();
        prompter.answers = c.answers;
        // The file dialog will return this single path.
        dialogs.FileNames = {chosen};

        auto form = makeForm();
        // Sets the title explicitly, so the page does not depend on what was preloaded.
        form->TitleEd->setText(QStringLiteral("Birds"));
        form->PublishToWebsiteBtnClick();

        // The dialog is accepted only when the publish succeeded.
        EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted);
        EXPECT_TRUE(prompter.lastText().contains(QString::fromUtf8(c.lastMessage)))
            << prompter.lastText().toStdString();
        if (*c.page) {
            const QString page = readFile(QDir(folder).filePath(QString::fromLatin1(c.page)));
            // The page names the data by its bare file name, which only works when both files sit
            // in the same folder.
            EXPECT_TRUE(page.contains(QStringLiteral("<param name=\"PuzzleFile\" value=\"") +
                                      QString::fromLatin1(c.data) + QStringLiteral("\">")));
            // The data file starts with its type line and CRLF line ending.
            EXPECT_TRUE(readFile(QDir(folder).filePath(QString::fromLatin1(c.data)))
                            .startsWith(QStringLiteral("PuzzleType=Crossword\r\n")));
        }
        if (c.setup == OldPage) {
            // A declined replacement leaves the old page byte for byte.
            EXPECT_EQ(readFile(chosen), QStringLiteral("old page"));
        }
        for (const QString &archive : TPublishFm::AppletArchives)
            EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(archive)), c.archives && c.accepted);
        if (!c.archives) {
            // One box names the missing archives and the program folder, then the success box.
            ASSERT_GE(prompter.boxes.size(), 2);
            // The box before last names the missing archives. The last box is the success message.
            const QString missing = prompter.boxes[prompter.boxes.size() - 2].text;
            EXPECT_TRUE(missing.contains(QStringLiteral("TarvelLive.zip\nTarvelLive.jar")));
            EXPECT_TRUE(missing.contains(program));
            EXPECT_TRUE(missing.contains(QStringLiteral("The puzzle page was saved")));
        }
    }
}

TEST_F(PublishFmTest, PublishProposesTheTitleAsAPageName)
{
    auto form = makeForm();
    form->TitleEd->setText(QStringLiteral("Birds of Prey"));
    // No file name is queued, so the save dialog returns nothing, as a cancel would.
    form->PublishToWebsiteBtnClick(); // cancelled: no file names queued
    EXPECT_EQ(dialogs.Asked, QStringList{QStringLiteral("save: Publish To Your Website")});
    // The proposal joins the title's words, each capitalised, without spaces, adds ".html" and
    // places it in the documents folder: "Birds of Prey" becomes BirdsOfPrey.html.
    EXPECT_EQ(dialogs.Proposed,
              QStringList{QDir(GetDocumentsFolder()).filePath(QStringLiteral("BirdsOfPrey.html"))});
    // A cancelled dialog shows no message.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

// ---- Save Interactive Puzzle Files ---------------------------------------------------------------

TEST_F(PublishFmTest, SaveInteractiveAsksBeforeReplacingAndKeepsTheOldFileOnFailure)
{
    const QString target = QDir(site).filePath(QStringLiteral("birds.txt"));
    ASSERT_TRUE(writeFile(target, "old data"));
    // This form is made before the PuzzleFileName hook exists. Its later saves go through the
    // queued file names, not through a proposal.
    auto form = makeForm();

    // The puzzle's own name is proposed, with ".txt", in the puzzle's folder.
    const QString puzzle = QDir(site).filePath(QStringLiteral("birds.trv"));
    hooks.PuzzleFileName = [puzzle] { return puzzle; };
    // A fresh form that sees the hook. With no file name queued it only records the proposal:
    // birds.trv in the site folder becomes birds.txt there.
    makeForm()->SaveInteractiveBtnClick();
    EXPECT_EQ(dialogs.Proposed, QStringList{target});

    // Declined: the old file stays.
    dialogs.FileNames = {target};
    prompter.answers = {Prompter::No};
    form->SaveInteractiveBtnClick();
    EXPECT_EQ(readFile(target), QStringLiteral("old data"));
    // The last box is the replace question that was declined.
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("already exists")));

    // Accepted: replaced by the data.
    dialogs.FileNames = {target};
    prompter.answers = {Prompter::Yes};
    form->SaveInteractiveBtnClick();
    // After Yes, the whole file is the new data, which starts with the type line.
    EXPECT_TRUE(readFile(target).startsWith(QStringLiteral("PuzzleType=Crossword\r\n")));

    // A folder that cannot be written (here a file): said, with the file's name.
    const QString blocker = QDir(site).filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(writeFile(blocker, "x"));
    // A path beneath a regular file, so opening it fails.
    dialogs.FileNames = {blocker + QStringLiteral("/birds.txt")};
    form->SaveInteractiveBtnClick();
    // The failure message names the file that could not be written.
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("birds.txt could not be saved")));
}

TEST_F(PublishFmTest, ACutSaveOfTheInteractiveFileKeepsTheOldFileAndSaysWhy)
{
    const QString target = QDir(site).filePath(QStringLiteral("birds.txt"));
    auto form = makeForm();
    // The callback runs one save and passes the last message back through reason. It returns true
    // when that message is not a save failure. On a failure it also checks that the message starts
    // with the full target path.
    ExpectCutWritesKeepTheOldFile(target, [&](QString *reason) {
        prompter.boxes.clear();
        // Yes answers the replace question whenever the target already exists from an earlier
        // round.
        prompter.answers = {Prompter::Yes};
        dialogs.FileNames = {target};
        form->SaveInteractiveBtnClick();
        *reason = prompter.lastText();
        if (!reason->contains(QStringLiteral("could not be saved")))
            return true;
        EXPECT_TRUE(reason->startsWith(QStringLiteral("The file ") + target +
                                       QStringLiteral(" could not be saved.")));
        return false;
    });
}

// ---- Test Locally ------------------------------------------------------------------------------

TEST_F(PublishFmTest, LocalTestsTakeTurnsOverThreeFilePairsForTheWholeRun)
{
    // Archives are present so no missing-archive box appears; the test ends by expecting no boxes
    // at all.
    putArchives();
    const QString documents = GetDocumentsFolder();
    // Two forms share the static counter, so the numbering runs on across forms: the calls give 1,
    // 2, 3, then 1 again.
    auto first = makeForm();
    auto second = makeForm();
    QList<int> numbers;
    for (TPublishFm *form : {first.get(), first.get(), second.get(), second.get()}) {
        // Cleared each round, so the size check counts only this call's browser launch.
        shellRecorder.Opened.clear();
        EXPECT_TRUE(form->TestLocally());
        ASSERT_EQ(shellRecorder.Opened.size(), 1); // one browser, opened once
        const QString page = shellRecorder.Opened[0].toLocalFile();
        const QString name = QFileInfo(page).completeBaseName();
        ASSERT_TRUE(name.startsWith(QStringLiteral("InteractivePuzzleTemporaryFile")));
        // The prefix is 30 characters long, so the rest of the base name is the turn's number.
        numbers << name.mid(30).toInt();
        EXPECT_EQ(QFileInfo(page).absolutePath(), QDir(documents).absolutePath());
        // Each page points to the data file of the same number.
        EXPECT_TRUE(readFile(page).contains(QStringLiteral("value=\"") + name + QStringLiteral(".txt\"")));
    }
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 1}));
    // The archives are copied into the documents folder, beside the temporary pages.
    for (const QString &archive : TPublishFm::AppletArchives)
        EXPECT_TRUE(QFileInfo::exists(QDir(documents).filePath(archive)));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(PublishFmTest, LocalTestWithoutADocumentsFolderWritesIntoTheHomeFolder)
{
    // The old HOME is saved and restored before the first ASSERT that could return early, so later
    // tests do not run with a changed home.
    const QByteArray home = qgetenv("HOME");
    const QString freshHome = dir.filePath(QStringLiteral("fresh-home"));
    ASSERT_TRUE(QDir().mkpath(freshHome));
    qputenv("HOME", freshHome.toLocal8Bit());
    // Read while HOME points to a new folder that has no documents subfolder. The expectation
    // below shows the documents folder is then the home folder itself.
    const QString documents = GetDocumentsFolder();
    putArchives();
    EXPECT_TRUE(makeForm()->TestLocally());
    qputenv("HOME", home);
    EXPECT_EQ(QDir(documents).absolutePath(), QDir(freshHome).absolutePath());
    ASSERT_EQ(shellRecorder.Opened.size(), 1);
    const QString page = shellRecorder.Opened[0].toLocalFile();
    EXPECT_EQ(QFileInfo(page).absolutePath(), QDir(documents).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(page));
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
}

TEST_F(PublishFmTest, SaveInteractiveAsAPageWritesThePageAndTheDataBesideIt)
{
    // Choosing an .html name makes the save write a page, with the data beside it as x.txt.
    const QString page = QDir(site).filePath(QStringLiteral("x.html"));
    dialogs.FileNames = {page};
    makeForm()->SaveInteractiveBtnClick();
    EXPECT_TRUE(readFile(page).startsWith(QStringLiteral("<html>"))) << readFile(page).left(80).toStdString();
    EXPECT_TRUE(readFile(page).contains(QStringLiteral("value=\"x.txt\"")));
    EXPECT_TRUE(readFile(QDir(site).filePath(QStringLiteral("x.txt")))
                    .startsWith(QStringLiteral("PuzzleType=Crossword\r\n")));
    // Only the two files remain, so no temporary or backup file is left in the folder.
    EXPECT_EQ(FolderEntries(site), (QStringList{"x.html", "x.txt"})) << "nothing left on the side";

    // The page plays only with the player beside it: said, with where the archives are.
    ASSERT_EQ(prompter.boxes.size(), 1);
    const QString said = prompter.lastText();
    EXPECT_TRUE(said.contains(QStringLiteral("plays the puzzle only with the player's files beside it, in ") +
                              QDir::toNativeSeparators(site)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("TarvelLive.zip\nTarvelLive.jar")));
    EXPECT_TRUE(said.contains(QStringLiteral("They were not found in the program folder ")));
    // Now the program folder has the archives, and both files already exist, so two Yes answers
    // cover the two replace questions.
    putArchives();
    prompter.boxes.clear();
    prompter.answers = {Prompter::Yes, Prompter::Yes};
    dialogs.FileNames = {page};
    makeForm()->SaveInteractiveBtnClick();
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("Copy them there from the program folder ")));

    // With the archives beside it nothing more is said.
    for (const QString &archive : TPublishFm::AppletArchives)
        ASSERT_TRUE(QFile::copy(QDir(program).filePath(archive), QDir(site).filePath(archive)));
    prompter.boxes.clear();
    prompter.answers = {Prompter::Yes, Prompter::Yes};
    dialogs.FileNames = {page};
    makeForm()->SaveInteractiveBtnClick();
    // The two boxes are the replace questions, which makes the last one a replace question.
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("already exists")));
}

TEST_F(PublishFmTest, SaveInteractiveAsAPageWritesBothFilesOrNeither)
{
    const QString page = QDir(site).filePath(QStringLiteral("x.html"));
    const QString data = QDir(site).filePath(QStringLiteral("x.txt"));
    const QByteArray oldPage = "old page";
    const QByteArray oldData = "old data";
    // Each save starts with no boxes and the given answers, and chooses the page path in a new
    // form.
    const auto save = [&](const QList<Prompter::Button> &answers) {
        prompter.boxes.clear();
        prompter.answers = answers;
        dialogs.FileNames = {page};
        makeForm()->SaveInteractiveBtnClick();
    };
    const auto expectOldFiles = [&] {
        EXPECT_EQ(FileBytes(page), oldPage);
        EXPECT_EQ(FileBytes(data), oldData);
        EXPECT_EQ(FolderEntries(site), (QStringList{"x.html", "x.txt"})) << "nothing left on the side";
    };

    // The sizes of the new files.
    save({});
    const qint64 pageSize = QFileInfo(page).size();
    const qint64 dataSize = QFileInfo(data).size();
    // The sizes must differ so that a cut at the smaller size falls inside the larger file only.
    ASSERT_NE(pageSize, dataSize);

    // A write cut short (a full disk) before either file, or in the larger one only: the old
    // files stay, and the failure names the file and the system's reason.
    for (const qint64 cut : {qint64(0), std::min(pageSize, dataSize), std::max(pageSize, dataSize) - 1}) {
        SCOPED_TRACE(cut);
        PutFile(page, oldPage);
        PutFile(data, oldData);
        {
            // The size limit holds only inside these braces, so the checks below run without it.
            TFileSizeLimit limit(cut);
            ASSERT_TRUE(limit.Active());
            save({Prompter::Yes, Prompter::Yes});
        }
        expectOldFiles();
        // The data is written first.
        const QString failed = dataSize > cut ? data : page;
        EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("The file ") + failed +
                                                   QStringLiteral(" could not be saved.")))
            << prompter.lastText().toStdString();
        // The message carries the system's reason text as well as the file name.
        EXPECT_TRUE(prompter.lastText().contains(QLatin1String(kCutReason)));
    }

    // Declining to replace either file writes neither.
    for (const QList<Prompter::Button> &answers :
         {QList<Prompter::Button>{Prompter::No}, QList<Prompter::Button>{Prompter::Yes, Prompter::No}}) {
        PutFile(page, oldPage);
        PutFile(data, oldData);
        save(answers);
        expectOldFiles();
    }

    // The data file is replaced first; when the page then cannot take its place (here a folder
    // stands there), the old data comes back.
    QFile::remove(page);
    // A folder now stands at the page's path, so the page cannot be put in place after the data
    // has been replaced.
    ASSERT_TRUE(QDir().mkpath(page));
    PutFile(data, oldData);
    save({Prompter::Yes, Prompter::Yes});
    // The data file has its old bytes back, and the folder at the page path is untouched.
    EXPECT_EQ(FileBytes(data), oldData);
    EXPECT_TRUE(QFileInfo(page).isDir());
    EXPECT_EQ(FolderEntries(site), (QStringList{"x.html", "x.txt"}));
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("The file ") + page +
                                               QStringLiteral(" could not be saved.")))
        << prompter.lastText().toStdString();
}

TEST_F(PublishFmTest, LocalTestWhenTheShellFails)
{
    putArchives();
    // The shell now reports failure on every open.
    shellRecorder.Result = false;

    // No browser window of our own: the message gives the page's address.
    auto form = makeForm();
    // With no browser-window hook, a failed shell makes the local test fail. The message then
    // gives the page's file address.
    EXPECT_FALSE(form->TestLocally());
    EXPECT_TRUE(prompter.lastText().startsWith(
        QStringLiteral("Something is preventing Tarvel from opening up a web browser. You can open one "
                       "up manually and point it to \n\nfile://")));

    // With one, it shows the page at the player's browser size.
    QString shown;
    // Read through the Prefs hook, which captures this, so the new size reaches the next form.
    prefs.PlayBrowserWidth = 650;
    prefs.PlayBrowserHeight = 480;
    hooks.ShowInBrowserWindow = [&](const QString &url, int w, int h) {
        shown = url + QStringLiteral(" %1x%2").arg(w).arg(h);
        return true;
    };
    prompter.boxes.clear();
    // Made after the browser-window hook is set, so this form uses it.
    auto withBrowser = makeForm();
    EXPECT_TRUE(withBrowser->TestLocally());
    // The number is 2 because the failed test above used 1. The counter advances even when the
    // browser cannot be opened. The size 650 x 480 comes straight from the preferences.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("InteractivePuzzleTemporaryFile2.html 650x480")))
        << shown.toStdString();
    // When the window hook succeeds, no message box is shown.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

} // namespace
