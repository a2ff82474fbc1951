// The installation: "cmake --install" into a temporary prefix gives the Linux layout, and the
// installed program, started headless on each installed sample puzzle, finds its library and
// data from its own place, opens the puzzle and ends by itself. The Debian package of the same
// layout passes lintian.
#include "filetypes.h"
#include "programenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString RunTool(const QString &program, const QStringList &args, int *exitCode = nullptr,
                int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** One installation for the suite. */
class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        installLog = RunTool(QStringLiteral(TRV_CMAKE_COMMAND),
                             {QStringLiteral("--install"), QStringLiteral(TRV_BUILD_DIR),
                              QStringLiteral("--prefix"), prefix->path()},
                             &installCode);
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(prefix->isValid());
        ASSERT_EQ(installCode, 0) << installLog.toStdString();
        share = at(QStringLiteral("share/tarvel"));
    }

    static QString at(const QString &relative) { return QDir(prefix->path()).filePath(relative); }

    static inline QTemporaryDir *prefix = nullptr;
    static inline QString installLog;
    static inline int installCode = -1;
    QString share;
};

TEST_F(InstallTest, LaysOutTheProgramItsDataAndTheDesktopFiles)
{
    const QString program = at(QStringLiteral("bin/trv_800"));
    EXPECT_TRUE(QFileInfo(program).isFile());
    EXPECT_FALSE(QFileInfo(program).isSymLink());
    // The engine is private to the program, found from the program's own place wherever the
    // tree lies.
    const QString dynamic = RunTool(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    EXPECT_TRUE(dynamic.contains(QLatin1String("[$ORIGIN/../") + QLatin1String(TRV_LIBRARY_DIR) + "]"))
        << dynamic.toStdString();
    EXPECT_TRUE(dynamic.contains(QLatin1String("libTRV600.so")));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral(TRV_LIBRARY_DIR "/libTRV600.so"))).isFile());

    // Architecture-independent data in share/tarvel, nothing of it under lib/.
    if (!QStringLiteral(TRV_SAMPLES_MANIFEST).isEmpty()) {
        EXPECT_TRUE(QFileInfo(QDir(share).filePath(QStringLiteral("ZEDAVIV/E.P05"))).isFile());
        EXPECT_TRUE(QFileInfo(QDir(share).filePath(QStringLiteral("ZEDAVIV/Clues.03"))).isFile());
        EXPECT_TRUE(QFileInfo(QDir(share).filePath(QStringLiteral("StockPat"))).isFile());
        EXPECT_GE(QDir(share).entryList({QStringLiteral("*.ff.thm")}).size(), 8);
        EXPECT_GE(QDir(share).entryList({QStringLiteral("*.sym.thm")}).size(), 8);
        EXPECT_GE(QDir(share).entryList({QStringLiteral("*.trv")}).size(), 6);
    }
    EXPECT_EQ(QDir(at(QStringLiteral(TRV_LIBRARY_DIR))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("libTRV600.so")});

    const QString desktop = at(QStringLiteral("share/applications/tarvel.desktop"));
    ASSERT_TRUE(QFileInfo(desktop).isFile());
    EXPECT_TRUE(ReadAll(desktop).contains("MimeType=" + TrvMimeType().toUtf8() + ";\n"));
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        int code = -1;
        const QString log = RunTool(QStringLiteral("desktop-file-validate"), {desktop}, &code);
        EXPECT_EQ(code, 0) << log.toStdString();
    }
    // The type a copy without system entry registers per user, under the package's icon name.
    EXPECT_EQ(ReadAll(at(QStringLiteral("share/mime/packages/tarvel.xml"))), TrvMimePackageText());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("share/icons/hicolor/scalable/apps/tarvel.svg"))).isFile());
    for (int size : TrvIconSizes())
        EXPECT_EQ(QImage(at(QStringLiteral("share/icons/hicolor/%1x%1/apps/tarvel.png").arg(size))).size(),
                  QSize(size, size));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("share/man/man1/trv_800.1.gz"))).isFile());
    EXPECT_TRUE(ReadAll(at(QStringLiteral("share/doc/tarvel/copyright"))).contains("WordNet"));
}

/** Runs the installed program through its link with an empty home of its own (not a first run,
 *  so no tour comes before the open) in the check-run mode; gives the exit code (-1 when it did
 *  not end by itself), its output and the first recent file it stored. */
struct CheckRun {
    int exitCode = -1;
    std::string output;
    QString recent;
};

