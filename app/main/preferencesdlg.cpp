// The preferences dialog and the editable-text size.
#include "preferencesdlg.h"
#include "fonts.h"
#include "ui_preferencesdlg.h"

#include "cluesedit.h"
#include "document.h"
#include "forms.h"
#include "mainfm.h"
#include "myoverrides.h"
#include "namevaluelines.h"
#include "preferences.h"
#include "prefsstore.h"
#include "prompter.h"
#include "uidialogs.h"
#include "viewpaint.h"
#include "windowstate.h"
#include "windowview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>

// The items of PrefNonThemeColorCmBx in order. A stored pencil colour that is not in this table
// loads as DarkGrayIndex, and an out-of-range index is stored as 0x808080.
const TColor TPreferencesDlg::PencilColors[4] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};
// The items of EditTextSizeCmBx in order; a stored size not in this table leaves the box's current
// item as it is on load.
const int TPreferencesDlg::EditTextSizes[5] = {7, 8, 9, 10, 11};

namespace {

constexpr int DarkGrayIndex = 1;

/** The fixed application colours, from "Gray" (index 2) to "Yellow" (index 11). */
constexpr TColor FixedAppColors[10] = {0xC0C0C0, 0xEFEFEF, 0xFFFFFF, 0xEFFAFA, 0xE8E4E0,
                                       0xF8E0C0, 0xDBC782, 0xCAF7C8, 0x6FEA75, 0x94FCFA};

// Packs red into the low byte, the reverse of ColorFromWin, so the values compare with the stored
// preferences.
TColor winFromColor(const QColor &color) { return (color.blue() << 16) | (color.green() << 8) | color.red(); }

constexpr QLatin1StringView HelpText{
    "This Preferences dialog changes how the program operates so it is convenient for you to use. "
    "Nothing here changes your puzzle.\r\n\r\n"
    "The simulated pencil is how the letters look in the grid while you work on the puzzle; "
    "printed puzzles do not use it. Theme words can stand out in colour or in bold.\r\n\r\n"
    "The application color is the background of the program's windows. The text size of "
    "editable text changes the word list, the rejected words and the clue lists on the screen "
    "only.\r\n\r\n"
    "Apply shows the changes now, OK applies them and closes this dialog, and Save also keeps "
    "them for the next time you start the program. Defaults puts the pencil and the automatic "
    "clues back to how they were when the program was installed; press Apply, OK or Save to "
    "use them."};

} // namespace

