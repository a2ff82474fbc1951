// The program's start-up sequence.
#include "startup.h"

#include "application.h"
#include "document.h"
#include "fades.h"
#include "fileio.h"
#include "forms.h"
#include "mainfm.h"
#include "openingscreen.h"
#include "puzzlefiles.h"
#include "windowstate.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <exception>

#ifndef TRV_VERSION
// The version printed by --version when the build supplies none.
#define TRV_VERSION "0"
#endif

namespace {
// A function-local static, built on first use, so SetFormFactory works however early it is called.
QMap<QString, TStartUp::FormFactory> &factories()
{
    static QMap<QString, TStartUp::FormFactory> f;
    return f;
}

QString &handedInFile()
{
    static QString file;
    return file;
}

// The program name that starts error lines and the version line.
constexpr QLatin1StringView kProgram{"trv_800"};

/** The toolkit's own command-line options, which QApplication takes out of the arguments. */
QList<QCommandLineOption> toolkitOptions()
{
    // These options are declared so the parser does not reject them as unknown. The first group
    // takes a value and the second is plain switches; all are hidden from --help.
    QList<QCommandLineOption> options;
    for (const char *name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "name", "title"})
        options << QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb"})
        options << QCommandLineOption(QString::fromLatin1(name));
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

/** Ends with 2 after the message, followed by the whole usage text or its first line. */
TCommandLine usageError(const QString &message, bool wholeUsage)
{
    // Exit code 2. For example, naming two puzzles gives the message line followed only by "Usage:
    // trv_800 [options] [puzzle]", while a parse error gets the whole usage text.
    TCommandLine line;
    line.Action = TCommandLine::TAction::Exit;
    line.ExitCode = 2;
    const QString usage = TStartUp::UsageText();
    line.Errors =
        kProgram + QStringLiteral(": ") + message + QLatin1Char('\n') +
        (wholeUsage ? QLatin1Char('\n') + usage : usage.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
    return line;
}
} // namespace

const QStringList &TStartUp::FormsBeforeSplash()
{
    // Created in this order right after the main window, before the opening screen appears.
    static const QStringList forms = {
        QStringLiteral("TPageChoiceFm"),    QStringLiteral("TMyExceptionFm"),
        QStringLiteral("TExportGraphicFm"), QStringLiteral("TPdfPageChoiceFm"),
        QStringLiteral("TExportTextFm"),    QStringLiteral("TPreferencesDlg"),
        QStringLiteral("THintFm"),          QStringLiteral("TSizeFm"),
    };
    return forms;
}

const QList<std::pair<QString, int>> &TStartUp::FormsWithSplash()
{
    // Each form is created while the opening screen shows, and the number is the progress reported
    // after it.
    static const QList<std::pair<QString, int>> forms = {
        {QStringLiteral("TConstructingDlg"), 52},
        {QStringLiteral("TSpellingDlg"), 58},
        {QStringLiteral("TPublishPrefFm"), 65},
    };
    return forms;
}

void TStartUp::SetFormFactory(const QString &className, FormFactory factory)
{
    factories().insert(className, std::move(factory));
}

void TStartUp::ClearFormFactories() { factories().clear(); }

QString TStartUp::StartFolder()
{
    // The first call fixes the value. ProgramMain makes that call before anything else, so later
    // changes of the current directory do not affect it.
    static const QString folder = QDir::currentPath();
    return folder;
}

QString TStartUp::ResolveHandedInName(const QString &name)
{
    // Empty names, web addresses and absolute paths are kept as given. Started in /home/u,
    // "p/../a.trv" becomes /home/u/a.trv.
    if (name.isEmpty() || name.contains(QLatin1String("://")) || QDir::isAbsolutePath(name))
        return name;
    return QDir::cleanPath(QDir(StartFolder()).absoluteFilePath(name));
}

QString TStartUp::UsageText()
{
    return QStringLiteral("Usage: trv_800 [options] [puzzle]\n"
                          "Tarvel makes crossword puzzles from your own words and clues.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and end.\n"
                          "  -v, --version  Show the version and end.\n"
                          "\n"
                          "Arguments:\n"
                          "  puzzle         A puzzle file (.trv, or the older text format) or a web\n"
                          "                 address, opened once the window is ready.\n"
                          "\n"
                          "The toolkit's own options (-style, -platform, ...) are taken too.\n");
}

TCommandLine TStartUp::ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-style Fusion" is one of the toolkit's options, not the letters s, t, y, l, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addOptions(toolkitOptions());
    // A parse failure, such as an unknown option, ends with exit code 2 and the whole usage text.
    if (!parser.parse(arguments))
        return usageError(parser.errorText(), true);

