// The settings store: the main window's readers of the program key and of the first-run file
// trv.ini, and the preference values that the preferences dialog reads and writes.
#include "mainfm.h"

#include "cluespg.h"
#include "docstatus.h"
#include "document.h"
#include "globals.h"
#include "layoutsettings.h"
#include "namevaluelines.h"
#include "preferences.h"
#include "prefsstore.h"
#include "registry.h"
#include "viewstate.h"
#include "windowstate.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

namespace {

constexpr int DefaultColorScheme = 15983055;

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

/** An integer of the first-run list: a missing or non-numeric text keeps the current value;
 *  a non-numeric one also counts as a conversion error. */
int iniInteger(const TNameValueLines &list, const char *name, int current, bool *conversionError)
{
    const QString text = list.Value(QString::fromLatin1(name)).trimmed();
    if (text.isEmpty())
        return current;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        *conversionError = true;
        return current;
    }
    return value;
}

} // namespace

TNameValueLines BuiltInFirstRunDefaults(int screenWidth, int screenHeight)
{
    const QSize size = TMainFm::FirstRunWindowSize(QSize(screenWidth, screenHeight));
    TNameValueLines list;
    list.Add(QStringLiteral("Top"), QStringLiteral("10"));
    list.Add(QStringLiteral("Left"), QStringLiteral("20"));
    list.Add(QStringLiteral("Width"), QString::number(size.width()));
    list.Add(QStringLiteral("Height"), QString::number(size.height()));
    list.Add(QStringLiteral("WindowState"), QStringLiteral("0"));
    list.Add(QStringLiteral("View"), QStringLiteral("0"));
    list.Add(QStringLiteral("PencilFont"), QStringLiteral("Comic Sans MS"));
    list.Add(QStringLiteral("PencilSize"), QStringLiteral("60"));
    list.Add(QStringLiteral("PencilColor"), QStringLiteral("8421504"));
    list.Add(QStringLiteral("DesktopColor"), QStringLiteral("128"));
    list.Add(QStringLiteral("ColorScheme"), QString::number(DefaultColorScheme));
    list.Add(QStringLiteral("BlockedCellColor"), QStringLiteral("0"));
    list.Add(QStringLiteral("RemovedCellColor"), QStringLiteral("16777215"));
    list.Add(QStringLiteral("SetupLoose"), QStringLiteral("F"));
    list.Add(QStringLiteral("SetupTight"), QStringLiteral("F"));
    list.Add(QStringLiteral("EditTextSize"), QStringLiteral("8"));
    list.Add(QStringLiteral("PencilThemeColor"), QStringLiteral("T"));
    list.Add(QStringLiteral("PencilThemeBold"), QStringLiteral("T"));
    list.Add(QStringLiteral("PencilHideAnswer"), QStringLiteral("F"));
    list.Add(QStringLiteral("AutoPatternNotice"), QStringLiteral("T"));
    list.Add(QStringLiteral("AutoClue"), QStringLiteral("T"));
    list.Add(QStringLiteral("AutoClueSymmetrical"), QStringLiteral("T"));
    list.Add(QStringLiteral("AutoClueFreeform"), QStringLiteral("F"));
    return list;
}

