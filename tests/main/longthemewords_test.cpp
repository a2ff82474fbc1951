// Make Puzzle with long theme words on a blank grid: the automatic pattern choice takes a stock
// pattern that has slots of their lengths and the build places them; a word longer than every
// slot is named in the message after the build.
#include "mainwindowtest.h"

#include "alphabet.h"
#include "cluesedit.h"
#include "cluestate.h"
#include "constructingdlg.h"
#include "document.h"
#include "forms.h"
#include "lines.h"
#include "trv600.h"
#include "wordlistaccess.h"

#include <QCheckBox>
#include <QToolButton>

#include <map>

namespace {

class LongThemeWordsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/ZEDAVIV/E.P03")) ||
            !QFile::exists(QStringLiteral(TRV_BIN_DIR "/StockPat")))
            GTEST_SKIP() << "this build made no dictionary or stock patterns";
    }
    void TearDown() override
    {
        delete Forms().ConstructingDlg;
        Doc().window().MainFormReady = false;
        MainWindowTest::TearDown();
    }

    // A ready window on a blank 15 x 15 symmetrical grid, with the built dictionary and stock
    // patterns and the given words.
    TMainFm *open(const QStringList &words)
    {
        QDir(programFile("ZEDAVIV")).mkpath(".");
        for (int n = 1; n <= 17; ++n) {
            const QString name = QStringLiteral("ZEDAVIV/E.P%1").arg(n, 2, 10, QLatin1Char('0'));
            QFile::remove(programFile(name));
            QFile::link(QStringLiteral(TRV_BIN_DIR "/") + name, programFile(name));
        }
        QFile::link(QStringLiteral(TRV_BIN_DIR "/StockPat"), programFile("StockPat"));
        TMainFm *window = makeReadyWindow(QStringLiteral(TRV_TEST_DATA "/main/filled15.trv"));
        window->ResetGridForType(false);
        window->GlueRandomCB->setChecked(false);
        for (const QString &w : words)
            Doc().clues().WordList->AddEntry(w + QStringLiteral("\tA clue"));
        window->show();
        return window;
    }

    // Slots of each length in the engine's grid, across and down.
    static std::map<int, int> SlotLengths()
    {
        std::map<int, int> lengths;
        for (int n = 2; n <= 17; ++n)
            if (TRVGetWLCount(n) > 0)
                lengths[n] = TRVGetWLCount(n);
        return lengths;
    }

    // The words of the list that have no place in the grid.
    static QStringList Unplaced(TMainFm *window)
    {
        QStringList words;
        for (int e = 0; e < window->ClueEditor->EntryCount(); ++e)
            if (!window->ClueEditor->GetWord(e).isEmpty() &&
                window->ClueEditor->GetSlotLabel(e) == kUnsetSlotLabel)
                words << window->ClueEditor->GetWord(e);
        return words;
    }

    ScriptedPrompter prompter;
};

TEST_F(LongThemeWordsTest, NineAndElevenLetterWordsGetAPatternWithTheirSlotsAndArePlaced)
{
    TMainFm *window = open({QStringLiteral("BUTTERFLY"), QStringLiteral("CATERPILLAR"),
                            QStringLiteral("COCOON"), QStringLiteral("NECTAR")});
    ASSERT_TRUE(window->IsGridBlank());
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    const std::map<int, int> lengths = SlotLengths();
    EXPECT_TRUE(lengths.count(9) && lengths.count(11)) << "the pattern has slots of 9 and 11 letters";
    EXPECT_EQ(Unplaced(window), QStringList());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
}

TEST_F(LongThemeWordsTest, AWordLongerThanEverySlotIsNamedWithTheReason)
{
    // No 16-letter slot fits a 15 x 15 grid; the other words are placed.
    TMainFm *window =
        open({QStringLiteral("BUTTERFLY"), QStringLiteral("NECTAR"), QStringLiteral("BUTTERFLYGARDENS")});
    window->ConstructSpBtn->click();
    ASSERT_TRUE(GridHasNoOpenCells());
    ASSERT_EQ(Unplaced(window), QStringList{QStringLiteral("BUTTERFLYGARDENS")});
    ASSERT_EQ(prompter.boxes.size(), 1);
    const QStringList lines = prompter.lastText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{QStringLiteral("One of your words is not in the puzzle:"), QString(),
                           QStringLiteral("BUTTERFLYGARDENS (no 16-letter slot in this grid)")}));
}

} // namespace