    TCommandLine line;
    // Help is checked before version, and both are checked before any puzzle name, so "-h -v x y"
    // just prints the usage.
    if (parser.isSet(help)) {
        line.Action = TCommandLine::TAction::Exit;
        line.Output = UsageText();
        return line;
    }
    if (parser.isSet(version)) {
        line.Action = TCommandLine::TAction::Exit;
        line.Output =
            kProgram + QStringLiteral(" (Tarvel) ") + QStringLiteral(TRV_VERSION) + QLatin1Char('\n');
        return line;
    }
    const QStringList names = parser.positionalArguments();
    if (names.size() > 1)
        return usageError(
            QStringLiteral("only one puzzle can be opened at a time (\"%1\" and \"%2\" were named).")
                .arg(names.at(0), names.at(1)),
            false);
    if (names.isEmpty())
        return line;
    line.File = ResolveHandedInName(names.first());
    // A web address is not checked. A missing file passes here too, since only an existing folder
    // is refused.
    if (!line.File.contains(QLatin1String("://")) && QFileInfo(line.File).isDir())
        return usageError(QStringLiteral("\"%1\" is a folder, not a puzzle file.").arg(names.first()), false);
    return line;
}

QString TStartUp::HandedInFile() { return handedInFile(); }

void TStartUp::SetHandedInFile(const QString &file) { handedInFile() = file; }

TStartUp::TStartUp() = default;

TStartUp::~TStartUp()
{
    delete Forms().OpeningScreen;
    Forms().OpeningScreen = nullptr;
    // Forms are deleted in the reverse of their creation order, and the main window goes last.
    for (int i = m_forms.size() - 1; i >= 0; --i)
        delete m_forms[i].data();
    delete m_mainForm;
}

void TStartUp::CreateForm(const QString &className)
{
    const auto it = factories().constFind(className);
    // A missing or empty factory, or one that returns null, skips the form silently. Only created
    // forms are kept for deletion and listed in m_created.
    if (it == factories().constEnd() || !*it)
        return; // that form's part is not in the program yet
    QWidget *form = (*it)();
    if (!form)
        return;
    m_forms.append(form);
    m_created.append(className);
}

void TStartUp::Progress(int percent)
{
    // Every percent is recorded, but the opening screen shows it only while it exists.
    m_progress.append(percent);
    if (Forms().OpeningScreen)
        Forms().OpeningScreen->SetLoadProgress(percent);
}

void TStartUp::Run()
{
    // The forms, the main window first.
    m_mainForm = new TMainFm;
    // The main window is listed first even though no factory makes it.
    m_created.append(QStringLiteral("TMainFm"));
    for (const QString &form : FormsBeforeSplash())
        CreateForm(form);

    // The main window, transparent until it fades in. (The document view, once on the window,
    // is allowed to set its scroll bars from here on.)
    if (!FadesDisabled())
        m_mainForm->setWindowOpacity(0.0);
    m_mainForm->show();
    m_mainForm->repaint();

    Forms().OpeningScreen = new TOpeningScreen;
    Forms().OpeningScreen->setWindowOpacity(FadesDisabled() ? 1.0 : 0.0);
    Forms().OpeningScreen->show();
    Progress(3);
    QCoreApplication::processEvents();
    Forms().OpeningScreen->FadeIn(225);
    Progress(11);

    // An exception from creating the later forms or opening the puzzle is reported, and the rest
    // of this block is skipped. The fades and progress after that point are then missed.
    try {
        StartUpPause(200);
        Progress(20);
        for (const auto &[form, percent] : FormsWithSplash()) {
            CreateForm(form);
            StartUpPause(200);
            Progress(percent);
        }
        Doc().window().MainFormReady = true;
        StartUpPause(200);
        Progress(79);
        OpenPendingPuzzleFile();
        StartUpPause(200);
        Progress(84);
        QCoreApplication::processEvents();
        Progress(87);
        m_mainForm->FadeIn(225);
        Progress(93);
        StartUpPause(200);
        Progress(100);
        Forms().OpeningScreen->FadeOut(275);
    } catch (const std::exception &e) {
        TApplication::HandleException(nullptr, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TApplication::HandleException(nullptr, QStringLiteral("Unknown exception"));
    }
    // Whatever happened above, the splash goes and the window is usable.
    delete Forms().OpeningScreen;
    Forms().OpeningScreen = nullptr;
    // Full opacity is forced here, because an exception may have come before the fade-in ran.
    m_mainForm->setWindowOpacity(1.0);
    m_mainForm->StartUpFinished();
}
