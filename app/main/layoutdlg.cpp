// The Layout dialog and its "Margin && Border" tab.
#include "layoutdlg.h"
#include "fonts.h"
#include "layoutsettings.h"
#include "pagerules.h"
#include "ui_layoutdlg.h"
#include "valuetext.h"

#include "borderstyledelegate.h"
#include "checkpts.h"
#include "cluespg.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "filetextguard.h"
#include "layoutentries.h"
#include "mainfm.h"
#include "myoverrides.h"
#include "pagemetrics.h"
#include "preferences.h"
#include "prompter.h"
#include "registry.h"
#include "uidialogs.h"
#include "wysiwyg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Entries that fail their check get this text colour, and IsRed compares against this exact
// colour, so SetEntryValid and IsRed depend on it being one shared value.
const QColor RedText(255, 0, 0);
// Background of an inset edge entry while it has the focus. eventFilter sets it on FocusIn, and
// ShadeOne keeps it while that entry still has the focus.
const QColor FocusYellow(255, 255, 0);

// Packs a QColor into a TColor with red in the low byte, green in the next and blue in the third,
// dropping alpha. For example, (255, 128, 0) gives 0x0080FF. The sample and shape getters read
// their colours back through it.
TColor winFromColor(const QColor &color) { return (color.blue() << 16) | (color.green() << 8) | color.red(); }

// A colour sample shows its colour as label text (the WindowText role). sampleColor reads the same
// role back, so the label itself holds the chosen colour until a Store binding copies it out.
void setSampleColor(QLabel *sample, TColor colour)
{
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(colour));
    sample->setPalette(palette);
}

TColor sampleColor(const QLabel *sample)
{
    return winFromColor(sample->palette().color(QPalette::WindowText));
}

// Band shapes hold their colour in the Window (background) role, not the text role. shapeColor and
// PanelBorder read it from there.
void setShapeColor(QLabel *shape, TColor colour)
{
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, ColorFromWin(colour));
    shape->setPalette(palette);
}

TColor shapeColor(const QLabel *shape) { return winFromColor(shape->palette().color(QPalette::Window)); }

// Used by BlinkStep to switch the two spacing hints between red and black.
void setLabelTextColor(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Returns the spin box's inner line edit. ConnectEntries uses it so a spin box is watched through
// the same textChanged signal as a plain entry.
QLineEdit *spinLine(QSpinBox *spin) { return spin->findChild<QLineEdit *>(); }

/** The credits suggestions: the program's own line and lines to fill in. */
QStringList creditsSuggestions()
{
    // The first suggestion is the program's own credits line. The others keep their angle-bracket
    // placeholders for the user to replace in the editable text.
    return {TMainFm::DefaultCreditsLine(), QStringLiteral("Puzzle by <Name>"),
            QStringLiteral("Copyright <Year> <Name>"),
            QStringLiteral("Copyright <Year> <Name>.  All rights reserved."),
            QStringLiteral("Made by <Name> for <Name>, <Year>")};
}

} // namespace

// A setting of a settings value, for the entries that edit it.
#define FIELD(name)                                                                                          \
    [](TLayoutSettings & s) -> auto & { return s.name; }

// One checked entry. Text reads the raw text, Check parses and validates it, and Get/Set move the
// parsed number in and out of a settings value. After runs follow-up work. EntryChanged drives all
// of them on every text change.
struct TLayoutDlg::TEntry {
    // Either a QLineEdit or a QSpinBox. It is also the key EntryOf searches for, and the widget
    // SetEntryValid colours and puts in m_red.
    QWidget *Widget = nullptr;
    // For spin boxes this returns cleanText, so prefix and suffix never reach Check.
    std::function<QString()> Text;
    // Any state other than TEntryState::Ok turns the entry red and leaves the working value
    // unchanged.
    std::function<TEntryState(const QString &text, double *value)> Check;
    /** How the working value shows; a text that equals it leaves the (maybe finer) value as it is. */
    std::function<QString(double)> Format;
    /** The entry's value in a settings value (the working copy, or the settings being stored). */
    std::function<double(TLayoutSettings &)> Get;
    // Integer entries store through int(v), which truncates; their checks only produce whole
    // numbers anyway.
    std::function<void(TLayoutSettings &, double)> Set;
    // Optional. It runs after every text change, valid or not, for example to refresh point-size
    // labels or recompute margins.
    std::function<void()> After;
};

// ---- Creation ---------------------------------------------------------------------------------------

TLayoutDlg::TLayoutDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TLayoutDlg>())
{
    // setupUi must run first, because every later step reaches widgets through m_ui.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("LayoutDlg"));
    // The graphics tab stays hidden. The dialog starts on Auto-Layout, and Run then moves to the
    // tab the caller names.
    m_ui->LayoutPgCtl->setTabVisible(GraphicsTab, false);
    m_ui->LayoutPgCtl->setCurrentIndex(AutoLayoutTab);
    // The custom border panel appears only when FrameStyleCmBxChange finds a custom style or the
    // Customize box is ticked.
    m_ui->FrameCustomPnl->hide();
    // Single-shot, because BlinkStep restarts it for each red or black phase with that phase's own
    // duration.
    m_blinkTimer.setSingleShot(true);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TLayoutDlg::BlinkStep);
    // The lists are filled before ConnectControls connects the combos' change signals. addItems on
    // an empty combo changes its current item, so filling later would already fire
    // FrameStyleCmBxChange and FrameBandAnyCmBxChange.
    FillLists();
    ConnectEntries();
    BuildBindings();
    ConnectControls();
    // Sets the shading key for the tab index m_activeTab holds at creation. ActivateTab updates it
    // again once Run picks a tab.
    ShowShadingKey();
    // The texts that go into the puzzle file keep to what it holds (Windows-1252).
    Ui::TLayoutDlg &ui = *m_ui;
    GuardFileText(ui.PuzzleTitleEd, QStringLiteral("title"));
    GuardFileText(ui.PuzzleSubtitleEd, QStringLiteral("subtitle"));
    GuardFileText(ui.AcrossTextEd, QStringLiteral("across heading"));
    GuardFileText(ui.DownTextEd, QStringLiteral("down heading"));
    GuardFileText(ui.CreditsLineCmBx, QStringLiteral("credits line"));
    GuardFileText(ui.WorksheetLineCmBx, QStringLiteral("worksheet line"));
    GuardFileText(ui.WordBankHeaderCmBx, QStringLiteral("word bank header"));
}

TLayoutDlg::~TLayoutDlg() = default;

// Runs the dialog modally on the stack. The hooks are set before anything can store, the settings
// are loaded, the tab whose caption starts with tabText is opened, and RunModal's result is
// returned.
int TLayoutDlg::Run(QWidget *parent, const TLayoutDlgHooks &hooks, const QString &tabText)
{
    TLayoutDlg dialog(parent);
    dialog.Hooks = hooks;
    dialog.LoadFromSettings();
    // When no caption matches, FindTabIndex gives 0 and the first tab opens.
    dialog.ActivateTab(dialog.FindTabIndex(tabText));
    return uiDialogs().RunModal(dialog);
}

void TLayoutDlg::FillLists()
{
    Ui::TLayoutDlg &ui = *m_ui;
    // Sorted case-insensitively so that SelectFont's insertion walk, which also compares
    // case-insensitively, finds the right slot for a font the system lacks.
    m_fonts = GetFontList();
    m_fonts.sort(Qt::CaseInsensitive);
    m_fonts.removeDuplicates();
    // Every font combo gets the same list. SelectFont may later add a missing font to one combo
    // only.
    for (QComboBox *box : {ui.AcrDwnFontCmBx, ui.ClueNumberFontCmBx, ui.ClueTextFontCmBx, ui.CreditsFontCmBx,
                           ui.WorksheetFontCmBx, ui.PuzzleFontCmBx, ui.SolutionFontCmBx, ui.TitleFontCmBx,
                           ui.SubTitleFontCmBx})
        box->addItems(m_fonts);
    // The pageRule bindings load and store these combos by item index, so the item order is also
    // the order of the stored codes.
    ui.PutFrameOnCmBx->addItems(PageRuleTexts);
    ui.PutTitleOnCmBx->addItems(PageRuleTexts);
    ui.CreditsLineCmBx->addItems(creditsSuggestions());
    ui.FrameStyleCmBx->addItems(BorderStyleItems());
    for (QComboBox *band :
         {ui.FrameBand1CmBx, ui.FrameBand2CmBx, ui.FrameBand3CmBx, ui.FrameBand4CmBx, ui.FrameBand5CmBx})
        band->addItems(BandWidthItems());
}

