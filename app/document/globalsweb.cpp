// Paths of the program's folders and files, details of the computer for support messages, and
// the text helpers and the form post of the web features.
#include "globals.h"

#include "alphabet.h"
#include "cp1252.h"
#include "document.h"
#include "notices.h"
#include "preferences.h"
#include "procinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// When this is not empty, GetProgramFolder returns it in place of the located folder; it is set
// only through SetProgramFolderForTesting.
QString g_programFolderOverride;

// Removes the control characters and blanks at both ends.
QString trimControls(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= ' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= ' ')
        --e;
    return text.mid(b, e - b);
}

// A value of /proc/meminfo in kB, -1 when missing.
qint64 memInfoValue(const QByteArray &info, const char *key)
{
    // The first line starting with the key is used, with runs of blanks collapsed. Example:
    // "MemTotal:   16 kB" gives 16. An unreadable number gives 0, not −1.
    for (const QByteArray &line : info.split('\n'))
        if (line.startsWith(key)) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2)
                return parts[1].toLongLong();
        }
    return -1;
}

// A file that cannot be opened gives empty data, which the parsers below turn into 0.
QByteArray readProcFile(const char *name)
{
    QFile f{QString::fromLatin1(name)};
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// ---- Paths and files --------------------------------------------------------------------------

QString GetProgramFolder()
{
    // The override gets the same trailing slash as the located folder.
    if (!g_programFolderOverride.isEmpty())
        return AddBackslash(g_programFolderOverride);
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    // The files the program ships lie beside it in the build tree; installed, the program is
    // <prefix>/bin/trv_800 and they are in <prefix>/share/tarvel.
    if (!QFileInfo(dir + QStringLiteral("/ZEDAVIV")).isDir()) {
        const QString shared = QDir::cleanPath(dir + QStringLiteral("/../share/tarvel"));
        if (QFileInfo(shared + QStringLiteral("/ZEDAVIV")).isDir())
            dir = shared;
    }
    // The trailing '/' lets callers append file names directly, as ReadDistributedVia does.
    return AddBackslash(dir);
}

void SetProgramFolderForTesting(const QString &folder) { g_programFolderOverride = folder; }

// Only the four numbers handled here map to Qt standard locations; any other number gives an empty
// string.
QString GetSpecialFolderPath(int csidl)
{
    switch (csidl) {
    case 5: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 26: return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case 28: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case 35: {
        // The system-wide entries follow the user's own in the list of data folders.
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // With fewer than two data folders there is no system-wide entry, and GetCommonAppDataPath
        // then falls back to the generic config location.
        return all.size() > 1 ? all.last() : QString();
    }
    default: return {};
    }
}

QString GetMyDocumentsPath() { return GetSpecialFolderPath(5); }

QString GetDocumentsFolder()
{
    // The desktop's documents folder when it is there, else the home folder: the user's files
    // never start out in the program folder, and a dialog never in a folder that is missing.
    const QString docs = GetMyDocumentsPath();
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return QDir::cleanPath(docs);
    const QString home = QDir::homePath();
    return QFileInfo(home).isDir() ? QDir::cleanPath(home) : QDir::rootPath();
}

QString GetCommonAppDataPath()
{
    const QString common = GetSpecialFolderPath(35);
    return common.isEmpty() ? GetSpecialFolderPath(26) : common;
}

// Creates the folder and its parents on each call; the path is returned even when creation fails.
QString GetUserDataFolder()
{
    const QString local = GetSpecialFolderPath(28);
    if (local.isEmpty())
        return {};
    const QString folder = local + "/Halvard Inc/Tarvel";
    QDir().mkpath(folder); // failures are ignored: the caller finds the folder missing
    return folder;
}

// An existing folder is returned as it is. A missing one is created only when create is true, and
// an empty string means the folder is absent.
QString GetCommonDataFolder(bool create)
{
    const QString common = GetCommonAppDataPath();
    if (common.isEmpty())
        return {};
    const QString folder = common + "/Tarvel";
    if (QFileInfo(folder).isDir() || (create && QDir().mkpath(folder)))
        return folder;
    return {};
}

// An empty result means there is no folder, so callers must check it before opening the file.
QString GetIniFileName(bool create)
{
    const QString folder = GetCommonDataFolder(create);
    return folder.isEmpty() ? QString() : folder + "/trv.ini";
}

// Opening and reading failures return distinct fixed texts. Otherwise only the first line is used,
// cut to 80 characters, with every character other than ASCII letters, digits, blank, comma, '-',
// '.' and '/' turned into '_'.
QString ReadDistributedVia()
{
    QFile file(GetProgramFolder() + "DistributedVia");
    if (!file.exists())
        file.setFileName(GetProgramFolder() + "DistributedVia.txt");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Open Error");
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Read Error");
    const QList<QByteArray> lines = Cp1252::splitLines(data);
    QString line = lines.isEmpty() ? QString() : Cp1252::toUnicode(lines.first()).left(80);
    for (QChar &c : line)
        if (!(IsAsciiLetter(c) || IsDigitChar(c) || c == ' ' || c == ',' || c == '-' || c == '.' || c == '/'))
            c = '_';
    return line;
}

QString FormatStampDate(int year, int month, int day)
{
    return QString::asprintf("%4d-%2d-%2d", year, month, day).replace(' ', '0');
}

// Pads with spaces and then turns them into zeros: (9, 5, 0) gives " 9: 5: 0", which becomes
// "09:05:00". FormatStampDate pads the same way.
QString FormatStampTime(int hour, int minute, int second)
{
    return QString::asprintf("%2d:%2d:%2d", hour, minute, second).replace(' ', '0');
}

// Uses the local time of the last modification. A missing file, or one without a valid time, gives
// "InvalidFileAge".
QString FileAgeStamp(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    if (!stamp.isValid())
        return QStringLiteral("InvalidFileAge");
    const QDate d = stamp.date();
    const QTime t = stamp.time();
    return FormatStampDate(d.year(), d.month(), d.day()) + "_" +
           FormatStampTime(t.hour(), t.minute(), t.second());
}

// ---- System details ---------------------------------------------------------------------------

QString GetWindowsVersionName()
{
    // The name of this system, then its kernel as the "service pack" and its build number.
    const QString kernel = QSysInfo::kernelVersion();
    // The build number is the digit run ExtractDigitRun takes from the kernel version, or 0 when
    // that cannot be read.
    const int build = ExtractDigitRun(kernel).toInt();
    return QSysInfo::prettyProductName() +
           QString::asprintf(", \"%s\", Build %d", qPrintable(QSysInfo::kernelType() + " " + kernel), build);
}

// Returns true on every call.
bool IsWorkstation() { return true; }

// The percentage of memory in use, truncated. Example: a total of 8000000 kB with 2000000
// available gives 75. Missing or inconsistent values give 0.
int MemoryLoadFromMeminfo(const QByteArray &meminfo)
{
    const qint64 total = memInfoValue(meminfo, "MemTotal:");
    const qint64 available = memInfoValue(meminfo, "MemAvailable:");
    if (total <= 0 || available < 0 || available > total)
        return 0;
    return int((total - available) * 100 / total);
}

// The first field of /proc/uptime in whole seconds, with the fraction dropped. An unreadable or
// non-positive value gives 0.
qint64 UptimeFromProcUptime(const QByteArray &uptime)
{
    bool ok = false;
    const double seconds = uptime.split(' ').value(0).trimmed().toDouble(&ok);
    return ok && seconds > 0 ? qint64(seconds) : 0;
}

int GetMemoryLoad() { return MemoryLoadFromMeminfo(readProcFile("/proc/meminfo")); }

qint64 GetUptimeSeconds() { return UptimeFromProcUptime(readProcFile("/proc/uptime")); }

// Example: 90061 seconds give "1 days, 1 hours, 1 minutes"; remaining seconds are dropped.
QString FormatUptime()
{
    const qint64 s = GetUptimeSeconds();
    return QString::asprintf("%d days, %d hours, %d minutes", int(s / 86400), int(s % 86400 / 3600),
                             int(s % 3600 / 60));
}

// Uses the password database entry of the current user, then the USER environment variable, which
// may be empty.
QString GetWindowsUserName()
{
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString GetUserInstallName() { return SanitizeName(GetWindowsUserName() + Doc().prefs().InstallNumber); }

// ---- Text for the web -------------------------------------------------------------------------

QString SanitizeName(const QString &text)
{
    // Keeps ASCII letters, digits, '-' and '_', upper-casing the first character of each part and
    // lower-casing the rest. A part starts at the beginning, after a dropped character, or after
    // '-' or '_'. Example: "my puzzle-box 2" gives "MyPuzzle-Box2". Scanning stops at a dropped
    // character once the result exceeds 45 characters, or as soon as it exceeds 60; an empty
    // result becomes "NoName".
    QString result;
    bool partStart = true;
    for (QChar c : text) {
        if (IsAsciiLetter(c) || IsDigitChar(c) || c == '-' || c == '_') {
            result.append(partStart ? UpperCaseChar(c) : LowerCaseChar(c));
            partStart = c == '-' || c == '_';
        } else {
            if (result.size() > 45)
                break;
            partStart = true;
        }
        if (result.size() > 60)
            break;
    }
    return result.isEmpty() ? QStringLiteral("NoName") : result;
}

bool IsValidEmail(const QString &text)
{
    int ats = 0;
    bool nameSeen = false, dotSeen = false, domainSeen = false, endingSeen = false;
    for (QChar c : text) {
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32); // plain ASCII lower case
        const bool alnum = (c >= 'a' && c <= 'z') || IsDigitChar(c);
        if (c == '@')
            ++ats;
        else if (ats == 0)
            nameSeen = nameSeen || alnum;
        else if (c == '.')
            dotSeen = true;
        else if (alnum && !dotSeen)
            domainSeen = true;
        else if (alnum)
            endingSeen = true;
    }
    return ats == 1 && nameSeen && dotSeen && domainSeen && endingSeen;
}

// The low byte is written first, so 0x0000FF gives "#FF0000".
QString ColorToHtml(TColor colour)
{
    return QString::asprintf("#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QString StraightenQuotes(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u == 0x2018 || u == 0x2019) // Windows-1252 0x91, 0x92
            c = '\'';
        else if (u == 0x201C || u == 0x201D) // 0x93, 0x94
            c = '"';
    }
    return s;
}

// Appends to the list without clearing it. CR and LF each end a line, and empty lines are dropped,
// so "a\r\n\r\nb" adds "a" and "b".
void SplitLines(const QString &text, QStringList *list)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start)
                list->append(text.mid(start, i - start));
            start = i + 1;
        }
    }
}

