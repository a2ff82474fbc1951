// Every request of the publishing and message forms against a server that misbehaves: what the
// user is told, what the server got, that nothing is asked for after a cancel, and that a second
// action or a message box while a request waits leaves the program answering.
#include "contactusfm.h"
#include "emailpuzzlefm.h"
#include "managefm.h"
#include "myexceptionfm.h"
#include "postingpuzzlefm.h"
#include "publishdoc.h"

#include "checkpts.h"
#include "fakehostingserver.h"
#include "hostingprotocol.h"
#include "hostingstate.h"
#include "httpclient.h"
#include "initglobals.h"
#include "prompter.h"
#include "uidialogs.h"

#include "cluestate.h"
#include "document.h"
#include "testgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

// Both the fake server's stored puzzle and the protocol identity use this group and account pair,
// so links, presence checks and list entries only match when they agree.
const QString kGroup = QStringLiteral("12");
const QString kAccount = QStringLiteral("JohnSmith");
// Each Case names one of these scripts as the one that misbehaves, and the server's request counts
// are checked per path, so the other scripts of an action still answer normally.
const QString kScripts = QStringLiteral("/cgi-bin/Subscribe/");
const QString kPresence = kScripts + "PuzzlePresence.cgi";
const QString kPost = kScripts + "PostPuzzle.cgi";
const QString kList = kScripts + "FetchPuzzleList.cgi";
const QString kDelete = kScripts + "DeletePuzzle.cgi";
const QString kSupport = QStringLiteral("/cgi-bin/hvTechSupport.cgi");
const QString kEmail = QStringLiteral("/cgi-bin/hvTrvEmailPuzzle.cgi");

// A second of the client's time-out and deadline lasts this long here, and the time-out is 2 of
// them.
constexpr std::chrono::milliseconds kSecond(400);
// With a client second of 400 ms this is 800 ms; the box-past-time-out row answers its box at 800
// + 500 = 1300 ms, after the client has already given up.
constexpr int kTimeOutMs = int(2 * kSecond.count());

// Selects which form the first test builds and which of its actions it drives; every value has its
// own branch in that test's switch.
enum class Op {
    Publish,
    List,
    Delete,
    Email,
    Support,
    ErrorReport
};

// What else happens while the request waits, before a cancel.
enum class Meanwhile {
    Nothing,
    SameActionAgain, // the form's own button for the action pressed again
    BoxAnswered,     // a message box opens and is answered with Esc
    BoxPastTimeOut,  // a message box opens and is answered only after the time-out
    Twice            // the whole action runs twice in a row
};

// How a message box is answered.
enum class Answer {
    Click,
    Enter,
    Esc,
    CloseButton
};

// Shows a real message box (not the scripted prompter) and returns once it is closed.
void showRealBox(const QString &text)
{
    // The real prompter is swapped in only for this one box and the previous one is put back, so
    // boxes shown later are still recorded by the scripted prompter.
    MessageBoxPrompter real;
    Prompter *previous = setPrompter(&real);
    showInformation(text);
    setPrompter(previous);
}

// Answers the message box that is open after delay ms in the given way; answered tells whether
// the answer closed it. A box that stays is hidden a little later, so that a failing test ends.
void answerBoxLater(int delay, Answer how, bool *answered, QObject *context)
{
    // The box is looked up when the timer fires, not when it is scheduled, so it must already be
    // the active modal widget by then; the ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(delay, context, [how, answered, context] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box) << "no box is open";
        switch (how) {
        case Answer::Click: {
            // Click presses and releases the left button at the centre of the box's first button,
            // as a real mouse would.
            QAbstractButton *button = box->buttons().value(0);
            const QPointF at(button->width() / 2.0, button->height() / 2.0);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent mouse(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(button, &mouse);
            }
            break;
        }
        case Answer::Enter:
        case Answer::Esc: {
            QKeyEvent key(QEvent::KeyPress, how == Answer::Enter ? Qt::Key_Return : Qt::Key_Escape,
                          Qt::NoModifier);
            // The key goes to the box's focused child when it has one, since that is where a real
            // key press would land, otherwise to the box itself.
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &key);
            break;
        }
        case Answer::CloseButton: box->close(); break;
        }
        // An answered box is gone at once.
        *answered = !box->isVisible();
        // The guarded pointer becomes null if the box is deleted within the 200 ms, so the later
        // check never touches a dead box.
        QPointer<QMessageBox> open = box;
        QTimer::singleShot(200, context, [open] {
            if (open && open->isVisible())
                open->hide(); // ends its loop without a close event
        });
    });
}