// Wires every button, switch and entry signal. It runs once in the constructor, after the lists
// are filled and the entries and bindings exist.
void TLayoutDlg::ConnectControls()
{
    Ui::TLayoutDlg &ui = *m_ui;
    connect(ui.OKBtn, &QPushButton::clicked, this, &TLayoutDlg::OKBtnClick);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.LayoutApplyBtn, &QPushButton::clicked, this, &TLayoutDlg::LayoutApplyBtnClick);
    connect(ui.AutoLayoutNowBtn, &QPushButton::clicked, this, &TLayoutDlg::AutoLayoutNowBtnClick);
    connect(ui.HelpBtn, &QPushButton::clicked, this, &TLayoutDlg::HelpBtnClick);
    connect(ui.WordBankMemorizeBtn, &QPushButton::clicked, this, &TLayoutDlg::WordBankMemorizeBtnClick);
    // currentChanged arrives after the tab has already switched. LayoutPgCtlChanging undoes the
    // switch, checks the old tab, and only then moves on.
    connect(ui.LayoutPgCtl, &QTabWidget::currentChanged, this, &TLayoutDlg::LayoutPgCtlChanging);

    // Defaults.
    connect(ui.LayoutClueColumnsDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutClueColumnsDefaultsBtnClick);
    connect(ui.LayoutClueTextDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutClueTextDefaultsBtnClick);
    connect(ui.LayoutCreditsDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutCreditsDefaultsBtnClick);
    connect(ui.LayoutMarginsDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutMarginsDefaultsBtnClick);
    connect(ui.LayoutPuzzleDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutPuzzleDefaultsBtnClick);
    connect(ui.LayoutSolutionDefaultsBtn, &QPushButton::clicked, this,
            &TLayoutDlg::LayoutSolutionDefaultsBtnClick);
    connect(ui.LayoutTitleDefaultsBtn, &QPushButton::clicked, this, &TLayoutDlg::LayoutTitleDefaultsBtnClick);

    // Auto-Layout switches and the editing that takes an item from the expert.
    connect(ui.AutoLayoutCB, &QCheckBox::toggled, this, &TLayoutDlg::AutoLayoutCBClick);
    // The master switch and the three page-choice buttons change only the enables. Only the
    // 1-or-2-pages choice enables the second-page question.
    for (QRadioButton *radio : {ui.AutoLayout_1or2PagesRB, ui.AutoLayout_OnePageRB, ui.AutoLayout_TwoPagesRB})
        connect(radio, &QRadioButton::toggled, this, &TLayoutDlg::UpdateAutoLayoutEnables);
    // Each Auto switch reshades when toggled, so the controls it hands to the expert grey or clear
    // at once.
    for (QCheckBox *box :
         {ui.AutoMarginsCB, ui.AutoCellSizeCB, ui.AutoCellShapeCB, ui.AutoClueSizeCB, ui.AutoClueSpacingCB,
          ui.AutoClueColumnsCB, ui.AutoNewColumnCB, ui.AutoTitleSizeCB, ui.AutoCenterCB})
        connect(box, &QCheckBox::toggled, this, &TLayoutDlg::ShadeAutoLayoutControls);
    // textEdited fires only for the user's typing, not for setText. Loads, defaults and steps
    // therefore never untick AutoCellSize; only manual typing does.
    for (QLineEdit *edit : {ui.PuzzleCellWidthEdit, ui.PuzzleCellHeightEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { UntickSwitch(m_ui->AutoCellSizeCB); });
    connect(ui.LayoutPuzzleLeftEdit, &QLineEdit::textEdited, this,
            [this] { UntickSwitch(m_ui->AutoCenterCB); });
    connect(ui.LeadingPercentageEB, &QLineEdit::textEdited, this,
            [this] { UntickSwitch(m_ui->AutoClueSpacingCB); });
    // activated fires only when the user picks an item, so loading the column count leaves
    // AutoClueColumns ticked.
    connect(ui.LayoutClueColumns, &QComboBox::activated, this,
            [this] { UntickSwitch(m_ui->AutoClueColumnsCB); });
    // clicked, unlike toggled, does not fire on a binding's setChecked, so only a user click
    // unticks the switch.
    connect(ui.NewColumnCB, &QCheckBox::clicked, this, [this] { UntickSwitch(m_ui->AutoNewColumnCB); });
    connect(ui.PuzzleSquareCB, &QCheckBox::clicked, this, [this] { UntickSwitch(m_ui->AutoCellShapeCB); });
    // valueChanged also fires on setValue during loads and Defaults. The hasFocus test limits the
    // untick to changes made in the focused spin box.
    for (QSpinBox *spin : {ui.ClueTextFontSizeSpEd, ui.ClueNumberFontSizeSpEd, ui.AcrDwnFontSizeSpEd})
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
            if (spin->hasFocus())
                UntickSwitch(m_ui->AutoClueSizeCB);
        });
    // The same focus rule for the two title sizes and AutoTitleSize.
    for (QSpinBox *spin : {ui.TitleFontSizeSpEd, ui.SubTitleFontSizeSpEd})
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
            if (spin->hasFocus())
                UntickSwitch(m_ui->AutoTitleSizeCB);
        });

    // Square cells and the aligned solution.
    for (QCheckBox *box : {ui.PuzzleSquareCB, ui.SolutionSquareCB, ui.AlignSolutionCB_AlwaysEnabled})
        connect(box, &QCheckBox::toggled, this, [this] {
            // The square and aligned boxes decide both which height entries are enabled and which
            // cell size the point-size labels use, so both are refreshed.
            UpdateSquareEnables();
            UpdatePointSizeLabels();
        });

    // Colours and the header font.
    const QList<QPair<QPushButton *, QLabel *>> colours = {
        {ui.CluesColorBtn, ui.CluesColorLbl},
        {ui.PuzzleLineColorBtn, ui.PuzzleLineColorLbl},
        {ui.PuzzleNumberColorBtn, ui.PuzzleNumberColorLbl},
        {ui.SolutionLineColorBtn_AlwaysEnabled, ui.SolutionLineColorLbl_AlwaysEnabled},
        {ui.SolutionLetterColorBtn, ui.SolutionLetterColorLbl},
        {ui.TitleColorBtn, ui.TitleColorExampleLbl},
        {ui.SubtitleColorBtn, ui.SubtitleColorExampleLbl},
        {ui.WordBankColorBtn, ui.WordBankColorLbl}};
    // Each colour button opens the chooser for its own sample label. The chosen colour stays in
    // the label until a Store binding copies it into the settings.
    for (const auto &pair : colours) {
        QLabel *sample = pair.second; // a lambda captures no structured binding in every compiler
        // sample is copied into the lambda by value, so each button keeps its own label after the
        // loop variable is gone.
        connect(pair.first, &QPushButton::clicked, this, [this, sample] { ChangeSampleColor(sample); });
    }
    // The header font goes straight into m_work; the SolutionHeaderFontBtn binding later copies it
    // into the stored settings.
    connect(ui.SolutionHeaderFontBtn, &QPushButton::clicked, this, &TLayoutDlg::ChooseSolutionHeaderFont);

    // Margin && Border.
    connect(ui.FrameStyleCmBx, &QComboBox::currentIndexChanged, this, &TLayoutDlg::FrameStyleCmBxChange);
    connect(ui.FrameStyle_NoneLnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameStyle_NoneLnkClick);
    connect(ui.CustomizeBorderStyleCB, &QCheckBox::clicked, this, &TLayoutDlg::CustomizeBorderStyleCBClick);
    // Band width changes rebuild the custom style text. ShowBorderStyle raises m_fillingPanel
    // while it fills the panel, so the panel's own filling does not rebuild the style.
    for (QComboBox *band :
         {ui.FrameBand1CmBx, ui.FrameBand2CmBx, ui.FrameBand3CmBx, ui.FrameBand4CmBx, ui.FrameBand5CmBx})
        connect(band, &QComboBox::currentTextChanged, this, &TLayoutDlg::FrameBandAnyCmBxChange);
    // Toggling gaps rebuilds the custom style, the same as a band change.
    connect(ui.FrameUseGapsCB, &QCheckBox::clicked, this, &TLayoutDlg::FrameUseGapsCBClick);
    // toggled, not clicked, so the load that ticks this box also shows the placement detail panel.
    connect(ui.FrameAdjustIndividuallyCB, &QCheckBox::toggled, this,
            &TLayoutDlg::FrameAdjustIndividuallyCBClick);
    // Each colour link opens the chooser for its band, the same as clicking the band's shape.
    connect(ui.FrameColor1Lnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameColor1LnkClick);
    connect(ui.FrameColor2Lnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameColor2LnkClick);
    connect(ui.FrameColor3Lnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameColor3LnkClick);
    connect(ui.FrameColor4Lnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameColor4LnkClick);
    connect(ui.FrameColor5Lnk, &QLabel::linkActivated, this, &TLayoutDlg::FrameColor5LnkClick);
    // A mouse press on a band shape is caught in eventFilter and opens the colour chooser for that
    // band.
    for (QLabel *shape : {ui.FrameColor1, ui.FrameColor2, ui.FrameColor3, ui.FrameColor4, ui.FrameColor5})
        shape->installEventFilter(this);
    // Margin and inset entries are filtered for arrow and +/- stepping. Inset edges also get the
    // focus colour and the typing hint.
    for (QLineEdit *edit : MarginEdits() + OutsideEdits() + InsideEdits())
        edit->installEventFilter(this);
    // The three average entries are filtered to track m_averageFocus, which stops
    // UpdateMarginAverages from overwriting the average while the user types in it.
    for (QLineEdit *average : {ui.FrameSpacingOutsideEd, ui.FrameSpacingInsideEd, ui.MarginAllEdit})
        average->installEventFilter(this);
    // Typing into an average entry types the same into its four entries.
    connect(ui.FrameSpacingOutsideEd, &QLineEdit::textEdited, this,
            [this] { CopyAverageToEdges(m_ui->FrameSpacingOutsideEd, OutsideEdits()); });
    // Inside spacing, the same way as the outside average above.
    connect(ui.FrameSpacingInsideEd, &QLineEdit::textEdited, this,
            [this] { CopyAverageToEdges(m_ui->FrameSpacingInsideEd, InsideEdits()); });
    // The margin average types into the four margins. Each margin's After then runs MarginChanged,
    // which also rechecks the grid position.
    connect(ui.MarginAllEdit, &QLineEdit::textEdited, this,
            [this] { CopyAverageToEdges(m_ui->MarginAllEdit, MarginEdits()); });
    // Each pair of arrow buttons steps all four entries of its group by one step, up or down.
    const QList<std::tuple<QToolButton *, QToolButton *, std::function<QList<QLineEdit *>()>>> spins = {
        {ui.FrameSpacingOutsideSpBtnUp, ui.FrameSpacingOutsideSpBtnDown, [this] { return OutsideEdits(); }},
        {ui.FrameSpacingInsideSpBtnUp, ui.FrameSpacingInsideSpBtnDown, [this] { return InsideEdits(); }},
        {ui.MarginSpBtnUp, ui.MarginSpBtnDown, [this] { return MarginEdits(); }}};
    for (const auto &spin : spins) {
        // The group is kept as a function, so the list of edits is built at each click rather than
        // captured once.
        const std::function<QList<QLineEdit *>()> group = std::get<2>(spin);
        connect(std::get<0>(spin), &QToolButton::clicked, this, [this, group] { StepGroup(group(), 1); });
        connect(std::get<1>(spin), &QToolButton::clicked, this, [this, group] { StepGroup(group(), -1); });
    }
    // Each step adds or subtracts 0.01 inch from the working subtitle spacing; see
    // StepSubtitleSpacing.
    connect(ui.SubtitleExtraSpacingSpBtnUp, &QToolButton::clicked, this, [this] { StepSubtitleSpacing(1); });
    connect(ui.SubtitleExtraSpacingSpBtnDown, &QToolButton::clicked, this,
            [this] { StepSubtitleSpacing(-1); });
    // When editing ends, a valid leading text is rewritten in its standard form. An invalid text
    // stays as typed and stays red.
    connect(ui.LeadingPercentageEB, &QLineEdit::editingFinished, this, [this] {
        int leading = 0;
        if (CheckLeadingEntry(m_ui->LeadingPercentageEB->text(), &leading) == TEntryState::Ok)
            SetEntryText(m_ui->LeadingPercentageEB, FormatLeadingText(leading));
    });
}

// Registers every checked entry with its parser, formatter, working-copy field and follow-up. From
// then on, each text change of these widgets goes through EntryChanged into m_work.
void TLayoutDlg::ConnectEntries()
{
    Ui::TLayoutDlg &ui = *m_ui;
    using TReal = std::function<double &(TLayoutSettings &)>;
    using TWhole = std::function<int &(TLayoutSettings &)>;
    // Builds and registers one TEntry. A non-empty value accessor means a double field; otherwise
    // intValue is used, so each entry needs exactly one of the two.
    auto add = [this](QWidget *widget, std::function<QString()> text,
                      std::function<TEntryState(const QString &, double *)> check,
                      std::function<QString(double)> format, TReal value, TWhole intValue,
                      std::function<void()> after) {
        auto entry = std::make_unique<TEntry>();
        entry->Widget = widget;
        entry->Text = std::move(text);
        entry->Check = std::move(check);
        entry->Format = std::move(format);
        // Both branches give Get and Set the same double interface, so EntryChanged treats integer
        // and real fields alike.
        if (value) {
            entry->Get = [value](TLayoutSettings &s) { return value(s); };
            entry->Set = [value](TLayoutSettings &s, double v) { value(s) = v; };
        } else {
            entry->Get = [intValue](TLayoutSettings &s) { return double(intValue(s)); };
            entry->Set = [intValue](TLayoutSettings &s, double v) { intValue(s) = int(v); };
        }
        entry->After = std::move(after);
        // The raw pointer stays valid as m_entries grows, because moving a unique_ptr does not
        // move the TEntry it owns.
        TEntry *raw = entry.get();
        m_entries.push_back(std::move(entry));
        // A widget that is not a QLineEdit is taken to be a QSpinBox, and its inner line edit is
        // watched instead.
        QLineEdit *line = qobject_cast<QLineEdit *>(widget);
        if (!line)
            line = spinLine(static_cast<QSpinBox *>(widget));
        // textChanged fires for user typing and for setText alike, so loads and defaults also
        // recheck the entry and update m_work.
        connect(line, &QLineEdit::textChanged, this, [this, raw] { EntryChanged(*raw); });
    };
    // Inch entries format with FormatLengthText. A shown text equal to the formatted working value
    // therefore leaves a finer working value in place.
    auto inch = [&](QLineEdit *edit, TValueRange range, TReal value, std::function<void()> after = {}) {
        add(
            edit, [edit] { return edit->text(); },
            [range](const QString &t, double *v) { return CheckInchEntry(t, range, v); }, FormatLengthText,
            std::move(value), nullptr, std::move(after));
    };
    // Integer entries have no Format, so every valid text is written into m_work.
    auto integer = [&](QSpinBox *spin, TValueRange range, TWhole value, std::function<void()> after = {}) {
        add(
            spin, [spin] { return spin->cleanText(); },
            [range](const QString &t, double *v) {
                // The integer result is passed on as a double through Check's common signature.
                int i = 0;
                const TEntryState s = CheckIntegerEntry(t, range, &i);
                *v = i;
                return s;
            },
            {}, nullptr, std::move(value), std::move(after));
    };
    // Margins and insets share CheckMarginEntry with no range argument, but each kind has its own
    // formatter.
    auto margin = [&](QLineEdit *edit, TReal value, std::function<QString(double)> format,
                      std::function<void()> after) {
        add(
            edit, [edit] { return edit->text(); },
            [](const QString &t, double *v) { return CheckMarginEntry(t, v); }, std::move(format),
            std::move(value), nullptr, std::move(after));
    };
    // The point-size labels read m_work, so they are refreshed after each cell-size or percentage
    // change.
    const auto points = [this] { UpdatePointSizeLabels(); };

    inch(ui.PuzzleCellWidthEdit, CellSizeRange, FIELD(CellWidth), points);
    inch(ui.PuzzleCellHeightEdit, CellSizeRange, FIELD(CellHeight), points);
    inch(ui.PuzzleLineWeightEdit, LineWeightRange, FIELD(GridLineThickness));
    inch(ui.SolutionCellWidthEdit, CellSizeRange, FIELD(CellWidthSol), points);
    inch(ui.SolutionCellHeightEdit, CellSizeRange, FIELD(CellHeightSol), points);
    inch(ui.SolutionLineWeightEdit, LineWeightRange, FIELD(GridLineThicknessSol));
    // Subtitle spacing is added directly because it uses FormatSpacingText and needs no follow-up.
    add(
        ui.SubtitleExtraSpacingEd, [e = ui.SubtitleExtraSpacingEd] { return e->text(); },
        [](const QString &t, double *v) { return CheckInchEntry(t, SubtitleSpacingRange, v); },
        FormatSpacingText, FIELD(SubtitleExtraSpacing), nullptr, {});
    // The grid's place is checked against the margins typed in this dialog.
    add(
        ui.LayoutPuzzleLeftEdit, [e = ui.LayoutPuzzleLeftEdit] { return e->text(); },
        [this](const QString &t, double *v) {
            // The check reads m_work's margin at the moment it runs. When the margins change
            // later, RecheckPositions has to run this again.
            return CheckPositionEntry(t, m_work.MarginLeft, m_work.PaperWidth, v);
        },
        FormatLengthText, FIELD(PuzzleLeft), nullptr, {});
    // The top position is checked against the top margin and paper height, like the left one
    // above.
    add(
        ui.LayoutPuzzleTopEdit, [e = ui.LayoutPuzzleTopEdit] { return e->text(); },
        [this](const QString &t, double *v) {
            return CheckPositionEntry(t, m_work.MarginTop, m_work.PaperHeight, v);
        },
        FormatLengthText, FIELD(PuzzleTop), nullptr, {});
    // Leading is an integer typed into a plain line edit. Its formatter goes through int(v), so
    // the standard leading text also counts as the current value.
    add(
        ui.LeadingPercentageEB, [e = ui.LeadingPercentageEB] { return e->text(); },
        [](const QString &t, double *v) {
            int i = 0;
            const TEntryState s = CheckLeadingEntry(t, &i);
            *v = i;
            return s;
        },
        [](double v) { return FormatLeadingText(int(v)); }, nullptr, FIELD(LeadingPercentage), {});
    // The two percentage spin boxes feed the point-size labels, so they get the same refresh as
    // the cell sizes.
    integer(ui.PuzzleFontSizeSpEd, CellNumberPercentRange, FIELD(CellNumberPercent), points);
    integer(ui.SolutionFontSizeSpEd, LetterPercentRange, FIELD(CellLetterPercent), points);
    integer(ui.TitleFontSizeSpEd, TitleSizeRange, FIELD(TitleFontSize));
    integer(ui.SubTitleFontSizeSpEd, TitleSizeRange, FIELD(SubtitleFontSize));
    integer(ui.CreditsFontSizeSpEd, CreditsSizeRange, FIELD(CreditsFontSize));
    integer(ui.WorksheetFontSizeSpEd, WorksheetSizeRange, FIELD(WorksheetFontSize));

    // A margin change refreshes the averages and rechecks the grid position against the new
    // margin.
    const auto marginChanged = [this] { MarginChanged(); };
    margin(ui.MarginTopEdit, FIELD(MarginTop), FormatMarginText, marginChanged);
    margin(ui.MarginLeftEdit, FIELD(MarginLeft), FormatMarginText, marginChanged);
    margin(ui.MarginRightEdit, FIELD(MarginRight), FormatMarginText, marginChanged);
    margin(ui.MarginBottomEdit, FIELD(MarginBottom), FormatMarginText, marginChanged);
    // An inset change recomputes the margins from the border, except while loading, and then
    // refreshes the averages.
    const auto insetChanged = [this] { InsetChanged(); };
    margin(ui.FrameSpacingOutsideTopEd, FIELD(FrameOutside.Top), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingOutsideLeftEd, FIELD(FrameOutside.Left), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingOutsideRightEd, FIELD(FrameOutside.Right), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingOutsideBottomEd, FIELD(FrameOutside.Bottom), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingInsideTopEd, FIELD(FrameInside.Top), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingInsideLeftEd, FIELD(FrameInside.Left), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingInsideRightEd, FIELD(FrameInside.Right), FormatInsetText, insetChanged);
    margin(ui.FrameSpacingInsideBottomEd, FIELD(FrameInside.Bottom), FormatInsetText, insetChanged);
}

