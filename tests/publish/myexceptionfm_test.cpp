// The error dialog: suppressed messages, the backup of the puzzle, the error report and the way
// out through the main window's close.
#include "myexceptionfm.h"

#include "contactusfm.h"
#include "docstatus.h"
#include "document.h"
#include "prompter.h"
#include "uidialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the error dialog through its buttons and check boxes, with a scripted prompter answering
// its questions and scripted dialogs recording the modal forms it opens. The list of suppressed
// messages is static and shared by every dialog: a message added by one dialog is seen by
// IsSuppressed and by every later dialog, so the fixture empties it before and after each test.
// Saving, reporting, the puzzle's file name and closing the main window go through function
// members the tests assign before clicking Continue or Exit, so each test can record what the
// dialog asked for.
const QString kMessage = QStringLiteral("Access violation at address 0040A1B2.");

class MyExceptionFmTest : public ::testing::Test
{
protected:
    // Cleared on both sides because the list is static: without this, a message suppressed in one
    // test would still be suppressed in the next.
    void SetUp() override { TMyExceptionFm::SuppressedMessages.clear(); }
    void TearDown() override { TMyExceptionFm::SuppressedMessages.clear(); }

    // Ticks the box the way a click does, answering its question.
    void tickDontInterrupt(TMyExceptionFm &fm, Prompter::Button answer)
    {
        // The prompter hands out queued answers in order; one answer covers the single
        // confirmation that ticking the box raises.
        prompter.answers = {answer};
        fm.DontInterruptCB->click();
    }

    // Fixture members, so they stay alive for the whole test and every dialog built in it uses the
    // same scripted answers and records.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
};

