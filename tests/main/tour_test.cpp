// The quick tour: its pages, leaving it, the puzzle type it chooses and its pictures.
#include "mainwindowtest.h"

#include "document.h"
#include "puzzleinfo.h"
#include "tourdlg.h"
#include "uidialogs.h"
#include "windowview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <vector>

namespace {

// Delivers a left-button press at once through sendEvent, at (2, 2) in the widget's own
// coordinates and at the matching global point. No release follows, so only code that reacts to
// the press itself is exercised.
void press(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Both setup flags start false, so leaving the tour can be seen to set the loose one. The tour has
// eight pages, and two Next clicks from the first reach the page named Choose, at index 2.
TEST_F(MainWindowTest, TourPagesAndLeavingWithoutATypeChoosesFreeform)
{
    WindowView().SetupLoose = WindowView().SetupTight = false;
    int saved = 0;
    TTourHooks hooks;
    // Counts the calls so the test can check that leaving saves the preferences exactly once.
    hooks.SavePreferences = [&] { ++saved; };
    ScriptedPrompter prompter;
    TTourDlg tour(hooks);
    tour.show();
    EXPECT_EQ(tour.PageLbl->text(), QStringLiteral("Page 1 of 8"));
    // Back on the first page does not move. The prompter records the message text instead of
    // showing a box.
    tour.BackBtn->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("You are on the first page."));
    tour.NextBtn->click();
    tour.NextBtn->click();
    EXPECT_EQ(tour.TourNtBk->currentWidget()->objectName(), QStringLiteral("Choose"));
    tour.NextBtn->click(); // no type yet: the page stays
    EXPECT_EQ(tour.TourNtBk->currentIndex(), 2);
    EXPECT_TRUE(
        prompter.lastText().startsWith(QLatin1String("Please make a selection of one of the puzzle types.")));
    // Exit with no type chosen sets the loose (freeform) setup, clears the tight one, saves once
    // and closes the dialog as rejected.
    tour.ExitBtn->click();
    EXPECT_TRUE(WindowView().SetupLoose);
    EXPECT_FALSE(WindowView().SetupTight);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(tour.result(), int(QDialog::Rejected));
}

TEST_F(MainWindowTest, TourTypeChoiceAsksAboutUnsavedWorkFirst)
{
    // A modified freeform puzzle: choosing the tight type in the tour must first ask whether to
    // save. Cancelling must leave the radio buttons, the puzzle mode and both setup flags as they
    // were.
    TMainFm *window = makeReadyWindow();
    ASSERT_TRUE(Doc().puzzle().FreeformMode);
    WindowView().SetupLoose = true;
    WindowView().SetupTight = false;
    window->SetModified();
    ScriptedPrompter prompter;
    prompter.answers << Prompter::Cancel; // "save it?": cancel
    ScriptedUiDialogs dialogs;
    // OnModal runs in place of the tour's modal loop, so these clicks happen inside ShowQuickTour.
    // The static_cast holds only because the one dialog shown here is the tour.
    dialogs.OnModal = [](QDialog &form) {
        auto &tour = static_cast<TTourDlg &>(form);
        tour.SetupTightRB->click();
        EXPECT_FALSE(tour.SetupTightRB->isChecked()); // refused: the choice is undone
        EXPECT_TRUE(tour.SetupLooseRB->isChecked());
        tour.ExitBtn->click();
    };
    window->ShowQuickTour();
    // Exactly one box, the save question: the cancel raises no second prompt.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The current puzzle is unsaved.  Do you want to save it?"));
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_TRUE(WindowView().SetupLoose);
    EXPECT_FALSE(WindowView().SetupTight);
}

TEST_F(MainWindowTest, TourPicturesOfControlsRevealTheirOwnNote)
{
    // Each named picture label must exist and carry a pixmap. Four of them picture real controls,
    // and a press on one shows that picture's own note.
    TTourDlg tour{TTourHooks{}};
    for (const char *name : {"FreeformImg", "SymmetricalImg", "SetupLooseImg", "SetupTightImg", "StepTabsImg",
                             "TrafficLightImg", "MenuImg", "PublishImg"}) {
        auto *picture = tour.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name << " has no picture";
    }
    const struct {
        QLabel *picture;
        QLabel *note;
        const char *names; // what the note says the picture shows
    } cases[] = {
        {tour.StepTabsImg, tour.JustAPictureLbl, "The real tabs are on the main form, near its right side."},
        {tour.TrafficLightImg, tour.JustAPictureLbl2, "The real traffic light"},
        {tour.MenuImg, tour.JustAPictureLbl3, "The real menu"},
        {tour.PublishImg, tour.JustAPictureLbl4, "The real One-Click Publish button"},
    };
    // Every note starts hidden, before any press.
    for (const auto &c : cases)
        EXPECT_TRUE(c.note->isHidden()) << c.names;
    for (size_t i = 0; i < std::size(cases); ++i) {
        press(cases[i].picture);
        EXPECT_FALSE(cases[i].note->isHidden()) << cases[i].names;
        EXPECT_TRUE(cases[i].note->text().startsWith(QLatin1String("This is just a picture. ")));
        EXPECT_TRUE(cases[i].note->text().contains(QLatin1String(cases[i].names)))
            << cases[i].note->text().toStdString();
        // Only the later cases are checked, since an earlier note may stay visible after its own
        // press.
        for (size_t later = i + 1; later < std::size(cases); ++later)
            EXPECT_TRUE(cases[later].note->isHidden()) << cases[later].names << " shown by another picture";
    }
}

TEST_F(MainWindowTest, TourTypePicturesChooseTheirType)
{
    WindowView().SetupLoose = WindowView().SetupTight = false;
    std::vector<int> asked;
    int saved = 0;
    TTourHooks hooks;
    // Records each type asked for and returns true, so every choice is accepted.
    hooks.ChooseType = [&](int type) {
        asked.push_back(type);
        return true;
    };
    hooks.SavePreferences = [&] { ++saved; };
    TTourDlg tour(hooks);
    // The step-tabs picture is 222 pixels wide before any choice. Choosing tight widens it to 291,
    // and choosing loose brings it back to 222.
    EXPECT_EQ(tour.StepTabsImg->width(), 222);
    const struct {
        QLabel *picture;
        int type;
        QRadioButton *radio;
        int tabsWidth;
    } cases[] = {
        {tour.SetupTightImg, 1, tour.SetupTightRB, 291},
        {tour.SetupLooseImg, 0, tour.SetupLooseRB, 222},
    };
    for (const auto &c : cases) {
        press(c.picture);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), c.type);
        EXPECT_TRUE(c.radio->isChecked()) << c.type;
        EXPECT_EQ(WindowView().SetupTight, c.type == 1);
        EXPECT_EQ(WindowView().SetupLoose, c.type == 0);
        EXPECT_EQ(tour.StepTabsImg->width(), c.tabsWidth) << c.type;
    }
    // Two presses give two accepted choices and two saves: one save per accepted choice.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(saved, 2);
}