#undef FIELD

// Top, left, right, bottom. StepEntry and CopyAverageToEdges use these lists both to find an
// edit's group and to walk it.
QList<QLineEdit *> TLayoutDlg::MarginEdits() const
{
    return {m_ui->MarginTopEdit, m_ui->MarginLeftEdit, m_ui->MarginRightEdit, m_ui->MarginBottomEdit};
}

QList<QLineEdit *> TLayoutDlg::OutsideEdits() const
{
    return {m_ui->FrameSpacingOutsideTopEd, m_ui->FrameSpacingOutsideLeftEd, m_ui->FrameSpacingOutsideRightEd,
            m_ui->FrameSpacingOutsideBottomEd};
}

QList<QLineEdit *> TLayoutDlg::InsideEdits() const
{
    return {m_ui->FrameSpacingInsideTopEd, m_ui->FrameSpacingInsideLeftEd, m_ui->FrameSpacingInsideRightEd,
            m_ui->FrameSpacingInsideBottomEd};
}

// ---- Tabs -------------------------------------------------------------------------------------------

QTabWidget *TLayoutDlg::LayoutPgCtl() const { return m_ui->LayoutPgCtl; }

// Returns the first tab whose caption starts with prefix, compared case-sensitively, or 0 when
// none does.
int TLayoutDlg::FindTabIndex(const QString &prefix) const
{
    for (int i = 0; i < m_ui->LayoutPgCtl->count(); ++i)
        if (m_ui->LayoutPgCtl->tabText(i).startsWith(prefix))
            return i;
    return 0;
}

// m_switchingTab makes LayoutPgCtlChanging ignore the signal from this setCurrentIndex.
// m_activeTab is then read back from the widget, so it always names the tab actually shown.
void TLayoutDlg::ActivateTab(int index)
{
    m_switchingTab = true;
    m_ui->LayoutPgCtl->setCurrentIndex(index);
    m_switchingTab = false;
    m_activeTab = m_ui->LayoutPgCtl->currentIndex();
    ShowShadingKey();
}

// Runs on a user tab switch. Example: on the Puzzle tab with a red cell width, clicking Title puts
// Puzzle back, CheckTab(Puzzle) shows its message, and the user stays on Puzzle.
void TLayoutDlg::LayoutPgCtlChanging(int index)
{
    if (m_switchingTab || index == m_activeTab)
        return;
    // Back to the tab being left while it is checked, so that a refusal never shows the new one.
    m_switchingTab = true;
    m_ui->LayoutPgCtl->setCurrentIndex(m_activeTab);
    m_switchingTab = false;
    // Only a passing check moves to the chosen tab, through ActivateTab, which also updates
    // m_activeTab and the shading key.
    if (CheckTab(m_activeTab))
        ActivateTab(index);
}

// The key appears only on tabs that have shaded auto-layout controls. It is painted in ShadowColor
// so it matches the shade.
void TLayoutDlg::ShowShadingKey()
{
    const int tab = m_activeTab;
    m_ui->ShadingKeyPnl->setVisible(tab == ClueColumnsTab || tab == ClueTextTab || tab == BorderTab ||
                                    tab == PuzzleTab || tab == TitleTab);
    QPalette palette = m_ui->ShadingKeyPnl->palette();
    palette.setColor(QPalette::Window, ShadowColor());
    m_ui->ShadingKeyPnl->setPalette(palette);
}

// ---- Entries ----------------------------------------------------------------------------------------

void TLayoutDlg::EntryChanged(TEntry &entry)
{
    // Order matters: validity is set first, the working value is updated only for valid text, and
    // After runs either way.
    const QString text = entry.Text();
    double value = 0;
    const bool valid = entry.Check(text, &value) == TEntryState::Ok;
    SetEntryValid(entry.Widget, valid);
    // Writes the parsed value unless the shown text equals Format(current working value). If the
    // working value is 0.3125 and its formatted text is what is shown, parsing that text could
    // give a coarser number, so 0.3125 is kept.
    if (valid && (!entry.Format || text != entry.Format(entry.Get(m_work))))
        entry.Set(m_work, value);
    if (entry.After)
        entry.After();
}

// The red colour and m_red change together. CheckTab reads m_red, while the red text is what the
// user sees.
void TLayoutDlg::SetEntryValid(QWidget *entry, bool valid)
{
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Text, valid ? QColor(Qt::black) : RedText);
    entry->setPalette(palette);
    if (valid)
        m_red.remove(entry);
    else
        m_red.insert(entry);
}

// Compares against RedText exactly, so a palette that changes the text colour some other way would
// not count as red.
bool TLayoutDlg::IsRed(const QWidget *entry) { return entry->palette().color(QPalette::Text) == RedText; }

// A linear search. Widgets that were never registered, such as the three average entries, give
// nullptr.
TLayoutDlg::TEntry *TLayoutDlg::EntryOf(const QWidget *widget)
{
    for (auto &entry : m_entries)
        if (entry->Widget == widget)
            return entry.get();
    return nullptr;
}

// QLineEdit emits textChanged only when the text actually changes. Without the branch below,
// setting an identical text would neither recheck the entry nor run its After.
void TLayoutDlg::SetEntryText(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text) {
        // The same text: the check runs again all the same (the margins may have moved).
        if (TEntry *entry = EntryOf(edit))
            EntryChanged(*entry);
        return;
    }
    edit->setText(text);
}

// Reruns the left and top position checks against the current margins. MarginChanged and
// CheckBeforeStoring use it, because the margins live on another tab.
void TLayoutDlg::RecheckPositions()
{
    for (QWidget *edit : {static_cast<QWidget *>(m_ui->LayoutPuzzleLeftEdit),
                          static_cast<QWidget *>(m_ui->LayoutPuzzleTopEdit)})
        if (TEntry *entry = EntryOf(edit))
            EntryChanged(*entry);
}

// ---- Load and store ---------------------------------------------------------------------------------

void TLayoutDlg::SelectFont(QComboBox *box, const QString &font)
{
    int index = box->findText(font, Qt::MatchFixedString); // case-insensitive
    // A font missing from the list is inserted at its alphabetical place. With "Arial" and "Times"
    // listed, "Courier" stops the walk at index 1 and goes there. An empty name leaves index -1,
    // which clears the selection.
    if (index < 0 && !font.isEmpty()) {
        // A font this system lacks stays the puzzle's font.
        index = 0;
        while (index < box->count() && QString::compare(box->itemText(index), font, Qt::CaseInsensitive) < 0)
            ++index;
        box->insertItem(index, font);
    }
    box->setCurrentIndex(index);
}

// A setting of a settings value, for the control that shows it.
#define FIELD(name)                                                                                          \
    [](TLayoutSettings & s) -> auto & { return s.name; }

