// Small text helpers.
#include "texthelpers.h"

#include "alphabet.h"

const QString ParagraphBreak = QStringLiteral("\r\n\r\n");

// Counts from 1, so a result of 0 means the character is not in the text.
int LastCharPos(const QString &text, QChar ch) { return int(text.lastIndexOf(ch)) + 1; }

bool FindExactString(const QStringList &list, const QString &text, int *index)
{
    // The match is exact and case-sensitive; index gets -1 when nothing is found.
    const qsizetype i = list.indexOf(text);
    if (index)
        *index = int(i);
    return i >= 0;
}

QString SpacesToUnderscores(const QString &text)
{
    QString s = text;
    s.replace(' ', '_');
    return s;
}

bool EndsWithText(const QString &text, const QString &suffix)
{
    // Both texts are lowered first, so "Puzzle.TXT" ends with ".txt".
    return LowerCaseText(text).endsWith(LowerCaseText(suffix));
}

QString TextAfterChar(QChar ch, const QString &text)
{
    // Only the first occurrence of ch counts; the result is empty when ch is missing.
    const qsizetype i = text.indexOf(ch);
    if (i < 0)
        return {};
    QString rest = text.mid(i + 1);
    qsizetype k = 0;
    // Only blanks are skipped after the character; tabs and trailing blanks stay.
    while (k < rest.size() && rest[k] == ' ')
        ++k;
    return rest.mid(k);
}

QString TextBeforeChar(QChar ch, const QString &text)
{
    const qsizetype i = text.indexOf(ch);
    // When ch is missing, the whole text is taken, trimmed the same way.
    return TrimControls(i < 0 ? text : text.left(i));
}

QString TrimControls(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Everything up to U+0020 counts as a control here; U+00A0 lies above that range, so it stays.
    while (b < e && text[b].unicode() <= ' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= ' ')
        --e;
    return text.mid(b, e - b);
}

QString TrimBlanksTabs(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.mid(b, e - b);
}

QString Pluralize(int count, const QString &word)
{
    // Only a count of exactly 1 keeps the singular; 0 and negative counts take the plural.
    if (count == 1)
        return word;
    if (word.endsWith(" is"))
        return word.left(word.size() - 3) + " are";
    if (word.endsWith(" was"))
        return word.left(word.size() - 4) + " were";
    // "entry" gives "entries", but a vowel before the "y" only takes an "s": "day", "key".
    if (word.endsWith('y')) {
        const QChar before = word.size() >= 2 ? word[word.size() - 2].toLower() : QChar();
        // A one-letter "y" has no letter before it and also takes "ies".
        if (!QStringLiteral("aeiou").contains(before) || before.isNull())
            return word.left(word.size() - 1) + "ies";
    }
    return word + "s";
}
