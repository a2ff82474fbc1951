// The main road of the program: a puzzle made with Make Puzzle, laid out automatically and
// shown page by page, without a message box or a form on the way; and a build that fails inside
// stops there.
#include "mainwindowtest.h"

#include "alphabet.h"
#include "autopatconfirmdlg.h"
#include "cluespg.h"
#include "cluestate.h"
#include "constructingdlg.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "layoutevents.h"
#include "lines.h"
#include "myoverrides.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "uidialogs.h"
#include "windowview.h"
#include "wordlistaccess.h"
#include "wysiwyg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QToolButton>

#include <new>
#include <set>
#include <string>

namespace {

const QString kFilled = QStringLiteral(TRV_TEST_DATA) + "/main/filled15.trv";

// count distinct made-up words of 4 to 8 letters from common letters, so that they cross well.
QStringList madeUpWords(int count)
{
    // Each word alternates a consonant at even positions with a vowel at odd ones, so a length of
    // 5 gives the pattern consonant, vowel, consonant, vowel, consonant.
    const char consonants[] = "rstlnmdcpbgh";
    const char vowels[] = "aeiou";
    // A fixed seed makes every run produce the same word list, so failures repeat.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        // This is a linear congruential step whose arithmetic wraps modulo 2^32 because state is
        // unsigned 32-bit.
        state = state * 1103515245u + 12345u;
        // The upper bits after the shift feed the modulo, giving a value from 0 to n-1.
        return (state >> 16) % n;
    };
    std::set<std::string> seen;
    QStringList words;
    while (words.size() < count) {
        // next(5) yields 0 to 4, so lengths run from 4 to 8.
        const int length = 4 + int(next(5));
        std::string w;
        for (int i = 0; i < length; ++i)
            w += i % 2 ? vowels[next(5)] : consonants[next(12)];
        // Duplicates are rejected by the set and the loop simply draws again. The clue number is
        // words.size()+1, so entries are numbered 1 to count in order, as word, tab, clue text.
        if (seen.insert(w).second)
            words << QString::fromStdString(w) + QStringLiteral("\tClue number %1").arg(words.size() + 1);
    }
    return words;
}

class MainRoadTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The notice hook is saved here because some tests replace it with an automatic Ok, and
        // TearDown puts it back.
        m_notice = Forms().ShowAutoPatternNotice;
    }
    void TearDown() override
    {
        Forms().ShowAutoPatternNotice = m_notice;
        // The progress handler is cleared before the dialog is deleted, since the failure test
        // installs one that throws.
        if (Forms().ConstructingDlg)
            Forms().ConstructingDlg->OnProgress = nullptr;
        delete Forms().ConstructingDlg;
        // Both flags are reset because a test may set either one, and the next test must start
        // without it.
        WindowView().SetupLoose = WindowView().SetupTight = false;
        MainWindowTest::TearDown();
    }

    // The built dictionary linked into the test's program folder; false when this build has none.
    bool linkDictionary()
    {
        // The third part serves as the sign that the dictionary was built, and without it the
        // caller skips the test.
        if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/ZEDAVIV/E.P03")))
            return false;
        for (int n = 1; n <= 17; ++n) {
            // The number is padded to two digits, so n = 3 gives ZEDAVIV/E.P03 and n = 17 gives
            // ZEDAVIV/E.P17.
            const QString name = QStringLiteral("ZEDAVIV/E.P%1").arg(n, 2, 10, QLatin1Char('0'));
            // Any old link is removed first because QFile::link does not replace an existing file.
            QFile::remove(programFile(name));
            QFile::link(QStringLiteral(TRV_BIN_DIR "/") + name, programFile(name));
        }
        return true;
    }

    // Every page shown and painted as the user would page through them.
    void paintEveryPage(TMainFm *window)
    {
        // Queued events from the build are handled first, so the first paint sees the finished
        // state.
        QCoreApplication::processEvents();
        window->ViewPortPaint();
        // Pages are numbered from 1 up to PageCount inclusive.
        for (int page = 1; page <= Doc().page().PageCount; ++page) {
            window->SetCurrentPage(page);
            window->ViewPortPaint();
        }
        QCoreApplication::processEvents();
    }

    // Nothing was asked and nothing was shown.
    void expectQuietRoad()
    {
        QStringList texts;
        for (const ScriptedPrompter::Box &box : prompter.boxes)
            texts << box.text;
        // The failure message lists every text that was shown, so a broken run tells what
        // interrupted the road.
        EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
        EXPECT_TRUE(forms.Asked.isEmpty()) << forms.Asked.join(" | ").toStdString();
    }

    // Every clue row of both grids carries its first line in the flow.
    static void expectNumberedClues()
    {
        for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
            for (int r = 1; r < grid->RowCount(); ++r) {
                bool ok = false;
                grid->Cell(3, r).toInt(&ok);
                EXPECT_TRUE(ok) << "row " << r << " of "
                                << (grid == Doc().clues().CluesAcrossSG ? "across" : "down");
            }
    }

    ScriptedPrompter prompter;
    ScriptedUiDialogs forms;
    std::function<TAutoPatAnswer(QWidget *)> m_notice;
};

