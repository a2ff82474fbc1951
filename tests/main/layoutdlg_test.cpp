// The Layout dialog made directly, its hooks standing in for the main window: load and store,
// entries that turn red and keep their last value, the tab and place checks, OK, Apply and
// "Do Auto-Layout Now" with their checkpoints, the quiet title store, border choices and the
// custom border, stepping, the hint blinks, shading, defaults, help, the word-bank memory, and
// the screenshots of two tabs.
#include "layoutdlg.h"

#include "checkpts.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "document.h"
#include "initglobals.h"
#include "layoutentries.h"
#include "layoutsettings.h"
#include "pagemetrics.h"
#include "prompter.h"
#include "registry.h"
#include "trv600.h"
#include "wordlistaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Exercises the layout dialog on its own, with each main-window hook replaced by a lambda that
// records its calls into fixture fields, so tests check what the dialog would have told the
// window. SetUp resets the globals, the document controls and both hook sets, builds a 15 by 15
// grid with its clue grids and a pool of ten checkpoints, then makes a fresh dialog. Tests call
// LoadFromSettings before touching widgets, then write back through StoreToSettings, OK or Apply.
// Widgets are found by object name and typed into through setText plus a textEdited signal, and
// stored settings are compared as a flat list of text lines; PrintTo lets gtest print QString
// values in failure messages.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

/** Every setting the dialog stores, one "name=value" line each, doubles in full. */
QStringList settingsSnapshot()
{
    QStringList s;
    // Doubles use 'g' with 17 significant digits, so a change even in the last bit of a value
    // alters its line; 0.1, for example, prints as 0.10000000000000001.
    auto d = [&](const char *name, double v) { s << QString("%1=%2").arg(name).arg(v, 0, 'g', 17); };
    auto i = [&](const char *name, int v) { s << QString("%1=%2").arg(name).arg(v); };
    auto t = [&](const char *name, const QString &v) { s << QString("%1=%2").arg(name, v); };
    d("PaperWidth", Doc().settings().PaperWidth), d("PaperHeight", Doc().settings().PaperHeight);
    d("MarginLeft", Doc().settings().MarginLeft), d("MarginTop", Doc().settings().MarginTop),
        d("MarginRight", Doc().settings().MarginRight), d("MarginBottom", Doc().settings().MarginBottom);
    i("AutoLayout", Doc().controls().AutoLayout),
        i("AutoLayoutPageChoice", Doc().settings().AutoLayoutPageChoice);
    i("AskBeforeUsingTwoPages", Doc().settings().AskBeforeUsingTwoPages);
    // The eleven auto switches all go out under the one name "switch", so a change in any of them
    // is caught by its position in this list rather than by its name.
    for (const bool *b :
         {&Doc().settings().AutoMargins, &Doc().settings().AutoCellSize, &Doc().settings().AutoCellShape,
          &Doc().settings().AutoClueSize, &Doc().settings().AutoClueSpacing,
          &Doc().settings().AutoClueColumns, &Doc().settings().AutoNewColumn, &Doc().settings().AutoTitleSize,
          &Doc().settings().AutoCenter, &Doc().settings().AutoLayout_OnApply,
          &Doc().settings().AutoLayout_OnSpill})
        i("switch", *b);
    t("FrameStyle", Doc().settings().FrameStyle);
    // Each border inset rectangle gives four "inset" lines in Left, Top, Right, Bottom order,
    // outside rectangle first.
    for (const TPageRect *r : {&Doc().settings().FrameOutside, &Doc().settings().FrameInside})
        d("inset", r->Left), d("inset", r->Top), d("inset", r->Right), d("inset", r->Bottom);
    i("PutFrameOnCode", Doc().settings().PutFrameOnCode);
    d("CellWidth", Doc().settings().CellWidth), d("CellHeight", Doc().settings().CellHeight),
        d("GridLineThickness", Doc().settings().GridLineThickness);
    i("clPuzzleGrid", Doc().settings().clPuzzleGrid),
        t("PuzzleNumberFont", Doc().settings().PuzzleNumberFont),
        i("CellNumberPercent", Doc().settings().CellNumberPercent);
    i("clPuzzleNumber", Doc().settings().clPuzzleNumber),
        i("clSolutionNumber", Doc().settings().clSolutionNumber),
        i("PuzzlePage", Doc().settings().PuzzlePage);
    d("PuzzleLeft", Doc().settings().PuzzleLeft), d("PuzzleTop", Doc().settings().PuzzleTop);
    i("AlignSolution", Doc().settings().AlignSolution),
        i("NumberedSolution", Doc().settings().NumberedSolution);
    d("CellWidthSol", Doc().settings().CellWidthSol), d("CellHeightSol", Doc().settings().CellHeightSol),
        d("GridLineThicknessSol", Doc().settings().GridLineThicknessSol);
    i("clSolutionGrid", Doc().settings().clSolutionGrid), t("SolutionFont", Doc().settings().SolutionFont),
        i("CellLetterPercent", Doc().settings().CellLetterPercent);
    i("clSolutionLetter", Doc().settings().clSolutionLetter),
        i("SolutionThemeBold", Doc().settings().SolutionThemeBold);
    i("SolutionThemeColor", Doc().settings().SolutionThemeColor),
        t("SolutionHeaderText", Doc().settings().SolutionHeaderText);
    t("SolutionHeaderFont", Doc().settings().SolutionHeaderFont),
        i("SolutionHeaderFontSize", Doc().settings().SolutionHeaderFontSize);
    i("SolutionHeaderStyle", Doc().settings().SolutionHeaderStyle),
        i("SolutionHeaderColor", Doc().settings().SolutionHeaderColor);
    i("SeparateClues", Doc().settings().SeparateClues), i("ClueColumns", Doc().settings().ClueColumns),
        i("LeadingPercentage", Doc().settings().LeadingPercentage);
    t("AcrossText", Doc().settings().AcrossText), t("DownText", Doc().settings().DownText),
        t("AcrDwnFont", Doc().settings().AcrDwnFont);
    i("AcrDwnFontSize", Doc().settings().AcrDwnFontSize), i("AcrDwnBold", Doc().settings().AcrDwnBold),
        i("AcrDwnCapitals", Doc().settings().AcrDwnCapitals);
    i("NewColumnDown", Doc().settings().NewColumnDown), t("ClueNumberFont", Doc().settings().ClueNumberFont),
        i("ClueNumberFontSize", Doc().settings().ClueNumberFontSize);
    i("ClueNumberStyle", Doc().settings().ClueNumberStyle), t("ClueTextFont", Doc().settings().ClueTextFont),
        i("ClueTextFontSize", Doc().settings().ClueTextFontSize);
    i("clClues", Doc().settings().clClues), i("ClueThemeStyle", Doc().settings().ClueThemeStyle),
        i("ClueThemeInColor", Doc().settings().ClueThemeInColor);
    i("ClueThemeAllCaps", Doc().settings().ClueThemeAllCaps);
    // Title and subtitle are read from the document controls, not the settings, because that is
    // where a store puts them.
    t("Title", Doc().controls().PuzzleTitle), t("TitleFont", Doc().settings().TitleFont),
        i("TitleFontSize", Doc().settings().TitleFontSize);
    i("TitleColor", Doc().settings().TitleColor), i("TitleStyle", Doc().settings().TitleStyle),
        i("PutTitleOnCode", Doc().settings().PutTitleOnCode);
    t("Subtitle", Doc().controls().PuzzleSubtitle), t("SubtitleFont", Doc().settings().SubtitleFont),
        i("SubtitleFontSize", Doc().settings().SubtitleFontSize);
    i("SubtitleColor", Doc().settings().SubtitleColor), i("SubtitleStyle", Doc().settings().SubtitleStyle),
        d("SubtitleExtraSpacing", Doc().settings().SubtitleExtraSpacing);
    t("CreditsLine", Doc().settings().CreditsLine), t("CreditsFont", Doc().settings().CreditsFont),
        i("CreditsFontSize", Doc().settings().CreditsFontSize);
    t("WorksheetLine", Doc().settings().WorksheetLine),
        t("WorksheetFontName", Doc().settings().WorksheetFontName),
        i("WorksheetFontSize", Doc().settings().WorksheetFontSize);
    i("WordBankMode", Doc().settings().WordBankMode), i("WordBankSort", Doc().settings().WordBankSort),
        t("WordBankHeader", Doc().settings().WordBankHeader);
    i("WordBankPage", Doc().settings().WordBankPage), i("WordBankCB", Doc().controls().WordBankCB),
        i("clWordBank", Doc().settings().clWordBank);
    return s;
}