// The fixture points the program's network settings at the fake servers, shrinks the client's
// second, accepts any certificate and resets the document, grid and checkpoints; TearDown undoes
// the settings and the default TLS configuration.
class MisbehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asserted first, so no settings are written when the fake server could not listen.
        ASSERT_TRUE(server.isListening());
        QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
        settings.setValue("Network/MakerBaseUrl", server.baseUrl());
        settings.setValue("Network/HostingBaseUrl", server.baseUrl());
        // Short, so that the time-out rows end soon, yet long enough for a busy machine's
        // fake server to answer the other rows.
        settings.setValue("Network/TimeoutSeconds", 2);
        settings.setValue("Network/DeadlineSeconds", 3);
        // One client second becomes 400 ms here, so the 2-second time-out lasts 800 ms and the
        // 3-second deadline 1200 ms of real time.
        MainHttpClient().setTimeOutSecond(kSecond);
        // 400 / 4 = 100 ms per dripped byte, a quarter of a client second, which the drip rows
        // rely on to miss a 1-second deadline.
        server.setDripInterval(int(kSecond.count() / 4));
        // The secure server's certificate is its own: taken as it is here.
        QSslConfiguration anyCertificate = tls;
        anyCertificate.setPeerVerifyMode(QSslSocket::VerifyNone);
        QSslConfiguration::setDefaultConfiguration(anyCertificate);
        // The document, test grid, checkpoint pool and globals are reset for every test, so no
        // test sees another's puzzle state.
        ResetPublishDocument(&words);
        SetTestGrid({QStringLiteral("*A"), QStringLiteral("B-")});
        CreateCheckPointPool(5);
        InitGlobals();
        // Points at the default server; the row loop resets it to whichever server a row uses.
        LastPuzzleLink = server.puzzleLink(kGroup, kAccount, "Birds");
        EmailPublishing = false;
    }
    void TearDown() override
    {
        // TearDown frees the pool and clears the word list pointer, since the word list is a
        // fixture member that dies with the fixture.
        FreeCheckPointPool();
        Doc().clues().WordList = nullptr;
        MainHttpClient().setTimeOutSecond(std::chrono::seconds(1));
        QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
        for (const char *key : {"Network/MakerBaseUrl", "Network/HostingBaseUrl", "Network/TimeoutSeconds",
                                "Network/DeadlineSeconds"})
            settings.remove(QLatin1String(key));
        // Restores the configuration captured in tls before SetUp replaced it.
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    // Builds a protocol aimed at the given server, so a row on the https server talks to that
    // server and not the default one.
    HostingProtocol protocol(const TFakeHostingServer &at) const
    {
        THostingIdentity id;
        id.Server = at.baseUrl();
        id.Group = kGroup;
        id.Account = kAccount;
        id.InstallNumber = QStringLiteral("4711");
        return HostingProtocol(id);
    }

    // Counts POSTs to every path, not only the misbehaving one; the "presence closed, Yes" row
    // expects one POST while its presence script got one request.
    static int posts(const TFakeHostingServer &at)
    {
        int n = 0;
        for (const TFakeRequest &request : at.requests())
            n += request.method == "POST";
        return n;
    }

    // Declared before the other members so it is initialised first, capturing the default
    // configuration before SetUp makes certificates unchecked.
    const QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    TFakeHostingServer server;
    // Never meant to get a request; a row redirects to it to show a redirect to another port is
    // not followed.
    TFakeHostingServer otherPort;
    // Port 0 lets the server take any free port; the https row reaches it and checks a redirect to
    // plain http on the same port.
    TFakeHostingServer secure{0, TFakeHostingServer::Scheme::Https};
    TPlainWordList words;
    // Records the text of each box and hands out the scripted answers in order.
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    RecordingShell shellRecorder;
};

// The message forms, ready to send without a question.
void fillSender(QLineEdit *name, QLineEdit *email)
{
    // With both sender fields filled the forms send without asking for them first.
    name->setText(QStringLiteral("Ann Lee"));
    email->setText(QStringLiteral("ann@example.com"));
}

} // namespace