TEST_F(MainRoadTest, FreeformBuildOfTwoHundredWordsLaysOutItsPagesQuietly)
{
    WindowView().SetupLoose = true;
    TMainFm *window = makeReadyWindow();
    Doc().controls().AutoLayout = true;
    // With 200 entries the build should give well over the 100 clue rows checked below.
    for (const QString &w : madeUpWords(200))
        Doc().clues().WordList->AddEntry(w);
    window->GlueRandomCB->setChecked(false);
    window->show();
    // The click goes through the button's signal as a user's would, whereas the failure test calls
    // the handler directly.
    window->ConstructSpBtn->click();
    paintEveryPage(window);

    expectQuietRoad();
    ASSERT_TRUE(Doc().puzzle().FreeformMode);
    EXPECT_GT(Doc().clues().CluesAcrossSG->RowCount() + Doc().clues().CluesDownSG->RowCount(), 100);
    expectNumberedClues();
    EXPECT_TRUE(PageModel().composition().SequenceReady);
    EXPECT_GE(LastClueLine(), 1);
    EXPECT_GE(Doc().page().PageCount, 2);
}

TEST_F(MainRoadTest, BuildWithoutAutomaticCluesShowsTheGridAndEmptyClueColumns)
{
    if (!linkDictionary())
        GTEST_SKIP() << "this build made no dictionary";
    // The notice is answered Ok without a dialog, and SetUp's saved hook restores the original
    // afterwards.
    Forms().ShowAutoPatternNotice = [](QWidget *) { return TAutoPatAnswer::Ok; };
    TMainFm *window = makeReadyWindow(kFilled);
    Doc().controls().AutoLayout = true;
    TRVClearGridLetters(1);
    window->GlueRandomCB->setChecked(false);
    window->show();
    window->ConstructSpBtn->click();
    // The build must have filled every cell before the pages are checked.
    ASSERT_TRUE(GridHasNoOpenCells());
    paintEveryPage(window);

    expectQuietRoad();
    EXPECT_GT(Doc().clues().CluesAcrossSG->RowCount(), 1);
    EXPECT_GT(Doc().clues().CluesDownSG->RowCount(), 1);
    expectNumberedClues();
    EXPECT_GE(LastClueLine(), 1);
    EXPECT_GE(Doc().page().PageCount, 2);
}

TEST_F(MainRoadTest, PuzzleWithoutClueLinesComposesItsPages)
{
    // Word slots in the grid, clue grids not made yet (as a grid handed to the engine directly).
    if (!linkDictionary())
        GTEST_SKIP() << "this build made no dictionary";
    TMainFm *window = makeReadyWindow(kFilled);
    // Both clue grids are cut to one row each, and the rebuild flag is cleared, so the flow must
    // compose pages from the grid's word slots alone.
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
        grid->SetRowCount(1);
    Doc().status().CluesNeedRebuild = false;
    ASSERT_GT(TRVGetWLCountTotal(), 0);
    // Invalidating before establishing forces the whole clue flow to be worked out again rather
    // than reused.
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll();
    paintEveryPage(window);
    // Pending layout messages are shown now, so expectQuietRoad catches any that the composition
    // queued.
    ShowPendingLayoutMessages();

    expectQuietRoad();
    EXPECT_GE(Doc().page().PageCount, 2);
}

TEST_F(MainRoadTest, BuildFailingInsideReportsOnceAndMakesNoCluesOrLayout)
{
    if (!linkDictionary())
        GTEST_SKIP() << "this build made no dictionary";
    Forms().ShowAutoPatternNotice = [](QWidget *) { return TAutoPatAnswer::Ok; };
    TMainFm *window = makeReadyWindow(kFilled);
    Doc().controls().AutoLayout = true;
    TRVClearGridLetters(1);
    window->GlueRandomCB->setChecked(false);
    window->show();
    window->ConstructSpBtn->click();
    // The first build must leave the dialog behind, because the failure hook is installed on it.
    ASSERT_TRUE(Forms().ConstructingDlg);
    // The letters are cleared again so the second build has cells to fill, and the boxes are
    // cleared so the count below sees only the second build.
    TRVClearGridLetters(1);
    prompter.boxes.clear();

    int layouts = 0;
    QObject counter;
    QObject::connect(&TLayoutEvents::Instance(), &TLayoutEvents::AutoLayoutProgressDue, &counter,
                     [&layouts] { ++layouts; });
    // The first progress report throws bad_alloc, making the build fail from inside.
    Forms().ConstructingDlg->OnProgress = [](int, int) { throw std::bad_alloc(); };
    int rebuilds = 0; // every rebuild of the clue grids ends in a reset of their models
    const QMetaObject::Connection counting = QObject::connect(
        Doc().clues().CluesAcrossSG, &QAbstractItemModel::modelReset, [&rebuilds] { ++rebuilds; });
    window->ConstructSpBtnClick();
    // Disconnecting before the checks keeps any later reset out of the count.
    QObject::disconnect(counting);

    // Exactly one box is expected, so the error must be reported once and nothing else may follow
    // it.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("An error occurred while constructing your puzzle"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(layouts, 0);
    // The window is back.
    EXPECT_TRUE(window->ClientPanel->isEnabled());
    EXPECT_FALSE(window->IsBuilding());
    EXPECT_FALSE(Forms().ConstructingDlg->isVisible());
    EXPECT_FALSE(Doc().status().ConstructCanceled);
}

} // namespace
