// The help balloon (placement, height, the example list's save and restore, the design width),
// the About box's OS line and the Next Step form's links.
#include "aboutfm.h"
#include "forms.h"
#include "hintfm.h"
#include "nextstepfm.h"
#include "sysinfo.h"
#include "windowview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A fixed 1000 x 700 screen is given to every balloon, so the placement numbers do not depend on
// the real monitor.
const QRect kScreen(0, 0, 1000, 700);

// Sends a left press and then a release at local point (2, 2), both synchronously through
// sendEvent. No event loop or real pointer is needed, and it also works on QLabel links, which
// have no click().
void click(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Sends only a key press. That is enough for the balloon to react to Esc.
void pressEscape(QWidget *widget)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &key);
}

// A balloon on a fixed screen with a fake word-and-clue editor behind it.
class BalloonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ClueEditorRestoreText lives on the shared WindowView, so a saved list from an earlier
        // test is cleared first.
        WindowView().ClueEditorRestoreText.clear();
        hint = std::make_unique<THintFm>();
        hint->SetScreenRect(kScreen);
        // The balloon reads and writes the word list only through these two lambdas. That lets the
        // tests watch editorText and count every write in editorWrites.
        hint->SetClueEditorAccess([this] { return editorText; },
                                  [this](const QString &text) {
                                      editorText = text;
                                      ++editorWrites;
                                  });
    }
    void TearDown() override
    {
        // The balloon is destroyed first, and then anything it left in the restore text is
        // cleared.
        hint.reset();
        WindowView().ClueEditorRestoreText.clear();
    }

    // A worked example: with a memo font 13 pixels high, one line gives 1 * (13 + 2) + 28 = 43,
    // and three lines give 3 * 15 + 28 = 73.
    int expectedHeight(int lines) const { return lines * (hint->MemoFontHeight() + 2) + 28; }

    std::unique_ptr<THintFm> hint;
    // Two tab-separated word and clue lines. Because the list is not empty, a save and a restore
    // can be told apart.
    QString editorText = QStringLiteral("APPLE\tA fruit\nPEAR\tAnother fruit");
    int editorWrites = 0;
};

} // namespace