bool TMainFm::LoadRegistrySettings()
{
    if (!TRegistryKey::ProgramKeyExists()) {
        // No key yet: nearly the whole screen.
        const QSize screen = screenSize();
        Doc().window().Top = 50;
        Doc().window().Left = 50;
        Doc().window().Width = screen.width() - 100;
        Doc().window().Height = screen.height() - 100;
        if (windowState() == Qt::WindowNoState)
            RestoreRememberedRect();
        return false;
    }

    // Absent values keep the window's own rectangle.
    Doc().window().Top = y();
    Doc().window().Left = x();
    Doc().window().Width = width();
    Doc().window().Height = height();
    TRegistryKey key;
    key.ReadInteger(QStringLiteral("Top"), &Doc().window().Top);
    key.ReadInteger(QStringLiteral("Left"), &Doc().window().Left);
    key.ReadInteger(QStringLiteral("Width"), &Doc().window().Width);
    key.ReadInteger(QStringLiteral("Height"), &Doc().window().Height);
    ClampWindowRect();
    ApplyWindowState(key.ReadInteger(QStringLiteral("WindowState"), 2));
    Doc().view().View = key.ReadInteger(QStringLiteral("View"), vmPenciled);
    ShowNotebookPage(0);
    QString pencilFont;
    if (key.ReadString(QStringLiteral("PencilFont"), &pencilFont))
        ChoosePencilFont(pencilFont);
    key.ReadInteger(QStringLiteral("PencilSize"), &Doc().prefs().PencilSize);
    key.ReadInteger(QStringLiteral("PencilColor"), &Doc().prefs().PencilColor);
    key.ReadInteger(QStringLiteral("DesktopColor"), &Doc().prefs().DesktopColor);
    ApplyColorScheme(key.ReadInteger(QStringLiteral("ColorScheme"), DefaultColorScheme));
    Doc().prefs().DesktopColor = Doc().prefs().ColorScheme;
    SetupLoose = key.ReadBool(QStringLiteral("SetupLoose"), false);
    SetupTight = key.ReadBool(QStringLiteral("SetupTight"), false);
    if (!SetupLoose && !SetupTight)
        MaximizeOnSmallScreen();
    if (windowState() == Qt::WindowNoState)
        RestoreRememberedRect();
    key.ReadInteger(QStringLiteral("EditTextSize"), &Doc().prefs().EditTextSize);
    Doc().prefs().PencilThemeColor = key.ReadBool(QStringLiteral("PencilThemeColor"), false);
    Doc().prefs().PencilThemeBold = key.ReadBool(QStringLiteral("PencilThemeBold"), false);
    Doc().prefs().PencilHideAnswer = key.ReadBool(QStringLiteral("PencilHideAnswer"), false);
    Doc().prefs().AutoPatternNotice = key.ReadBool(QStringLiteral("AutoPatternNotice"), true);
    SetAutoClueSymmetrical(key.ReadBool(QStringLiteral("AutoClueSymmetrical"), true));
    SetAutoClueFreeform(key.ReadBool(QStringLiteral("AutoClueFreeform"), false));
    const bool positionStored = key.ValueExists(QStringLiteral("Top"));

    // The installation number and date are made once, on the first start that finds the key.
    if (!key.ReadString(QStringLiteral("ConsistentRandomNumber"), &Doc().prefs().InstallNumber) ||
        Doc().prefs().InstallNumber.isEmpty()) {
        Doc().prefs().InstallNumber = QString::number(QRandomGenerator::global()->bounded(1000, 1000000000));
        key.WriteString(QStringLiteral("ConsistentRandomNumber"), Doc().prefs().InstallNumber);
    }
    if (!key.ReadString(QStringLiteral("InstalledOnlineVersionDate"), &Doc().prefs().InstallDate) ||
        Doc().prefs().InstallDate.isEmpty()) {
        const QDate today = QDate::currentDate();
        Doc().prefs().InstallDate = FormatStampDate(today.year(), today.month(), today.day());
        key.WriteString(QStringLiteral("InstalledOnlineVersionDate"), Doc().prefs().InstallDate);
    }
    key.Flush();
    return positionStored;
}

void TMainFm::LoadFirstRunSettings()
{
    TNameValueLines list;
    bool found = false;
    const QString local = m_programFolder + QStringLiteral("trv.ini");
    if (QFileInfo::exists(local))
        found = list.LoadFromFile(local);
    if (!found) {
        const QString shared = GetIniFileName(false);
        if (!shared.isEmpty() && QFileInfo::exists(shared))
            found = list.LoadFromFile(shared);
    }
    if (!found) {
        const QSize screen = screenSize();
        list = BuiltInFirstRunDefaults(screen.width(), screen.height());
    }
    ApplyFirstRunSettings(list);
}

void TMainFm::ApplyFirstRunSettings(const TNameValueLines &list)
{
    bool conversionError = false;
    Doc().window().Top = iniInteger(list, "Top", Doc().window().Top, &conversionError);
    Doc().window().Left = iniInteger(list, "Left", Doc().window().Left, &conversionError);
    Doc().window().Width = iniInteger(list, "Width", Doc().window().Width, &conversionError);
    Doc().window().Height = iniInteger(list, "Height", Doc().window().Height, &conversionError);
    ClampWindowRect();
    ApplyWindowState(iniInteger(list, "WindowState", 2, &conversionError));
    Doc().view().View = iniInteger(list, "View", vmPenciled, &conversionError);
    ShowNotebookPage(0);
    ChoosePencilFont(list.Value(QStringLiteral("PencilFont")));
    Doc().prefs().PencilSize = iniInteger(list, "PencilSize", Doc().prefs().PencilSize, &conversionError);
    Doc().prefs().PencilColor = iniInteger(list, "PencilColor", Doc().prefs().PencilColor, &conversionError);
    Doc().prefs().DesktopColor =
        iniInteger(list, "DesktopColor", Doc().prefs().DesktopColor, &conversionError);
    ApplyColorScheme(iniInteger(list, "ColorScheme", DefaultColorScheme, &conversionError));
    SetupLoose = list.Value(QStringLiteral("SetupLoose")) == QLatin1String("T");
    SetupTight = list.Value(QStringLiteral("SetupTight")) == QLatin1String("T");
    if (!SetupLoose && !SetupTight)
        MaximizeOnSmallScreen();
    if (windowState() == Qt::WindowNoState)
        RestoreRememberedRect();
    Doc().prefs().EditTextSize =
        iniInteger(list, "EditTextSize", Doc().prefs().EditTextSize, &conversionError);
    ReadPreferenceFlags(list);
    if (conversionError) {
        const QSize screen = screenSize();
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    }
}

