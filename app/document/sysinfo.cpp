// Details of the computer and its user, from the system and the Linux /proc texts.
#include "sysinfo.h"

#include "alphabet.h"
#include "document.h"
#include "preferences.h"
#include "procinfo.h"
#include "webtext.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// A value of /proc/meminfo in kB, -1 when missing.
qint64 memInfoValue(const QByteArray &info, const char *key)
{
    // Each line looks like "MemTotal:   16318480 kB". Collapsing the blanks and splitting gives
    // "MemTotal:", "16318480" and "kB", so the second part is the value. The key carries its
    // colon, so "MemTotal:" cannot match a longer key that starts the same way.
    for (const QByteArray &line : info.split('\n'))
        if (line.startsWith(key)) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2)
                return parts[1].toLongLong();
        }
    return -1;
}

QByteArray readProcFile(const char *name)
{
    // A missing or unreadable file gives an empty array, which the parsers below turn into 0.
    QFile f{QString::fromLatin1(name)};
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

QString GetWindowsVersionName()
{
    // The name of this system, then its kernel as the "service pack" and its build number.
    const QString kernel = QSysInfo::kernelVersion();
    // The build is the number ExtractDigitRun takes from the kernel text, 0 when none is found.
    const int build = ExtractDigitRun(kernel).toInt();
    return QSysInfo::prettyProductName() +
           QString::asprintf(", \"%s\", Build %d", qPrintable(QSysInfo::kernelType() + " " + kernel), build);
}

bool IsWorkstation() { return true; }

int MemoryLoadFromMeminfo(const QByteArray &meminfo)
{
    // For example, 16000000 kB in total with 4000000 available gives 12000000 * 100 / 16000000 =
    // 75 percent. Any value that is missing, negative or above the total gives 0.
    const qint64 total = memInfoValue(meminfo, "MemTotal:");
    const qint64 available = memInfoValue(meminfo, "MemAvailable:");
    if (total <= 0 || available < 0 || available > total)
        return 0;
    return int((total - available) * 100 / total);
}

qint64 UptimeFromProcUptime(const QByteArray &uptime)
{
    bool ok = false;
    // The first field of "12345.67 54321.00" is the time since boot, truncated here to 12345
    // seconds. Text that is not a number, or a value that is not positive, gives 0.
    const double seconds = uptime.split(' ').value(0).trimmed().toDouble(&ok);
    return ok && seconds > 0 ? qint64(seconds) : 0;
}

int GetMemoryLoad() { return MemoryLoadFromMeminfo(readProcFile("/proc/meminfo")); }

qint64 GetUptimeSeconds() { return UptimeFromProcUptime(readProcFile("/proc/uptime")); }

QString FormatUptime()
{
    const qint64 s = GetUptimeSeconds();
    // For example, 200000 s gives 2 days, 27200 / 3600 = 7 hours and 2000 / 60 = 33 minutes.
    return QString::asprintf("%d days, %d hours, %d minutes", int(s / 86400), int(s % 86400 / 3600),
                             int(s % 3600 / 60));
}

QString GetWindowsUserName()
{
    // The account name from the password database comes first; the USER variable is used only when
    // there is no entry or no name.
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString GetUserInstallName() { return SanitizeName(GetWindowsUserName() + Doc().prefs().InstallNumber); }
