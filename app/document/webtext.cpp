// Text for the web features: names and addresses checked and encoded, the replies of the
// server's scripts, and the texts the web forms show.
#include "webtext.h"

#include "alphabet.h"
#include "cp1252.h"
#include "texthelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

QString SanitizeName(const QString &text)
{
    QString result;
    bool partStart = true;
    for (QChar c : text) {
        // Letters, digits, "-" and "_" are kept. The first one of each part is upper case and the
        // rest lower case, so "john smith" gives "JohnSmith" and "mary-ann" gives "Mary-Ann".
        if (IsAsciiLetter(c) || IsDigitChar(c) || c == '-' || c == '_') {
            result.append(partStart ? UpperCaseChar(c) : LowerCaseChar(c));
            partStart = c == '-' || c == '_';
        } else {
            // A dropped character ends the name once more than 45 characters are kept. The limit
            // two lines down caps the result at 61 characters.
            if (result.size() > 45)
                break;
            partStart = true;
        }
        if (result.size() > 60)
            break;
    }
    return result.isEmpty() ? QStringLiteral("NoName") : result;
}

bool IsValidEmail(const QString &text)
{
    int ats = 0;
    bool nameSeen = false, dotSeen = false, domainSeen = false, endingSeen = false;
    for (QChar c : text) {
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32); // plain ASCII lower case
        const bool alnum = (c >= 'a' && c <= 'z') || IsDigitChar(c);
        if (c == '@')
            ++ats;
        else if (ats == 0)
            nameSeen = nameSeen || alnum;
        else if (c == '.')
            dotSeen = true;
        else if (alnum && !dotSeen)
            domainSeen = true;
        else if (alnum)
            endingSeen = true;
    }
    return ats == 1 && nameSeen && dotSeen && domainSeen && endingSeen;
}

QString StraightenQuotes(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        // These are the curly single and double quotation marks.
        if (u == 0x2018 || u == 0x2019) // Windows-1252 0x91, 0x92
            c = '\'';
        else if (u == 0x201C || u == 0x201D) // 0x93, 0x94
            c = '"';
    }
    return s;
}

void SplitLines(const QString &text, QStringList *list)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            // A line ends at CR or at LF, and empty lines are dropped, so CR LF pairs and blank
            // lines add no entries. The lines are appended to what the list already holds.
            if (i > start)
                list->append(text.mid(start, i - start));
            start = i + 1;
        }
    }
}

QString JoinLinesLf(const QStringList &list)
{
    QString s;
    // Every line gets an LF, the last one included.
    for (const QString &line : list)
        s += line + '\n';
    return s;
}

QString StripQuery(const QString &url)
{
    const qsizetype q = url.indexOf('?');
    return q < 0 ? url : url.left(q);
}

void ReplaceChar(QString &text, QChar from, QChar to) { text.replace(from, to); }

namespace {

QString percentEncode(const QString &text, const QString &alsoKept)
{
    static const QString kAlways = QStringLiteral(" \"#%+<>");
    const QString trimmed = TrimControls(text);
    QString out;
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        // The text is trimmed of controls first, so only inner controls get encoded. For example,
        // "a b&c" gives "a%20b%26c" as a value and "a%20b&c" as an address.
        const bool encode = c.unicode() < 32 || kAlways.contains(c) ||
                            (QStringLiteral("&=?").contains(c) && !alsoKept.contains(c));
        if (encode)
            out += QString::asprintf("%%%02X", c.unicode());
        else
            out += c;
    }
    return out;
}

} // namespace

QString UrlEncode(const QString &text)
{
    // A value inside a query: "&", "=" and "?" would split it, so they are encoded too.
    return percentEncode(text, QString());
}

QString UrlEncodeAddress(const QString &text)
{
    // A whole address keeps the separators of its query.
    return percentEncode(text, QStringLiteral("&=?"));
}

QString ReplyErrorText(const QByteArray &reply)
{
    QStringList lines;
    SplitLines(Cp1252::toUnicode(reply), &lines);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf('=');
        // The key before "=" is compared without case or blanks, so "error = Bad name" gives "Bad
        // name".
        if (eq >= 0 && line.left(eq).trimmed().compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QString ShortenServerText(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    // The result can be up to max + 3 characters long, counting the dots.
    return text.left(max) + QStringLiteral("...");
}

QString ConnectionHelpText()
{
    // When there is no application object, the program path comes from the link /proc/self/exe.
    const QString program = QCoreApplication::instance()
                                ? QCoreApplication::applicationFilePath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return "Please make sure you are connected to the Internet. Also, it may be necessary for you "
           "to configure firewall software (e.g., ZoneAlarm) to allow Tarvel or " +
           program + " to access the Internet directly." + "Then try again.";
}

QString HostingAdText()
{
    return QStringLiteral("Tarvel comes with free hosting of your interactive puzzles at the "
                          "Sandeck web site.");
}

QString MakeHostingPassword(const QString &text, const QString &numberText)
{
    QByteArray bytes = Cp1252::fromUnicode(TrimControls(text));
    for (char &c : bytes)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32); // plain ASCII upper case
    bool ok = false;
    const quint32 number = quint32(numberText.trimmed().toInt(&ok));
    quint32 a = 0, b = 0;
    // The bytes are read from last to first. a adds each byte and rotates left by one bit, and b
    // xors it in and rotates right by one bit.
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const quint32 c = static_cast<unsigned char>(bytes[i]);
        a += c;
        a = (a << 1) | (a >> 31);
        b ^= c;
        b = (b >> 1) | (b << 31);
    }
    const quint32 key = 0x3A91D07Eu;
    // A number text that does not parse counts as 0. The top bit is cleared, so the decimal text
    // is never negative.
    return QString::number((a ^ b ^ (ok ? number : 0u) ^ key) & 0x7FFFFFFFu);
}

QString FormatId1(qint64 number) { return QString::number(number - 63517094); }
