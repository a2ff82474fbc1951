// Writes cut short as on a full disk, for the writers of the document library: the safe write
// itself, the lists saved after the replace question, the word-list export, the desktop
// integration files and the settings store. The old file must survive every cut whole.
#include "cp1252.h"
#include "cutwrites.h"
#include "filetypes.h"
#include "initglobals.h"
#include "lines.h"
#include "paths.h"
#include "prompter.h"
#include "registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each line is a word, a tab and a clue with é, numbered by index: i = 3 gives "WORD3\tA clue with
// é for word 3".
QStringList wordLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("WORD%1\tA clue with \u00e9 for word %1").arg(i);
    return lines;
}

// Small files stay inside one write buffer, large ones span several.
const struct SizeCase {
    const char *name;
    // Number of wordLines() lines for the case.
    int lines;
} kSizes[] = {{"small", 180}, {"large", 3000}};

TEST(CutWrites, TheSafeWriteKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.txt"));
    for (const SizeCase &c : kSizes) {
        SCOPED_TRACE(c.name);
        const QStringList lines = wordLines(c.lines);
        // The size returned by the helper is reused below to write the same number of raw bytes
        // through writeFileSafely.
        const qint64 size = ExpectCutWritesKeepTheOldFile(
            target, [&](QString *reason) { return Cp1252::writeTextLines(target, lines, reason); });
        // Ties the cases to their purpose: only the 3000-line file is larger than 16 KiB.
        EXPECT_EQ(size > 16 * 1024, c.lines > 1000);
        const QByteArray bytes(int(size), 'b');
        ExpectCutWritesKeepTheOldFile(
            target, [&](QString *reason) { return Cp1252::writeFileSafely(target, bytes, reason); });
    }
}

// When the message already names the file, only the reason follows the blank line. Otherwise
// "file: reason" follows it. An empty reason becomes a fixed sentence.
TEST(CutWrites, FailureTextNamesTheFileOnceAndGivesTheReason)
{
    const struct {
        QString message, file, reason, expected;
    } cases[] = {
        {"Could not save.", "/tmp/a b.trv", "No space left on device",
         "Could not save.\n\n/tmp/a b.trv: No space left on device"},
        {"The file /tmp/x.txt failed.", "/tmp/x.txt", "File too large",
         "The file /tmp/x.txt failed.\n\nFile too large"},
        {"Could not save.", "/tmp/y", "", "Could not save.\n\n/tmp/y: The file could not be written."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cp1252::writeFailureText(c.message, c.file, c.reason), c.expected);
}

TEST(CutWrites, ListSavedAfterTheReplaceQuestionKeepsTheOldFile)
{
    InitGlobals();
    ScriptedPrompter prompter; // answers Yes to the replace question
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("puzzle.txt"));
    for (const SizeCase &c : kSizes) {
        SCOPED_TRACE(c.name);
        const QStringList lines = wordLines(c.lines);
        ExpectCutWritesKeepTheOldFile(
            target, [&](QString *reason) { return SaveListConfirmOverwrite(lines, target, reason); });
    }
}

TEST(CutWrites, WordListExportSaysTheFileAndTheReason)
{
    InitGlobals();
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("words.thm"));
    for (const SizeCase &c : kSizes) {
        SCOPED_TRACE(c.name);
        TEntries entries;
        entries.LoadLines(wordLines(c.lines));
        // SaveToFile takes no reason argument, so the reason is the text of the last box. The
        // boxes are cleared first so that text belongs to this attempt. On failure the text must
        // start with the fixed sentence and name the file.
        ExpectCutWritesKeepTheOldFile(target, [&](QString *reason) {
            prompter.boxes.clear();
            const bool ok = entries.SaveToFile(target);
            *reason = prompter.lastText();
            if (!ok) {
                EXPECT_TRUE(reason->startsWith(QStringLiteral("Your words and clues could not be saved.")));
                EXPECT_TRUE(reason->contains(target));
            }
            return ok;
        });
    }
}

TEST(CutWrites, DesktopIntegrationFilesAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("trv_800"));
    PutFile(program, "#!/bin/sh\n");
    const TDesktopIntegration desktop({program, dir.filePath(QStringLiteral("data")), {}});
    // The first, unlimited Register records each file's whole content and the largest size, which
    // sets the range of cut points.
    desktop.Register();
    const QStringList files = {desktop.UserMimePackagePath(), desktop.UserEntryPath(),
                               desktop.UserIconPaths().last()};
    QList<QByteArray> written;
    qint64 largest = 0;
    for (const QString &f : files) {
        written << FileBytes(f);
        // An empty file would make the whole-or-old check below meaningless.
        ASSERT_FALSE(written.last().isEmpty()) << f.toStdString();
        largest = std::max(largest, qint64(written.last().size()));
    }
    for (qint64 cut : CutPoints(largest)) {
        SCOPED_TRACE(cut);
        QList<QStringList> before;
        for (const QString &f : files) {
            // Every cut starts from the same old content and a record of each folder's entries.
            PutFile(f, kOldFile);
            before << FolderEntries(QFileInfo(f).absolutePath());
        }
        {
            // The limit's scope ends before the files are read back.
            TFileSizeLimit limit(cut);
            desktop.Register();
        }
        for (int i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].toStdString());
            // Each file is the old one, or the whole new one when it fits under the cut.
            EXPECT_EQ(FileBytes(files[i]), written[i].size() <= cut ? written[i] : kOldFile);
            if (i != 1) { // update-desktop-database may add its cache beside the desktop entry
                // No leftover temporary file may remain beside the mime package or the icon.
                EXPECT_EQ(FolderEntries(QFileInfo(files[i]).absolutePath()), before[i]);
            }
        }
    }
}

