// The player preferences form and its two value sets in the program key.
#include "publishpreffm.h"
#include "sysinfo.h"
#include "ui_publishpreffm.h"

#include "appletsizefm.h"
#include "registry.h"
#include "uidialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <iterator>

namespace {

// Colour values keep red in the low byte and blue in the high byte, as toQColor reads them, so
// 0x800000 is a dark blue rather than a dark red.
constexpr TColor DefaultColor = 0xD8E9EC;     // background of the applet
constexpr TColor DefaultFontColor = 0x800000; // its text: navy
constexpr int DefaultGridShadow = 3;
// An index into AppletSizeCmBx, and so also a row of the AppletSizes table in ComputeAppletSize.
constexpr int DefaultAppletSize = TPublishPrefFm::AutomaticMedium;
// The index in PuzzleTextSizeCmBx that the Defaults button selects, and the one SelectTextSize
// falls back to when the stored text is not in the list.
constexpr int NormalTextSize = 3;
constexpr TColor LinkColor = 0xFF0000; // blue

// Takes red from bits 0 to 7, green from 8 to 15 and blue from 16 to 23; LinkColor 0xFF0000
// becomes QColor(0, 0, 255).
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/** The applet and browser sizes of the fixed items of AppletSizeCmBx; the "Other" items take
 *  the size dialog's values. */
struct TAppletSizeRow {
    // Applet size as page text, either pixels such as "600" or a share of the browser such as
    // "85%".
    const char *Width;
    const char *Height;
    // The size of the browser window for local play, passed on through Prefs as PlayBrowserWidth
    // and PlayBrowserHeight.
    int BrowserWidth;
    int BrowserHeight;
};
// The browser window around an "Other" applet.
constexpr int OtherBrowserExtraWidth = 50, OtherBrowserExtraHeight = 130;

} // namespace

TPublishPrefFm::TPublishPrefFm(QWidget *parent, const std::function<void(int)> &progress)
    : QDialog(parent), m_ui(std::make_unique<Ui::TPublishPrefFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PublishPrefFm"));
    // The public pointers mirror the generated widgets so the rest of the form and its callers use
    // them by name.
    PrefPgCtl = m_ui->PrefPgCtl;
    PuzzleLayoutCmBx = m_ui->PuzzleLayoutCmBx;
    GridShadowCmBx = m_ui->GridShadowCmBx;
    CapitalizeGridCB = m_ui->CapitalizeGridCB;
    ColorSamplePnl = m_ui->ColorSamplePnl;
    BackgroundColorLnk = m_ui->BackgroundColorLnk;
    TextColorLnk = m_ui->TextColorLnk;
    AppearanceDefaultsBtn = m_ui->AppearanceDefaultsBtn;
    DisplayTimerCB = m_ui->DisplayTimerCB;
    ShowRevealLetterCB = m_ui->ShowRevealLetterCB;
    ShowRevealWordCB = m_ui->ShowRevealWordCB;
    ShowCheckCB = m_ui->ShowCheckCB;
    ShowSolveCB = m_ui->ShowSolveCB;
    CopyrightEd = m_ui->CopyrightEd;
    CopyrightBtn = m_ui->CopyrightBtn;
    OptionsDefaultsBtn = m_ui->OptionsDefaultsBtn;
    AppletSizeCmBx = m_ui->AppletSizeCmBx;
    AppletSizeLbl = m_ui->AppletSizeLbl;
    PuzzleTextSizeCmBx = m_ui->PuzzleTextSizeCmBx;
    AppletSizeDefaultsBtn = m_ui->AppletSizeDefaultsBtn;
    PreloadTitleCB = m_ui->PreloadTitleCB;
    PreloadAuthorCB = m_ui->PreloadAuthorCB;
    PreloadDateCB = m_ui->PreloadDateCB;
    PublishedAuthorEd = m_ui->PublishedAuthorEd;
    PreloadDefaultsBtn = m_ui->PreloadDefaultsBtn;
    SavePreferencesBtn = m_ui->SavePreferencesBtn;
    CloseBtn = m_ui->CloseBtn;

    // "No shadow", then 1 to 10 pixels.
    for (int pixels = 1; pixels <= 10; ++pixels)
        GridShadowCmBx->addItem(QString::number(pixels) + QStringLiteral(" Pixel Shadow"));

    // Labels act as links: underlined, painted in LinkColor, with clicks caught in eventFilter.
    for (QLabel *link : {BackgroundColorLnk, TextColorLnk}) {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, toQColor(LinkColor));
        link->setPalette(palette);
        link->installEventFilter(this);
    }
    // Without auto fill the panel would not paint the Window colour that SetSampleColors puts in
    // its palette.
    ColorSamplePnl->setAutoFillBackground(true);
    ColorSamplePnl->installEventFilter(this);

    connect(AppearanceDefaultsBtn, &QPushButton::clicked, this, &TPublishPrefFm::AppearanceDefaultsBtnClick);
    connect(OptionsDefaultsBtn, &QPushButton::clicked, this, &TPublishPrefFm::OptionsDefaultsBtnClick);
    connect(AppletSizeDefaultsBtn, &QPushButton::clicked, this, &TPublishPrefFm::AppletSizeDefaultsBtnClick);
    connect(PreloadDefaultsBtn, &QPushButton::clicked, this, &TPublishPrefFm::PreloadDefaultsBtnClick);
    connect(CopyrightBtn, &QPushButton::clicked, this, &TPublishPrefFm::CopyrightBtnClick);
    connect(SavePreferencesBtn, &QPushButton::clicked, this, &TPublishPrefFm::SavePreferencesBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Every change of the applet size recomputes it; only the user's choice (mouse or keyboard)
    // opens the size dialog, never a value being loaded or a Defaults button.
    connect(AppletSizeCmBx, &QComboBox::currentIndexChanged, this, [this] { ComputeAppletSize(); });
    connect(AppletSizeCmBx, &QComboBox::activated, this, &TPublishPrefFm::AppletSizeCmBxSelect);
    connect(PuzzleTextSizeCmBx, &QComboBox::currentIndexChanged, this,
            &TPublishPrefFm::PuzzleTextSizeCmBxChange);

    // The optional progress callback gets 50, 51 and 52 as construction advances.
    if (progress)
        progress(50);
    // Every control gets its default value before the stored set is read, so the form is complete
    // even where LoadPreferences leaves a control untouched.
    AppearanceDefaultsBtnClick();
    OptionsDefaultsBtnClick();
    AppletSizeDefaultsBtnClick();
    PreloadDefaultsBtnClick();
    if (progress)
        progress(51);
    // Set 1 holds the local play values; set 2 is loaded later on request.
    LoadPreferences(1);
    if (progress)
        progress(52);
}