void TMainFm::LoadWordBankSettings()
{
    Doc().settings().WordBankMode = 1;
    Doc().settings().WordBankSort = 0;
    Doc().settings().WordBankHeader = QStringLiteral("WORD BANK:");
    bool stored = false;
    if (TRegistryKey::ProgramKeyExists()) {
        TRegistryKey key;
        stored = key.ReadBool(QStringLiteral("WordBankCB"), false);
        QString text;
        if (key.ReadString(QStringLiteral("WordBankMode"), &text)) {
            const int index = WordListPlaceNames.indexOf(text);
            Doc().settings().WordBankMode = index >= 0 ? index : 1;
        }
        if (key.ReadString(QStringLiteral("WordBankSort"), &text)) {
            const int index = WordListOrderNames.indexOf(text);
            Doc().settings().WordBankSort = index >= 0 ? index : 0;
        }
        key.ReadString(QStringLiteral("WordBankHeader"), &Doc().settings().WordBankHeader);
    }
    DocControls.WordBankCB = stored; // a new puzzle starts with the stored choice
    if (stored != WordBankCB->isChecked()) {
        // The click this causes only clears the flag.
        Doc().status().IgnoreWordBankCBClick = true;
        WordBankCB->setChecked(stored);
    }
}

void ReadPreferenceFlags(const TNameValueLines &list)
{
    const auto isT = [&](const char *name) {
        return list.Value(QString::fromLatin1(name)) == QLatin1String("T");
    };
    const auto notF = [&](const QString &text) { return text != QLatin1String("F"); };
    Doc().prefs().PencilThemeColor = isT("PencilThemeColor");
    Doc().prefs().PencilThemeBold = isT("PencilThemeBold");
    Doc().prefs().PencilHideAnswer = isT("PencilHideAnswer");
    Doc().prefs().AutoPatternNotice = notF(list.Value(QStringLiteral("AutoPatternNotice")));
    QString symmetrical = list.Value(QStringLiteral("AutoClueSymmetrical"));
    if (symmetrical.isEmpty())
        symmetrical = list.Value(QStringLiteral("AutoClue"));
    const bool autoSymmetrical = notF(symmetrical);
    const bool autoFreeform = isT("AutoClueFreeform");
    if (MainFm) {
        MainFm->SetAutoClueSymmetrical(autoSymmetrical);
        MainFm->SetAutoClueFreeform(autoFreeform);
    } else {
        Doc().prefs().AutoClueSymmetrical = autoSymmetrical;
        Doc().prefs().AutoClueFreeform = autoFreeform;
    }
}

void WriteRegistry()
{
    // The preferences dialog applies its current values before this once it exists.
    if (MainFm)
        MainFm->RememberWindowRect();
    // A settings file that could not be parsed is written over with the values below, so a
    // damaged file does not keep the preferences from being saved ever again. A file that
    // cannot be written stays as it is, silently.
    TRegistryKey key;
    // A minimised window is stored as normal, also one minimised from the maximised state.
    int state = 0;
    if (MainFm && MainFm->isMaximized() && !MainFm->isMinimized())
        state = 2;
    key.WriteInteger(QStringLiteral("Top"), Doc().window().Top);
    key.WriteInteger(QStringLiteral("Left"), Doc().window().Left);
    key.WriteInteger(QStringLiteral("Width"), Doc().window().Width);
    key.WriteInteger(QStringLiteral("Height"), Doc().window().Height);
    key.WriteInteger(QStringLiteral("WindowState"), state);
    key.WriteInteger(QStringLiteral("View"), Doc().view().View);
    key.WriteInteger(QStringLiteral("NotebookPage"), MainFm ? MainFm->ActiveNotebookPage() : 0);
    key.WriteString(QStringLiteral("PencilFont"), Doc().prefs().PencilFont);
    key.WriteInteger(QStringLiteral("PencilSize"), Doc().prefs().PencilSize);
    key.WriteInteger(QStringLiteral("PencilColor"), Doc().prefs().PencilColor);
    key.WriteBool(QStringLiteral("PencilThemeColor"), Doc().prefs().PencilThemeColor);
    key.WriteBool(QStringLiteral("PencilThemeBold"), Doc().prefs().PencilThemeBold);
    key.WriteBool(QStringLiteral("PencilHideAnswer"), Doc().prefs().PencilHideAnswer);
    key.WriteBool(QStringLiteral("SetupLoose"), SetupLoose);
    key.WriteBool(QStringLiteral("SetupTight"), SetupTight);
    key.WriteInteger(QStringLiteral("DesktopColor"), Doc().prefs().DesktopColor);
    key.WriteInteger(QStringLiteral("ColorScheme"), Doc().prefs().ColorScheme);
    key.WriteInteger(QStringLiteral("RemovedCellColor"), Doc().prefs().PageColor);
    key.WriteInteger(QStringLiteral("EditTextSize"), Doc().prefs().EditTextSize);
    key.WriteBool(QStringLiteral("AutoPatternNotice"), Doc().prefs().AutoPatternNotice);
    key.WriteBool(QStringLiteral("AutoClue"), Doc().prefs().AutoClueSymmetrical);
    key.WriteBool(QStringLiteral("AutoClueSymmetrical"), Doc().prefs().AutoClueSymmetrical);
    key.WriteBool(QStringLiteral("AutoClueFreeform"), Doc().prefs().AutoClueFreeform);
    key.Flush();
}