TEST_F(MyExceptionFmTest, OnlyTheVerySameMessageIsSuppressed)
{
    TMyExceptionFm fm(kMessage);
    tickDontInterrupt(fm, Prompter::Yes);
    ASSERT_TRUE(fm.DontInterruptCB->isChecked());
    EXPECT_TRUE(
        prompter.lastText().endsWith("Do you really want to suppress further reporting of this error?"));
    fm.ContinueBtn->click();
    EXPECT_EQ(fm.result(), QDialog::Accepted);

    // Matching is exact. A changed digit, a lower-case first letter, a dropped full stop or a
    // trailing space each make another message that is not suppressed.
    const struct {
        QString text;
        bool suppressed;
    } cases[] = {
        {kMessage, true},
        {QStringLiteral("Access violation at address 0040A1B3."), false},
        {QStringLiteral("access violation at address 0040A1B2."), false},
        {QStringLiteral("Access violation at address 0040A1B2"), false},
        {kMessage + ' ', false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMyExceptionFm::IsSuppressed(c.text), c.suppressed) << c.text.toStdString();

    // A second dialog for the same message, suppressed again, must not add a duplicate entry, so
    // the list still holds 1.
    TMyExceptionFm again(kMessage);
    tickDontInterrupt(again, Prompter::Yes);
    again.ContinueBtn->click();
    EXPECT_EQ(TMyExceptionFm::SuppressedMessages.size(), 1) << "a message is listed once";
}

TEST_F(MyExceptionFmTest, NoToTheQuestionUnticksAndSuppressesNothing)
{
    TMyExceptionFm fm(kMessage);
    // Answering No to the confirmation leaves the box unticked, so Continue adds nothing to the
    // list.
    tickDontInterrupt(fm, Prompter::No);
    EXPECT_FALSE(fm.DontInterruptCB->isChecked());
    fm.ContinueBtn->click();
    EXPECT_FALSE(TMyExceptionFm::IsSuppressed(kMessage));
}

TEST_F(MyExceptionFmTest, BackupGoesNextToThePuzzle)
{
    // BackupName keeps the directory part, with either kind of slash, and puts "Backup of " before
    // the file name. A bare name gets only the prefix, and a dot in a directory name is not taken
    // for an extension.
    const struct {
        const char *file, *backup;
    } cases[] = {
        {"/home/u/docs/My Puzzle.trv", "/home/u/docs/Backup of My Puzzle.trv"},
        {"My Puzzle.trv", "Backup of My Puzzle.trv"},
        {"C:\\Docs\\A.trv", "C:\\Docs\\Backup of A.trv"},
        {"/home/u.d/x", "/home/u.d/Backup of x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMyExceptionFm::BackupName(QString::fromLatin1(c.file)), QLatin1String(c.backup));

    // With TryToSaveCB ticked, Continue gets the path from PuzzleFileName and passes its
    // BackupName to SaveBackupAs, exactly once.
    TMyExceptionFm fm(kMessage);
    QStringList saved;
    fm.PuzzleFileName = [] { return QStringLiteral("/home/u/docs/My Puzzle.trv"); };
    fm.SaveBackupAs = [&](const QString &name) { saved << name; };
    fm.TryToSaveCB->setChecked(true);
    fm.ContinueBtn->click();
    EXPECT_EQ(saved, QStringList{"/home/u/docs/Backup of My Puzzle.trv"});
}

TEST_F(MyExceptionFmTest, ErrorReportOpensTheSupportForm)
{
    // With ShowErrorReport set, Continue passes it "Error Report: " followed by the message, as
    // the subject.
    TMyExceptionFm withHook(kMessage);
    QStringList subjects;
    withHook.ShowErrorReport = [&](const QString &subject) { subjects << subject; };
    withHook.TryErrorReportCB->setChecked(true);
    withHook.ContinueBtn->click();
    EXPECT_EQ(subjects, QStringList{"Error Report: " + kMessage});

    // Without the hook the dialog opens the form itself.
    QString subject;
    bool readOnly = false;
    // Without the hook, the dialog shows TContactUsFm modally. The handler reads the subject field
    // and its read-only state, then cancels the form.
    dialogs.OnModal = [&](QDialog &form) {
        if (auto *support = qobject_cast<TContactUsFm *>(&form)) {
            subject = support->SubjectEd->text();
            readOnly = support->SubjectEd->isReadOnly();
            support->CancelBtn->click(); // discards the report: Cancel to the close question
        }
    };
    prompter.answers = {Prompter::Cancel};
    TMyExceptionFm alone(kMessage);
    alone.TryErrorReportCB->setChecked(true);
    alone.ContinueBtn->click();
    // Reset so no later modal dialog in this fixture is cancelled by this handler.
    dialogs.OnModal = nullptr;
    EXPECT_TRUE(dialogs.Asked.contains("modal: ContactUsFm"));
    EXPECT_EQ(subject, "Error Report: " + kMessage);
    EXPECT_TRUE(readOnly);
}

TEST_F(MyExceptionFmTest, ExitProgramGoesThroughTheMainWindowsCloseQuery)
{
    // The main window's close query on a modified puzzle: Cancel keeps it open.
    Doc().status().PuzzleModified = true;
    int closes = 0;
    // Counts the calls and reports the close as refused when the answer is Cancel; the dialog uses
    // this result to decide whether to leave.
    const auto closeMainWindow = [&] {
        ++closes;
        return askConfirmation(QStringLiteral("Save changes?"),
                               Prompter::Yes | Prompter::No | Prompter::Cancel) != Prompter::Cancel;
    };
    TMyExceptionFm fm(kMessage);
    QStringList saved;
    fm.SaveBackupAs = [&](const QString &name) { saved << name; };
    fm.PuzzleFileName = [] { return QStringLiteral("/tmp/p.trv"); };
    fm.CloseMainWindow = closeMainWindow;
    fm.TryToSaveCB->setChecked(true);
    fm.show();

    // First attempt: Cancel refuses the close, so the dialog stays visible, but the backup has
    // already been saved before the close is asked.
    prompter.answers = {Prompter::Cancel};
    fm.ExitProgramBtn->click();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(fm.isVisible()) << "a cancelled close leaves the program running";
    EXPECT_EQ(saved.size(), 1);

    // Second attempt: No lets the close go through. The dialog hides with ExitResult and does not
    // save the backup again.
    prompter.answers = {Prompter::No};
    fm.ExitProgramBtn->click();
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(fm.isVisible());
    EXPECT_EQ(fm.result(), TMyExceptionFm::ExitResult);
    EXPECT_EQ(saved.size(), 1) << "the backup is made once";
    Doc().status().PuzzleModified = false;
}

} // namespace
