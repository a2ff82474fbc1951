// The puzzle file association (the menu entry, icon and MIME type of ".trv" files) and the probe
// whether the desktop data folders may be written (RegistryIsWritable).
//
// On this platform HKEY_CLASSES_ROOT is the freedesktop data folders. An installed program (the
// Debian package, or "cmake --install" into a prefix whose share/ folder is on $XDG_DATA_DIRS)
// has its system-wide entry "tarvel.desktop" with the MIME package and icons beside it, and writes
// nothing per user. Any other copy (a build tree, a prefix the desktop does not search) registers
// itself in the user's data folder ($XDG_DATA_HOME, ~/.local/share when unset) under a name of its
// own, "tarvel-local", so that it never hides the package's entry; and an entry this program
// wrote per user that names a program which is gone is removed on the next start.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

/** "application/x-tarvel-puzzle", the MIME type of a puzzle file (the "trvfile" class). */
QString TrvMimeType();
/** "Tarvel Puzzle File", the type's description. */
QString TrvMimeComment();
/** "*.trv", the file name pattern (the ".trv" key). */
QString TrvMimeGlob();

/** $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute. No trailing "/". */
QString XdgDataHome();
/** $XDG_DATA_DIRS (absolute entries only), or /usr/local/share and /usr/share when it is unset
 *  or names none. No trailing "/". */
QStringList XdgDataDirs();

/** The pixel sizes of the icon written per user (hicolor/NxN/apps). */
const QList<int> &TrvIconSizes();
/** The program's icon drawn at size x size pixels: a five by five crossword grid. */
QImage TrvIconImage(int size);

/** One argument of a desktop entry's Exec key as it stands in the file: "%" doubled, the whole
 *  in double quotes with '"', '`', '$' and '\' escaped by a backslash, then the string escapes
 *  of the file ('\' as "\\", newline "\n", tab "\t", carriage return "\r"). */
QString DesktopExecArgument(const QString &argument);
/** The shared-mime-info package text (UTF-8) whose type names the icon iconName. */
QByteArray TrvMimePackageText(const QString &iconName = QStringLiteral("tarvel"));

/** The program's place in the desktop: what it finds installed and what it writes per user. */
class TDesktopIntegration
{
public:
    struct Places {
        QString program;      // the running program, absolute
        QString dataHome;     // the user's data folder
        QStringList dataDirs; // the system-wide data folders
    };
    /** The running program, XdgDataHome() and XdgDataDirs(). */
    static Places CurrentPlaces();

    /** "tarvel-local": the base name of what a copy without system entry writes per user. */
    static QString LocalName();

    explicit TDesktopIntegration(Places places);

    /** The system-wide entry of this very program: <prefix>/share/applications/tarvel.desktop
     *  for a program <prefix>/bin/trv_800 whose <prefix>/share is one of the data folders; empty
     *  when there is none. */
    QString SystemEntry() const;

    QString UserEntryPath() const;       // <data home>/applications/tarvel-local.desktop
    QString UserMimePackagePath() const; // <data home>/mime/packages/tarvel-local.xml
    QStringList UserIconPaths() const;   // <data home>/icons/hicolor/NxN/apps/tarvel-local.png
    /** The per-user desktop entry (UTF-8): name, generic name, comment, categories, the
     *  program's real path in Exec and TryExec, its icon and the MIME type. */
    QByteArray UserEntryText() const;

    enum class TRegisterResult {
        SystemEntry,
        Written,
        NotWritable
    };
    /** Nothing when the program has a system entry; otherwise, when the user's data folder can
     *  be written, the MIME package, the icons in every size and the desktop entry, each written
     *  whole (one that cannot be written is skipped), then update-mime-database and
     *  update-desktop-database when installed. A rerun writes byte-identical files. */
    TRegisterResult Register() const;

    /** Removes what this program wrote per user and should not stay: an entry of its own whose
     *  program is missing, and the entry that older versions wrote under the package's name
     *  ("tarvel.desktop", which hid the package's entry), each with its MIME package and icons.
     *  Entries the user wrote are never touched. Gives the files removed. */
    QStringList RemoveStale() const;

private:
    Places m_places;
};

/** Writes, reads back and removes a probe file (text: the current date and time) in
 *  $XDG_DATA_HOME/applications and $XDG_DATA_HOME/mime/packages, creating the folders when
 *  missing; true only when both succeed (read text equals written text, and the probe is gone). */
bool TestRegistryWrite();
/** The result of TestRegistryWrite, computed once per run for each data folder (a changed
 *  XDG_DATA_HOME is probed anew). */
bool RegistryIsWritable();

/** Clears RegisterFileTypeOnClose and registers the running program (TDesktopIntegration::
 *  Register with the current places). */
void RegisterFileType();