TPublishPrefFm::~TPublishPrefFm() = default;

QString TPublishPrefFm::Prefix() const
{
    // Every stored name is prefixed by the set, so one value is stored under two names;
    // "GridShadow" becomes "OnWeb_GridShadow" for set 2 and "OnPlay_GridShadow" otherwise.
    return m_set == 2 ? QStringLiteral("OnWeb_") : QStringLiteral("OnPlay_");
}

// ---- The value sets ---------------------------------------------------------------------------

void TPublishPrefFm::LoadPreferences(int set)
{
    // Asking again for the set already loaded does nothing, so edits not yet saved stay on the
    // form; any number other than 1 or 2 is ignored and m_set keeps its value.
    if (set == m_set || (set != 1 && set != 2))
        return;
    m_set = set;
    setWindowTitle(set == 1 ? QStringLiteral("Interactive Puzzle Preferences - For Local Play")
                            : QStringLiteral("Interactive Puzzle Preferences - For Exporting and Email"));

    const TRegistryKey key;
    const QString prefix = Prefix();
    // A number outside its range counts as missing, so a damaged value cannot select nothing.
    const auto readInRange = [&](const char *name, int low, int high, int ifAbsent) {
        // Example: with eleven shadow items the range is 0 to 10, and a stored 15 yields
        // DefaultGridShadow, 3.
        const int value = key.ReadInteger(prefix + QLatin1String(name), ifAbsent);
        return value >= low && value <= high ? value : ifAbsent;
    };
    const auto readBool = [&](const char *name, bool ifAbsent) {
        return key.ReadBool(prefix + QLatin1String(name), ifAbsent);
    };
    const auto readString = [&](const char *name, const QString &ifAbsent) {
        return key.ReadString(prefix + QLatin1String(name), ifAbsent);
    };

    // The list ranges come from the combo boxes' item counts, so a stored index always names an
    // existing item.
    PuzzleLayoutCmBx->setCurrentIndex(readInRange("PuzzleLayout", 0, PuzzleLayoutCmBx->count() - 1, 0));
    GridShadowCmBx->setCurrentIndex(
        readInRange("GridShadow", 0, GridShadowCmBx->count() - 1, DefaultGridShadow));
    CapitalizeGridCB->setChecked(readBool("CapitalizeGrid", true));
    // SetSampleColors stores both colours in m_color and m_fontColor as well as showing them, and
    // SavePreferences and Prefs read those fields.
    SetSampleColors(readInRange("Color", 0, 0xFFFFFF, DefaultColor),
                    readInRange("FontColor", 0, 0xFFFFFF, DefaultFontColor));
    CopyrightEd->setText(readString("MessageBelow", QString()));
    DisplayTimerCB->setChecked(readBool("DisplayTimer", true));
    ShowRevealLetterCB->setChecked(readBool("ShowRevealLetterBtn", true));
    ShowRevealWordCB->setChecked(readBool("ShowRevealWordBtn", true));
    ShowCheckCB->setChecked(readBool("ShowCheckBtn", true));
    ShowSolveCB->setChecked(readBool("ShowSolveBtn", false));
    // The Other size is read before AppletSize, because selecting a new item runs
    // ComputeAppletSize at once and that call must see these values.
    m_otherWidth =
        readInRange("AppletOtherWidth", TAppletSizeFm::MinWidth, TAppletSizeFm::MaxWidth, DefaultOtherWidth);
    m_otherHeight = readInRange("AppletOtherHeight", TAppletSizeFm::MinHeight, TAppletSizeFm::MaxHeight,
                                DefaultOtherHeight);
    AppletSizeCmBx->setCurrentIndex(
        readInRange("AppletSize", 0, AppletSizeCmBx->count() - 1, DefaultAppletSize));
    // The text size is stored as the item's text, not its index; SelectTextSize maps it back to an
    // item.
    PuzzleTextSizeStr = readString("PuzzleTextSize", QStringLiteral("Normal"));
    SelectTextSize();
    PreloadTitleCB->setChecked(readBool("PreloadTitle", true));
    PreloadAuthorCB->setChecked(readBool("PreloadAuthor", true));
    PreloadDateCB->setChecked(readBool("PreloadDate", true));
    PublishedAuthorEd->setText(readString("PreloadAuthorText", GetWindowsUserName()));
    // The Other size may have changed while the item stayed the same.
    ComputeAppletSize();
}

