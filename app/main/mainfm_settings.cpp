// The settings store: the main window's readers of the program key and of the first-run file
// trv.ini, and the preference values that the preferences dialog reads and writes.
#include "mainfm.h"

#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "layoutsettings.h"
#include "namevaluelines.h"
#include "paths.h"
#include "preferences.h"
#include "prefsstore.h"
#include "registry.h"
#include "valuetext.h"
#include "viewstate.h"
#include "windowstate.h"
#include "windowview.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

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

/** One value of the program key and of the first-run list: what the built-in first-run list
 *  holds, how both readers take it, and what is written. The readers take the values in batches,
 *  with the window's own work between them (see the two loaders). */
struct TPreferenceKey {
    enum TType { Integer, Flag, Text };
    const char *Name;
    TType Type;
    int Batch; // which batch the loaders read it in, 1 to 5, in order; 0: never read
    /** The built-in first-run text (given the first-run window size); null: not in the list. */
    std::function<QString(QSize)> FirstRun;
    /** A missing integer or flag reads as this; an integer without it keeps its current value.
     *  A first-run flag is "T" for true when this is false, anything but "F" when it is true. */
    std::optional<int> Missing;
    /** The value written; null: not written. The window is null before it exists. */
    std::function<QVariant(TMainFm *)> Get;
    /** Takes a value read; null: not read. */
    std::function<void(TMainFm *, const QVariant &)> Set;
    /** A first-run key read instead when this one is empty. */
    const char *FirstRunFallback = nullptr;

    static const std::vector<TPreferenceKey> &All();
};

namespace {

std::function<QString(QSize)> firstRunText(const QString &text)
{
    return [text](QSize) { return text; };
}

// A preference value of the document: the first-run text and the missing flag are its start-up
// value, unless the row says otherwise.
template <typename T>
TPreferenceKey prefKey(const char *name, TPreferenceKey::TType type, int batch, T TPreferences::*member)
{
    const TPreferences factory;
    TPreferenceKey key{name, type, batch, {}, {}, {}, {}};
    if constexpr (std::is_same_v<T, bool>) {
        key.FirstRun = firstRunText(factory.*member ? QStringLiteral("T") : QStringLiteral("F"));
        key.Missing = factory.*member;
    } else if constexpr (std::is_same_v<T, QString>) {
        key.FirstRun = firstRunText(factory.*member);
    } else {
        key.FirstRun = firstRunText(QString::number(factory.*member));
    }
    key.Get = [member](TMainFm *) { return QVariant::fromValue(Doc().prefs().*member); };
    key.Set = [member](TMainFm *, const QVariant &v) { Doc().prefs().*member = v.value<T>(); };
    return key;
}

// A side of the window's rectangle: kept when missing; a first run starts from the window's
// start-up value.
TPreferenceKey rectKey(const char *name, int TWindowState::*member)
{
    return {name,
            TPreferenceKey::Integer,
            1,
            firstRunText(QString::number(TWindowState{}.*member)),
            {},
            [member](TMainFm *) { return QVariant(Doc().window().*member); },
            [member](TMainFm *, const QVariant &v) { Doc().window().*member = v.toInt(); }};
}

TPreferenceKey setupKey(const char *name, bool *flag)
{
    return {name,
            TPreferenceKey::Flag,
            4,
            firstRunText(QStringLiteral("F")),
            0,
            [flag](TMainFm *) { return QVariant(*flag); },
            [flag](TMainFm *, const QVariant &v) { *flag = v.toBool(); }};
}

} // namespace