TEST_F(MisbehaviourTest, WhatTheUserIsToldAndWhatTheServerGot)
{
    // The client reports its own seconds, so "2 seconds" here means 800 ms of real time.
    const QString timedOut = QStringLiteral("The server did not answer within 2 seconds.");
    const QString tooLarge = QStringLiteral("larger than 1 MiB");
    const QString canceled = QStringLiteral("Canceled by User");
    const QString publishFailed =
        QStringLiteral("The following error occurred while trying to publish your puzzle to the Web:");
    const QString presenceFailed =
        QStringLiteral("The following error occurred while trying to check for your puzzle on the Web:");
    const QString listFailed = QStringLiteral(
        "The following error occurred while trying to fetch a list of your puzzles from the Web:");
    const QString deleteFailed =
        QStringLiteral("The following error occurred while trying to delete your puzzle from the Web:");
    const QString sendFailed = QStringLiteral("The following error occurred when sending your message: ");
    const QString published = QStringLiteral("Your interactive puzzle has been published to the Web.");
    const QString redirected = QStringLiteral("The server sent the request on to http://localhost:");
    const QString notFollowed = QStringLiteral("which is not followed");
    const QString dripped = QStringLiteral("The server did not send its whole reply within 1 second.");
    const QString mailDown = QStringLiteral("\"Mail system down\"");
    const QString sent = QStringLiteral("Message sent successfully.");
    const QString toOtherPort = otherPort.baseUrl();
    // The same port as the https server with only the scheme changed, so the redirect differs from
    // the request only in scheme.
    const QString plainOnSecurePort = QStringLiteral("http://127.0.0.1:%1").arg(secure.port());

    // Cases are filled positionally, so field order matters; the last four fields have defaults
    // and most rows leave them out.
    struct Case {
        const char *name;
        Op op;
        QString path; // the script that misbehaves
        TFakeReply reply;
        int status;  // for TFakeReply::Status
        bool cancel; // the user cancels once the request has arrived
        QList<Prompter::Button> answers;
        QStringList told; // in the memo or the message boxes, in this order
        int posts;        // POSTs the server got
        int received = 1; // requests for the misbehaving script the server got
        Meanwhile meanwhile = Meanwhile::Nothing;
        QString redirectBase = {}; // for TFakeReply::RedirectTo
        bool secure = false;       // the service is reached over https
    };
    // Hangs until the client cancels or times out, which is how the cancel and time-out rows
    // differ: only the cancel flag tells them apart.
    const TFakeReply Hang = TFakeReply::NoReplyUntilCancelled;
    const Case cases[] = {
        // One-Click Publish: the presence check.
        {"publish, presence hangs, cancelled",
         Op::Publish,
         kPresence,
         Hang,
         0,
         true,
         {},
         {"Contacting host . . . ", canceled},
         0},
        {"publish, presence 500, No",
         Op::Publish,
         kPresence,
         TFakeReply::Status,
         500,
         false,
         {Prompter::No},
         {presenceFailed, "HTTP/1.1 500 Internal Server Error", "Operation cancelled.",
          TPostingPuzzleFm::SendUncheckedQuestion},
         0},
        {"publish, presence closed, No",
         Op::Publish,
         kPresence,
         TFakeReply::CloseWithoutReply,
         0,
         false,
         {Prompter::No},
         {presenceFailed, TPostingPuzzleFm::SendUncheckedQuestion},
         0},
        {"publish, presence closed, Yes",
         Op::Publish,
         kPresence,
         TFakeReply::CloseWithoutReply,
         0,
         false,
         {Prompter::Yes},
         {presenceFailed, published, "Can not tell if a puzzle with that title already exists.",
          TPostingPuzzleFm::SendUncheckedQuestion},
         1},
        {"publish, presence Error=, No",
         Op::Publish,
         kPresence,
         TFakeReply::ErrorBody,
         0,
         false,
         {Prompter::No},
         {presenceFailed, mailDown, TPostingPuzzleFm::SendUncheckedQuestion},
         0},
        {"publish, presence times out, No",
         Op::Publish,
         kPresence,
         Hang,
         0,
         false,
         {Prompter::No},
         {presenceFailed, timedOut},
         0},
        // One-Click Publish: the post itself.
        {"publish, post closed",
         Op::Publish,
         kPost,
         TFakeReply::CloseWithoutReply,
         0,
         false,
         {},
         {publishFailed},
         1},
        {"publish, post redirected",
         Op::Publish,
         kPost,
         TFakeReply::RedirectElsewhere,
         0,
         false,
         {},
         {publishFailed, redirected},
         1},
        {"publish, post times out", Op::Publish, kPost, Hang, 0, false, {}, {publishFailed, timedOut}, 1},
        {"publish, post hangs, cancelled",
         Op::Publish,
         kPost,
         Hang,
         0,
         true,
         {},
         {publishFailed, canceled},
         1},
        {"publish, post Error=",
         Op::Publish,
         kPost,
         TFakeReply::ErrorBody,
         0,
         false,
         {},
         {"There was a problem publishing your puzzle to the web.",
          "The hosting web server said:", "Mail system down"},
         1},
        {"publish, post 300 MB",
         Op::Publish,
         kPost,
         TFakeReply::HugeBody,
         0,
         false,
         {},
         {publishFailed, tooLarge},
         1},
        {"publish, post 300 KB link",
         Op::Publish,
         kPost,
         TFakeReply::LongLine,
         0,
         false,
         {},
         {publishFailed, "The hosting web server gave a web address of 300"},
         1},
        {"publish, presence closes 0.2 s after its reply",
         Op::Publish,
         kPresence,
         TFakeReply::CloseSoonAfterReply,
         0,
         false,
         {},
         {"Contacting host . . . ", "Sending puzzle . . . ", published},
         1},
        {"publish, post drips past the deadline",
         Op::Publish,
         kPost,
         TFakeReply::Drip,
         0,
         false,
         {},
         {publishFailed, dripped},
         1},
        {"publish, a box opens while the post waits, cancelled",
         Op::Publish,
         kPost,
         Hang,
         0,
         true,
         {},
         {publishFailed, canceled},
         1,
         1,
         Meanwhile::BoxAnswered},
        // The list of published puzzles.
        {"list hangs, cancelled", Op::List, kList, Hang, 0, true, {}, {listFailed, canceled}, 0},
        {"list times out", Op::List, kList, Hang, 0, false, {}, {listFailed, timedOut}, 0},
        {"list Error=", Op::List, kList, TFakeReply::ErrorBody, 0, false, {}, {listFailed, mailDown}, 0},
        {"list 300 MB", Op::List, kList, TFakeReply::HugeBody, 0, false, {}, {listFailed, tooLarge}, 0},
        {"list redirected to another host",
         Op::List,
         kList,
         TFakeReply::RedirectElsewhere,
         0,
         false,
         {},
         {listFailed, redirected, "which is not followed"},
         0},
        {"list redirected to another port",
         Op::List,
         kList,
         TFakeReply::RedirectTo,
         0,
         false,
         {},
         {listFailed, "The server sent the request on to " + toOtherPort, notFollowed},
         0,
         1,
         Meanwhile::Nothing,
         toOtherPort},
        {"list redirected from https to http",
         Op::List,
         kList,
         TFakeReply::RedirectTo,
         0,
         false,
         {},
         {listFailed, "The server sent the request on to " + plainOnSecurePort, notFollowed},
         0,
         1,
         Meanwhile::Nothing,
         plainOnSecurePort,
         true},
        {"list drips past the deadline",
         Op::List,
         kList,
         TFakeReply::Drip,
         0,
         false,
         {},
         {listFailed, dripped},
         0},
        {"list with a 300 KB line",
         Op::List,
         kList,
         TFakeReply::LongLine,
         0,
         false,
         {},
         {"Note=xxxxxxxxxx", "..."},
         0},
        // Deleting a puzzle (the list is fetched first, then the user says Yes).
        {"delete Error=",
         Op::Delete,
         kDelete,
         TFakeReply::ErrorBody,
         0,
         false,
         {Prompter::Yes},
         {deleteFailed, mailDown},
         0},
        {"delete hangs, cancelled",
         Op::Delete,
         kDelete,
         Hang,
         0,
         true,
         {Prompter::Yes},
         {deleteFailed, canceled},
         0},
        {"delete pressed again while the first waits, cancelled",
         Op::Delete,
         kDelete,
         Hang,
         0,
         true,
         {Prompter::Yes},
         {deleteFailed, canceled},
         0,
         1,
         Meanwhile::SameActionAgain},
        {"delete, a box opens while it waits, cancelled",
         Op::Delete,
         kDelete,
         Hang,
         0,
         true,
         {Prompter::Yes},
         {deleteFailed, canceled},
         0,
         1,
         Meanwhile::BoxAnswered},
        {"delete, a box open past the time-out",
         Op::Delete,
         kDelete,
         Hang,
         0,
         false,
         {Prompter::Yes},
         {deleteFailed, timedOut},
         0,
         1,
         Meanwhile::BoxPastTimeOut},
        // A delete is never sent twice, even when the connection drops before the answer.
        {"delete closed without a reply",
         Op::Delete,
         kDelete,
         TFakeReply::CloseWithoutReply,
         0,
         false,
         {Prompter::Yes},
         {deleteFailed},
         0},
        {"delete 500",
         Op::Delete,
         kDelete,
         TFakeReply::Status,
         500,
         false,
         {Prompter::Yes},
         {deleteFailed, "HTTP/1.1 500 Internal Server Error"},
         0},
        // E-mailing a link.
        {"e-mail Error=", Op::Email, kEmail, TFakeReply::ErrorBody, 0, false, {}, {sendFailed, mailDown}, 1},
        {"e-mail closed", Op::Email, kEmail, TFakeReply::CloseWithoutReply, 0, false, {}, {sendFailed}, 1},
        {"e-mail hangs, cancelled", Op::Email, kEmail, Hang, 0, true, {}, {sendFailed, canceled}, 1},
        {"e-mail redirected",
         Op::Email,
         kEmail,
         TFakeReply::RedirectElsewhere,
         0,
         false,
         {},
         {sendFailed, redirected, "it was not sent again"},
         1},
        {"e-mail 300 MB", Op::Email, kEmail, TFakeReply::HugeBody, 0, false, {}, {sendFailed, tooLarge}, 1},
        // The support form.
        {"support times out", Op::Support, kSupport, Hang, 0, false, {}, {sendFailed, timedOut}, 1},
        {"support hangs, cancelled", Op::Support, kSupport, Hang, 0, true, {}, {sendFailed, canceled}, 1},
        {"support Error=",
         Op::Support,
         kSupport,
         TFakeReply::ErrorBody,
         0,
         false,
         {},
         {sendFailed, mailDown},
         1},
        {"support sent twice, closing 0.2 s after each reply",
         Op::Support,
         kSupport,
         TFakeReply::CloseSoonAfterReply,
         0,
         false,
         {},
         {sent, sent},
         2,
         2,
         Meanwhile::Twice},
        {"support, Send pressed again while it waits, cancelled",
         Op::Support,
         kSupport,
         Hang,
         0,
         true,
         {},
         {sendFailed, canceled},
         1,
         1,
         Meanwhile::SameActionAgain},
        {"support, a box opens while it waits, cancelled",
         Op::Support,
         kSupport,
         Hang,
         0,
         true,
         {},
         {sendFailed, canceled},
         1,
         1,
         Meanwhile::BoxAnswered},
        {"support closed",
         Op::Support,
         kSupport,
         TFakeReply::CloseWithoutReply,
         0,
         false,
         {},
         {sendFailed},
         1},
        // The error report of the error dialog.
        {"error report Error=",
         Op::ErrorReport,
         kSupport,
         TFakeReply::ErrorBody,
         0,
         false,
         {},
         {sendFailed, mailDown},
         1},
        {"error report 500",
         Op::ErrorReport,
         kSupport,
         TFakeReply::Status,
         500,
         false,
         {},
         {sendFailed, "HTTP/1.1 500 Internal Server Error"},
         1},
        {"error report with a 300 KB line",
         Op::ErrorReport,
         kSupport,
         TFakeReply::LongLine,
         0,
         false,
         {},
         {"Message sent successfully."},
         1},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row's requests and expectations all refer to at, which is the https server only for
        // rows marked secure.
        TFakeHostingServer &at = c.secure ? secure : server;
        // All three servers are reset so behaviours, recorded requests and a hook from the
        // previous row cannot leak into this one.
        for (TFakeHostingServer *s : {&server, &otherPort, &secure}) {
            s->clearBehaviours();
            s->clearRequests();
            s->setRequestHook(nullptr);
        }
        // The stored puzzle makes the list non-empty, so a delete row has a row to select and the
        // presence check has something to find.
        at.addPuzzle(kGroup, kAccount, QStringLiteral("Birds"));
        at.setRedirectBase(c.redirectBase);
        QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
        // Set per row because the secure row reaches a different server than the one SetUp used.
        settings.setValue("Network/HostingBaseUrl", at.baseUrl());
        // A drip of a byte every 0.25 s ends at a deadline of 1 s (the time-out is 2 s), in the
        // client's seconds.
        settings.setValue("Network/DeadlineSeconds", c.reply == TFakeReply::Drip ? 1 : 3);
        prompter.boxes.clear();
        prompter.answers = c.answers;
        LastPuzzleLink = at.puzzleLink(kGroup, kAccount, "Birds");
        // Bounds each row's whole run; checked against 15 s at the end of the row.
        QElapsedTimer clock;
        clock.start();

        // The user cancels from the form that started the request, once it has arrived, after
        // what else happens meanwhile.
        std::function<void()> cancel, again;
        // Stays -1 until a cancel is scheduled; once set, the hook ignores later requests, so the
        // meanwhile steps and the cancel are scheduled only once per row.
        qsizetype requestsAtCancel = -1;
        bool boxAnswered = false;
        bool againEnabled = true;
        // Context object for this row's timers; when it is destroyed at the end of the iteration
        // any timer still pending is dropped instead of firing into a later row.
        QObject row;
        at.setRequestHook([&](const TFakeRequest &request) {
            if (request.path != c.path || requestsAtCancel >= 0)
                return;
            // The steps are staggered from the request's arrival: again at 30 ms and cancel at 60
            // ms; a box at 30 ms, Esc at 130 ms and cancel at 430 ms.
            int delay = 30;
            switch (c.meanwhile) {
            case Meanwhile::SameActionAgain:
                QTimer::singleShot(delay, &row, [&] { again(); });
                delay += 30;
                break;
            case Meanwhile::BoxAnswered:
            case Meanwhile::BoxPastTimeOut: {
                const bool late = c.meanwhile == Meanwhile::BoxPastTimeOut;
                QTimer::singleShot(delay, &row,
                                   [] { showRealBox(QStringLiteral("A box over the request")); });
                // A late box is answered at 1300 ms, after the 800 ms time-out, so the request
                // ends by time-out while the box is still open.
                answerBoxLater(late ? kTimeOutMs + 500 : delay + 100, Answer::Esc, &boxAnswered, &row);
                delay += late ? kTimeOutMs + 800 : 400;
                break;
            }
            case Meanwhile::Nothing:
            case Meanwhile::Twice: break;
            }
            if (c.cancel) {
                // Taken when the request arrives, before the cancel fires, so the later check
                // proves no request at all reached the server after the cancel.
                requestsAtCancel = at.requests().size();
                QTimer::singleShot(delay, &row, [&] { cancel(); });
            }
        });
        // Set last: the normal list comes first for a delete.
        const auto misbehave = [&] { at.setBehaviour(c.path, c.reply, c.status); };

        QStringList told;
        const HostingProtocol hosting = protocol(at);
        switch (c.op) {
        case Op::Publish: {
            TPostingPuzzleFm fm(hosting);
            // Left unchecked so the form stays up with its memo after the post.
            fm.AutoCloseAndShowCB->setChecked(false);
            fm.show();
            cancel = [&] { fm.CloseBtn->click(); };
            misbehave();
            TQuickPublishInput in;
            in.Title = in.PuzzleName = QStringLiteral("Birds");
            in.PuzzleData = {QStringLiteral("PuzzleTitle=Birds")};
            // Presence reports no existing puzzle and a count of zero, so an answered presence
            // check leads straight to the post without a question.
            at.setPresenceValue("Exists", "False");
            at.setPresenceValue("PuzzleCount", "0"); // within the free limit
            fm.Post(hosting.PublishUrl(), hosting.QuickPublishForm(in), "Birds", false);
            told = fm.MemoLines();
            // Each reported line must be its own block of the memo, so the line-by-line checks
            // below see what the user sees.
            EXPECT_EQ(fm.Memo->document()->blockCount(), told.size());
            break;
        }
        case Op::List:
        case Op::Delete: {
            TManageFm fm(hosting);
            fm.show();
            cancel = [&] { fm.CloseBtn->click(); };
            again = [&] {
                againEnabled = fm.DeleteBtn->isEnabled();
                fm.DeleteBtn->click();
            };
            if (c.op == Op::Delete) {
                // The list is fetched with normal behaviour first so there is a row to select for
                // the delete.
                ASSERT_TRUE(fm.RefreshPuzzleList());
                fm.ManageSG->selectRow(0);
                misbehave();
                // Requests are cleared after the list, so the POST and request counts of a delete
                // row cover only the delete phase.
                at.clearRequests();
                fm.DeleteBtnClick();
                EXPECT_EQ(at.requestsFor(kDelete).size(), 1) << "one delete, sent once";
                // Either the button is on again or nothing is selected any more, which is what a
                // finished delete may leave.
                EXPECT_TRUE(fm.DeleteBtn->isEnabled() || fm.SelectedRow() < 0) << "controls back";
            } else {
                misbehave();
                fm.RefreshPuzzleList();
                // The list result is shown in the status memo, not in message boxes, so its lines
                // become the told text here.
                told = fm.StatusMemo->toPlainText().split('\n');
            }
            EXPECT_TRUE(fm.isVisible()) << "a cancel ends the request, not the window";
            break;
        }
        case Op::Email: {
            TEmailPuzzleFm fm(false);
            // The form reads the link through this callback, which returns the link set for this
            // row's server.
            fm.LastPuzzleLink = [] { return LastPuzzleLink; };
            fillSender(fm.SenderNameEd, fm.ReturnEmailEd);
            fm.DestinationEmailEd->setText(QStringLiteral("bob@example.org"));
            fm.PrepareMessage(QStringLiteral("Birds"));
            fm.show();
            cancel = [&] { fm.CancelBtn->click(); };
            misbehave();
            fm.SendMessage();
            EXPECT_TRUE(fm.SendingLbl->isHidden());
            break;
        }
        case Op::Support: {
            TContactUsFm fm;
            fillSender(fm.SenderNameEd, fm.ReturnEmailEd);
            fm.SubjectEd->setText(QStringLiteral("Printing"));
            fm.show();
            cancel = [&] { fm.CancelBtn->click(); };
            again = [&] {
                // Either control counts, so a send button that is off while the link stays on
                // still shows up as enabled.
                againEnabled = fm.SendEmailBtn->isEnabled() || fm.HeresWhyLnk->isEnabled();
                fm.SendEmailBtn->click();
            };
            misbehave();
            fm.SendMessage();
            // The Twice row sends again after the first send has finished, so the server must get
            // two separate requests and the user two successes.
            if (c.meanwhile == Meanwhile::Twice)
                fm.SendMessage();
            EXPECT_TRUE(fm.SendEmailBtn->isEnabled()) << "controls back";
            break;
        }
        case Op::ErrorReport: {
            TMyExceptionFm error(QStringLiteral("Access violation"));
            std::unique_ptr<TContactUsFm> report;
            // The error dialog calls this to open the report form; cancel is set here because the
            // form exists only once the dialog asks for it.
            error.ShowErrorReport = [&](const QString &subject) {
                report = std::make_unique<TContactUsFm>();
                report->SubjectEd->setText(subject);
                report->SetErrorReportMode();
                report->show();
                cancel = [&] { report->CancelBtn->click(); };
                report->SendMessage();
            };
            error.TryErrorReportCB->setChecked(true);
            misbehave();
            error.ContinueBtnClick();
            ASSERT_TRUE(report);
            // The report's subject is built from the error text, checked on the first request the
            // support script got.
            EXPECT_EQ(at.requestsFor(kSupport).value(0).formValue("subject"),
                      "TRV: Error Report: Access violation");
            break;
        }
        }
        // Box texts are appended after the memo lines, so an expected order may run from the memo
        // into the boxes.
        for (const ScriptedPrompter::Box &box : prompter.boxes)
            told << box.text;
        const QString all = told.join('\n');

        // (Message boxes come after the memo's lines.)
        // What the user is told, in this order, and never a success after a failure.
        qsizetype found = 0;
        for (const QString &part : c.told) {
            const qsizetype next = all.indexOf(part, found);
            EXPECT_GE(next, 0) << "missing \"" << part.left(200).toStdString() << "\" in:\n"
                               << all.left(3000).toStdString();
            if (next >= 0)
                found = next + part.size();
        }
        // Any row that does not expect a published message must never show one, even after an
        // error.
        if (!c.told.contains(published)) {
            EXPECT_FALSE(all.contains(published));
        }
        // Success must be told exactly as often as the row expects: once per send in the Twice
        // row, never in the others.
        if (c.told.count(sent) != all.count(sent)) {
            ADD_FAILURE() << "\"" << sent.toStdString() << "\" told " << all.count(sent) << " times";
        }
        // Server text is shortened wherever it is shown.
        for (const QString &line : all.split('\n'))
            EXPECT_LE(line.size(), 2003);

        // What the server got.
        EXPECT_EQ(posts(at), c.posts);
        // Requests are counted for the misbehaving script only, so the expected 1 means it was
        // never retried.
        EXPECT_EQ(at.requestsFor(c.path).size(), c.received);
        EXPECT_TRUE(otherPort.requests().isEmpty()) << "a redirect to another port is not followed";
        if (c.cancel) {
            EXPECT_GE(requestsAtCancel, 1) << "the request arrived";
            // Compared with the count taken when the cancel was scheduled, so any request after
            // the cancel fails the row.
            EXPECT_EQ(at.requests().size(), requestsAtCancel) << "nothing after the cancel";
        }
        switch (c.meanwhile) {
        case Meanwhile::SameActionAgain:
            EXPECT_FALSE(againEnabled) << "the form's own button is off while its request waits";
            // A delete asks once before its request; pressing Delete again while it waits must not
            // ask a second time, and support never asks.
            EXPECT_EQ(all.count(QStringLiteral("Are you sure")), c.op == Op::Delete ? 1 : 0);
            break;
        case Meanwhile::BoxAnswered:
        case Meanwhile::BoxPastTimeOut: EXPECT_TRUE(boxAnswered) << "the box took its answer"; break;
        case Meanwhile::Nothing:
        case Meanwhile::Twice: break;
        }
        // After every row the shared client must be idle, or the next row would start against a
        // request still in flight.
        EXPECT_FALSE(MainHttpClient().busy());
        EXPECT_LT(clock.elapsed(), 15000);
        // The hook captures this iteration's locals by reference, so it is removed before they go
        // out of scope.
        at.setRequestHook(nullptr);
    }
}