// Sends a press and then a release straight to the widget, without needing focus or a shown
// dialog; text carries the character for keys that insert one and stays empty for arrows and
// Backspace.
void sendKey(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Pumps events in 10 ms slices with a 2 ms sleep between them, so timers such as the hint blink
// can fire; the final call to done means a condition met just at the deadline still counts.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

// Breaks the undo history text into one entry per line, dropping the empty piece a trailing line
// break would leave.
QStringList undoHistory() { return UndoHistoryText().split("\r\n", Qt::SkipEmptyParts); }

class LayoutDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every global the dialog touches is put back to defaults before each test, so no hook or
        // control value from another test can fire or leak in.
        InitGlobals();
        Doc().controls() = TDocumentControls{};
        DocHooks = TDocumentHooks{};
        CheckPointHooks = TCheckPointHooks{};
        // The clue grids are freed and made again after the grid is made, so they match the new 15
        // by 15 grid.
        TRVCreateRenumGrid(15, 15);
        FreeClueGrids();
        CreateClueGrids();
        // The clues point at the fixture's own word list, which is why TearDown clears the pointer
        // before the fixture and its words are destroyed.
        Doc().clues().WordList = &words;
        // Ten checkpoints leave room for the at most two entries that OK, Apply or Auto-Layout Now
        // adds in these tests.
        CreateCheckPointPool(10);
        makeDialog();
    }
    void TearDown() override
    {
        // The dialog is destroyed first, while the checkpoint pool and word list it may still
        // reach are alive.
        dlg.reset();
        FreeCheckPointPool();
        Doc().clues().WordList = nullptr;
    }
    // Builds a new dialog and wires every hook to the fixture; the checkpoint test calls it once
    // per case so each case starts from a fresh dialog, though the counters here are not reset.
    void makeDialog()
    {
        dlg = std::make_unique<TLayoutDlg>();
        dlg->Hooks.SetModified = [this] { ++modified; };
        dlg->Hooks.SetTitlesQuietly = [this](const QString &title, const QString &subtitle) {
            titlesShown << title + "|" + subtitle;
        };
        // Stands in for the Auto-Layout expert: it records the flags it got and sets ClueColumns
        // to 2, so a test can see whether the dialog reloads what the expert chose.
        dlg->Hooks.RunAutoLayout = [this](int flags) {
            expertFlags << flags;
            Doc().settings().ClueColumns = 2; // what the expert chose
        };
        dlg->Hooks.ShowViewTabIfOther = [this](const QString &caption) { viewTabs << caption; };
        dlg->Hooks.RebuildClueGrids = [this] { ++rebuilds; };
        // Keeps only the latest balloon; note the hook's parameter order is text, x, seconds, y.
        dlg->Hooks.ShowBalloon = [this](const QString &text, int x, int seconds, int y) {
            balloon = {text, x, seconds, y};
        };
    }
    // A widget missing under that name records a non-fatal failure that names it, and null is
    // still returned to the caller.
    template <typename T> T *ctl(const char *name) const
    {
        T *widget = dlg->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit *edit(const char *name) const { return ctl<QLineEdit>(name); }
    // setText alone emits textChanged but not textEdited, so the signal is emitted by hand to
    // reach the dialog's handlers as if the user had typed.
    void type(const char *name, const QString &text) const
    {
        QLineEdit *e = edit(name);
        e->setText(text);
        emit e->textEdited(text);
    }

    TPlainWordList words;
    // Collects each message box the dialog raises in boxes instead of blocking, so tests can count
    // them and read the last text.
    ScriptedPrompter prompter;
    std::unique_ptr<TLayoutDlg> dlg;
    // Number of SetModified and RebuildClueGrids calls seen so far.
    int modified = 0, rebuilds = 0;
    QStringList titlesShown, viewTabs;
    QList<int> expertFlags;
    // The last balloon passed to ShowBalloon, in the hook's own field order.
    struct {
        QString text;
        int x = 0, seconds = 0, y = 0;
    } balloon;
};

