// The main window: frame, creation, idle and exception handling, resizing and closing.
#include "mainfm.h"
#include "mainfm_controls.h"

#include "alphabet.h"
#include "application.h"
#include "checkpts.h"
#include "cluegrids.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "cluesview.h"
#include "constructingdlg.h"
#include "cp1252.h"
#include "desktopimage.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "documentcontrols.h"
#include "fades.h"
#include "filefolders.h"
#include "fileio.h"
#include "filetypes.h"
#include "fonts.h"
#include "forms.h"
#include "globalsui.h"
#include "hintfm.h"
#include "layoutevents.h"
#include "layoutsettings.h"
#include "menukeys.h"
#include "myexceptionfm.h"
#include "myoverrides.h"
#include "openingscreen.h"
#include "pataux.h"
#include "paths.h"
#include "preferences.h"
#include "preferencesdlg.h"
#include "prefsstore.h"
#include "printing.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "recentfiles.h"
#include "startup.h"
#include "trv600.h"
#include "uidialogs.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"
#include "webbrowserfm.h"
#include "windowstate.h"
#include "windowview.h"
#include "wysiwyg.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <ctime>

// Q_INIT_RESOURCE has to be used at global scope, outside any namespace, so it sits in its own
// static function. The constructor calls it first, so the ":/" pictures and icons (the window
// icon, glyphs, cursors, speed-button icons) resolve when they are loaded.
static void initResources() { Q_INIT_RESOURCE(trv); }

using namespace mainfm;

namespace {

// Design-time sizes of the frame; ArrangePanels places everything else from these.
constexpr int DesignLeft = 8;
constexpr int DesignTop = 8;
// BuildFrame gives the window this design size first. A size kept in the settings can replace it
// later.
constexpr int DesignWidth = 1000;
constexpr int DesignHeight = 700;
// Fixed width of the left panel. ArrangePanels starts the view section 4 pixels to its right, at x
// = 384.
constexpr int InstrumentPanelWidth = 380;
// Height of the speed bar. BuildSpeedBar centres each button in it: a 24-pixel button gets y = (32
// - 24) / 2 = 4, and a 30-pixel button gets y = 1.
constexpr int SpeedBarHeight = 32;

// Engine callbacks. They reach the build control and the word-list glue once those are on the
// window; until then a call has nothing to update. The draw-cell callbacks are the view's.
void constructInfo(int steps, int percent)
{
    // The build dialog may not exist yet, or may already be gone, when the engine reports. Note
    // that ShowProgress takes the percent first, the reverse of the callback's order.
    if (Forms().ConstructingDlg)
        Forms().ConstructingDlg->ShowProgress(percent, steps);
}

// The engine calls this when it wants the rejected words. It only forwards the request to the
// window, if there is one.
void sendRejectedWords()
{
    if (Forms().MainFm)
        Forms().MainFm->SendRejectedWordsToEngine();
}

} // namespace

void TMainFm::EngineThemeWordCallback(char code, int number, const char *word)
{
    // The engine can call back before the window exists or after it is destroyed. Either way the
    // call is dropped.
    if (!Forms().MainFm)
        return;
    QString letters;
    // Each engine byte becomes one display letter. A null word, or an empty one, gives an empty
    // string.
    for (const char *b = word; b && *b; ++b)
        letters += EngineToDisplayLetter(*b);
    // The engine's code byte is read as unsigned and turned into a character through the CP1252
    // table. The window gets the letters, the number and that character.
    Forms().MainFm->ThemeWordPlaced(letters, number, Cp1252::toChar(static_cast<unsigned char>(code)));
}

TMainFm::TMainFm(QWidget *parent)
    : QMainWindow(parent), SuppressedMessages(TMyExceptionFm::SuppressedMessages)
{
    initResources();
    Forms().MainFm = this;
    setObjectName(QStringLiteral("MainFm"));
    setWindowIcon(QIcon(QStringLiteral(":/TRVIcon")));
    // A single-shot zero-interval timer fires once the events already queued have run.
    // ScheduleIdle only starts it when it is not running, so a burst of input gives one idle pass.
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &TMainFm::OnIdleEvent);
    BuildFrame();
    FormCreate();
}

TMainFm::~TMainFm()
{
    // Closing the window moves the focus out of a title field, whose editingFinished would
    // reach this half-destroyed window.
    for (QLineEdit *edit : {TitleEd, SubtitleEd})
        if (edit)
            disconnect(edit, nullptr, this, nullptr);
    // FormDestroy returns at once on a second call, because m_destroyed is set. It is harmless if
    // it has already run.
    FormDestroy();
    // Clears the global pointer only if it still points to this window, so another window that
    // registered later keeps its entry.
    if (Forms().MainFm == this)
        Forms().MainFm = nullptr;
}

// ---- Frame --------------------------------------------------------------------------------------

void TMainFm::BuildFrame()
{
    // ClientPanel and its three child panels are placed by absolute geometry. ArrangePanels
    // recomputes them from the client size, not from layouts.
    setGeometry(DesignLeft, DesignTop, DesignWidth, DesignHeight);
    BuildMenus();

    ClientPanel = new TPanel(this, QStringLiteral("ClientPanel"));
    setCentralWidget(ClientPanel);
    SpeedBarPanel = new TPanel(ClientPanel, QStringLiteral("SpeedBarPanel"));
    // The pattern button is created here, apart from the other grid tools. BuildSpeedBar later
    // positions it among them.
    PatternEditSpBtn =
        makeSpeedButton(SpeedBarPanel, QStringLiteral("PatternEditSpBtn"), QStringLiteral("SP_STD"));
    connect(PatternEditSpBtn, &QToolButton::clicked, this, &TMainFm::PatternEditSpBtnClick);
    // No click handler is connected to the exchange button in this function.
    ExchangeAcrossDownSpBtn =
        makeSpeedButton(SpeedBarPanel, QStringLiteral("ExchangeAcrossDownSpBtn"), QStringLiteral("EXCHANGE"));
    // BuildSpeedBar reads the pointer of every button in its table. So the builders that create
    // these buttons, including BuildMakePuzzleButtons, must run before it.
    BuildToolButtons();
    BuildCommandButtons();

    InstrumentPanel = new TPanel(ClientPanel, QStringLiteral("InstrumentPanel"));
    MainNotebookPages = new QTabWidget(InstrumentPanel);
    MainNotebookPages->setObjectName(QStringLiteral("MainNotebookPages"));
    // A grid layout lets the tab widget fill the panel. Row 0 is kept free for the step labels, as
    // the comment on the next line notes.
    auto *instrumentLayout = new QGridLayout(InstrumentPanel);
    instrumentLayout->setContentsMargins(0, 0, 0, 0);
    instrumentLayout->setSpacing(0);
    instrumentLayout->addWidget(MainNotebookPages, 1, 0); // the step labels go above
    // Pages are added in this order. ActiveNotebookPage and ShowNotebookPage, however, compare
    // page widgets, not tab positions.
    BuildPuzzleTypePage();
    BuildWordsPage();
    BuildGridPage();
    BuildOtherCluesPage();
    // Connected only after the pages are added. Adding the first tab to an empty QTabWidget emits
    // currentChanged, and that would run the handler before the frame is complete.
    connect(MainNotebookPages, &QTabWidget::currentChanged, this, &TMainFm::MainNotebookPagesChange);

    BuildViewSection();
    BuildSmallPictures();
    BuildStatusBar();

    // Both timers tick every 500 ms. Neither is connected here, and FormCreate stops the
    // build-dialog timer.
    ConstructingDlgTimer = new QTimer(this);
    ConstructingDlgTimer->setObjectName(QStringLiteral("ConstructingDlgTimer"));
    ConstructingDlgTimer->setInterval(500);
    KeyCursorTimer = new QTimer(this);
    KeyCursorTimer->setObjectName(QStringLiteral("KeyCursorTimer"));
    KeyCursorTimer->setInterval(500);
    BuildMakePuzzleButtons();
    BuildSpeedBar();
    UpdateHostingCommands();
}

