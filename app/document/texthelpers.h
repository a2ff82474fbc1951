// Small text helpers: searching, cutting and trimming text, and plural forms.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

extern const QString ParagraphBreak; // CR LF CR LF

int LastCharPos(const QString &text, QChar ch);
bool FindExactString(const QStringList &list, const QString &text, int *index);
QString SpacesToUnderscores(const QString &text);
bool EndsWithText(const QString &text, const QString &suffix);
QString TextAfterChar(QChar ch, const QString &text);
QString TextBeforeChar(QChar ch, const QString &text);
QString TrimBlanksTabs(const QString &text);
/** The text without the blanks and control characters at both ends; a no-break space stays. */
QString TrimControls(const QString &text);
QString Pluralize(int count, const QString &word);