// A load followed by a store with no edits has to leave every setting exactly as it was, call
// SetModified once, pass the titles to the window once, and neither run the expert nor raise a
// box.
TEST_F(LayoutDlgTest, LoadThenStoreChangesNoSetting)
{
    // Values that the entries show rounded, a border whose margins are not the stored ones, and
    // fonts, styles and colours away from the defaults.
    Doc().settings().FrameStyle = ReadyBorderStyles().at(18);
    Doc().settings().FrameOutside = {0.625, 0.5, 0.5, 0.63};
    Doc().settings().FrameInside = {0.2, 0.25, 0.3125, 0.25};
    // With style 18 and these insets the top margin would come to 0.5 + 0.19 + 0.25 = 0.94, not
    // 1.0625, so the store must keep the stored margins rather than derive them from the border.
    Doc().settings().MarginLeft = 0.777, Doc().settings().MarginTop = 1.0625,
    Doc().settings().MarginRight = 0.8, Doc().settings().MarginBottom = 1.3;
    Doc().settings().PutFrameOnCode = 5;
    Doc().settings().CellWidth = 0.2501, Doc().settings().CellHeight = 0.3;
    Doc().settings().GridLineThickness = 0.015;
    Doc().settings().PuzzleLeft = 0.125, Doc().settings().PuzzleTop = -0.5;
    Doc().settings().PuzzlePage = 2;
    Doc().settings().CellWidthSol = Doc().settings().CellHeightSol = 0.16;
    Doc().settings().clPuzzleGrid = 255,
    Doc().settings().clPuzzleNumber = Doc().settings().clSolutionNumber = 0x123456,
    Doc().settings().clSolutionLetter = 0xFF0000;
    Doc().settings().LeadingPercentage = 120, Doc().settings().ClueColumns = 3,
    Doc().settings().SeparateClues = true;
    Doc().settings().ClueTextFontSize = 11, Doc().settings().ClueNumberFontSize = 12,
    Doc().settings().AcrDwnFontSize = 13;
    Doc().settings().ClueThemeStyle = fsItalic, Doc().settings().ClueThemeInColor = true;
    Doc().settings().TitleFont = "Some Font Nobody Has";
    Doc().settings().TitleStyle = fsBold | fsStrikeOut, Doc().settings().TitleFontSize = 40,
    Doc().settings().PutTitleOnCode = 8;
    Doc().settings().SubtitleExtraSpacing = 0.0625;
    Doc().settings().SolutionHeaderText = "Answers", Doc().settings().SolutionHeaderFontSize = 14,
    Doc().settings().SolutionHeaderStyle = fsItalic;
    Doc().settings().CreditsLine = "Puzzle by Ann";
    Doc().settings().WorksheetLine = "Name ________________________";
    Doc().controls().PuzzleTitle = "Birds", Doc().controls().PuzzleSubtitle = "of the garden";
    Doc().controls().WordBankCB = true;
    Doc().settings().WordBankMode = 0, Doc().settings().WordBankSort = 2,
    Doc().settings().WordBankHeader = "HINTS: ";
    Doc().settings().AutoLayoutPageChoice = 3, Doc().settings().WordBankPage = 1;
    Doc().settings().AutoMargins = false, Doc().settings().AutoCenter = false,
    Doc().settings().AskBeforeUsingTwoPages = false;
    // Taken after every edit, so the comparison covers exactly these values.
    const QStringList before = settingsSnapshot();

    dlg->LoadFromSettings();
    dlg->StoreToSettings();
    EXPECT_EQ(settingsSnapshot(), before);
    // No word-bank field was touched, so the dialog must not report a change that would rebuild
    // the clue grids.
    EXPECT_FALSE(dlg->WordBankChanged());
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(titlesShown, QStringList{"Birds|of the garden"});
    EXPECT_TRUE(expertFlags.isEmpty());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LayoutDlgTest, EntriesTurnRedAndKeepTheirLastValidValue)
{
    dlg->LoadFromSettings();
    // The cases run in order and build on each other: a red entry leaves the working value at the
    // last valid one, e.g. cell width 0.04 is refused and keeps the loaded 0.25, then 0.05 is
    // taken. A leading number with trailing text, such as "120 %" or 0.5 followed by an inch mark
    // and "wide", is accepted, while text with no number or a value out of range turns red.
    const struct {
        const char *entry;
        QString text;
        bool red;
        std::function<double()> working;
        double expected;
    } cases[] = {
        {"PuzzleCellWidthEdit", "0.04", true, [&] { return dlg->Working().CellWidth; }, 0.25},
        {"PuzzleCellWidthEdit", "0.05", false, [&] { return dlg->Working().CellWidth; }, 0.05},
        {"LeadingPercentageEB", "120 %", false, [&] { return double(dlg->Working().LeadingPercentage); },
         120},
        {"LeadingPercentageEB", "20 %", true, [&] { return double(dlg->Working().LeadingPercentage); }, 120},
        {"MarginTopEdit", "abc", true, [&] { return dlg->Working().MarginTop; }, 1},
        {"MarginTopEdit", "0.5\" wide", false, [&] { return dlg->Working().MarginTop; }, 0.5},
        {"MarginTopEdit", "-0.2", true, [&] { return dlg->Working().MarginTop; }, 0.5},
        {"FrameSpacingInsideLeftEd", "x", true, [&] { return dlg->Working().FrameInside.Left; }, 0.25},
        {"FrameSpacingInsideLeftEd", "0.4", false, [&] { return dlg->Working().FrameInside.Left; }, 0.4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " \"" + c.text.toStdString() + "\"");
        type(c.entry, c.text);
        EXPECT_EQ(TLayoutDlg::IsRed(edit(c.entry)), c.red);
        // Working() is read rather than the document, so each case checks parsing alone, with
        // nothing stored.
        EXPECT_DOUBLE_EQ(c.working(), c.expected);
    }

    // A red margin keeps the dialog on its tab and away from the settings.
    dlg->ActivateTab(TLayoutDlg::BorderTab);
    type("MarginTopEdit", "abc");
    // With the margin red, the switch to the Puzzle tab is undone with one box; OK and Apply then
    // add one box each, which makes the three counted below.
    dlg->LayoutPgCtl()->setCurrentIndex(TLayoutDlg::PuzzleTab);
    EXPECT_EQ(dlg->LayoutPgCtl()->currentIndex(), TLayoutDlg::BorderTab);
    EXPECT_EQ(prompter.lastText(), MarginTabMessage());
    dlg->OKBtnClick();
    dlg->LayoutApplyBtnClick();
    EXPECT_EQ(prompter.boxes.size(), 3);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(modified, 0);
    // The document still holds its MarginTop of 1, and no checkpoint entered the undo history.
    EXPECT_EQ(Doc().settings().MarginTop, 1);
    EXPECT_EQ(UndoCount(), 0);
}