// The speed bar, left to right: files and printing, undo, Make Puzzle, the grid commands, the
// grid tools, help and publishing. Speed buttons never take the keyboard focus, so Tab goes
// through the fields of the page.
void TMainFm::BuildSpeedBar()
{
    // Makes an auto-raised tool button with a 16-pixel icon. The click is connected only when a
    // handler is passed; the play button passes none.
    auto command = [this](const char *name, const QIcon &icon, void (TMainFm::*click)()) {
        auto *button = new QToolButton(SpeedBarPanel);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
        if (click)
            connect(button, &QToolButton::clicked, this, click);
        return button;
    };
    FileOpenSpBtn = command("FileOpenSpBtn", QIcon(QStringLiteral(":/FileOpen")), &TMainFm::mFileOpenClick);
    FileOpenSpBtn->setToolTip(QStringLiteral("Open"));
    FileSaveSpBtn = command("FileSaveSpBtn", QIcon(QStringLiteral(":/FileSave")), &TMainFm::mFileSaveClick);
    FileSaveSpBtn->setToolTip(QStringLiteral("Save"));
    HelpSpBtn = command("HelpSpBtn", QIcon(QStringLiteral(":/Help")), &TMainFm::HelpSpBtnClick);
    // One-click publishing is on while the hosting service is set up; playing on screen stands
    // hidden and off, as its menu does.
    PublishSpBtn = command("PublishSpBtn", QIcon(QStringLiteral(":/Globe")), &TMainFm::PublishSpBtnClick);
    PublishSpBtn->setText(QStringLiteral("One-Click Publish"));
    PublishSpBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The play button is disabled and hidden, yet it still gets a place in the row. It is the last
    // button, so no other button moves because of it.
    PlaySpBtn = command("PlaySpBtn", style()->standardIcon(QStyle::SP_MediaPlay), nullptr);
    PlaySpBtn->setEnabled(false);
    PlaySpBtn->hide();

    // gapBefore is added to x before the button is placed. It separates the groups of the bar.
    struct Place {
        QToolButton *button;
        int gapBefore;
    };
    const Place places[] = {
        {FileOpenSpBtn, 0},
        {FileSaveSpBtn, 0},
        {PrintSpBtn, 0},
        {UndoSpBtn, 6},
        {RedoSpBtn, 0},
        {ConstructSpBtn, 6},
        {StockPatternSpBtn, 6},
        {EraseLettersAllSpBtn, 0},
        {ExchangeAcrossDownSpBtn, 0},
        {ZoomInSpBtn, 6},
        {PatternEditSpBtn, 0},
        {VPCursorLetterSpBtn, 0},
        {EraseLettersSpBtn, 0},
        {RejectWordSpBtn, 0},
        {HelpSpBtn, 6},
        {PublishSpBtn, 6},
        {PlaySpBtn, 0},
    };
    // Worked example: Open sits at x 4 and the next x is 4 + 24 + 2 = 30. Save goes at 30 and
    // Print at 56. Undo gets a gap of 6 and lands at 88, Redo at 114. Make Puzzle goes at 146 and
    // is 110 wide, so the next x is 258.
    int x = 4;
    for (const Place &place : places) {
        QToolButton *button = place.button;
        button->setFocusPolicy(Qt::NoFocus);
        x += place.gapBefore;
        int width = 24;
        if (button == ConstructSpBtn)
            width = 110;
        else if (button == PublishSpBtn)
            width = button->sizeHint().width() + 8;
        // The two wide buttons are 30 pixels high, and all the others are 24.
        const int height = button == ConstructSpBtn || button == PublishSpBtn ? 30 : 24;
        button->setGeometry(x, (SpeedBarHeight - height) / 2, width, height);
        x += width + 2;
    }
}

void TMainFm::BuildToolButtons()
{
    // The grid tools beside the pattern button: one tool at a time, all may be up.
    const struct {
        // A pointer to a member field, so that one loop can store each new button in its own
        // TMainFm field.
        QToolButton *TMainFm::*button;
        const char *name;
        const char *glyph;
        void (TMainFm::*click)();
    } tools[] = {
        {&TMainFm::VPCursorLetterSpBtn, "VPCursorLetterSpBtn", "LETTER_A",
         &TMainFm::VPCursorLetterSpBtnClick},
        {&TMainFm::EraseLettersSpBtn, "EraseLettersSpBtn", "EraseLetter", &TMainFm::EraseLettersSpBtnClick},
        {&TMainFm::RejectWordSpBtn, "RejectWordSpBtn", "RejectWord", &TMainFm::RejectWordSpBtnClick},
        {&TMainFm::ZoomInSpBtn, "ZoomInSpBtn", "Zoom", &TMainFm::ZoomInSpBtnClick},
        {&TMainFm::StockPatternSpBtn, "StockPatternSpBtn", "StockPattern", &TMainFm::StockPatternSpBtnClick},
    };
    for (const auto &tool : tools) {
        QToolButton *button =
            makeSpeedButton(SpeedBarPanel, QLatin1String(tool.name), QLatin1String(tool.glyph));
        connect(button, &QToolButton::clicked, this, tool.click);
        // Stores the button through the member pointer, for example into VPCursorLetterSpBtn. Each
        // loop pass stores one button.
        this->*(tool.button) = button;
    }
}

void TMainFm::BuildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    BuildFileMenu(bar);

    mView = bar->addMenu(QStringLiteral("&View"));
    // BuildEditMenu is handed the View menu. Whatever it adds comes before the page items below.
    BuildEditMenu(mView);
    BuildSpellingMenuItem();
    mView->setObjectName(QStringLiteral("mView"));
    QAction *nextPage = mView->addAction(QStringLiteral("Go To &Next Page"));
    nextPage->setObjectName(QStringLiteral("mViewNextPage"));
    // The next-page item is built but hidden.
    nextPage->setVisible(false);
    // Nine checkable page items are made, and only the first two are visible at start. Each one
    // passes itself to mViewPageAnyClick, so one handler can tell which page was chosen.
    for (int i = 0; i < 9; ++i) {
        mViewPage[i] = mView->addAction(QStringLiteral("Page &%1").arg(i + 1));
        mViewPage[i]->setObjectName(QStringLiteral("mViewPage%1").arg(i + 1));
        mViewPage[i]->setCheckable(true);
        mViewPage[i]->setVisible(i < 2);
        QAction *item = mViewPage[i];
        connect(item, &QAction::triggered, this, [this, item] { mViewPageAnyClick(item); });
    }
    // Adds a named item to the View menu, connects its handler and returns it. The caller can then
    // make it checkable or hide it.
    auto viewItem = [this](const char *name, const QString &caption, void (TMainFm::*handler)()) {
        QAction *item = mView->addAction(caption);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    mViewPuzzle = viewItem("mViewPuzzle", QStringLiteral("&Grid  (Shown with letters that don't print)"),
                           &TMainFm::mViewPuzzleClick);
    mViewClues = viewItem("mViewClues", QStringLiteral("&Clues"), &TMainFm::mViewCluesClick);
    mViewSolution = viewItem("mViewSolution", QStringLiteral("&Solution"), &TMainFm::mViewSolutionClick);
    mViewCustom = viewItem("mViewCustom", QStringLiteral("Custo&m"), &TMainFm::mViewCustomClick);
    // The custom view item is built but starts hidden.
    mViewCustom->setVisible(false);
    for (QAction *item : {mViewPuzzle, mViewClues, mViewSolution, mViewCustom})
        item->setCheckable(true);
    mView->addSeparator();
    mViewZoomIn = viewItem("mViewZoomIn", QStringLiteral("Zoom &In"), &TMainFm::mViewZoomInClick);
    mViewZoomOut = viewItem("mViewZoomOut", QStringLiteral("Zoom &Out"), &TMainFm::mViewZoomOutClick);
    mViewPageWidth =
        viewItem("mViewPageWidth", QStringLiteral("Zoom Page &Width"), &TMainFm::mViewPageWidthClick);
    mViewPageWidth->setCheckable(true);
    BuildViewFlagItems();

    BuildGridMenu();

    mBuild = bar->addMenu(QStringLiteral("&Make"));
    mBuild->setObjectName(QStringLiteral("mBuild"));
    // The Make menu items reuse the speed-bar and panel handlers. Make Puzzle Now runs
    // ConstructSpBtnClick, and Start Over runs ClearPatternBtnClick.
    mBuildBuildNow = mBuild->addAction(QStringLiteral("&Make Puzzle Now"));
    mBuildBuildNow->setObjectName(QStringLiteral("mBuildBuildNow"));
    connect(mBuildBuildNow, &QAction::triggered, this, &TMainFm::ConstructSpBtnClick);
    mMakeAnother = mBuild->addAction(QStringLiteral("Make &Another Puzzle Now"));
    mMakeAnother->setObjectName(QStringLiteral("mMakeAnother"));
    connect(mMakeAnother, &QAction::triggered, this, &TMainFm::mMakeAnotherClick);
    mBuildStartOver = mBuild->addAction(QStringLiteral("&Start Over (clear the grid)"));
    mBuildStartOver->setObjectName(QStringLiteral("mBuildStartOver"));
    connect(mBuildStartOver, &QAction::triggered, this, &TMainFm::ClearPatternBtnClick);
    mBuild->addSeparator();
    mBuildDifferent = mBuild->addAction(QStringLiteral("Make Every Puzzle &Different"));
    mBuildDifferent->setObjectName(QStringLiteral("mBuildDifferent"));
    mBuildDifferent->setCheckable(true);
    connect(mBuildDifferent, &QAction::triggered, this, &TMainFm::mBuildDifferentClick);

    BuildCluesMenu();

    BuildExportMenu();
    BuildLayoutMenu();
    BuildHelpMenu();
    // These run last, after every menu and item exists.
    InstallExportCommands();
    InstallMenuShortcuts(this);
}