void TPublishPrefFm::SavePreferences()
{
    // Writes under the prefix of the set last loaded, with the names LoadPreferences reads; Flush
    // ends the writing.
    TRegistryKey key;
    const QString prefix = Prefix();
    const auto name = [&](const char *value) { return prefix + QLatin1String(value); };
    key.WriteInteger(name("PuzzleLayout"), PuzzleLayoutCmBx->currentIndex());
    key.WriteInteger(name("GridShadow"), GridShadowCmBx->currentIndex());
    key.WriteBool(name("CapitalizeGrid"), CapitalizeGridCB->isChecked());
    // The colours come from the fields, not from the sample panel's palette.
    key.WriteInteger(name("FontColor"), m_fontColor);
    key.WriteInteger(name("Color"), m_color);
    key.WriteString(name("MessageBelow"), CopyrightEd->text());
    key.WriteBool(name("DisplayTimer"), DisplayTimerCB->isChecked());
    key.WriteBool(name("ShowRevealLetterBtn"), ShowRevealLetterCB->isChecked());
    key.WriteBool(name("ShowRevealWordBtn"), ShowRevealWordCB->isChecked());
    key.WriteBool(name("ShowCheckBtn"), ShowCheckCB->isChecked());
    key.WriteBool(name("ShowSolveBtn"), ShowSolveCB->isChecked());
    key.WriteInteger(name("AppletSize"), AppletSizeCmBx->currentIndex());
    key.WriteInteger(name("AppletOtherWidth"), m_otherWidth);
    key.WriteInteger(name("AppletOtherHeight"), m_otherHeight);
    key.WriteString(name("PuzzleTextSize"), PuzzleTextSizeStr);
    key.WriteBool(name("PreloadTitle"), PreloadTitleCB->isChecked());
    key.WriteBool(name("PreloadAuthor"), PreloadAuthorCB->isChecked());
    key.WriteBool(name("PreloadDate"), PreloadDateCB->isChecked());
    key.WriteString(name("PreloadAuthorText"), PublishedAuthorEd->text());
    key.Flush();
}

