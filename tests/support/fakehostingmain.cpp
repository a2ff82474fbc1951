// Runs the fake hosting server until killed, so the program's settings can point at it:
//   fake_hosting [--port N] [--puzzle FILE] [--listed GROUP/ACCOUNT/NAME]... [--hang PATH]...
// prints the base address (e.g. "http://127.0.0.1:8080") on its own line.
#include "fakehostingserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake_hosting"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the hosting scripts, message forms and files on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default: any free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(portOption);
    const QCommandLineOption puzzleOption(QStringLiteral("puzzle"),
                                          QStringLiteral("A puzzle file served as the index page's sample."),
                                          QStringLiteral("FILE"));
    parser.addOption(puzzleOption);
    const QCommandLineOption listedOption(QStringLiteral("listed"),
                                          QStringLiteral("A published puzzle of an account (repeatable)."),
                                          QStringLiteral("GROUP/ACCOUNT/NAME"));
    parser.addOption(listedOption);
    const QCommandLineOption hangOption(QStringLiteral("hang"),
                                        QStringLiteral("A path that is never answered (repeatable), e.g. "
                                                       "/cgi-bin/Subscribe/DeletePuzzle.cgi."),
                                        QStringLiteral("PATH"));
    parser.addOption(hangOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "fake_hosting: bad port \"%s\"\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    TFakeHostingServer server{quint16(port)};
    if (!server.isListening()) {
        std::fprintf(stderr, "fake_hosting: cannot listen on port %u\n", port);
        return 1;
    }
    if (parser.isSet(puzzleOption)) {
        QFile puzzle(parser.value(puzzleOption));
        if (!puzzle.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fake_hosting: cannot read \"%s\"\n", qPrintable(puzzle.fileName()));
            return 2;
        }
        server.addFile(QStringLiteral("/puzzles/sample.trv"), puzzle.readAll(), "text/plain");
    }
    for (const QString &listed : parser.values(listedOption)) {
        const QStringList parts = listed.split(QLatin1Char('/'));
        if (parts.size() != 3) {
            std::fprintf(stderr, "fake_hosting: bad puzzle \"%s\"\n", qPrintable(listed));
            return 2;
        }
        server.addPuzzle(parts[0], parts[1], parts[2]);
    }
    for (const QString &path : parser.values(hangOption))
        server.setBehaviour(path, TFakeReply::NoReplyUntilCancelled);
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