void TMainFm::BuildPuzzleTypePage()
{
    // The first tab added, so it is the page shown when the frame opens.
    tsPuzzleType = new QWidget;
    tsPuzzleType->setObjectName(QStringLiteral("tsPuzzleType"));
    MainNotebookPages->addTab(tsPuzzleType, QStringLiteral("Puzzle Type"));
    LooseRB = makeControl<QRadioButton>(tsPuzzleType, QStringLiteral("LooseRB"),
                                        QStringLiteral("Freeform Crossword"), QRect(8, 8, 200, 22));
    TightRB = makeControl<QRadioButton>(tsPuzzleType, QStringLiteral("TightRB"),
                                        QStringLiteral("Symmetrical Crossword"), QRect(8, 32, 200, 22));
    makeLabel(tsPuzzleType, QStringLiteral("TitleLbl"), QStringLiteral("Title:"))->setGeometry(8, 64, 60, 20);
    TitleEd = new QLineEdit(tsPuzzleType);
    TitleEd->setObjectName(QStringLiteral("TitleEd"));
    TitleEd->setGeometry(72, 62, 230, 22);
    makeLabel(tsPuzzleType, QStringLiteral("SubtitleLbl"), QStringLiteral("Subtitle:"))
        ->setGeometry(8, 90, 60, 20);
    SubtitleEd = new QLineEdit(tsPuzzleType);
    SubtitleEd->setObjectName(QStringLiteral("SubtitleEd"));
    SubtitleEd->setGeometry(72, 88, 230, 22);
    GlueRandomCB =
        makeControl<QCheckBox>(tsPuzzleType, QStringLiteral("GlueRandomCB"),
                               QStringLiteral("Make every puzzle different"), QRect(8, 116, 296, 22));
    AutoLayoutCB =
        makeControl<QCheckBox>(tsPuzzleType, QStringLiteral("AutoLayoutCB"),
                               QStringLiteral("Auto-layout puzzle on 1 or 2 pages."), QRect(8, 140, 296, 22));
    makeLabel(tsPuzzleType, QStringLiteral("RejectWordsLbl"), QStringLiteral("Rejected words:"))
        ->setGeometry(8, 170, 200, 20);
    // The memo's width and height here are provisional. ArrangePanels keeps its y of 192 and
    // stretches it down to just above the two buttons.
    GlueRejectWordsMemo = new QPlainTextEdit(tsPuzzleType);
    GlueRejectWordsMemo->setObjectName(QStringLiteral("GlueRejectWordsMemo"));
    GlueRejectWordsMemo->setGeometry(8, 192, 296, 200);
    // These two buttons get no geometry and no click connection here. ArrangePanels places them at
    // the bottom of the page.
    GlueSaveRejectedWordListBtn = new QPushButton(QStringLiteral("Save rejected word list"), tsPuzzleType);
    GlueSaveRejectedWordListBtn->setObjectName(QStringLiteral("GlueSaveRejectedWordListBtn"));
    GlueClearRejectedWordsBtn = new QPushButton(QStringLiteral("Clear list"), tsPuzzleType);
    GlueClearRejectedWordsBtn->setObjectName(QStringLiteral("GlueClearRejectedWordsBtn"));
}

