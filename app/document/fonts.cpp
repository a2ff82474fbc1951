// The installed fonts, the choice of the pencil font and text widths.
#include "fonts.h"

#include "pixelgeometry.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

QStringList GetFontList()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

QString FirstInstalledFont(const QStringList &installed, const QStringList &candidates)
{
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty() && installed.contains(candidate, Qt::CaseSensitive))
            return candidate;
    return installed.isEmpty() ? candidates.value(0) : installed.first();
}

QString PencilFontChoice(const QStringList &installed, const QString &wanted)
{
    QStringList candidates{wanted, QStringLiteral("Comic Sans MS"), QStringLiteral("Arial")};
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const char *name : {"Comic Sans MS", "Arial"})
            candidates << QFontInfo(QFont(QLatin1String(name))).family();
    candidates << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo")
               << QStringLiteral("DejaVu Sans") << QStringLiteral("Noto Sans") << QStringLiteral("FreeSans")
               << QStringLiteral("Nimbus Sans");
    return FirstInstalledFont(installed, candidates);
}

QString InstalledPencilFont(const QString &wanted)
{
    const QStringList installed = GetFontList();
    if (installed.isEmpty())
        return wanted; // no fonts to ask: a program without a screen keeps the name
    // A missing font would be replaced by whatever the system finds close to its name, which for
    // "Comic Sans MS" may be a script face: fall back to fonts of the program's own choice.
    for (const QString &candidate : {wanted, QStringLiteral("Comic Sans MS"), QStringLiteral("Arial")})
        if (installed.contains(candidate, Qt::CaseSensitive))
            return candidate;
    return QStringLiteral("Arial");
}

int TextWidthInFont(const QString &text, const QFont &font)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QImage bitmap(40, 40, QImage::Format_RGB32);
        const QFontMetricsF metrics(font, &bitmap);
        return RoundToPixel(metrics.horizontalAdvance(text));
    }
    const int height = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
    return (std::abs(height) + 1) * int(text.size()) / 2;
}
