// The puzzle file association in freedesktop form: the system-wide entry of an installed program,
// or a shared-mime-info package, icons and a desktop entry of a name of its own in the user's data
// folder; the removal of stale per-user entries; and the probe whether that folder can be written.
#include "filetypes.h"

#include "cp1252.h"
#include "document.h"
#include "windowstate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace {

// The package's base name (its desktop entry, icon and MIME package are "tarvel.*").
const char *const kPackageName = "tarvel";
// How long each of update-mime-database and update-desktop-database may take to start and to run.
constexpr int kToolTimeoutMs = 10000;

/** The string escapes of a desktop entry value (Desktop Entry Specification, "Possible value
 *  types"): backslash, newline, tab and carriage return. */
QString escapeDesktopString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

/** The program of an Exec value: its first argument with the string escapes, the quoting and
 *  "%%" undone; nothing when the value breaks those rules. */
std::optional<QString> execProgram(const QString &value)
{
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            s += value[i];
            continue;
        }
        if (++i >= value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case 's': s += QLatin1Char(' '); break;
        case 'n': s += QLatin1Char('\n'); break;
        case 't': s += QLatin1Char('\t'); break;
        case 'r': s += QLatin1Char('\r'); break;
        case '\\': s += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }
    s = s.trimmed();
    QString program;
    if (s.startsWith(QLatin1Char('"'))) {
        qsizetype i = 1;
        for (; i < s.size() && s[i] != QLatin1Char('"'); ++i) {
            if (s[i] == QLatin1Char('\\')) {
                if (++i >= s.size())
                    return std::nullopt;
            }
            program += s[i];
        }
        if (i >= s.size())
            return std::nullopt;
    } else {
        program = s.section(QLatin1Char(' '), 0, 0);
    }
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return program;
}

/** The value of key in the [Desktop Entry] group of an entry's text (first match). */
QString entryValue(const QByteArray &entry, const QString &key)
{
    for (const QString &line : QString::fromUtf8(entry).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

QByteArray readAllOf(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    QByteArray bytes = f.readAll();
    *ok = f.error() == QFileDevice::NoError;
    return bytes;
}

/** Writes bytes as the whole file at path (its folder made when missing); false when it cannot.
 *  A failure leaves the old file as it was. */
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return Cp1252::writeFileSafely(path, bytes);
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/** Writes, reads back and removes a probe file in dir (made when missing). */
bool probeFolder(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    // A probe file beside the entries; the process id keeps two running programs apart.
    const QString path = dir + QStringLiteral("/.TestAdmin.%1.zqz").arg(QCoreApplication::applicationPid());
    const QByteArray written = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
    bool ok = false;
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ok = f.write(written) == written.size();
            ok = f.flush() && ok;
            f.close();
            ok = ok && f.error() == QFileDevice::NoError;
        }
    }
    if (ok) {
        bool readOk = false;
        const QByteArray read = readAllOf(path, &readOk);
        ok = readOk && read.trimmed() == written.trimmed();
    }
    // Removed in any case; a probe that stays counts as a failure.
    const bool existed = QFileInfo::exists(path);
    if (existed && !QFile::remove(path))
        ok = false;
    return ok && !QFileInfo::exists(path);
}

bool probeDataFolder(const QString &dataHome)
{
    // Both folders are probed, so that neither is left with a probe when the other fails.
    const bool applications = probeFolder(dataHome + QStringLiteral("/applications"));
    const bool packages = probeFolder(dataHome + QStringLiteral("/mime/packages"));
    return applications && packages;
}

bool dataFolderWritable(const QString &dataHome)
{
    static QMutex mutex;
    static QHash<QString, bool> results;
    QMutexLocker lock(&mutex);
    const auto it = results.constFind(dataHome);
    if (it != results.constEnd())
        return it.value();
    const bool writable = probeDataFolder(dataHome);
    results.insert(dataHome, writable);
    return writable;
}

/** Runs the named program with one argument when it is installed, within the time limit. */
void runTool(const QString &name, const QString &argument)
{
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty())
        return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(exe, {argument});
    if (!process.waitForStarted(kToolTimeoutMs))
        return;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

void updateDatabases(const QString &dataHome)
{
    runTool(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
    runTool(QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications"));
}

QString canonicalFolder(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical);
}

/** The entry that versions before the local name wrote per user, for a program and icon path:
 *  recognised by its exact text. */
QByteArray olderEntryText(const QString &programPath, const QString &iconPath)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\nType=Application\nName=Tarvel\n");
    text += QStringLiteral("Exec=") + DesktopExecArgument(programPath) + QStringLiteral(" %f\n");
    if (!iconPath.isEmpty())
        text += QStringLiteral("Icon=") + escapeDesktopString(iconPath) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nMimeType=%1;\n").arg(TrvMimeType());
    return text.toUtf8();
}

