// The program's folders and files, file and web names, and the confirmed saving of a list.
#include "paths.h"

#include "alphabet.h"
#include "cp1252.h"
#include "notices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The folder GetProgramFolder reports in place of the program's own (set by tests).
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

bool EngineDictionaryPresent()
{
    for (int length = 1; length <= 17; ++length) {
        const QString number = QStringLiteral("%1").arg(length, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(QStringLiteral("ZEDAVIV/E.P") + number) &&
            !QFile::exists(QStringLiteral("ZEDAVIV/D.P") + number))
            return false;
    }
    return true;
}

QString GetProgramFolder()
{
    if (const QString &folder = programFolderOverride(); !folder.isEmpty())
        return AddBackslash(folder);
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
    return AddBackslash(dir);
}

void SetProgramFolderForTesting(const QString &folder) { programFolderOverride() = folder; }

QString GetSpecialFolderPath(int csidl)
{
    switch (csidl) {
    case 5: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 26: return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case 28: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case 35: {
        // The system-wide entries follow the user's own in the list of data folders.
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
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

QString GetUserDataFolder()
{
    const QString local = GetSpecialFolderPath(28);
    if (local.isEmpty())
        return {};
    const QString folder = local + "/Halvard Inc/Tarvel";
    QDir().mkpath(folder); // failures are ignored: the caller finds the folder missing
    return folder;
}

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

QString GetIniFileName(bool create)
{
    const QString folder = GetCommonDataFolder(create);
    return folder.isEmpty() ? QString() : folder + "/trv.ini";
}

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

QString FormatStampTime(int hour, int minute, int second)
{
    return QString::asprintf("%2d:%2d:%2d", hour, minute, second).replace(' ', '0');
}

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

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

bool SaveListConfirmOverwrite(const QStringList &list, const QString &fileName, QString *error)
{
    if (QFileInfo::exists(fileName)) {
        if (!askYesNo("The file " + fileName + " already exists. " + "Is it okay to replace it?"))
            return false;
    }
    // Written beside the old file and swapped in at the end, so a failure keeps the old one.
    return Cp1252::writeTextLines(fileName, list, error);
}

bool IsHttpUrl(const QString &text) { return text.toLower().contains("http://"); }

QString UrlOrFileName(const QString &text) { return IsHttpUrl(text) ? text : QFileInfo(text).fileName(); }
