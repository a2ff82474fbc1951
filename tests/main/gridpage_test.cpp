// The grid page: the puzzle type and its question, the grid size by every route, the symmetry
// controls and dialog, the display flags' menu items, the removed-cell colour and the word-slot
// histogram's mouse.
#include "layoutsettings.h"
#include "mainwindowtest.h"
#include "valuetext.h"

#include "checkpts.h"
#include "cluesedit.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "myoverrides.h"
#include "pataux.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "sizefm.h"
#include "symmetrymodesdlg.h"
#include "trv600.h"
#include "uidialogs.h"
#include "wordlistaccess.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// A small puzzle with horizontal symmetry, five cells wide. Two-letter words and hot spots are on,
// and it has two slots of 3 letters, two of 4 and one of 5.
const QString kGarden = QStringLiteral(TRV_TEST_DATA) + "/main/garden.trv";
// Both messages are matched character for character, double spaces included.
const QString kSaveQuestion = QStringLiteral("The current puzzle is unsaved.  Do you want to save it?");
const QString kSizeRefused = QStringLiteral("The maximum  temp puzzle size is 51 x 51.");

// Press and release carry the left button; a move carries none. Only a press reports the button as
// held. The global position comes from mapToGlobal, so local and global points agree.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Goes through raw mouse events at the centre rather than QAbstractButton::click, so the button's
// own mouse handling runs.
void clickWithMouse(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    sendMouse(widget, QEvent::MouseButtonPress, centre);
    sendMouse(widget, QEvent::MouseButtonRelease, centre);
}

// A Qt button clicks when Space is released, so both the press and the release are sent.
void pressSpace(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(widget, &release);
}

// A size entry turns its text red when its value is not a valid grid dimension.
bool isRed(const QSpinBox *entry) { return entry->palette().color(QPalette::Text) == QColor(Qt::red); }

class GridPageTest : public MainWindowTest
{
protected:
    // The document's controls are shared, so they are reset after the base SetUp.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Doc().controls() = TDocumentControls(); // no display flags left over from an earlier window
    }

    /** A ready window of the start-up type, a new 15 x 15 puzzle. */
    TMainFm *startWith(bool symmetrical)
    {
        // The ini flags pick the start-up type: SetupTight for symmetrical, SetupLoose for
        // freeform.
        writeFile(programFile("trv.ini"),
                  symmetrical ? "SetupTight=T\r\nSetupLoose=F\r\n" : "SetupTight=F\r\nSetupLoose=T\r\n");
        TMainFm *window = makeReadyWindow();
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    TMainFm *openGarden()
    {
        TMainFm *window = makeReadyWindow(kGarden);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    // prompter.boxes collects each message shown, and prompter.answers supplies the replies in
    // order. dialogs.OnModal drives each modal dialog, dialogs.Asked logs what was opened, and
    // dialogs.Colors supplies colour dialog results.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
};

// ---- Puzzle type ------------------------------------------------------------------------------

TEST_F(GridPageTest, ChoosingTheCurrentTypeAsksNothingAndTakesNoUndoStep)
{
    TMainFm *window = openGarden();
    // Makes the work unsaved, so a real type change would have to ask about saving.
    window->CheckBoxUncrossed->click(); // unsaved work
    ASSERT_TRUE(window->IsModified());
    const int undo = UndoCount();
    // Three routes all choose the symmetrical type the garden already has.
    const std::function<void()> routes[] = {
        [window] { window->TightRB->click(); },
        [window] { window->mGridSymmetrical->trigger(); },
        [window] { window->ChangePuzzleType(1); },
    };
    for (const auto &route : routes) {
        route();
        EXPECT_TRUE(prompter.boxes.isEmpty());
        EXPECT_EQ(UndoCount(), undo);
        EXPECT_TRUE(window->TightRB->isChecked());
        EXPECT_TRUE(window->mGridSymmetrical->isChecked());
        EXPECT_FALSE(window->mGridFreeform->isChecked());
        EXPECT_EQ(TRVGetWidth(), 5);
    }
}

TEST_F(GridPageTest, CancelOrAnUnsavedYesKeepsTheType)
{
    // Yes runs Save As, which saves nothing here (its file dialog is cancelled): the puzzle is
    // still unsaved, so nothing may be dropped.
    for (const Prompter::Button answer : {Prompter::Cancel, Prompter::Yes}) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(int(answer) * 10 + byMenu);
            TMainFm *window = openGarden();
            window->CheckBoxUncrossed->click();
            const int undo = UndoCount();
            prompter.boxes.clear();
            // One queued answer; exactly one save question must appear.
            prompter.answers = {answer};
            if (byMenu)
                window->mGridFreeform->trigger();
            else
                window->LooseRB->click();
            ASSERT_EQ(prompter.boxes.size(), 1);
            EXPECT_EQ(prompter.boxes[0].text, kSaveQuestion);
            EXPECT_FALSE(Doc().puzzle().FreeformMode);
            EXPECT_TRUE(window->TightRB->isChecked());
            EXPECT_FALSE(window->LooseRB->isChecked());
            EXPECT_FALSE(window->mGridFreeform->isChecked());
            EXPECT_EQ(UndoCount(), undo);
            EXPECT_EQ(TRVGetWidth(), 5);
            EXPECT_TRUE(window->IsModified());
        }
    }
}