// ---- The settings store ---------------------------------------------------------------------

class SettingsStoreTest : public ::testing::Test
{
protected:
    // XDG_CONFIG_HOME and QSettings' user path both point at the temporary folder, so the store
    // writes there. The once-per-run report is forgotten so each test sees its first report.
    // m_file is the file QSettings uses for the store's organisation and application.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_dir.filePath(QStringLiteral("config")));
        TRegistryKey::ForgetWriteFailureReport();
        m_file = QSettings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV")).fileName();
    }
    // Restores the earlier config path, falling back to ~/.config when none was set, and forgets
    // the report again so later tests start fresh.
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        const QString config = m_savedConfig.isEmpty() ? QDir::homePath() + QStringLiteral("/.config")
                                                       : QString::fromLocal8Bit(m_savedConfig);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        TRegistryKey::ForgetWriteFailureReport();
    }
    // Writes Value0 to Value(count-1) in one key and flushes them.
    static void writeValues(int count, const QString &value)
    {
        TRegistryKey key;
        for (int i = 0; i < count; ++i)
            key.WriteString(QStringLiteral("Value%1").arg(i), value);
        key.Flush();
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig;
    QString m_file;
};

TEST_F(SettingsStoreTest, ACutWriteKeepsTheOldFileAndIsReportedOncePerRun)
{
    ScriptedPrompter prompter;
    writeValues(3, QStringLiteral("old"));
    const QByteArray old = FileBytes(m_file);
    ASSERT_FALSE(old.isEmpty());
    ASSERT_TRUE(prompter.boxes.isEmpty());
    // The cut points reach old.size() + 3000, while the new value alone is 6000 characters. So
    // every flush here is expected to fail and leave both the file and its folder as they were.
    for (qint64 cut : CutPoints(old.size() + 3000)) {
        SCOPED_TRACE(cut);
        const QStringList before = FolderEntries(QFileInfo(m_file).absolutePath());
        bool flushed = true;
        {
            TFileSizeLimit limit(cut);
            TRegistryKey key;
            key.WriteString(QStringLiteral("Value0"), QString(6000, QLatin1Char('n')));
            flushed = key.Flush();
        }
        EXPECT_FALSE(flushed);
        EXPECT_EQ(FileBytes(m_file), old);
        EXPECT_EQ(FolderEntries(QFileInfo(m_file).absolutePath()), before);
    }
    // Any number of failed cuts in one run give a single warning, which names the file and the
    // reason.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].kind, Prompter::Warning);
    EXPECT_TRUE(prompter.boxes[0].text.contains(m_file));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QLatin1String(kCutReason)))
        << prompter.boxes[0].text.toStdString();
    // Writable again: the values are written and nothing more is said.
    writeValues(3, QStringLiteral("new"));
    EXPECT_EQ(TRegistryKey().ReadString(QStringLiteral("Value2"), QString()), QStringLiteral("new"));
    EXPECT_EQ(prompter.boxes.size(), 1);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsReportedOnceWithTheReason)
{
    ScriptedPrompter prompter;
    // The settings folder's place is taken by a file: no folder can be made there, even as root.
    QDir().mkpath(QFileInfo(QFileInfo(m_file).absolutePath()).absolutePath());
    PutFile(QFileInfo(m_file).absolutePath(), "a file, not a folder");
    // Three failing flushes in a row still produce a single report.
    for (int i = 0; i < 3; ++i) {
        TRegistryKey key;
        key.WriteInteger(QStringLiteral("Top"), i);
        EXPECT_FALSE(key.Flush());
    }
    {
        TRegistryKey key; // written through the key's end alone
        key.WriteInteger(QStringLiteral("Left"), 1);
    }
    ASSERT_EQ(prompter.boxes.size(), 1);
    // The report names the file with native separators.
    EXPECT_TRUE(prompter.boxes[0].text.contains(QDir::toNativeSeparators(m_file)));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QLatin1String("Not a directory")))
        << prompter.boxes[0].text.toStdString();
    // Reading never reports.
    EXPECT_EQ(TRegistryKey().ReadInteger(QStringLiteral("Top"), -1), -1);
    EXPECT_EQ(prompter.boxes.size(), 1);
}

} // namespace
