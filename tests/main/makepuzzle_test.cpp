// Make Puzzle for a symmetrical puzzle: the progress dialog, Cancel, a grid that cannot be
// filled, errors inside the build, and a window that cannot be closed meanwhile.
#include "mainwindowtest.h"

#include "alphabet.h"
#include "autopatconfirmdlg.h"
#include "checkpts.h"
#include "cluesedit.h"
#include "cluestate.h"
#include "constructingdlg.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "forms.h"
#include "lines.h"
#include "myoverrides.h"
#include "preferences.h"
#include "puzzlefiles.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "windowstate.h"
#include "windowview.h"
#include "wordlistaccess.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cctype>
#include <stdexcept>

namespace {

// The filled puzzle every MakePuzzleTest opens. The tests rely on its cell (4,1) being a block and
// on cell (5,1) holding a letter that is erased and then filled again by a build.
const QString kFilled = QStringLiteral(TRV_TEST_DATA) + "/main/filled15.trv";

// Each test gets the same set-up. The auto-pattern notice is replaced by a counter that gives a
// scripted answer, the built dictionary is linked into the fixture's own program folder, and the
// progress dialog is deleted after the test. The boxes shown during a test are read from
// prompter.boxes.
class MakePuzzleTest : public MainWindowTest
{
protected:
    // The window on the filled puzzle, its letters erased, with the built dictionary.
    TMainFm *open()
    {
        // MainWindowTest::SetUp has already made this folder, so mkpath just succeeds; it makes
        // sure the folder exists before the links go in.
        QDir(programFile("ZEDAVIV")).mkpath(".");
        // The dictionary files E.P01 to E.P17 are linked from the build folder, not copied. The
        // arg call pads n to two digits, so n = 3 gives "ZEDAVIV/E.P03".
        for (int n = 1; n <= 17; ++n) {
            const QString name = QStringLiteral("ZEDAVIV/E.P%1").arg(n, 2, 10, QLatin1Char('0'));
            // QFile::link fails when the link name already exists, so any earlier file of that
            // name is removed first.
            QFile::remove(programFile(name));
            QFile::link(QStringLiteral(TRV_BIN_DIR "/") + name, programFile(name));
        }
        // The puzzle is opened through ReadPuzzleFile and AfterPuzzleOpened, as from the menu.
        // makeReadyWindow turns off both kinds of automatic clues, so no clue files are needed.
        TMainFm *window = makeReadyWindow(kFilled);
        // Only the letters go; the blocks stay. That leaves a pattern with open cells for the next
        // build to fill.
        TRVClearGridLetters(1);
        window->GlueRandomCB->setChecked(false);
        // The window is shown because the tests check isVisible on it, and on the progress dialog,
        // after a build.
        window->show();
        return window;
    }
    void SetUp() override
    {
        // The base set-up runs first: it clears the settings and makes the program folder that
        // open() links into.
        MainWindowTest::SetUp();
        // The real notice is saved so that TearDown can put it back into the shared Forms().
        m_notice = Forms().ShowAutoPatternNotice;
        Forms().ShowAutoPatternNotice = [this](QWidget *) {
            ++notices;
            return noticeAnswer;
        };
        // The skip comes after the notice is swapped. Google Test still runs TearDown after a skip
        // in SetUp, and TearDown needs m_notice to restore the real notice.
        if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/ZEDAVIV/E.P03")))
            GTEST_SKIP() << "this build made no dictionary";
    }
    // Ok lets a build go on over a red pattern in the tests that do not look at the notice.
    TAutoPatAnswer noticeAnswer = TAutoPatAnswer::Ok;
    int notices = 0;
    std::function<TAutoPatAnswer(QWidget *)> m_notice;
    void TearDown() override
    {
        Forms().ShowAutoPatternNotice = m_notice;
        // The callback is dropped before the dialog is deleted. The pointer is null in a test that
        // never clicked Make Puzzle, and deleting null does nothing.
        if (Forms().ConstructingDlg)
            Forms().ConstructingDlg->OnProgress = nullptr;
        delete Forms().ConstructingDlg;
        Doc().window().MainFormReady = false;
        MainWindowTest::TearDown();
    }
    ScriptedPrompter prompter;
};

TEST_F(MakePuzzleTest, BuildFillsTheGridAndEnablesMakeAnother)
{
    TMainFm *window = open();
    window->ConstructSpBtn->click(); // makes the dialog
    // The first click also built the puzzle, so the letters are erased again. This gives the
    // second build open cells and progress to report.
    TRVClearGridLetters(1);
    // A picture of the dialog in the middle of the build.
    bool grabbed = false;
    // OnProgress is called with a percentage while the build runs. At the first call at 30 percent
    // or more, the dialog is saved once as a picture. The callback then removes itself, so grabbed
    // only records whether that one save worked.
    Forms().ConstructingDlg->OnProgress = [&](int percent, int) {
        if (!grabbed && percent >= 30) {
            grabbed =
                Forms().ConstructingDlg->grab().save(QStringLiteral(TRV_TEST_OUTPUT "/progress-dialog.png"));
            Forms().ConstructingDlg->OnProgress = nullptr;
        }
    };
    window->ConstructSpBtn->click();
    EXPECT_TRUE(grabbed);
    // Cell (5,1) was open after the erase, so a letter there shows that the build filled the grid.
    EXPECT_NE(TRVGetCell(5, 1), TRV_EMPTY);
    EXPECT_TRUE(window->mMakeAnother->isEnabled());
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    EXPECT_FALSE(window->IsBuilding());
    EXPECT_FALSE(Forms().ConstructingDlg->isVisible());
    EXPECT_TRUE(window->IsModified());
}

// Each case opens the puzzle again, because the case before it may have filled it. The red light
// is asserted first, so the notice must be asked exactly once per click.
TEST_F(MakePuzzleTest, NoticeOnARedPatternGoesOnStopsOrLooksForAPattern)
{
    const struct {
        TAutoPatAnswer answer;
        bool built;
        // An empty message means the case expects no box at all.
        const char *message; // the last message, if any
    } cases[] = {
        {TAutoPatAnswer::Ok, true, ""},
        {TAutoPatAnswer::Cancel, false, ""},
        // No stock pattern fits the words yet: the user is told, the grid stays.
        {TAutoPatAnswer::GetPattern, false, "No pattern of black && white squares is available"},
    };
    for (const auto &c : cases) {
        TMainFm *window = open();
        window->UpdateTrafficLight();
        ASSERT_TRUE(window->RedLight);
        noticeAnswer = c.answer;
        notices = 0;
        prompter.boxes.clear();
        window->ConstructSpBtn->click();
        EXPECT_EQ(notices, 1);
        // The block at (4,1) survives every answer, GetPattern included: no other pattern replaces
        // the grid.
        EXPECT_EQ(TRVGetCell(5, 1) != TRV_EMPTY, c.built) << int(c.answer);
        EXPECT_EQ(TRVGetCell(4, 1), TRV_BLOCK);
        // With no box shown, the case's message must be empty; otherwise the last box must start
        // with it.
        EXPECT_TRUE(prompter.boxes.isEmpty() ? QString(c.message).isEmpty()
                                             : prompter.lastText().startsWith(c.message))
            << prompter.lastText().toStdString();
    }
    // With the notice turned off, the build goes on on the grid as it is.
    TMainFm *window = open();
    // With the preference off, the build goes on without calling the notice. The preference is set
    // back at the end because the earlier cases needed it on.
    Doc().prefs().AutoPatternNotice = false;
    notices = 0;
    window->ConstructSpBtn->click();
    EXPECT_EQ(notices, 0);
    EXPECT_NE(TRVGetCell(5, 1), TRV_EMPTY);
    Doc().prefs().AutoPatternNotice = true;
}

TEST_F(MakePuzzleTest, BlankGridTakesAStockPatternWithoutAsking)
{
    // These tests need the stock patterns; they are linked into the program folder like the
    // dictionary.
    if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/StockPat")))
        GTEST_SKIP() << "this build made no stock patterns";
    QFile::link(QStringLiteral(TRV_BIN_DIR "/StockPat"), programFile("StockPat"));
    TMainFm *window = open();
    // The grid is reset to blank, and three theme words follow. A blank grid gets a stock pattern
    // with no notice asked.
    window->ResetGridForType(false);
    for (const char *w : {"OCEAN\tBig water", "ISLAND\tLand in water", "HARBOR\tPort"})
        Doc().clues().WordList->AddEntry(QString::fromLatin1(w));
    ASSERT_TRUE(window->IsGridBlank());
    // blocks counts the block cells. Rows and columns both run from 1 to their counts.
    auto blocks = [] {
        int n = 0;
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                n += TRVGetCell(c, r) == TRV_BLOCK;
        return n;
    };
    // pattern writes each row's cells as '#' for a block and '.' for anything else, so two
    // patterns can be compared as strings.
    auto pattern = [] {
        QString cells;
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                cells += TRVGetCell(c, r) == TRV_BLOCK ? QLatin1Char('#') : QLatin1Char('.');
        return cells;
    };
    // With EveryPuzzleDifferent off, the same words must give the same pattern in both rounds.
    ASSERT_FALSE(Doc().controls().EveryPuzzleDifferent);
    QString first;
    for (int round = 0; round < 2; ++round) {
        // The second round starts on the full grid of the first: it is cleared, and a pattern
        // is chosen again, the same one for the same words.
        window->ConstructSpBtn->click();
        EXPECT_EQ(notices, 0);
        EXPECT_GT(blocks(), 0) << round;
        EXPECT_TRUE(GridHasNoOpenCells()) << round;
        // After an automatic pick, PatternWasChosen stays false. This is why the second round
        // clears the full grid and picks a pattern again.
        EXPECT_FALSE(window->PatternWasChosen);
        if (round == 0)
            first = pattern();
        else
            EXPECT_EQ(pattern(), first);
    }
}

TEST_F(MakePuzzleTest, CommandMakesAndSavesASymmetricalPuzzle)
{
    if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/StockPat")))
        GTEST_SKIP() << "this build made no stock patterns";
    // Four theme words go on a blank grid, as in the test above.
    QFile::link(QStringLiteral(TRV_BIN_DIR "/StockPat"), programFile("StockPat"));
    TMainFm *window = open();
    window->ResetGridForType(false);
    for (const char *w : {"OCEAN\tBig water", "ISLAND\tLand in water", "HARBOR\tPort", "SAILOR\tSeaman"})
        Doc().clues().WordList->AddEntry(QString::fromLatin1(w));
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    const QString file = QStringLiteral(TRV_TEST_OUTPUT "/symmetrical15.trv");
    // SavePuzzleFile returns whether the save worked. The file is then checked on disk as well.
    ASSERT_TRUE(SavePuzzleFile(file));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(MakePuzzleTest, FullGridClearedForAPatternThatDoesNotComeIsPutBack)
{
    // A full grid whose pattern the user did not choose is cleared before a pattern is looked
    // for; when none comes, the clear is undone.
    TMainFm *window = open();
    // The first build fills the grid; its letter at (5,1) is kept for the comparison after the
    // restore.
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    const char before = TRVGetCell(5, 1);
    // The built letter must be unfixed, because the check after the restore expects an unfixed
    // cell.
    ASSERT_FALSE(TRVIsCellFixed(5, 1)) << before;
    // Marking the pattern as not chosen makes the next build clear the grid and look for a
    // pattern. No stock patterns are linked in this test, so none is found.
    window->PatternWasChosen = false;
    prompter.boxes.clear();
    window->ConstructSpBtn->click();
    EXPECT_TRUE(prompter.lastText().startsWith("No pattern of black && white squares is available"))
        << prompter.lastText().toStdString();
    // (The engine keeps a letter read back from a snapshot in upper case, unfixed.)
    EXPECT_EQ(std::toupper(TRVGetCell(5, 1)), std::toupper(before));
    EXPECT_FALSE(TRVIsCellFixed(5, 1));
    EXPECT_EQ(TRVGetCell(4, 1), TRV_BLOCK);
}

TEST_F(MakePuzzleTest, UndoAfterABuildRestoresTheGrid)
{
    TMainFm *window = open();
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    // The built letter at (5,1) is kept so that Redo can be checked against it.
    const char built = TRVGetCell(5, 1);
    window->UndoSpBtn->click();
    // Undo returns to the erased grid that open() left: the letters are gone and the block stays.
    EXPECT_EQ(TRVGetCell(5, 1), TRV_EMPTY);
    EXPECT_EQ(TRVGetCell(4, 1), TRV_BLOCK);
    window->RedoSpBtn->click();
    EXPECT_TRUE(GridHasNoOpenCells());
    EXPECT_EQ(std::toupper(TRVGetCell(5, 1)), std::toupper(built));
}

TEST_F(MakePuzzleTest, BlankGridShowsAGreenLight)
{
    TMainFm *window = open();
    window->UpdateTrafficLight();
    ASSERT_TRUE(window->RedLight);
    // The icon is rendered at 16 by 24 so the images can be compared pixel for pixel. The red
    // image is taken while the filled pattern is still in place.
    const QImage red = window->ConstructSpBtn->icon().pixmap(16, 24).toImage();
    // A blank grid must switch the icon to the green resource image.
    window->ResetGridForType(false);
    window->UpdateTrafficLight();
    const QImage green = window->ConstructSpBtn->icon().pixmap(16, 24).toImage();
    EXPECT_NE(red, green);
    EXPECT_EQ(green, QIcon(QStringLiteral(":/MakePuzzleGreenImage")).pixmap(16, 24).toImage());
}

TEST_F(MakePuzzleTest, CancelStopsTheBuildAndTheDialogGoesHalfASecondLater)
{
    TMainFm *window = open();
    window->ConstructSpBtn->click(); // makes the dialog
    TRVClearGridLetters(1);
    // closed starts as true, so a refused close shows up as false.
    bool closed = true;
    // On the first progress report the callback presses Cancel, then tries a close and an undo by
    // its shortcut. It then removes itself, so these run only once.
    Forms().ConstructingDlg->OnProgress = [&](int, int) {
        Forms().ConstructingDlg->CancelBtn->click();
        closed = window->close();     // a close under a running build is refused
        window->mEditUndo->trigger(); // and so is an undo by its shortcut
        Forms().ConstructingDlg->OnProgress = nullptr;
    };
    window->ConstructSpBtn->click();
    EXPECT_FALSE(closed);
    // Each click on Make Puzzle left one undo step. An undo that ran would have brought the count
    // down to 1.
    EXPECT_EQ(UndoCount(), 2); // the two builds' steps: the undo did not run
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Forms().ConstructingDlg->ConstructionCanceledLabel->isVisible());
    // The label shows the percentage reached when the build stopped, which is at most 99.
    EXPECT_LE(Forms().ConstructingDlg->ProgressInfo2Label->text().toInt(), 99);
    EXPECT_TRUE(Forms().ConstructingDlg->isVisible());
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    // The cancel flag is already clear when the click returns, although the dialog is still on
    // screen.
    EXPECT_FALSE(Doc().status().ConstructCanceled);
    QElapsedTimer waited;
    waited.start();
    // Events are pumped for up to 3 seconds until the dialog hides. At least 400 ms must pass,
    // which leaves slack below the half second the dialog waits.
    while (Forms().ConstructingDlg->isVisible() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(Forms().ConstructingDlg->isVisible());
    EXPECT_GE(waited.elapsed(), 400);
}

TEST_F(MakePuzzleTest, UnfillableGridShowsItsStuckCellsAndSaysSo)
{
    TMainFm *window = open();
    // No word fits the fixed letters of the first slot.
    for (int c = 1; c <= 3; ++c)
        TRVSetCellOnly(c, 1, 'Q');
    window->ShowPenciledView();
    window->ViewPortPaint();
    window->ConstructSpBtn->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Puzzle construction can not be completed."))
        << prompter.lastText().toStdString();
    // Any cells the engine shaded show their stuck colours.
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
            // TRVShadeCell returns bit flags. A cell with the stuck-cell bit must show 0x0000FF,
            // and one with only the stuck-area bit 0x00FFFF. A cell with both bits gets the
            // stuck-cell value, because that bit is tested first.
            const int shade = TRVShadeCell(c, r);
            if (shade & (TRV_SHADE_STUCK_CELL | TRV_SHADE_STUCK_AREA)) {
                EXPECT_EQ(TRVGetCellDispColor(c, r), shade & TRV_SHADE_STUCK_CELL ? 0x0000FF : 0x00FFFF)
                    << c << "," << r;
            }
        }
    EXPECT_TRUE(window->ClientPanel->isEnabled());
}

TEST_F(MakePuzzleTest, ErrorsInsideTheBuildLeaveAUsableWindow)
{
    TMainFm *window = open();
    // This first click makes the dialog and fills the grid; the erase after it gives the next
    // build work to do.
    window->ConstructSpBtn->click();
    TRVClearGridLetters(1);
    // A bad_alloc thrown inside the build is caught by the handler and reported in a message box.
    Forms().ConstructingDlg->OnProgress = [](int, int) { throw std::bad_alloc(); };
    // The handler is called directly, not through the button, so that the runtime_error below
    // reaches EXPECT_THROW without passing through Qt's signal delivery.
    window->ConstructSpBtnClick();
    EXPECT_TRUE(prompter.lastText().startsWith("An error occurred while constructing your puzzle"))
        << prompter.lastText().toStdString();
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    EXPECT_FALSE(window->IsBuilding());

    Forms().ConstructingDlg->OnProgress = [](int, int) { throw std::runtime_error("broken"); };
    // Other exceptions leave the handler. Even so, the window ends up enabled and out of building
    // mode, the dialog is hidden and the cancel flag is clear.
    EXPECT_THROW(window->ConstructSpBtnClick(), std::runtime_error);
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    EXPECT_FALSE(window->IsBuilding());
    EXPECT_FALSE(Forms().ConstructingDlg->isVisible());
    EXPECT_FALSE(Doc().status().ConstructCanceled);
}

TEST_F(MakePuzzleTest, MessageAfterTheBuildNamesExactlyTheWordsWithoutALocation)
{
    TMainFm *window = open();
    // A length without a slot in this grid, for a word that can never be placed.
    int noSlot = 2;
    // The search starts at length 2 and steps up while the grid has slots of that length. For
    // example, if lengths 2 to 7 have slots and 8 has none, noSlot is 8.
    while (TRVGetWLCount(noSlot) > 0)
        ++noSlot;
    // The word is that many letters from the start of the alphabet, so it can have no slot.
    const QString tooLong = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").left(noSlot);
    // Five Qs fit a five-letter slot of the pattern, but no crossing word fits them.
    for (const QString &w : {QStringLiteral("OCEAN\tBig water"), QStringLiteral("QQQQQ\tNever"),
                             tooLong + QStringLiteral("\tToo long")})
        Doc().clues().WordList->AddEntry(w);
    ASSERT_GT(TRVGetWLCount(5), 0);
    prompter.boxes.clear();
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    // The unplaced words are the editor's entries that have a word but no slot label, in the
    // editor's order.
    QStringList unplaced;
    for (int e = 0; e < window->ClueEditor->EntryCount(); ++e)
        if (!window->ClueEditor->GetWord(e).isEmpty() &&
            window->ClueEditor->GetSlotLabel(e) == kUnsetSlotLabel)
            unplaced << window->ClueEditor->GetWord(e);
    ASSERT_TRUE(unplaced.contains(QStringLiteral("QQQQQ")));
    ASSERT_TRUE(unplaced.contains(tooLong));
    // Exactly one box must appear after the build: the message listing the unplaced words.
    ASSERT_EQ(prompter.boxes.size(), 1);
    QStringList named = prompter.lastText().split(QLatin1Char('\n'));
    named = named.mid(2, named.size() - 4); // the lines between the heading and the advice
    QStringList expected;
    for (const QString &w : unplaced)
        expected << (w == tooLong ? w + QStringLiteral(" (no %1-letter slot in this grid)").arg(noSlot) : w);
    EXPECT_EQ(named, expected) << prompter.lastText().toStdString();
}

// UnplacedThemeWordsText is tested on its own, with no window. The last field of TUnplacedWord is
// whether the grid has a slot of the word's length; false brings the "no N-letter slot" reason.
TEST(UnplacedThemeWordsTextTest, NamesTenThenCountsTheRestAndStaysQuietOnlyWhenAllPlaced)
{
    using W = TMainFm::TUnplacedWord;
    // Twelve words, all with a slot, are enough to pass the limit of ten named words.
    QList<W> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append({QStringLiteral("WORD%1").arg(i), 5, true});
    const struct {
        QList<W> words;
        QStringList lines; // empty: no message
    } cases[] = {
        {{}, {}},
        // A word longer than every slot is named too, with the reason.
        {{{QStringLiteral("TOOLONGWORD"), 11, false}},
         {QStringLiteral("One of your words is not in the puzzle:"), QString(),
          QStringLiteral("TOOLONGWORD (no 11-letter slot in this grid)")}},
        {{{QStringLiteral("NECTAR"), 6, true}, {QStringLiteral("TOOLONGWORD"), 11, false}},
         {QStringLiteral("2 of your words are not in the puzzle:"), QString(), QStringLiteral("NECTAR"),
          QStringLiteral("TOOLONGWORD (no 11-letter slot in this grid)")}},
        {{{QStringLiteral("PETAL"), 5, true}},
         {QStringLiteral("One of your words is not in the puzzle:"), QString(), QStringLiteral("PETAL")}},
        {twelve, QStringList{QStringLiteral("12 of your words are not in the puzzle:"), QString()}
                     << QStringList{"WORD0", "WORD1", "WORD2", "WORD3", "WORD4", "WORD5", "WORD6", "WORD7",
                                    "WORD8", "WORD9", "and 2 more"}},
    };
    // With no words the text must be empty. Otherwise it opens with the expected lines: "One" for
    // a single word and a number for more. More than ten words are cut to ten names and "and N
    // more".
    for (const auto &c : cases) {
        const QString text = TMainFm::UnplacedThemeWordsText(c.words);
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        // The text must have at least two lines after the expected ones, the last of them the
        // advice.
        ASSERT_GE(lines.size(), c.lines.size() + 2) << text.toStdString();
        EXPECT_EQ(lines.mid(0, c.lines.size()), c.lines) << text.toStdString();
        EXPECT_TRUE(lines.last().startsWith("To try other places for them")) << text.toStdString();
    }
}

TEST_F(MakePuzzleTest, MakeAnotherStartsFromAClearGridAndGivesTheSamePuzzle)
{
    if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/StockPat")))
        GTEST_SKIP() << "this build made no stock patterns";
    QFile::link(QStringLiteral(TRV_BIN_DIR "/StockPat"), programFile("StockPat"));
    TMainFm *window = open();
    window->ResetGridForType(false);
    for (const char *w :
         {"NECTAR\tFlower juice", "COCOON\tSilk case", "PETAL\tFlower part", "POLLEN\tFlower dust"})
        Doc().clues().WordList->AddEntry(QString::fromLatin1(w));
    // letters upper-cases every cell code, so letters restored in upper case still compare equal.
    // Block and empty codes go into the string as they are.
    auto letters = [] {
        QString cells;
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                cells += QLatin1Char(char(std::toupper(TRVGetCell(c, r))));
        return cells;
    };
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    const QString first = letters();
    // The undo count is taken before Make Another, so the steps it adds can be counted.
    const int undoSteps = UndoCount();
    window->mMakeAnother->trigger();
    EXPECT_EQ(letters(), first);
    EXPECT_EQ(UndoCount(), undoSteps + 3); // the clear grid, the pattern chosen again, the build
}

} // namespace