// Registers itself in Forms(). The controls are filled by LoadFromSettings and written back by
// StoreToSettings, which Apply, OK and Save all reach through PrefApplyBtnClick.
TPreferencesDlg::TPreferencesDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TPreferencesDlg>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PreferencesDlg"));
    PencilFontCmBx = m_ui->PencilFontCmBx;
    PencilFontSizeSpEd = m_ui->PencilFontSizeSpEd;
    PrefNonThemeColorCmBx = m_ui->PrefNonThemeColorCmBx;
    PrefThemeInColorCB = m_ui->PrefThemeInColorCB;
    PrefThemeInBoldCB = m_ui->PrefThemeInBoldCB;
    PrefHideAnswerCB = m_ui->PrefHideAnswerCB;
    PastelCB = m_ui->PastelCB;
    DesktopColorCmBx = m_ui->DesktopColorCmBx;
    EditTextSizeCmBx = m_ui->EditTextSizeCmBx;
    PrefAutoPatNoticeCB = m_ui->PrefAutoPatNoticeCB;
    PrefAutoClueFreeformCB = m_ui->PrefAutoClueFreeformCB;
    PrefAutoClueSymmetricalCB = m_ui->PrefAutoClueSymmetricalCB;
    OKBtn = m_ui->OKBtn;
    CancelBtn = m_ui->CancelBtn;
    PrefApplyBtn = m_ui->PrefApplyBtn;
    PrefSaveBtn = m_ui->PrefSaveBtn;
    PrefDefaultsBtn = m_ui->PrefDefaultsBtn;
    HelpBtn = m_ui->HelpBtn;

    connect(OKBtn, &QPushButton::clicked, this, &TPreferencesDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrefApplyBtn, &QPushButton::clicked, this, &TPreferencesDlg::PrefApplyBtnClick);
    connect(PrefSaveBtn, &QPushButton::clicked, this, &TPreferencesDlg::PrefSaveBtnClick);
    connect(PrefDefaultsBtn, &QPushButton::clicked, this, &TPreferencesDlg::PrefDefaultsBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TPreferencesDlg::HelpBtnClick);
    // The size counts once it is entered (Enter, leaving the box, the arrows, Apply): typing
    // "101" does not pass through 1 and 10 as sizes. The colour follows every key.
    PencilFontSizeSpEd->setKeyboardTracking(false);
    // Because keyboard tracking is off, this fires only for an entered value and updates
    // m_pendingSize.
    connect(PencilFontSizeSpEd, &QSpinBox::valueChanged, this, &TPreferencesDlg::PencilFontSizeSpEdChange);
    // (The spin box's own textChanged waits for the value; its line edit's does not.)
    connect(PencilFontSizeSpEd->findChild<QLineEdit *>(), &QLineEdit::textChanged, this, [this] {
        // Text that is not a number, such as an empty box while the old value is erased, is not
        // shown in red; only a number outside 0..100 is.
        bool ok = false;
        const int typed = PencilFontSizeSpEd->cleanText().toInt(&ok);
        ShowPencilSizeValid(!ok || (typed >= 0 && typed <= 100));
    });
    // The user's choices only (mouse or keyboard), not the list set by LoadFromSettings.
    connect(DesktopColorCmBx, &QComboBox::activated, this, &TPreferencesDlg::DesktopColorCmBxChange);
    // The list's popup showing is the drop-down.
    DesktopColorCmBx->view()->window()->installEventFilter(this);

    // The font list exists from construction, so SelectPencilFont has names to search even before
    // LoadFromSettings runs.
    FillFontList();
    Forms().PreferencesDlg = this;
}

TPreferencesDlg::~TPreferencesDlg()
{
    if (Forms().PreferencesDlg == this)
        Forms().PreferencesDlg = nullptr;
}

// Indices 0 and 1 follow the current theme's button and light colours, so their values change with
// the theme. Indices 2 to 11 map onto FixedAppColors, "Custom" returns the colour remembered for
// it, and anything else, including -1 for no selection, returns -1, which StoreToSettings takes as
// "leave the desktop colour".
TColor TPreferencesDlg::AppColorOf(int index) const
{
    const QPalette palette = QApplication::palette();
    if (index == 0)
        return winFromColor(palette.color(QPalette::Active, QPalette::Button));
    if (index == 1)
        return winFromColor(palette.color(QPalette::Active, QPalette::Light));
    if (index >= 2 && index < 12)
        return FixedAppColors[index - 2];
    if (index == CustomColorIndex)
        return m_customColor;
    return -1;
}

void TPreferencesDlg::FillFontList()
{
    const QString selected = PencilFontCmBx->currentText();
    // Sorted before deduplication; removeDuplicates drops only exact repeats, so names differing
    // only in case both stay.
    QStringList fonts = GetFontList();
    fonts.sort(Qt::CaseInsensitive);
    fonts.removeDuplicates();
    PencilFontCmBx->clear();
    PencilFontCmBx->addItems(fonts);
    // The earlier choice is reselected by exact name; if it is gone, the index becomes -1 and no
    // font is selected.
    PencilFontCmBx->setCurrentIndex(PencilFontCmBx->findText(selected, Qt::MatchExactly));
}

void TPreferencesDlg::SelectPencilFont(const QString &wanted)
{
    // A font that is not installed (on many desktops neither "Comic Sans MS" nor "Arial" is)
    // shows as the installed face that stands in for it, so that the box always has a choice.
    QStringList installed;
    for (int i = 0; i < PencilFontCmBx->count(); ++i)
        installed << PencilFontCmBx->itemText(i);
    PencilFontCmBx->setCurrentIndex(
        PencilFontCmBx->findText(PencilFontChoice(installed, wanted), Qt::MatchExactly));
}

