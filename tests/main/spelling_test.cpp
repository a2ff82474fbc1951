// The spelling dialog in the main window: the Edit menu's command shows it, the idle handler
// starts the check, Change writes through the window, closing stops a running check before the
// dictionary goes, and a dictionary that cannot be loaded is said.
#include "mainwindowtest.h"
#include "paths.h"

#include "cluesedit.h"
#include "doccontrols.h"
#include "document.h"
#include "spellcheck.h"
#include "spellingdlg.h"
#include "uidialogs.h"
#include "windowstate.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>

namespace {

// Records how the dialog uses its dictionary. Contains counts every lookup and, apart from that,
// the lookups made while Started is false, that is before Create or after Destroy. Words are
// lowercased before the lookup, so Known must hold lowercase words only.
class FakeDictionary : public TSpellingDictionary
{
public:
    QSet<QString> Known;
    bool Started = false;
    int Destroys = 0;
    int AskedWhileStopped = 0;
    int Asked = 0;
    // Called after each lookup with the running count, so a test can act at a chosen word, such as
    // the 20th.
    std::function<void(int asked)> OnAsk;

    // Create always succeeds, and a later Destroy clears Started again.
    bool Create() override { return Started = true; }
    bool Contains(const QString &word) override
    {
        // Adds 1 only when Create has not run since the start or since the last Destroy.
        AskedWhileStopped += !Started;
        ++Asked;
        if (OnAsk)
            OnAsk(Asked);
        // "Blorp" is looked up as "blorp", which is not known, while "Bold" becomes "bold", which
        // is.
        return Known.contains(word.toLower());
    }
    void Destroy() override
    {
        Started = false;
        ++Destroys;
    }
};

class SpellingWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Doc().window().FirstIdle = false; // the idle passes here only start the check
        // Each test starts without a file of this name in the user data folder, whatever an
        // earlier test wrote there.
        QFile::remove(AddBackslash(GetUserDataFolder()) + "SpellSup.txt");
        m_main = makeReadyWindow();
        m_main->TitleEd->setText("A Blorp puzzle");
        // The change handler is called directly, as an edit in the field would call it, so the
        // title also reaches the document.
        m_main->TitleEdChange();
        // Each entry is a word, then a tab, then its clue. "CATT" is not in Known and stops the
        // check, while "DOG" is known.
        m_main->ClueEditor->AddEntry("CATT\tFeline pet");
        m_main->ClueEditor->AddEntry("DOG\tCanine pet");
        // Entry 0 gets the slot "12 D", which the dialog later reports as "Used at 12 Down".
        m_main->ClueEditor->SetSlotLabel(0, "12 D");
        m_dialog = m_main->EnsureSpellingDlg();
        // Every word of the title and the clues is known except "Blorp" and "CATT", so a full
        // check stops exactly twice.
        m_dictionary.Known = {"a",      "puzzle", "bold", "cat",  "dog",   "feline",
                              "canine", "pet",    "made", "with", "tarvel"};
    }

    TMainFm *m_main = nullptr;
    TSpellingDlg *m_dialog = nullptr;
    FakeDictionary m_dictionary;
};