// A new symmetrical puzzle gets Kaleidoscope symmetry, both slot flags, and notebook page 3 shown.
TEST_F(GridPageTest, FreeformAndBackRestoresTheSymmetricalModeAndFlags)
{
    TMainFm *window = startWith(true);
    window->SymKaleidoscopeSpBtn->click();
    window->CheckBoxUncrossed->click();
    window->CheckBoxTwoLetter->click();
    window->ShowNotebookPage(3);
    const int undo = UndoCount();

    // Answering No to the save question lets the switch go ahead. It takes one undo step, clears
    // symmetry to mode 0, and clears and disables the flags.
    prompter.answers = {Prompter::No};
    window->LooseRB->click();
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_TRUE(window->mGridFreeform->isChecked());
    EXPECT_EQ(TRVGetSymMode(), 0);
    EXPECT_TRUE(window->SymNoneSpBtn->isChecked());
    for (QCheckBox *box : {window->CheckBoxUncrossed, window->CheckBoxTwoLetter, window->ShowHotSpotsCB})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QAction *item : {window->mViewBlindCells, window->mViewTwoLetterWords, window->mViewHotSpots}) {
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
    // Freeform's pages: no other-clues tab (the page that showed it went back to the first),
    // no rejected words, the freeform size panel.
    const int otherClues = window->MainNotebookPages->indexOf(window->tsOtherClues);
    EXPECT_FALSE(window->MainNotebookPages->isTabVisible(otherClues));
    EXPECT_EQ(window->MainNotebookPages->currentIndex(), 0);
    EXPECT_FALSE(window->GlueRejectWordsMemo->isVisible());
    EXPECT_FALSE(window->mGridEditingSymmetryMode->isEnabled());
    EXPECT_TRUE(window->LoosePatternPnl->isVisibleTo(window->tsGrid));
    // The new freeform puzzle starts unmodified.
    EXPECT_FALSE(window->IsModified());

    // A freeform build sets the type up again; the symmetrical settings stay put aside.
    window->SwitchToFreeform(false, true);

    // The count stays at 1, so no new question was asked. Kaleidoscope, both flags and the
    // symmetrical pages all come back.
    window->TightRB->click();
    EXPECT_EQ(prompter.boxes.size(), 1); // nothing was unsaved
    EXPECT_FALSE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(TRVGetSymMode(), 6);
    EXPECT_TRUE(window->SymKaleidoscopeSpBtn->isChecked());
    EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Kaleidoscope (8)");
    EXPECT_TRUE(window->CheckBoxUncrossed->isChecked());
    EXPECT_TRUE(window->CheckBoxTwoLetter->isChecked());
    EXPECT_TRUE(window->mViewBlindCells->isChecked());
    EXPECT_TRUE(window->mViewTwoLetterWords->isEnabled());
    EXPECT_TRUE(window->MainNotebookPages->isTabVisible(otherClues));
    EXPECT_TRUE(window->GlueRejectWordsMemo->isVisible());
    EXPECT_FALSE(window->LoosePatternPnl->isVisibleTo(window->tsGrid));
}