// Leaving the Puzzle tab with an out-of-range cell width is refused with the full sentence naming
// the entry; once a valid width is typed the same switch goes through and no second box appears.
TEST_F(LayoutDlgTest, PuzzleTabIsLeftOnlyWithGoodEntries)
{
    dlg->LoadFromSettings();
    dlg->ActivateTab(TLayoutDlg::PuzzleTab);
    type("PuzzleCellWidthEdit", "0.04");
    dlg->LayoutPgCtl()->setCurrentIndex(TLayoutDlg::TitleTab);
    EXPECT_EQ(dlg->LayoutPgCtl()->currentIndex(), TLayoutDlg::PuzzleTab);
    EXPECT_EQ(prompter.lastText(), "Puzzle cell width is out of range. Black text means the entry is "
                                   "acceptable. To close the Layout dialog without making any changes, "
                                   "press its Cancel button.");
    type("PuzzleCellWidthEdit", "0.3");
    dlg->LayoutPgCtl()->setCurrentIndex(TLayoutDlg::TitleTab);
    EXPECT_EQ(dlg->LayoutPgCtl()->currentIndex(), TLayoutDlg::TitleTab);
    EXPECT_EQ(prompter.boxes.size(), 1);
}

// The grid's left place is checked against the margin typed in the dialog, not the stored one:
// with a 2 inch margin -1.5 fits, but putting the margin back to 1 inch makes -1.5 out of range,
// and OK then names that entry and jumps to the Puzzle tab.
TEST_F(LayoutDlgTest, GridPlaceIsCheckedAgainstTheTypedMarginsAndAgainOnOK)
{
    dlg->LoadFromSettings();
    type("MarginLeftEdit", "2.00\"");
    type("LayoutPuzzleLeftEdit", "-1.5");
    EXPECT_FALSE(TLayoutDlg::IsRed(edit("LayoutPuzzleLeftEdit")))
        << "-1.5 lies within the typed 2-inch margin";

    // The margin goes back on its own tab: the place turns red, and OK (pressed there) refuses
    // with the Puzzle tab's sentence and shows that tab.
    dlg->ActivateTab(TLayoutDlg::BorderTab);
    type("MarginLeftEdit", "1.00\"");
    EXPECT_TRUE(TLayoutDlg::IsRed(edit("LayoutPuzzleLeftEdit")));
    dlg->OKBtnClick();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.lastText().startsWith("Entry for \"from left margin\" is out of range. "));
    EXPECT_EQ(dlg->LayoutPgCtl()->currentIndex(), TLayoutDlg::PuzzleTab);
    // OK refused, so PuzzleLeft in the document keeps its 0 and SetModified was not called.
    EXPECT_EQ(Doc().settings().PuzzleLeft, 0);
    EXPECT_EQ(modified, 0);
}

