// The installed fonts, the choice of the pencil font among them and the width of a text in a font.
#pragma once

#include <QString>
#include <QStringList>

class QFont;

QStringList GetFontList();
/** The first of the candidates that is among the installed fonts (exact names), else the first
 *  installed font; the first candidate when the list of installed fonts is empty. */
QString FirstInstalledFont(const QStringList &installed, const QStringList &candidates);
/** The pencil font a font box shows for a wanted name that may not be installed: the wanted
 *  font, "Comic Sans MS", "Arial", the faces the system draws in their place, common sans faces,
 *  else any installed font. */
QString PencilFontChoice(const QStringList &installed, const QString &wanted);
/** The pencil font to use for a wanted name: that font when installed, else Comic Sans MS, else Arial. */
QString InstalledPencilFont(const QString &wanted);
int TextWidthInFont(const QString &text, const QFont &font);