void TMainFm::BuildViewSection()
{
    ViewSectionPanel = new TPanel(ClientPanel, QStringLiteral("ViewSectionPanel"));
    ViewTabCtl = new QTabBar(ViewSectionPanel);
    ViewTabCtl->setObjectName(QStringLiteral("ViewTabCtl"));
    ViewTabCtl->setExpanding(false);
    ViewTabCtl->addTab(QStringLiteral("Page 1"));
    ViewTabCtl->addTab(QStringLiteral("Page 2"));
    DesktopPanel = new TPanel(ViewSectionPanel, QStringLiteral("DesktopPanel"));
    // The view port is given the window and the desktop panel. The child that takes its keys is
    // kept in ViewPortFocus, which eventFilter watches for key presses and focus loss.
    ViewPort = new TViewPort(this, DesktopPanel);
    ViewPortFocus = ViewPort->FocusChild();
    ViewPortHorzScrollbar = new QScrollBar(Qt::Horizontal, ViewSectionPanel);
    ViewPortHorzScrollbar->setObjectName(QStringLiteral("ViewPortHorzScrollbar"));
    ViewPortVertScrollbar = new QScrollBar(Qt::Vertical, ViewSectionPanel);
    ViewPortVertScrollbar->setObjectName(QStringLiteral("ViewPortVertScrollbar"));
    // Tabs on top, scroll bars aligned bottom and right, the desktop and the view port filling.
    auto *layout = new QGridLayout(ViewSectionPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tabRow = new QHBoxLayout; // the page arrows go at its right end
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(ViewTabCtl);
    tabRow->addStretch(1);
    // Row 0 spans both columns. The vertical bar sits beside the desktop, and the horizontal bar
    // only under it, so the bottom-right corner stays empty.
    layout->addLayout(tabRow, 0, 0, 1, 2);
    layout->addWidget(DesktopPanel, 1, 0);
    layout->addWidget(ViewPortVertScrollbar, 1, 1);
    layout->addWidget(ViewPortHorzScrollbar, 2, 0);
    auto *desktopLayout = new QGridLayout(DesktopPanel);
    desktopLayout->setContentsMargins(0, 0, 0, 0);
    desktopLayout->addWidget(ViewPort, 0, 0);
}

void TMainFm::BuildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // The panels below are placed by geometry, not added to the status bar. ArrangePanels sizes
    // the two theme panels from the bar's width.
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setMinimumHeight(22);
    setStatusBar(StatusBar);
    SBPage = makeLabel(StatusBar, QStringLiteral("SBPage"), QStringLiteral("Page 1"));
    SBPage->setGeometry(2, 2, 80, 18);
    SBWordslots = makeLabel(StatusBar, QStringLiteral("SBWordslots"), QString());
    SBWordslots->setGeometry(90, 2, 150, 18);
    SBThemeWords = makeLabel(StatusBar, QStringLiteral("SBThemeWords"), QString());
    SBThemeFits = makeLabel(StatusBar, QStringLiteral("SBThemeFits"), QString());
    for (QLabel *panel : {SBPage, SBWordslots, SBThemeWords, SBThemeFits}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
}

// ---- Creation -------------------------------------------------------------------------------

void TMainFm::FormCreate()
{
    // Idle handler; pending messages.
    qApp->installEventFilter(this);
    // Recorded so that FormDestroy removes the application-wide filter only when it was installed.
    m_idleHandlerInstalled = true;
    // Delivers the messages already pending. This is skipped while the application is shutting
    // down.
    if (!QCoreApplication::closingDown())
        QCoreApplication::processEvents();

    // Suppressed messages and the exception handler; the work list.
    SuppressedMessages.clear();
    // Every exception the application reports goes to ShowErrorForm. FormDestroy sets the handler
    // back to null, so none reaches a destroyed window.
    TApplication::SetExceptionHandler(
        [this](QObject *sender, const QString &message) { ApplicationException(sender, message); });
    m_workList.clear();

    // The clue grids' contents live in the document; these views show them.
    CreateClueGrids();
    // The views only show models that the document owns. FormDestroy detaches them before
    // FreeClueGrids.
    CluesAcrossSG->setModel(Doc().clues().CluesAcrossSG);
    CluesDownSG->setModel(Doc().clues().CluesDownSG);
    CluesAlternateSG->setModel(Doc().clues().CluesAlternateSG);

    // The puzzle file type is registered at every close unless the preferences did it before
    // (nothing is written per user when the program's system-wide entry is installed).
    Doc().window().RegisterFileTypeOnClose = true;

    // Recent files.
    m_recentFiles = std::make_unique<TRecentFiles>(QStringLiteral("Software\\Halvard, Inc.\\TRV\\Recent"),
                                                   mFileRecentLine);
    // Each recent-file menu item is handed to the list, which fills in its captions.
    for (QAction *item : mFileRecent)
        m_recentFiles->AddMenuItem(item);

    // The engine reads its dictionary relative to the current folder.
    m_programFolder = GetProgramFolder();
    // The current folder is changed only when the dictionary path does not resolve from the
    // current one. A failed change only shows a warning, and start-up goes on.
    if (!QFileInfo::exists(QStringLiteral("ZEDAVIV/Clues.03"))) {
        if (!QDir::setCurrent(m_programFolder))
            showWarning(QStringLiteral("Cannot change to ") + QCoreApplication::applicationFilePath() +
                        QStringLiteral("'s directory."));
    }

    // The word-and-clue editor; the two labels take its colours (ApplyColorScheme). The
    // word-list page sets the editor's change callbacks.
    ClueEditor = new TCluesEdit(ThemePanel);
    ClueEditor->setObjectName(QStringLiteral("ClueEditor"));
    // The editor sits 73 pixels below the top of the word panel. ArrangePanels uses the same
    // offset when it resizes the editor, so the two must match.
    ClueEditor->move(0, 73);
    ClueEditor->resize(ThemePanel->contentsRect().width(), qMax(0, ThemePanel->height() - 73));
    ClueEditor->SetClueSpacing(5);
    const QFont slotsFont(QStringLiteral("Arial"), 8);
    ClueEditor->SetSlotsFont(slotsFont);
    ClueEditor->SetSlotsFontColor(ColorFromWin(0x696969));
    ClueEditor->SetSlotsColor(ColorFromWin(ThemePanel->Color()));
    ClueEditor->SetSlotsLeft(1);
    // The slot column is as wide as the text "22 A" in the slot font, plus 4 pixels.
    ClueEditor->SetSlotsRight(QFontMetrics(slotsFont).horizontalAdvance(QStringLiteral("22 A")) + 4);
    ClueEditor->SetTextFontSize(8);
    ClueEditor->SetTextFontStyles(0);
    ClueEditor->SetAnswerColor(ColorFromWin(0x800000));
    ClueEditor->SetClueColor(ColorFromWin(0x006F00));
    // The document keeps a plain pointer to this wrapper. FormDestroy clears that pointer before
    // it releases the wrapper.
    m_wordList = std::make_unique<TCluesEditWordList>(ClueEditor);
    Doc().clues().WordList = m_wordList.get();
    // A direct connection runs SetModified inside the emit. The receiver object gives FormDestroy
    // one handle, so it can cut the document signals alone.
    connect(
        &TDocumentEvents::Instance(), &TDocumentEvents::Modified, &m_documentReceiver,
        [this] { SetModified(); }, Qt::DirectConnection);
    InstallDocumentHooks();
    ConnectDocumentControls();

    // The plain alphabet.
    SetAlphabet(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    // Status tips reach the caption through event(). The grid:
    PatAuxControls.MainForm = this;
    // The pattern helper code reaches the window and the size controls through these fields, so
    // they are filled before the first grid is made.
    PatAuxControls.PuzzleSizeCmBx = PuzzleSizeCmBx;
    PatAuxControls.ColCountSpEd = ColCountSpEd;
    PatAuxControls.RowCountSpEd = RowCountSpEd;
    // The start-up grid is 15 by 15. Renumbering is set up before the dimensions and the standard
    // symmetry are applied.
    TRVCreateRenumGrid(15, 15);
    SetPuzzleDimensions(15, 15, false);
    SymStandardSpBtn->setChecked(true);

    // Glyphs and cursors.
    LoadGlyphsAndCursors();

    // Engine callbacks, in this order.
    RegisterEngineCallbacks();

    // View defaults.
    Doc().prefs().PencilFont = QStringLiteral("Comic Sans MS");
    // The page-width view is the default. LoadRegistrySettings runs later and may replace it.
    Doc().view().View = vmPageWidth;
    mViewPuzzle->setChecked(true);
    ArrangePanels();
    ConnectView();
    InstallCheckPointHooks();
    InstallLayoutHooks();
    CreateSmallForms();
    // Falls back to 96 when the view port reports no positive logical DPI.
    PixelsPerInch = ViewPort->logicalDpiX() > 0 ? ViewPort->logicalDpiX() : 96;
    // Zooms around the middle of the paper, half its width and half its height.
    SetZoomAndCentre(Zoom, Doc().settings().PaperWidth / 2, Doc().settings().PaperHeight / 2);
    TRVSetShowHotSpots(0);

    // The document name; the file dialogs find their folders from it (filefolders.h).
    SavePuzzleDialog.FileName = QStringLiteral("Untitled");
    // The hooks read the current file name and title each time they are called. FormDestroy resets
    // them.
    DocumentNameHooks.FileName = [this] { return SavePuzzleDialog.FileName; };
    DocumentNameHooks.Title = [this] { return TitleEd->text(); };
    UpdateCaption();

    // Toolbar hints; the progress-dialog timer off.
    SetToolbarHints(this);
    // Stops the build-dialog timer.
    ConstructingDlgTimer->stop();

    // Rejected words.
    LoadRejectedWords();

    // The undo history.
    CreateCheckPointPool(30);

    // Automatic clues; the random generator; colours.
    SetAutoClueSymmetrical(true);
    SetAutoClueFreeform(true);
    // Seeds the C random generator from the clock, so each run draws a different sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Doc().prefs().DesktopColor = 128;
    Doc().prefs().PageColor = 0xFFFFFF;
    Doc().settings().RemovedCellColor = 0xFFFFFF;

    // Settings.
    if (!LoadRegistrySettings())
        LoadFirstRunSettings();
    // Runs whether the stored settings loaded or the first-run settings were used.
    LoadWordBankSettings();

    // Puzzle type; the desktop colour.
    if (WindowView().SetupTight)
        SwitchToSymmetrical(false);
    else
        SwitchToFreeform(false);
    // Applies the view mode the settings left in the document.
    SetViewMode(Doc().view().View, 0);
    DesktopPanel->SetColor(DesktopPanelColor);
    // The start-up grid's clue rows, as New and reading a file build them, so that saving the
    // start-up puzzle and reading it back give the same file.
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();

    // Titles.
    Doc().controls().PuzzleTitle.clear();
    Doc().controls().PuzzleSubtitle.clear();
    // These title, clue heading, credits and worksheet values are set after the stored settings
    // are loaded. Whatever the load gave these fields is replaced at every start.
    Doc().settings().TitleFont = QStringLiteral("Times New Roman");
    Doc().settings().TitleFontSize = 36;
    Doc().settings().SubtitleFont = QStringLiteral("Times New Roman");
    Doc().settings().SubtitleFontSize = 16;
    Doc().settings().PutTitleOnCode = 2;
    Doc().settings().AcrossText = QStringLiteral("Across");
    Doc().settings().DownText = QStringLiteral("Down");
    Doc().settings().CreditsFont = QStringLiteral("Times New Roman");
    Doc().settings().CreditsFontSize = 7;
    Doc().settings().CreditsLine = DefaultCreditsLine();
    Doc().settings().WorksheetLine.clear();
    Doc().settings().WorksheetFontName = QStringLiteral("Arial");
    Doc().settings().WorksheetFontSize = 11;

    // The pattern-edit tool starts off; hot spots; the first page tab.
    PatternEditSpBtnClick();
    // The click handler runs for its effects on the tool. The button is then shown unchecked,
    // whatever the handler left.
    PatternEditSpBtn->setChecked(false);
    // Hot spots are computed after the tool state is set.
    TRVComputeHotSpots();
    // The first page, in the view mode the settings stored.
    SetPageCount(2, 2);
    // The page shown follows the stored view mode. For the page-width view, page 1 is made current
    // before the mode is applied with flag 2. Any mode not listed falls back to the "Page 1" tab.
    switch (Doc().view().View) {
    case vmPenciled: ShowPenciledView(); break;
    case vmClues: ShowCluesView(); break;
    case vmSolution: ShowSolutionView(); break;
    case vmPageWidth:
        SetCurrentPage(1);
        SetViewMode(vmPageWidth, 2);
        break;
    default: ShowViewTab(QStringLiteral("Page 1")); break;
    }

    // The size controls must have their handlers.
    if (!m_sizeChangeConnected || !m_applySizeConnected)
        showInformation(QStringLiteral("Some components have lost their event handlers"));

    // Start-up state of the build and the panels.
    mMakeAnother->setEnabled(false);
    // Moves the freeform pattern panel to its start position.
    LoosePatternPnl->move(12, 8);
    DocumentLoaded = false;
    // The editor's first layout adds the empty entry that always ends the list; an empty list
    // has nothing to save.
    ClueEditor->Relayout();
    // The first layout adds the trailing empty entry. Marking the editor saved right after keeps
    // IsModified from counting that entry as a change.
    ClueEditor->MarkSaved();
    RefreshPanelBackgrounds();

    // The desktop picture; the work bitmap; nothing modified yet.
    LoadDesktopImage(m_programFolder + QStringLiteral("TRVDesktopImage.jpg"));
    // A 1 by 1 image stands in until real work needs a larger bitmap.
    m_workBitmap = QImage(1, 1, QImage::Format_RGB32);
    ShowDocumentControls();
    UpdateTrafficLight();
    FormShow();
    // Cleared last. Earlier steps, such as the clue rebuild, may emit Modified, and SetModified
    // sets this flag; start-up must not leave the puzzle marked unsaved.
    Doc().status().PuzzleModified = false;
}

void TMainFm::LoadGlyphsAndCursors()
{
    for (const char *name :
         {"LETTER_A", "LETTER_D", "SP_NOSYM", "SP_STD", "SP_SPIRL", "SP_KALI", "SP_HORZ", "SP_VERT", "SP_HV"})
        Glyphs.insert(QString::fromLatin1(name), QPixmap(QStringLiteral(":/") + QLatin1String(name)));
    TypingDirectionGlyph = Glyphs.value(QStringLiteral("LETTER_A"));

    const struct {
        int number;
        const char *name;
        int hotX, hotY;
    } cursors[] = {
        {1, "ALPHA_H", 4, 7},         {2, "ALPHA_V", 4, 7},     {3, "EraseLetter", 8, 8},
        {4, "SymNone", 8, 8},         {5, "SymStandard", 8, 8}, {6, "SymSpiral", 8, 8},
        {7, "SymKaleidoscope", 8, 8}, {8, "SymHorz", 8, 8},     {9, "SymVert", 8, 8},
        {10, "SymHV", 8, 8},          {11, "RejectWord", 8, 8}, {13, "HyperLink", 0, 0},
        {14, "Zoom", 11, 11},
    };
    // Cursors are kept by number, each with its own hot spot. Number 12 is not in the table, and
    // any picture that fails to load leaves its number without a cursor.
    for (const auto &c : cursors) {
        const QPixmap picture(QStringLiteral(":/") + QLatin1String(c.name));
        if (!picture.isNull()) // there is no "HyperLink" picture: number 13 stays without cursor
            Cursors.insert(c.number, QCursor(picture, c.hotX, c.hotY));
    }
}

void TMainFm::RegisterEngineCallbacks()
{
    // The view's four draw-cell handlers are registered first. The theme-word, progress and
    // rejected-words callbacks of this file follow.
    TRVEstablishDrawCellCallBacks(EngineRedrawCellCallback, EngineDrawCellColorCallback,
                                  EngineDrawCellNumberCallback, EngineDrawCellTextCallback);
    TRVEstablishThemeWordCallBacks(EngineThemeWordCallback);
    TRVEstablishConstructInfoCB(constructInfo);
    TRVEstablishRejectedWordsCB(sendRejectedWords);
}

QString TMainFm::RejectedWordsFileName()
{
    // Kept in the user data folder: the program folder, which start-up may make current, is
    // often not writable on Linux.
    const QString folder = GetUserDataFolder();
    // An empty name means there is no user data folder. LoadRejectedWords then reads nothing.
    return folder.isEmpty() ? QString() : AddBackslash(folder) + QStringLiteral("trv_glob.rjt");
}

void TMainFm::LoadRejectedWords()
{
    const QString fileName = RejectedWordsFileName();
    QStringList lines;
    // With no file name, or a file that cannot be read, the memo keeps what it already shows.
    if (fileName.isEmpty() || !Cp1252::readTextLines(fileName, &lines))
        return;
    GlueRejectWordsMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---- Frame services -------------------------------------------------------------------------

void TMainFm::SendRejectedWordsToEngine()
{
    // One word a line of the memo until the engine's list is full.
    const QStringList lines = GlueRejectWordsMemo->toPlainText().split(QLatin1Char('\n'));
    // Counts the words the engine has accepted. Every line read, including an empty one, adds one,
    // so sent also equals the index of the current line.
    int sent = 0;
    for (const QString &line : lines) {
        // Only a final empty line is skipped. For "A\nB\n" the split gives three lines; at the
        // third, sent is 2, equal to size - 1, so the loop ends. Empty lines in the middle are
        // sent.
        if (line.isEmpty() && sent == lines.size() - 1)
            break; // the memo's trailing line end
        // At most 255 characters of a line are taken, converted to CP1252 bytes for the engine.
        const QByteArray word = Cp1252::fromUnicode(line.left(255));
        // A result of 1 means the engine's list is full. The user is told how many words got in,
        // and the rest are not sent.
        if (TRVRejectedWord(word.constData()) == 1) {
            ShowRejectListFull(sent);
            return;
        }
        ++sent;
    }
}

void TMainFm::ShowRejectListFull(int sent)
{
    // The message has an OK button and a Help button. The number passed is the help context, used
    // as given.
    prompter().ask(QStringLiteral("Sorry, only the first ") + QString::number(sent) +
                       QStringLiteral(" rejected words can be processed."),
                   QString(), Prompter::Information, Prompter::Ok | Prompter::Help, 990020);
}

void TMainFm::ShowErrorForm(const QString &text)
{
    // A message the user chose to suppress is not shown again.
    if (TMyExceptionFm::IsSuppressed(text))
        return;
    TMyExceptionFm form(text, this);
    // The form reaches the window only through these callbacks: the file name, a backup save,
    // closing and the contact form.
    form.PuzzleFileName = [this] { return SavePuzzleDialog.FileName; };
    form.SaveBackupAs = [this](const QString &backupName) {
        // Save As Once under the backup's name: the open document keeps its own.
        const QString previous = SavePuzzleDialog.FileName;
        SavePuzzleDialog.FileName = backupName;
        mFileSaveAsOnceClick();
        // Restores the document's own name, so the caption and later saves still use it.
        SavePuzzleDialog.FileName = previous;
    };
    // close() goes through closeEvent, so the save question and the running-build check still
    // apply.
    form.CloseMainWindow = [this] { return close(); };
    form.ShowErrorReport = [this](const QString &subject) { ShowContactForm(subject); };
    uiDialogs().RunModal(form);
}

void TMainFm::ApplyColorScheme(int color)
{
    Doc().prefs().ColorScheme = color;
    SpeedBarPanel->SetColor(color);
    ClientPanel->SetColor(color);
    // Everything on the client area takes the colour with texts that stand out from it; the menu
    // bar and the status bar keep the desktop theme's colours.
    ClientPanel->setPalette(SchemePalette(QApplication::palette(ClientPanel), ColorFromWin(color)));
    // The editor is created in FormCreate and may not exist yet when a scheme is applied.
    if (ClueEditor)
        ClueEditor->SetSlotsColor(ColorFromWin(color));
    // The two captions over the word list take the answer and clue colours.
    const struct {
        QLabel *label;
        int color;
    } captions[] = {{WordsLbl, 0x800000}, {CluesLbl, 0x006F00}};
    for (const auto &caption : captions) {
        // A caption label that has not been built is skipped.
        if (!caption.label)
            continue;
        QPalette palette = caption.label->palette();
        // ReadableOn adjusts the caption's colour against the scheme colour, so the text stays
        // readable on the new background.
        palette.setColor(QPalette::WindowText, ReadableOn(ColorFromWin(color), ColorFromWin(caption.color)));
        caption.label->setPalette(palette);
    }
    // Labels on panels take the new panel colour as their background.
    RefreshPanelBackgrounds();
}

void TMainFm::UpdateCaption()
{
    setWindowTitle(QStringLiteral("Tarvel  -  ") + UrlOrFileName(SavePuzzleDialog.FileName));
}

void TMainFm::FadeIn(int ms) { FadeWindowIn(this, ms, 2000, false); }

void TMainFm::ArrangePanels()
{
    const int clientWidth = ClientPanel->width();
    const int clientHeight = ClientPanel->height();
    // Worked example with a 1000 by 668 client: the speed bar is 1000 by 32, the instrument panel
    // 380 by 636, and the view section starts at x 384 and is 616 wide.
    SpeedBarPanel->setGeometry(0, 0, clientWidth, SpeedBarHeight);
    InstrumentPanel->setGeometry(0, SpeedBarHeight, InstrumentPanelWidth, clientHeight - SpeedBarHeight);
    ViewSectionPanel->setGeometry(InstrumentPanelWidth + 4, SpeedBarHeight,
                                  clientWidth - InstrumentPanelWidth - 4, clientHeight - SpeedBarHeight);

    // Pages in a QTabWidget share one size, so the current page stands for all of them. The panel
    // sizes are the fallback when there is no page.
    QWidget *active = MainNotebookPages->currentWidget();
    const int pageWidth = active ? active->width() : InstrumentPanelWidth;
    const int pageHeight = active ? active->height() : clientHeight;

    // Words page: the sort panel 4 above the bottom, the editor panel down to 8 above it.
    ThemeSortPanel->setGeometry(0, pageHeight - 4 - ThemeSortPanel->height(), pageWidth,
                                ThemeSortPanel->height());
    // The editor panel ends 8 pixels above the sort panel, and it never gets a negative height.
    ThemePanel->setGeometry(0, 0, pageWidth, qMax(0, ThemeSortPanel->y() - 8));
    if (ClueEditor)
        ClueEditor->setGeometry(0, 73, ThemePanel->contentsRect().width(),
                                qMax(0, ThemePanel->height() - 73));

    // Puzzle-type page: the two buttons at the bottom, the memo down to 4 above them.
    const int buttonHeight = 26;
    // For a 600-pixel page, the buttons start at y 570. The memo, which keeps its y of 192, gets
    // 570 - 4 - 192 = 374 pixels of height.
    const int buttonTop = pageHeight - buttonHeight - 4;
    GlueSaveRejectedWordListBtn->setGeometry(8, buttonTop, 180, buttonHeight);
    GlueClearRejectedWordsBtn->setGeometry(196, buttonTop, 100, buttonHeight);
    GlueRejectWordsMemo->setGeometry(8, GlueRejectWordsMemo->y(), pageWidth - 16,
                                     qMax(0, buttonTop - 4 - GlueRejectWordsMemo->y()));

    // Grid page: the four panels spread over the page height.
    const int free = pageHeight - SizePanel->height() - SymmetryPanel->height() - FlagsPanel->height() -
                     WordSizesPanel->height() - 6 - 6;
    const int gap = free < 104 ? free / 4 : 25;
    SizePanel->move(0, gap / 2 + 6);
    SymmetryPanel->move(0, SizePanel->y() + SizePanel->height() + gap);
    FlagsPanel->move(0, SymmetryPanel->y() + SymmetryPanel->height() + gap);
    WordSizesPanel->move(0, FlagsPanel->y() + FlagsPanel->height() + gap + 6);
    WordSizesHintLbl->move(4, WordSizesPanel->y() - WordSizesHintLbl->height());
    // The hint sits just above the word-size panel. It is shown only when it clears the bottom of
    // the freeform pattern panel.
    WordSizesHintLbl->setVisible(WordSizesHintLbl->y() > LoosePatternPnl->y() + LoosePatternPnl->height());

    // Other-clues page: the across and down grids share the space above the adoption panel.
    CluesShowAlternatesCB->move(pageWidth - CluesShowAlternatesCB->width() - 4, 22);
    AcrossLbl->move(4, CluesShowAlternatesCB->y() + CluesShowAlternatesCB->height() - 6);
    ThemeAdoptPanel->setGeometry(0, pageHeight - ThemeAdoptPanel->height(), pageWidth,
                                 ThemeAdoptPanel->height());
    const int spaceTop = AcrossLbl->y() + AcrossLbl->height();
    // The height under the across heading is split in two. For a page whose adoption panel starts
    // at 500 and a heading ending at 60, each half is 220, with 8 pixels left under each grid.
    const int half = qMax(0, (ThemeAdoptPanel->y() - spaceTop) / 2);
    CluesAcrossSG->setGeometry(4, spaceTop, pageWidth - 8, qMax(0, half - 8));
    DownLbl->move(4, spaceTop + half);
    CluesDownSG->setGeometry(4, DownLbl->y() + DownLbl->height(), pageWidth - 8,
                             qMax(0, half - DownLbl->height() - 8));
    // The alternate grid covers the across and down grids together, from the top of the first to
    // the bottom of the second.
    CluesAlternateSG->setGeometry(4, spaceTop, pageWidth - 8,
                                  CluesDownSG->y() + CluesDownSG->height() - spaceTop);
    // In every grid with rows, the first row is collapsed to height 0, so it does not show.
    for (QTableView *grid : {CluesAcrossSG, CluesDownSG, CluesAlternateSG})
        if (grid->model() && grid->model()->rowCount() > 0)
            grid->setRowHeight(0, 0);

    // Status bar panels.
    const int barWidth = StatusBar->width();
    // Worked example: a 1000-pixel bar with panels of 80 and 150 gives (1000 - 80 - 40 - 150) / 2
    // - 30 = 335. The theme-fits panel is 335 wide and the theme-words panel 395, and neither goes
    // below 0.
    const int fits = (barWidth - SBPage->width() - 40 - SBWordslots->width()) / 2 - 30;
    SBWordslots->move(SBPage->x() + SBPage->width() + 8, SBPage->y());
    SBThemeWords->setGeometry(SBWordslots->x() + SBWordslots->width() + 8, SBPage->y(), qMax(0, fits + 60),
                              SBPage->height());
    SBThemeFits->setGeometry(SBThemeWords->x() + SBThemeWords->width() + 8, SBPage->y(), qMax(0, fits),
                             SBPage->height());
}

// The size is raised to at least 680 by 470, then capped so the size plus the frame fits the
// available area. The corner is then bounded inside it.
QRect TMainFm::ClampedWindowRect(const QRect &rect, const QRect &available, const QMargins &frame)
{
    // A size remembered on a larger screen, or at a smaller scale factor, would not fit.
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // Worked example: a 1366 by 728 area at 0,0 with 16 pixels of side frame, and a stored width
    // of 1600, gives a width of 1350. The left edge is then bounded between 0 and 1366 - 1350 - 16
    // = 0.
    const int width = qMax(0, qMin(qMax(rect.width(), 680), available.width() - frameWidth));
    const int height = qMax(0, qMin(qMax(rect.height(), 470), available.height() - frameHeight));
    const int left =
        qBound(available.left(), rect.left(), available.left() + available.width() - width - frameWidth);
    const int top =
        qBound(available.top(), rect.top(), available.top() + available.height() - height - frameHeight);
    return QRect(left, top, width, height);
}

QSize TMainFm::FirstRunWindowSize(const QSize &screen)
{
    // Worked example: a 1920 by 1080 screen gives 1440 by 918. Small and very large screens are
    // held between 800 by 600 and 1550 by 1150.
    const int width = qBound(800, qRound(screen.width() * 0.75), 1550);
    const int height = qBound(600, qRound(screen.height() * 0.85), 1150);
    return QSize(width, height);
}

static QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 screen is assumed.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void TMainFm::ClampWindowRect()
{
    // The screen the rectangle's centre is on, else the primary one.
    const QRect rect(Doc().window().Left, Doc().window().Top, Doc().window().Width, Doc().window().Height);
    // The screen is chosen from the centre of the stored rectangle.
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), screenSize());
    // The frame is known once the window exists on the screen.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The clamped rectangle is written back into the document's window fields.
    const QRect r = ClampedWindowRect(rect, available, frame);
    Doc().window().Left = r.left();
    Doc().window().Top = r.top();
    Doc().window().Width = r.width();
    Doc().window().Height = r.height();
}

void TMainFm::MaximizeOnSmallScreen()
{
    const QSize screen = screenSize();
    // A screen 700 pixels wide or less, or 500 high or less, opens maximized.
    if (screen.width() <= 700 || screen.height() <= 500)
        ApplyWindowState(2);
}

void TMainFm::ChoosePencilFont(const QString &name) { Doc().prefs().PencilFont = InstalledPencilFont(name); }

void TMainFm::RefreshPanelBackgrounds()
{
    // Labels on panels become opaque in the panel's colour.
    for (QLabel *label : findChildren<QLabel *>()) {
        // Only labels whose direct parent is a TPanel are changed.
        const auto *panel = qobject_cast<TPanel *>(label->parentWidget());
        if (!panel)
            continue;
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, ColorFromWin(panel->Color()));
        label->setPalette(palette);
    }
    for (TPanel *panel : findChildren<TPanel *>())
        panel->update();
}

