// The start folders of the file dialogs, the last folder of each kind of file and the names
// proposed for files made from the puzzle.
#include "filefolders.h"

#include "paths.h"
#include "registry.h"
#include "webtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace {

// The settings key under which each kind's last folder is stored, one value per TFileKind.
constexpr QLatin1StringView kFoldersKey("Folders");

// Compares cleaned absolute paths, so "/a/b/" and "/a/b" match; links are not resolved, so a
// folder that only links to the program folder does not count as it.
bool isProgramFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(GetProgramFolder()).absoluteFilePath());
}

// A folder worth starting in: it exists, holds no program files and no kernel pseudo files.
bool usableFolder(const QString &folder)
{
    // Each test must pass in turn; an empty name fails at once, before the file system is asked
    // anything.
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !isProgramFolder(folder) &&
           !IsPseudoFileSystemPath(folder);
}

bool underFolder(const QString &path, const QString &folder)
{
    // The added "/" keeps a sibling with the same prefix out: "/proc" holds "/proc/1" but not
    // "/processes".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

#ifdef __linux__
// The kernel's virtual filesystems, by their statfs magic numbers (linux/magic.h).
bool isPseudoFileSystemType(long type)
{
    // f_type may be signed or wider than 32 bits; keeping only the low 32 bits lets a value that
    // arrived sign-extended still match its case.
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
    case 0x9fa0ul:     // proc
    case 0x62656572ul: // sysfs
    case 0x1cd1ul:     // devpts
    case 0x64626720ul: // debugfs
    case 0x74726163ul: // tracefs
    case 0x73636673ul: // securityfs
    case 0x27e0ebul:   // cgroup
    case 0x63677270ul: // cgroup2
    case 0xcafe4a11ul: // bpf
    case 0x6165676cul: // pstore
    case 0x62656570ul: // configfs
    case 0xde5e81e4ul: // efivarfs
    case 0x65735543ul: // fusectl
    case 0x19800202ul: // mqueue
    case 0x42494e4dul: // binfmt_misc
        return true;
    default: return false;
    }
}
#endif

bool isUntitled(const QString &documentName)
{
    const QString name = documentName.trimmed();
    // Only the last path part is compared, so "/home/x/Untitled" counts as untitled while
    // "Untitled.puz" does not.
    return name.isEmpty() || QFileInfo(name).fileName() == QLatin1String("Untitled");
}

QString fileNameSafe(QString name)
{
    // Slashes, backslashes and control characters below 32 would split or break a path; each
    // becomes "_", e.g. "A/B" gives "A_B".
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    name = name.trimmed();
    // A name of dots alone would name a folder or a hidden file.
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.clear();
    return name;
}

// An unset hook gives an empty name, which isUntitled treats as untitled.
QString documentFileName() { return DocumentNameHooks.FileName ? DocumentNameHooks.FileName() : QString(); }

} // namespace

TDocumentNameHooks DocumentNameHooks;

// These names are the stored value names; renaming one would lose the folder remembered under the
// old name.
QString LastFolderValueName(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Puzzle: return QStringLiteral("Puzzle");
    case TFileKind::WordList: return QStringLiteral("WordList");
    case TFileKind::Pdf: return QStringLiteral("PDF");
    case TFileKind::Graphic: return QStringLiteral("Graphic");
    case TFileKind::Text: return QStringLiteral("Text");
    case TFileKind::WebPage: return QStringLiteral("WebPage");
    }
    return QString();
}

QString PuzzleFolder(const QString &documentName)
{
    // A web address or any other name with a scheme has no local folder to offer.
    if (isUntitled(documentName) || IsHttpUrl(documentName) || documentName.contains(QLatin1String("://")))
        return QString();
    const QFileInfo info(documentName);
    // A relative name depends on the working directory, so it gives no folder.
    if (info.isRelative())
        return QString();
    const QString folder = info.absolutePath();
    return usableFolder(folder) ? folder : QString();
}

