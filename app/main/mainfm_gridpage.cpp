// The grid page: the puzzle type, the grid size, the symmetry mode, the display flags, the
// removed-cell colour and the word-slot histogram, with their Grid and View menu items.
#include "mainfm.h"
#include "mainfm_controls.h"
#include "paintbox.h"

#include "alphabet.h"
#include "checkpts.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "hourglass.h"
#include "layoutsettings.h"
#include "messages.h"
#include "myoverrides.h"
#include "pataux.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "sizefm.h"
#include "symmetrymodesdlg.h"
#include "trv600.h"
#include "uidialogs.h"
#include "valuetext.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"
#include "windowstate.h"
#include "wordlistaccess.h"
#include "wordsizes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

using namespace mainfm;

namespace {

QString penciledCaption() { return QStringLiteral("Penciled-In Grid*"); }

// The removed-cell colours of the block-colour list by item; White is the page colour and
// Custom comes from the colour dialog.
constexpr TColor kBlockColors[] = {0xFFFFFF, 0xEFEFEF, 0xDFDFDF, 0xC0C0BF, 0x808080, 0x000000};
constexpr int kCustomBlockColor = 6;

// The histogram's paint box: painting and the mouse go to the main window.
class TWordSizesBox : public QWidget
{
public:
    // The owner is held as a raw pointer and does all the work: every paint and mouse event is
    // forwarded to it, so the box has no drawing or hit-testing of its own.
    TWordSizesBox(TMainFm *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("PaintBoxWS"));
        // Mouse tracking is turned on so that mouseMoveEvent arrives even with no button held,
        // which PaintBoxWSMouseMove needs in order to switch to the hand cursor over a bar.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        // The painter is created on this box, so PaintBoxWSPaint draws in box coordinates;
        // WordSizesLayout lays out the rows against PaintBoxWS->width().
        m_owner->PaintBoxWSPaint(canvas);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press starts a slot highlight; other buttons leave m_pressedSlotLength as it
        // was.
        if (event->button() == Qt::LeftButton)
            m_owner->PaintBoxWSMouseDown(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_owner->PaintBoxWSMouseMove(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left release is forwarded, so PaintBoxWSMouseUp is reached only through the same
        // button that PaintBoxWSMouseDown listens to.
        if (event->button() == Qt::LeftButton)
            m_owner->PaintBoxWSMouseUp();
    }

private:
    TMainFm *m_owner;
};

// The slot marks of the histogram drawn over the document view: a see-through widget on top of
// the view port that inverts the marked cells on every paint, so the page image stays untouched.
class TSlotMarksOverlay : public QWidget
{
public:
    // The overlay is a child of the view port and sits over its whole area, so anything it paints
    // lands on top of the page image.
    explicit TSlotMarksOverlay(QWidget *viewPort) : QWidget(viewPort)
    {
        setObjectName(QStringLiteral("SlotMarksOverlay"));
        // Clicks pass through to the view port, so grid editing keeps working under the marks.
        // With no system background Qt does not clear the area first, so only what PaintSlotMarks
        // draws covers the view.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // Takes the view port's size at creation time; later changes are followed by the event
        // filter installed on the next line.
        setGeometry(viewPort->rect());
        viewPort->installEventFilter(this);
        // raise puts the overlay above any children the view port already has, so the marks are
        // not hidden behind them.
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PaintSlotMarks(painter);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only resizes of the parent view port are acted on. The filter always returns false, so
        // the view port still gets every event, the resize included.
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

// Returns true when any entry of the word list has a word or a clue that is not blank after
// trimming. Returns false when there is no word list or when it has no entries; ResetGridForType
// uses the result to decide whether the fresh puzzle counts as modified.
bool wordListHoldsText()
{
    const TClueState &clues = Doc().clues();
    // Because the null test is part of the loop condition, the loop ends at once when WordList is
    // null, and EntryCount is never called on it.
    for (int e = 0; clues.WordList && e < clues.WordList->EntryCount(); ++e)
        if (!clues.WordList->GetWord(e).trimmed().isEmpty() ||
            !clues.WordList->GetClue(e).trimmed().isEmpty())
            return true;
    return false;
}

// Makes a label look clickable with a pointing cursor and the link palette role; the click itself
// is handled separately by TLinkClick.
QLabel *makeLink(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    QLabel *link = makeLabel(parent, name, caption);
    link->setGeometry(place);
    link->setCursor(Qt::PointingHandCursor);
    link->setForegroundRole(QPalette::Link);
    return link;
}

// Runs a command on a left-button release over a link label.
class TLinkClick : public QObject
{
public:
    // The link label is the parent, so this filter is deleted together with the label. The object
    // installs itself as the label's filter, and the caller keeps no pointer to it.
    TLinkClick(QLabel *link, std::function<void()> click) : QObject(link), m_click(std::move(click))
    {
        link->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A left release runs the command and is consumed; every other event, presses included,
        // passes on to the label unchanged.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_click();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_click;
};

} // namespace

// ---- Building the page ----------------------------------------------------------------------------

void TMainFm::BuildGridPage()
{
    // The page is added to MainNotebookPages as the "Grid" tab, and every panel below is placed on
    // it with fixed geometry.
    tsGrid = new QWidget;
    tsGrid->setObjectName(QStringLiteral("tsGrid"));
    MainNotebookPages->addTab(tsGrid, QStringLiteral("Grid"));

    // Freeform puzzles: automatic or fixed size, and the background of removed cells (the Make
    // Puzzle button joins them between the two).
    LoosePatternPnl = new TPanel(tsGrid, QStringLiteral("LoosePatternPnl"));
    // The freeform panel starts hidden. SetupPagesForType shows it for freeform puzzles in place
    // of the size, symmetry and flag panels.
    LoosePatternPnl->setGeometry(12, 8, 290, 176);
    LoosePatternPnl->hide();
    SizeAutoRB = makeControl<QRadioButton>(LoosePatternPnl, QStringLiteral("SizeAutoRB"),
                                           QStringLiteral("Auto-size  (recommended)"), QRect(8, 8, 270, 22));
    SizeAutoRB->setChecked(true);
    SizeFixedRB = makeControl<QRadioButton>(LoosePatternPnl, QStringLiteral("SizeFixedRB"),
                                            QStringLiteral("Fixed size:"), QRect(8, 34, 100, 22));
    makeLabel(LoosePatternPnl, QStringLiteral("ColRowLbl"), QStringLiteral("Columns    Rows"))
        ->setGeometry(112, 36, 120, 18);
    ColCountSpEd = new QSpinBox(LoosePatternPnl);
    ColCountSpEd->setObjectName(QStringLiteral("ColCountSpEd"));
    ColCountSpEd->setGeometry(112, 58, 56, 24);
    RowCountSpEd = new QSpinBox(LoosePatternPnl);
    RowCountSpEd->setObjectName(QStringLiteral("RowCountSpEd"));
    RowCountSpEd->setGeometry(172, 58, 56, 24);
    // Both spin boxes get the same setup and start at 15, the size ResetGridForType gives a new
    // grid. The value is set before valueChanged is connected, so this initial value does not call
    // ColCountSpEdChange or RowCountSpEdChange.
    for (QSpinBox *spin : {ColCountSpEd, RowCountSpEd}) {
        SetUpGridDimensionEntry(spin);
        spin->setValue(15);
        ShowGridDimensionValidity(spin);
    }
    connect(ColCountSpEd, &QSpinBox::valueChanged, this, &TMainFm::ColCountSpEdChange);
    connect(RowCountSpEd, &QSpinBox::valueChanged, this, &TMainFm::RowCountSpEdChange);
    ApplySizeBtn = new QPushButton(QStringLiteral("Apply"), LoosePatternPnl);
    ApplySizeBtn->setObjectName(QStringLiteral("ApplySizeBtn"));
    ApplySizeBtn->setGeometry(232, 58, 50, 24);
    makeLabel(LoosePatternPnl, QStringLiteral("BlockColorLbl"), QStringLiteral("Background:"))
        ->setGeometry(8, 136, 100, 20);
    BlockColorCmBx = new QComboBox(LoosePatternPnl);
    BlockColorCmBx->setObjectName(QStringLiteral("BlockColorCmBx"));
    BlockColorCmBx->addItems({QStringLiteral("White"), QStringLiteral("Very light gray"),
                              QStringLiteral("Light gray"), QStringLiteral("Medium gray"),
                              QStringLiteral("Dark gray"), QStringLiteral("Black"),
                              QStringLiteral("Custom")});
    BlockColorCmBx->setGeometry(112, 134, 170, 24);
    // activated is emitted only for a user's choice, so ShowGridPageState's quiet setCurrentIndex
    // does not reach this lambda. Change stores a preset colour and redraws, because the combo is
    // passed as the sender. CloseUp then opens the colour dialog, but only when Custom was picked.
    connect(BlockColorCmBx, &QComboBox::activated, this, [this] {
        BlockColorCmBxChange(BlockColorCmBx);
        BlockColorCmBxCloseUp();
    });

    // Symmetrical puzzles: the size list and Clear Grid.
    SizePanel = new TPanel(tsGrid, QStringLiteral("SizePanel"));
    SizePanel->resize(310, 60);
    makeLabel(SizePanel, QStringLiteral("SizeLbl"), QStringLiteral("Size:"))->setGeometry(8, 8, 60, 20);
    PuzzleSizeCmBx = new QComboBox(SizePanel);
    PuzzleSizeCmBx->setObjectName(QStringLiteral("PuzzleSizeCmBx"));
    PuzzleSizeCmBx->addItems(PuzzleSizeItems);
    PuzzleSizeCmBx->setCurrentIndex(5);
    PuzzleSizeCmBx->setGeometry(70, 6, 232, 24);
    ClearPatternSpBtn = new QToolButton(SizePanel);
    ClearPatternSpBtn->setObjectName(QStringLiteral("ClearPatternSpBtn"));
    ClearPatternSpBtn->setText(QStringLiteral("Clear Grid"));
    ClearPatternSpBtn->setToolTip(QStringLiteral("Clear the grid: every cell white and empty"));
    ClearPatternSpBtn->setGeometry(70, 33, 90, 24);
    connect(ClearPatternSpBtn, &QToolButton::clicked, this, &TMainFm::ClearPatternBtnClick);
    // The results of this connect and the next one are kept as flags on the window.
    m_sizeChangeConnected =
        bool(connect(PuzzleSizeCmBx, &QComboBox::activated, this, &TMainFm::PuzzleSizeCmBxChange));
    m_applySizeConnected =
        bool(connect(ApplySizeBtn, &QPushButton::clicked, this, &TMainFm::ApplySizeBtnClick));

    SymmetryPanel = new TPanel(tsGrid, QStringLiteral("SymmetryPanel"));
    SymmetryPanel->resize(310, 64);
    makeLabel(SymmetryPanel, QStringLiteral("SymmetryLbl"), QStringLiteral("Symmetry Mode:"))
        ->setGeometry(8, 4, 112, 18);
    CurrentSymModeLabel = makeLabel(SymmetryPanel, QStringLiteral("CurrentSymModeLabel"), QString());
    CurrentSymModeLabel->setGeometry(120, 4, 150, 18);
    ChangeSymModeBtn = new QPushButton(QStringLiteral("..."), SymmetryPanel);
    ChangeSymModeBtn->setObjectName(QStringLiteral("ChangeSymModeBtn"));
    ChangeSymModeBtn->setToolTip(QStringLiteral("Choose a symmetry mode"));
    ChangeSymModeBtn->setGeometry(272, 2, 30, 22);
    connect(ChangeSymModeBtn, &QPushButton::clicked, this, &TMainFm::ChangeSymModeClick);
    auto *group = new QButtonGroup(SymmetryPanel);
    group->setExclusive(true);
    // Each row gives the member pointer that receives the button, its object name, and the glyph
    // key passed to makeSpeedButton.
    const struct {
        QToolButton *TMainFm::*button;
        const char *name;
        const char *glyph;
    } symmetry[] = {
        {&TMainFm::SymNoneSpBtn, "SymNoneSpBtn", "SP_NOSYM"},
        {&TMainFm::SymStandardSpBtn, "SymStandardSpBtn", "SP_STD"},
        {&TMainFm::SymSpiralSpBtn, "SymSpiralSpBtn", "SP_SPIRL"},
        {&TMainFm::SymKaleidoscopeSpBtn, "SymKaleidoscopeSpBtn", "SP_KALI"},
        {&TMainFm::SymHorizontalSpBtn, "SymHorizontalSpBtn", "SP_HORZ"},
        {&TMainFm::SymVerticalSpBtn, "SymVerticalSpBtn", "SP_VERT"},
        {&TMainFm::SymHorzAndVertSpBtn, "SymHorzAndVertSpBtn", "SP_HV"},
    };
    // The buttons are 32 pixels wide and placed 38 pixels apart from x = 8: 8, 46, 84, and so on.
    // The seventh starts at 236 and ends at 268, inside the 310-wide panel.
    int x = 8;
    for (const auto &s : symmetry) {
        QToolButton *button =
            makeSpeedButton(SymmetryPanel, QString::fromLatin1(s.name), QString::fromLatin1(s.glyph));
        button->setGeometry(x, 26, 32, 32);
        group->addButton(button);
        // The button is stored through the member pointer, so SymSpBtnClick and
        // UpdateSymmetryButtons can find it through SymmetryModes[m].button.
        this->*(s.button) = button;
        x += 38;
    }
    // Because the group is exclusive, one button stays down, and every click reaches SymSpBtnClick
    // with the clicked button as the argument.
    connect(group, &QButtonGroup::buttonClicked, this, &TMainFm::SymSpBtnClick);

    FlagsPanel = new TPanel(tsGrid, QStringLiteral("FlagsPanel"));
    FlagsPanel->resize(310, 56);
    makeLabel(FlagsPanel, QStringLiteral("FlagLabel"), QStringLiteral("Flag:"))->setGeometry(8, 6, 40, 18);
    CheckBoxUncrossed = makeControl<QCheckBox>(FlagsPanel, QStringLiteral("CheckBoxUncrossed"),
                                               QStringLiteral("Blind cells"), QRect(50, 4, 110, 22));
    CheckBoxTwoLetter = makeControl<QCheckBox>(FlagsPanel, QStringLiteral("CheckBoxTwoLetter"),
                                               QStringLiteral("Two-letter words"), QRect(164, 4, 140, 22));
    ShowHotSpotsCB = makeControl<QCheckBox>(FlagsPanel, QStringLiteral("ShowHotSpotsCB"),
                                            QStringLiteral("Show hot spots (parts that are hard to make)"),
                                            QRect(8, 28, 294, 22));

    WordSizesPanel = new TPanel(tsGrid, QStringLiteral("WordSizesPanel"));
    WordSizesPanel->resize(310, 140);
    // With zero margins the paint box fills the panel, so when UpdateWordSlotCount changes the
    // panel's height, the drawing area changes with it.
    auto *histogramLayout = new QGridLayout(WordSizesPanel);
    histogramLayout->setContentsMargins(0, 0, 0, 0);
    PaintBoxWS = new TWordSizesBox(this, WordSizesPanel);
    histogramLayout->addWidget(PaintBoxWS, 0, 0);
    WordSizesHintLbl = makeLabel(tsGrid, QStringLiteral("WordSizesHintLbl"),
                                 QStringLiteral("Click on a size or blue bar to show slot locations"));
    WordSizesHintLbl->resize(310, 16);

    // The chart's slot marks appear over the document view; its balloon at the notebook page.
    connect(&TDocumentEvents::Instance(), &TDocumentEvents::SlotMarksChanged, this, [this] {
        // The overlay is made on the first change of the slot marks rather than at page build
        // time. BuildSlotMarksOverlay creates it at most once.
        BuildSlotMarksOverlay();
        m_slotMarksOverlay->update();
    });
    // The QPointer lets the stored callback check for a destroyed window: if the window is gone,
    // the lambda returns without touching it.
    const QPointer<TMainFm> window(this);
    ShowSlotBalloon = [window](const QString &text, int seconds) {
        if (!window)
            return;
        // The balloon is anchored at the left edge of the Grid page, at the height of the
        // histogram panel, and converted to screen coordinates.
        const QPoint at = window->tsGrid->mapToGlobal(QPoint(0, window->WordSizesPanel->y()));
        window->ShowBalloon(text, at.x(), seconds, at.y());
    };

    BuildPuzzleTypeLinks();
}

void TMainFm::BuildPuzzleTypeLinks()
{
    // Each link is placed 8 pixels to the right of its puzzle-type radio button, so LooseRB,
    // TightRB and tsPuzzleType must exist before this runs.
    FreeformLnk = makeLink(tsPuzzleType, QStringLiteral("FreeformLnk"), QStringLiteral("What is it?"),
                           QRect(LooseRB->geometry().right() + 8, LooseRB->y() + 2, 90, 18));
    SymmetricalLnk = makeLink(tsPuzzleType, QStringLiteral("SymmetricalLnk"), QStringLiteral("What is it?"),
                              QRect(TightRB->geometry().right() + 8, TightRB->y() + 2, 90, 18));
    // The TLinkClick objects are owned by their labels, which is why their pointers are not kept.
    new TLinkClick(FreeformLnk, [this] { FreeformLnkClick(); });
    new TLinkClick(SymmetricalLnk, [this] { SymmetricalLnkClick(); });
}

void TMainFm::BuildSlotMarksOverlay()
{
    // The overlay is created only when there is a view port and no overlay yet, so calling this
    // again reuses the same widget.
    if (!m_slotMarksOverlay && ViewPort)
        m_slotMarksOverlay = new TSlotMarksOverlay(ViewPort);
}

// ---- Grid menu and the View menu's display flags --------------------------------------------------

void TMainFm::BuildGridMenu()
{
    mGrid = menuBar()->addMenu(QStringLiteral("&Grid"));
    mGrid->setObjectName(QStringLiteral("mGrid"));
    // The helper adds an action, names it, connects triggered to the given slot and stores the
    // action through the member pointer. It returns the action so the caller can chain further
    // setup such as setCheckable.
    auto gridItem = [this](QMenu *menu, QAction *TMainFm::*item, const char *name, const QString &caption,
                           void (TMainFm::*click)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, click);
        this->*item = action;
        return action;
    };
    // The two type items are checkable. ChangePuzzleType and SetupPagesForType set their ticks
    // directly from the current type.
    gridItem(mGrid, &TMainFm::mGridFreeform, "mGridFreeform",
             QStringLiteral("&Freeform Puzzle Type (All of your words)"), &TMainFm::mGridFreeformClick)
        ->setCheckable(true);
    gridItem(mGrid, &TMainFm::mGridSymmetrical, "mGridSymmetrical",
             QStringLiteral("&Symmetrical Puzzle Type (most crossings)"), &TMainFm::mGridSymmetricalClick)
        ->setCheckable(true);
    mGrid->addSeparator();
    // Clear Grid from the menu runs the same slot as the Clear Grid button on the page.
    gridItem(mGrid, &TMainFm::mGridClear, "mGridClear", QStringLiteral("&Clear Grid"),
             &TMainFm::ClearPatternBtnClick);
    gridItem(mGrid, &TMainFm::mGridExchange, "mGridExchange",
             QStringLiteral("E&xchange Across and Down Words"), &TMainFm::mGridExchangeClick);
    mGrid->addSeparator();

    mGridEditing = mGrid->addMenu(QStringLiteral("Grid &Editing"));
    mGridEditing->setObjectName(QStringLiteral("mGridEditing"));
    gridItem(mGridEditing, &TMainFm::mGridEditingSymmetryMode, "mGridEditingSymmetryMode",
             QStringLiteral("Choose &Symmetry Mode for \"Edit Pattern\" ..."),
             &TMainFm::mGridEditingSymmetryModeClick);
    mGridEditing->addSeparator();
    // Each row names the member that receives the action, its object name, its caption and its
    // slot; all four editing tools become checkable items of the Grid Editing submenu.
    const struct {
        QAction *TMainFm::*item;
        const char *name;
        const char *caption;
        void (TMainFm::*click)();
    } items[] = {
        {&TMainFm::mGridCursorPattern, "mGridCursorPattern",
         "Edit &Pattern:   Click to make cells black, white, or (right-click) removed.",
         &TMainFm::mGridCursorPatternClick},
        {&TMainFm::mGridCursorAlpha, "mGridCursorAlpha",
         "&Type on the Answer Grid:   Click starting cell; click again to type down.",
         &TMainFm::mGridCursorAlphaClick},
        {&TMainFm::mGridCursorEraseLetter, "mGridCursorEraseLetter",
         "Erase &Letters:  Click on cells to erase letter.", &TMainFm::mGridCursorEraseLetterClick},
        {&TMainFm::mGridCursorEraseWord, "mGridCursorEraseWord",
         "Erase &Words:  Click and release in different cells of the word to erase",
         &TMainFm::mGridCursorEraseWordClick},
    };
    for (const auto &entry : items)
        gridItem(mGridEditing, entry.item, entry.name, QString::fromLatin1(entry.caption), entry.click)
            ->setCheckable(true);
    BuildStockPatternMenuItem();
}

// Adds the three display flags to the View menu as checkable items after a separator.
// ShowGridPageState sets their ticks from the document's flags.
void TMainFm::BuildViewFlagItems()
{
    mView->addSeparator();
    const struct {
        QAction *TMainFm::*item;
        const char *name;
        const char *caption;
        void (TMainFm::*click)();
    } items[] = {
        {&TMainFm::mViewBlindCells, "mViewBlindCells", "Blind Cells (Green)", &TMainFm::mViewBlindCellsClick},
        {&TMainFm::mViewTwoLetterWords, "mViewTwoLetterWords", "Two-letter Words (Blue)",
         &TMainFm::mViewTwoLetterWordsClick},
        {&TMainFm::mViewHotSpots, "mViewHotSpots", "Hot Spots (various colors)",
         &TMainFm::mViewHotSpotsClick},
    };
    for (const auto &entry : items) {
        QAction *item = mView->addAction(QLatin1String(entry.caption));
        item->setObjectName(QLatin1String(entry.name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, entry.click);
        this->*(entry.item) = item;
    }
}

// 0 means freeform and 1 symmetrical, the same numbering ChangePuzzleType derives from
// FreeformMode.
void TMainFm::mGridFreeformClick() { ChangePuzzleType(0); }
void TMainFm::mGridSymmetricalClick() { ChangePuzzleType(1); }

// The menu item clicks the exchange button, so both go through the button's own handler.
void TMainFm::mGridExchangeClick() { ExchangeAcrossDownSpBtn->click(); }

void TMainFm::mGridEditingSymmetryModeClick() { ChangeSymModeClick(); }

// ---- Puzzle type ----------------------------------------------------------------------------------

void TMainFm::ChangePuzzleType(int type)
{
    const int current = Doc().puzzle().FreeformMode ? 0 : 1;
    // The button and menu tick of the current type stay until the switch is allowed.
    setCheckedQuietly(current == 0 ? LooseRB : TightRB, true);
    mGridFreeform->setChecked(current == 0);
    mGridSymmetrical->setChecked(current == 1);
    // Choosing the type that is already in use only restores the ticks above.
    if (type == current)
        return;
    // The switch replaces the puzzle, so the save question comes first. The switch goes on only
    // when QuerySaveChanges returns 7, or returns 6 and the document is no longer modified
    // afterwards; any other answer keeps the old type, with its ticks already shown.
    const int answer = QuerySaveChanges();
    if (!(answer == 7 || (answer == 6 && !IsModified())))
        return;
    // The checkpoint is taken before either switch runs, so it holds the layout of the old type.
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("change puzzle type"));
    if (type == 0)
        SwitchToFreeform(true);
    else
        SwitchToSymmetrical(true);
    // The empty puzzle of the new type is not the file that was open: Save asks for a name.
    MakeDocumentUntitled();
    DocumentLoaded = false;
}

void TMainFm::SwitchToFreeform(bool resetGrid, bool keepGrid)
{
    // resetGrid decides whether ResetGridForType opens the penciled view. keepGrid skips the grid
    // reset altogether but keeps the rest of the switch.
    TDocumentControls &controls = Doc().controls();
    // The symmetrical settings are put aside only when leaving the symmetrical type: a second
    // call (a freeform build, a freeform file opened over a freeform puzzle) must not replace
    // them with freeform's.
    const bool leavingSymmetrical = !LooseRB->isChecked();
    Doc().puzzle().FreeformMode = true;
    m_freeformSetUpApplied = true;
    setCheckedQuietly(LooseRB, true);
    // Freeform cells are 0.35 each way. CenteredGridLeft also uses 0.35 to centre the grid, so the
    // two values must change together.
    Doc().settings().CellWidth = Doc().settings().CellHeight = 0.35;
    Doc().settings().PuzzleLeft = CenteredGridLeft();
    // The grid is reset only once the main form is ready, and not at all when keepGrid is set.
    if (Doc().window().MainFormReady && !keepGrid)
        ResetGridForType(resetGrid);
    if (leavingSymmetrical) {
        m_savedSymmetrical.Valid = true;
        m_savedSymmetrical.Uncrossed = controls.FlagOneLetterSlots;
        m_savedSymmetrical.TwoLetter = controls.FlagTwoLetterSlots;
        m_savedSymmetrical.HotSpots = controls.ShowHotSpots;
        m_savedSymmetrical.Mode = TRVGetSymMode();
    }
    // Freeform shows no display flags and no symmetry: all three flags are cleared, the check
    // boxes are unticked without signals, and the engine's mode is set to 0.
    controls.FlagOneLetterSlots = controls.FlagTwoLetterSlots =
        controls.ShowHotSpots = false;
    for (QCheckBox *box : {CheckBoxUncrossed, CheckBoxTwoLetter, ShowHotSpotsCB})
        setCheckedQuietly(box, false);
    TRVSetShowHotSpots(0);
    TRVSetSymMode(0);
    UpdateSymmetryButtons();
    SetupPagesForType(false);
    ShowDocumentControls();
    RedrawCells(9);
}

void TMainFm::SwitchToSymmetrical(bool resetGrid)
{
    TDocumentControls &controls = Doc().controls();
    Doc().puzzle().FreeformMode = false;
    setCheckedQuietly(TightRB, true);
    // Symmetrical cells are 0.25 each way with no left offset.
    Doc().settings().CellWidth = Doc().settings().CellHeight = 0.25;
    Doc().settings().PuzzleLeft = 0;
    if (Doc().window().MainFormReady)
        ResetGridForType(resetGrid);
    // The saved flags and mode come back only if a freeform switch stored them; otherwise the
    // current controls are kept as they are.
    if (m_savedSymmetrical.Valid) {
        controls.FlagOneLetterSlots = m_savedSymmetrical.Uncrossed;
        controls.FlagTwoLetterSlots = m_savedSymmetrical.TwoLetter;
        controls.ShowHotSpots = m_savedSymmetrical.HotSpots;
        TRVSetShowHotSpots(controls.ShowHotSpots ? 1 : 0);
        TRVSetSymMode(m_savedSymmetrical.Mode);
        UpdateSymmetryButtons();
    }
    SetupPagesForType(true);
    ShowDocumentControls();
    RedrawCells(8);
}

void TMainFm::ResetGridForType(bool showPenciled)
{
    TDocumentControls &controls = Doc().controls();
    // GridUpdating stays set while the engine grid is resized and cleared and the clue grids are
    // rebuilt. It is cleared before the view is invalidated and the counts are refreshed.
    Doc().status().GridUpdating = true;
    KeyCursorCol = KeyCursorRow = 1;
    controls.Exchanged = false;
    setCheckedQuietly(ExchangeAcrossDownSpBtn, false);
    UpdateViewCursor();
    VP_UpdatePageCursor();
    // Every automatic layout setting is turned back on for the new puzzle.
    Doc().settings().AutoCellSize = Doc().settings().AutoCellShape = Doc().settings().AutoCenter =
        Doc().settings().AutoClueColumns = Doc().settings().AutoClueSize = Doc().settings().AutoClueSpacing =
            Doc().settings().AutoMargins = Doc().settings().AutoNewColumn = Doc().settings().AutoTitleSize =
                Doc().settings().AutoLayout_OnApply = Doc().settings().AutoLayout_OnSpill = true;
    controls.LooseAutoSize = true;
    setCheckedQuietly(SizeAutoRB, true);
    // The engine grid is resized first; SetPuzzleDimensions then brings the window's size controls
    // to the same 15 by 15.
    TRVResizeGrid(15, 15);
    SetPuzzleDimensions(15, 15, false);
    PseudoFormResize();
    controls.ShowHotSpots = false;
    setCheckedQuietly(ShowHotSpotsCB, false);
    TRVSetShowHotSpots(0);
    TRVClearGrid();
    // The clue grids are torn down and recreated, and the current clue list is emptied.
    // CluesNeedRebuild is set before RebuildClueGrids so the rebuild happens.
    ClearClueGrids();
    CreateClueGrids();
    Doc().clues().CurrentCluesSL->Clear();
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    Doc().status().GridUpdating = false;
    if (showPenciled)
        ShowViewTab(QStringLiteral("Penciled"));
    InvalidateView();
    UpdateWordSlotCount();
    UpdateSymmetryButtons();
    UpdateTrafficLight();
    // The clear removed the theme words from the grid, so they are sent to the engine again. Their
    // locations and the fit count are then recomputed.
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(0);
    UpdateThemeFitCount();
    // A new puzzle has nothing to save, unless it keeps the user's words: those are not in any
    // file of this type, so closing must still ask about them.
    if (wordListHoldsText()) {
        SetModified();
    } else {
        ClueEditor->MarkSaved();
        Doc().status().PuzzleModified = false;
    }
}

void TMainFm::SetupPagesForType(bool symmetrical)
{
    // The other-clues tab is shown for symmetrical puzzles, or whenever it has been unlocked. If
    // it is about to be hidden while it is the current tab, the notebook first moves to tab 0 so
    // it does not stay on a hidden page.
    const int otherClues = MainNotebookPages->indexOf(tsOtherClues);
    const bool otherCluesShown = symmetrical || OtherCluesTabUnlocked;
    if (!otherCluesShown && MainNotebookPages->currentIndex() == otherClues)
        MainNotebookPages->setCurrentIndex(0);
    MainNotebookPages->setTabVisible(otherClues, otherCluesShown);
    if (MainNotebookTabsSpacerPnl)
        MainNotebookTabsSpacerPnl->update(); // three or four step labels

    // Symmetrical only: stock patterns, rejected words, alternate clues, symmetry and the
    // display flags. Some of these come with other parts of the window and may not be there.
    for (const char *name : {"StockPatternSpBtn", "RejectWordsLbl"})
        if (auto *control = findChild<QWidget *>(QLatin1String(name)))
            control->setVisible(symmetrical);
    for (QWidget *control :
         {static_cast<QWidget *>(GlueRejectWordsMemo), static_cast<QWidget *>(GlueSaveRejectedWordListBtn),
          static_cast<QWidget *>(GlueClearRejectedWordsBtn)})
        control->setVisible(symmetrical);
    for (const char *name : {"mCluesShowAlt", "mGridSelect"})
        if (auto *item = findChild<QAction *>(QLatin1String(name)))
            item->setEnabled(symmetrical);
    for (QAction *item : {mGridEditingSymmetryMode, mViewBlindCells, mViewTwoLetterWords, mViewHotSpots})
        item->setEnabled(symmetrical);
    if (auto *label = SymmetryPanel->findChild<QWidget *>(QStringLiteral("SymmetryLbl")))
        label->setVisible(symmetrical);
    CurrentSymModeLabel->setVisible(symmetrical);
    // Freeform has its own size and background controls where the symmetrical ones are.
    for (QWidget *panel : {static_cast<QWidget *>(SizePanel), static_cast<QWidget *>(SymmetryPanel),
                           static_cast<QWidget *>(FlagsPanel)})
        panel->setVisible(symmetrical);
    // The freeform panel takes the place of the three symmetrical panels, and raise keeps it above
    // them.
    LoosePatternPnl->setVisible(!symmetrical);
    LoosePatternPnl->raise();
    mGridFreeform->setChecked(!symmetrical);
    mGridSymmetrical->setChecked(symmetrical);
    RedrawThemePageSummay();
}

double TMainFm::CenteredGridLeft() const
{
    return (Doc().settings().PaperWidth - Doc().puzzle().Columns * 0.35) / 2 - Doc().settings().MarginLeft;
}

void TMainFm::FreeformLnkClick()
{
    // The balloon is anchored at the top-left corner of InstrumentPanel, in screen coordinates.
    const QPoint at = InstrumentPanel->mapToGlobal(QPoint(0, 0));
    ShowBalloon(
        QStringLiteral("FREEFORM CROSSWORD\n\n"
                       "A freeform puzzle is made of your words only: Tarvel places as many of them as "
                       "it can, each crossing the others where they share a letter, and with "
                       "Auto-size it makes the grid as small as the words allow.\n\n"
                       "Choose it when every answer must be one of your words, for example the "
                       "vocabulary of a lesson."),
        at.x(), 30, at.y());
}

void TMainFm::SymmetricalLnkClick()
{
    // Same anchor as the freeform balloon; only the text and the third argument differ.
    const QPoint at = InstrumentPanel->mapToGlobal(QPoint(0, 0));
    ShowBalloon(
        QStringLiteral("SYMMETRICAL CROSSWORD\n\n"
                       "A symmetrical puzzle looks like the crosswords of newspapers: a square grid "
                       "with a symmetric pattern of black squares, in which nearly every letter is "
                       "part of an across and a down word.\n\n"
                       "Your words are placed first, as theme words; Tarvel fills the rest of the grid "
                       "with words from its dictionary and can give them clues of their own. Not all "
                       "of your words may fit.\n\n"
                       "Choose the grid's size and pattern on the Grid page, or let Tarvel choose a "
                       "stock pattern that suits your words."),
        at.x(), 50, at.y());
}

// ---- Symmetry -------------------------------------------------------------------------------------

void TMainFm::UpdateSymmetryButtons()
{
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    // The label and buttons always follow the engine; the pattern tool stays as it is.
    const int mode = TRVGetSymMode();
    // SymmetryModes has seven entries, indexed by the engine's mode. A mode outside 0 to 6 leaves
    // the label, the buttons, the pattern cursor and the glyph as they were.
    if (mode >= 0 && mode <= 6) {
        const SymmetryMode &s = SymmetryModes[mode];
        CurrentSymModeLabel->setText(QLatin1String(s.label));
        // The mode's button is checked without signals, so SymSpBtnClick is not called again from
        // here.
        setCheckedQuietly(this->*(s.button), true);
        PatternCursor = s.cursor;
        PatternEditSpBtn->setIcon(QIcon(Glyphs.value(QLatin1String(s.glyph))));
    }
    UpdateViewCursor();
}

void TMainFm::SymSpBtnClick(QAbstractButton *sender)
{
    // Clicking a symmetry button switches to the pattern tool first, so the mode just chosen takes
    // effect at once.
    PatternEditSpBtn->setChecked(true);
    PatternEditSpBtnClick();
    // The mode is the index of the SymmetryModes row whose button matches the sender. If no row
    // matches, it falls back to 1.
    int mode = 1;
    for (int m = 0; m < 7; ++m)
        if (sender == this->*(SymmetryModes[m].button))
            mode = m;
    // The change is measured against the engine's mode before it is set, so clicking the mode
    // already in use does not mark the document modified.
    const bool changed = mode != TRVGetSymMode();
    TRVSetSymMode(mode);
    ShowViewTabIfOther(penciledCaption());
    UpdateSymmetryButtons();
    if (changed)
        SetModified();
}

void TMainFm::ChangeSymModeClick()
{
    // The engine's mode is read before and after the dialog. Cancelling leaves everything
    // untouched, and only an accepted dialog that changed the mode marks the document modified.
    const int before = TRVGetSymMode();
    TSymmetryModesDlg dialog(this);
    if (uiDialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    PatternEditSpBtn->setChecked(true);
    PatternEditSpBtnClick();
    UpdateSymmetryButtons();
    if (TRVGetSymMode() != before)
        SetModified();
}

// ---- Display flags --------------------------------------------------------------------------------

void TMainFm::DisplayFlagClicked(QCheckBox *box, bool &flag, int filterOn, int filterOff)
{
    // Does nothing while a puzzle is loading. flag is a reference to the document field, so the
    // assignment below writes straight into the document's controls.
    if (Doc().status().LoadingPuzzle)
        return;
    flag = box->isChecked();
    if (flag && !IsPenciledViewActive())
        ShowViewTab(QStringLiteral("Penciled"));
    // The redraw argument is chosen by the new state of the flag: filterOn when it was just turned
    // on, filterOff when turned off.
    RedrawCells(flag ? filterOn : filterOff);
    ShowGridPageState();
    UpdateWordSlotCount();
    SetModified();
}

void TMainFm::CheckBoxUncrossedClick()
{
    // The blind-cell box uses redraw arguments 2 and 3, and writes FlagOneLetterSlots.
    DisplayFlagClicked(CheckBoxUncrossed, Doc().controls().FlagOneLetterSlots, 2, 3);
}

void TMainFm::CheckBoxTwoLetterClick()
{
    // The two-letter box uses redraw arguments 0 and 1, and writes FlagTwoLetterSlots.
    DisplayFlagClicked(CheckBoxTwoLetter, Doc().controls().FlagTwoLetterSlots, 0, 1);
}

void TMainFm::ShowHotSpotsCBClick()
{
    TDocumentControls &controls = Doc().controls();
    // The hourglass is held for the whole method, which covers TRVComputeHotSpots when the spots
    // are turned on.
    THourglass busy;
    controls.ShowHotSpots = ShowHotSpotsCB->isChecked();
    TRVSetShowHotSpots(controls.ShowHotSpots ? 1 : 0);
    // Turning the spots on switches to the penciled view and computes them, then updates the
    // traffic light. Turning them off only redraws the cells.
    if (controls.ShowHotSpots) {
        if (!IsPenciledViewActive())
            ShowViewTab(QStringLiteral("Penciled"));
        TRVComputeHotSpots();
        UpdateTrafficLight();
    } else {
        RedrawCells(5);
    }
    ShowGridPageState();
    SetModified();
}

void TMainFm::mViewBlindCellsClick()
{
    // The menu item flips the check box without signals and then runs the same handler as a click
    // on the box. ShowGridPageState, called from that handler, then sets the menu tick from the
    // document.
    setCheckedQuietly(CheckBoxUncrossed, !CheckBoxUncrossed->isChecked());
    CheckBoxUncrossedClick();
}

void TMainFm::mViewTwoLetterWordsClick()
{
    setCheckedQuietly(CheckBoxTwoLetter, !CheckBoxTwoLetter->isChecked());
    CheckBoxTwoLetterClick();
}

void TMainFm::mViewHotSpotsClick()
{
    setCheckedQuietly(ShowHotSpotsCB, !ShowHotSpotsCB->isChecked());
    ShowHotSpotsCBClick();
}

void TMainFm::ShowGridPageState()
{
    const TDocumentControls &controls = Doc().controls();
    mViewBlindCells->setChecked(controls.FlagOneLetterSlots);
    mViewTwoLetterWords->setChecked(controls.FlagTwoLetterSlots);
    mViewHotSpots->setChecked(controls.ShowHotSpots);
    const QSignalBlocker quiet(BlockColorCmBx);
    // The signal blocker stops this setCurrentIndex from reaching any handler of the combo. qBound
    // keeps the index within 0 to 6: a stored 9 shows as Custom and −1 as White.
    BlockColorCmBx->setCurrentIndex(qBound(0, Doc().settings().BlockedCellColor, kCustomBlockColor));
}

// ---- Removed-cell colour --------------------------------------------------------------------------

void TMainFm::BlockColorCmBxChange(QObject *sender)
{
    const int item = BlockColorCmBx->currentIndex();
    // No selection, or the Custom item, changes nothing here; BlockColorCmBxCloseUp deals with
    // Custom.
    if (item < 0 || item == kCustomBlockColor)
        return; // a custom colour comes from the colour dialog
    Doc().settings().BlockedCellColor = item;
    // Item 0 follows the page colour from the preferences instead of reading the table; items 1 to
    // 5 take kBlockColors, for example item 5 gives 0x000000.
    Doc().settings().RemovedCellColor = item == 0 ? Doc().prefs().PageColor : kBlockColors[item];
    // With a null sender only the settings are updated: no redraw, and the document is not marked
    // modified.
    if (sender) {
        TRVInvalidateDisplay();
        InvalidateView();
        SetModified();
    }
}

void TMainFm::BlockColorCmBxCloseUp()
{
    // This runs after BlockColorCmBxChange on every choice from the list, but goes on only for
    // Custom.
    if (BlockColorCmBx->currentIndex() != kCustomBlockColor)
        return;
    // The colour dialog opens on the removed-cell colour now in use.
    TColor colour = Doc().settings().RemovedCellColor;
    if (!uiDialogs().ChooseColor(this, &colour)) {
        ShowGridPageState(); // the list shows the colour in use again
        return;
    }
    Doc().settings().BlockedCellColor = kCustomBlockColor;
    Doc().settings().RemovedCellColor = colour;
    TRVInvalidateDisplay();
    InvalidateView();
    SetModified();
}

// ---- Size -----------------------------------------------------------------------------------------

TSizeFm *TMainFm::EnsureSizeFm()
{
    // The TSizeFm is created on first use; its constructor stores it in Forms().SizeFm, which is
    // then returned.
    if (!Forms().SizeFm)
        new TSizeFm(this); // registers itself as Forms().SizeFm
    return Forms().SizeFm;
}

void TMainFm::ColCountSpEdChange() { ShowGridDimensionValidity(ColCountSpEd); }
void TMainFm::RowCountSpEdChange() { ShowGridDimensionValidity(RowCountSpEd); }

void TMainFm::SizeAnyRBClick()
{
    // Only a real change of the auto-size choice marks the document modified. ShowDocumentControls
    // runs on every click.
    const bool automatic = SizeAutoRB->isChecked();
    if (automatic != Doc().controls().LooseAutoSize) {
        Doc().controls().LooseAutoSize = automatic;
        SetModified();
    }
    ShowDocumentControls();
}

void TMainFm::ApplySizeBtnMouseDown()
{
    // Nothing to do on the press: the resize takes its own undo step, so that an Apply from the
    // keyboard can be undone too and an Apply that changes nothing takes none.
}

void TMainFm::ApplySizeBtnClick() { ResizePuzzle(ColCountSpEd->value(), RowCountSpEd->value()); }

// Returns true only when the grid was actually resized. The same size only refreshes the controls
// and takes no checkpoint. A size that is invalid, or that the engine refuses, shows a message and
// restores the controls.
bool TMainFm::ResizePuzzle(int columns, int rows)
{
    if (columns == TRVGetWidth() && rows == TRVGetHeight()) {
        SetPuzzleDimensions(columns, rows, false);
        return false;
    }
    if (!IsValidGridDimension(columns) || !IsValidGridDimension(rows) || !TRVCanDo(columns, rows)) {
        MessageFmt("The maximum  temp puzzle size is %d x %d.", 51, 51);
        // The controls show the grid the engine still has.
        SetPuzzleDimensions(TRVGetWidth(), TRVGetHeight(), false);
        return false;
    }
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("resize grid"));
    // Hot spots are switched off before the grid changes: the flag is cleared, the box is unticked
    // without signals, and the engine is told.
    if (Doc().controls().ShowHotSpots) {
        Doc().controls().ShowHotSpots = false;
        setCheckedQuietly(ShowHotSpotsCB, false);
        TRVSetShowHotSpots(0);
    }
    Doc().status().GridUpdating = true;
    // The grid is cleared before the resize, so a resized grid starts empty.
    TRVClearGrid();
    TRVResizeGrid(columns, rows);
    SetPuzzleDimensions(columns, rows, false);
    UpdateThemeFitCount();
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    PseudoFormResize();
    Doc().status().GridUpdating = false;
    // The view is set again in its current mode once the grid and clues are rebuilt.
    SetViewMode(Doc().view().View, 2);
    ShowGridPageState();
    UpdateWordSlotCount();
    SetModified();
    return true;
}

void TMainFm::PuzzleSizeCmBxChange(int index)
{
    QString size = PuzzleSizeCmBx->itemText(index);
    // Items containing "Custom" ask for a size first. Cancelling returns the list and the spin
    // boxes to the engine's current size; OK re-reads the text of the selected item.
    if (size.contains(QLatin1String("Custom"))) {
        // OK puts the size into the list's last item and selects it.
        if (uiDialogs().RunModal(*EnsureSizeFm()) != QDialog::Accepted) {
            SetPuzzleDimensions(TRVGetWidth(), TRVGetHeight(), false);
            return;
        }
        size = PuzzleSizeCmBx->currentText();
    }
    int columns = 0, rows = 0;
    // The size text is turned into columns and rows, and ResizePuzzle then checks them and applies
    // them.
    ParseSizeSpec(size, &columns, &rows);
    ResizePuzzle(columns, rows);
}

// ---- Word-slot count and histogram ----------------------------------------------------------------

void TMainFm::UpdateWordSlotCount()
{
    // The status bar cell is blank for a blank grid; otherwise it shows the engine's total number
    // of word slots.
    SBWordslots->setText(gridIsBlank() ? QString()
                                       : QStringLiteral("  %1 Word slots  ").arg(TRVGetWLCountTotal()));
    const TWordSizesGeometry layout = WordSizesLayout();
    // The panel is resized only when the layout asks for a positive height that differs from the
    // current one, which keeps repeated calls from resizing it again.
    if (layout.PanelHeight > 0 && WordSizesPanel->height() != layout.PanelHeight)
        WordSizesPanel->resize(WordSizesPanel->width(), layout.PanelHeight);
    ShowGridPageState();
    PaintBoxWS->update();
}

TWordSizesGeometry TMainFm::WordSizesLayout() const
{
    // counts is indexed by word length; index 0 is unused and stays 0. room is the notebook's
    // height below the panel's top, less 16 pixels.
    std::vector<int> counts(TWordSizesGeometry::MaxRows + 1, 0);
    for (int length = 1; length <= TWordSizesGeometry::MaxRows; ++length)
        counts[size_t(length)] = TRVGetWLCount(length);
    const int room = MainNotebookPages->height() - WordSizesPanel->y() - 16;
    return ComputeWordSizesGeometry(TRVGetWLCountTotal(), counts, Doc().puzzle().Columns, Doc().puzzle().Rows,
                                    PaintBoxWS->width(), room);
}

void TMainFm::PaintBoxWSPaint(QPainter &canvas)
{
    const TWordSizesGeometry g = WordSizesLayout();
    // The room may have changed with the window: the panel takes its height after this paint.
    if (g.PanelHeight > 0 && WordSizesPanel->height() != g.PanelHeight)
        QMetaObject::invokeMethod(
            this, [this] { UpdateWordSlotCount(); }, Qt::QueuedConnection);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    const auto text = [&canvas](int x, int y, const QString &s) {
        canvas.drawText(QRect(x, y, 200, 20), Qt::AlignLeft | Qt::AlignTop, s);
    };
    text(10, 2, QStringLiteral("Size             Count"));
    // The header is always drawn; when there are no rows, nothing else is.
    if (g.Rows.empty())
        return;
    canvas.fillRect(QRect(QPoint(TWordSizesGeometry::AxisLeft, g.AxisTop),
                          QPoint(TWordSizesGeometry::AxisRight - 1, g.AxisBottom - 1)),
                    Qt::black);
    for (const TWordSizesRow &row : g.Rows) {
        text(row.LengthX, row.Top, QString::number(row.Length));
        // Odd lengths get a 4-pixel tick and even lengths an 8-pixel one, so a length of 3 gets
        // the short tick and 4 the long one.
        const int tick = row.Length % 2 == 1 ? 4 : 8;
        canvas.fillRect(QRect(TWordSizesGeometry::AxisLeft - tick, row.Top + 5, tick, 2), Qt::black);
        // A row with no slots still shows its length and tick, but no count and no bar.
        if (row.Count <= 0)
            continue;
        text(row.CountX, row.Top, QString::number(row.Count));
        // Colours are written in Windows byte order and converted with ColorFromWin. Length 1 with
        // blind cells flagged, or length 2 with two-letter words flagged, is drawn in the colour
        // of its flag.
        int colour = 0xFF0000; // blue
        if (row.Length == 1 && Doc().controls().FlagOneLetterSlots)
            colour = 0x00FF00;
        else if (row.Length == 2 && Doc().controls().FlagTwoLetterSlots)
            colour = 0xFFFF00;
        canvas.fillRect(
            QRect(QPoint(TWordSizesGeometry::BarLeft, row.Top + 4), QPoint(row.BarEnd - 1, row.Top + 7)),
            ColorFromWin(colour));
    }
}

void TMainFm::PaintBoxWSMouseDown(const QPoint &at)
{
    // LengthAt gives the word length of the row under the pointer's height, and a value above 0
    // means a row was hit. The length is kept until the release.
    m_pressedSlotLength = WordSizesLayout().LengthAt(at.y());
    if (m_pressedSlotLength > 0)
        HighlightSlotsOfLength(m_pressedSlotLength);
}

void TMainFm::PaintBoxWSMouseMove(const QPoint &at)
{
    // The hand cursor appears only over a bar, as tested by IsOverBar on the current layout.
    if (WordSizesLayout().IsOverBar(at.x(), at.y()))
        PaintBoxWS->setCursor(Qt::PointingHandCursor);
    else
        PaintBoxWS->unsetCursor();
}

void TMainFm::PaintBoxWSMouseUp()
{
    // A release after a press on a row calls HighlightSlotsOfLength again with the same length.
    // Clearing the length afterwards means a release with no matching press does nothing.
    if (m_pressedSlotLength > 0)
        HighlightSlotsOfLength(m_pressedSlotLength);
    m_pressedSlotLength = 0;
}