TEST_F(GridPageTest, ASwitchThatKeepsTheWordsLeavesThemUnsaved)
{
    TMainFm *window = startWith(true);
    // The word is marked saved and the puzzle flag cleared, so the document starts unmodified.
    Doc().clues().WordList->AddEntry(QStringLiteral("MOUSE\tA small rodent"));
    Doc().clues().WordList->MarkSaved();
    Doc().status().PuzzleModified = false;
    ASSERT_FALSE(window->IsModified());
    // The switch asks nothing and carries the word into the clue editor. Because the words were
    // kept, the document is then modified.
    window->LooseRB->click();
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_EQ(window->ClueEditor->GetWord(0), "MOUSE");
    EXPECT_TRUE(window->IsModified()); // closing now asks about the words
}

// ---- Size -------------------------------------------------------------------------------------

TEST_F(GridPageTest, EveryResizeRouteTakesOneUndoStepPerRealResize)
{
    enum Route {
        Mouse,
        Keyboard,
        List,
        Custom
    };
    // Only a real resize takes an undo step. Invalid sizes typed into the entries show one refusal
    // message. In the custom dialog, OK refuses them with no message, and the dialog is cancelled
    // instead. 52 rows is above the 51 limit.
    const struct Case {
        const char *name;
        Route route;
        int columns, rows; // typed into the entries or the custom dialog
        QString item;      // the size list's item (List)
        int undoSteps;
        int messages;
        int width, height; // the engine's grid afterwards
    } cases[] = {
        {"mouse, same size", Mouse, 15, 15, {}, 0, 0, 15, 15},
        {"mouse, 0 columns", Mouse, 0, 15, {}, 0, 1, 15, 15},
        {"mouse, 52 rows", Mouse, 15, 52, {}, 0, 1, 15, 15},
        {"mouse, refused by the engine", Mouse, -5, 10, {}, 0, 1, 15, 15},
        {"mouse, 10 x 12", Mouse, 10, 12, {}, 1, 0, 10, 12},
        {"keyboard, same size", Keyboard, 15, 15, {}, 0, 0, 15, 15},
        {"keyboard, 0 columns", Keyboard, 0, 15, {}, 0, 1, 15, 15},
        {"keyboard, 52 rows", Keyboard, 15, 52, {}, 0, 1, 15, 15},
        {"keyboard, refused by the engine", Keyboard, -5, 10, {}, 0, 1, 15, 15},
        {"keyboard, 10 x 12", Keyboard, 10, 12, {}, 1, 0, 10, 12},
        {"list, same size", List, 0, 0, "15 x 15 (standard size)", 0, 0, 15, 15},
        {"list, 9 x 9", List, 0, 0, "9 x 9", 1, 0, 9, 9},
        {"custom, same size", Custom, 15, 15, {}, 0, 0, 15, 15},
        {"custom, 0 columns", Custom, 0, 15, {}, 0, 0, 15, 15},
        {"custom, 52 rows", Custom, 15, 52, {}, 0, 0, 15, 15},
        {"custom, 20 x 30", Custom, 20, 30, {}, 1, 0, 20, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // List and Custom start symmetrical. Mouse and Keyboard start freeform and pick fixed
        // sizing, so the entries and the apply button are in use.
        TMainFm *window = startWith(c.route == List || c.route == Custom);
        if (c.route == Mouse || c.route == Keyboard)
            window->SizeFixedRB->click();
        prompter.boxes.clear();
        const int undo = UndoCount();
        switch (c.route) {
        case Mouse:
        case Keyboard:
            window->ColCountSpEd->setValue(c.columns);
            window->RowCountSpEd->setValue(c.rows);
            // The entries turn red exactly when a value fails IsValidGridDimension, before
            // anything is applied.
            EXPECT_EQ(isRed(window->ColCountSpEd), !IsValidGridDimension(c.columns));
            EXPECT_EQ(isRed(window->RowCountSpEd), !IsValidGridDimension(c.rows));
            if (c.route == Mouse)
                clickWithMouse(window->ApplySizeBtn);
            else
                pressSpace(window->ApplySizeBtn);
            break;
        case List: window->PuzzleSizeCmBxChange(window->PuzzleSizeCmBx->findText(c.item)); break;
        case Custom: {
            bool okRefused = false;
            dialogs.OnModal = [&](QDialog &dialog) {
                auto *form = qobject_cast<TSizeFm *>(&dialog);
                ASSERT_NE(form, nullptr);
                form->ColCountSpEd->setValue(c.columns);
                form->RowCountSpEd->setValue(c.rows);
                form->OKBtn->click();
                okRefused = form->isVisible(); // then the dialog is cancelled
            };
            // The last list item opens the custom size dialog. If the dialog is still visible
            // after OK, the size was refused.
            window->PuzzleSizeCmBxChange(window->PuzzleSizeCmBx->count() - 1);
            dialogs.OnModal = {};
            // value() gives an empty string when nothing was logged, so the check fails rather
            // than crashing.
            EXPECT_EQ(dialogs.Asked.value(dialogs.Asked.size() - 1), "modal: SizeFm");
            EXPECT_EQ(okRefused, !IsValidGridDimension(c.columns) || !IsValidGridDimension(c.rows));
            break;
        }
        }
        EXPECT_EQ(UndoCount() - undo, c.undoSteps);
        EXPECT_EQ(boxesWithText(prompter, kSizeRefused), c.messages);
        EXPECT_EQ(TRVGetWidth(), c.width);
        EXPECT_EQ(TRVGetHeight(), c.height);
        // The program's size and every size control agree with the engine.
        EXPECT_EQ(Doc().puzzle().Columns, c.width);
        EXPECT_EQ(Doc().puzzle().Rows, c.height);
        EXPECT_EQ(window->ColCountSpEd->value(), c.width);
        EXPECT_EQ(window->RowCountSpEd->value(), c.height);
        int listColumns = 0, listRows = 0;
        // Reads the list's shown text back as a size, so "9 x 9" gives 9 and 9.
        ParseSizeSpec(window->PuzzleSizeCmBx->currentText(), &listColumns, &listRows);
        EXPECT_EQ(listColumns, c.width);
        EXPECT_EQ(listRows, c.height);
        // Undoing a real resize brings back the 15 x 15 grid and the entries.
        if (c.undoSteps == 1) {
            UndoCheckPoint();
            EXPECT_EQ(TRVGetWidth(), 15);
            EXPECT_EQ(TRVGetHeight(), 15);
            EXPECT_EQ(window->ColCountSpEd->value(), 15);
        }
    }
}

// ---- Symmetry ---------------------------------------------------------------------------------

TEST_F(GridPageTest, SymmetryControlsFollowTheEngineWhateverTheTool)
{
    TMainFm *window = openGarden();
    // With the pattern tool down or up, setting mode 2 in the engine shows Spiral and pattern
    // cursor 6, and leaves the tool button as it was. Mode 9 is not a mode, so the display keeps
    // Spiral.
    for (const bool toolDown : {false, true}) {
        SCOPED_TRACE(toolDown);
        window->PatternEditSpBtn->setChecked(toolDown);
        TRVSetSymMode(2);
        window->UpdateSymmetryButtons();
        EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Spiral (4)");
        EXPECT_TRUE(window->SymSpiralSpBtn->isChecked());
        EXPECT_EQ(window->PatternCursor, 6);
        EXPECT_EQ(window->PatternEditSpBtn->isChecked(), toolDown);
        TRVSetSymMode(9); // no mode: nothing changes
        window->UpdateSymmetryButtons();
        EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Spiral (4)");
        EXPECT_TRUE(window->SymSpiralSpBtn->isChecked());
    }

    window->PatternEditSpBtn->setChecked(false);
    Doc().status().PuzzleModified = false;
    // A symmetry button sets mode 3, presses the pattern tool and modifies the document.
    window->SymVerticalSpBtn->click();
    EXPECT_EQ(TRVGetSymMode(), 3);
    EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Vertical");
    EXPECT_TRUE(window->PatternEditSpBtn->isChecked());
    EXPECT_TRUE(window->IsModified());
}

TEST_F(GridPageTest, SymmetryDialogShowsAndSetsTheMode)
{
    TMainFm *window = openGarden(); // Horizontal
    bool shownChecked = false;
    // Checks that the dialog opens on Horizontal. A release on the kaleidoscope image ticks its
    // radio, and OK applies mode 6.
    dialogs.OnModal = [&](QDialog &dialog) {
        auto *modes = qobject_cast<TSymmetryModesDlg *>(&dialog);
        ASSERT_NE(modes, nullptr);
        shownChecked = modes->HorizontalRB->isChecked();
        sendMouse(modes->KaleidoscopeImage, QEvent::MouseButtonRelease, QPoint(5, 5));
        EXPECT_TRUE(modes->KaleidoscopeRB->isChecked());
        modes->OKBtn->click();
    };
    window->mGridEditingSymmetryMode->trigger();
    EXPECT_EQ(dialogs.Asked.value(dialogs.Asked.size() - 1), "modal: SymmetryModesDlg");
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(TRVGetSymMode(), 6);
    EXPECT_EQ(window->CurrentSymModeLabel->text(), "  Kaleidoscope (8)");
    EXPECT_TRUE(window->SymKaleidoscopeSpBtn->isChecked());
    EXPECT_TRUE(window->PatternEditSpBtn->isChecked());
    EXPECT_TRUE(window->IsModified());

    // Cancel changes nothing, whatever was picked.
    dialogs.OnModal = [](QDialog &dialog) {
        auto *modes = qobject_cast<TSymmetryModesDlg *>(&dialog);
        modes->NoSymmetryRB->setChecked(true);
        modes->CancelBtn->click();
    };
    // The dialog can also be opened from the page's button.
    window->ChangeSymModeBtn->click();
    EXPECT_EQ(TRVGetSymMode(), 6);
    EXPECT_TRUE(window->SymKaleidoscopeSpBtn->isChecked());
}

// ---- Display flags and the removed-cell colour ------------------------------------------------

TEST_F(GridPageTest, ViewMenuFlagItemsFollowAndToggleTheirBoxes)
{
    TMainFm *window = openGarden(); // two-letter words and hot spots on
    EXPECT_FALSE(window->mViewBlindCells->isChecked());
    EXPECT_TRUE(window->mViewTwoLetterWords->isChecked());
    EXPECT_TRUE(window->mViewHotSpots->isChecked());
    const struct {
        QAction *item;
        QCheckBox *box;
        // Points at the document flag that each item and box must match.
        const bool *flag;
    } flags[] = {
        {window->mViewBlindCells, window->CheckBoxUncrossed, &Doc().controls().FlagOneLetterSlots},
        {window->mViewTwoLetterWords, window->CheckBoxTwoLetter, &Doc().controls().FlagTwoLetterSlots},
        {window->mViewHotSpots, window->ShowHotSpotsCB, &Doc().controls().ShowHotSpots},
    };
    for (const auto &f : flags) {
        SCOPED_TRACE(f.item->objectName().toStdString());
        const bool before = f.box->isChecked();
        // Each item is triggered twice, flipping to the opposite state and back. Box, flag and
        // item must agree each time.
        for (const bool expected : {!before, before}) {
            f.item->trigger();
            EXPECT_EQ(f.box->isChecked(), expected);
            EXPECT_EQ(*f.flag, expected);
            EXPECT_EQ(f.item->isChecked(), expected);
        }
    }
    // A box clicked on the page ticks its item too.
    window->CheckBoxUncrossed->click();
    EXPECT_TRUE(window->mViewBlindCells->isChecked());
}

TEST_F(GridPageTest, RemovedCellColourComesFromTheListOrTheColourDialog)
{
    TMainFm *window = startWith(false);
    QComboBox *list = window->BlockColorCmBx;
    // Sets the index and emits activated, as a user pick would.
    auto choose = [list](int item) {
        list->setCurrentIndex(item);
        emit list->activated(item);
    };
    choose(4);
    // Item 4 gives mid grey, and BlockedCellColor keeps the item's index. Item 0 takes the page
    // colour.
    EXPECT_EQ(Doc().settings().RemovedCellColor, 0x808080);
    EXPECT_EQ(Doc().settings().BlockedCellColor, 4);
    EXPECT_TRUE(window->IsModified());
    choose(0);
    EXPECT_EQ(Doc().settings().RemovedCellColor, Doc().prefs().PageColor);

    dialogs.Colors = {0x123456};
    // Item 6 opens the colour dialog and takes the colour it returns.
    choose(6);
    EXPECT_EQ(dialogs.Asked.value(dialogs.Asked.size() - 1), "color");
    EXPECT_EQ(Doc().settings().RemovedCellColor, 0x123456);
    EXPECT_EQ(Doc().settings().BlockedCellColor, 6);

    choose(5);
    choose(6); // the colour dialog cancelled: black stays, and the list says so
    EXPECT_EQ(Doc().settings().RemovedCellColor, 0);
    EXPECT_EQ(list->currentIndex(), 5);

    // Without a sender only the colour is set.
    Doc().status().PuzzleModified = false;
    list->setCurrentIndex(1);
    // With a null sender, item 1's colour is set, but the document stays unmodified.
    window->BlockColorCmBxChange(nullptr);
    EXPECT_EQ(Doc().settings().RemovedCellColor, 0xEFEFEF);
    EXPECT_FALSE(window->IsModified());
}

// ---- Word-slot histogram ----------------------------------------------------------------------

TEST_F(GridPageTest, PressingALengthMarksItsSlotsUntilTheRelease)
{
    TMainFm *window = openGarden(); // slots: two of 3 letters, two of 4, one of 5
    // Page 2 shows the histogram; events are processed so the box is laid out before the mouse is
    // sent.
    window->ShowNotebookPage(2);
    QCoreApplication::processEvents();
    QWidget *box = window->PaintBoxWS;
    // Works out to y 50, the row the five-letter bar is drawn in.
    const int fiveLetters = 18 + 7 * 4 + 4;
    sendMouse(box, QEvent::MouseButtonPress, QPoint(60, fiveLetters));
    // The only five-letter slot, WINGS, has five cells marked. The release clears them.
    EXPECT_EQ(CurrentSlotMarks().size(), 5); // WINGS
    sendMouse(box, QEvent::MouseButtonRelease, QPoint(60, fiveLetters));
    EXPECT_TRUE(CurrentSlotMarks().isEmpty());

    // The hand shows over a bar (5 letters: one slot, bar end 50) and its length text only.
    const struct {
        QPoint at;
        bool hand;
    } cases[] = {{{52, fiveLetters}, true}, {{53, fiveLetters}, false}, {{10, 26}, true}, {{200, 26}, false}};
    for (const auto &c : cases) {
        // The trace is x times 1000 plus y, so (52,50) shows as 52050.
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        sendMouse(box, QEvent::MouseMove, c.at);
        EXPECT_EQ(box->cursor().shape() == Qt::PointingHandCursor, c.hand);
    }
}

// ---- Clear Grid ---------------------------------------------------------------------------------

TEST_F(GridPageTest, ClearGridOpensEveryCellTurnsHotSpotsOffAndUndoesAsClearPattern)
{
    TMainFm *window = startWith(true);
    // Symmetry places the partner block too, so the clear has several blocks to open.
    TRVSetCell(3, 3, 1); // a block and its partner
    window->ShowHotSpotsCB->click();
    ASSERT_TRUE(window->ShowHotSpotsCB->isChecked());
    const int undo = UndoCount();

    window->ClearPatternBtnClick();

    // Value 2 is the open cell here. Every cell must hold it, the hot spot box, flag and engine
    // setting must all be off, and there must be one "clear pattern" undo step with no question
    // asked.
    for (int r = 1; r <= TRVGetHeight(); ++r)
        for (int c = 1; c <= TRVGetWidth(); ++c)
            ASSERT_EQ(TRVGetCell(c, r), 2) << c << "," << r;
    EXPECT_FALSE(window->ShowHotSpotsCB->isChecked());
    EXPECT_FALSE(Doc().controls().ShowHotSpots);
    EXPECT_EQ(TRVGetShowHotSpots(), 0);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_TRUE(UndoRedoState().UndoCaption.contains(QStringLiteral("clear pattern")))
        << UndoRedoState().UndoCaption.toStdString();
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

} // namespace