// Pairs each control with a Load (settings to control) and a Store (control to settings), plus
// group bits for the Defaults buttons. LoadFromSettings and StoreToSettings run every binding in
// push order; ShowGroup runs only the loads of one group.
void TLayoutDlg::BuildBindings()
{
    Ui::TLayoutDlg &ui = *m_ui;
    using TText = QString &(*)(TLayoutSettings &);
    using TFlag = bool &(*)(TLayoutSettings &);
    using TWhole = int &(*)(TLayoutSettings &);
    using TReal = double &(*)(TLayoutSettings &);
    // Either function may be empty; every runner checks before calling.
    auto bind = [this](QWidget *control, int groups, std::function<void(const TLayoutSettings &)> load,
                       std::function<void(TLayoutSettings &)> store) {
        m_bindings.push_back({control, groups, std::move(load), std::move(store)});
    };
    // A setting's own value from a const settings value.
    auto get = [](auto field, const TLayoutSettings &s) { return field(const_cast<TLayoutSettings &>(s)); };
    // The get helper below const_casts only so the same FIELD accessor can read a const settings
    // value. Loads never write through it.
    auto check = [&](QCheckBox *box, TFlag field, int groups = 0) {
        bind(
            box, groups, [=](const TLayoutSettings &s) { box->setChecked(get(field, s)); },
            [=](TLayoutSettings &s) { field(s) = box->isChecked(); });
    };
    // Several boxes share one style field. The store clears and sets only its own bit, so
    // unticking Italic on a bold italic title leaves Bold set.
    auto styleBit = [&](QCheckBox *box, TWhole field, TFontStyles bit, int groups = 0) {
        bind(
            box, groups, [=](const TLayoutSettings &s) { box->setChecked(get(field, s) & bit); },
            [=](TLayoutSettings &s) { field(s) = (field(s) & ~bit) | (box->isChecked() ? bit : 0); });
    };
    // Loads through SelectFont, so a font the system lacks still shows and is stored back
    // unchanged.
    auto font = [&](QComboBox *box, TText field, int groups = 0) {
        bind(
            box, groups, [=, this](const TLayoutSettings &s) { SelectFont(box, get(field, s)); },
            [=](TLayoutSettings &s) { field(s) = box->currentText(); });
    };
    // Loaded and stored as free text, so a line the user typed survives even when it is not one of
    // the suggestions.
    auto comboText = [&](QComboBox *box, TText field, int groups = 0) {
        bind(
            box, groups, [=](const TLayoutSettings &s) { box->setCurrentText(get(field, s)); },
            [=](TLayoutSettings &s) { field(s) = box->currentText(); });
    };
    auto text = [&](QLineEdit *edit, TText field) {
        bind(
            edit, 0, [=](const TLayoutSettings &s) { edit->setText(get(field, s)); },
            [=](TLayoutSettings &s) { field(s) = edit->text(); });
    };
    // Colour samples carry no group, so no Defaults button resets their colour.
    auto sample = [&](QLabel *label, TWhole field) {
        bind(
            label, 0, [=](const TLayoutSettings &s) { setSampleColor(label, get(field, s)); },
            [=](TLayoutSettings &s) { field(s) = sampleColor(label); });
    };
    // The typed entries keep their checked value in the working copy, which is what is stored.
    auto entry = [&](QLineEdit *edit, TReal field, QString (*format)(double), int groups = 0) {
        // The load goes through SetEntryText, whose EntryChanged updates m_work. The store then
        // copies m_work's checked value rather than reparsing the text, so finer working values
        // reach the settings.
        bind(
            edit, groups, [=, this](const TLayoutSettings &s) { SetEntryText(edit, format(get(field, s))); },
            [=, this](TLayoutSettings &s) { field(s) = field(m_work); });
    };
    // Spin entries also store the checked working value, which follows the spin box's text through
    // EntryChanged.
    auto spinEntry = [&](QSpinBox *spin, TWhole field, int groups = 0) {
        bind(
            spin, groups, [=](const TLayoutSettings &s) { spin->setValue(get(field, s)); },
            [=, this](TLayoutSettings &s) { field(s) = field(m_work); });
    };
    // A clue size shown as its difference from the clue text size.
    auto clueOffset = [&](QSpinBox *spin, TWhole field, int groups) {
        // The spin shows the size as a difference. Example: clue text 10 and heading 12 show 2.
        // The store adds the text size spin's current value, so a text size of 11 with offset 2
        // stores 13.
        QSpinBox *textSize = m_ui->ClueTextFontSizeSpEd;
        bind(
            spin, groups, [=](const TLayoutSettings &s) { spin->setValue(get(field, s) - s.ClueTextFontSize); },
            [=](TLayoutSettings &s) { field(s) = textSize->value() + spin->value(); });
    };
    auto pageRule = [&](QComboBox *box, std::uint8_t &(*field)(TLayoutSettings &)) {
        // The load takes the low seven bits of the stored code and caps the index at 8. The store
        // writes the index, with -1 becoming 0.
        bind(
            box, 0, [=](const TLayoutSettings &s) { box->setCurrentIndex(std::min(get(field, s) & 0x7F, 8)); },
            [=](TLayoutSettings &s) { field(s) = std::uint8_t(std::max(0, box->currentIndex())); });
    };

    // Auto-Layout.
    bind(
        ui.AutoLayout_1or2PagesRB, 0,
        [&ui = *m_ui](const TLayoutSettings &s) {
            (s.AutoLayoutPageChoice == 2   ? ui.AutoLayout_OnePageRB
             : s.AutoLayoutPageChoice == 3 ? ui.AutoLayout_TwoPagesRB
                                           : ui.AutoLayout_1or2PagesRB)
                ->setChecked(true);
        },
        [&ui = *m_ui](TLayoutSettings &s) {
            // Code 2 means one page, 3 two pages, and anything else the 1-or-2 choice. The load
            // maps unknown codes to the 1-or-2 button the same way.
            s.AutoLayoutPageChoice = ui.AutoLayout_OnePageRB->isChecked()    ? 2
                                     : ui.AutoLayout_TwoPagesRB->isChecked() ? 3
                                                                             : 1;
        });
    // The Auto switches have no group, so no Defaults button resets them.
    check(ui.AskAboutSecondPageCB, FIELD(AskBeforeUsingTwoPages));
    check(ui.AutoMarginsCB, FIELD(AutoMargins));
    check(ui.AutoCellSizeCB, FIELD(AutoCellSize));
    check(ui.AutoCellShapeCB, FIELD(AutoCellShape));
    check(ui.AutoClueSizeCB, FIELD(AutoClueSize));
    check(ui.AutoClueSpacingCB, FIELD(AutoClueSpacing));
    check(ui.AutoClueColumnsCB, FIELD(AutoClueColumns));
    check(ui.AutoNewColumnCB, FIELD(AutoNewColumn));
    check(ui.AutoTitleSizeCB, FIELD(AutoTitleSize));
    check(ui.AutoCenterCB, FIELD(AutoCenter));
    check(ui.Autolayout_OnApplyCB, FIELD(AutoLayout_OnApply));
    check(ui.Autolayout_OnSpillCB, FIELD(AutoLayout_OnSpill));

    // Clue Columns.
    bind(
        ui.LayoutClueColumns, ClueColumnsGroup,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.LayoutClueColumns->setCurrentIndex(std::clamp(s.ClueColumns, 1, 9) - 1); },
        [&ui = *m_ui](TLayoutSettings &s) { s.ClueColumns = ui.LayoutClueColumns->currentIndex() + 1; });
    // Leading loads as formatted text and stores the checked working value, like the other typed
    // entries.
    bind(
        ui.LeadingPercentageEB, ClueColumnsGroup,
        [this](const TLayoutSettings &s) {
            SetEntryText(m_ui->LeadingPercentageEB, FormatLeadingText(s.LeadingPercentage));
        },
        [this](TLayoutSettings &s) { s.LeadingPercentage = m_work.LeadingPercentage; });
    // The heading font is in two groups, so both the Clue Columns and the Clue Text Defaults
    // buttons reset it.
    font(ui.AcrDwnFontCmBx, FIELD(AcrDwnFont), ClueColumnsGroup | ClueTextGroup);
    // Defaults for Clue Columns sets this offset from the factory values. The text size spin
    // belongs to ClueTextGroup and keeps its current value, so the stored heading size is current
    // text size plus factory offset.
    clueOffset(ui.AcrDwnFontSizeSpEd, FIELD(AcrDwnFontSize), ClueColumnsGroup);
    check(ui.AcrDwnBoldCB, FIELD(AcrDwnBold), ClueColumnsGroup);
    check(ui.AcrDwnCapitalsCB, FIELD(AcrDwnCapitals), ClueColumnsGroup);
    // These two, and the heading texts below, carry no group and survive the Defaults button.
    check(ui.PutCluesOnSeparatePagesCB, FIELD(SeparateClues));
    check(ui.NewColumnCB, FIELD(NewColumnDown));
    text(ui.AcrossTextEd, FIELD(AcrossText));
    text(ui.DownTextEd, FIELD(DownText));

    // Clue Text.
    font(ui.ClueNumberFontCmBx, FIELD(ClueNumberFont), ClueTextGroup);
    font(ui.ClueTextFontCmBx, FIELD(ClueTextFont), ClueTextGroup);
    clueOffset(ui.ClueNumberFontSizeSpEd, FIELD(ClueNumberFontSize), ClueTextGroup);
    // The text size is bound to the spin value itself, not to m_work. It is not a registered
    // entry, so it never turns red.
    bind(
        ui.ClueTextFontSizeSpEd, ClueTextGroup,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.ClueTextFontSizeSpEd->setValue(s.ClueTextFontSize); },
        [&ui = *m_ui](TLayoutSettings &s) { s.ClueTextFontSize = ui.ClueTextFontSizeSpEd->value(); });
    // Style bits of a single field. The bold and italic boxes of the theme share ClueThemeStyle
    // through styleBit's masking.
    styleBit(ui.CluesNumbersBoldCB, FIELD(ClueNumberStyle), fsBold, ClueTextGroup);
    styleBit(ui.CluesThemeBoldCB, FIELD(ClueThemeStyle), fsBold, ClueTextGroup);
    styleBit(ui.CluesThemeItalicsCB, FIELD(ClueThemeStyle), fsItalic, ClueTextGroup);
    check(ui.CluesThemeColorCB, FIELD(ClueThemeInColor), ClueTextGroup);
    check(ui.CluesThemeAllCapsCB, FIELD(ClueThemeAllCaps), ClueTextGroup);
    sample(ui.CluesColorLbl, FIELD(clClues));

    // Credits.
    comboText(ui.CreditsLineCmBx, FIELD(CreditsLine), CreditsGroup);
    // Credits font and size belong to CreditsGroup; the worksheet line and font below do not.
    font(ui.CreditsFontCmBx, FIELD(CreditsFont), CreditsGroup);
    spinEntry(ui.CreditsFontSizeSpEd, FIELD(CreditsFontSize), CreditsGroup);
    comboText(ui.WorksheetLineCmBx, FIELD(WorksheetLine));
    font(ui.WorksheetFontCmBx, FIELD(WorksheetFontName));
    spinEntry(ui.WorksheetFontSizeSpEd, FIELD(WorksheetFontSize));

    // Margin && Border: the stored style takes the place of its item when that is "None" or the
    // custom one; an unknown style takes the custom item's place too.
    bind(
        ui.FrameStyleCmBx, 0,
        [&ui = *m_ui](const TLayoutSettings &s) {
            // First, the None and custom items get their default captions back, because an earlier
            // load may have renamed them.
            const QStringList items = BorderStyleItems();
            ui.FrameStyleCmBx->setItemText(NoBorderItem, items[NoBorderItem]);
            ui.FrameStyleCmBx->setItemText(CustomBorderItem, items[CustomBorderItem]);
            // A stored style that no item matches is treated as the custom item.
            int style = FindBorderStyleItem(items, s.FrameStyle);
            if (style < 0)
                style = CustomBorderItem;
            // Each chosen item at an index up to CustomBorderItem shows the stored style text
            // itself in place of its caption.
            if (style <= CustomBorderItem)
                ui.FrameStyleCmBx->setItemText(style, s.FrameStyle);
            // Blocks currentIndexChanged so FrameStyleCmBxChange does not run halfway through the
            // load. A later binding runs it once the insets and margins are in.
            const QSignalBlocker quiet(ui.FrameStyleCmBx);
            ui.FrameStyleCmBx->setCurrentIndex(style);
        },
        [&ui = *m_ui](TLayoutSettings &s) { s.FrameStyle = ui.FrameStyleCmBx->currentText(); });
    // The border's page rule, loaded and stored like the title's.
    pageRule(ui.PutFrameOnCmBx, FIELD(PutFrameOnCode));
    // Always loaded ticked, which shows the placement detail panel. It has no store, so nothing
    // about it is saved.
    bind(
        ui.FrameAdjustIndividuallyCB, 0,
        [this](const TLayoutSettings &) {
            m_ui->FrameAdjustIndividuallyCB->setChecked(true);
            FrameAdjustIndividuallyCBClick();
        },
        {});
    // Insets and margins load after the style and before the binding that runs
    // FrameStyleCmBxChange. During a full load m_loading is set, so that handler leaves the loaded
    // margins as stored instead of recomputing them from the border.
    entry(ui.FrameSpacingOutsideTopEd, FIELD(FrameOutside.Top), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingInsideTopEd, FIELD(FrameInside.Top), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingOutsideLeftEd, FIELD(FrameOutside.Left), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingInsideLeftEd, FIELD(FrameInside.Left), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingOutsideRightEd, FIELD(FrameOutside.Right), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingInsideRightEd, FIELD(FrameInside.Right), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingOutsideBottomEd, FIELD(FrameOutside.Bottom), FormatInsetText, MarginsGroup);
    entry(ui.FrameSpacingInsideBottomEd, FIELD(FrameInside.Bottom), FormatInsetText, MarginsGroup);
    entry(ui.MarginTopEdit, FIELD(MarginTop), FormatMarginText, MarginsGroup);
    entry(ui.MarginLeftEdit, FIELD(MarginLeft), FormatMarginText, MarginsGroup);
    entry(ui.MarginRightEdit, FIELD(MarginRight), FormatMarginText, MarginsGroup);
    entry(ui.MarginBottomEdit, FIELD(MarginBottom), FormatMarginText, MarginsGroup);
    // The custom panel and the margins follow the style shown.
    bind(
        ui.FrameStyleCmBx, 0,
        [this](const TLayoutSettings &) { FrameStyleCmBxChange(m_ui->FrameStyleCmBx->currentIndex()); }, {});

    // Puzzle.
    entry(ui.PuzzleCellWidthEdit, FIELD(CellWidth), FormatLengthText, PuzzleGridGroup);
    // The cell entries come before the square box on purpose: in StoreToSettings the square box's
    // store runs after them and overwrites the height with the width.
    entry(ui.PuzzleCellHeightEdit, FIELD(CellHeight), FormatLengthText, PuzzleGridGroup);
    // Loads as square when the two stored sizes are equal. The store only squares the cell;
    // unticking it leaves both sizes as typed.
    bind(
        ui.PuzzleSquareCB, PuzzleGridGroup,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.PuzzleSquareCB->setChecked(s.CellWidth == s.CellHeight); },
        [&ui = *m_ui](TLayoutSettings &s) {
            if (ui.PuzzleSquareCB->isChecked())
                s.CellHeight = s.CellWidth;
        });
    entry(ui.PuzzleLineWeightEdit, FIELD(GridLineThickness), FormatLengthText, PuzzleGridGroup);
    font(ui.PuzzleFontCmBx, FIELD(PuzzleNumberFont), PuzzleGridGroup);
    // The cell number percentage is stored from m_work, like the other spin entries.
    spinEntry(ui.PuzzleFontSizeSpEd, FIELD(CellNumberPercent), PuzzleGridGroup);
    // A stored page of 2 selects the second item; any other value selects the first. The store
    // writes index + 1.
    bind(
        ui.PuzzlePageCmBx, PuzzleGridGroup,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.PuzzlePageCmBx->setCurrentIndex(s.PuzzlePage == 2 ? 1 : 0); },
        [&ui = *m_ui](TLayoutSettings &s) { s.PuzzlePage = ui.PuzzlePageCmBx->currentIndex() + 1; });
    // The grid's left and top positions are stored from m_work after their checks against the
    // margins.
    entry(ui.LayoutPuzzleLeftEdit, FIELD(PuzzleLeft), FormatLengthText, PuzzleGridGroup);
    entry(ui.LayoutPuzzleTopEdit, FIELD(PuzzleTop), FormatLengthText, PuzzleGridGroup);
    // Line colour of the puzzle grid. The number colour below is shared with the solution grid.
    sample(ui.PuzzleLineColorLbl, FIELD(clPuzzleGrid));
    // One colour for the numbers of both grids.
    bind(
        ui.PuzzleNumberColorLbl, 0,
        [&ui = *m_ui](const TLayoutSettings &s) { setSampleColor(ui.PuzzleNumberColorLbl, s.clPuzzleNumber); },
        [&ui = *m_ui](TLayoutSettings &s) { s.clPuzzleNumber = s.clSolutionNumber = sampleColor(ui.PuzzleNumberColorLbl); });

    // Solution.
    entry(ui.SolutionCellWidthEdit, FIELD(CellWidthSol), FormatLengthText, SolutionGridGroup);
    // Solution cell sizes, stored before the solution square box for the same ordering reason as
    // the puzzle's.
    entry(ui.SolutionCellHeightEdit, FIELD(CellHeightSol), FormatLengthText, SolutionGridGroup);
    // Square solution cells are square in their own size, also while they follow the puzzle's, so
    // they stay square when the solution stops following.
    bind(
        ui.SolutionSquareCB, SolutionGridGroup,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.SolutionSquareCB->setChecked(s.CellWidthSol == s.CellHeightSol); },
        [&ui = *m_ui](TLayoutSettings &s) {
            // Squaring copies the solution's own width onto its height, whether or not the
            // solution follows the puzzle's cells.
            if (ui.SolutionSquareCB->isChecked())
                s.CellHeightSol = s.CellWidthSol;
        });
    // The solution grid's line weight, checked and stored like the puzzle's.
    entry(ui.SolutionLineWeightEdit, FIELD(GridLineThicknessSol), FormatLengthText, SolutionGridGroup);
    font(ui.SolutionFontCmBx, FIELD(SolutionFont), SolutionGridGroup);
    spinEntry(ui.SolutionFontSizeSpEd, FIELD(CellLetterPercent), SolutionGridGroup);
    check(ui.SolutionThemeBoldCB, FIELD(SolutionThemeBold), SolutionGridGroup);
    check(ui.SolutionThemeColorCB, FIELD(SolutionThemeColor), SolutionGridGroup);
    sample(ui.SolutionLineColorLbl_AlwaysEnabled, FIELD(clSolutionGrid));
    // The aligned and numbered switches carry no group, so the solution Defaults button leaves
    // them as they are.
    check(ui.AlignSolutionCB_AlwaysEnabled, FIELD(AlignSolution));
    check(ui.NumberedSolutionCB_AlwaysEnabled, FIELD(NumberedSolution));
    sample(ui.SolutionLetterColorLbl, FIELD(clSolutionLetter));
    // The header text is plain free text; its font comes from the font dialog.
    text(ui.SolutionHeaderTextEd, FIELD(SolutionHeaderText));
    // The header's font comes from the font dialog into the working copy.
    bind(ui.SolutionHeaderFontBtn, 0, {}, [this](TLayoutSettings &s) {
        // All four header font values come from m_work, where ChooseSolutionHeaderFont put them;
        // until then they are the loaded values.
        s.SolutionHeaderFont = m_work.SolutionHeaderFont;
        s.SolutionHeaderFontSize = m_work.SolutionHeaderFontSize;
        s.SolutionHeaderStyle = m_work.SolutionHeaderStyle;
        s.SolutionHeaderColor = m_work.SolutionHeaderColor;
    });

    // Title.
    font(ui.TitleFontCmBx, FIELD(TitleFont), TitleFontsGroup);
    // Title and subtitle sizes store the working value; AutoTitleSize is unticked only by focused
    // edits.
    spinEntry(ui.TitleFontSizeSpEd, FIELD(TitleFontSize), TitleFontsGroup);
    font(ui.SubTitleFontCmBx, FIELD(SubtitleFont), TitleFontsGroup);
    spinEntry(ui.SubTitleFontSizeSpEd, FIELD(SubtitleFontSize), TitleFontsGroup);
    sample(ui.TitleColorExampleLbl, FIELD(TitleColor));
    // The three title style boxes share TitleStyle through styleBit.
    styleBit(ui.TitleBoldCB, FIELD(TitleStyle), fsBold);
    styleBit(ui.TitleItalicCB, FIELD(TitleStyle), fsItalic);
    styleBit(ui.TitleUnderlineCB, FIELD(TitleStyle), fsUnderline);
    // Which pages carry the title, through the same masked index as the border rule.
    pageRule(ui.PutTitleOnCmBx, FIELD(PutTitleOnCode));
    sample(ui.SubtitleColorExampleLbl, FIELD(SubtitleColor));
    styleBit(ui.SubtitleBoldCB, FIELD(SubtitleStyle), fsBold);
    styleBit(ui.SubtitleItalicCB, FIELD(SubtitleStyle), fsItalic);
    styleBit(ui.SubtitleUnderlineCB, FIELD(SubtitleStyle), fsUnderline);
    // No group, so the title Defaults button does not reset the subtitle spacing.
    entry(ui.SubtitleExtraSpacingEd, FIELD(SubtitleExtraSpacing), FormatSpacingText);

    // Word Bank.
    bind(
        ui.WordBankModeCmBx, 0,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.WordBankModeCmBx->setCurrentIndex(WordBankModeIndex(s.WordBankMode)); },
        [&ui = *m_ui](TLayoutSettings &s) { s.WordBankMode = ui.WordBankModeCmBx->currentIndex(); });
    // WordBankSortIndex normalises the stored sort before it is used as the combo index, and the
    // store writes the index itself.
    bind(
        ui.WordBankSortCmBx, 0,
        [&ui = *m_ui](const TLayoutSettings &s) { ui.WordBankSortCmBx->setCurrentIndex(WordBankSortIndex(s.WordBankSort)); },
        [&ui = *m_ui](TLayoutSettings &s) { s.WordBankSort = ui.WordBankSortCmBx->currentIndex(); });
    // The header is free text. StoreToSettings compares it case-insensitively to decide whether
    // the word bank changed.
    comboText(ui.WordBankHeaderCmBx, FIELD(WordBankHeader));
    sample(ui.WordBankColorLbl, FIELD(clWordBank));
}