namespace {

// Freeform builds need no dictionary: the window makes them itself.
class FreeformCommandTest : public MainWindowTest
{
protected:
    // The two setup flags choose the window's starting puzzle type before the window is made. The
    // words are added afterwards, and the random glue box is unchecked.
    TMainFm *start(bool freeformStart, const QStringList &words)
    {
        WindowView().SetupLoose = freeformStart;
        WindowView().SetupTight = !freeformStart;
        TMainFm *window = makeReadyWindow();
        for (const QString &w : words)
            Doc().clues().WordList->AddEntry(w);
        window->GlueRandomCB->setChecked(false);
        return window;
    }
    void TearDown() override
    {
        // Deleting a null dialog does nothing, so tests that made no dialog pass through.
        delete Forms().ConstructingDlg;
        Doc().window().MainFormReady = false;
        // Both flags are cleared because start() set one of them.
        WindowView().SetupLoose = WindowView().SetupTight = false;
        MainWindowTest::TearDown();
    }
    // letterCells counts the cells whose code is none of empty, removed, block or edge, so only
    // letters count.
    static int letterCells()
    {
        int n = 0;
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
                const char code = TRVGetCell(c, r);
                n += code != TRV_EMPTY && code != TRV_REMOVED && code != TRV_BLOCK && code != TRV_EDGE;
            }
        return n;
    }
    ScriptedPrompter prompter;
};

