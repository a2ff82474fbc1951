// Checkpoints: the pool, coalescing, undo and redo of whole puzzles, captions and histories.
#include "docstatus.h"
#include "document.h"
#include "testdoc.h"

namespace {

// Each test starts from a three-by-three grid of open cells and a fresh pool of 30 checkpoints,
// which TearDown frees again before the base fixture's own teardown.
class CheckPointTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        setGrid({"---", "---", "---"});
        // The pool size of 30 is what the first test's counts rest on; a test may call
        // CreateCheckPointPool again with another size.
        CreateCheckPointPool(30);
    }
    void TearDown() override
    {
        FreeCheckPointPool();
        DocTest::TearDown();
    }
    // The whole puzzle as text lines, so that tests can compare the states before and after an
    // undo or redo as plain string lists.
    static QStringList puzzleText()
    {
        QStringList list;
        WritePuzzleToStrings(list);
        return list;
    }
    // Types one fixed letter the way grid typing does: the checkpoint first, then the change.
    static void typeLetter(int column, QChar letter)
    {
        // The checkpoint comes before the change so that its snapshot holds the grid without the
        // new letter; every letter goes into row 1.
        TakeCheckPoint(TCheckPointKind::Typing, QStringLiteral("typing of fixed letters"));
        SetCellLetter(column, 1, letter);
        Doc().status().CluesNeedRebuild = true;
    }
};

// Thirty-one checkpoints into a pool of 30: the undo count stays at 30, the list runs newest
// first, and "step 1" is gone.
TEST_F(CheckPointTest, TheThirtyFirstCheckpointReusesTheOldest)
{
    for (int i = 1; i <= 31; ++i)
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("step %1").arg(i));
    EXPECT_EQ(UndoCount(), 30);
    // History lines are tab-prefixed and end in CRLF; SkipEmptyParts drops the empty piece after
    // the last CRLF.
    const QStringList history = UndoHistoryText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(history.size(), 30);
    EXPECT_EQ(history.first(), QStringLiteral("\tstep 31"));
    EXPECT_EQ(history.last(), QStringLiteral("\tstep 2"));
    UndoCheckPoint();
    EXPECT_EQ(UndoCount(), 28) << "the current state took the oldest step's snapshot, one was undone";
    EXPECT_TRUE(HasCurrentState());
    // Every snapshot of the pool is counted once here: as an undo step, a redo step, a free one,
    // or the current state.
    EXPECT_EQ(UndoCount() + RedoCount() + FreeCount() + 1, 30);
}

TEST_F(CheckPointTest, RunsOfTypingAndScrollingCoalesce)
{
    // Columns 1, 2, 3, 1, 2 get A to E; all five typing checkpoints in a row make one undo step.
    for (int i = 0; i < 5; ++i)
        typeLetter(1 + i % 3, QLatin1Char('A' + i));
    EXPECT_EQ(UndoCount(), 1);
    TakeCheckPoint(TCheckPointKind::Scroll, QStringLiteral("scroll"));
    TakeCheckPoint(TCheckPointKind::Scroll, QStringLiteral("scroll"));
    typeLetter(1, QLatin1Char('Z'));
    // Three steps: the typing run, the two scrolls as one, and the new typing.
    EXPECT_EQ(UndoCount(), 3) << "a scroll between letters starts a new run";
}

TEST_F(CheckPointTest, UndoThenRedoRestoresTheTextExactly)
{
    const QStringList before = puzzleText();
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("resize grid"));
    TRVResizeGrid(5, 4);
    Doc().status().CluesNeedRebuild = true;
    const QStringList after = puzzleText();
    UndoCheckPoint();
    EXPECT_EQ(puzzleText(), before);
    EXPECT_EQ(UndoRedoState().RedoCaption, QStringLiteral("Redo resize grid"));
    EXPECT_EQ(UndoRedoState().RedoHint, QStringLiteral("Redo|Redo resize grid"));
    // The only checkpoint was undone, so nothing is left to undo.
    EXPECT_FALSE(UndoRedoState().UndoEnabled);
    EXPECT_EQ(CurrentStateText(), QStringLiteral("\tresize grid"));
    RedoCheckPoint();
    EXPECT_EQ(puzzleText(), after);
    EXPECT_EQ(UndoRedoState().UndoCaption, QStringLiteral("Undo resize grid"));
    EXPECT_FALSE(UndoRedoState().RedoEnabled);
    // The word list still holds the single entry it started with.
    EXPECT_EQ(words.EntryCount(), 1) << "no blank entry appears with undo and redo";
}

// Scroll and view-tab checkpoints leave the redo list alone; any other kind, here RejectWord,
// empties it and leaves no current state.
TEST_F(CheckPointTest, ScrollAndViewTabChangeKeepTheRedoList)
{
    TakeCheckPoint(TCheckPointKind::Pattern, QStringLiteral("pattern change"));
    TakeCheckPoint(TCheckPointKind::Letters, QStringLiteral("erase word"));
    UndoCheckPoint();
    ASSERT_EQ(RedoCount(), 1);
    TakeCheckPoint(TCheckPointKind::Scroll, QStringLiteral("scroll"));
    TakeCheckPoint(TCheckPointKind::ViewTab, QStringLiteral("view tab change"));
    EXPECT_EQ(RedoCount(), 1);
    TakeCheckPoint(TCheckPointKind::RejectWord, QStringLiteral("reject word"));
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_FALSE(HasCurrentState());
}

TEST_F(CheckPointTest, TypingAfterAnUndoIsNeverLost)
{
    typeLetter(1, QLatin1Char('A'));
    const QStringList typedFirst = puzzleText();
    UndoCheckPoint();
    typeLetter(2, QLatin1Char('B'));
    const QStringList typedAfterUndo = puzzleText();
    RedoCheckPoint(); // nothing to redo any more: the new typing cleared the redo list
    EXPECT_EQ(puzzleText(), typedAfterUndo);
    // Redo did nothing, so the letter A from the undone typing stays out.
    EXPECT_NE(puzzleText(), typedFirst);
    UndoCheckPoint();
    // One undo takes back B and returns to the state where A was already undone, so both cells are
    // open.
    EXPECT_EQ(GetCellLetter(2, 1), QChar(TRV_EMPTY));
    EXPECT_EQ(GetCellLetter(1, 1), QChar(TRV_EMPTY));
}

// Pool of 45 replaces the fixture's 30, so the undo history can outgrow the 35 lines its text is
// limited to.
TEST_F(CheckPointTest, HistoryTextsListAtMostThirtyFive)
{
    CreateCheckPointPool(45);
    for (int i = 1; i <= 40; ++i)
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("step %1").arg(i));
    EXPECT_EQ(UndoHistoryText().count(QStringLiteral("\r\n")), 35);
    UndoCheckPoint();
    UndoCheckPoint();
    UndoCheckPoint();
    // Undone first at the top, most recently undone last.
    EXPECT_EQ(RedoHistoryText(), QStringLiteral("\t\r\n\tstep 40\r\n\tstep 39\r\n"));
    EXPECT_EQ(CurrentStateText(), QStringLiteral("\tstep 38"));
}

TEST_F(CheckPointTest, ClearLeavesNothingToUndoOrRedo)
{
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("resize grid"));
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("resize grid"));
    UndoCheckPoint();
    ClearCheckPoints();
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_EQ(UndoRedoState().UndoCaption, QStringLiteral("Undo"));
    EXPECT_FALSE(UndoRedoState().RedoEnabled);
    // prompter shows no box for this refused undo.
    UndoCheckPoint(); // refused quietly
    EXPECT_TRUE(prompter->boxes.isEmpty());
}

} // namespace
