// The puzzle file association in freedesktop form: nothing per user beside a system-wide entry,
// an entry of its own name for any other copy, stale entries removed; and the write probe.
#include "document.h"
#include "filetypes.h"
#include "initglobals.h"
#include "windowstate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

/** Saves an environment variable and puts it back (or unsets it) at the end of the scope. */
class EnvGuard
{
public:
    // Notes whether the variable exists before the test touches it, so the destructor can tell a
    // variable set to an empty value from one that was never set. The name is kept as a pointer,
    // not copied, so it must outlive the guard; the string literals passed here do.
    explicit EnvGuard(const char *name) : m_name(name), m_set(qEnvironmentVariableIsSet(name))
    {
        if (m_set)
            m_value = qgetenv(name);
    }
    // A variable that existed gets its saved bytes back, even when they were empty; one that did
    // not exist is removed again, whatever the test put there.
    ~EnvGuard()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // Not owned: points at the caller's string for the guard's whole life.
    const char *m_name;
    bool m_set;
    QByteArray m_value;
};

// A missing or unreadable file reads as an empty array, so a comparison with expected text fails
// instead of aborting the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/** Undoes an Exec value as the Desktop Entry Specification reads it: first the string escapes,
 *  then the quoting (arguments split at blanks; inside double quotes '\' before '"', '`', '$' or
 *  '\' stands for that character), then "%%" as "%" (other field codes are kept as they are).
 *  Nothing when the value breaks a rule. */
std::optional<QStringList> parseExec(const QString &value)
{
    // First pass: s receives the value with its string escapes resolved, for example "a\sb"
    // becomes "a b". Quoting is undone only afterwards, on s.
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            s += value[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the whole value is rejected.
        if (++i >= value.size())
            return std::nullopt;
        // Only these five letters may follow a backslash; "\q" or "\$" at this level rejects the
        // value.
        switch (value[i].unicode()) {
        case 's': s += QLatin1Char(' '); break;
        case 'n': s += QLatin1Char('\n'); break;
        case 't': s += QLatin1Char('\t'); break;
        case 'r': s += QLatin1Char('\r'); break;
        case '\\': s += QLatin1Char('\\'); break;
        default: return std::nullopt; // not a string escape
        }
    }
    // Characters an unquoted argument may not contain. A space is listed but never reaches the
    // check, because it ends the argument first; a tab or newline outside quotes does reject the
    // value.
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList args;
    qsizetype i = 0;
    // Second pass: splits s into arguments. Runs of spaces between arguments are skipped, so "a
    // b" gives two arguments, not three.
    while (i < s.size()) {
        if (s[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString arg;
        // Quoted argument: a backslash is dropped and the character after it kept, so the quoted
        // text a\$b gives a$b. A backslash before any other character rejects the value.
        if (s[i] == QLatin1Char('"')) {
            ++i;
            while (i < s.size() && s[i] != QLatin1Char('"')) {
                if (s[i] == QLatin1Char('\\')) {
                    if (++i >= s.size() || !QStringLiteral("\"`$\\").contains(s[i]))
                        return std::nullopt;
                } else if (QStringLiteral("`$").contains(s[i])) {
                    return std::nullopt; // must be escaped inside quotes
                }
                arg += s[i++];
            }
            // The loop ended at the end of s without finding the closing quote.
            if (i >= s.size())
                return std::nullopt; // unterminated
            ++i;
            // The closing quote must be followed by a space or the end, so "a"b is rejected and
            // quoted text never joins unquoted text in one argument.
            if (i < s.size() && s[i] != QLatin1Char(' '))
                return std::nullopt;
        } else {
            // Unquoted argument: runs to the next space. Any reserved character rejects it, so a
            // path such as /a;b only passes when quoted.
            while (i < s.size() && s[i] != QLatin1Char(' ')) {
                if (reserved.contains(s[i]))
                    return std::nullopt; // needs quoting
                arg += s[i++];
            }
        }
        // Field codes: "%%" is a literal "%"; a lone field code is an argument of its own.
        QString expanded;
        // Applies to every argument once its quoting is undone. "%%" collapses to one "%", so 50%%
        // gives 50%. Any other "%" is allowed only when the argument is exactly two characters,
        // such as %f; a%f or %fx is rejected.
        for (qsizetype k = 0; k < arg.size(); ++k) {
            if (arg[k] == QLatin1Char('%')) {
                // A "%" as the last character starts no field code and is rejected.
                if (k + 1 >= arg.size())
                    return std::nullopt;
                if (arg[k + 1] == QLatin1Char('%')) {
                    expanded += QLatin1Char('%');
                    ++k;
                    continue;
                }
                if (arg.size() != 2)
                    return std::nullopt;
            }
            expanded += arg[k];
        }
        // An empty quoted argument "" still adds an empty string to the list.
        args << expanded;
    }
    return args;
}

/** The value of key in the desktop entry text (first match). */
QString keyValue(const QByteArray &entry, const QString &key)
{
    // Matches "key=" at the start of a line, so Name does not match a GenericName line. Sections
    // are ignored and the first match wins. A missing key and an empty value both give an empty
    // string.
    for (const QString &line : QString::fromUtf8(entry).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

/** Runs desktop-file-validate on path; nothing when it is not installed, else (passed, output). */
std::optional<std::pair<bool, QString>> validateDesktopEntry(const QString &path)
{
    // Without the tool, callers skip the validation instead of failing.
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    // Merges stderr into stdout, so the output holds the tool's messages for the failure text and
    // for the "error:" search.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, {path});
    // Waits up to 10 s for the start and 20 s for the end. A timeout leaves finished false, which
    // counts as not passed.
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(20000);
    const QString output = QString::fromLocal8Bit(p.readAll());
    // Warnings alone do not fail: a pass needs a normal exit, exit code 0, and no "error:"
    // anywhere in the output.
    const bool passed = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                        !output.contains(QLatin1String("error:"));
    return std::make_pair(passed, output);
}

/** True when this process may write into a folder without write permission (root, or a
 *  capability that overrides permissions), so read-only folders cannot be tested. */
bool permissionsAreIgnored(const QString &scratch)
{
    // Takes the owner's write bit off a fresh folder and then tries to create a file in it. If the
    // open succeeds, permissions are not enforced for this process.
    const QString dir = scratch + QStringLiteral("/perm-check");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile f(dir + QStringLiteral("/x"));
    const bool wrote = f.open(QIODevice::WriteOnly);
    // Write permission is given back before the removal; otherwise the folder could not be emptied
    // and would be left in the scratch folder.
    f.close();
    QFile::remove(dir + QStringLiteral("/x"));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(dir).removeRecursively();
    return wrote;
}

// mkpath runs while the parent folders are still writable, so the folder exists before its write
// bits are removed for owner, group and others. Only this folder becomes read-only, not its
// parents.
void makeReadOnly(const QString &dir)
{
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// Every test gives back owner write permission once it is done, so the scratch folder can be
// removed at the end.
void makeWritable(const QString &dir)
{
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

/** Every file below dir, relative names sorted. */
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    // Hidden and System files are included, so a leftover dot-file or probe file would show up.
    // Only files are listed: empty folders made by a probe do not count.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // Sorted, so two listings compare equal regardless of the order the iterator visits entries.
    files.sort();
    return files;
}

class FileTypesTest : public ::testing::Test
{
protected:
    // Each test gets a data home that does not exist yet, inside its own temporary folder.
    // InitGlobals runs only after the variable is set.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = m_dir.filePath(QStringLiteral("data"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data));
        InitGlobals();
    }
    // TearDown runs before the members are destroyed, so InitGlobals here still sees XDG_DATA_HOME
    // pointing into the scratch folder; m_dataHomeGuard restores the variable only afterwards.
    void TearDown() override { InitGlobals(); }

    /** An executable file standing for the program, in folder (made under the scratch folder). */
    QString makeProgram(const QString &folder)
    {
        // Uses EXPECT rather than ASSERT, because a gtest ASSERT cannot stand in a function that
        // returns a value. The path is returned even when creating the file failed.
        const QString dir = m_dir.filePath(folder);
        EXPECT_TRUE(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/trv_800");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The permission is set after close, adding only the owner's execute bit to the current
        // permissions.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // Parent folders are created first, and an existing file is truncated. A failed ASSERT here
    // returns only from this helper; the test itself goes on.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // dataDirs takes the place of XDG_DATA_DIRS for the integration; it is empty by default.
    TDesktopIntegration integration(const QString &program, const QStringList &dataDirs = {}) const
    {
        return TDesktopIntegration({program, m_data, dataDirs});
    }

    // Declared before m_dir, so it is constructed first and saves the caller's value before SetUp
    // overwrites it, and it is destroyed last.
    EnvGuard m_dataHomeGuard{"XDG_DATA_HOME"};
    QTemporaryDir m_dir;
    QString m_data;
};

} // namespace

TEST_F(FileTypesTest, DataFoldersFollowTheXdgVariablesWithTheirDefaults)
{
    // These two guards are destroyed at the end of the test, before the fixture's guard restores
    // XDG_DATA_HOME.
    EnvGuard home("HOME");
    EnvGuard dirs("XDG_DATA_DIRS");
    EXPECT_EQ(XdgDataHome(), m_data);
    // A trailing slash is dropped, so the result still equals m_data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data + QStringLiteral("/")));
    EXPECT_EQ(XdgDataHome(), m_data);
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    const QString homeData = m_dir.filePath(QStringLiteral("home")) + "/.local/share";
    // An empty or relative XDG_DATA_HOME is ignored, just like an unset one, in favour of
    // $HOME/.local/share.
    for (const char *value : {"", "relative/data"}) {
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(XdgDataHome(), homeData) << value;
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(XdgDataHome(), homeData);

    const QStringList defaults = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(XdgDataDirs(), defaults);
    // Entries that are empty or relative are dropped; when no entry is left, the two defaults are
    // used.
    qputenv("XDG_DATA_DIRS", "relative:");
    EXPECT_EQ(XdgDataDirs(), defaults);
    // Trailing slashes are trimmed, while empty and relative entries between the colons are
    // dropped, leaving two folders.
    qputenv("XDG_DATA_DIRS", "/opt/a/share/::relative:/usr/share/");
    EXPECT_EQ(XdgDataDirs(), (QStringList{QStringLiteral("/opt/a/share"), QStringLiteral("/usr/share")}));

    // The per-user names are derived from the data home alone, not from the program folder. Icon
    // paths hold one entry per icon size, the first being 16x16.
    const TDesktopIntegration local({QStringLiteral("/b/trv_800"), m_data, {}});
    EXPECT_EQ(local.UserEntryPath(), m_data + "/applications/tarvel-local.desktop");
    EXPECT_EQ(local.UserMimePackagePath(), m_data + "/mime/packages/tarvel-local.xml");
    EXPECT_EQ(local.UserIconPaths().first(), m_data + "/icons/hicolor/16x16/apps/tarvel-local.png");
    EXPECT_EQ(local.UserIconPaths().size(), TrvIconSizes().size());
}

TEST_F(FileTypesTest, ProbeMakesTheFoldersAndLeavesNothingBehind)
{
    // The data home does not exist beforehand, so the probe has to create applications and
    // mime/packages itself.
    ASSERT_FALSE(QFileInfo::exists(m_data));
    EXPECT_TRUE(TestRegistryWrite());
    EXPECT_TRUE(QFileInfo(m_data + "/applications").isDir());
    EXPECT_TRUE(QFileInfo(m_data + "/mime/packages").isDir());
    // Only files are listed, so the folders the probe made may stay while its files are gone.
    EXPECT_EQ(filesBelow(m_data), QStringList{}) << "the probe files are removed";
    EXPECT_TRUE(RegistryIsWritable());
    EXPECT_TRUE(RegistryIsWritable()) << "cached";
    EXPECT_EQ(filesBelow(m_data), QStringList{});
}

// What a copy of the program writes per user, by where it runs and what the desktop searches:
// an installed program (<prefix>/bin/trv_800 with <prefix>/share/applications/tarvel.desktop)
// whose share folder is a system data folder writes nothing; every other copy writes an entry
// of its own name with its full metadata, the MIME package and every icon size.
TEST_F(FileTypesTest, PerUserIntegrationDependsOnTheSystemEntry)
{
    const struct {
        const char *name;
        const char *programFolder; // under the scratch folder
        bool systemEntry;          // <program folder>/../share/applications/tarvel.desktop
        bool prefixSearched;       // that share folder is one of the data folders
        TDesktopIntegration::TRegisterResult result;
    } cases[] = {
        {"the package or an install on the data folders", "usr/bin", true, true,
         TDesktopIntegration::TRegisterResult::SystemEntry},
        {"an install the desktop does not search", "opt/bin", true, false,
         TDesktopIntegration::TRegisterResult::Written},
        {"a build tree", "build/bin", false, true, TDesktopIntegration::TRegisterResult::Written},
    };
    // Another installation on the data folders (the package) never counts for this copy.
    const QString package = m_dir.filePath(QStringLiteral("system/share"));
    // The other installation's entry lies in a share folder that every case lists among the data
    // folders; it must never turn a case into SystemEntry.
    writeFile(package + "/applications/tarvel.desktop", "[Desktop Entry]\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty per-user data home.
        QDir(m_data).removeRecursively();
        const QString program = makeProgram(QLatin1String(c.programFolder));
        // The share folder next to the program's bin folder, for example usr/bin gives usr/share.
        const QString share = QDir::cleanPath(QFileInfo(program).absolutePath() + "/../share");
        if (c.systemEntry)
            writeFile(share + "/applications/tarvel.desktop", "[Desktop Entry]\n");
        QStringList dataDirs = {package};
        if (c.prefixSearched)
            dataDirs << share + "/";
        const TDesktopIntegration desktop = integration(program, dataDirs);
        // SystemEntry() is non-empty only in the case where the program's own share folder is
        // searched and holds the entry.
        EXPECT_EQ(desktop.SystemEntry().isEmpty(),
                  c.result != TDesktopIntegration::TRegisterResult::SystemEntry);
        EXPECT_EQ(desktop.Register(), c.result);
        if (c.result == TDesktopIntegration::TRegisterResult::SystemEntry) {
            EXPECT_EQ(filesBelow(m_data), QStringList{}) << "nothing per user";
            continue;
        }

        const QByteArray entry = readFile(m_data + "/applications/tarvel-local.desktop");
        EXPECT_EQ(entry, desktop.UserEntryText());
        EXPECT_EQ(keyValue(entry, "Name"), QStringLiteral("Tarvel (local)"));
        EXPECT_EQ(keyValue(entry, "GenericName"), QStringLiteral("Crossword Maker"));
        EXPECT_TRUE(keyValue(entry, "Comment").contains(QFileInfo(program).absolutePath()));
        EXPECT_EQ(keyValue(entry, "Categories"), QStringLiteral("Education;"));
        EXPECT_EQ(keyValue(entry, "TryExec"), program);
        // The Exec value is compared after parsing, so any quoting that decodes to the program
        // path and %f passes.
        EXPECT_EQ(parseExec(keyValue(entry, "Exec")), (QStringList{program, QStringLiteral("%f")}));
        EXPECT_EQ(keyValue(entry, "Icon"), QStringLiteral("tarvel-local"));
        EXPECT_EQ(keyValue(entry, "MimeType"), TrvMimeType() + ";");
        EXPECT_EQ(readFile(m_data + "/mime/packages/tarvel-local.xml"), TrvMimePackageText("tarvel-local"));
        for (int size : TrvIconSizes()) {
            const QImage icon(m_data +
                              QStringLiteral("/icons/hicolor/%1x%1/apps/tarvel-local.png").arg(size));
            EXPECT_EQ(icon.size(), QSize(size, size));
            // The blue frame at the top edge's middle, the middle block of the grid black.
            const QColor frame = icon.pixelColor(size / 2, size * 5 / 128);
            // For size 16 the sample is at x 8, y 16*5/128 = 0 by integer division; for size 128
            // it is at x 64, y 5. The pixel must not be fully transparent.
            EXPECT_GT(frame.alpha(), 0) << size;
            // Blue must exceed red by more than 60.
            EXPECT_GT(frame.blue(), frame.red() + 60) << size;
            EXPECT_EQ(icon.pixelColor(size / 2, size / 2), QColor(Qt::black)) << size;
        }
        EXPECT_FALSE(QFileInfo::exists(m_data + "/applications/tarvel.desktop"))
            << "never the package's name";
        // Runs only where the validator is installed; on failure its full output is printed.
        if (const auto result = validateDesktopEntry(m_data + "/applications/tarvel-local.desktop")) {
            EXPECT_TRUE(result->first) << result->second.toStdString();
        }
    }
}

// On start, what this program wrote per user and what must not stay is removed: an entry of
// its own naming a program that is gone, with its package and icons; the entry older versions
// wrote under the package's name. Anything else stays.
TEST_F(FileTypesTest, StartRemovesStaleEntriesOfItsOwnOnly)
{
    // present exists on disk; gone names a path that is never created.
    const QString present = makeProgram(QStringLiteral("present/bin"));
    const QString gone = m_dir.filePath(QStringLiteral("gone/bin/trv_800"));
    const QString localEntry = m_data + "/applications/tarvel-local.desktop";
    const QString olderEntry = m_data + "/applications/tarvel.desktop";
    const QString olderIcon = m_data + "/icons/hicolor/32x32/apps/tarvel.png";
    const QString olderPackage = m_data + "/mime/packages/tarvel.xml";
    // Entry text in the older versions' form: Exec quoted by DesktopExecArgument and an absolute
    // Icon path. The user's own case below differs from it by an unquoted Exec and no Icon line,
    // and it is kept even though its program is gone.
    const auto olderText = [&](const QString &program) {
        return "[Desktop Entry]\nType=Application\nName=Tarvel\nExec=" +
               DesktopExecArgument(program).toUtf8() + " %f\nIcon=" + QFile::encodeName(olderIcon) +
               "\nTerminal=false\nMimeType=application/x-tarvel-puzzle;\n";
    };
    const struct {
        const char *name;
        QString file;
        QByteArray text;
        bool removed;
    } cases[] = {
        {"ours, program gone", localEntry, integration(gone).UserEntryText(), true},
        {"ours, program there", localEntry, integration(present).UserEntryText(), false},
        {"an older version's, program gone", olderEntry, olderText(gone), true},
        {"an older version's, program there", olderEntry, olderText(present), true},
        {"the user's own", olderEntry,
         "[Desktop Entry]\nType=Application\nName=Tarvel\nExec=" + QFile::encodeName(gone) +
             " %f\nMimeType=application/x-tarvel-puzzle;\n",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_data).removeRecursively();
        // For the program's own entry, Register runs first so its MIME package and icons exist;
        // writeFile then replaces the entry with the case's text.
        if (c.file == localEntry) {
            ASSERT_EQ(integration(present).Register(), TDesktopIntegration::TRegisterResult::Written);
        }
        // The older icon and package are written in every case, to check which removals take them
        // along.
        writeFile(olderIcon, "icon");
        writeFile(olderPackage, TrvMimePackageText());
        writeFile(c.file, c.text);
        // Snapshot taken before RemoveStale, for the final check that every file that disappeared
        // was reported.
        const QStringList before = filesBelow(m_data);

        const QStringList removed = integration(present).RemoveStale();
        const QStringList after = filesBelow(m_data);
        EXPECT_EQ(QFileInfo::exists(c.file), !c.removed);
        EXPECT_EQ(removed.contains(c.file), c.removed);
        if (!c.removed) {
            EXPECT_EQ(readFile(c.file), c.text);
        } else if (c.file == localEntry) {
            for (const QString &icon : integration(present).UserIconPaths())
                EXPECT_FALSE(QFileInfo::exists(icon)) << icon.toStdString();
            EXPECT_FALSE(QFileInfo::exists(m_data + "/mime/packages/tarvel-local.xml"));
            EXPECT_TRUE(QFileInfo::exists(olderIcon)) << "not named by the entry";
        } else {
            EXPECT_FALSE(QFileInfo::exists(olderIcon));
            EXPECT_FALSE(QFileInfo::exists(olderPackage));
        }
        // Removed paths are reported as absolute paths, m_data plus "/" plus the relative name.
        for (const QString &file : before) {
            if (!after.contains(file)) {
                EXPECT_TRUE(removed.contains(m_data + "/" + file)) << file.toStdString();
            }
        }
    }
}

TEST_F(FileTypesTest, ExecQuotingFollowsTheDesktopEntrySpecification)
{
    // Even a path with no special characters is put in double quotes.
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/opt/trv/trv_800")), "\"/opt/trv/trv_800\"");
    // A "%" in the path is doubled, so it cannot be read as a field code.
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/a b%c/t")), "\"/a b%%c/t\"");
    // '"', '`', '$' get a backslash inside the quotes, which the string escape doubles; a
    // backslash becomes four.
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/q\"d$e`f\\g")), "\"/q\\\\\"d\\\\$e\\\\`f\\\\\\\\g\"");
    // Each path carries characters that need escaping, field-code look-alikes, a tab, a newline or
    // non-ASCII letters; each one must come back unchanged through parseExec.
    const QStringList paths = {
        QStringLiteral("/opt/trv/trv_800"),     QStringLiteral("/a b%c/trv_800"),
        QStringLiteral("/q\"d$e/trv_800"),      QStringLiteral("/x\\y`z'w/trv 800"),
        QStringLiteral("/%f %%u/$HOME/\"\"/t"), QStringLiteral("/tab\there/new\nline/t"),
        QStringLiteral("/ümlaut;&|<>*?#()~/t"),
    };
    for (const QString &path : paths) {
        // " %f" is appended just as the Exec value of an entry carries it.
        const QString exec = DesktopExecArgument(path) + QStringLiteral(" %f");
        const auto args = parseExec(exec);
        ASSERT_TRUE(args.has_value()) << exec.toStdString();
        EXPECT_EQ(*args, (QStringList{path, QStringLiteral("%f")})) << exec.toStdString();
    }
}

TEST_F(FileTypesTest, ProgramFoldersWithSpecialCharactersStayWholeAndStaleOnesAreFound)
{
    // A folder name containing %f must stay part of the path and not become a field code.
    const QStringList folders = {
        QStringLiteral("a b%c"),
        QStringLiteral("q\"d$e"),
        QStringLiteral("x\\y`z 'w' %f"),
    };
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString program = makeProgram(folder);
        const TDesktopIntegration desktop = integration(program);
        ASSERT_EQ(desktop.Register(), TDesktopIntegration::TRegisterResult::Written);
        const QByteArray entry = readFile(desktop.UserEntryPath());
        const QString exec = keyValue(entry, QStringLiteral("Exec"));
        const auto args = parseExec(exec);
        ASSERT_TRUE(args.has_value()) << exec.toStdString();
        EXPECT_EQ(*args, (QStringList{program, QStringLiteral("%f")})) << exec.toStdString();
        if (const auto result = validateDesktopEntry(desktop.UserEntryPath())) {
            EXPECT_TRUE(result->first) << result->second.toStdString() << "\n" << entry.toStdString();
        }
        // While the program exists, its entry is not stale and nothing is removed.
        EXPECT_EQ(desktop.RemoveStale(), QStringList{}) << "the program is there";
        // Deleting the program is enough to make its entry stale.
        QFile::remove(program);
        EXPECT_TRUE(desktop.RemoveStale().contains(desktop.UserEntryPath()));
    }
}

TEST_F(FileTypesTest, ARerunWritesIdenticalFiles)
{
    const TDesktopIntegration desktop = integration(makeProgram(QStringLiteral("a b%c")));
    desktop.Register();
    const QStringList files = filesBelow(m_data);
    // The files Register writes for this copy: the entry, the MIME package, and one icon per size.
    QStringList ours = {QStringLiteral("applications/tarvel-local.desktop"),
                        QStringLiteral("mime/packages/tarvel-local.xml")};
    for (int size : TrvIconSizes())
        ours << QStringLiteral("icons/hicolor/%1x%1/apps/tarvel-local.png").arg(size);
    for (const QString &f : ours)
        ASSERT_TRUE(files.contains(f)) << f.toStdString();
    // Contents are read in sorted listing order, so before[i] belongs to files[i].
    QList<QByteArray> before;
    for (const QString &f : files)
        before << readFile(m_data + "/" + f);

    desktop.Register();
    // The second run must leave exactly the same set of files.
    EXPECT_EQ(filesBelow(m_data), files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The databases of update-mime-database may carry a time; the files written here may not.
        if (ours.contains(files[i]) || files[i] == QLatin1String("mime/globs2")) {
            EXPECT_EQ(readFile(m_data + "/" + files[i]), before[i]) << files[i].toStdString();
        }
    }
}

TEST_F(FileTypesTest, AReadOnlyFolderIsSkippedWithoutError)
{
    // Running as root would let every write succeed, so the read-only cases cannot be tested.
    if (permissionsAreIgnored(m_dir.path()))
        GTEST_SKIP() << "this process ignores folder permissions (root)";
    const QString program = makeProgram(QStringLiteral("prog"));

    // applications/ read-only: not writable, nothing written.
    makeReadOnly(m_data + "/applications");
    EXPECT_FALSE(TestRegistryWrite());
    EXPECT_FALSE(RegistryIsWritable());
    // The flag is set before the failing Register; no check in this test depends on it.
    Doc().window().RegisterFileTypeOnClose = true;
    EXPECT_EQ(integration(program).Register(), TDesktopIntegration::TRegisterResult::NotWritable);
    // A read-only applications folder leaves no files anywhere, not even the probe's.
    EXPECT_EQ(filesBelow(m_data), QStringList{});
    makeWritable(m_data + "/applications");

    // mime/packages read-only (another data folder, so that the cached answer does not apply).
    const QString other = m_dir.filePath(QStringLiteral("data2"));
    // mkpath creates data2 and mime, but applications does not exist yet and must be created by
    // the probe.
    makeReadOnly(other + "/mime/packages");
    EXPECT_EQ(TDesktopIntegration({program, other, {}}).Register(),
              TDesktopIntegration::TRegisterResult::NotWritable);
    // The probe's files in applications must be gone even though the MIME step failed.
    EXPECT_EQ(filesBelow(other), QStringList{}) << "no probe left in applications/ either";
    makeWritable(other + "/mime/packages");

    // Writable folders but icons/ read-only: the icons are skipped, the rest is written.
    const QString third = m_dir.filePath(QStringLiteral("data3"));
    // The icons folder exists but is read-only, so the hicolor tree cannot be created beneath it.
    makeReadOnly(third + "/icons");
    const TDesktopIntegration desktop({program, third, {}});
    EXPECT_EQ(desktop.Register(), TDesktopIntegration::TRegisterResult::Written);
    EXPECT_TRUE(QFileInfo::exists(desktop.UserMimePackagePath()));
    EXPECT_FALSE(keyValue(readFile(desktop.UserEntryPath()), QStringLiteral("Exec")).isEmpty());
    // The icon step gave up without creating any folder under icons.
    EXPECT_FALSE(QFileInfo::exists(third + "/icons/hicolor"));
    makeWritable(third + "/icons");

    // applications/ read-only after the cached probe: the entry cannot be rewritten, so it stays
    // as it was, and no temporary file of the whole-file write is left.
    makeReadOnly(third + "/applications");
    const QByteArray old = readFile(desktop.UserEntryPath());
    // Hidden files are listed too, so a leftover dot-file from the whole-file write would show up.
    const QStringList before = QDir(third + "/applications").entryList(QDir::Files | QDir::Hidden);
    // A second program in the same data home would write an entry with a different Exec; the
    // read-only folder has to keep the old text.
    TDesktopIntegration({makeProgram(QStringLiteral("other")), third, {}}).Register();
    EXPECT_EQ(readFile(desktop.UserEntryPath()), old);
    EXPECT_EQ(QDir(third + "/applications").entryList(QDir::Files | QDir::Hidden), before);
    makeWritable(third + "/applications");
}

TEST_F(FileTypesTest, TheDatabasesMapTheGlobToTheTypeAndTheTypeToTheEntry)
{
    integration(makeProgram(QStringLiteral("prog"))).Register();
    // Each database is checked only when the tool that builds it is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        const QString globs2 = QString::fromUtf8(readFile(m_data + "/mime/globs2"));
        bool found = false;
        for (const QString &line : globs2.split(QLatin1Char('\n'))) {
            // weight:type:glob[:flags]
            const QStringList fields = line.split(QLatin1Char(':'));
            // fields[1] is the MIME type and fields[2] the glob; a line with fewer than three
            // fields is skipped.
            if (fields.size() >= 3 && fields[1] == TrvMimeType() && fields[2] == TrvMimeGlob())
                found = true;
        }
        EXPECT_TRUE(found) << globs2.toStdString();
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty()) {
        // Checks that mimeinfo.cache maps the MIME type to this copy's entry file, written as
        // type=entry;.
        const QString cache = QString::fromUtf8(readFile(m_data + "/applications/mimeinfo.cache"));
        EXPECT_TRUE(cache.contains(TrvMimeType() + QStringLiteral("=tarvel-local.desktop;")))
            << cache.toStdString();
    }
}

TEST_F(FileTypesTest, ClosingClearsTheRequestAndRegistersTheRunningProgram)
{
    Doc().window().RegisterFileTypeOnClose = true;
    // The running program here is the test executable, so its path is expected in TryExec.
    RegisterFileType();
    EXPECT_FALSE(Doc().window().RegisterFileTypeOnClose);
    const QByteArray entry = readFile(m_data + "/applications/tarvel-local.desktop");
    EXPECT_EQ(keyValue(entry, "TryExec"), QCoreApplication::applicationFilePath());
}