void TPreferencesDlg::LoadFromSettings()
{
    // Clears a drop-down flag left over from an earlier showing, so the next activation cannot
    // open the colour chooser by mistake.
    m_droppedDown = false;
    FillFontList();
    SelectPencilFont(Doc().prefs().PencilFont);
    PencilFontSizeSpEd->setValue(Doc().prefs().PencilSize);
    // setValue emits nothing when the value is unchanged, and m_pendingSize and the red or black
    // text must still match the loaded size.
    PencilFontSizeSpEdChange(); // also when the value did not change
    const TColor *pencil =
        std::find(std::begin(PencilColors), std::end(PencilColors), Doc().prefs().PencilColor);
    PrefNonThemeColorCmBx->setCurrentIndex(
        pencil == std::end(PencilColors) ? DarkGrayIndex : int(pencil - std::begin(PencilColors)));
    PrefThemeInColorCB->setChecked(Doc().prefs().PencilThemeColor);
    PrefThemeInBoldCB->setChecked(Doc().prefs().PencilThemeBold);
    PrefHideAnswerCB->setChecked(Doc().prefs().PencilHideAnswer);
    PastelCB->setChecked(WindowView().PastelHighlight);
    PrefAutoPatNoticeCB->setChecked(Doc().prefs().AutoPatternNotice);
    PrefAutoClueSymmetricalCB->setChecked(Doc().prefs().AutoClueSymmetrical);
    PrefAutoClueFreeformCB->setChecked(Doc().prefs().AutoClueFreeform);

    // The application colour: the first item of that colour, else "Custom" takes it.
    int appIndex = CustomColorIndex;
    // The loop compares against ColorScheme. If a theme colour at index 0 or 1 equals a fixed
    // colour, the lower index wins.
    for (int i = 0; i < CustomColorIndex; ++i)
        if (AppColorOf(i) == Doc().prefs().ColorScheme) {
            appIndex = i;
            break;
        }
    if (appIndex == CustomColorIndex)
        m_customColor = Doc().prefs().ColorScheme;
    DesktopColorCmBx->setCurrentIndex(appIndex);

    const int *size =
        std::find(std::begin(EditTextSizes), std::end(EditTextSizes), Doc().prefs().EditTextSize);
    if (size != std::end(EditTextSizes))
        EditTextSizeCmBx->setCurrentIndex(int(size - std::begin(EditTextSizes)));
}

void TPreferencesDlg::StoreToSettings()
{
    // With no font selected (index -1), the stored font is kept.
    if (PencilFontCmBx->currentIndex() >= 0)
        Doc().prefs().PencilFont = PencilFontCmBx->currentText();
    // m_pendingSize holds the last valid size, so an out-of-range entry leaves the previous size
    // in force.
    Doc().prefs().PencilSize = m_pendingSize;
    WindowView().PastelHighlight = PastelCB->isChecked();
    const int pencil = PrefNonThemeColorCmBx->currentIndex();
    Doc().prefs().PencilColor = pencil >= 0 && pencil < 4 ? PencilColors[pencil] : 0x808080;
    Doc().prefs().PencilThemeColor = PrefThemeInColorCB->isChecked();
    Doc().prefs().PencilThemeBold = PrefThemeInBoldCB->isChecked();
    Doc().prefs().PencilHideAnswer = PrefHideAnswerCB->isChecked();

    const TColor app = AppColorOf(DesktopColorCmBx->currentIndex());
    // -1 from AppColorOf leaves DesktopColor unchanged.
    if (app >= 0)
        Doc().prefs().DesktopColor = app;
    // Without the hook, ColorScheme simply copies DesktopColor. ApplyDialogColor reads
    // ColorScheme, so it has to come after this.
    if (Hooks.ApplyColorScheme)
        Hooks.ApplyColorScheme(Doc().prefs().DesktopColor);
    else
        Doc().prefs().ColorScheme = Doc().prefs().DesktopColor;
    ApplyDialogColor();

    const int size = EditTextSizeCmBx->currentIndex();
    if (size >= 0 && size < 5)
        Doc().prefs().EditTextSize = EditTextSizes[size];
    if (Hooks.ApplyEditTextSize)
        Hooks.ApplyEditTextSize();

    Doc().prefs().AutoPatternNotice = PrefAutoPatNoticeCB->isChecked();
    Doc().prefs().AutoClueSymmetrical = PrefAutoClueSymmetricalCB->isChecked();
    Doc().prefs().AutoClueFreeform = PrefAutoClueFreeformCB->isChecked();
    // The Clues menu's two items follow.
    if (Hooks.SetAutoClueSymmetrical)
        Hooks.SetAutoClueSymmetrical(Doc().prefs().AutoClueSymmetrical);
    if (Hooks.SetAutoClueFreeform)
        Hooks.SetAutoClueFreeform(Doc().prefs().AutoClueFreeform);
}