// Each case presses one button with the expert's on-Apply switch on or off. In every case a
// manual-change checkpoint is taken; an expert checkpoint follows it only when the expert runs,
// which Apply and OK do with AutoLayout_OnApply set and Auto-Layout Now does in both of its cases.
TEST_F(LayoutDlgTest, OkApplyAndAutoLayoutNowTakeTheirCheckpoints)
{
    // The labels begin with a tab, exactly as each line of the undo history text shows them.
    const QString manual = "\tmanual layout & fonts change";
    const QString expert = "\tadjustment by Auto-Layout expert";
    enum Slot {
        Ok,
        Apply,
        Now
    };
    const struct {
        Slot slot;
        bool onApply;
        QStringList history; // newest first
        bool expertRuns;
        bool accepted;
    } cases[] = {
        {Apply, false, {manual}, false, false},      {Apply, true, {expert, manual}, true, false},
        {Now, false, {expert, manual}, true, false}, {Ok, false, {manual}, false, true},
        {Ok, true, {expert, manual}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(&c - cases));
        // Checkpoints, globals, the dialog and the recorded lists are reset for each case, so each
        // history and flag list starts empty.
        ClearCheckPoints();
        InitGlobals();
        makeDialog();
        expertFlags.clear();
        viewTabs.clear();
        // Set after InitGlobals and before LoadFromSettings, so the freshly loaded dialog reads
        // this case's switch.
        Doc().settings().AutoLayout_OnApply = c.onApply;
        dlg->LoadFromSettings();
        if (c.slot == Ok)
            dlg->OKBtnClick();
        else if (c.slot == Apply)
            dlg->LayoutApplyBtnClick();
        else
            dlg->AutoLayoutNowBtnClick();
        EXPECT_EQ(undoHistory(), c.history);
        // (Two empty lists are not compared: Qt's comparison passes memcmp a null pointer.)
        if (c.expertRuns) {
            // In each case that runs the expert, it is called once with flags 2.
            EXPECT_EQ(expertFlags, QList<int>{2});
        } else {
            EXPECT_TRUE(expertFlags.isEmpty());
        }
        EXPECT_EQ(dlg->result() == QDialog::Accepted, c.accepted);
        if (c.slot != Ok) {
            // Apply and Auto-Layout Now both ask the window to show the "Page 1" view tab; OK is
            // not checked for it.
            EXPECT_EQ(viewTabs, QStringList{"Page 1"});
        }
        // Apply shows what the expert chose; OK closes.
        if (c.slot != Ok && c.expertRuns) {
            EXPECT_EQ(ctl<QComboBox>("LayoutClueColumns")->currentText(), "2");
        }
    }
}

// Storing writes the title and subtitle into the document controls and tells the window once
// through SetTitlesQuietly; the title block height goes from 0 to a positive value during the
// store, without the expert being called.
TEST_F(LayoutDlgTest, TitlesAreStoredWithoutTheTitleEditPath)
{
    dlg->LoadFromSettings();
    EXPECT_EQ(Doc().page().TitleBlockHeight, 0);
    // Plain setText is enough here, since the store reads the edits' current text rather than
    // relying on an edit signal.
    edit("PuzzleTitleEd")->setText("Birds");
    edit("PuzzleSubtitleEd")->setText("and their songs");
    dlg->StoreToSettings();
    EXPECT_EQ(Doc().controls().PuzzleTitle, "Birds");
    EXPECT_EQ(Doc().controls().PuzzleSubtitle, "and their songs");
    EXPECT_EQ(titlesShown, QStringList{"Birds|and their songs"}) << "the window is told once, quietly";
    EXPECT_GT(Doc().page().TitleBlockHeight, 0) << "the store sets the title block up itself";
    EXPECT_TRUE(expertFlags.isEmpty()) << "no relayout by the expert in the middle of storing";
}

