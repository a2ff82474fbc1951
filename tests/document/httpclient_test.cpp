// The HTTP client against the fake hosting server: results, failure texts, cancelling, one
// request at a time, input blocking, and what the server reads from queries and forms.
#include "fakehostingserver.h"
#include "globalsui.h"
#include "httpclient.h"
#include "prompter.h"
#include "testprint.h"
#include "texthelpers.h"
#include "webtext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This is the failure text when no connection could be made and no status line came back.
const QString Unknown = QStringLiteral("Unknown error or not connected to the Internet");

class HttpClientTest : public ::testing::Test
{
protected:
    TFakeHostingServer server;
    HttpClient client;
};

// Counts the input that gets through to it.
class InputCounter : public QLineEdit
{
public:
    // Only key and mouse presses that reach this widget's event() are counted. Input blocked
    // before it never changes these counts.
    int keys = 0;
    int clicks = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        else if (event->type() == QEvent::MouseButtonPress)
            ++clicks;
        // The event still goes on to QLineEdit, so the widget behaves normally.
        return QLineEdit::event(event);
    }
};

void pressKeyAndClick(QWidget *widget)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers at once, so the counters are already updated when this helper returns.
    QApplication::sendEvent(widget, &key);
    const QPointF at(2, 2);
    QMouseEvent click(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &click);
}

} // namespace