#undef FIELD

void TLayoutDlg::ShowGroup(const TLayoutSettings &s, int group)
{
    // Loads only the bindings with a group bit in common with group, and skips bindings without a
    // Load.
    for (const TBinding &binding : m_bindings)
        if ((binding.Groups & group) && binding.Load)
            binding.Load(s);
}

void TLayoutDlg::LoadFromSettings()
{
    Ui::TLayoutDlg &ui = *m_ui;
    // While m_loading is set, UntickSwitch ignores the signals the loads fire, and the frame
    // handlers do not recompute margins from the border.
    m_loading = true;
    // Cleared before the loads, because each EntryChanged below puts the red entries back into it.
    m_red.clear();
    m_wordBankChanged = false;
    // The first printable key typed into an inset edge blinks the hints ten times; eventFilter
    // lowers later hints to two.
    m_hintBlinks = 10;

    // m_work starts as a copy of the stored settings. Entries write their checked values here, and
    // the stores read them back from here.
    m_work = Doc().settings();
    // The window's own controls, then every setting in the order of the tabs.
    ui.AutoLayoutCB->setChecked(Doc().controls().AutoLayout);
    // Titles and the word bank switch come from the document's controls, not from the settings.
    ui.PuzzleTitleEd->setText(Doc().controls().PuzzleTitle);
    ui.PuzzleSubtitleEd->setText(Doc().controls().PuzzleSubtitle);
    ui.WordBankCB->setChecked(Doc().controls().WordBankCB);
    // Every binding with a Load, in push order, which is the order of the tabs.
    for (const TBinding &binding : m_bindings)
        if (binding.Load)
            binding.Load(m_work);

    // Spin edits whose value did not change still check their text.
    for (auto &entry : m_entries)
        EntryChanged(*entry);
    // After every entry is rechecked, the enables, labels, averages and shading are derived from
    // the loaded controls.
    UpdateAutoLayoutEnables();
    UpdateSquareEnables();
    UpdatePointSizeLabels();
    UpdateMarginAverages();
    ShadeAutoLayoutControls();
    // Cleared only at the end, so none of the derived updates above counts as a user edit.
    m_loading = false;
}

void TLayoutDlg::StoreToSettings()
{
    Ui::TLayoutDlg &ui = *m_ui;
    // The stored settings with the typed values of the entries and what the other controls show.
    TLayoutSettings s = Doc().settings();
    // Starts from the stored settings so fields without a binding, such as the paper size, stay as
    // they are. Stores run in push order, which lets the square boxes overwrite the height
    // entries.
    for (const TBinding &binding : m_bindings)
        if (binding.Store)
            binding.Store(s);
    // The word bank page is derived from the page choice and the puzzle page rather than set
    // directly.
    s.WordBankPage = WordBankPageFor(s.AutoLayoutPageChoice, s.PuzzlePage);
    m_wordBankChanged =
        s.WordBankMode != WordBankModeIndex(Doc().settings().WordBankMode) ||
        s.WordBankSort != WordBankSortIndex(Doc().settings().WordBankSort) ||
        QString::compare(s.WordBankHeader, Doc().settings().WordBankHeader, Qt::CaseInsensitive) != 0 ||
        ui.WordBankCB->isChecked() != Doc().controls().WordBankCB;
    Doc().settings() = s;

    // Each hook is optional and checked before it is called.
    Doc().controls().AutoLayout = ui.AutoLayoutCB->isChecked();
    if (Hooks.SetAutoLayoutChecked)
        Hooks.SetAutoLayoutChecked(Doc().controls().AutoLayout);
    // The titles go into the window's fields without its title-edit path: the page is set up
    // here, and the expert runs (or not) after the whole store.
    Doc().controls().PuzzleTitle = ui.PuzzleTitleEd->text();
    Doc().controls().PuzzleSubtitle = ui.PuzzleSubtitleEd->text();
    if (Hooks.SetTitlesQuietly)
        Hooks.SetTitlesQuietly(Doc().controls().PuzzleTitle, Doc().controls().PuzzleSubtitle);
    // Runs after the titles are in place, so the title block height uses the new text.
    ComputeTitleBlockHeight();
    Doc().controls().WordBankCB = ui.WordBankCB->isChecked();
    if (Hooks.SetWordBankChecked)
        Hooks.SetWordBankChecked(Doc().controls().WordBankCB);

    // The page is relaid once here. OK and Apply relay it again only when the word bank changed.
    RelayoutPage();
    // Without the hook, the document is marked modified and the modified signal is sent directly.
    if (Hooks.SetModified) {
        Hooks.SetModified();
    } else {
        Doc().status().PuzzleModified = true;
        emit TDocumentEvents::Instance().Modified();
    }
}