QString StartFolder(TFileKind kind, const QString &documentName)
{
    const QString puzzle = PuzzleFolder(documentName);
    if (!puzzle.isEmpty())
        return puzzle;
    const TRegistryKey key(kFoldersKey);
    // The stored folder is checked again on each call, as it may have gone since it was
    // remembered.
    const QString last = key.ReadString(LastFolderValueName(kind), QString());
    if (usableFolder(last))
        return QDir::cleanPath(last);
    return GetDocumentsFolder();
}

bool IsPseudoFileSystemPath(const QString &path)
{
    // Web addresses and other scheme names are not local paths and never count as pseudo files.
    if (path.isEmpty() || IsHttpUrl(path) || path.contains(QLatin1String("://")))
        return false;
    const QFileInfo info(path);
    // Links are followed: /dev/fd leads into /proc.
    QString real = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path stands
    // in, so a new name under /proc still counts.
    if (real.isEmpty())
        real = QDir::cleanPath(info.absoluteFilePath());
    for (const char *folder : {"/proc", "/sys", "/dev"})
        if (underFolder(real, QLatin1String(folder)))
            return true;
#ifdef __linux__
    // The same filesystems mounted elsewhere: ask the nearest folder that exists.
    QString existing = real;
    // Walks up to the nearest folder that exists, as statfs needs an existing path; e.g.
    // /mnt/x/new/file asks /mnt/x when only that exists.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        // At the root absolutePath returns the path itself, which ends the walk.
        if (parent == existing)
            break;
        existing = parent;
    }
    struct statfs fs {};
    // A failing statfs leaves the answer false.
    if (!existing.isEmpty() && statfs(QFile::encodeName(existing).constData(), &fs) == 0)
        return isPseudoFileSystemType(long(fs.f_type));
#endif
    return false;
}

void RememberFolder(TFileKind kind, const QString &fileName)
{
    if (fileName.isEmpty() || IsHttpUrl(fileName))
        return;
    // Only where a file really is: a failed write leaves the remembered folder alone.
    if (!QFileInfo(fileName).isFile())
        return;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!usableFolder(folder))
        return;
    TRegistryKey key(kFoldersKey);
    // Writes only when the folder differs, so reading several files from one folder does not
    // rewrite the setting each time.
    if (key.ReadString(LastFolderValueName(kind), QString()) != folder)
        key.WriteString(LastFolderValueName(kind), folder);
}

QString PuzzleBaseName(const QString &documentName, const QString &title)
{
    if (!isUntitled(documentName)) {
        QString name = documentName.trimmed();
        // For an address, everything after the last "/" of StripQuery's result is kept, e.g.
        // ".../p/xword.puz" gives "xword.puz".
        if (IsHttpUrl(name) || name.contains(QLatin1String("://"))) {
            name = StripQuery(name);
            name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        }
        // completeBaseName drops only the last extension: "week.12.puz" gives "week.12"; a name
        // left empty after cleaning falls through to the title.
        const QString base = fileNameSafe(QFileInfo(name).completeBaseName());
        if (!base.isEmpty())
            return base;
    }
    const QString fromTitle = fileNameSafe(title);
    // The cleaned title must have more than 2 characters: "Ab" gives "Untitled", "Abc" is kept.
    return fromTitle.size() > 2 ? fromTitle : QStringLiteral("Untitled");
}

QString ProposedFileName(TFileKind kind, const QString &documentName, const QString &extension,
                         const QString &title)
{
    // QDir::filePath joins the start folder and the name with one separator.
    return QDir(StartFolder(kind, documentName)).filePath(PuzzleBaseName(documentName, title) + extension);
}

QString ProposedDocumentFileName(TFileKind kind, const QString &extension)
{
    return ProposedFileName(kind, documentFileName(), extension,
                            DocumentNameHooks.Title ? DocumentNameHooks.Title() : QString());
}