void TPreferencesDlg::PrefApplyBtnClick()
{
    // A size still being typed is entered first (and refused when out of range).
    PencilFontSizeSpEd->interpretText();
    StoreToSettings();
    if (Hooks.ApplyEditTextSize)
        Hooks.ApplyEditTextSize();
    if (Hooks.FormResize)
        Hooks.FormResize();
    if (Hooks.RedrawView)
        Hooks.RedrawView();
}

void TPreferencesDlg::OKBtnClick()
{
    PrefApplyBtnClick();
    // Everything is applied before the dialog closes, so OK never closes with unapplied edits.
    accept();
}

void TPreferencesDlg::PrefSaveBtnClick()
{
    PrefApplyBtnClick();
    // Applies first, so the written preferences include what the controls show.
    RegistryWrite();
}

void TPreferencesDlg::PrefDefaultsBtnClick()
{
    // The controls only: nothing is stored until Apply, OK or Save.
    FillFontList();
    SelectPencilFont(QStringLiteral("Comic Sans MS"));
    // Defaults reset only these controls; hide-answer, pastel, application colour, text size and
    // the pattern notice keep their current settings.
    PencilFontSizeSpEd->setValue(60);
    // Called again for the same reason as in LoadFromSettings: an unchanged value emits no signal.
    PencilFontSizeSpEdChange();
    PrefNonThemeColorCmBx->setCurrentIndex(DarkGrayIndex);
    PrefThemeInColorCB->setChecked(true);
    PrefThemeInBoldCB->setChecked(false);
    PrefAutoClueSymmetricalCB->setChecked(true);
    PrefAutoClueFreeformCB->setChecked(true);
}

void TPreferencesDlg::PencilFontSizeSpEdChange()
{
    const int value = PencilFontSizeSpEd->value();
    // Only 0..100 counts. Entering 150 turns the text red and leaves m_pendingSize at its previous
    // value, for example 60.
    const bool valid = value >= 0 && value <= 100;
    ShowPencilSizeValid(valid);
    if (valid)
        m_pendingSize = value;
}

void TPreferencesDlg::ShowPencilSizeValid(bool valid)
{
    // Edits a copy of the spin box's own palette, so only its Text role changes and the other
    // widgets are untouched.
    QPalette palette = PencilFontSizeSpEd->palette();
    palette.setColor(QPalette::Text, valid ? Qt::black : Qt::red);
    PencilFontSizeSpEd->setPalette(palette);
}

void TPreferencesDlg::DesktopColorCmBxDropDown() { m_droppedDown = true; }

void TPreferencesDlg::DesktopColorCmBxChange()
{
    // Only a choice from the dropped-down list asks; by keyboard "Custom" keeps its colour.
    if (m_droppedDown && DesktopColorCmBx->currentIndex() == CustomColorIndex) {
        // Works on a copy, so cancelling the colour dialog (ChooseColor returning false) keeps the
        // earlier custom colour.
        TColor color = m_customColor;
        if (uiDialogs().ChooseColor(this, &color))
            m_customColor = color;
    }
    // Reset after every activation, so a later keyboard choice is not taken as a drop-down choice.
    m_droppedDown = false;
}