void TMainFm::LoadDesktopImage(const QString &fileName)
{
    m_desktopImage = LoadDesktopJpeg(fileName);
    // Repaints the desktop panel so the new picture shows.
    DesktopPanel->update();
}

int TMainFm::ActiveNotebookPage() const
{
    QWidget *page = MainNotebookPages->currentWidget();
    if (page == tsYourWords)
        return 1;
    if (page == tsGrid)
        return 2;
    if (page == tsOtherClues)
        return 3;
    // The puzzle-type page, or any page not listed, counts as 0.
    return 0;
}

void TMainFm::ShowNotebookPage(int index)
{
    QWidget *page = nullptr;
    switch (index) {
    case 0: page = tsPuzzleType; break;
    case 1: page = tsYourWords; break;
    case 2: page = tsGrid; break;
    // In freeform mode, index 3 opens the puzzle-type page instead of the other-clues page.
    case 3: page = Doc().puzzle().FreeformMode ? tsPuzzleType : tsOtherClues; break;
    default: break;
    }
    // A real page change emits currentChanged, which runs the handler. When the page is already
    // current, or the index is unknown, the handler is called directly so its work still happens.
    if (page && MainNotebookPages->currentWidget() != page)
        MainNotebookPages->setCurrentWidget(page); // runs the page-change handling
    else
        MainNotebookPagesChange(MainNotebookPages->currentIndex());
}