TEST_F(HttpClientTest, ResultOfEachKindOfReply)
{
    const struct {
        const char *path;
        TFakeReply reply;
        int status;
        bool ok;
        const char *responseText;
        bool networkError;
    } cases[] = {
        {"/index.htm", TFakeReply::Normal, 0, true, "HTTP/1.1 200 OK", false},
        {"/missing.htm", TFakeReply::Normal, 0, false, "HTTP/1.1 404 Not Found", false},
        {"/a.cgi", TFakeReply::Status, 500, false, "HTTP/1.1 500 Internal Server Error", false},
        {"/b.cgi", TFakeReply::Status, 503, false, "HTTP/1.1 503 Service Unavailable", false},
        // Unreadable text is still a 2xx reply; reading it is the caller's business.
        {"/c.cgi", TFakeReply::Garbage, 0, true, "HTTP/1.1 200 OK", false},
        // A 2xx reply that ends before its Content-Length is not a success.
        {"/cgi-bin/Subscribe/PuzzlePresence.cgi", TFakeReply::CutShort, 0, false, "HTTP/1.1 200 OK", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        server.setBehaviour(c.path, c.reply, c.status);
        // The body is preset to "stale", and every case must replace it, failed ones included.
        QByteArray body = "stale";
        EXPECT_EQ(client.get(server.url(c.path), &body), c.ok);
        EXPECT_EQ(client.responseText(), c.responseText);
        EXPECT_EQ(client.errorString().isEmpty(), !c.networkError) << client.errorString().toStdString();
        if (!c.ok) {
            // A failure reports the network error when there is one, and the status line
            // otherwise.
            EXPECT_EQ(client.failureText(), c.networkError ? client.errorString() : client.responseText());
        }
        if (c.reply == TFakeReply::Garbage) {
            // The Garbage reply is 512 bytes containing no '='.
            EXPECT_EQ(body.size(), 512);
            EXPECT_FALSE(body.contains('='));
        }
        EXPECT_NE(body, "stale");
    }
    // Each case sends exactly one request, and they are all GETs.
    ASSERT_EQ(server.requests().size(), int(std::size(cases)));
    EXPECT_EQ(server.requests().first().method, "GET");
}

TEST_F(HttpClientTest, NoConnectionGivesTheUnknownErrorText)
{
    // The server drops the connection and closes its port: that request and the next fail.
    server.setBehaviour("/drop.cgi", TFakeReply::Closed);
    // The server closes its port after dropping this connection, so the following POST cannot
    // connect at all.
    EXPECT_FALSE(client.get(server.url("/drop.cgi")));
    // With no reply there is no status code, so it stays 0.
    EXPECT_EQ(client.statusCode(), 0);
    EXPECT_EQ(client.failureText(), Unknown);
    EXPECT_FALSE(server.isListening());

    EXPECT_FALSE(client.post(server.url("/x.cgi"), {"a=1"}));
    EXPECT_EQ(client.statusCode(), 0);
    EXPECT_TRUE(client.responseText().isEmpty());
    EXPECT_FALSE(client.errorString().isEmpty());
    EXPECT_EQ(client.failureText(), Unknown);
    // Only the dropped GET reached the server.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, AbortEndsASlowRequest)
{
    // Aborting with nothing running changes nothing.
    client.abort(); // nothing runs: no effect
    EXPECT_FALSE(client.busy());

    server.setBehaviour("/slow.cgi", TFakeReply::NoReplyUntilCancelled);
    // The timer fires while get() has not yet returned, so get() keeps the event loop running
    // during a request.
    QTimer::singleShot(100, [this] {
        EXPECT_TRUE(client.busy());
        client.abort();
    });
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    EXPECT_FALSE(client.get(server.url("/slow.cgi"), &body));
    EXPECT_LT(clock.elapsed(), 5000);
    // After an abort the status line, the error string and the failure text are all "Canceled by
    // User".
    EXPECT_EQ(client.responseText(), "Canceled by User");
    EXPECT_EQ(client.errorString(), "Canceled by User");
    EXPECT_EQ(client.failureText(), "Canceled by User");
    EXPECT_EQ(client.statusCode(), 0);
    EXPECT_FALSE(client.busy());

    // The next request runs normally.
    EXPECT_TRUE(client.get(server.url("/index.htm"), &body));
    EXPECT_TRUE(client.errorString().isEmpty());
}

TEST_F(HttpClientTest, OneRequestAtATime)
{
    server.setBehaviour("/slow.cgi", TFakeReply::NoReplyUntilCancelled);
    bool refusedGet = true, refusedPost = true;
    QString refusalText;
    QByteArray otherBody = "stale";
    server.setRequestHook([&](const TFakeRequest &) {
        // Deferring with a zero timer runs the nested calls from the slow get's event loop, while
        // that request is still running.
        QTimer::singleShot(0, [&] {
            refusedGet = !client.get(server.url("/index.htm"), &otherBody);
            refusalText = client.failureText();
            refusedPost = !client.post(server.url("/form.cgi"), {"a=1"});
            EXPECT_TRUE(client.busy()) << "the running request goes on";
            client.abort();
        });
    });
    QByteArray body;
    EXPECT_FALSE(client.get(server.url("/slow.cgi"), &body));
    EXPECT_TRUE(refusedGet);
    EXPECT_TRUE(refusedPost);
    EXPECT_EQ(refusalText, "Another request is still running.");
    // A refused get clears the caller's body even though nothing was sent.
    EXPECT_TRUE(otherBody.isEmpty());
    // The later refusals do not overwrite the outer request's own result.
    EXPECT_EQ(client.failureText(), "Canceled by User") << "the running request's own result";
    // The refused requests never reached the server.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/slow.cgi");
}

TEST_F(HttpClientTest, WhileARequestRunsOnlyItsCancelAndNewBoxesTakeInput)
{
    QWidget mainWindow;
    InputCounter *mainEdit = new InputCounter;
    (new QVBoxLayout(&mainWindow))->addWidget(mainEdit);
    QWidget posting;
    InputCounter *postingEdit = new InputCounter;
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"));
    // The marked cancel button is the one control in the requesting window that stays enabled.
    MarkRequestCancel(cancel);
    auto *layout = new QVBoxLayout(&posting);
    layout->addWidget(postingEdit);
    layout->addWidget(cancel);
    mainWindow.show();
    posting.show();

    // The flags are preset to the opposite of what the test expects, so the hook must set them.
    bool mainClosed = true, editEnabled = true, cancelEnabled = false, boxClosed = false;
    int boxKeys = 0;
    // The hook runs while the request is in progress. Input to both windows must be swallowed, the
    // posting edit must be disabled, and the main window must refuse to close.
    server.setRequestHook([&](const TFakeRequest &) {
        ASSERT_TRUE(client.busy());
        pressKeyAndClick(mainEdit);
        pressKeyAndClick(postingEdit);
        editEnabled = postingEdit->isEnabled();
        cancelEnabled = cancel->isEnabled();
        mainClosed = mainWindow.close();
        // A box opened meanwhile takes input and closes.
        QDialog box(&mainWindow);
        InputCounter *boxEdit = new InputCounter;
        (new QVBoxLayout(&box))->addWidget(boxEdit);
        box.show();
        pressKeyAndClick(boxEdit);
        boxKeys = boxEdit->keys;
        box.accept();
        boxClosed = !box.isVisible();
    });
    // The posting window is passed as the requesting window.
    EXPECT_TRUE(client.get(server.url("/index.htm"), nullptr, &posting));
    EXPECT_EQ(mainEdit->keys + mainEdit->clicks, 0);
    EXPECT_EQ(postingEdit->keys + postingEdit->clicks, 0);
    EXPECT_FALSE(editEnabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(mainClosed);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(boxKeys, 1);
    EXPECT_TRUE(boxClosed);
    // The posting edit is enabled again once the request is over.
    EXPECT_TRUE(postingEdit->isEnabled()) << "enabled again once the request is over";

    // The requesting window's close button and its cancel control cancel; the window stays.
    server.setBehaviour("/slow.cgi", TFakeReply::NoReplyUntilCancelled);
    for (const bool byClose : {true, false}) {
        server.setRequestHook([&](const TFakeRequest &) {
            QTimer::singleShot(0, [&] {
                if (byClose)
                    EXPECT_FALSE(posting.close());
                else
                    cancel->click();
            });
        });
        if (!byClose)
            QObject::connect(cancel, &QPushButton::clicked, [this] { client.abort(); });
        EXPECT_FALSE(client.get(server.url("/slow.cgi"), nullptr, &posting));
        EXPECT_TRUE(client.canceled());
        EXPECT_TRUE(posting.isVisible());
    }

    // Without a window no widget takes input; once the request is over all of them do again.
    server.setRequestHook([&](const TFakeRequest &) { pressKeyAndClick(postingEdit); });
    EXPECT_TRUE(client.get(server.url("/index.htm")));
    EXPECT_EQ(postingEdit->keys, 0);
    pressKeyAndClick(mainEdit);
    // After the request, input reaches widgets again and the main window can close.
    EXPECT_EQ(mainEdit->keys, 1);
    EXPECT_EQ(mainEdit->clicks, 1);
    EXPECT_TRUE(mainWindow.close());
}

TEST_F(HttpClientTest, ServerReadsQueryAndFormAsWindows1252)
{
    // The value mixes characters that are special in queries (&, =, %, +, space) with characters
    // outside ASCII.
    const QString value = QString::fromUtf8("a&b=c%d é€+");
    EXPECT_TRUE(client.get(server.url("/index.htm?Name=" + UrlEncode(value) + "&Empty=&Plain=x y")));
    EXPECT_TRUE(client.post(server.url("/f.cgi"), {"Name=" + value, "Second=2", "Name=again"}));
    ASSERT_EQ(server.requests().size(), 2);

    const TFakeRequest &get = server.requests()[0];
    EXPECT_EQ(get.path, "/index.htm");
    EXPECT_EQ(get.query.value("Name"), value);
    EXPECT_TRUE(get.query.contains("Empty"));
    EXPECT_EQ(get.query.value("Plain"), "x y");
    // Each character is percent-encoded as one Windows-1252 byte: é is %E9 and € is %80.
    EXPECT_TRUE(get.raw.startsWith("GET /index.htm?Name=a%26b%3Dc%25d%20%E9%80%2B&")) << get.raw.data();

    const TFakeRequest &post = server.requests()[1];
    EXPECT_EQ(post.method, "POST");
    const QList<QPair<QString, QString>> form = {{"Name", value}, {"Second", "2"}, {"Name", "again"}};
    // The form keeps its order and the repeated "Name", and formValue returns the first "Name".
    EXPECT_EQ(post.form, form);
    EXPECT_EQ(post.formValue("Name"), value);

    // A "+" in a form is a blank; in a query it stays.
    EXPECT_EQ(TFakeHostingServer::decodePairs("a=b+c%2B", true).value(0).second, "b c+");
    EXPECT_EQ(TFakeHostingServer::decodePairs("a=b+c", false).value(0).second, "b+c");
}

TEST_F(HttpClientTest, HostingScriptsKeepAPuzzleListPerAccount)
{
    const QString account = "?Group=7&Account=AnnLee";
    QByteArray body;
    ASSERT_TRUE(client.get(server.scriptUrl("PuzzlePresence.cgi") + account + "&Puzzle=Cats", &body));
    // Before anything is posted, the presence script reports no puzzle and a count of 0.
    EXPECT_TRUE(body.contains("Exists=False\r\n"));
    EXPECT_TRUE(body.contains("PuzzleCount=0\r\n"));

    ASSERT_TRUE(client.post(server.scriptUrl("PostPuzzle.cgi"),
                            {"recipient=Publish", "Group=7", "Account=AnnLee", "Puzzle=Cats"}, &body));
    const QString link = server.baseUrl() + "/7/AnnLee/Cats.html";
    // Publishing answers with a link made from the base URL, the group, the account and the puzzle
    // name plus ".html".
    EXPECT_EQ(body, "PuzzleLink=" + link.toLatin1() + "\r\nTimely=True\r\n");
    // Puzzles are kept per group and account, so group 8 has none.
    EXPECT_EQ(server.puzzles("7", "AnnLee"), QStringList{"Cats"});
    EXPECT_TRUE(server.puzzles("8", "AnnLee").isEmpty());

    server.setPresenceValue("FreeLimit", "3");
    // setPresenceValue adds a line to the presence reply, and omitPresenceValue removes one.
    server.omitPresenceValue("Exists");
    ASSERT_TRUE(client.get(server.scriptUrl("PuzzlePresence.cgi") + account + "&Puzzle=Cats", &body));
    EXPECT_FALSE(body.contains("Exists="));
    EXPECT_TRUE(body.contains("FreeLimit=3\r\n"));
    EXPECT_TRUE(body.contains("PuzzleCount=1\r\n"));
    EXPECT_TRUE(body.contains("UrlOfLatestCheck=" + link.toLatin1() + "\r\n"));

    server.addPuzzle("7", "AnnLee", "MyFirstPuzzle");
    server.setPresenceValue("SubscriptionLimit", "5");
    ASSERT_TRUE(client.get(server.scriptUrl("FetchPuzzleList.cgi") + account, &body));
    // The list has one line per puzzle, each ending in the characters "\">", followed by the
    // presence values that were set.
    EXPECT_EQ(body, "7/AnnLee/Cats.html\">\r\n7/AnnLee/MyFirstPuzzle.html\">\r\n"
                    "SubscriptionExpiry=2000-01-01\r\nSubscriptionLimit=5\r\n");

    // Deleting works with or without the ".html" suffix.
    ASSERT_TRUE(client.get(server.scriptUrl("DeletePuzzle.cgi") + account + "&Puzzle=Cats.html", &body));
    EXPECT_EQ(body, "OK");
    ASSERT_TRUE(client.get(server.scriptUrl("DeletePuzzle.cgi") + account + "&Puzzle=MyFirstPuzzle"));
    EXPECT_TRUE(server.puzzles("7", "AnnLee").isEmpty());

    server.setPostError("Quota exceeded");
    ASSERT_TRUE(
        client.post(server.scriptUrl("PostPuzzle.cgi"), {"Group=7", "Account=AnnLee", "Puzzle=Dogs"}, &body));
    EXPECT_EQ(body, "Error=Quota exceeded\r\n");
    EXPECT_TRUE(server.puzzles("7", "AnnLee").isEmpty());

    ASSERT_TRUE(client.get(server.scriptUrl("BeforeSecurePage.cgi") + account, &body));
    EXPECT_TRUE(body.contains("<html>"));
    // addFile serves fixed content at a path.
    server.addFile("/p/a.trv", "TRVFileFormat=8\r\n", "text/plain");
    ASSERT_TRUE(client.get(server.url("/p/a.trv"), &body));
    EXPECT_EQ(body, "TRVFileFormat=8\r\n");
}

TEST_F(HttpClientTest, PostMessageToServerTellsWhetherItWentThrough)
{
    ScriptedPrompter script;
    EXPECT_TRUE(PostMessageToServer({"recipient=receptionist", "subject=Hi"},
                                    server.url("/cgi-bin/hvTechSupport.cgi")));
    // Both outcomes show a message box: a success text, or the error.
    EXPECT_EQ(script.lastText(), "Message sent successfully.");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().formValue("subject"), "Hi");

    server.setBehaviour("/cgi-bin/hvTechSupport.cgi", TFakeReply::CutShort);
    EXPECT_FALSE(PostMessageToServer({"a=1"}, server.url("/cgi-bin/hvTechSupport.cgi")));
    // A cut-short reply reports the network error, not the status line.
    EXPECT_TRUE(script.lastText().startsWith("The following error occurred"));
    EXPECT_FALSE(script.lastText().contains("200 OK")) << "a cut reply shows the network error";
    EXPECT_EQ(script.boxes.size(), 2);

    // A 200 that says "Error=" did not send the message.
    server.setBehaviour("/cgi-bin/hvTechSupport.cgi", TFakeReply::ErrorBody);
    EXPECT_FALSE(PostMessageToServer({"a=1"}, server.url("/cgi-bin/hvTechSupport.cgi")));
    // The text after "Error=" is shown in quotes between paragraph breaks, followed by the
    // connection help.
    EXPECT_EQ(script.lastText(), "The following error occurred when sending your message: " + ParagraphBreak +
                                     "\"Mail system down\"" + ParagraphBreak + ConnectionHelpText());
}

TEST_F(HttpClientTest, RequestsAreSentOnceAndEndWithinTheirLimits)
{
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    // Long enough for a busy machine's fake server to answer the rows that get an answer; the
    // overall deadline is short so that a drip ends soon. A second of them lasts 0.3 s here.
    settings.setValue("Network/TimeoutSeconds", 2);
    settings.setValue("Network/DeadlineSeconds", 3);
    // With one time-out second set to 0.3 s, the 2-second idle limit lasts 0.6 s and the 3-second
    // deadline lasts 0.9 s. A 60 ms drip stays well under the idle limit, so only the deadline
    // ends it.
    client.setTimeOutSecond(std::chrono::milliseconds(300));
    server.setDripInterval(60);
    TFakeHostingServer otherPort;
    TFakeHostingServer secure(0, TFakeHostingServer::Scheme::Https);
    // The secure server's certificate is its own: taken as it is here.
    const QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QSslConfiguration anyCertificate = tls;
    anyCertificate.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslConfiguration::setDefaultConfiguration(anyCertificate);
    // This is a plain http URL pointing at the secure server's port, which lets a redirect switch
    // the scheme from https to http.
    const QString plainOnSecurePort = QStringLiteral("http://127.0.0.1:%1").arg(secure.port());

    const struct {
        const char *name;
        bool post;
        TFakeHostingServer *at;
        TFakeReply reply;
        QString redirectBase;
        bool ok;
        const char *told; // part of the failure text
        int requests;     // that the server got
        bool timedOut;
    } cases[] = {
        {"POST, closed without a reply",
         true,
         &server,
         TFakeReply::CloseWithoutReply,
         {},
         false,
         "",
         1,
         false},
        {"GET, closed without a reply",
         false,
         &server,
         TFakeReply::CloseWithoutReply,
         {},
         false,
         "",
         1,
         false},
        {"POST, redirected",
         true,
         &server,
         TFakeReply::RedirectElsewhere,
         {},
         false,
         "sent the request on to http://localhost:",
         1,
         false},
        {"POST, redirected on its own host",
         true,
         &server,
         TFakeReply::RedirectHome,
         {},
         false,
         "it was not sent again",
         1,
         false},
        {"GET, redirected to another host",
         false,
         &server,
         TFakeReply::RedirectElsewhere,
         {},
         false,
         "which is not followed",
         1,
         false},
        {"GET, redirected to another port", false, &server, TFakeReply::RedirectTo, otherPort.baseUrl(),
         false, "which is not followed", 1, false},
        {"GET, redirected from https to http", false, &secure, TFakeReply::RedirectTo, plainOnSecurePort,
         false, "which is not followed", 1, false},
        {"GET, redirected on its own host", false, &server, TFakeReply::RedirectHome, {}, true, "", 2, false},
        {"GET over https, redirected on its own host",
         false,
         &secure,
         TFakeReply::RedirectHome,
         {},
         true,
         "",
         2,
         false},
        {"POST, 300 MB", true, &server, TFakeReply::HugeBody, {}, false, "larger than 1 MiB", 1, false},
        {"GET, 300 MB", false, &server, TFakeReply::HugeBody, {}, false, "larger than 1 MiB", 1, false},
        {"GET, no answer",
         false,
         &server,
         TFakeReply::NoReplyUntilCancelled,
         {},
         false,
         "The server did not answer within 2 seconds.",
         1,
         true},
        {"POST, no answer",
         true,
         &server,
         TFakeReply::NoReplyUntilCancelled,
         {},
         false,
         "The server did not answer within 2 seconds.",
         1,
         true},
        // A byte every 0.06 s keeps the idle time-out away, not the deadline.
        {"GET, dripping",
         false,
         &server,
         TFakeReply::Drip,
         {},
         false,
         "The server did not send its whole reply within 3 seconds.",
         1,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three servers are cleared, so each row starts with no requests and no behaviours.
        for (TFakeHostingServer *s : {&server, &otherPort, &secure}) {
            s->clearRequests();
            s->clearBehaviours();
        }
        c.at->setBehaviour("/x.cgi", c.reply);
        // Rows that do not redirect to a given base pass an empty one.
        c.at->setRedirectBase(c.redirectBase);
        const qint64 hugeBefore = server.hugeBytesSent();
        QElapsedTimer clock;
        clock.start();
        QByteArray body;
        const QString url = c.at->url("/x.cgi");
        const bool ok = c.post ? client.post(url, {"Password=secret"}, &body) : client.get(url, &body);
        EXPECT_EQ(ok, c.ok) << client.failureText().toStdString();
        EXPECT_TRUE(client.failureText().contains(QLatin1String(c.told)))
            << client.failureText().toStdString();
        EXPECT_EQ(c.at->requests().size(), c.requests);
        EXPECT_TRUE(otherPort.requests().isEmpty()) << "a redirect elsewhere is not followed";
        EXPECT_EQ(client.timedOut(), c.timedOut);
        // A time-out is not reported as a cancel.
        EXPECT_FALSE(client.canceled());
        EXPECT_LE(body.size(), HttpClient::ScriptLimit);
        EXPECT_LT(clock.elapsed(), 8000);
        // The huge body stops soon after the cap: the client reads no further.
        EXPECT_LT(server.hugeBytesSent() - hugeBefore, 50 * 1024 * 1024);
        // A GET redirected within its own host is followed, making a second request, and returns
        // the directory page.
        if (c.reply == TFakeReply::RedirectHome && !c.post) {
            EXPECT_TRUE(body.contains("Puzzle Directory"));
        }
    }
    // The saved default TLS configuration is restored, so later tests verify certificates again.
    QSslConfiguration::setDefaultConfiguration(tls);
    // A larger cap lets a page through that a script reply may not be.
    server.addFile("/big.htm", QByteArray(2 * 1024 * 1024, 'a'));
    // The 2 MiB page fails under the default cap but passes with PageLimit.
    EXPECT_FALSE(client.get(server.url("/big.htm")));
    EXPECT_TRUE(client.get(server.url("/big.htm"), nullptr, nullptr, HttpClient::PageLimit));
    settings.remove("Network/TimeoutSeconds");
    settings.remove("Network/DeadlineSeconds");
    // With the settings removed, the defaults apply: 60 seconds idle and 300 seconds overall.
    EXPECT_EQ(HttpClient::TimeoutSeconds(), 60.0);
    EXPECT_EQ(HttpClient::DeadlineSeconds(), 300.0);
}

TEST_F(HttpClientTest, EachRequestHasAConnectionOfItsOwn)
{
    // The server keeps the connection of each reply open for 0.2 s and then closes it; a request
    // sent on it meanwhile would be lost. Each request that follows at once must still arrive,
    // once.
    const QString keep = QStringLiteral("/cgi-bin/Subscribe/PuzzlePresence.cgi");
    server.setBehaviour(keep, TFakeReply::CloseSoonAfterReply);
    server.setBehaviour("/form.cgi", TFakeReply::CloseSoonAfterReply);
    QByteArray body;
    EXPECT_TRUE(client.get(server.url(keep), &body));
    EXPECT_TRUE(body.contains("Exists="));
    EXPECT_TRUE(client.post(server.url("/form.cgi"), {"a=1"}, &body)) << client.failureText().toStdString();
    EXPECT_TRUE(client.post(server.url("/form.cgi"), {"a=2"}, &body)) << client.failureText().toStdString();
    EXPECT_TRUE(client.get(server.url(keep), &body)) << client.failureText().toStdString();
    QStringList got;
    for (const TFakeRequest &request : server.requests())
        got << QString::fromLatin1(request.method) + ' ' + request.path + ' ' + request.formValue("a");
    EXPECT_EQ(
        got, (QStringList{"GET " + keep + ' ', "POST /form.cgi 1", "POST /form.cgi 2", "GET " + keep + ' '}));
}

TEST(HttpSettingsTest, ServiceValuesComeFromTheSettings)
{
    QTemporaryDir dir;
    // Pointing XDG_CONFIG_HOME at a temporary directory makes QSettings read and write its file
    // there during this test.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    const struct {
        const char *stored; // null: missing
        const char *group;
    } groups[] = {{nullptr, "0"}, {"", "0"}, {"  ", "0"}, {"42", "42"}, {" 7 ", "7"}, {"x1", "0"}};
    for (const auto &c : groups) {
        if (c.stored)
            settings.setValue("Network/HostingGroup", c.stored);
        else
            settings.remove("Network/HostingGroup");
        settings.sync();
        EXPECT_EQ(HostingGroup(), c.group) << (c.stored ? c.stored : "(missing)");
    }
    settings.setValue("Network/DirectoryBaseUrl", "http://127.0.0.1:8080/dir//");
    settings.setValue("Network/HostingPostingEmail", "post@example.com");
    settings.sync();
    // Trailing slashes are removed from the stored URL.
    EXPECT_EQ(DirectoryBaseUrl(), "http://127.0.0.1:8080/dir");
    EXPECT_EQ(HostingPostingEmail(), "post@example.com");
    settings.remove("Network");
    settings.sync();
    // Without the Network group, the built-in defaults are an http URL and a non-empty address.
    EXPECT_TRUE(DirectoryBaseUrl().startsWith("http://"));
    EXPECT_FALSE(HostingPostingEmail().isEmpty());
    // Unsetting the variable returns later tests to the usual configuration location.
    qunsetenv("XDG_CONFIG_HOME");
}