const std::vector<TPreferenceKey> &TPreferenceKey::All()
{
    using K = TPreferenceKey;
    static const std::vector<K> keys = [] {
        std::vector<K> k;
        k.push_back(rectKey("Top", &TWindowState::Top));
        k.push_back(rectKey("Left", &TWindowState::Left));
        // The first-run size follows the screen.
        k.push_back(rectKey("Width", &TWindowState::Width));
        k.back().FirstRun = [](QSize size) { return QString::number(size.width()); };
        k.push_back(rectKey("Height", &TWindowState::Height));
        k.back().FirstRun = [](QSize size) { return QString::number(size.height()); };
        // A minimised window is stored as normal, also one minimised from the maximised state.
        k.push_back({"WindowState", K::Integer, 2, firstRunText(QStringLiteral("0")), 2,
                     [](TMainFm *fm) { return QVariant(fm && fm->isMaximized() && !fm->isMinimized() ? 2 : 0); },
                     [](TMainFm *fm, const QVariant &v) { fm->ApplyWindowState(v.toInt()); }});
        k.push_back({"View", K::Integer, 2, firstRunText(QStringLiteral("0")), vmPenciled,
                     [](TMainFm *) { return QVariant(Doc().view().View); },
                     [](TMainFm *, const QVariant &v) { Doc().view().View = v.toInt(); }});
        k.push_back({"NotebookPage", K::Integer, 0, {}, {},
                     [](TMainFm *fm) { return QVariant(fm ? fm->ActiveNotebookPage() : 0); }, {}});
        k.push_back(prefKey("PencilFont", K::Text, 3, &TPreferences::PencilFont));
        k.back().Set = [](TMainFm *fm, const QVariant &v) { fm->ChoosePencilFont(v.toString()); };
        k.push_back(prefKey("PencilSize", K::Integer, 3, &TPreferences::PencilSize));
        k.push_back(prefKey("PencilColor", K::Integer, 3, &TPreferences::PencilColor));
        k.push_back(prefKey("DesktopColor", K::Integer, 3, &TPreferences::DesktopColor));
        k.push_back(prefKey("ColorScheme", K::Integer, 3, &TPreferences::ColorScheme));
        k.back().Missing = TPreferences{}.ColorScheme;
        k.back().Set = [](TMainFm *fm, const QVariant &v) { fm->ApplyColorScheme(v.toInt()); };
        // The block colour of the first-run list is not read; the page colour is written under
        // the removed-cell colour's name and not read either.
        k.push_back({"BlockedCellColor", K::Integer, 0, firstRunText(QStringLiteral("0")), {}, {}, {}});
        k.push_back(prefKey("RemovedCellColor", K::Integer, 0, &TPreferences::PageColor));
        k.back().Set = nullptr;
        k.push_back(setupKey("SetupLoose", &WindowView().SetupLoose));
        k.push_back(setupKey("SetupTight", &WindowView().SetupTight));
        k.push_back(prefKey("EditTextSize", K::Integer, 5, &TPreferences::EditTextSize));
        // A first run shows theme words in the penciled grid in colour and bold, where a program
        // key without these values shows them plain.
        k.push_back(prefKey("PencilThemeColor", K::Flag, 5, &TPreferences::PencilThemeColor));
        k.back().FirstRun = firstRunText(QStringLiteral("T"));
        k.push_back(prefKey("PencilThemeBold", K::Flag, 5, &TPreferences::PencilThemeBold));
        k.back().FirstRun = firstRunText(QStringLiteral("T"));
        k.push_back(prefKey("PencilHideAnswer", K::Flag, 5, &TPreferences::PencilHideAnswer));
        k.push_back(prefKey("AutoPatternNotice", K::Flag, 5, &TPreferences::AutoPatternNotice));
        // The older name of the symmetrical puzzles' automatic clues, still written for it.
        k.push_back(prefKey("AutoClue", K::Flag, 0, &TPreferences::AutoClueSymmetrical));
        k.back().Set = nullptr;
        k.push_back(prefKey("AutoClueSymmetrical", K::Flag, 5, &TPreferences::AutoClueSymmetrical));
        k.back().FirstRunFallback = "AutoClue";
        k.back().Set = [](TMainFm *fm, const QVariant &v) {
            if (fm)
                fm->SetAutoClueSymmetrical(v.toBool());
            else
                Doc().prefs().AutoClueSymmetrical = v.toBool();
        };
        k.push_back(prefKey("AutoClueFreeform", K::Flag, 5, &TPreferences::AutoClueFreeform));
        k.back().Set = [](TMainFm *fm, const QVariant &v) {
            if (fm)
                fm->SetAutoClueFreeform(v.toBool());
            else
                Doc().prefs().AutoClueFreeform = v.toBool();
        };
        return k;
    }();
    return keys;
}

