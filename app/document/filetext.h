// Text that goes into the puzzle file, which holds Windows-1252: which typed or pasted
// characters a field can keep, and the one message it gives when it cannot keep some.
#pragma once

#include <QString>

/** The check of one text field whose text goes into the puzzle file (the title, the word list,
 *  the clues ...). A character the file cannot hold is not taken; the first time the field
 *  drops one, it has a message for the user, later drops go without one. */
class TFileTextField
{
public:
    /** fieldName names the field in the message, as in "the title". */
    explicit TFileTextField(QString fieldName);

    /** The text without the characters a puzzle file cannot hold; each dropped character goes
     *  once into *dropped, in order (a character outside the Basic Multilingual Plane counts as
     *  one). Tabs and line breaks stay: the field decides about them. */
    static QString Keepable(const QString &text, QString *dropped = nullptr);
    /** True when the puzzle file can hold the character (a lone half of a surrogate pair it
     *  cannot). */
    static bool CanKeep(QChar c);

    /** Notes that the field dropped these characters; returns the message to show now: the
     *  first time only, empty afterwards and when nothing was dropped. */
    QString NoteDropped(const QString &dropped);
    /** Whether the field has given its message. */
    bool Told() const { return m_told; }

    /** The message for characters dropped from the field. */
    static QString Message(const QString &fieldName, const QString &dropped);

private:
    QString m_fieldName;
    bool m_told = false;
};