bool TLayoutDlg::ApplyWordBankChange()
{
    // Returns true once per change: the flag is cleared first, so a second call does nothing.
    if (!m_wordBankChanged)
        return false;
    m_wordBankChanged = false;
    // The hook rebuilds the clue grids when given; otherwise the local RebuildClueGrids does.
    if (Hooks.RebuildClueGrids)
        Hooks.RebuildClueGrids();
    else
        RebuildClueGrids();
    return true;
}

// ---- Checks -----------------------------------------------------------------------------------------

bool TLayoutDlg::CheckTab(int index)
{
    Ui::TLayoutDlg &ui = *m_ui;
    QWidget *page = ui.LayoutPgCtl->widget(index);
    // True when any red entry lies on that tab's page. An index with no page gives false.
    const bool anyRed = std::any_of(m_red.begin(), m_red.end(),
                                    [page](const QWidget *w) { return page && page->isAncestorOf(w); });
    QString message;
    switch (index) {
    // Only the leading entry is tested on this tab.
    case ClueColumnsTab:
        if (m_red.contains(ui.LeadingPercentageEB))
            message = LeadingTabMessage();
        break;
    case BorderTab:
        if (anyRed)
            message = MarginTabMessage();
        break;
    // The grid check works from the raw texts, not the working values, plus the margins and paper
    // size. GridTabMessage decides whether the tab passes.
    case PuzzleTab: {
        TGridTabEntries e;
        e.CellWidth = ui.PuzzleCellWidthEdit->text();
        e.CellHeight = ui.PuzzleCellHeightEdit->text();
        // Mirrors the height entry's enabled state, which UpdateSquareEnables sets from the square
        // box.
        e.HeightEnabled = !ui.PuzzleSquareCB->isChecked();
        e.FontSizeRed = m_red.contains(ui.PuzzleFontSizeSpEd);
        e.LineWeight = ui.PuzzleLineWeightEdit->text();
        e.HasPosition = true;
        e.Left = ui.LayoutPuzzleLeftEdit->text();
        e.Top = ui.LayoutPuzzleTopEdit->text();
        // The position is judged against m_work's margins, as CheckPositionEntry does.
        e.MarginLeft = m_work.MarginLeft;
        e.MarginTop = m_work.MarginTop;
        e.PaperWidth = m_work.PaperWidth;
        e.PaperHeight = m_work.PaperHeight;
        message = GridTabMessage(QStringLiteral("Puzzle"), e);
        break;
    }
    case SolutionTab: {
        TGridTabEntries e;
        e.CellWidth = ui.SolutionCellWidthEdit->text();
        e.CellHeight = ui.SolutionCellHeightEdit->text();
        // The same rule that UpdateSquareEnables uses to enable the solution height.
        e.HeightEnabled = !ui.SolutionSquareCB->isChecked() && !ui.AlignSolutionCB_AlwaysEnabled->isChecked();
        e.FontSizeRed = m_red.contains(ui.SolutionFontSizeSpEd);
        e.LineWeight = ui.SolutionLineWeightEdit->text();
        message = GridTabMessage(QStringLiteral("Solution"), e);
        break;
    }
    default:
        if (anyRed)
            message = RedEntryTabMessage();
        break;
    }
    // An empty message passes the tab. Otherwise the message is shown as an error and the tab
    // fails.
    if (message.isEmpty())
        return true;
    prompter().ask(message, QString(), Prompter::Error, Prompter::Ok);
    return false;
}

bool TLayoutDlg::CheckFit()
{
    // Paper, margins and cell width come from m_work. Column count and clue sizes come straight
    // from the controls, which have no entries.
    TFitInput in;
    in.PaperWidth = m_work.PaperWidth;
    in.PaperHeight = m_work.PaperHeight;
    in.MarginLeft = m_work.MarginLeft;
    in.MarginRight = m_work.MarginRight;
    in.MarginTop = m_work.MarginTop;
    in.MarginBottom = m_work.MarginBottom;
    in.CellWidth = m_work.CellWidth;
    in.Columns = m_ui->LayoutClueColumns->currentIndex() + 1;
    in.ClueTextSize = m_ui->ClueTextFontSizeSpEd->value();
    // This is the number spin's offset from the text size, not an absolute size.
    in.ClueNumberOffset = m_ui->ClueNumberFontSizeSpEd->value();
    const QString message = CheckFitMessage(in);
    if (message.isEmpty())
        return true;
    prompter().ask(message, QString(), Prompter::Error, Prompter::Ok);
    return false;
}

bool TLayoutDlg::CheckBeforeStoring()
{
    // The active tab is checked first. Example: the user widens the left margin on the Border tab,
    // the grid's left position is then rechecked, and if it fails the Puzzle tab opens with its
    // message.
    if (!CheckTab(m_activeTab))
        return false;
    // The grid's place depends on the margins, which another tab may have changed since.
    if (m_activeTab != PuzzleTab) {
        RecheckPositions();
        if (!CheckTab(PuzzleTab)) {
            ActivateTab(PuzzleTab);
            return false;
        }
    }
    // The fit check runs only after every tab check has passed.
    return CheckFit();
}

// ---- OK, Apply, Help --------------------------------------------------------------------------------

void TLayoutDlg::OKBtnClick()
{
    if (!CheckBeforeStoring())
        return;
    // The checkpoint is taken before StoreToSettings changes the document.
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("manual layout & fonts change"));
    StoreToSettings();
    // With On Apply ticked, a second checkpoint is taken, the word bank is rebuilt, and then the
    // expert runs. Otherwise a changed word bank only needs a relayout.
    if (m_ui->Autolayout_OnApplyCB->isChecked()) {
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("adjustment by Auto-Layout expert"));
        ApplyWordBankChange();
        if (Hooks.RunAutoLayout)
            Hooks.RunAutoLayout(2);
    } else if (ApplyWordBankChange()) {
        RelayoutPage();
    }
    if (Hooks.InvalidateView)
        Hooks.InvalidateView();
    // Closes only after a successful store; failed checks return above and keep the dialog open.
    accept();
}

void TLayoutDlg::LayoutApplyBtnClick() { Apply(false); }

void TLayoutDlg::AutoLayoutNowBtnClick() { Apply(true); }

bool TLayoutDlg::Apply(bool runExpert)
{
    if (!CheckBeforeStoring())
        return false;
    // Same order as OK: checks, checkpoint, then store.
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("manual layout & fonts change"));
    StoreToSettings();
    // Names the view tab the user should see for the active dialog tab and current page settings.
    if (Hooks.ShowViewTabIfOther)
        Hooks.ShowViewTabIfOther(ApplyViewTabCaption(m_activeTab, Doc().settings().PuzzlePage,
                                                     Doc().settings().SeparateClues,
                                                     Doc().page().SolutionPage));
    // Do Auto-Layout Now passes runExpert and runs the expert even when On Apply is unticked.
    if (m_ui->Autolayout_OnApplyCB->isChecked() || runExpert) {
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("adjustment by Auto-Layout expert"));
        ApplyWordBankChange();
        if (Hooks.RunAutoLayout)
            Hooks.RunAutoLayout(2);
        // Queued non-input events run before the reload; user input stays queued until the dialog
        // shows the expert's values.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Reloads so the dialog shows what the expert chose, and clears red marks and unticks made
        // before.
        LoadFromSettings();
    } else if (ApplyWordBankChange()) {
        RelayoutPage();
    }
    if (Hooks.InvalidateView)
        Hooks.InvalidateView();
    return true;
}

// Tabs without a case here, such as Graphics and Word Bank, get the "Not yet enabled." text.
QString TLayoutDlg::HelpText(int tab) const
{
    switch (tab) {
    case AutoLayoutTab:
        return QStringLiteral(
            "Auto-Layout Page\n\n"
            "The Auto-Layout Expert arranges the printed page for you: it chooses the clue columns, "
            "the type sizes, the spacing, the margins and the size of the cells so that the grid and "
            "the clues fit on one page, or on two when you allow it.\n\n"
            "Untick an item to keep it as you set it. Changing an item on another page of this dialog "
            "unticks it for you. Press \"Do Auto-Layout Now\" to see the result at once.");
    case ClueColumnsTab:
        return QStringLiteral(
            "Clue Columns Page\n\n"
            "Choose how many columns the clues flow into and how far apart their lines are "
            "(leading, in percent of the type size). The headings \"Across\" and \"Down\" can have "
            "their own font and wording, and the Down clues can start a new column.");
    case ClueTextTab:
        return QStringLiteral(
            "Clue Text Page\n\n"
            "The font, size and colour of the clues and of their numbers. Clues of your theme words "
            "can stand out in bold, italics, red or capitals.");
    case CreditsTab:
        return QStringLiteral(
            "Credits Page\n\n"
            "The credits line is printed in small type under the grid. The worksheet line (for a "
            "name and a date) is printed at the top of the page.");
    case BorderTab:
        return QStringLiteral(
            "Margins Page\n\n"
            "Choose a border from the list, or tick Customize to make one of up to five bands. "
            "With a border, the margins follow from the space outside and inside the border. "
            "Step any entry with the arrow keys, or with + and -.");
    case PuzzleTab:
        return QStringLiteral(
            "Puzzle Page\n\n"
            "The size of the cells, the weight and colour of the grid lines, the cell numbers, and "
            "where the grid stands on the page (measured from the margins).");
    case SolutionTab:
        return QStringLiteral(
            "Solution Page\n\n"
            "The solution grid can take the puzzle grid's cells or have its own. Choose the letters' "
            "font and size, how theme words show, and a heading over the solution.");
    case TitleTab:
        return QStringLiteral(
            "Title Page\n\n"
            "The title and subtitle of the puzzle, their fonts, sizes and colours, and the pages they "
            "are printed on.");
    default: break;
    }
    return QStringLiteral("Not yet enabled.");
}

void TLayoutDlg::HelpBtnClick()
{
    // Graphics and Word Bank get the short text and a balloon placed lower.
    const bool notYet = m_activeTab == GraphicsTab || m_activeTab == WordBankTab;
    const QString text = notYet ? QStringLiteral("Not yet enabled.") : HelpText(m_activeTab);
    const QRect frame = frameGeometry();
    // Example: frame right 900 and BalloonWidth 300 give x = 592. y is 300 above the frame's
    // bottom, or 200 for the short text.
    const int x = frame.right() - Hooks.BalloonWidth - 8;
    const int y = frame.bottom() - (notYet ? 200 : 300);
    // Without a balloon hook the text goes to a plain information box.
    if (Hooks.ShowBalloon)
        Hooks.ShowBalloon(text, x, 50, y);
    else
        showInformation(text);
}

void TLayoutDlg::WordBankMemorizeBtnClick()
{
    // Nothing is written when the key cannot be read.
    TRegistryKey key;
    if (!key.Readable())
        return;
    // The mode and sort are written as names from the two name lists. An index outside a list
    // writes an empty name through QList::value.
    key.WriteString(QStringLiteral("WordBankMode"),
                    WordListPlaceNames.value(WordBankModeIndex(m_ui->WordBankModeCmBx->currentIndex())));
    key.WriteString(QStringLiteral("WordBankHeader"), m_ui->WordBankHeaderCmBx->currentText());
    key.WriteString(QStringLiteral("WordBankSort"),
                    WordListOrderNames.value(WordBankSortIndex(m_ui->WordBankSortCmBx->currentIndex())));
    // Only the registry changes; the document's settings are untouched until OK or Apply.
    key.WriteBool(QStringLiteral("WordBankCB"), m_ui->WordBankCB->isChecked());
    key.Flush();
}

// ---- Defaults ---------------------------------------------------------------------------------------
// Each button shows the factory values of its tab's settings; nothing is stored until OK or Apply.

void TLayoutDlg::LayoutClueColumnsDefaultsBtnClick() { ShowGroup(TLayoutSettings{}, ClueColumnsGroup); }

// Factory values for the clue text group only; AcrDwnFont is reset here too through its second
// group.
void TLayoutDlg::LayoutClueTextDefaultsBtnClick() { ShowGroup(TLayoutSettings{}, ClueTextGroup); }

void TLayoutDlg::LayoutCreditsDefaultsBtnClick()
{
    TLayoutSettings factory;
    // The factory credits line is the program's own line rather than whatever TLayoutSettings{}
    // holds.
    factory.CreditsLine = TMainFm::DefaultCreditsLine();
    ShowGroup(factory, CreditsGroup);
}