// A message box that opens while a request waits takes every kind of answer, and the request
// then ends as the user says.
TEST_F(MisbehaviourTest, ABoxOverAWaitingRequestTakesEveryKindOfAnswer)
{
    // Each way of answering gets a fresh form and cleared requests, so one answer's result cannot
    // carry into the next.
    for (const Answer how : {Answer::Click, Answer::Enter, Answer::Esc, Answer::CloseButton}) {
        SCOPED_TRACE(int(how));
        server.clearRequests();
        server.setBehaviour(kSupport, TFakeReply::NoReplyUntilCancelled);
        prompter.boxes.clear();
        TContactUsFm fm;
        fillSender(fm.SenderNameEd, fm.ReturnEmailEd);
        fm.show();
        bool answered = false;
        QObject context;
        // Unguarded, so it schedules the box and the cancel for every request; the test expects
        // exactly one request to the support script.
        server.setRequestHook([&](const TFakeRequest &) {
            // A real box opens 10 ms after the request arrives, through the form's own link, with
            // the real prompter swapped in for just that call.
            QTimer::singleShot(10, &context, [&fm] {
                MessageBoxPrompter real;
                Prompter *previous = setPrompter(&real);
                fm.HeresWhyLnkClick();
                setPrompter(previous);
            });
            answerBoxLater(60, how, &answered, &context);
            // The cancel at 400 ms comes before the 800 ms time-out, so the request ends as
            // canceled, not timed out.
            QTimer::singleShot(400, &context, [&fm] { fm.CancelBtn->click(); });
        });
        QElapsedTimer clock;
        clock.start();
        // SendMessage returns only after the cancel, and reports failure because the user
        // cancelled.
        EXPECT_FALSE(fm.SendMessage());
        EXPECT_TRUE(answered);
        EXPECT_TRUE(MainHttpClient().canceled());
        // The cancel fires at 400 ms, so a run near 1500 ms means the box or the request held
        // things up.
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_TRUE(fm.SendEmailBtn->isEnabled());
        EXPECT_TRUE(fm.isVisible());
        EXPECT_EQ(server.requestsFor(kSupport).size(), 1);
        server.setRequestHook(nullptr);
    }
}