void TPreferencesDlg::HelpBtnClick()
{
    // The balloon's left edge is the dialog's left edge plus the Help button's width plus 150
    // pixels, at the dialog's top.
    const int x = frameGeometry().left() + HelpBtn->width() + 150;
    const int y = frameGeometry().top();
    // The balloon is 350 pixels wide and shows for 70 seconds.
    if (Hooks.ShowBalloon)
        Hooks.ShowBalloon(HelpText, x, 70, y);
    else if (Forms().MainFm)
        Forms().MainFm->ShowBalloon(HelpText, x, 70, y);
    else
        showInformation(HelpText);
}

void TPreferencesDlg::SavePreferences()
{
    // The controls are first reset from the stored preferences, so the apply inside RegistryWrite
    // stores those values back instead of unsaved edits.
    LoadFromSettings();
    RegistryWrite();
}

void TPreferencesDlg::RegistryWrite()
{
    // Nothing is applied while the main form is closing; only the writing step runs.
    if (!IsClosing())
        PrefApplyBtnClick();
    WriteRegistry();
}

void TPreferencesDlg::WriteRegistry()
{
    if (!IsClosing())
        PrefApplyBtnClick();
    if (Hooks.WriteRegistry)
        Hooks.WriteRegistry();
    else
        ::WriteRegistry();
}

void TPreferencesDlg::ReadPreferenceFlags(const TNameValueLines &list)
{
    ::ReadPreferenceFlags(list);
    if (Hooks.SetAutoClueSymmetrical)
        Hooks.SetAutoClueSymmetrical(Doc().prefs().AutoClueSymmetrical);
    if (Hooks.SetAutoClueFreeform)
        Hooks.SetAutoClueFreeform(Doc().prefs().AutoClueFreeform);
}

bool TPreferencesDlg::IsClosing() const
{
    // The hook, when set, takes the place of the main window's closing flag.
    return Hooks.IsClosing ? Hooks.IsClosing() : Doc().window().MainFormClosing;
}

void TPreferencesDlg::ApplyDialogColor() { TakeDialogColor(this, Doc().prefs().ColorScheme); }

void TPreferencesDlg::showEvent(QShowEvent *event)
{
    ApplyDialogColor();
    QDialog::showEvent(event);
}

bool TPreferencesDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The combo box's popup window being shown marks the next activation as a drop-down choice;
    // the event is not consumed.
    if (event->type() == QEvent::Show && watched == DesktopColorCmBx->view()->window())
        DesktopColorCmBxDropDown();
    return QDialog::eventFilter(watched, event);
}

// Any null argument is skipped, so callers can pass only the editors they have.
void ApplyEditTextSize(TCluesEdit *editor, QPlainTextEdit *memo, QTableView *acrossGrid, QTableView *downGrid,
                       QTableView *alternateGrid)
{
    if (editor) {
        editor->SetTextFontSize(Doc().prefs().EditTextSize);
        QFont slotFont = editor->SlotsFont();
        slotFont.setPointSize(Doc().prefs().EditTextSize);
        editor->SetSlotsFont(slotFont);
        // The slot column's right edge is the width of the sample text in the new slot font plus 3
        // pixels, so it moves with the size.
        editor->SetSlotsRight(TextWidthInFont(QStringLiteral("22 A"), slotFont) + 3);
        editor->update();
    }
    if (memo) {
        QFont font = memo->font();
        font.setPointSize(Doc().prefs().EditTextSize);
        memo->setFont(font);
    }
    for (QTableView *grid : {acrossGrid, downGrid, alternateGrid}) {
        if (!grid)
            continue;
        QFont font = grid->font();
        font.setPointSize(Doc().prefs().EditTextSize);
        grid->setFont(font);
        // For example, a font of 12 pixels gives rows 17 pixels high.
        const int rowHeight = QFontInfo(font).pixelSize() + 5;
        QHeaderView *rows = grid->verticalHeader();
        // The minimum is lowered when needed, so a small font's default row height is not clamped
        // up to the old minimum.
        rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), rowHeight));
        rows->setDefaultSectionSize(rowHeight);
        if (grid->model() && grid->model()->rowCount() > 0)
            grid->setRowHeight(0, 0);
    }
}