void TLayoutDlg::LayoutMarginsDefaultsBtnClick()
{
    // "No Border" first, so that the default insets do not set the margins from a border.
    FrameStyle_NoneLnkClick();
    // The margins go into m_work before the entries load. Each entry's text then equals
    // Format(m_work value), so EntryChanged keeps the exact factory margins instead of the parsed
    // text.
    const TLayoutSettings factory;
    m_work.MarginLeft = factory.MarginLeft;
    m_work.MarginTop = factory.MarginTop;
    m_work.MarginRight = factory.MarginRight;
    m_work.MarginBottom = factory.MarginBottom;
    ShowGroup(factory, MarginsGroup);
}

void TLayoutDlg::LayoutPuzzleDefaultsBtnClick() { ShowGroup(TLayoutSettings{}, PuzzleGridGroup); }

void TLayoutDlg::LayoutSolutionDefaultsBtnClick() { ShowGroup(TLayoutSettings{}, SolutionGridGroup); }

void TLayoutDlg::LayoutTitleDefaultsBtnClick()
{
    // Title Defaults also empties both title texts, which no binding holds.
    m_ui->PuzzleTitleEd->clear();
    m_ui->PuzzleSubtitleEd->clear();
    ShowGroup(TLayoutSettings{}, TitleFontsGroup);
}

// ---- Auto-Layout shading and enables ------------------------------------------------------------------

QColor TLayoutDlg::ShadowColor() { return QColor(160, 160, 160); }

void TLayoutDlg::AutoLayoutCBClick()
{
    // Enables first, then shading, since shading reads the master switch.
    UpdateAutoLayoutEnables();
    ShadeAutoLayoutControls();
}

void TLayoutDlg::UpdateAutoLayoutEnables()
{
    Ui::TLayoutDlg &ui = *m_ui;
    const bool on = ui.AutoLayoutCB->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui.AutoLayout_1or2PagesRB, ui.AutoLayout_OnePageRB, ui.AutoLayout_TwoPagesRB, ui.AutoMarginsCB,
             ui.AutoCellSizeCB, ui.AutoCellShapeCB, ui.AutoClueSizeCB, ui.AutoClueSpacingCB,
             ui.AutoClueColumnsCB, ui.AutoNewColumnCB, ui.AutoTitleSizeCB, ui.AutoCenterCB,
             ui.Autolayout_OnApplyCB, ui.Autolayout_OnSpillCB})
        w->setEnabled(on);
    // The second-page question only makes sense for the 1-or-2-pages choice.
    ui.AskAboutSecondPageCB->setEnabled(on && ui.AutoLayout_1or2PagesRB->isChecked());
}

void TLayoutDlg::UntickSwitch(QCheckBox *box)
{
    // Ignored while loading and when the switch is already off, so repeated edits cost nothing.
    if (m_loading || !box->isChecked())
        return;
    // setChecked fires toggled, whose connection in ConnectControls reshades the controls.
    box->setChecked(false); // its toggle re-shades
}

void TLayoutDlg::ShadeOne(QWidget *widget, bool shaded, bool autoLayoutOn)
{
    // Entry-like widgets are shaded through their Base colour; boxes and labels through a filled
    // Window background.
    const bool entry = qobject_cast<QLineEdit *>(widget) || qobject_cast<QSpinBox *>(widget) ||
                       qobject_cast<QComboBox *>(widget);
    QPalette palette = widget->palette();
    if (entry) {
        // Grey only when both the item's switch and the master switch are on; otherwise white.
        QColor colour = shaded && autoLayoutOn ? ShadowColor() : QColor(Qt::white);
        // An inset entry keeps its yellow while it has the focus.
        if (widget->hasFocus() && (OutsideEdits().contains(widget) || InsideEdits().contains(widget)))
            colour = FocusYellow;
        palette.setColor(QPalette::Base, colour);
        // A combo also gets Button, so the closed box shows the same shade.
        if (qobject_cast<QComboBox *>(widget))
            palette.setColor(QPalette::Button, colour);
        widget->setPalette(palette);
        return;
    }
    // Boxes and labels take the shade, or else the dialog's own background.
    widget->setAutoFillBackground(shaded && autoLayoutOn);
    palette.setColor(QPalette::Window, ShadowColor());
    widget->setPalette(palette);
}

void TLayoutDlg::ShadeAutoLayoutControls()
{
    Ui::TLayoutDlg &ui = *m_ui;
    const bool on = ui.AutoLayoutCB->isChecked();
    // Maps each Auto switch to the controls the expert owns while that switch is on. AutoCellSize
    // also covers the solution cells.
    const QList<QPair<QCheckBox *, QList<QWidget *>>> table = {
        {ui.AutoMarginsCB,
         {ui.MarginTopEdit, ui.MarginLeftEdit, ui.MarginRightEdit, ui.MarginBottomEdit, ui.MarginAllEdit,
          ui.FrameSpacingOutsideEd, ui.FrameSpacingInsideEd, ui.FrameSpacingOutsideTopEd,
          ui.FrameSpacingOutsideLeftEd, ui.FrameSpacingOutsideRightEd, ui.FrameSpacingOutsideBottomEd,
          ui.FrameSpacingInsideTopEd, ui.FrameSpacingInsideLeftEd, ui.FrameSpacingInsideRightEd,
          ui.FrameSpacingInsideBottomEd}},
        {ui.AutoCellSizeCB,
         {ui.PuzzleCellWidthEdit, ui.PuzzleCellHeightEdit, ui.SolutionCellWidthEdit,
          ui.SolutionCellHeightEdit}},
        {ui.AutoCellShapeCB, {ui.PuzzleSquareCB, ui.PuzzleSquareLbl, ui.SolutionSquareCB}},
        {ui.AutoCenterCB, {ui.LayoutPuzzleLeftEdit}},
        {ui.AutoClueColumnsCB, {ui.LayoutClueColumns}},
        {ui.AutoClueSizeCB, {ui.ClueTextFontSizeSpEd, ui.ClueNumberFontSizeSpEd, ui.AcrDwnFontSizeSpEd}},
        {ui.AutoClueSpacingCB, {ui.LeadingPercentageEB}},
        {ui.AutoNewColumnCB, {ui.NewColumnCB}},
        {ui.AutoTitleSizeCB, {ui.TitleFontSizeSpEd, ui.SubTitleFontSizeSpEd}}};
    // Each control is reshaded from its switch and the master switch every time.
    for (const auto &[box, controls] : table)
        for (QWidget *control : controls)
            ShadeOne(control, box->isChecked(), on);
    ShowShadingKey();
}

void TLayoutDlg::UpdateSquareEnables()
{
    Ui::TLayoutDlg &ui = *m_ui;
    const bool puzzleSquare = ui.PuzzleSquareCB->isChecked();
    ui.PuzzleCellHeightEdit->setEnabled(!puzzleSquare);
    ui.PuzzleCellHeightLbl->setEnabled(!puzzleSquare);
    const bool align = ui.AlignSolutionCB_AlwaysEnabled->isChecked();
    // Aligning the solution disables every child of the solution cells box except those whose
    // object name contains "AlwaysEnabled".
    for (QWidget *w : ui.SolutionCellsGB->findChildren<QWidget *>())
        if (!w->objectName().contains(QLatin1String("AlwaysEnabled")))
            w->setEnabled(!align);
    // Set after the loop, which enabled the height entry whenever the solution was not aligned; a
    // square solution disables it again.
    const bool height = !align && !ui.SolutionSquareCB->isChecked();
    ui.SolutionCellHeightEdit->setEnabled(height);
    ui.SolutionCellHeightLbl->setEnabled(height);
}

void TLayoutDlg::UpdatePointSizeLabels()
{
    const bool puzzleSquare = m_ui->PuzzleSquareCB->isChecked();
    // Not square uses the smaller side: width 0.3 and height 0.25 give 0.25.
    const double puzzleCell = puzzleSquare ? m_work.CellWidth : std::min(m_work.CellWidth, m_work.CellHeight);
    m_ui->PuzzleFontSizeLbl->setText(PointSizeLabelText(m_work.CellNumberPercent, puzzleCell));
    double solutionCell = m_work.CellWidthSol;
    // An aligned solution uses the puzzle's cell, a square one its own width, and otherwise its
    // smaller side.
    if (m_ui->AlignSolutionCB_AlwaysEnabled->isChecked())
        solutionCell = puzzleCell;
    else if (!m_ui->SolutionSquareCB->isChecked())
        solutionCell = std::min(m_work.CellWidthSol, m_work.CellHeightSol);
    m_ui->SolutionFontSizeLbl->setText(PointSizeLabelText(m_work.CellLetterPercent, solutionCell));
}

// ---- Colours ----------------------------------------------------------------------------------------

void TLayoutDlg::ChangeSampleColor(QLabel *sample)
{
    TColor colour = sampleColor(sample);
    // The chooser starts from the sample's colour; cancelling leaves the sample unchanged.
    if (uiDialogs().ChooseColor(this, &colour))
        setSampleColor(sample, colour);
}

void TLayoutDlg::ChooseSolutionHeaderFont()
{
    // A stored size of zero or less opens the dialog at 12 points.
    QFont font(m_work.SolutionHeaderFont,
               m_work.SolutionHeaderFontSize > 0 ? m_work.SolutionHeaderFontSize : 12);
    font.setBold(m_work.SolutionHeaderStyle & fsBold);
    font.setItalic(m_work.SolutionHeaderStyle & fsItalic);
    font.setUnderline(m_work.SolutionHeaderStyle & fsUnderline);
    font.setStrikeOut(m_work.SolutionHeaderStyle & fsStrikeOut);
    bool chosen = false;
    if (Hooks.ChooseFont) {
        chosen = Hooks.ChooseFont(this, &font);
    } else {
        font = QFontDialog::getFont(&chosen, font, this);
    }
    // Cancelling leaves m_work unchanged. A chosen font stays only in m_work until OK or Apply
    // stores it through the header binding.
    if (!chosen)
        return;
    m_work.SolutionHeaderFont = font.family();
    m_work.SolutionHeaderFontSize = font.pointSize();
    m_work.SolutionHeaderStyle =
        PackFontStyle(font.bold(), font.italic(), font.underline(), font.strikeOut());
}

void TLayoutDlg::ApplyDialogColor() { TakeDialogColor(this, Doc().prefs().ColorScheme); }

void TLayoutDlg::showEvent(QShowEvent *event)
{
    // Colours and the key are refreshed on every show, since the colour scheme may change between
    // shows.
    ApplyDialogColor();
    ShowShadingKey();
    QDialog::showEvent(event);
}

// ---- Margin && Border ---------------------------------------------------------------------------------

void TLayoutDlg::FrameStyleCmBxChange(int index)
{
    Ui::TLayoutDlg &ui = *m_ui;
    const QString style = ui.FrameStyleCmBx->itemText(index);
    // With no border, the spacing group is hidden and the border's page rule is disabled.
    const bool none = index == NoBorderItem;
    ui.BorderSpacingGB->setVisible(!none);
    ui.MarginSpacingGB->setVisible(true);
    ui.PutFrameOnCmBx->setEnabled(!none);
    ui.PutBorderOnLbl->setEnabled(!none);
    // Custom only when the custom item is chosen and its text is recognised as a custom style. A
    // stored style that sits in the custom slot but matches a standard item is not treated as
    // custom.
    const bool custom =
        index == CustomBorderItem && FindBorderStyleItem(BorderStyleItems(), style) == CustomBorderItem;
    ui.CustomizeBorderStyleCB->setChecked(custom);
    ui.FrameCustomPnl->setVisible(custom);
    // m_fillingPanel is set when BuildCustomBorderStyle chose this item; the panel already holds
    // what the text was built from.
    if (custom && !m_fillingPanel)
        ShowBorderStyle(style);
    // Skipped while loading, so the stored margins are not replaced by values worked out from the
    // border.
    if (!m_loading)
        MarginsFromBorder();
    UpdateMarginAverages();
}

// Setting the None item fires currentIndexChanged, and FrameStyleCmBxChange does the rest when the
// index changes.
void TLayoutDlg::FrameStyle_NoneLnkClick() { m_ui->FrameStyleCmBx->setCurrentIndex(NoBorderItem); }

void TLayoutDlg::CustomizeBorderStyleCBClick()
{
    // Unticking only hides the panel; the style shown stays as it is.
    if (!m_ui->CustomizeBorderStyleCB->isChecked()) {
        m_ui->FrameCustomPnl->hide();
        return;
    }
    // The panel starts from the chosen style.
    m_ui->FrameCustomPnl->show();
    // The panel is filled from the current style, then the custom text is rebuilt from the panel,
    // which selects the custom item.
    ShowBorderStyle(m_ui->FrameStyleCmBx->currentText());
    BuildCustomBorderStyle();
}

