// Text for the web features: names and addresses checked and encoded, the replies of the
// server's scripts, and the texts the web forms show.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QString SanitizeName(const QString &text);
bool IsValidEmail(const QString &text);
QString StraightenQuotes(const QString &text);
void SplitLines(const QString &text, QStringList *list);
QString JoinLinesLf(const QStringList &list);
QString StripQuery(const QString &url);
void ReplaceChar(QString &text, QChar from, QChar to);
/** Percent-encodes a value for a query: control characters, blank, double quote, "#", "%", "+",
 *  "<", ">" and also "&", "=", "?" (which would split the value); the text is trimmed first. */
QString UrlEncode(const QString &text);
/** The same for a whole address, which keeps "&", "=" and "?" as its query's separators. */
QString UrlEncodeAddress(const QString &text);
/** The text of the first "Error=" line of a script's reply (trimmed), empty when there is none
 *  or it is empty. */
QString ReplyErrorText(const QByteArray &reply);
/** Text from a server, cut to at most max characters followed by "..." when longer. */
QString ShortenServerText(const QString &text, qsizetype max = 2000);
/** Asks the user to check the connection and the firewall; names the program file. */
QString ConnectionHelpText();
/** The hosting advertisement sentence. */
QString HostingAdText();
QString MakeHostingPassword(const QString &text, const QString &numberText);
QString FormatId1(qint64 number);