// Every line, the last one included, is followed by '\n'; an empty list gives an empty string.
QString JoinLinesLf(const QStringList &list)
{
    QString s;
    for (const QString &line : list)
        s += line + '\n';
    return s;
}

QString StripQuery(const QString &url)
{
    const qsizetype q = url.indexOf('?');
    return q < 0 ? url : url.left(q);
}

void ReplaceChar(QString &text, QChar from, QChar to) { text.replace(from, to); }

namespace {

// Trims blanks and control characters at both ends, then writes characters below 32, those in
// kAlways, and "&=?" unless they are in alsoKept as %XX. Other characters, non-ASCII ones
// included, pass through unchanged. Example with UrlEncode: "a b&c" gives "a%20b%26c".
QString percentEncode(const QString &text, const QString &alsoKept)
{
    static const QString kAlways = QStringLiteral(" \"#%+<>");
    const QString trimmed = trimControls(text);
    QString out;
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        const bool encode = c.unicode() < 32 || kAlways.contains(c) ||
                            (QStringLiteral("&=?").contains(c) && !alsoKept.contains(c));
        if (encode)
            out += QString::asprintf("%%%02X", c.unicode());
        else
            out += c;
    }
    return out;
}

} // namespace

QString UrlEncode(const QString &text)
{
    // A value inside a query: "&", "=" and "?" would split it, so they are encoded too.
    return percentEncode(text, QString());
}

