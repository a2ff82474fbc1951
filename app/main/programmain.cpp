// The program's main block: the application, the start-up forms and the message loop.
#include "application.h"
#include "constructingdlg.h"
#include "exitwhenopened.h"
#include "exportgraphicfm.h"
#include "exporttextfm.h"
#include "filetypes.h"
#include "forms.h"
#include "initglobals.h"
#include "mainfm.h"
#include "myoverrides.h"
#include "pagechoicefm.h"
#include "pdfpagechoicefm.h"
#include "prompter.h"
#include "publishpreffm.h"
#include "sizefm.h"
#include "spellingdlg.h"
#include "startup.h"

#include <cstdio>

int ProgramMain(int argc, char **argv)
{
    // Relative names on the command line are the user's, relative to where the program started.
    TStartUp::StartFolder();
    // The command line is read before the window system is reached, so that "--help" and
    // "--version" work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine line = TStartUp::ParseCommandLine(arguments);
    std::fputs(line.Output.toLocal8Bit().constData(), stdout);
    std::fputs(line.Errors.toLocal8Bit().constData(), stderr);
    if (line.Action == TCommandLine::TAction::Exit)
        return line.ExitCode;
    TStartUp::SetHandedInFile(line.File);

    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvel"));
    // A menu entry this program wrote for a copy that is gone goes before anything else.
    TDesktopIntegration(TDesktopIntegration::CurrentPlaces()).RemoveStale();
    InitGlobals();
    InstallLabelOverrides(&app);
    installEngineMessageHandler();
    TStartUp::SetFormFactory(QStringLiteral("TSizeFm"), [] { return new TSizeFm(Forms().MainFm); });
    TStartUp::SetFormFactory(QStringLiteral("TConstructingDlg"), [] {
        auto *dialog = new TConstructingDlg(Forms().MainFm);
        ConnectAutoLayoutProgress(dialog);
        return dialog;
    });
    TStartUp::SetFormFactory(QStringLiteral("TPageChoiceFm"),
                             [] { return new TPageChoiceFm(Forms().MainFm); });
    TStartUp::SetFormFactory(QStringLiteral("TSpellingDlg"), [] { return new TSpellingDlg(Forms().MainFm); });
    TStartUp::SetFormFactory(QStringLiteral("TPdfPageChoiceFm"),
                             [] { return new TPdfPageChoiceFm(Forms().MainFm); });
    TStartUp::SetFormFactory(QStringLiteral("TExportGraphicFm"),
                             [] { return new TExportGraphicFm(Forms().MainFm); });
    TStartUp::SetFormFactory(QStringLiteral("TExportTextFm"),
                             [] { return new TExportTextFm(Forms().MainFm); });
    TStartUp startUp;
    TStartUp::SetFormFactory(QStringLiteral("TPublishPrefFm"), [&startUp]() -> QWidget * {
        return Forms().MainFm->EnsurePublishPrefFm([&startUp](int percent) { startUp.Progress(percent); });
    });
    startUp.Run();
    ExitWhenOpenedIfAsked();
    return TApplication::exec();
}

int main(int argc, char **argv) { return ProgramMain(argc, argv); }