namespace {

// The values of one batch from the program key.
void readProgramKey(const TRegistryKey &key, int batch, TMainFm *fm)
{
    for (const TPreferenceKey &k : TPreferenceKey::All()) {
        if (k.Batch != batch || !k.Set)
            continue;
        const QString name = QString::fromLatin1(k.Name);
        switch (k.Type) {
        case TPreferenceKey::Integer:
            k.Set(fm, key.ReadInteger(name, k.Missing ? *k.Missing : k.Get(fm).toInt()));
            break;
        case TPreferenceKey::Flag: k.Set(fm, key.ReadBool(name, k.Missing.value_or(0) != 0)); break;
        case TPreferenceKey::Text: {
            QString text;
            if (key.ReadString(name, &text))
                k.Set(fm, text);
            break;
        }
        }
    }
}

// The values of one batch from a first-run list, integers or flags or both.
void readFirstRunList(const TNameValueLines &list, int batch, TMainFm *fm, bool flags, bool others,
                      bool *conversionError)
{
    for (const TPreferenceKey &k : TPreferenceKey::All()) {
        if (k.Batch != batch || !k.Set || (k.Type == TPreferenceKey::Flag ? !flags : !others))
            continue;
        switch (k.Type) {
        case TPreferenceKey::Integer:
            k.Set(fm, iniInteger(list, k.Name, k.Missing ? *k.Missing : k.Get(fm).toInt(), conversionError));
            break;
        case TPreferenceKey::Flag: {
            QString text = list.Value(QString::fromLatin1(k.Name));
            if (text.isEmpty() && k.FirstRunFallback)
                text = list.Value(QString::fromLatin1(k.FirstRunFallback));
            k.Set(fm, k.Missing.value_or(0) ? text != QLatin1String("F") : text == QLatin1String("T"));
            break;
        }
        case TPreferenceKey::Text: k.Set(fm, list.Value(QString::fromLatin1(k.Name))); break;
        }
    }
}

} // namespace

TNameValueLines BuiltInFirstRunDefaults(int screenWidth, int screenHeight)
{
    const QSize size = TMainFm::FirstRunWindowSize(QSize(screenWidth, screenHeight));
    TNameValueLines list;
    for (const TPreferenceKey &k : TPreferenceKey::All())
        if (k.FirstRun)
            list.Add(QString::fromLatin1(k.Name), k.FirstRun(size));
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
    readProgramKey(key, 1, this);
    ClampWindowRect();
    readProgramKey(key, 2, this);
    ShowNotebookPage(0);
    readProgramKey(key, 3, this);
    Doc().prefs().DesktopColor = Doc().prefs().ColorScheme;
    readProgramKey(key, 4, this);
    if (!WindowView().SetupLoose && !WindowView().SetupTight)
        MaximizeOnSmallScreen();
    if (windowState() == Qt::WindowNoState)
        RestoreRememberedRect();
    readProgramKey(key, 5, this);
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
    readFirstRunList(list, 1, this, true, true, &conversionError);
    ClampWindowRect();
    readFirstRunList(list, 2, this, true, true, &conversionError);
    ShowNotebookPage(0);
    readFirstRunList(list, 3, this, true, true, &conversionError);
    readFirstRunList(list, 4, this, true, true, &conversionError);
    if (!WindowView().SetupLoose && !WindowView().SetupTight)
        MaximizeOnSmallScreen();
    if (windowState() == Qt::WindowNoState)
        RestoreRememberedRect();
    readFirstRunList(list, 5, this, false, true, &conversionError);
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
    Doc().controls().WordBankCB = stored; // a new puzzle starts with the stored choice
    if (stored != WordBankCB->isChecked()) {
        // The click this causes only clears the flag.
        Doc().status().IgnoreWordBankCBClick = true;
        WordBankCB->setChecked(stored);
    }
}

void ReadPreferenceFlags(const TNameValueLines &list)
{
    bool conversionError = false;
    readFirstRunList(list, 5, Forms().MainFm, true, false, &conversionError);
}

void WriteRegistry()
{
    // The preferences dialog applies its current values before this once it exists.
    if (Forms().MainFm)
        Forms().MainFm->RememberWindowRect();
    // A settings file that could not be parsed is written over with the values below, so a
    // damaged file does not keep the preferences from being saved ever again. A file that
    // cannot be written stays as it is, silently.
    TRegistryKey key;
    for (const TPreferenceKey &k : TPreferenceKey::All()) {
        if (!k.Get)
            continue;
        const QString name = QString::fromLatin1(k.Name);
        const QVariant value = k.Get(Forms().MainFm);
        switch (k.Type) {
        case TPreferenceKey::Integer: key.WriteInteger(name, value.toInt()); break;
        case TPreferenceKey::Flag: key.WriteBool(name, value.toBool()); break;
        case TPreferenceKey::Text: key.WriteString(name, value.toString()); break;
        }
    }
    key.Flush();
}
