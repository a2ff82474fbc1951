// Turns a picture file into a PNG with LibreOffice, for the tests that check an office suite
// reads what we export.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

// Converts file into outDir/<base name>.png, with a home and profile under work. Returns the
// PNG's path (empty when there is none) and LibreOffice's output in log. A first start on a busy
// machine now and then dies while it makes its profile ("Unspecified Application Error", no
// picture): a second start with a fresh profile tells that apart from a file it cannot draw.
inline QString ConvertToPngWithOffice(const QString &office, const QString &file, const QString &outDir,
                                      const QString &work, QString *log)
{
    const QString png = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".png"));
    QDir().mkpath(QDir(work).filePath(QStringLiteral("home")));
    for (int start = 0; start < 2 && !QFileInfo::exists(png); ++start) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QDir(work).filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // LibreOffice picks its own headless backend
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString profile = QDir(work).filePath(QStringLiteral("profile%1").arg(start));
        process.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                               QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                               QStringLiteral("png"), QStringLiteral("--outdir"), outDir, file});
        if (!process.waitForStarted(30000)) {
            *log += QStringLiteral("libreoffice did not start\n");
            continue;
        }
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            *log += QStringLiteral("libreoffice did not finish within 120 s\n");
            return {};
        }
        *log += QString::fromUtf8(process.readAll());
    }
    return QFileInfo::exists(png) ? png : QString();
}