TEST_F(BalloonTest, FormHasTheNamedControlsAndAGlobal)
{
    EXPECT_EQ(Forms().HintFm, hint.get());
    EXPECT_EQ(hint->HintTextMemo->objectName(), "HintTextMemo");
    EXPECT_EQ(hint->CloseLnk->objectName(), "CloseLnk");
    EXPECT_EQ(hint->HintTimer->objectName(), "HintTimer");
    EXPECT_EQ(hint->CloseLnk->text(), "Close");
    EXPECT_FALSE(hint->HintTimer->isActive()); // not enabled at design
    EXPECT_TRUE(hint->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(hint->windowType(), Qt::Tool);
    EXPECT_EQ(hint->width(), hint->DesignWidth());
    // Destroying the form must reset the global pointer to null.
    hint.reset();
    EXPECT_EQ(Forms().HintFm, nullptr);
}

TEST_F(BalloonTest, PlacementKeepsTheBalloonOnTheScreen)
{
    const int w = hint->DesignWidth();
    struct Case {
        const char *name;
        int x, y;
        int left, top; // -1: computed below
    };
    const QString text = QStringLiteral("One short line.");
    hint->ShowBalloon(text, 600, 20, 200);
    const int h = hint->height();
    const int closeLeft = hint->CloseLnk->x();
    // The case table below relies on the one-line height and on the close link lying inside the
    // balloon's width.
    ASSERT_EQ(h, expectedHeight(1));
    ASSERT_GT(closeLeft, 0);
    ASSERT_LT(closeLeft, w);

    // The normal left edge puts the close link at x (x - w + closeLeft), and the normal top is y +
    // 30. For example, y = 200 gives 230. Then each edge is clamped. x = 10 would give a negative
    // left, so it becomes 0. y = 700 - h - 29 would overhang the bottom by one pixel, so it moves
    // up to 700 - h. y = -200 would give -170, so it becomes 0.
    const Case cases[] = {
        {"normal place", 600, 200, 600 - w + closeLeft, 230},
        {"x = 10 goes to the left edge", 10, 200, 0, 230},
        {"negative x goes to the left edge", -50, 100, 0, 130},
        {"y below the bottom moves up to fit", 600, 900, 600 - w + closeLeft, 700 - h},
        {"y just too low moves up to fit", 600, 700 - h - 29, 600 - w + closeLeft, 700 - h},
        {"y that just fits stays", 600, 700 - h - 30, 600 - w + closeLeft, 700 - h},
        {"x at the right edge moves left to fit", 990, 200, 1000 - w, 230},
        {"above the top goes to the top", 600, -200, 600 - w + closeLeft, 0},
    };
    for (const Case &c : cases) {
        // The third argument is the time in seconds (see the timer test), and it has no bearing on
        // placement.
        hint->ShowBalloon(text, c.x, 20, c.y);
        EXPECT_EQ(hint->pos(), QPoint(c.left, c.top)) << c.name;
        EXPECT_EQ(hint->size(), QSize(w, h)) << c.name;
        EXPECT_TRUE(hint->isVisible()) << c.name;
        // Whatever the input, the whole balloon must stay on kScreen.
        EXPECT_TRUE(kScreen.contains(hint->geometry())) << c.name;
    }
    hint->CloseBalloon();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(BalloonTest, CloseLinkSitsAtTheBottom)
{
    hint->ShowBalloon(QStringLiteral("a\r\nb\r\nc\r\nd"), 500, 20, 100);
    // The close link's bottom plus one border width must equal the balloon's height.
    EXPECT_EQ(hint->CloseLnk->y() + hint->CloseLnk->height() + THintFm::BorderWidth, hint->height());
    // Each CRLF pair shows in the memo as a single line feed.
    EXPECT_EQ(hint->HintTextMemo->toPlainText(), "a\nb\nc\nd");
    hint->CloseBalloon();
}

TEST_F(BalloonTest, HeightGrowsWithTheWrappedLines)
{
    hint->ShowBalloon(QStringLiteral("Short."), 500, 20, 100);
    EXPECT_EQ(hint->WrappedLineCount(), 1);
    EXPECT_EQ(hint->height(), expectedHeight(1));

    // The empty middle line counts as a wrapped line of its own, which makes 3.
    hint->ShowBalloon(QStringLiteral("First\r\n\r\nThird"), 500, 20, 100);
    EXPECT_EQ(hint->WrappedLineCount(), 3);
    EXPECT_EQ(hint->height(), expectedHeight(3));

    QString longText;
    // Sixty words are enough to wrap past three lines at the design width.
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    hint->ShowBalloon(longText, 500, 20, 100);
    const int wrapped = hint->WrappedLineCount();
    EXPECT_GT(wrapped, 3);
    EXPECT_EQ(hint->height(), expectedHeight(wrapped));

    hint->ShowBalloon(longText + QStringLiteral("\r\n\r\n") + longText, 500, 20, 100);
    // Two copies joined by a blank line give twice the count plus one for the blank line.
    EXPECT_EQ(hint->WrappedLineCount(), 2 * wrapped + 1);
    EXPECT_EQ(hint->height(), expectedHeight(2 * wrapped + 1));

    // A caller's wider balloon wraps into fewer lines.
    hint->CloseBalloon();
    // The wider size is set while the balloon is closed, and ShowBalloon keeps it, so the same
    // text needs fewer lines.
    hint->resize(hint->DesignWidth() * 2, hint->height());
    hint->ShowBalloon(longText, 500, 20, 100);
    EXPECT_LT(hint->WrappedLineCount(), wrapped);
    EXPECT_EQ(hint->height(), expectedHeight(hint->WrappedLineCount()));
    hint->CloseBalloon();
}

TEST_F(BalloonTest, TimerRunsForTheGivenSecondsAndCloses)
{
    hint->ShowBalloon(QStringLiteral("Hint"), 500, 28, 100);
    EXPECT_TRUE(hint->HintTimer->isActive());
    // Seconds become milliseconds: 28 gives 28000.
    EXPECT_EQ(hint->HintTimer->interval(), 28000);
    // Shown again while showing: the new time starts over.
    hint->ShowBalloon(QStringLiteral("Hint"), 500, 180, 100);
    EXPECT_TRUE(hint->HintTimer->isActive());
    EXPECT_EQ(hint->HintTimer->interval(), 180000);
    // Nothing else closes it meanwhile.
    QElapsedTimer clock;
    clock.start();
    // Runs the event loop for 50 ms to show that nothing but the timer closes the balloon early.
    while (clock.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(hint->isVisible());

    // A 1 ms restart fires the timeout at once. The loop then waits at most 5 s for the close.
    hint->HintTimer->start(1);
    clock.start();
    while (hint->isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(hint->HintTimer->isActive());
}

TEST_F(BalloonTest, ClosesOnEscTheCloseLinkAndLosingTheFocus)
{
    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    pressEscape(hint.get());
    EXPECT_FALSE(hint->isVisible());
    // Closing with Esc also stops the timer.
    EXPECT_FALSE(hint->HintTimer->isActive());

    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    click(hint->CloseLnk);
    EXPECT_FALSE(hint->isVisible());

    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    hint->FormDeactivate();
    EXPECT_FALSE(hint->isVisible());

    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    QEvent activation(QEvent::ActivationChange);
    // The event only reports a lost focus when the balloon is not the active window. If it is
    // active, this check is skipped.
    if (!hint->isActiveWindow()) {
        QCoreApplication::sendEvent(hint.get(), &activation);
        EXPECT_FALSE(hint->isVisible());
    }
    hint->CloseBalloon();
    EXPECT_EQ(editorWrites, 0); // nothing was pending
}

TEST_F(BalloonTest, CloseLinkTurnsWhiteUnderTheMouse)
{
    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    const QColor memoColor = hint->HintTextMemo->palette().color(QPalette::Base);
    QEvent enter(QEvent::Enter);
    // Entering the close link paints its background white. Entering the memo gives it back the
    // memo's Base colour.
    QCoreApplication::sendEvent(hint->CloseLnk, &enter);
    EXPECT_EQ(hint->CloseLnk->palette().color(QPalette::Window), QColor(Qt::white));
    QCoreApplication::sendEvent(hint->HintTextMemo, &enter);
    EXPECT_EQ(hint->CloseLnk->palette().color(QPalette::Window), memoColor);
    hint->CloseBalloon();
}

TEST_F(BalloonTest, TwoExampleSavesThenCloseGiveBackTheOriginalList)
{
    const QString original = editorText;
    hint->ShowExampleWordList(25, 400);
    // The first example saves the user's list and writes the example into the editor. Its timer is
    // 30000 ms.
    EXPECT_EQ(WindowView().ClueEditorRestoreText, original);
    EXPECT_EQ(editorText, ExampleWordListText());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->HintTimer->interval(), 30000);
    EXPECT_TRUE(hint->HintTextMemo->toPlainText().startsWith("EXAMPLE WORD LIST\n\nBelow is an example"));

    hint->ShowExampleWordList(25, 400); // the example again, while it shows
    // The second call must not save the example over the original.
    EXPECT_EQ(WindowView().ClueEditorRestoreText, original);
    EXPECT_EQ(editorText, ExampleWordListText());

    click(hint->CloseLnk);
    EXPECT_FALSE(hint->isVisible());
    // Closing restores the saved list and clears the restore text, so afterwards nothing is
    // pending.
    EXPECT_EQ(editorText, original);
    EXPECT_TRUE(WindowView().ClueEditorRestoreText.isEmpty());
}

TEST_F(BalloonTest, ExampleListHasFiveEntriesOfWordTabClue)
{
    // Entries are separated by CRLF. section(u'\t', 0, 0) takes the word before the first tab.
    const QStringList lines = ExampleWordListText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    const QStringList words = {"NewJersey", "Florida", "Texas", "California", "Hawaii"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i].section(u'\t', 0, 0), words[i]);
    EXPECT_EQ(lines[2], "Texas\tA big state");
    EXPECT_TRUE(InstructionsBalloonText().startsWith("ANSWERS:"));
    hint->ShowInstructions(25, 100);
    // The instructions balloon runs for 50000 ms.
    EXPECT_EQ(hint->HintTimer->interval(), 50000);
    hint->CloseBalloon();
}

TEST_F(BalloonTest, AnEmptyListIsSavedAsTheMarkAndComesBackEmpty)
{
    editorText.clear();
    hint->ShowExampleWordList(25, 400);
    // An empty list is saved as the single character \001, because an empty restore text means
    // that nothing is pending.
    EXPECT_EQ(WindowView().ClueEditorRestoreText, QStringLiteral("\001"));
    EXPECT_EQ(editorText, ExampleWordListText());
    hint->CloseBalloon();
    // Restoring the mark writes an empty list back.
    EXPECT_EQ(editorText, QString());
    EXPECT_TRUE(WindowView().ClueEditorRestoreText.isEmpty());
}

TEST_F(BalloonTest, ACloseWhileTheExampleShowsSavesNoExampleWords)
{
    const QString original = editorText;
    hint->ShowExampleWordList(25, 400);
    // Losing the focus does not close it while the list is pending.
    hint->FormDeactivate();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(editorText, ExampleWordListText());

    // The window closes it (Esc here) before anything is saved: the user's list is back.
    pressEscape(hint.get());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(editorText, original);
    EXPECT_FALSE(editorText.contains("NewJersey"));
    EXPECT_TRUE(WindowView().ClueEditorRestoreText.isEmpty());

    // Nothing of the example stays behind: a later example saves the user's list again, and a
    // close with nothing pending leaves the editor alone.
    const int writes = editorWrites;
    // A close with nothing pending must not write to the editor.
    hint->CloseBalloon();
    EXPECT_EQ(editorWrites, writes);
    hint->ShowExampleWordList(25, 400);
    // The next example saves the user's list, not leftover example words.
    EXPECT_EQ(WindowView().ClueEditorRestoreText, original);

    // The timer's close restores too.
    hint->HintTimer->start(1);
    QElapsedTimer clock;
    clock.start();
    while (hint->isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(editorText, original);
    EXPECT_TRUE(WindowView().ClueEditorRestoreText.isEmpty());
}

TEST_F(BalloonTest, TheDesignWidthComesBackAfterAWidenedBalloonCloses)
{
    const int design = hint->DesignWidth();
    // The caller widens the balloon to 475 before showing it.
    hint->resize(475, hint->height());
    hint->ShowBalloon(QStringLiteral("FREEFORM PUZZLES -- SOME WORDS OMITTED."), 900, 180, 100);
    EXPECT_EQ(hint->width(), 475);
    // The expected left edge follows the same rule as the placement table, x - width + closeLeft.
    // It is clamped to 1000 - 475 when it would run past the screen's right edge.
    EXPECT_EQ(hint->x(),
              900 - 475 + hint->CloseLnk->x() > 1000 - 475 ? 1000 - 475 : 900 - 475 + hint->CloseLnk->x());
    // The memo fills the widened balloon except for one border width on each side.
    EXPECT_EQ(hint->HintTextMemo->width(), 475 - 2 * THintFm::BorderWidth);
    hint->CloseBalloon();
    // Closing sets the width back to the design width.
    EXPECT_EQ(hint->width(), design);

    // A plain balloon afterwards has the design width again.
    hint->ShowBalloon(QStringLiteral("Hint"), 500, 20, 100);
    EXPECT_EQ(hint->width(), design);
    hint->CloseBalloon();
}

TEST_F(BalloonTest, DefaultScreenIsThePrimaryScreen)
{
    THintFm other;
    // Before SetScreenRect is called, the screen rectangle must already be valid.
    EXPECT_TRUE(other.ScreenRect().isValid());
    other.SetScreenRect(kScreen);
    EXPECT_EQ(other.ScreenRect(), kScreen);
    // The global pointer follows the most recently constructed balloon, here the second one.
    EXPECT_EQ(Forms().HintFm, &other);
}

TEST(AboutFmTest, OSLineForBothFlags)
{
    TAboutFm admin(true);
    EXPECT_EQ(admin.OSLbl->objectName(), "OSLbl");
    // The OS line is "OS:  " and the version name, followed by "  (admin)" or "  (non admin)"
    // depending on the constructor flag.
    EXPECT_EQ(admin.OSLbl->text(),
              QStringLiteral("OS:  ") + GetWindowsVersionName() + QStringLiteral("  (admin)"));
    TAboutFm user(false);
    EXPECT_EQ(user.OSLbl->text(),
              QStringLiteral("OS:  ") + GetWindowsVersionName() + QStringLiteral("  (non admin)"));
    // The static OSText gives the same text without building a form.
    EXPECT_EQ(TAboutFm::OSText(false), user.OSLbl->text());
}

TEST(AboutFmTest, CaptionPictureLinesAndLinks)
{
    TAboutFm about(false);
    EXPECT_EQ(about.windowTitle(), "About Tarvel");
    EXPECT_EQ(about.DescriptionLbl->text(), "Custom Crossword Puzzle Creation Software");
    EXPECT_EQ(about.EmailLnk->text(), "Click here to email us");
    ASSERT_FALSE(about.AboutImage->pixmap().isNull());
    // The client area is sized to the picture.
    EXPECT_EQ(about.size(), about.AboutImage->pixmap().size()); // the client area takes its size
    EXPECT_EQ(about.OKBtn->text(), "OK");

    click(about.EmailLnk); // unset: nothing happens
    int mails = 0;
    // Each click runs the handler once after it is set.
    about.OnEmailUs = [&mails] { ++mails; };
    click(about.EmailLnk);
    EXPECT_EQ(mails, 1);

    about.show();
    about.OKBtn->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(NextStepFmTest, LinksRunTheirCommandsAndAreDisabledWhenUnset)
{
    TNextStepFm form;
    EXPECT_EQ(form.windowTitle(), "Tarvel - The Next Step");
    // The links are listed in the same order as the captions and the expected run order below.
    QLabel *links[] = {form.SampleWordListsLnk, form.ImportLnk, form.InstructionsLnk, form.ExampleLnk};
    const QStringList captions = {"sample word lists", "import", "instructions", "example"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(links[i]->text(), captions[i]);
        // Every link starts disabled because no command has been set yet.
        EXPECT_FALSE(links[i]->isEnabled()) << captions[i].toStdString();
    }

    QStringList ran;
    for (QLabel *link : links)
        click(link); // disabled: nothing runs
    EXPECT_TRUE(ran.isEmpty());

    form.SetSampleWordListsAction([&ran] { ran << "sample"; });
    form.SetImportAction([&ran] { ran << "import"; });
    form.SetInstructionsAction([&ran] { ran << "instructions"; });
    form.SetExampleAction([&ran] { ran << "example"; });
    // Setting a command enables its link. The clicks then run each command once, in link order.
    for (QLabel *link : links) {
        EXPECT_TRUE(link->isEnabled());
        click(link);
    }
    EXPECT_EQ(ran, QStringList({"sample", "import", "instructions", "example"}));

    // An empty function disables the link again, so the click that follows adds nothing and the
    // count stays at 4.
    form.SetExampleAction({});
    EXPECT_FALSE(form.ExampleLnk->isEnabled());
    click(form.ExampleLnk);
    EXPECT_EQ(ran.size(), 4);
}