QString unescapeDesktopString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            switch (value[++i].unicode()) {
            case 's': out += QLatin1Char(' '); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            default: out += value[i]; break;
            }
        } else {
            out += value[i];
        }
    }
    return out;
}

/** Removes path when it is a file; true when it was removed. */
bool removeFile(const QString &path, QStringList *removed)
{
    if (!QFileInfo(path).isFile() || !QFile::remove(path))
        return false;
    removed->append(path);
    return true;
}

} // namespace

QString TrvMimeType() { return QStringLiteral("application/x-tarvel-puzzle"); }
QString TrvMimeComment() { return QStringLiteral("Tarvel Puzzle File"); }
QString TrvMimeGlob() { return QStringLiteral("*.trv"); }

QString XdgDataHome()
{
    QString dir = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        dir = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dir);
}

QStringList XdgDataDirs()
{
    QStringList dirs;
    for (const QString &dir : QFile::decodeName(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':')))
        if (!dir.isEmpty() && QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

const QList<int> &TrvIconSizes()
{
    static const QList<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QImage TrvIconImage(int size)
{
    // Drawn on a 64-unit square: a blue rounded frame, the white grid, seven blocks placed with
    // diagonal symmetry, and the grid lines.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x3f, 0x8f));
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 2, 2);
    const double cell = 10.8;
    const auto at = [cell](int i) { return 5.0 + i * cell; };
    painter.setBrush(Qt::black);
    const int blocks[][2] = {{4, 0}, {1, 1}, {3, 1}, {2, 2}, {1, 3}, {3, 3}, {0, 4}};
    for (const auto &b : blocks)
        painter.drawRect(QRectF(at(b[0]), at(b[1]), cell, cell));
    painter.setPen(QPen(Qt::black, 1.2));
    for (int i = 0; i <= 5; ++i) {
        painter.drawLine(QLineF(at(i), 5, at(i), 59));
        painter.drawLine(QLineF(5, at(i), 59, at(i)));
    }
    return image;
}

QString DesktopExecArgument(const QString &argument)
{
    // Field codes: a literal "%" is "%%". Quoting: the whole in double quotes, with '"', '`', '$'
    // and '\' preceded by a backslash. The string escapes of the file come last, because a reader
    // undoes them first (so a backslash becomes four, a dollar "\\$").
    QString quoted;
    quoted.reserve(argument.size() + 8);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case '%': quoted += QStringLiteral("%%"); break;
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += QLatin1Char('\\');
            quoted += c;
            break;
        default: quoted += c; break;
        }
    }
    quoted += QLatin1Char('"');
    return escapeDesktopString(quoted);
}

QByteArray TrvMimePackageText(const QString &iconName)
{
    // The ".trv" key (the glob) and the "trvfile" class (the type with its description); the
    // icon by name from the icon theme, like DefaultIcon.
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(TrvMimeType());
    text += QStringLiteral("    <comment>%1</comment>\n").arg(TrvMimeComment());
    text += QStringLiteral("    <icon name=\"%1\"/>\n").arg(iconName);
    text += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(TrvMimeGlob());
    text += QStringLiteral("  </mime-type>\n");
    text += QStringLiteral("</mime-info>\n");
    return text.toUtf8();
}

// ---- TDesktopIntegration ------------------------------------------------------------------------

TDesktopIntegration::Places TDesktopIntegration::CurrentPlaces()
{
    Places places;
    places.program = QCoreApplication::instance()
                         ? QCoreApplication::applicationFilePath()
                         : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    places.dataHome = XdgDataHome();
    places.dataDirs = XdgDataDirs();
    return places;
}

QString TDesktopIntegration::LocalName() { return QStringLiteral("tarvel-local"); }

TDesktopIntegration::TDesktopIntegration(Places places) : m_places(std::move(places))
{
    m_places.program = QFileInfo(m_places.program).absoluteFilePath();
    m_places.dataHome = QDir::cleanPath(m_places.dataHome);
}

QString TDesktopIntegration::SystemEntry() const
{
    // The program's own share/ folder: <prefix>/bin/trv_800 -> <prefix>/share.
    const QString share =
        canonicalFolder(QFileInfo(m_places.program).absolutePath() + QStringLiteral("/../share"));
    if (share.isEmpty())
        return {};
    for (const QString &dir : m_places.dataDirs) {
        if (canonicalFolder(dir) != share)
            continue;
        const QString entry =
            dir + QStringLiteral("/applications/") + QLatin1String(kPackageName) + QStringLiteral(".desktop");
        if (QFileInfo(entry).isFile())
            return entry;
    }
    return {};
}

QString TDesktopIntegration::UserEntryPath() const
{
    return m_places.dataHome + QStringLiteral("/applications/") + LocalName() + QStringLiteral(".desktop");
}