void TMainFm::MainNotebookPagesChange(int)
{
    QWidget *page = MainNotebookPages->currentWidget();
    // The other-clues grids are sized from the page, so they are arranged again when the page
    // shows. The words page gives the editor the focus.
    if (page == tsOtherClues)
        ArrangePanels();
    else if (page == tsYourWords && ClueEditor)
        ClueEditor->setFocus();
}

void TMainFm::MainNotebookPagesClick() {}

void TMainFm::SetAutoClueSymmetrical(bool on)
{
    // The preference and the check mark of its menu item are always set together.
    Doc().prefs().AutoClueSymmetrical = on;
    mClueAutomaticallySymmetrical->setChecked(on);
}

void TMainFm::SetAutoClueFreeform(bool on)
{
    Doc().prefs().AutoClueFreeform = on;
    mClueAutomaticallyFreeform->setChecked(on);
}

void TMainFm::mClueAutomaticallySymmetricalClick()
{
    SetAutoClueSymmetrical(!Doc().prefs().AutoClueSymmetrical);
}

void TMainFm::mClueAutomaticallyFreeformClick() { SetAutoClueFreeform(!Doc().prefs().AutoClueFreeform); }

void TMainFm::SetModified()
{
    // Also reached through the document's Modified signal. Besides the flag, the export forms are
    // refreshed.
    Doc().status().PuzzleModified = true;
    RefreshExportForms();
}

