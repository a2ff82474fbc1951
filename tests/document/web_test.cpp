// Web text helpers, the hosting values, paths, and the form post against a loopback server.
#include "colors.h"
#include "document.h"
#include "globalsui.h"
#include "httpclient.h"
#include "initglobals.h"
#include "paths.h"
#include "preferences.h"
#include "procinfo.h"
#include "prompter.h"
#include "sysinfo.h"
#include "testprint.h"
#include "texthelpers.h"
#include "webtext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// Answers every request with one fixed status and body, and keeps the last request.
class LoopbackServer
{
public:
    // Listening with no port lets the system pick a free one, which url() reads back. The
    // newConnection connection has m_server as its sender, so it goes away together with the
    // server.
    LoopbackServer(int status, QByteArray reason, QByteArray body)
        : m_status(status), m_reason(std::move(reason)), m_body(std::move(body))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Raw bytes of the last complete request, headers and body together. Each complete request
    // overwrites it, and tests read it after the client call has returned.
    QByteArray request;

private:
    // Drains every pending connection, because one newConnection signal can stand for several
    // sockets.
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // readyRead can fire more than once for a single request. Bytes collect per socket in
            // m_pending until the headers and the declared body have both arrived. Passing socket
            // as the context object drops this slot when the socket is deleted.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_pending[socket] += socket->readAll();
                const QByteArray &data = m_pending[socket];
                // A value of -1 means the header block is still incomplete, so the server waits
                // for more bytes.
                const qsizetype end = data.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // A missing Content-Length leaves the length at 0, as for a GET. Splitting on '\n'
                // leaves a '\r' at each line end, which trimmed() removes. mid(15) skips the 15
                // characters of "content-length:", so "Content-Length: 12\r" yields 12.
                qsizetype length = 0;
                for (const QByteArray &line : data.left(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // The request is complete once it holds the headers, the 4-byte blank line and the
                // body. With end 100 and length 12 that takes 116 bytes.
                if (data.size() < end + 4 + length)
                    return;
                request = data;
                // The session cookie sent here is what the second post in
                // PostSucceedsOnlyWithA2xxStatus expects to see echoed back. Content-Length is the
                // body's exact size.
                socket->write(
                    "HTTP/1.1 " + QByteArray::number(m_status) + " " + m_reason +
                    "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                    "\r\nSet-Cookie: session=abc; Path=/\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
            // Deletion is deferred to the event loop, so the socket is never freed inside its own
            // signal.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_reason;
    QByteArray m_body;
    // Bytes received so far on each open socket.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

class WebTest : public ::testing::Test
{
protected:
    // Every fixture test starts after InitGlobals(); the WebReplyText test uses plain TEST and
    // skips it.
    void SetUp() override { InitGlobals(); }
};

} // namespace

// Each row gives the input, the expected UrlEncode result and the expected UrlEncodeAddress
// result. Both trim surrounding whitespace and write a space as %20, never as '+'. UrlEncode also
// escapes & = ? + so the text fits inside a form value. UrlEncodeAddress keeps & = ? so a query
// string stays readable, but it still escapes '+': "a&b=c?d+e" becomes "a&b=c?d%2Be".
TEST_F(WebTest, UrlEncodeValuesAndAddresses)
{
    const struct {
        const char *text;
        const char *value;
        const char *address;
    } cases[] = {
        {"a b%", "a%20b%25", "a%20b%25"},
        {"  padded\t", "padded", "padded"},
        {"a&b=c?d+e", "a%26b%3Dc%3Fd%2Be", "a&b=c?d%2Be"},
        {"<\"#>", "%3C%22%23%3E", "%3C%22%23%3E"},
        {"x\ty", "x%09y", "x%09y"},
        {"http://h/p.cgi?a=1&b=2 3", "http://h/p.cgi%3Fa%3D1%26b%3D2%203", "http://h/p.cgi?a=1&b=2%203"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UrlEncode(c.text), c.value) << c.text;
        EXPECT_EQ(UrlEncodeAddress(c.text), c.address) << c.text;
    }
    // Characters above 127 pass through UrlEncode untouched.
    EXPECT_EQ(UrlEncode(QString::fromUtf8("Zoë")), QString::fromUtf8("Zoë")); // above 127 stays
}

// From the rows: a character other than a letter, digit, '-' or '_' is dropped and starts a new
// word, while '-' and '_' are kept and also start one. The first character of each word is
// upper-cased and the rest lower-cased. A digit takes up that first place, so "9y" stays "9y". A
// name that ends up empty becomes "NoName".
TEST_F(WebTest, SanitizeName)
{
    const struct {
        const char *text;
        const char *name;
    } cases[] = {
        {"my first puzzle!", "MyFirstPuzzle"},
        {"o'neil-smith", "ONeil-Smith"},
        {"", "NoName"},
        {"!!!", "NoName"},
        {"ABC def_ghi", "AbcDef_Ghi"},
        {"x7 9y", "X79y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SanitizeName(c.text), c.name) << c.text;

    // Stops once longer than 60, and at a dropped character once longer than 45.
    EXPECT_EQ(SanitizeName(QString(80, 'a')).size(), 61);
    const QString long46 = QString(46, 'b') + " tail";
    EXPECT_EQ(SanitizeName(long46), "B" + QString(45, 'b'));
    EXPECT_EQ(SanitizeName(QString(45, 'b') + " tail"), "B" + QString(44, 'b') + "Tail");
}

// The expected passwords are pinned outputs of MakeHostingPassword. Even empty inputs give a
// number, and letter case of the text makes no difference.
TEST_F(WebTest, HostingPasswordAndId)
{
    const struct {
        const char *text;
        const char *number;
        const char *password;
    } cases[] = {
        {"", "", "982634622"},
        {"abc", "0", "1519506404"},
        {"  John Smith ", "12345", "1033091404"},
        {"MyPuzzle", "x", "1334920908"},
        {"Zo\xC3\xAB", "-7", "1701717740"},
        {"A", "2147483647", "1164848931"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeHostingPassword(QString::fromUtf8(c.text), c.number), c.password)
            << c.text << " " << c.number;
    EXPECT_EQ(MakeHostingPassword("abc", "0"), MakeHostingPassword("ABC", "0"));
    EXPECT_EQ(FormatId1(63517100), "6");
    EXPECT_EQ(FormatId1(1000), "-63516094");
}

// From the rows: exactly one '@', a local part that is not empty and not just '-', and a domain
// with a dot that neither follows '@' directly nor ends it. ASCII upper case is accepted.
TEST_F(WebTest, EmailAddresses)
{
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"a@b.c", true},
        {"First.Last+x@mail.example.com", true},
        {"a@.b", false},
        {"@b.c", false},
        {"a@b", false},
        {"a@b@c.d", false},
        {"a@b.", false},
        {"-@b.c", false},
        {"A@B.C", true},
        // Only ASCII letters are lower-cased: the Kelvin sign is no "k".
        {"\xE2\x84\xAA@b.c", false},
        {"a@\xE2\x84\xAA.c", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST_F(WebTest, SmallTextHelpers)
{
    QStringList lines{"kept"};
    // SplitLines appends to the list it is given, so "kept" stays first. It breaks at \r\n, \r and
    // \n alike and drops the empty line between the two \r\n.
    SplitLines("one\r\n\r\ntwo\rthree\nfour", &lines);
    EXPECT_EQ(lines, (QStringList{"kept", "one", "two", "three", "four"}));
    // Every line gets a trailing \n, the last one too.
    EXPECT_EQ(JoinLinesLf({"a", "b"}), "a\nb\n");
    // The low byte of the value becomes the first HTML pair: 0x123456 gives #563412.
    EXPECT_EQ(ColorToHtml(0x0000FF), "#FF0000");
    EXPECT_EQ(ColorToHtml(0x123456), "#563412");
    EXPECT_EQ(StraightenQuotes(QString::fromUtf8("\u2018a\u2019 \u201Cb\u201D")), "'a' \"b\"");
    EXPECT_EQ(StripQuery("http://h/p?q=1"), "http://h/p");
    EXPECT_EQ(StripQuery("http://h/p"), "http://h/p");
    QString s = "a-b-c";
    ReplaceChar(s, '-', '+');
    EXPECT_EQ(s, "a+b+c");
    EXPECT_EQ(FormatStampDate(2007, 3, 9), "2007-03-09");
    EXPECT_EQ(FormatStampTime(7, 5, 0), "07:05:00");
    // A missing file gives a fixed marker text, not an empty string.
    EXPECT_EQ(FileAgeStamp("/no/such/file"), "InvalidFileAge");
    EXPECT_TRUE(HostingAdText().contains("free hosting"));
}

TEST_F(WebTest, FoldersAndTheDistributionNote)
{
    QTemporaryDir dir;
    // Pointing XDG_DATA_HOME at the temporary folder keeps the user folder out of the real home;
    // GetUserDataFolder also creates it.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    const QString user = GetUserDataFolder();
    EXPECT_EQ(user, dir.filePath("data") + "/Halvard Inc/Tarvel");
    EXPECT_TRUE(QDir(user).exists());
    qputenv("XDG_DATA_DIRS", dir.filePath("system").toLocal8Bit());
    EXPECT_EQ(GetCommonAppDataPath(), dir.filePath("system"));
    // GetIniFileName(true) returns the path even though the folder does not exist yet, while false
    // returns "" in that case.
    EXPECT_EQ(GetIniFileName(false), "") << "no common folder yet";
    EXPECT_EQ(GetIniFileName(true), dir.filePath("system") + "/Tarvel/trv.ini");
    EXPECT_EQ(GetCommonDataFolder(false), dir.filePath("system") + "/Tarvel");
    EXPECT_EQ(GetSpecialFolderPath(99), "");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_DATA_HOME");
    // With both variables unset, the folders fall back to the platform defaults; the program
    // folder is the application folder plus a trailing '/'.
    EXPECT_FALSE(GetDocumentsFolder().isEmpty());
    EXPECT_TRUE(GetProgramFolder().endsWith('/'));
    EXPECT_EQ(GetProgramFolder(), QCoreApplication::applicationDirPath() + "/");

    // ReadDistributedVia looks in the program folder set here. Without the note file it answers
    // "Open Error".
    SetProgramFolderForTesting(dir.path());
    EXPECT_EQ(ReadDistributedVia(), "Open Error");
    QFile note(dir.filePath("DistributedVia.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("Shop #1, e-mail: x.y/z! " + QByteArray(100, 'q') + "\r\nsecond line\r\n");
    note.close();
    const QString via = ReadDistributedVia();
    // Only the first line is used. It is 24 + 100 = 124 characters long, cut to 80, with '#', ':'
    // and '!' turned into '_' while ',', '-', '.', '/' and spaces stay.
    EXPECT_EQ(via.size(), 80);
    EXPECT_TRUE(via.startsWith("Shop _1, e-mail_ x.y/z_ qqq"));
    SetProgramFolderForTesting(QString());
}

TEST_F(WebTest, SystemDetails)
{
    const struct {
        const char *meminfo;
        int load;
    } memory[] = {
        {"MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n", 75},
        {"MemAvailable:    1000 kB\nMemTotal:        1000 kB\n", 0},
        {"MemTotal:        3000 kB\nMemAvailable:    1000 kB", 66},
        {"MemTotal:       16000000 kB\nMemFree:         1000000 kB\n", 0}, // older kernels
        {"", 0},
    };
    for (const auto &m : memory)
        EXPECT_EQ(MemoryLoadFromMeminfo(m.meminfo), m.load) << m.meminfo;
    // Only the whole seconds of the first field count; empty input gives 0.
    EXPECT_EQ(UptimeFromProcUptime("350735.47 234388.90\n"), 350735);
    EXPECT_EQ(UptimeFromProcUptime(""), 0);

    // These read the running host, so they check only ranges and shapes.
    EXPECT_FALSE(GetWindowsUserName().isEmpty());
    const int load = GetMemoryLoad();
    EXPECT_GT(load, 0); // a running system uses some of its memory
    EXPECT_LE(load, 100);
    EXPECT_GT(GetUptimeSeconds(), 0);
    EXPECT_TRUE(FormatUptime().contains(" days, "));
    EXPECT_TRUE(GetWindowsVersionName().contains(", Build "));
    Doc().prefs().InstallNumber = "4242";
    // The install name is the user name and the install number, sanitized as a single name.
    EXPECT_EQ(GetUserInstallName(), SanitizeName(GetWindowsUserName() + "4242"));
}

TEST_F(WebTest, PostSucceedsOnlyWithA2xxStatus)
{
    // One ScriptedPrompter records the boxes of all three posts, so the count grows 1, 2, 3.
    ScriptedPrompter script;
    {
        // Each server lives only in its block, so the next block gets a new server and port.
        LoopbackServer server(200, "OK", "thanks");
        PostMessageToServer({"Name=Ann Lee", "Note=a&b=c%", QString::fromUtf8("City=Zürich")},
                            server.url("/cgi-bin/hvTechSupport.cgi"));
        ASSERT_EQ(script.boxes.size(), 1);
        EXPECT_EQ(script.lastText(), "Message sent successfully.");
        const QByteArray &r = server.request;
        EXPECT_TRUE(r.startsWith("POST /cgi-bin/hvTechSupport.cgi HTTP/1.1\r\n"));
        EXPECT_TRUE(r.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
        EXPECT_TRUE(r.contains("Accept: text/html, */*\r\n"));
        EXPECT_TRUE(r.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
        // Fields are joined with '&'. Only the text after each field's first '=' is escaped, so
        // "a&b=c%" becomes "a%26b%3Dc%25". ü is sent as the single Latin-1 byte %FC, not as a
        // UTF-8 pair.
        EXPECT_TRUE(r.endsWith("\r\n\r\nName=Ann%20Lee&Note=a%26b%3Dc%25&City=Z%FCrich"));
    }
    {
        LoopbackServer server(500, "Internal Server Error", "<html>broken</html>");
        PostMessageToServer({"a=1"}, server.url("/x.cgi"));
        ASSERT_EQ(script.boxes.size(), 2);
        // A non-2xx reply counts as a failure, and its status line is quoted in the message.
        EXPECT_EQ(script.lastText(),
                  "The following error occurred when sending your message: " + ParagraphBreak +
                      "\"HTTP/1.1 500 Internal Server Error\"" + ParagraphBreak + ConnectionHelpText());
        // The cookie set by the first server's reply is sent to the second server, so the client
        // keeps cookies across posts.
        EXPECT_TRUE(server.request.contains("Cookie: session=abc")) << "cookie of the first reply";
    }
    {
        // Listening and then closing claims a port that is now free, so the connection is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close(); // nothing listens there now: the connection is refused
        PostMessageToServer({"a=1"}, QStringLiteral("http://127.0.0.1:%1/x.cgi").arg(port));
        ASSERT_EQ(script.boxes.size(), 3);
        EXPECT_EQ(script.lastText(),
                  "The following error occurred when sending your message: " + ParagraphBreak +
                      "\"Unknown error or not connected to the Internet\"" + ParagraphBreak +
                      ConnectionHelpText());
        // With no reply the status code stays 0 and the error string explains the failure.
        EXPECT_EQ(MainHttpClient().statusCode(), 0);
        EXPECT_FALSE(MainHttpClient().errorString().isEmpty());
    }
}

TEST(WebReplyText, ErrorLinesAndShortenedText)
{
    const struct {
        const char *reply;
        const char *error;
    } cases[] = {
        {"OK", ""},
        {"Error=Mail system down\r\n", "Mail system down"},
        {"PuzzleLink=x\r\nerror= Disk full \r\nError=second", "Disk full"},
        {"Error=\r\n", ""},
        {"Errors=none", ""},
    };
    // The first line whose key is "error", in any case, decides the result; its value is trimmed.
    // An empty value gives "", and "Errors" does not match.
    for (const auto &c : cases)
        EXPECT_EQ(ReplyErrorText(c.reply), QLatin1String(c.error)) << c.reply;
    // The default limit is 2000 characters: text of exactly that length is unchanged, and longer
    // text is cut to the limit plus "...".
    EXPECT_EQ(ShortenServerText(QString(2000, 'a')), QString(2000, 'a'));
    EXPECT_EQ(ShortenServerText(QString(300000, 'a')), QString(2000, 'a') + "...");
    EXPECT_EQ(ShortenServerText("abcdef", 3), "abc...");
}

TEST_F(WebTest, BaseUrlsComeFromTheSettings)
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME sends the settings file to the temporary folder, away from the user's real
    // settings.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    settings.setValue("Network/MakerBaseUrl", "http://127.0.0.1:8080/");
    settings.sync();
    // A trailing '/' in the stored address is removed. With no stored value, a default http
    // address is used.
    EXPECT_EQ(MakerBaseUrl(), "http://127.0.0.1:8080");
    settings.remove("Network/MakerBaseUrl");
    settings.sync();
    EXPECT_TRUE(MakerBaseUrl().startsWith("http://"));
    EXPECT_FALSE(HostingBaseUrl().endsWith('/'));
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(WebTest, GetReturnsTheBodyAndTheStatus)
{
    HttpClient client;
    LoopbackServer server(404, "Not Found", "missing");
    QByteArray body;
    // A 404 makes get() return false, but the body and the status code are still filled in.
    EXPECT_FALSE(client.get(server.url("/p.trv"), &body));
    EXPECT_EQ(client.statusCode(), 404);
    EXPECT_EQ(body, "missing");
    LoopbackServer ok(204, "No Content", "");
    // A 204 with an empty body counts as success.
    EXPECT_TRUE(client.get(ok.url("/p.trv"), &body));
    // The request checked here is the one the first, 404 server received.
    EXPECT_TRUE(server.request.startsWith("GET /p.trv HTTP/1.1\r\n"));
}