QString UrlEncodeAddress(const QString &text)
{
    // A whole address keeps the separators of its query.
    return percentEncode(text, QStringLiteral("&=?"));
}

// Decodes the reply as Windows-1252 and takes the trimmed value of the first line whose key before
// '=' is "Error" in any case; it returns an empty string when there is none.
QString ReplyErrorText(const QByteArray &reply)
{
    QStringList lines;
    SplitLines(Cp1252::toUnicode(reply), &lines);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && line.left(eq).trimmed().compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// The "..." is added after max characters, so the result can be up to three characters longer than
// max.
QString ShortenServerText(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    return text.left(max) + QStringLiteral("...");
}

QString HostingAdText()
{
    return QStringLiteral("Tarvel comes with free hosting of your interactive puzzles at the "
                          "Sandeck web site.");
}

// Upper-cases the trimmed text's ASCII letters in its Windows-1252 bytes, so letter case does not
// change the result. The bytes are walked from last to first, keeping a rotated sum and a rotated
// XOR. These are combined with the number (0 when it is not an integer) and a fixed constant, and
// the top bit is cleared so the decimal result is never negative.
QString MakeHostingPassword(const QString &text, const QString &numberText)
{
    QByteArray bytes = Cp1252::fromUnicode(trimControls(text));
    for (char &c : bytes)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32); // plain ASCII upper case
    bool ok = false;
    const quint32 number = quint32(numberText.trimmed().toInt(&ok));
    quint32 a = 0, b = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const quint32 c = static_cast<unsigned char>(bytes[i]);
        a += c;
        a = (a << 1) | (a >> 31);
        b ^= c;
        b = (b >> 1) | (b << 31);
    }
    const quint32 key = 0x3A91D07Eu;
    return QString::number((a ^ b ^ (ok ? number : 0u) ^ key) & 0x7FFFFFFFu);
}

QString FormatId1(qint64 number) { return QString::number(number - 63517094); }