// Five animal names that share letters, so a freeform grid can join them.
const QStringList kAnimals = {"horse\tIt neighs", "zebra\tStriped", "otter\tSwims", "heron\tWades",
                              "tern\tSea bird"};

TEST_F(FreeformCommandTest, WordsBecomeAGridOfUnfixedLetters)
{
    TMainFm *window = start(true, kAnimals);
    window->ConstructSpBtn->click();
    // Five words must place more than ten letters, in a grid under 15 columns wide.
    EXPECT_GT(letterCells(), 10);
    EXPECT_LT(Doc().puzzle().Columns, 15);
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            EXPECT_FALSE(TRVIsCellFixed(c, r)) << c << "," << r;
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    EXPECT_FALSE(Forms().ConstructingDlg->isVisible());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(FreeformCommandTest, BuiltPuzzleSurvivesTheFirstFreeformSetUp)
{
    // The window started symmetrical; the document became freeform without its set-up.
    TMainFm *window = start(false, kAnimals);
    // FreeformMode is set directly, so the build meets a freeform document in a window that was
    // set up as symmetrical. The build must switch the radio to loose and keep the letters it
    // placed.
    Doc().puzzle().FreeformMode = true;
    window->ConstructSpBtn->click();
    EXPECT_TRUE(window->LooseRB->isChecked());
    EXPECT_GT(letterCells(), 10);
    EXPECT_TRUE(Doc().puzzle().FreeformMode);
}

TEST_F(FreeformCommandTest, CommandMakesAndSavesAFreeformPuzzleOfThirtyWords)
{
    const QStringList words = {"apple\tRed fruit",
                               "banana\tYellow fruit",
                               "cherry\tSmall red fruit",
                               "grape\tVine fruit",
                               "lemon\tSour fruit",
                               "melon\tBig juicy fruit",
                               "orange\tCitrus fruit",
                               "peach\tFuzzy fruit",
                               "pear\tFruit with a narrow top",
                               "plum\tPurple fruit",
                               "carrot\tOrange root",
                               "celery\tCrunchy stalk",
                               "onion\tMakes you cry",
                               "potato\tSpud",
                               "tomato\tSalad fruit",
                               "pepper\tHot or sweet pod",
                               "garlic\tPungent bulb",
                               "spinach\tLeafy green",
                               "lettuce\tSalad leaves",
                               "radish\tRed root",
                               "bread\tBaked loaf",
                               "butter\tSpread from cream",
                               "cheese\tMade from curds",
                               "honey\tMade by bees",
                               "jam\tFruit spread",
                               "milk\tDairy drink",
                               "rice\tWhite grain",
                               "pasta\tItalian staple",
                               "salad\tBowl of greens",
                               "soup\tServed in a bowl"};
    TMainFm *window = start(true, words);
    window->ConstructSpBtn->click();
    // Thirty words must place more than 80 letters before the grid is saved.
    EXPECT_GT(letterCells(), 80);
    const QString file = QStringLiteral(TRV_TEST_OUTPUT "/freeform30.trv");
    ASSERT_TRUE(SavePuzzleFile(file));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(FreeformCommandTest, WordsWithoutCommonLettersAreRefused)
{
    // "cat" and "dog" share no letter, so no crossing is possible. The build must refuse with a
    // message and leave both the column count and the empty grid as they were.
    TMainFm *window = start(true, {"cat\tPet", "dog\tPet"});
    const int columns = Doc().puzzle().Columns;
    window->ConstructSpBtn->click();
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.lastText().startsWith("A freeform crossword puzzle requires"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(Doc().puzzle().Columns, columns);
    EXPECT_EQ(letterCells(), 0);
}

} // namespace