TPlayerPrefs TPublishPrefFm::Prefs() const
{
    // A snapshot of the form as it is now. AppletWidth, AppletHeight, Auto and the browser size
    // are as fresh as the last ComputeAppletSize run.
    TPlayerPrefs prefs;
    prefs.PuzzleLayout = PuzzleLayoutCmBx->currentIndex();
    prefs.GridShadow = GridShadowCmBx->currentIndex();
    prefs.CapitalizeGrid = CapitalizeGridCB->isChecked();
    prefs.FontColor = m_fontColor;
    prefs.Color = m_color;
    prefs.MessageBelow = CopyrightEd->text();
    prefs.DisplayTimer = DisplayTimerCB->isChecked();
    prefs.ShowRevealLetterBtn = ShowRevealLetterCB->isChecked();
    prefs.ShowRevealWordBtn = ShowRevealWordCB->isChecked();
    prefs.ShowCheckBtn = ShowCheckCB->isChecked();
    prefs.ShowSolveBtn = ShowSolveCB->isChecked();
    prefs.AppletSize = AppletSizeCmBx->currentIndex();
    prefs.AppletWidth = AppletWidth;
    prefs.AppletHeight = AppletHeight;
    prefs.Auto = Auto;
    prefs.PlayBrowserWidth = PlayBrowserWidth;
    prefs.PlayBrowserHeight = PlayBrowserHeight;
    prefs.PuzzleTextSize = PuzzleTextSizeStr;
    prefs.PreloadTitle = PreloadTitleCB->isChecked();
    prefs.PreloadAuthor = PreloadAuthorCB->isChecked();
    prefs.PreloadDate = PreloadDateCB->isChecked();
    prefs.PreloadAuthorText = PublishedAuthorEd->text();
    return prefs;
}

// ---- Applet size and text size ----------------------------------------------------------------

void TPublishPrefFm::ComputeAppletSize()
{
    // One row per AppletSizeCmBx item in list order; an item past the eighth row, or no current
    // item (-1), returns at once and leaves every size field unchanged.
    static constexpr TAppletSizeRow AppletSizes[8] = {
        {"600", "350", 650, 480},   {"700", "450", 750, 580}, {"900", "600", 950, 730},
        {nullptr, nullptr, 0, 0},   {"85%", "85%", 650, 480}, {"95%", "95%", 750, 580},
        {"100%", "100%", 950, 730}, {"95%", "95%", 0, 0},
    };
    const int item = AppletSizeCmBx->currentIndex();
    if (item < 0 || item >= int(std::size(AppletSizes)))
        return;
    const TAppletSizeRow &row = AppletSizes[item];
    // Every item from AutomaticSmall on counts as a share of the browser, so the table and the
    // list must keep the fixed items before the automatic ones.
    Auto = item >= AutomaticSmall;
    if (item == FixedOther) {
        AppletWidth = QString::number(m_otherWidth);
        AppletHeight = QString::number(m_otherHeight);
    } else {
        AppletWidth = QString::fromLatin1(row.Width);
        AppletHeight = QString::fromLatin1(row.Height);
    }
    if (item == FixedOther || item == AutomaticOther) {
        // Example: an Other size of 640 by 400 gives a browser window of 690 by 530.
        PlayBrowserWidth = m_otherWidth + OtherBrowserExtraWidth;
        PlayBrowserHeight = m_otherHeight + OtherBrowserExtraHeight;
    } else {
        PlayBrowserWidth = row.BrowserWidth;
        PlayBrowserHeight = row.BrowserHeight;
    }
    // Example: the texts "85%" and "85%" with Auto set show "Applet Size:  85% x 85% (of browser
    // size)".
    AppletSizeLbl->setText(QStringLiteral("Applet Size:  ") + AppletWidth + QStringLiteral(" x ") +
                           AppletHeight +
                           (Auto ? QStringLiteral(" (of browser size)") : QStringLiteral(" (Fixed size)")));
}

void TPublishPrefFm::AppletSizeCmBxSelect(int index)
{
    // Only the two Other items open the size dialog, which starts from the current Other size.
    if (index == FixedOther || index == AutomaticOther) {
        TAppletSizeFm sizeFm(this);
        sizeFm.SetAppletSize(m_otherWidth, m_otherHeight);
        // Cancel keeps the size chosen before.
        if (uiDialogs().RunModal(sizeFm) == QDialog::Accepted) {
            m_otherWidth = sizeFm.AppletWidth();
            m_otherHeight = sizeFm.AppletHeight();
        }
    }
    // Runs even when the chosen item was already current; in that case currentIndexChanged does
    // not fire, and the Other size may have changed.
    ComputeAppletSize();
}