TEST_F(LayoutDlgTest, BorderChoicesSetTheMargins)
{
    dlg->LoadFromSettings();
    auto *styles = ctl<QComboBox>("FrameStyleCmBx");
    auto *spacing = ctl<QGroupBox>("BorderSpacingGB");
    auto *putOn = ctl<QComboBox>("PutFrameOnCmBx");
    EXPECT_TRUE(spacing->isHidden());
    EXPECT_FALSE(putOn->isEnabled());

    // "Frame" has 0.19 inch of bands: each margin is outside + 0.19 + inside.
    styles->setCurrentIndex(BorderStyleItems().indexOf(ReadyBorderStyles().at(18)));
    EXPECT_FALSE(spacing->isHidden());
    EXPECT_TRUE(putOn->isEnabled());
    EXPECT_EQ(edit("MarginTopEdit")->text(), "0.94\"");
    EXPECT_EQ(edit("MarginBottomEdit")->text(), "1.07\"");
    EXPECT_NEAR(dlg->Working().MarginBottom, 0.63 + 0.19 + 0.25, 1e-9);
    EXPECT_EQ(ctl<QLabel>("FrameSpacingOutsideLbl")->text(), "Outside (Average)");

    // Customizing starts from the chosen style; a wider middle band widens the margins.
    auto *customize = ctl<QCheckBox>("CustomizeBorderStyleCB");
    // Ticking customize selects the custom item and fills the band combos from style 18, whose
    // middle band is 0.15 between two 0.02 bands.
    customize->click();
    EXPECT_EQ(styles->currentIndex(), CustomBorderItem);
    EXPECT_FALSE(ctl<QWidget>("FrameCustomPnl")->isHidden());
    EXPECT_EQ(ctl<QComboBox>("FrameBand2CmBx")->currentText(), "0.15\"");
    // The middle band goes from 0.15 to 0.20, so the bands now total 0.02 + 0.20 + 0.02 = 0.24 and
    // the top margin becomes 0.5 + 0.24 + 0.25 = 0.99.
    ctl<QComboBox>("FrameBand2CmBx")->setCurrentText("0.20\" Wide");
    // The custom item's text is rebuilt from the five band combos, each as its width text and a
    // colour number.
    EXPECT_EQ(styles->currentText(),
              "CUSTOM  (Specify details below) = 0.02\" Fine*0, 0.20\" Wide*12566463, 0.02\" Fine*0, "
              "None*16777215, None*16777215");
    EXPECT_EQ(edit("MarginTopEdit")->text(), "0.99\"");

    // "No Border": the plain margins, no border page rule; the margins stay as they were.
    emit ctl<QLabel>("FrameStyle_NoneLnk")->linkActivated("#");
    EXPECT_EQ(styles->currentIndex(), NoBorderItem);
    EXPECT_TRUE(spacing->isHidden());
    EXPECT_FALSE(putOn->isEnabled());
    EXPECT_EQ(edit("MarginTopEdit")->text(), "0.99\"");
    EXPECT_TRUE(ctl<QCheckBox>("AutoMarginsCB")->isChecked()) << "choosing a border is no step";
}

// A stored custom name with other capitals and spelling is still taken as the custom item: its
// bands and gap option are shown, the stored margins are kept, and the store writes the name back
// unchanged.
TEST_F(LayoutDlgTest, OldCustomNameLoadsAsTheCustomItem)
{
    Doc().settings().FrameStyle = "Custom  (Specify detals below) = 0.02\" Fine*255, Gap, 0.06\" Medium*0";
    dlg->LoadFromSettings();
    auto *styles = ctl<QComboBox>("FrameStyleCmBx");
    EXPECT_EQ(styles->currentIndex(), CustomBorderItem);
    EXPECT_EQ(styles->currentText(), Doc().settings().FrameStyle);
    EXPECT_TRUE(ctl<QCheckBox>("CustomizeBorderStyleCB")->isChecked());
    EXPECT_FALSE(ctl<QWidget>("FrameCustomPnl")->isHidden());
    EXPECT_EQ(ctl<QComboBox>("FrameBand1CmBx")->currentText(), "0.02\" Fine");
    EXPECT_EQ(ctl<QComboBox>("FrameBand2CmBx")->currentText(), "0.06\" Medium");
    EXPECT_TRUE(ctl<QCheckBox>("FrameUseGapsCB")->isChecked());
    EXPECT_EQ(edit("MarginTopEdit")->text(), "1.00\"") << "loading keeps the stored margins";
    dlg->StoreToSettings();
    EXPECT_EQ(Doc().settings().FrameStyle,
              "Custom  (Specify detals below) = 0.02\" Fine*255, Gap, 0.06\" Medium*0");
}

// Each key steps its entry by 0.01: Down and Minus lower it, Up, Plus and Equal raise it, and a
// margin at 0 stays at 0, so the top margin goes 0, 0, 0.01, 0.02, 0.03. Inset entries show no
// inch mark.
TEST_F(LayoutDlgTest, SteppingTheMarginAndInsetEntries)
{
    Doc().settings().MarginTop = 0;
    dlg->LoadFromSettings();
    auto *autoMargins = ctl<QCheckBox>("AutoMarginsCB");
    EXPECT_TRUE(autoMargins->isChecked()) << "loading unticks nothing";
    const struct {
        const char *entry;
        int key;
        QString text;
        QString shown;
    } steps[] = {
        {"MarginTopEdit", Qt::Key_Down, "", "0.00\""},
        {"MarginTopEdit", Qt::Key_Minus, "-", "0.00\""},
        {"MarginTopEdit", Qt::Key_Plus, "+", "0.01\""},
        {"MarginTopEdit", Qt::Key_Equal, "=", "0.02\""},
        {"MarginTopEdit", Qt::Key_Up, "", "0.03\""},
        {"MarginLeftEdit", Qt::Key_Down, "", "0.99\""},
        {"FrameSpacingOutsideBottomEd", Qt::Key_Up, "", "0.64"},
        {"FrameSpacingInsideTopEd", Qt::Key_Minus, "-", "0.24"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.entry) + " " + s.shown.toStdString());
        sendKey(edit(s.entry), s.key, s.text);
        EXPECT_EQ(edit(s.entry)->text(), s.shown);
    }
    EXPECT_FALSE(autoMargins->isChecked()) << "a step takes the margins from the expert";
    EXPECT_DOUBLE_EQ(dlg->Working().FrameOutside.Bottom, 0.64);

    // A spin button steps the four entries of its group.
    ctl<QToolButton>("MarginSpBtnUp")->click();
    EXPECT_EQ(edit("MarginTopEdit")->text(), "0.04\"");
    EXPECT_EQ(edit("MarginRightEdit")->text(), "1.01\"");
    EXPECT_EQ(ctl<QLabel>("MarginAllLbl")->text(), "Margin Width (Average)");

    // Reloading takes the switch from the document again, and the stepping never stored anything
    // there.
    dlg->LoadFromSettings();
    EXPECT_TRUE(autoMargins->isChecked());
}