bool TMainFm::IsModified() const
{
    // Unsaved edits in the word editor count as changes, even when the document flag is clear.
    return Doc().status().PuzzleModified || (ClueEditor && !ClueEditor->IsSaved());
}

int TMainFm::QuerySaveChanges()
{
    // The words page's example list goes back to the user's list first, so that it is the
    // user's words that are asked about and saved.
    if (HintFm)
        HintFm->CloseBalloon();
    // Returns 7 when there is nothing to save or the user answers No, 2 on Cancel, and 6 after Yes
    // has run Save As. FormCloseQuery closes on 6 only if that save cleared the changes.
    if (!IsModified())
        return 7;
    const Prompter::Button answer =
        askConfirmation(QStringLiteral("The current puzzle is unsaved.  Do you want to save it?"),
                        Prompter::Yes | Prompter::No | Prompter::Cancel);
    if (answer == Prompter::Yes) {
        mFileSaveAsClick();
        return 6;
    }
    return answer == Prompter::No ? 7 : 2;
}

// ---- Start-up, idle, hints, exceptions ----------------------------------------------------

void TMainFm::StartUpFinished()
{
    // Idle passes are scheduled only from here on. This call also queues the first pass.
    m_startUpFinished = true;
    ScheduleIdle();
}

void TMainFm::ScheduleIdle()
{
    if (m_startUpFinished && !m_idleTimer.isActive())
        m_idleTimer.start();
}