QString TDesktopIntegration::UserMimePackagePath() const
{
    return m_places.dataHome + QStringLiteral("/mime/packages/") + LocalName() + QStringLiteral(".xml");
}

QStringList TDesktopIntegration::UserIconPaths() const
{
    QStringList paths;
    for (int size : TrvIconSizes())
        paths << m_places.dataHome + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) + LocalName() +
                     QStringLiteral(".png");
    return paths;
}

QByteArray TDesktopIntegration::UserEntryText() const
{
    const QString folder = QFileInfo(m_places.program).absolutePath();
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Tarvel (local)\n");
    text += QStringLiteral("GenericName=Crossword Maker\n");
    text += QStringLiteral("Comment=Make crossword puzzles from your own words and clues (the copy in ") +
            escapeDesktopString(folder) + QStringLiteral(")\n");
    // "trvfile\shell\open\command": the quoted program path and the file. TryExec hides the
    // entry at once when the program is gone.
    text += QStringLiteral("TryExec=") + escapeDesktopString(m_places.program) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopExecArgument(m_places.program) + QStringLiteral(" %f\n");
    // "trvfile\DefaultIcon": the program's icon, by name from the user's icon theme folder.
    text += QStringLiteral("Icon=") + LocalName() + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Education;\n");
    text += QStringLiteral("Keywords=crossword;puzzle;words;clues;\n");
    text += QStringLiteral("MimeType=%1;\n").arg(TrvMimeType());
    return text.toUtf8();
}

TDesktopIntegration::TRegisterResult TDesktopIntegration::Register() const
{
    if (!SystemEntry().isEmpty())
        return TRegisterResult::SystemEntry;
    if (!dataFolderWritable(m_places.dataHome))
        return TRegisterResult::NotWritable;

    // ".trv" and "trvfile": the MIME package; then the icons, then the entry that names them.
    writeWhole(UserMimePackagePath(), TrvMimePackageText(LocalName()));
    const QStringList icons = UserIconPaths();
    for (qsizetype i = 0; i < icons.size(); ++i)
        writeWhole(icons[i], pngBytes(TrvIconImage(TrvIconSizes()[i])));
    writeWhole(UserEntryPath(), UserEntryText());
    updateDatabases(m_places.dataHome);
    return TRegisterResult::Written;
}

QStringList TDesktopIntegration::RemoveStale() const
{
    QStringList removed;
    bool ok = false;

    // An entry of the local name whose program is gone, with its MIME package and icons.
    const QByteArray local = readAllOf(UserEntryPath(), &ok);
    if (ok && entryValue(local, QStringLiteral("MimeType")) == TrvMimeType() + QLatin1Char(';')) {
        const auto program = execProgram(entryValue(local, QStringLiteral("Exec")));
        if (program && QDir::isAbsolutePath(*program) && !QFileInfo(*program).isFile()) {
            removeFile(UserEntryPath(), &removed);
            removeFile(UserMimePackagePath(), &removed);
            for (const QString &icon : UserIconPaths())
                removeFile(icon, &removed);
        }
    }

    // The entry older versions wrote under the package's name, recognised by its exact text: it
    // hides the package's own entry, and an entry of the local name replaces it where needed.
    const QString older = m_places.dataHome + QStringLiteral("/applications/") + QLatin1String(kPackageName) +
                          QStringLiteral(".desktop");
    const QByteArray olderText = readAllOf(older, &ok);
    if (ok) {
        const auto program = execProgram(entryValue(olderText, QStringLiteral("Exec")));
        const QString icon = unescapeDesktopString(entryValue(olderText, QStringLiteral("Icon")));
        if (program && QDir::isAbsolutePath(*program) && olderEntryText(*program, icon) == olderText) {
            removeFile(older, &removed);
            const QString olderPackage = m_places.dataHome + QStringLiteral("/mime/packages/") +
                                         QLatin1String(kPackageName) + QStringLiteral(".xml");
            bool packageOk = false;
            if (readAllOf(olderPackage, &packageOk) == TrvMimePackageText() && packageOk)
                removeFile(olderPackage, &removed);
            // Its icon was a copy in the user's icon folder.
            if (!icon.isEmpty() &&
                QDir::cleanPath(icon).startsWith(m_places.dataHome + QStringLiteral("/icons/")))
                removeFile(icon, &removed);
        }
    }

    if (!removed.isEmpty())
        updateDatabases(m_places.dataHome);
    return removed;
}

// ---- The probe and the close-time registration ------------------------------------------------

bool TestRegistryWrite() { return probeDataFolder(XdgDataHome()); }

bool RegistryIsWritable() { return dataFolderWritable(XdgDataHome()); }

void RegisterFileType()
{
    Doc().window().RegisterFileTypeOnClose = false;
    TDesktopIntegration(TDesktopIntegration::CurrentPlaces()).Register();
}