CheckRun RunInstalled(const QString &program, const QString &argument)
{
    CheckRun run;
    QTemporaryDir home, work;
    if (!home.isValid() || !work.isValid())
        return run;
    QProcessEnvironment env = SeededProgramEnvironment(home.path());
    env.insert("TRV_EXIT_WHEN_OPENED", "1");
    // Nothing of the build may help it find its library.
    env.remove("LD_LIBRARY_PATH");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {argument});
    if (!process.waitForStarted(10000))
        return run;
    const bool ended = process.waitForFinished(90000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.output = process.readAll().toStdString();
    if (ended && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.recent = StoredRecentFile(home.path());
    return run;
}

TEST_F(InstallTest, InstalledProgramOpensASamplePuzzleHeadlessAndEnds)
{
    const QStringList puzzles = QDir(share).entryList({QStringLiteral("*.trv")}, QDir::Files, QDir::Name);
    if (puzzles.isEmpty())
        GTEST_SKIP() << "the build made no samples";
    for (const QString &name : puzzles) {
        SCOPED_TRACE(name.toStdString());
        const QString puzzle = QDir(share).filePath(name);
        const CheckRun run = RunInstalled(at(QStringLiteral("bin/trv_800")), puzzle);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The puzzle was opened: it heads the recent files.
        EXPECT_EQ(run.recent, puzzle) << run.output;
        // Started elsewhere, it went to its data folder for the dictionary.
        EXPECT_NE(run.output.find("folder: " + QFileInfo(share).canonicalFilePath().toStdString() + "\n"),
                  std::string::npos)
            << run.output;
    }
}

TEST_F(InstallTest, AMessageEndsTheCheckRunWithItsText)
{
    // Nobody could answer it: the run ends at once and says why.
    const QString missing = QDir(prefix->path()).filePath(QStringLiteral("missing.trv"));
    const CheckRun run = RunInstalled(at(QStringLiteral("bin/trv_800")), missing);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find(missing.toStdString() + " was not found."), std::string::npos) << run.output;
    EXPECT_TRUE(run.recent.isEmpty());
}

// The Debian package: lintian finds no error and no warning, the copyright file carries the
// WordNet and SCOWL notices, the data lies in /usr/share/tarvel and no maintainer script runs
// ldconfig for the private library.
TEST(PackageTest, TheDebianPackageIsLintianClean)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        GTEST_SKIP() << "dpkg-deb or lintian is not installed (scripts/setup-tests.sh installs them)";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    int code = -1;
    const QString cpack =
        QFileInfo(QStringLiteral(TRV_CMAKE_COMMAND)).absolutePath() + QStringLiteral("/cpack");
    const QString log =
        RunTool(cpack,
                {QStringLiteral("--config"), QStringLiteral(TRV_BUILD_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()},
                &code, 600000);
    ASSERT_EQ(code, 0) << log.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(debs.size(), 1) << log.toStdString();
    const QString deb = QDir(out.path()).filePath(debs.first());

    const QString lintian =
        RunTool(QStringLiteral("lintian"), {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb},
                &code, 600000);
    QStringList findings;
    for (const QString &line : lintian.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            findings << line;
    EXPECT_EQ(findings, QStringList{}) << lintian.toStdString();

    const QString contents = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    EXPECT_TRUE(contents.contains(QLatin1String("./usr/share/tarvel/ZEDAVIV/E.P05")))
        << contents.toStdString();
    EXPECT_TRUE(contents.contains(QLatin1String("./usr/bin/trv_800")));
    EXPECT_FALSE(contents.contains(QLatin1String("lib/tarvel/ZEDAVIV")));
    EXPECT_TRUE(contents.contains(QLatin1String("./usr/share/man/man1/trv_800.1.gz")));
    EXPECT_TRUE(contents.contains(QLatin1String("./usr/share/doc/tarvel/changelog.gz")));

    QTemporaryDir unpacked;
    RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), deb, unpacked.path()}, &code);
    ASSERT_EQ(code, 0);
    const QByteArray copyright = ReadAll(unpacked.filePath(QStringLiteral("usr/share/doc/tarvel/copyright")));
    EXPECT_TRUE(
        copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    for (const char *notice :
         {"License: Expat", "License: WordNet3.0", "WordNet 3.0 Copyright 2006 by Princeton University",
          "License: SCOWL", "Copyright 2000-2011 by Kevin Atkinson"})
        EXPECT_TRUE(copyright.contains(notice)) << notice;

    QTemporaryDir control;
    RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--control"), deb, control.path()}, &code);
    ASSERT_EQ(code, 0);
    for (const char *script : {"postinst", "postrm"})
        EXPECT_FALSE(ReadAll(control.filePath(QLatin1String(script))).contains("ldconfig")) << script;
    const QByteArray fields = ReadAll(control.filePath(QStringLiteral("control")));
    EXPECT_FALSE(fields.contains("@localhost"));
    EXPECT_TRUE(fields.contains("\nSection: education\n")) << fields.toStdString();
}

} // namespace
