// The window and the document meet: an opened file shows on every control that the puzzle file
// reads and writes, each user change there reaches the document, and undo and redo bring the
// controls back with the document.
#include "mainwindowtest.h"

#include "puzzlefiles.h"
#include "testsupport.h"

#include "checkpts.h"
#include "cluesedit.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "windowstate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

namespace {

// garden.trv is what the expected values below describe: a 5 x 5 symmetrical puzzle titled "Garden
// Friends" with horizontal symmetry.
const QString kGarden = QStringLiteral(TRV_TEST_DATA) + "/main/garden.trv";

// Types into a line edit as the keyboard would, so that its user-edit signal fires.
void typeText(QLineEdit *edit, const QString &text)
{
    // The field takes focus and its text is selected, so the first typed key replaces the whole
    // current text instead of adding to it.
    edit->setFocus();
    edit->selectAll();
    for (QChar c : text) {
        // The key code is 0 and only the event's text is set; the line edit inserts that text.
        // sendEvent delivers each key at once, so the text is in place when the function returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The current puzzle is written out through WritePuzzleToStrings and joined into one text, so a
// whole document can be compared before and after a change.
QString puzzleText()
{
    QStringList lines;
    WritePuzzleToStrings(lines);
    return lines.join("\n");
}

// The match is on a whole line, so "Columns=7" does not match a line such as "Columns=70".
bool hasLine(const QString &line)
{
    QStringList lines;
    WritePuzzleToStrings(lines);
    return lines.contains(line);
}

class DocumentControlsTest : public MainWindowTest
{
protected:
    // Each call makes a fresh window and opens garden.trv through ReadPuzzleFile and then
    // AfterPuzzleOpened, the same order the reopen at ReadPuzzleFile(saved) uses.
    TMainFm *openGarden()
    {
        TMainFm *window = makeWindow();
        // The test's program folder has no clue files, which commands that rebuild the clue
        // grids would report.
        window->SetAutoClueSymmetrical(false);
        window->SetAutoClueFreeform(false);
        // MainFormReady is set before the file is read; TearDown sets it back to false so the next
        // test does not start with it.
        Doc().window().MainFormReady = true;
        window->ReadPuzzleFile(kGarden);
        window->AfterPuzzleOpened(kGarden);
        return window;
    }
    void TearDown() override
    {
        Doc().window().MainFormReady = false;
        MainWindowTest::TearDown();
    }
};

TEST_F(DocumentControlsTest, StartUpTypeIsTheDocumentsType)
{
    for (const bool tight : {false, true}) {
        // trv.ini is written before makeWindow, with CRLF line endings, and the two keys always
        // disagree: T and F, or F and T.
        writeFile(programFile("trv.ini"),
                  tight ? "SetupTight=T\r\nSetupLoose=F\r\n" : "SetupTight=F\r\nSetupLoose=T\r\n");
        TMainFm *window = makeWindow();
        EXPECT_EQ(Doc().puzzle().FreeformMode, !tight);
        EXPECT_EQ(window->LooseRB->isChecked(), !tight);
        EXPECT_EQ(window->TightRB->isChecked(), tight);
        // A new window counts as unmodified whichever type it starts with.
        EXPECT_FALSE(window->IsModified());
    }
}

TEST_F(DocumentControlsTest, StoredWordBankChoiceIsTheNewPuzzles)
{
    // The stored value 1 must show as a ticked box and be written into the new puzzle as
    // "WordBankCB=T".
    programKey().setValue("WordBankCB", 1);
    TMainFm *window = makeWindow();
    EXPECT_TRUE(window->WordBankCB->isChecked());
    EXPECT_TRUE(hasLine("WordBankCB=T"));
}

TEST_F(DocumentControlsTest, OpenedFileShowsOnEveryControl)
{
    // The prompter records every message box, so an empty list shows that opening the file raised
    // none.
    ScriptedPrompter prompter;
    TMainFm *window = openGarden();
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(window->TitleEd->text(), "Garden Friends");
    EXPECT_EQ(window->SubtitleEd->text(), "A small puzzle about pets");
    EXPECT_TRUE(window->TightRB->isChecked());
    EXPECT_FALSE(window->LooseRB->isChecked());
    EXPECT_FALSE(Doc().puzzle().FreeformMode);
    // The test ties mode 4 to the Horizontal button and to the label text, which has two leading
    // spaces.
    EXPECT_EQ(TRVGetSymMode(), 4);
    EXPECT_TRUE(window->SymHorizontalSpBtn->isChecked());
    EXPECT_FALSE(window->SymStandardSpBtn->isChecked());
    EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Horizontal");
    EXPECT_TRUE(window->ShowHotSpotsCB->isChecked());
    EXPECT_TRUE(window->CheckBoxTwoLetter->isChecked());
    EXPECT_FALSE(window->CheckBoxUncrossed->isChecked());
    EXPECT_TRUE(window->WordBankCB->isChecked());
    EXPECT_FALSE(window->AutoLayoutCB->isChecked());
    EXPECT_TRUE(window->GlueRandomCB->isChecked());
    EXPECT_FALSE(window->ExchangeAcrossDownSpBtn->isChecked());
    EXPECT_EQ(window->PuzzleSizeCmBx->currentText(), "5 x 5");
    EXPECT_EQ(window->SBPage->text(), "Page 1");
    // Status bar texts are compared exactly, padding spaces included.
    EXPECT_EQ(window->SBWordslots->text(), "  5 Word slots  ");
    EXPECT_EQ(window->SBThemeWords->text(), "Puzzle contains 3 of your words.");
    EXPECT_EQ(window->SBThemeFits->text(), "3 are compatible");
    EXPECT_EQ(window->ClueEditor->GetSlotLabel(0), "1 A");
    EXPECT_FALSE(window->IsModified());
}

TEST_F(DocumentControlsTest, TypedTitleIsSavedAndUndoRedoBringItBack)
{
    ScriptedPrompter prompter;
    TMainFm *window = openGarden();
    typeText(window->TitleEd, "Birds");
    // Typing reaches Doc().controls() at once, before any save or focus change.
    EXPECT_EQ(Doc().controls().PuzzleTitle, "Birds");
    EXPECT_TRUE(window->IsModified());

    const QString saved = TestHome() + "/birds.trv";
    // The file is read back as CP1252 lines, the way puzzle files are stored.
    ASSERT_TRUE(SavePuzzleFile(saved));
    QStringList lines;
    ASSERT_TRUE(Cp1252::readTextLines(saved, &lines));
    EXPECT_TRUE(lines.contains("PuzzleTitle=Birds"));

    // Reopen over another title: the file's title comes back into the field.
    typeText(window->TitleEd, "Something else");
    // The modified flag is cleared by hand so that reopening raises no unsaved-work question; the
    // final check on empty boxes would fail otherwise.
    Doc().status().PuzzleModified = false;
    window->ReadPuzzleFile(saved);
    window->AfterPuzzleOpened(saved);
    EXPECT_EQ(window->TitleEd->text(), "Birds");
    EXPECT_TRUE(window->TightRB->isChecked());
    EXPECT_TRUE(window->SymHorizontalSpBtn->isChecked());

    // A command takes a snapshot, the title is typed after it: undo shows the snapshot's title
    // and button state, redo the newer ones.
    window->ExchangeAcrossDownSpBtn->click();
    EXPECT_TRUE(window->ExchangeAcrossDownSpBtn->isChecked());
    typeText(window->TitleEd, "Fish");
    // The exchange click took the snapshot while the title was still "Birds". Undo therefore shows
    // "Birds" with the exchange button up, and redo brings back "Fish" with the button down.
    UndoCheckPoint();
    EXPECT_EQ(window->TitleEd->text(), "Birds");
    EXPECT_FALSE(window->ExchangeAcrossDownSpBtn->isChecked());
    EXPECT_TRUE(window->ShowHotSpotsCB->isChecked());
    EXPECT_EQ(window->SBWordslots->text(), "  5 Word slots  ");
    RedoCheckPoint();
    EXPECT_EQ(window->TitleEd->text(), "Fish");
    EXPECT_TRUE(window->ExchangeAcrossDownSpBtn->isChecked());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
}

TEST_F(DocumentControlsTest, EveryUserChangeReachesTheDocument)
{
    struct Case {
        const char *name;
        std::function<void(TMainFm *)> change;
        QString line; // a line the written puzzle holds afterwards
    };
    // Each case changes one control of the freshly opened garden.trv. Its line must be absent
    // before the change and present after it. For example, garden has hot spots on, so clicking
    // the box must write "ShowHotSpots=F".
    const Case cases[] = {
        {"subtitle", [](TMainFm *w) { typeText(w->SubtitleEd, "Pets"); }, "PuzzleSubtitle=Pets"},
        {"every puzzle different", [](TMainFm *w) { w->GlueRandomCB->click(); }, "EveryPuzzleDifferent=F"},
        {"auto-layout", [](TMainFm *w) { w->AutoLayoutCB->click(); }, "AutoLayout=T"},
        {"word bank", [](TMainFm *w) { w->WordBankCB->click(); }, "WordBankCB=F"},
        {"blind cells", [](TMainFm *w) { w->CheckBoxUncrossed->click(); }, "FlagOneLetterSlots=T"},
        {"two-letter words", [](TMainFm *w) { w->CheckBoxTwoLetter->click(); }, "FlagTwoLetterSlots=F"},
        {"hot spots", [](TMainFm *w) { w->ShowHotSpotsCB->click(); }, "ShowHotSpots=F"},
        {"symmetry", [](TMainFm *w) { w->SymKaleidoscopeSpBtn->click(); },
         "SymmetryMode=Kaleidoscope (Eight-way)"},
        {"exchange", [](TMainFm *w) { w->ExchangeAcrossDownSpBtn->click(); }, "Exchanged=T"},
        {"fixed size", [](TMainFm *w) { w->SizeFixedRB->click(); }, "LooseAutoSize=F"},
        {"size list", [](TMainFm *w) { w->PuzzleSizeCmBxChange(1); }, "Columns=7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        // A fresh window and file for every case keeps the cases from depending on one another.
        TMainFm *window = openGarden();
        ASSERT_FALSE(window->IsModified());
        EXPECT_FALSE(hasLine(c.line));
        c.change(window);
        EXPECT_TRUE(window->IsModified());
        EXPECT_TRUE(hasLine(c.line));
        EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    }
}

TEST_F(DocumentControlsTest, ChangesWithASnapshotUndoToTheOpenedPuzzle)
{
    // Word bank, exchange, size and type each take an undo step; one undo gives back the
    // opened puzzle text and its controls.
    const std::function<void(TMainFm *)> changes[] = {
        [](TMainFm *w) { w->WordBankCB->click(); },
        [](TMainFm *w) { w->ExchangeAcrossDownSpBtn->click(); },
        [](TMainFm *w) { w->PuzzleSizeCmBxChange(1); },
        [](TMainFm *w) { w->LooseRB->click(); },
    };
    int step = 0;
    for (const auto &change : changes) {
        SCOPED_TRACE(step++);
        ScriptedPrompter prompter;
        TMainFm *window = openGarden();
        // The written puzzle text is kept as it was just after opening, so it can be compared once
        // the change has been undone.
        const QString opened = puzzleText();
        change(window);
        EXPECT_NE(puzzleText(), opened);
        UndoCheckPoint();
        EXPECT_EQ(puzzleText(), opened);
        // Whatever change ran, the controls must show garden's values again after the single undo.
        EXPECT_TRUE(window->WordBankCB->isChecked());
        EXPECT_FALSE(window->ExchangeAcrossDownSpBtn->isChecked());
        EXPECT_TRUE(window->TightRB->isChecked());
        EXPECT_TRUE(window->SymHorizontalSpBtn->isChecked());
        EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    }
}

TEST_F(DocumentControlsTest, TypeSwitchAsksAboutUnsavedWorkFirst)
{
    ScriptedPrompter prompter;
    TMainFm *window = openGarden();
    typeText(window->TitleEd, "Unsaved");
    // Cancel abandons the switch: the radio buttons, the mode, the width of 5 and the unsaved
    // title all stay as they were.
    prompter.answers = {Prompter::Cancel};
    window->LooseRB->click();
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(window->TightRB->isChecked());
    EXPECT_FALSE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(TRVGetWidth(), 5);
    EXPECT_EQ(window->TitleEd->text(), "Unsaved");

    // No means the work is not saved and the switch goes ahead. The freeform puzzle then has width
    // 15, mode 0, no hot spots, automatic size and an empty word-slot count.
    prompter.answers = {Prompter::No};
    window->LooseRB->click();
    EXPECT_TRUE(window->LooseRB->isChecked());
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(TRVGetWidth(), 15);
    EXPECT_EQ(TRVGetSymMode(), 0);
    EXPECT_TRUE(window->SymNoneSpBtn->isChecked());
    EXPECT_FALSE(window->ShowHotSpotsCB->isChecked());
    EXPECT_TRUE(window->SizeAutoRB->isChecked());
    EXPECT_TRUE(window->SBWordslots->text().isEmpty());
    EXPECT_TRUE(window->IsModified()) << "the word list was kept: it is still unsaved";

    // Back to symmetrical: the flags and the mode that freeform put aside return; a new puzzle
    // starts without hot spots.
    prompter.answers = {Prompter::No};
    // Returning to symmetrical brings back mode 4 and the two-letter flag, but hot spots stay off.
    window->TightRB->click();
    EXPECT_FALSE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(TRVGetSymMode(), 4);
    EXPECT_TRUE(window->SymHorizontalSpBtn->isChecked());
    EXPECT_TRUE(window->CheckBoxTwoLetter->isChecked());
    EXPECT_FALSE(window->ShowHotSpotsCB->isChecked());
}

TEST_F(DocumentControlsTest, SizeOverTheLimitIsRefused)
{
    ScriptedPrompter prompter;
    TMainFm *window = openGarden();
    window->SizeFixedRB->click();
    // The spin box maximum is raised so that it accepts 52, which leaves the refusal to
    // ApplySizeBtnClick alone.
    window->ColCountSpEd->setMaximum(99);
    window->ColCountSpEd->setValue(52);
    window->ApplySizeBtnClick();
    // The message is compared exactly, including its double space.
    EXPECT_EQ(prompter.lastText(), "The maximum  temp puzzle size is 51 x 51.");
    // The grid keeps its width of 5 after the refusal.
    EXPECT_EQ(TRVGetWidth(), 5);
}

} // namespace
