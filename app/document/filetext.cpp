// Which characters of a text field the puzzle file can keep, and the message for the others.
#include "filetext.h"

#include "cp1252.h"

#include <QStringList>

#include <utility>

TFileTextField::TFileTextField(QString fieldName) : m_fieldName(std::move(fieldName)) {}

bool TFileTextField::CanKeep(QChar c) { return !c.isSurrogate() && Cp1252::canEncode(c); }

QString TFileTextField::Keepable(const QString &text, QString *dropped)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (CanKeep(c)) {
            kept += c;
            continue;
        }
        // A pair of surrogates is one character.
        QString character(c);
        // A high surrogate followed by a low one is taken as one character, so a character outside
        // the Basic Multilingual Plane is reported once, not as two halves; a lone half is
        // reported alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            character += text.at(++i);
        // Each character is added only once, in order of first appearance; with dropped null the
        // text is still filtered and nothing is collected.
        if (dropped && !dropped->contains(character))
            *dropped += character;
    }
    return kept;
}

QString TFileTextField::NoteDropped(const QString &dropped)
{
    // m_told is set only when a message is actually returned, so an empty drop does not use up the
    // field's one message.
    if (dropped.isEmpty() || m_told)
        return QString();
    m_told = true;
    return Message(m_fieldName, dropped);
}

QString TFileTextField::Message(const QString &fieldName, const QString &dropped)
{
    QStringList quoted;
    for (qsizetype i = 0; i < dropped.size(); ++i) {
        QString character(dropped.at(i));
        if (dropped.at(i).isHighSurrogate() && i + 1 < dropped.size())
            character += dropped.at(++i);
        quoted << QLatin1Char('"') + character + QLatin1Char('"');
    }
    // Counts quoted characters, not code units: a lone surrogate pair like "😀" gives "The
    // character".
    const bool one = quoted.size() == 1;
    return (one ? QStringLiteral("The character ") : QStringLiteral("The characters ")) +
           quoted.join(QStringLiteral(", ")) + QStringLiteral(" cannot be kept in the ") + fieldName +
           QStringLiteral(": a puzzle file holds only the letters and signs of the Western European "
                          "languages (Windows-1252), so ") +
           (one ? QStringLiteral("it was") : QStringLiteral("they were")) + QStringLiteral(" left out.");
}