void TPublishPrefFm::SelectTextSize()
{
    // Example: a stored "Huge" that matches no item selects item NormalTextSize, 3.
    int item = PuzzleTextSizeCmBx->findText(PuzzleTextSizeStr);
    if (item < 0)
        item = NormalTextSize;
    PuzzleTextSizeCmBx->setCurrentIndex(item);
    // An unknown size from the settings becomes "Normal" here too, not only in the list.
    PuzzleTextSizeStr = PuzzleTextSizeCmBx->itemText(item);
}

void TPublishPrefFm::PuzzleTextSizeCmBxChange(int index)
{
    // An index of -1, when the list loses its current item, keeps the last text.
    if (index >= 0)
        PuzzleTextSizeStr = PuzzleTextSizeCmBx->itemText(index);
}

// ---- Buttons and links ------------------------------------------------------------------------

void TPublishPrefFm::AppearanceDefaultsBtnClick()
{
    PuzzleLayoutCmBx->setCurrentIndex(0);
    GridShadowCmBx->setCurrentIndex(DefaultGridShadow);
    CapitalizeGridCB->setChecked(true);
    SetSampleColors(DefaultColor, DefaultFontColor);
}

void TPublishPrefFm::OptionsDefaultsBtnClick()
{
    DisplayTimerCB->setChecked(true);
    ShowRevealLetterCB->setChecked(true);
    ShowRevealWordCB->setChecked(true);
    ShowCheckCB->setChecked(true);
    ShowSolveCB->setChecked(false);
    CopyrightEd->clear();
}

void TPublishPrefFm::AppletSizeDefaultsBtnClick()
{
    AppletSizeCmBx->setCurrentIndex(DefaultAppletSize);
    PuzzleTextSizeCmBx->setCurrentIndex(NormalTextSize);
    // The index may already equal DefaultAppletSize, and then no change signal runs
    // ComputeAppletSize, so it is called here.
    ComputeAppletSize();
}

void TPublishPrefFm::PreloadDefaultsBtnClick()
{
    PreloadTitleCB->setChecked(true);
    PreloadAuthorCB->setChecked(true);
    PreloadDateCB->setChecked(true);
    // The default author is the name GetWindowsUserName returns, as it is in LoadPreferences.
    PublishedAuthorEd->setText(GetWindowsUserName());
}

void TPublishPrefFm::CopyrightBtnClick()
{
    // The sign is added in front of the text on each click, so two clicks give two signs.
    CopyrightEd->setText(QString(QChar(0x00A9)) + CopyrightEd->text());
}

void TPublishPrefFm::BackgroundColorLnkClick()
{
    // The dialog edits a copy; when it returns false the colours stay as they were.
    TColor color = m_color;
    if (uiDialogs().ChooseColor(this, &color))
        SetSampleColors(color, m_fontColor);
}

void TPublishPrefFm::TextColorLnkClick()
{
    TColor color = m_fontColor;
    if (uiDialogs().ChooseColor(this, &color))
        SetSampleColors(m_color, color);
}

void TPublishPrefFm::SavePreferencesBtnClick() { SavePreferences(); }

// In this file, the only code that changes m_color and m_fontColor, so the panel always shows the
// values that are saved.
void TPublishPrefFm::SetSampleColors(TColor color, TColor fontColor)
{
    m_color = color;
    m_fontColor = fontColor;
    QPalette palette = ColorSamplePnl->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    palette.setColor(QPalette::WindowText, toQColor(fontColor));
    ColorSamplePnl->setPalette(palette);
}

// ---- Events -----------------------------------------------------------------------------------

void TPublishPrefFm::showEvent(QShowEvent *event)
{
    // Each time the form is shown, the list is set again from PuzzleTextSizeStr.
    SelectTextSize();
    QDialog::showEvent(event);
}

bool TPublishPrefFm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left button release counts as a click; every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click on the sample panel also opens the background colour choice.
        if (watched == BackgroundColorLnk || watched == ColorSamplePnl) {
            BackgroundColorLnkClick();
            return true;
        }
        if (watched == TextColorLnk) {
            TextColorLnkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