// Typing into an inset starts a hint blink that runs on a timer, so the key handler returns at
// once: the digit is still added (0.50 becomes 0.505), and the hint stays red until the blink ends
// and restores black.
TEST_F(LayoutDlgTest, TypingIntoAnInsetBlinksTheHintsOnATimer)
{
    dlg->LoadFromSettings();
    auto *hint = ctl<QLabel>("MarginAdjustLbl");
    QLineEdit *inset = edit("FrameSpacingOutsideTopEd");
    QElapsedTimer clock;
    clock.start();
    sendKey(inset, Qt::Key_5, "5");
    EXPECT_LT(clock.elapsed(), 200) << "the handler returns at once";
    EXPECT_EQ(inset->text(), "0.505") << "the character is typed all the same";
    EXPECT_TRUE(dlg->IsBlinking());
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The next character blinks twice: 50 + 25 and 67 + 33 ms.
    sendKey(inset, Qt::Key_Backspace);
    sendKey(inset, Qt::Key_7, "7");
    clock.restart();
    // Waits up to 3 seconds with events pumped; the two blinks take 50 + 25 + 67 + 33 = 175 ms, so
    // the end should come after 150 ms and well before 1500 ms.
    EXPECT_TRUE(waitUntil([&] { return !dlg->IsBlinking(); }, 3000));
    EXPECT_GT(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// An entry is shaded with the shadow colour only when both the expert and its own auto switch are
// on, and the auto-margins box is enabled exactly when the expert is on.
TEST_F(LayoutDlgTest, ShadingFollowsTheSwitches)
{
    const struct {
        bool autoLayout, autoMargins;
        QColor margin;
    } cases[] = {
        {true, true, TLayoutDlg::ShadowColor()},
        {true, false, Qt::white},
        {false, true, Qt::white},
    };
    for (const auto &c : cases) {
        Doc().controls().AutoLayout = c.autoLayout;
        Doc().settings().AutoMargins = c.autoMargins;
        dlg->LoadFromSettings();
        EXPECT_EQ(edit("MarginTopEdit")->palette().color(QPalette::Base), c.margin);
        EXPECT_EQ(ctl<QCheckBox>("AutoMarginsCB")->isEnabled(), c.autoLayout);
    }
    // The key shows on the tabs that hold shaded items.
    for (int tab = 0; tab < dlg->LayoutPgCtl()->count(); ++tab) {
        dlg->ActivateTab(tab);
        // The shading key is expected on these five tabs only, the ones that hold shaded items.
        const bool keyed = tab == TLayoutDlg::ClueColumnsTab || tab == TLayoutDlg::ClueTextTab ||
                           tab == TLayoutDlg::BorderTab || tab == TLayoutDlg::PuzzleTab ||
                           tab == TLayoutDlg::TitleTab;
        EXPECT_EQ(ctl<QLabel>("ShadingKeyPnl")->isVisibleTo(dlg.get()), keyed) << tab;
    }
    // Choosing a column count takes the columns from the expert.
    Doc().controls().AutoLayout = true;
    Doc().settings().AutoClueColumns = true;
    dlg->LoadFromSettings();
    // Emitting activated, the signal a user's pick raises, unticks auto columns and turns the
    // combo white; a setCurrentIndex call alone would not emit it.
    emit ctl<QComboBox>("LayoutClueColumns")->activated(2);
    EXPECT_FALSE(ctl<QCheckBox>("AutoClueColumnsCB")->isChecked());
    EXPECT_EQ(ctl<QComboBox>("LayoutClueColumns")->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(LayoutDlgTest, MarginDefaultsHelpAndWordBankMemory)
{
    Doc().settings().FrameStyle = ReadyBorderStyles().at(0);
    Doc().settings().MarginTop = 2;
    dlg->LoadFromSettings();
    // Defaults put back No Border, a 1 inch top margin and the default insets (0.63 outside
    // bottom, 0.25 inside left), but only in the dialog.
    dlg->LayoutMarginsDefaultsBtnClick();
    EXPECT_EQ(ctl<QComboBox>("FrameStyleCmBx")->currentIndex(), NoBorderItem);
    EXPECT_EQ(edit("MarginTopEdit")->text(), "1.00\"");
    EXPECT_EQ(edit("FrameSpacingOutsideBottomEd")->text(), "0.63");
    EXPECT_EQ(edit("FrameSpacingInsideLeftEd")->text(), "0.25");
    EXPECT_EQ(Doc().settings().MarginTop, 2) << "nothing is stored before OK or Apply";

    dlg->ActivateTab(TLayoutDlg::BorderTab);
    // Help shows the current tab's text in a balloon for 50 seconds, placed 350 + 8 = 358 pixels
    // left of the dialog frame's right edge.
    dlg->HelpBtnClick();
    EXPECT_TRUE(balloon.text.startsWith("Margins Page\n"));
    EXPECT_EQ(balloon.seconds, 50);
    EXPECT_EQ(balloon.x, dlg->frameGeometry().right() - 350 - 8);
    dlg->ActivateTab(TLayoutDlg::WordBankTab);
    // The Word Bank tab's help is a short placeholder text placed 200 pixels above the frame's
    // bottom.
    dlg->HelpBtnClick();
    EXPECT_EQ(balloon.text, "Not yet enabled.");
    EXPECT_EQ(balloon.y, dlg->frameGeometry().bottom() - 200);

    ctl<QComboBox>("WordBankModeCmBx")->setCurrentIndex(0);
    ctl<QComboBox>("WordBankSortCmBx")->setCurrentIndex(3);
    ctl<QComboBox>("WordBankHeaderCmBx")->setCurrentText("HINTS: ");
    ctl<QCheckBox>("WordBankCB")->setChecked(true);
    // Memorize writes the word-bank choices to the registry by name, not index: mode index 0 is
    // read back as "InClues" and sort index 3 as "GivenComma".
    dlg->WordBankMemorizeBtnClick();
    const TRegistryKey key;
    EXPECT_EQ(key.ReadString("WordBankMode", QString()), "InClues");
    EXPECT_EQ(key.ReadString("WordBankSort", QString()), "GivenComma");
    EXPECT_EQ(key.ReadString("WordBankHeader", QString()), "HINTS: ");
    EXPECT_TRUE(key.ReadBool("WordBankCB", false));
}

// Apply rebuilds the clue grids only on a real word-bank change: a header that differs only in
// letter case does not count, and a second Apply with nothing new does not rebuild again.
TEST_F(LayoutDlgTest, WordBankChangeRebuildsTheClueGridsOnce)
{
    dlg->LoadFromSettings();
    ctl<QComboBox>("WordBankHeaderCmBx")->setCurrentText("word bank:");
    dlg->LayoutApplyBtnClick();
    EXPECT_EQ(rebuilds, 0) << "the header differs only in case";
    ctl<QComboBox>("WordBankModeCmBx")->setCurrentIndex(0);
    dlg->LayoutApplyBtnClick();
    dlg->LayoutApplyBtnClick();
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(LayoutDlgTest, Screenshots)
{
    Doc().controls().AutoLayout = true;
    Doc().controls().PuzzleTitle = "Birds";
    Doc().settings().FrameStyle =
        "CUSTOM  (Specify details below) = 0.10\" Heavy*8388608, Gap, 0.04\"*16436871, Gap, "
        "0.02\" Fine*255, None*16777215, None*16777215";
    Doc().settings().AutoMargins = true;
    TPageRect margins;
    // The margins are derived from this custom border and its insets, so the dialog loads margins
    // that already agree with the border it shows.
    ASSERT_TRUE(MarginsFromBorder(Doc().settings().FrameStyle, Doc().settings().FrameOutside,
                                  Doc().settings().FrameInside, &margins));
    Doc().settings().MarginLeft = margins.Left, Doc().settings().MarginTop = margins.Top,
    Doc().settings().MarginRight = margins.Right, Doc().settings().MarginBottom = margins.Bottom;
    dlg->LoadFromSettings();
    dlg->resize(820, 640);
    dlg->show();

    dlg->ActivateTab(TLayoutDlg::AutoLayoutTab);
    // Lets the tab switch lay out and paint before the dialog is grabbed.
    QCoreApplication::processEvents();
    const QImage autoTab = dlg->grab().toImage();
    EXPECT_TRUE(autoTab.save(QStringLiteral(TRV_TEST_OUTPUT "/layout-autolayout-tab.png")));

    dlg->ActivateTab(TLayoutDlg::BorderTab);
    QCoreApplication::processEvents();
    const QImage borderTab = dlg->grab().toImage();
    EXPECT_TRUE(borderTab.save(QStringLiteral(TRV_TEST_OUTPUT "/layout-margin-border.png")));
    // The picture holds the shaded margin entries and the border's heavy navy band.
    QLineEdit *margin = edit("MarginTopEdit");
    const QPoint inMargin = margin->mapTo(dlg.get(), QPoint(margin->width() - 4, margin->height() / 2));
    // The pixel 4 pixels in from the right end of the top-margin entry, scaled by the device pixel
    // ratio, must carry the shadow colour, and the one 12 pixels into the style combo the navy (0,
    // 0, 128) of the heavy band.
    EXPECT_EQ(borderTab.pixelColor(inMargin * borderTab.devicePixelRatio()), TLayoutDlg::ShadowColor());
    auto *styles = ctl<QComboBox>("FrameStyleCmBx");
    const QPoint inBand = styles->mapTo(dlg.get(), QPoint(12, styles->height() / 2));
    EXPECT_EQ(borderTab.pixelColor(inBand * borderTab.devicePixelRatio()), QColor(0, 0, 128));
    dlg->hide();
}

} // namespace
