// The command line: help and version, usage errors, and the one puzzle it may name; read by
// itself and by the real program.
#include "programenv.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case goes through TStartUp::ParseCommandLine only, so no process is started; the loop below
// puts the program name "trv_800" in front of each argument list, as argv[0] would be.
TEST(CommandLine, ReadsHelpVersionUsageErrorsAndThePuzzle)
{
    // The temporary folder gives a path that surely exists and is a directory, which the case that
    // must be refused as "is a folder" needs.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Relative puzzle names are expected to be resolved against this folder: for example, "a.trv"
    // must come back as QDir(start).filePath("a.trv"). Absolute paths and URLs are expected back
    // unchanged.
    const QString start = TStartUp::StartFolder();
    using A = TCommandLine::TAction;
    // In each case, output and errors are pieces of text to find in the parsed result, and an
    // empty piece means that stream must stay empty. A null file means no puzzle is named.
    const struct {
        QStringList arguments;
        A action;
        int exitCode;
        const char *output; // in standard output
        const char *errors; // in standard error
        QString file;
    } cases[] = {
        {{}, A::Run, 0, "", "", QString()},
        {{"--help"}, A::Exit, 0, "Usage: trv_800 [options] [puzzle]", "", QString()},
        {{"-h", "a.trv"}, A::Exit, 0, "  -v, --version", "", QString()},
        {{"--version"}, A::Exit, 0, "trv_800 (Tarvel) ", "", QString()},
        {{"-v"}, A::Exit, 0, "(Tarvel)", "", QString()},
        {{"--bogus"}, A::Exit, 2, "", "trv_800: Unknown option 'bogus'.\n\nUsage:", QString()},
        {{"-x", "a.trv"}, A::Exit, 2, "", "Unknown option 'x'", QString()},
        {{folder.path()}, A::Exit, 2, "", "is a folder, not a puzzle file.\nUsage: trv_800", QString()},
        {{"a.trv", "b.trv"},
         A::Exit,
         2,
         "",
         "only one puzzle can be opened at a time (\"a.trv\" and \"b.trv\"",
         QString()},
        {{"a.trv"}, A::Run, 0, "", "", QDir(start).filePath("a.trv")},
        {{"/no/such/puzzle.trv"}, A::Run, 0, "", "", "/no/such/puzzle.trv"},
        {{"https://example.com/p.trv"}, A::Run, 0, "", "", "https://example.com/p.trv"},
        // The toolkit's own options pass; "--" ends the options.
        {{"-style", "Fusion", "a.trv", "-reverse"}, A::Run, 0, "", "", QDir(start).filePath("a.trv")},
        {{"--", "-odd.trv"}, A::Run, 0, "", "", QDir(start).filePath("-odd.trv")},
    };
    for (const auto &c : cases) {
        // Only the program name is added; the case's own arguments follow it in the same order.
        const QStringList arguments = QStringList{QStringLiteral("trv_800")} + c.arguments;
        // Each failure is labelled with the whole command line, so a broken case can be told apart
        // from the others in the table.
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TCommandLine line = TStartUp::ParseCommandLine(arguments);
        EXPECT_EQ(line.Action, c.action);
        EXPECT_EQ(line.ExitCode, c.exitCode);
        // Every string contains the empty string, so the contains check on the next line alone
        // would let unexpected output through. This check fails unless the output is empty exactly
        // when the case expects it to be.
        EXPECT_EQ(line.Output.isEmpty(), QString::fromUtf8(c.output).isEmpty()) << line.Output.toStdString();
        EXPECT_TRUE(line.Output.contains(QString::fromUtf8(c.output))) << line.Output.toStdString();
        EXPECT_EQ(line.Errors.isEmpty(), QString::fromUtf8(c.errors).isEmpty()) << line.Errors.toStdString();
        EXPECT_TRUE(line.Errors.contains(QString::fromUtf8(c.errors))) << line.Errors.toStdString();
        // For Exit cases and for the no-argument case the expected file is a null QString, so no
        // path may be reported.
        EXPECT_EQ(line.File, c.file);
    }
}

// exitCode keeps -1 when the program did not start, ran out of time, or ended abnormally. No case
// expects -1, so each of these fails the test.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

/** Runs the built program with the arguments in a home of its own, offscreen, in the check run
 *  (which ends it once the first idle pass is over, or with 3 at a message box). */
ProgramRun runProgram(const QStringList &arguments, const QString &home)
{
    ProgramRun run;
    // The variable added below selects the check run that the comment above describes.
    QProcessEnvironment env = SeededProgramEnvironment(home);
    env.insert("TRV_EXIT_WHEN_OPENED", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    // The program runs in home, so relative arguments such as "puzzles" and "missing.trv" resolve
    // to entries inside the temporary home.
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(TRV_BIN_DIR "/trv_800"), arguments);
    // If the program does not start within 10 s, the result comes back with exitCode -1 and empty
    // output.
    if (!process.waitForStarted(10000))
        return run;
    if (!process.waitForFinished(60000)) {
        // After 60 s the process is killed and given 5 s to end, so it is not left running when
        // the QProcess goes out of scope. The result still carries -1.
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash leaves exitCode at -1 even though QProcess also reports an exit code.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

TEST(CommandLine, TheProgramPrintsAndEndsOrOpensThePuzzle)
{
    // The test is skipped rather than failed when the binary is absent from TRV_BIN_DIR.
    if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/trv_800")))
        GTEST_SKIP() << "trv_800 not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The "puzzles" folder is made so that the case passing it as a puzzle must be refused.
    QDir(home.path()).mkpath(QStringLiteral("puzzles"));
    // missing.trv is never created. The program's message is expected to name this absolute path,
    // which is the relative argument resolved in the working directory.
    const QString missing = QDir(home.path()).filePath(QStringLiteral("missing.trv"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char *out;
        const char *err;
    } cases[] = {
        {{"--help"}, 0, "Usage: trv_800 [options] [puzzle]", ""},
        {{"--version"}, 0, "trv_800 (Tarvel) ", ""},
        {{"--bogus"}, 2, "", "Unknown option 'bogus'"},
        {{"puzzles"}, 2, "", "\"puzzles\" is a folder, not a puzzle file."},
        {{"a.trv", "b.trv"}, 2, "", "only one puzzle can be opened at a time"},
        // A missing puzzle: the window opens and says so, as opening any puzzle does.
        {{"missing.trv"}, 3, "", " was not found."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = runProgram(c.arguments, home.path());
        // The standard error text is printed with any mismatch, since it usually says why the
        // program ended.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Unlike the first test, an empty expected string puts no limit on that stream here,
        // because every text contains "".
        EXPECT_TRUE(run.out.contains(QLatin1String(c.out))) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
        // Exit code 3 is the message-box ending, so only that case checks the full path in the
        // message.
        if (c.exitCode == 3) {
            EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
        }
    }
}

// Help and version need no display: they are printed before the window system is reached.
TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    if (!QFile::exists(QStringLiteral(TRV_BIN_DIR "/trv_800")))
        GTEST_SKIP() << "trv_800 not built";
    for (const char *option : {"--help", "--version"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display variables left and the xcb platform forced, a program that reached the
        // window system could not end normally with code 0.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TRV_BIN_DIR "/trv_800"), {QLatin1String(option)});
        // ASSERT stops the whole test if either option hangs for 30 s.
        ASSERT_TRUE(process.waitForFinished(30000)) << option;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(process.exitCode(), 0) << option << process.readAllStandardError().toStdString();
    }
}

} // namespace