TEST_F(SpellingWindowTest, TheMenuCommandChecksAtIdleAndStopsOnEachUnknownWord)
{
    ASSERT_TRUE(m_main->mEditSpelling);
    EXPECT_EQ(m_main->mEditSpelling->text(), "C&heck Spelling ...");
    EXPECT_TRUE(m_main->mEdit->actions().contains(m_main->mEditSpelling));
    // The fake is handed in before the command runs, so the check never touches the engine's
    // dictionary.
    m_dialog->SetDictionary(&m_dictionary);
    ScriptedUiDialogs dialogs;
    bool checked = false;
    // This runs while the window shows the dialog modally, so every step below happens with the
    // dialog open.
    dialogs.OnModal = [&](QDialog &shown) {
        ASSERT_EQ(&shown, m_dialog);
        EXPECT_EQ(shown.windowTitle(), "Tarvel - Check Spelling");
        // Showing the dialog only marks the check as pending. The idle pass on the next line is
        // what starts it and runs it to the first unknown word.
        EXPECT_TRUE(m_dialog->CheckPending);
        m_main->OnIdleEvent();
        EXPECT_FALSE(m_dialog->CheckPending);
        EXPECT_EQ(m_dialog->MainMesgLbl->text(), "Not Found:");
        EXPECT_EQ(m_dialog->CurrentWordLbl->text(), "Blorp");
        EXPECT_EQ(m_dialog->LocationLbl->text(), "Title");
        EXPECT_EQ(m_dialog->MemoLbl->text(), "Whole title");
        EXPECT_EQ(m_dialog->LocationLbl2->text(), "");
        EXPECT_EQ(m_dialog->ContextMemo->textCursor().selectedText(), "Blorp");
        EXPECT_EQ(m_dialog->WordEdit->text(), "Blorp");
        // While the check is paused on a word, Change stays disabled until the word is edited, and
        // Resume and Stop are disabled too.
        for (QPushButton *b :
             {m_dialog->AddBtn, m_dialog->IgnoreBtn, m_dialog->IgnoreAllBtn, m_dialog->OKBtn})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        for (QPushButton *b : {m_dialog->ChangeBtn, m_dialog->ResumeBtn, m_dialog->StopBtn})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

        // Typing enables Change; the title field and the document take the change.
        m_dialog->WordEdit->setText("Bold");
        // QLineEdit::setText does not emit textEdited, so the signal is raised by hand to act as
        // typing.
        emit m_dialog->WordEdit->textEdited("Bold");
        ASSERT_TRUE(m_dialog->ChangeBtn->isEnabled());
        m_dialog->ChangeBtn->click();
        EXPECT_EQ(m_main->TitleEd->text(), "A Bold puzzle");
        EXPECT_EQ(Doc().controls().PuzzleTitle, "A Bold puzzle");
        EXPECT_TRUE(m_main->IsModified());

        // After Change the check goes on by itself to the next unknown word, the first word-list
        // entry.
        EXPECT_EQ(m_dialog->CurrentWordLbl->text(), "CATT");
        EXPECT_EQ(m_dialog->LocationLbl->text(), "Your Words & Clues # 1");
        EXPECT_EQ(m_dialog->LocationLbl2->text(), "Used at 12 Down");
        EXPECT_EQ(m_dialog->LocationLbl2->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Ignoring CATT leaves only known words, so the check runs to its end.
        m_dialog->IgnoreBtn->click();
        EXPECT_EQ(m_dialog->MainMesgLbl->text(), "Spell Check Completed.");
        EXPECT_EQ(m_dialog->LocationLbl->text(), "End.");
        EXPECT_EQ(m_dialog->LocationLbl2->text(), "");
        EXPECT_EQ(m_dialog->CurrentWordLbl->text(), "");
        checked = true;
        m_dialog->OKBtn->click();
    };
    // The dialog is shown modally, so this returns only after OK closes it.
    m_main->mEditSpelling->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dialogs.Asked.contains("modal: SpellingDlg"));
    // Closing the dialog destroys the dictionary exactly once, and no lookup happens before Create
    // or after Destroy.
    EXPECT_EQ(m_dictionary.Destroys, 1);
    EXPECT_EQ(m_dictionary.AskedWhileStopped, 0);
}

TEST_F(SpellingWindowTest, ClosingDuringACheckStopsItBeforeTheDictionaryGoes)
{
    // This adds 50 entries of 9 known words each, so the check has far more than 20 words to look
    // up.
    for (int i = 0; i < 50; ++i)
        m_main->ClueEditor->AddEntry("CAT\tA feline pet a canine pet a dog");
    m_main->TitleEd->setText("A puzzle");
    m_main->TitleEdChange();
    // The fixture's CATT entry and the new title leave no unknown word, so only closing the dialog
    // can end the check early.
    m_dictionary.Known << "catt";
    m_dialog->SetDictionary(&m_dictionary);
    m_dialog->RefreshIntervalMs = 0; // events get in after every word
    // The user closes the window (Escape, the title bar) in the middle of the check.
    m_dictionary.OnAsk = [this](int asked) {
        // The close is queued rather than called inside Contains. It takes effect when the check
        // next lets events in, which happens right after this word because the refresh interval is
        // zero.
        if (asked == 20)
            QMetaObject::invokeMethod(m_dialog, "reject", Qt::QueuedConnection);
    };
    ScriptedUiDialogs dialogs;
    dialogs.OnModal = [&](QDialog &) {
        m_main->OnIdleEvent();
        EXPECT_FALSE(m_dialog->isVisible());
    };
    m_main->mEditSpelling->trigger();
    // The check ended where the window closed: no word was reported after it.
    EXPECT_EQ(m_dictionary.Asked, 20);
    EXPECT_TRUE(m_dialog->Check().StopRequested());
    EXPECT_EQ(m_dialog->Check().NotFoundWord(), "");
    EXPECT_EQ(m_dictionary.Destroys, 1);
    EXPECT_EQ(m_dictionary.AskedWhileStopped, 0);
    EXPECT_FALSE(m_dialog->Check().Running());
}

TEST_F(SpellingWindowTest, ADictionaryThatCannotBeLoadedIsSaidInsteadOfAnEmptyDialog)
{
    // The program folder of the fixture has no dictionary files: the engine's dictionary fails.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    dialogs.OnModal = [&](QDialog &) {
        m_main->OnIdleEvent();
        EXPECT_TRUE(m_dialog->MainMesgLbl->isVisible());
        EXPECT_EQ(m_dialog->MainMesgLbl->text(), "The spelling dictionary could not be loaded.");
        EXPECT_EQ(m_dialog->CurrentWordLbl->text(), "");
        for (QPushButton *b : {m_dialog->AddBtn, m_dialog->ChangeBtn, m_dialog->IgnoreBtn,
                               m_dialog->IgnoreAllBtn, m_dialog->ResumeBtn, m_dialog->StopBtn})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(m_dialog->OKBtn->isEnabled());
    };
    // The theme page's link opens the same dialog. No dictionary is set, so the engine's own one
    // is used and fails here.
    m_main->ThemeCheckSpellingLnkClick();
    EXPECT_TRUE(dialogs.Asked.contains("modal: SpellingDlg"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

} // namespace