void TLayoutDlg::FrameBandAnyCmBxChange()
{
    if (!m_fillingPanel)
        BuildCustomBorderStyle();
}

void TLayoutDlg::FrameUseGapsCBClick() { BuildCustomBorderStyle(); }

void TLayoutDlg::FrameColorMouseDown(int band)
{
    QLabel *shapes[BorderBandCount] = {m_ui->FrameColor1, m_ui->FrameColor2, m_ui->FrameColor3,
                                       m_ui->FrameColor4, m_ui->FrameColor5};
    // Bands are numbered from 1; any other number is ignored.
    if (band < 1 || band > BorderBandCount)
        return;
    TColor colour = shapeColor(shapes[band - 1]);
    // Cancelling leaves the band and the style unchanged.
    if (!uiDialogs().ChooseColor(this, &colour))
        return;
    setShapeColor(shapes[band - 1], colour);
    BuildCustomBorderStyle();
}

void TLayoutDlg::FrameAdjustIndividuallyCBClick()
{
    // Shows the individual edge entries only while the box is ticked.
    m_ui->FramePlacementDetailPnl->setVisible(m_ui->FrameAdjustIndividuallyCB->isChecked());
}

TCustomBorder TLayoutDlg::PanelBorder() const
{
    const QComboBox *widths[BorderBandCount] = {m_ui->FrameBand1CmBx, m_ui->FrameBand2CmBx,
                                                m_ui->FrameBand3CmBx, m_ui->FrameBand4CmBx,
                                                m_ui->FrameBand5CmBx};
    const QLabel *shapes[BorderBandCount] = {m_ui->FrameColor1, m_ui->FrameColor2, m_ui->FrameColor3,
                                             m_ui->FrameColor4, m_ui->FrameColor5};
    TCustomBorder border;
    for (int i = 0; i < BorderBandCount; ++i) {
        // A band width is kept as its combo text, not as a number.
        border.Bands[i].Width = widths[i]->currentText();
        border.Bands[i].Color = shapeColor(shapes[i]);
    }
    border.Gaps = m_ui->FrameUseGapsCB->isChecked();
    return border;
}

void TLayoutDlg::ShowBorderStyle(const QString &style)
{
    QComboBox *widths[BorderBandCount] = {m_ui->FrameBand1CmBx, m_ui->FrameBand2CmBx, m_ui->FrameBand3CmBx,
                                          m_ui->FrameBand4CmBx, m_ui->FrameBand5CmBx};
    QLabel *shapes[BorderBandCount] = {m_ui->FrameColor1, m_ui->FrameColor2, m_ui->FrameColor3,
                                       m_ui->FrameColor4, m_ui->FrameColor5};
    const TCustomBorder border = ::ShowBorderStyle(style);
    // While set, the band combos' change signals do not rebuild the style from a half-filled
    // panel.
    m_fillingPanel = true;
    m_ui->FrameUseGapsCB->setChecked(border.Gaps);
    for (int i = 0; i < BorderBandCount; ++i) {
        // An exact item match is selected first; setCurrentText then sets the band's width text as
        // well.
        const int item = widths[i]->findText(border.Bands[i].Width, Qt::MatchExactly);
        if (item >= 0)
            widths[i]->setCurrentIndex(item);
        widths[i]->setCurrentText(border.Bands[i].Width);
        setShapeColor(shapes[i], border.Bands[i].Color);
    }
    m_fillingPanel = false;
}

void TLayoutDlg::BuildCustomBorderStyle()
{
    const QString text = ::BuildCustomBorderStyle(PanelBorder());
    // Selecting the custom item may fire FrameStyleCmBxChange, which would otherwise refill the
    // panel from the text just built.
    m_fillingPanel = true; // the panel made the text: it is not filled from it again
    m_ui->FrameStyleCmBx->setItemText(CustomBorderItem, text);
    m_ui->FrameStyleCmBx->setCurrentIndex(CustomBorderItem);
    m_fillingPanel = false;
    // Run explicitly because setCurrentIndex fires no signal when the custom item was already
    // chosen.
    MarginsFromBorder();
    m_ui->FrameStyleCmBx->update();
}

void TLayoutDlg::MarginsFromBorder()
{
    // When MarginsFromBorder returns false, the margins stay as they are.
    TPageRect margins;
    if (!::MarginsFromBorder(m_ui->FrameStyleCmBx->currentText(), m_work.FrameOutside, m_work.FrameInside,
                             &margins))
        return;
    // The exact sums go into m_work first. Each SetEntryText below then sees its text equal to
    // Format(m_work value) and keeps the exact sum.
    m_work.MarginLeft = margins.Left;
    m_work.MarginTop = margins.Top;
    m_work.MarginRight = margins.Right;
    m_work.MarginBottom = margins.Bottom;
    // Shown rounded; the working values keep the exact sums.
    SetEntryText(m_ui->MarginTopEdit, FormatMarginText(margins.Top));
    SetEntryText(m_ui->MarginLeftEdit, FormatMarginText(margins.Left));
    SetEntryText(m_ui->MarginRightEdit, FormatMarginText(margins.Right));
    SetEntryText(m_ui->MarginBottomEdit, FormatMarginText(margins.Bottom));
}

void TLayoutDlg::MarginChanged()
{
    // The margin averages change, and the grid position must be rechecked against the new margin.
    UpdateMarginAverages();
    RecheckPositions();
}

void TLayoutDlg::InsetChanged()
{
    // Insets change the margins through the border, except during a load.
    if (!m_loading)
        MarginsFromBorder();
    UpdateMarginAverages();
}

void TLayoutDlg::UpdateMarginAverages()
{
    // Skipped while an average entry has the focus, so what the user types there is not rewritten.
    if (m_averageFocus)
        return;
    Ui::TLayoutDlg &ui = *m_ui;
    const TLayoutSettings &w = m_work;
    const TAverage outside =
        AverageOf(w.FrameOutside.Top, w.FrameOutside.Left, w.FrameOutside.Right, w.FrameOutside.Bottom);
    const TAverage inside =
        AverageOf(w.FrameInside.Top, w.FrameInside.Left, w.FrameInside.Right, w.FrameInside.Bottom);
    const TAverage margins = AverageOf(w.MarginTop, w.MarginLeft, w.MarginRight, w.MarginBottom);
    ui.FrameSpacingOutsideEd->setText(FormatSpacingText(outside.Value));
    ui.FrameSpacingInsideEd->setText(FormatSpacingText(inside.Value));
    ui.MarginAllEdit->setText(FormatMarginAverageText(margins.Value));
    // With no border, the outside average is labelled as the margin for all edges.
    ui.FrameSpacingOutsideLbl->setText(ui.FrameStyleCmBx->currentIndex() == NoBorderItem
                                           ? QStringLiteral("Margin (all edges)")
                                           : AverageLabelText(QStringLiteral("Outside"), outside.AllEqual));
    ui.FrameSpacingInsideLbl->setText(AverageLabelText(QStringLiteral("Inside"), inside.AllEqual));
    ui.MarginAllLbl->setText(AverageLabelText(QStringLiteral("Margin Width"), margins.AllEqual));
}

void TLayoutDlg::CopyAverageToEdges(QLineEdit *average, const QList<QLineEdit *> &edges)
{
    // The earlier flag is restored afterwards, so focus in the average entry keeps suppressing
    // updates.
    const bool wasFocus = m_averageFocus;
    m_averageFocus = true; // the average being typed is not rewritten meanwhile
    for (QLineEdit *edge : edges)
        SetEntryText(edge, average->text());
    m_averageFocus = wasFocus;
}

void TLayoutDlg::StepEntry(QLineEdit *edit, int direction)
{
    TEntry *entry = EntryOf(edit);
    // Only registered entries step; the averages are excluded in eventFilter.
    if (!entry || direction == 0)
        return;
    // Steps from the working value, not the shown text, so a red text still steps from the last
    // valid value.
    const double value = StepInches(entry->Get(m_work), direction);
    const bool margin = MarginEdits().contains(edit);
    SetEntryText(edit, margin ? FormatMarginText(value) : FormatInsetText(value));
    // A manual step hands the margins back from the expert.
    UntickSwitch(m_ui->AutoMarginsCB);
}

void TLayoutDlg::StepGroup(const QList<QLineEdit *> &group, int direction)
{
    for (QLineEdit *edit : group)
        StepEntry(edit, direction);
}

void TLayoutDlg::StepSubtitleSpacing(int direction)
{
    // Adds 0.01 and rounds to hundredths within the allowed range. For example, 0.12 becomes 0.13,
    // and at the maximum it stays there.
    const double value = std::clamp(std::round((m_work.SubtitleExtraSpacing + 0.01 * direction) * 100) / 100,
                                    SubtitleSpacingRange.Min, SubtitleSpacingRange.Max);
    SetEntryText(m_ui->SubtitleExtraSpacingEd, FormatSpacingText(value));
}

void TLayoutDlg::BlinkSpacingHints(int count, int onMs, int offMs)
{
    // A new blink replaces any blink still running.
    m_blinkTimer.stop();
    m_blinkTimes = BlinkSchedule(count, onMs, offMs);
    m_blinkIndex = 0;
    m_blinkRed = false;
    // The first step turns the hints red at once.
    BlinkStep();
}

void TLayoutDlg::BlinkStep()
{
    QLabel *hints[2] = {m_ui->MarginAdjustLbl, m_ui->FrameSpacingLbl};
    // An empty schedule ends at once with both hints black.
    if (!m_blinkRed && m_blinkIndex >= m_blinkTimes.size()) {
        for (QLabel *hint : hints)
            setLabelTextColor(hint, Qt::black);
        return;
    }
    // Alternates: a red phase waits the pair's first time, and a black phase advances to the next
    // pair and waits the second. With two pairs this gives red, black, red, black, then the stop
    // above.
    m_blinkRed = !m_blinkRed;
    for (QLabel *hint : hints)
        setLabelTextColor(hint, m_blinkRed ? RedText : QColor(Qt::black));
    const QPair<int, int> times = m_blinkTimes[m_blinkIndex];
    if (m_blinkRed) {
        m_blinkTimer.start(times.first);
    } else {
        ++m_blinkIndex;
        m_blinkTimer.start(times.second);
    }
}

bool TLayoutDlg::eventFilter(QObject *watched, QEvent *event)
{
    Ui::TLayoutDlg &ui = *m_ui;
    QLabel *shapes[BorderBandCount] = {ui.FrameColor1, ui.FrameColor2, ui.FrameColor3, ui.FrameColor4,
                                       ui.FrameColor5};
    // A press on a band shape opens its colour chooser and is consumed, so the label does nothing
    // else with it.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < BorderBandCount; ++i)
            if (watched == shapes[i]) {
                FrameColorMouseDown(i + 1);
                return true;
            }
    }
    QLineEdit *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    // Inset edges take the focus colour and the typing hint; the margin entries, being neither
    // edges nor averages, only step.
    const bool edge = OutsideEdits().contains(edit) || InsideEdits().contains(edit);
    const bool average =
        edit == ui.FrameSpacingOutsideEd || edit == ui.FrameSpacingInsideEd || edit == ui.MarginAllEdit;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Average entries never step, so typing in them stays plain text.
        if (average)
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        const int direction = StepDirectionOf(key->key(), key->text());
        // Arrow and +/- keys, as StepDirectionOf maps them, step the entry and are consumed before
        // the edit sees them.
        if (direction != 0) {
            StepEntry(edit, direction);
            return true;
        }
        if (edge && !key->text().isEmpty() && key->text()[0].isPrint()) {
            // Typed all the same, but the hints show the easier way.
            BlinkSpacingHints(m_hintBlinks, 50, 25);
            // After the first hint of m_hintBlinks blinks (ten after a load), later hints blink
            // twice.
            m_hintBlinks = 2;
        }
        break;
    }
    case QEvent::FocusIn:
        if (average) {
            // Set on focus so CopyAverageToEdges' entry changes do not rewrite this average.
            m_averageFocus = true;
        } else if (edge) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, FocusYellow);
            edit->setPalette(palette);
        }
        break;
    case QEvent::FocusOut:
        if (average) {
            m_averageFocus = false;
            // On leaving, the average is recalculated from the four values.
            UpdateMarginAverages();
        } else if (edge) {
            // Reshading after focus leaves lets ShadeOne replace the yellow, since the edit no
            // longer has the focus.
            ShadeAutoLayoutControls();
        }
        break;
    default: break;
    }
    // Everything not consumed above goes on to the normal filter.
    return QDialog::eventFilter(watched, event);
}