void TMainFm::OnIdleEvent()
{
    // Counts the idle passes run so far.
    ++m_idlePasses;
    if (Doc().window().MainFormReady) {
        if (Doc().window().FirstIdle) {
            // Cleared before the tour and the file opening run. An idle pass that arrives while
            // they run cannot start them again.
            Doc().window().FirstIdle = false;
            // The first run: the tour chooses the default puzzle type.
            if (!WindowView().SetupLoose && !WindowView().SetupTight)
                ShowQuickTour();
            // A file handed in at start-up is opened on the first idle pass.
            const QString file = TStartUp::HandedInFile();
            if (!file.isEmpty())
                OpenPuzzleFileOrUrl(file);
        }
    }
    IdleSpellingCheck();
    IdleWordsPage();
    // These two word-bank flags last only until the next idle pass.
    Doc().status().IgnoreWordBankCBClick = false;
    Doc().status().WordBankCBCheckpointing = false;
}

bool TMainFm::eventFilter(QObject *watched, QEvent *event)
{
    // The pages and the status bar get their sizes from layouts after the window's own resize.
    if (event->type() == QEvent::Resize && !m_destroyed &&
        (watched == MainNotebookPages->currentWidget() || watched == StatusBar))
        ArrangePanels();
    // A text field keeps its own undo and redo keys: the menus' Undo and Redo are the puzzle's.
    if (event->type() == QEvent::ShortcutOverride &&
        TextFieldKeepsKey(watched, *static_cast<QKeyEvent *>(event))) {
        // Accepting the override sends the key to the text field as a plain key press, instead of
        // firing the menu's Undo or Redo shortcut.
        event->accept();
        return true;
    }
    // The grid's keys, before focus navigation can take arrows or Tab.
    if (watched == ViewPortFocus && ViewPortFocus) {
        // A key the grid handles is consumed here. Focus navigation never sees it.
        if (event->type() == QEvent::KeyPress && ViewKeyEvent(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            ViewPortFocusExit();
    }
    // Idle work runs once the queue is empty after any input or window message.
    if (watched != &m_idleTimer && m_startUpFinished) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Close:
        case QEvent::Timer: ScheduleIdle(); break;
        default: break;
        }
    }
    // Every event not consumed above goes on to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

void TMainFm::ApplicationException(QObject *, const QString &message) { ShowErrorForm(message); }

void TMainFm::ApplicationHint(const QString &hint)
{
    // A non-empty hint replaces the title. An empty hint brings back the document caption.
    if (!hint.isEmpty())
        setWindowTitle(hint);
    else
        UpdateCaption();
}

bool TMainFm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips end up in the title instead of the status bar, and the event is consumed.
        ApplicationHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---- Resizing -------------------------------------------------------------------------------

bool TMainFm::FormCanResize()
{
    // The first resize after the window is ready makes it fully opaque. The flag keeps this to one
    // time.
    if (Doc().window().MainFormReady && !m_alphaSwitchedOff) {
        m_alphaSwitchedOff = true;
        setWindowOpacity(1.0);
    }
    return true;
}

void TMainFm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormCanResize();
    FormResize();
}

void TMainFm::FormResize()
{
    // The editor and panels are not laid out again while the window or the application is closing.
    // The window rectangle is still remembered.
    if (!QCoreApplication::closingDown() && !Doc().window().MainFormClosing) {
        if (ClueEditor)
            ClueEditor->Relayout();
        PseudoFormResize();
    }
    RememberWindowRect();
}

void TMainFm::PseudoFormResize()
{
    // paintEvent records the last state. When the window comes back from maximized to normal, the
    // remembered bounds are restored.
    if (m_lastWindowState != Qt::WindowNoState && windowState() == Qt::WindowNoState) {
        m_lastWindowState = Qt::WindowNoState;
        RestoreRememberedRect();
    }
    ArrangePanels();
}

void TMainFm::RememberWindowRect()
{
    // Only a normal window records its bounds, and none are recorded while MainFormBoundsRestored
    // is set.
    if (windowState() != Qt::WindowNoState || Doc().window().MainFormBoundsRestored)
        return;
    Doc().window().Top = y();
    Doc().window().Left = x();
    Doc().window().Width = width();
    Doc().window().Height = height();
}

void TMainFm::RestoreRememberedRect() { RestoreMainFormBounds(); }

void TMainFm::ApplyWindowState(int state)
{
    // Any state other than 2 is stored as 0, the normal window.
    Doc().window().WindowState = state == 2 ? 2 : 0;
    setWindowState(Doc().window().WindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TMainFm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The state is sampled at each paint, so PseudoFormResize can tell when a maximized window
    // returns to normal.
    m_lastWindowState = windowState();
    FormPaint();
}

void TMainFm::FormPaint() {}

void TMainFm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Returning to the normal state runs the same restore and arrangement as a resize.
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState)
        PseudoFormResize();
}

// ---- Closing --------------------------------------------------------------------------------

void TMainFm::closeEvent(QCloseEvent *event)
{
    // The build runs inside its command: the window must outlive it.
    if (m_building || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Reached only when closing may go ahead. Ignoring the event keeps the window open.
    FormClose();
    event->accept();
}

bool TMainFm::FormCloseQuery()
{
    const int answer = QuerySaveChanges();
    // Closing is allowed after No, or after Yes only if the save left nothing modified. A
    // cancelled Save As keeps the window open.
    const bool canClose = answer == 7 || (answer == 6 && !IsModified());
    if (canClose) {
        // Set before the settings are written. FormResize then skips its layout work during the
        // close.
        Doc().window().MainFormClosing = true;
        WriteRegistry();
    }
    return canClose;
}

void TMainFm::FormClose()
{
    // Start-up asked for the ".trv" association; the browser windows go with the window.
    if (Doc().window().RegisterFileTypeOnClose)
        RegisterFileType();
    // Both browser windows are deleted with the main window. Deleting a null pointer does nothing.
    delete DirectoryBrowser.data();
    delete PlayBrowser.data();
}

void TMainFm::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The filter is removed first, so no application event reaches the window while it is taken
    // apart.
    if (m_idleHandlerInstalled)
        qApp->removeEventFilter(this);
    // The clue grids' filters would see the grids' last events while the window is half gone.
    delete ClueGrids;
    ClueGrids = nullptr;
    m_idleTimer.stop();
    // From here on, exceptions no longer reach this window.
    TApplication::SetExceptionHandler(nullptr);
    m_workBitmap = QImage();
    m_desktopImage = QImage();
    SuppressedMessages.clear();
    FreeCheckPointPool();
    // The document's pointer is cleared before the wrapper it points to is released.
    Doc().clues().WordList = nullptr;
    m_wordList.reset();
    // Hooks that call into this window are reset to empty values, and the signals to it are cut.
    DocHooks = TDocumentHooks{};
    LayoutHooks = TLayoutHooks{};
    PrintHooks = TPrintHooks{};
    SetPrintDialogs(nullptr);
    FileHooks = TPuzzleFileHooks{};
    disconnect(&TDocumentEvents::Instance(), nullptr, &m_documentReceiver, nullptr);
    disconnect(&TLayoutEvents::Instance(), nullptr, &m_documentReceiver, nullptr);
    disconnect(&Doc(), nullptr, this, nullptr);
    DocumentNameHooks = TDocumentNameHooks{};
    // The views drop the document's models before the clue grids are freed.
    for (QTableView *grid : {CluesAcrossSG, CluesDownSG, CluesAlternateSG})
        grid->setModel(nullptr);
    FreeClueGrids();
    Glyphs.clear();
    // The editor is deleted after the word-list wrapper that refers to it has been released.
    delete ClueEditor;
    ClueEditor = nullptr;
    m_workList.clear();
    m_recentFiles.reset();
}
