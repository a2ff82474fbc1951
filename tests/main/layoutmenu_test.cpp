// The Layout && Fonts menu and the other ways into the layout dialog: each opens the tab its
// caption names; "Redo Auto-Layout Now" asks first while the expert is switched off.
#include "mainwindowtest.h"

#include "autolayout.h"
#include "doccontrols.h"
#include "document.h"
#include "layoutdlg.h"
#include "uidialogs.h"
#include "windowstate.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

// Checks the ways into the layout dialog from the main window: the tab text taken from each menu
// caption, each menu action opening its tab, and Redo Auto-Layout Now, which asks first while the
// expert is off and otherwise lays out an opened puzzle with no boxes. ScriptedUiDialogs
// intercepts modal dialogs and ScriptedPrompter answers message boxes, so nothing blocks.
TEST(LayoutMenuTest, TabTextOfACaption)
{
    // A caption loses its single ampersand and its trailing " ...", keeps a doubled "&&", and
    // drops a trailing "Grid": "&Puzzle Grid ..." gives "Puzzle".
    const struct {
        const char *caption, *tab;
    } cases[] = {
        {"&Puzzle Grid ...", "Puzzle"},
        {"&Margin && Border ...", "Margin && Border"},
        {"Clue Te&xt ...", "Clue Text"},
        {"&Configure Auto-Layout Expert ...", "Configure Auto-Layout Expert"},
        {"&Solution Grid ...", "Solution"},
        {"&Word Bank ...", "Word Bank"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMainFm::LayoutTabTextOfCaption(QString::fromLatin1(c.caption)),
                  QString::fromLatin1(c.tab));
}

TEST_F(MainWindowTest, LayoutItemsOpenTheirTabs)
{
    TMainFm *window = makeWindow();
    ScriptedUiDialogs dialogs;
    QString shownTab;
    // Instead of running the dialog, the hook records which tab is current when it would have been
    // shown modally.
    dialogs.OnModal = [&](QDialog &form) {
        if (auto *layout = qobject_cast<TLayoutDlg *>(&form))
            shownTab = layout->LayoutPgCtl()->tabText(layout->LayoutPgCtl()->currentIndex());
    };
    const struct {
        const char *item, *tabStart;
    } cases[] = {
        {"mLayoutMargin", "Margin"},         {"mLayoutPuzzle", "Puzzle"},
        {"mLayoutTitle", "Title"},           {"mLayoutWordBank", "Word Bank"},
        {"mCluesFont", "Clue Text"},         {"mCluesColumns", "Clue Columns"},
        {"mGridChangeSolution", "Solution"}, {"mLayoutConfigure", "Auto-Layout"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        auto *item = window->findChild<QAction *>(QLatin1String(c.item));
        ASSERT_NE(item, nullptr);
        shownTab.clear();
        item->trigger();
        EXPECT_TRUE(shownTab.startsWith(QLatin1String(c.tabStart))) << shownTab.toStdString();
    }
}

TEST_F(MainWindowTest, RedoAutoLayoutAsksWhileTheExpertIsOff)
{
    TMainFm *window = makeWindow();
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    // Both the checkbox and the document switch are turned off, so the action sees the expert as
    // disabled.
    window->AutoLayoutCB->setChecked(false);
    Doc().controls().AutoLayout = false;
    prompter.answers = {Prompter::No};
    // Answering No ends it with no dialog opened; the second trigger answers Yes and the layout
    // dialog opens modally.
    window->mLayoutDoAutoLayoutNow->trigger();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(
        prompter.lastText().startsWith(QStringLiteral("The Auto-Layout Expert is currently disabled.")));
    EXPECT_TRUE(dialogs.Asked.isEmpty());

    prompter.answers = {Prompter::Yes};
    window->mLayoutDoAutoLayoutNow->trigger();
    EXPECT_EQ(dialogs.Asked, QStringList{QStringLiteral("modal: LayoutDlg")});
}

TEST_F(MainWindowTest, RedoAutoLayoutLaysTheOpenPuzzleOut)
{
    const QString puzzle = QStringLiteral(TRV_TEST_DATA) + "/layout/puzzle15.trv";
    TMainFm *window = makeWindow();
    ScriptedPrompter prompter;
    window->SetAutoClueSymmetrical(false);
    window->SetAutoClueFreeform(false);
    Doc().window().MainFormReady = true;
    window->ReadPuzzleFile(puzzle);
    window->AfterPuzzleOpened(puzzle);
    // click toggles the box, so it is clicked only when unchecked to end up with the expert
    // switched on.
    if (!window->AutoLayoutCB->isChecked())
        window->AutoLayoutCB->click();
    ASSERT_TRUE(Doc().controls().AutoLayout);

    window->mLayoutDoAutoLayoutNow->trigger();
    // The run is read back through LastAutoLayoutRun: the puzzle fitted after at least one trial,
    // and no box was raised.
    EXPECT_EQ(LastAutoLayoutRun().Outcome, TAutoLayoutOutcome::Fitted);
    EXPECT_GT(LastAutoLayoutRun().Trials, 0);
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    Doc().window().MainFormReady = false;
}
