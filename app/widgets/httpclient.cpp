// Blocking HTTP requests over QNetworkAccessManager driven by a local event loop, one at a time.
#include "httpclient.h"

#include "cp1252.h"
#include "webtext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

const char *const HttpClient::UserAgent = "Mozilla/3.0 (compatible; Indy Library)";

HttpClient::HttpClient()
    : m_owner(std::make_unique<QObject>()), m_cookies(new QNetworkCookieJar(m_owner.get()))
{}

HttpClient::~HttpClient() = default;

QByteArray HttpClient::formBody(const QStringList &fields)
{
    QByteArray body;
    for (const QString &field : fields) {
        const qsizetype eq = field.indexOf('=');
        const QString name = eq < 0 ? field : field.left(eq);
        const QString value = eq < 0 ? QString() : field.mid(eq + 1);
        if (!body.isEmpty())
            body.append('&');
        body.append(Cp1252::fromUnicode(name).toPercentEncoding());
        body.append('=');
        body.append(Cp1252::fromUnicode(value).toPercentEncoding());
    }
    return body;
}

namespace {

const char *const CanceledText = "Canceled by User";
const char *const BusyText = "Another request is still running.";
constexpr int MaxRedirects = 5;

// Non-ASCII characters of an address become percent escapes of their Windows-1252 byte, as the
// scripts read them; a character that Windows-1252 lacks goes as UTF-8.
QUrl toUrl(const QString &url)
{
    QByteArray encoded;
    for (const QChar c : url) {
        if (c.unicode() < 128) {
            encoded.append(char(c.unicode()));
            continue;
        }
        bool ok = false;
        const char byte = Cp1252::fromChar(c, &ok);
        const QByteArray bytes = ok ? QByteArray(1, byte) : QString(c).toUtf8();
        encoded.append(bytes.toPercentEncoding());
    }
    return QUrl::fromEncoded(encoded, QUrl::TolerantMode);
}

// A request body that can be read once only. Qt sends a request again on a new connection when
// the old one closed before a reply, GET and POST alike; that is refused here: the body cannot
// be read a second time, so the reply fails instead of a second copy reaching the server. A GET
// gets an empty one for the same reason.
class OnceReadBody : public QIODevice
{
public:
    OnceReadBody(const QByteArray &data, QObject *parent) : QIODevice(parent), m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

const char *const CancelProperty = "trvRequestCancel";

bool isCancelControl(const QWidget *widget) { return widget->property(CancelProperty).toBool(); }

// A text view that only shows text: scrolling and copying in it do no harm while a request runs.
bool isReadOnlyView(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return rich->isReadOnly();
    return false;
}

// The widgets that act when used, links included; they are disabled while their window's
// request runs.
bool isControl(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive) ||
               (label->testAttribute(Qt::WA_SetCursor) && label->cursor().shape() == Qt::PointingHandCursor);
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QAbstractSlider *>(widget);
}

bool holdsCancelControl(const QWidget *widget)
{
    const QList<QWidget *> inside = widget->findChildren<QWidget *>();
    return std::any_of(inside.cbegin(), inside.cend(), [](const QWidget *w) { return isCancelControl(w); });
}

} // namespace

void MarkRequestCancel(QWidget *control)
{
    if (control)
        control->setProperty(CancelProperty, true);
}

// While a request runs: the controls of the window that started it are disabled except its
// cancel controls, and input reaches that window only through them, its read-only text views
// and the window itself (Esc cancels); its close button cancels. The other windows that were
// open at the start take no input and do not close. A window shown since (a message box, a
// menu) works as usual: it may open inside the request's event loop, and must be answerable
// for that loop to go on. Painting, timers and network events go on.
class HttpClient::RequestGuard : public QObject
{
public:
    RequestGuard(HttpClient &client, QWidget *modalTo)
        : m_client(client), m_window(modalTo ? modalTo->window() : nullptr)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_open.append(window);
        if (m_window)
            disableControls(m_window);
        QCoreApplication::instance()->installEventFilter(this);
        m_installed = true;
    }
    ~RequestGuard() override
    {
        if (m_installed)
            QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QWidget> &control : m_disabled)
            if (control)
                control->setEnabled(true);
    }
    RequestGuard(const RequestGuard &) = delete;
    RequestGuard &operator=(const RequestGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            if (watched->isWidgetType() && wasOpen(static_cast<QWidget *>(watched))) {
                // The requesting window's close button cancels; the others stay open until the
                // request is over.
                if (watched == m_window)
                    m_client.abort();
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched->isWidgetType() && !takesInput(static_cast<QWidget *>(watched))) {
                // Not taken here, so that it goes on to the window: Esc there cancels.
                event->ignore();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return watched->isWidgetType() && !takesInput(static_cast<QWidget *>(watched));
        case QEvent::Shortcut:
            // Shortcuts go to their QShortcut or QAction (a button's mnemonic to the button).
            if (watched->isWidgetType())
                return !takesInput(static_cast<QWidget *>(watched));
            return wasOpen(QApplication::activeWindow());
        default: return false;
        }
    }

private:
    void disableControls(QWidget *parent)
    {
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || isCancelControl(child) || isReadOnlyView(child))
                continue;
            if (isControl(child) && !holdsCancelControl(child)) {
                if (child->isEnabled()) {
                    child->setEnabled(false);
                    m_disabled.append(child);
                }
                continue;
            }
            disableControls(child);
        }
    }

    bool wasOpen(const QWidget *window) const
    {
        return window && std::any_of(m_open.cbegin(), m_open.cend(),
                                     [window](const QPointer<QWidget> &open) { return open == window; });
    }

    bool takesInput(const QWidget *widget) const
    {
        const QWidget *window = widget->window();
        if (!wasOpen(window))
            return true; // shown since the request began
        if (window != m_window)
            return false;
        if (widget == window)
            return true;
        for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
            if (w->isEnabled() && (isCancelControl(w) || isReadOnlyView(w)))
                return true;
        return false;
    }

    HttpClient &m_client;
    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_open;
    QList<QPointer<QWidget>> m_disabled;
    bool m_installed = false;
};

bool HttpClient::get(const QString &url, QByteArray *body, QWidget *modalTo, qint64 maxBytes,
                     const Progress &progress)
{
    if (busy())
        return refuseWhileBusy(body);
    QNetworkRequest request{toUrl(url)};
    return run(request, nullptr, body, modalTo, maxBytes, progress);
}

bool HttpClient::post(const QString &url, const QStringList &fields, QByteArray *body, QWidget *modalTo,
                      qint64 maxBytes, const Progress &progress)
{
    if (busy())
        return refuseWhileBusy(body);
    QNetworkRequest request{toUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QByteArray form = formBody(fields);
    return run(request, &form, body, modalTo, maxBytes, progress);
}

bool HttpClient::refuseWhileBusy(QByteArray *body)
{
    // The running request keeps its own state; it sets the results again when it ends.
    if (body && body != m_runningBody)
        body->clear();
    m_responseText = QLatin1String(BusyText);
    m_error = QLatin1String(BusyText);
    return false;
}

void HttpClient::abort()
{
    // A complete reply stays what it is, even while a box opened meanwhile keeps its call open.
    if (!m_reply || m_reply->isFinished())
        return;
    m_aborted = true;
    m_reply->abort(); // finishes the reply, which ends the request's event loop
}

void HttpClient::fail(const QString &text)
{
    m_responseText = text;
    m_error = text;
}

QString HttpClient::failureText() const
{
    // A 2xx reply can still fail when it was cut short; its status line says nothing useful.
    if (m_status >= 200 && m_status < 300 && !m_error.isEmpty())
        return m_error;
    if (!m_responseText.isEmpty())
        return m_responseText;
    return unknownErrorText();
}

QString HttpClient::unknownErrorText()
{
    return QStringLiteral("Unknown error or not connected to the Internet");
}

namespace {
double secondsSetting(const char *key, double fallback)
{
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    bool ok = false;
    const double seconds = settings.value(QLatin1String(key)).toDouble(&ok);
    return ok && seconds > 0 ? seconds : fallback;
}
} // namespace

double HttpClient::TimeoutSeconds() { return secondsSetting("Network/TimeoutSeconds", 60.0); }

double HttpClient::DeadlineSeconds() { return secondsSetting("Network/DeadlineSeconds", 300.0); }

bool HttpClient::MayFollowRedirect(const QUrl &from, const QUrl &to)
{
    const QString scheme = from.scheme().toLower();
    if (to.scheme().toLower() != scheme)
        return false;
    int defaultPort = 0;
    if (scheme == QLatin1String("http"))
        defaultPort = 80;
    else if (scheme == QLatin1String("https"))
        defaultPort = 443;
    else
        return false;
    return from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           from.port(defaultPort) == to.port(defaultPort);
}

namespace {

QString sizeText(qint64 bytes)
{
    if (bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KiB").arg((bytes + 1023) / 1024);
}

QString secondsText(double seconds)
{
    if (seconds >= 60 && std::fmod(seconds, 60.0) == 0)
        return seconds == 60 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(seconds / 60);
    return seconds == 1.0 ? QStringLiteral("1 second")
                          : QStringLiteral("%1 seconds").arg(QString::number(seconds, 'g', 4));
}

int milliseconds(double seconds, std::chrono::milliseconds second)
{
    return int(std::min(seconds * double(second.count()), 24.0 * 3600 * 1000));
}

QString shortAddress(const QUrl &url) { return ShortenServerText(url.toString(), 200); }

} // namespace

bool HttpClient::run(QNetworkRequest &request, const QByteArray *postBody, QByteArray *body, QWidget *modalTo,
                     qint64 maxBytes, const Progress &progress)
{
    enum class End {
        Reply,
        Canceled,
        TimedOut,
        DeadlinePassed,
        TooLarge,
        RedirectRefused
    };

    m_status = 0;
    m_responseText.clear();
    m_error.clear();
    m_aborted = false;
    m_canceled = false;
    m_timedOut = false;
    if (body)
        body->clear();
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    request.setRawHeader("Accept", "text/html, */*");
    request.setTransferTimeout(0); // the time-outs below also tell why it ended
    // Asks the server not to keep the connection; Qt may keep it all the same, hence the access
    // manager of its own below.
    request.setRawHeader("Connection", "close");

    const double timeoutSeconds = TimeoutSeconds();
    const double deadlineSeconds = DeadlineSeconds();
    const QUrl original = request.url();
    if (postBody)
        request.setHeader(QNetworkRequest::ContentLengthHeader, postBody->size());
    else
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // Redirects are judged here, one by one: a GET follows them only to the same scheme, host
    // and port; a form goes to the address it was meant for, once: a redirect is reported, never
    // followed with the form (and its password) again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QByteArray data;
    End end = End::Reply;
    QUrl refusedTarget;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    m_runningBody = body;
    {
        RequestGuard guard(*this, modalTo);
        QEventLoop loop;
        QTimer idle;
        idle.setSingleShot(true);
        idle.setInterval(milliseconds(timeoutSeconds, m_second));
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setInterval(milliseconds(deadlineSeconds, m_second));
        deadline.start();
        bool finished = false;
        // A complete reply is not ended by a time-out or a cancel: a box opened meanwhile may
        // keep this loop from returning for longer than they allow.
        const auto stop = [&](End why) {
            if (finished)
                return;
            if (end == End::Reply)
                end = why;
            reply->abort();
        };
        QObject::connect(&idle, &QTimer::timeout, &loop, [&] { stop(End::TimedOut); });
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(End::DeadlinePassed); });
        const auto alive = [&idle, &finished] {
            if (!finished)
                idle.start();
        };

        for (int redirects = 0;; ++redirects) {
            // Every request has a fresh connection: an access manager keeps the connection of a
            // reply for its next request, and a request sent on one that the server is closing
            // is lost, or sent again by Qt on a new one. Each request therefore gets a manager of
            // its own, sharing only the cookie jar.
            if (manager)
                manager->deleteLater();
            manager = new QNetworkAccessManager(m_owner.get());
            manager->setCookieJar(m_cookies);
            m_cookies->setParent(m_owner.get()); // the jar outlives the manager
            auto *once = new OnceReadBody(postBody ? *postBody : QByteArray(), nullptr);
            reply =
                postBody ? manager->post(request, once) : manager->sendCustomRequest(request, "GET", once);
            once->setParent(reply); // read until the reply is done
            // Qt buffers no more than this before the reply is read, so a huge reply cannot pile up.
            reply->setReadBufferSize(256 * 1024);
            m_reply = reply;
            finished = false;
            data.clear();

            qint64 sent = 0;
            QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 bytes, qint64) {
                alive();
                sent = bytes;
                if (progress)
                    progress(sent, data.size());
            });
            QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
                alive();
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (length.isValid() && length.toLongLong() > maxBytes && status >= 200 && status < 300)
                    stop(End::TooLarge);
            });
            QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
                alive();
                data += reply->read(maxBytes + 1 - data.size());
                if (data.size() > maxBytes) {
                    stop(End::TooLarge);
                    return;
                }
                if (progress)
                    progress(sent, data.size());
            });
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
                finished = true;
                idle.stop();
                loop.quit();
            });
            if (!reply->isFinished()) {
                alive();
                loop.exec();
            }
            QObject::disconnect(reply, nullptr, &loop, nullptr);
            if (end != End::Reply || m_aborted || postBody)
                break;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
            const bool redirect =
                status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
            if (!redirect || !location.isValid() || redirects >= MaxRedirects)
                break;
            const QUrl target = reply->url().resolved(location.toUrl());
            if (!MayFollowRedirect(original, target)) {
                refusedTarget = target;
                end = End::RedirectRefused;
                break;
            }
            request.setUrl(target);
        }
        deadline.stop();
    }
    m_reply = nullptr;
    m_runningBody = nullptr;
    if (m_aborted)
        end = End::Canceled;
    m_aborted = false;
    // The reply is the manager's child; both go once the events on them are done.
    manager->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        m_status = status.toInt();
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_responseText = QStringLiteral("HTTP/1.1 %1 %2").arg(m_status).arg(reason).trimmed();
    }
    switch (end) {
    case End::Reply: break;
    case End::Canceled:
        m_canceled = true;
        fail(QLatin1String(CanceledText));
        return false;
    case End::TimedOut:
        m_timedOut = true;
        fail(QStringLiteral("The server did not answer within %1.").arg(secondsText(timeoutSeconds)));
        return false;
    case End::DeadlinePassed:
        m_timedOut = true;
        fail(QStringLiteral("The server did not send its whole reply within %1.")
                 .arg(secondsText(deadlineSeconds)));
        return false;
    case End::TooLarge:
        fail(QStringLiteral("The reply of the server is larger than %1; it was not read further.")
                 .arg(sizeText(maxBytes)));
        return false;
    case End::RedirectRefused:
        fail(QStringLiteral("The server sent the request on to %1, which is not followed.")
                 .arg(shortAddress(refusedTarget)));
        return false;
    }
    if (data.size() <= maxBytes)
        data += reply->read(maxBytes + 1 - data.size());
    if (data.size() > maxBytes) {
        fail(QStringLiteral("The reply of the server is larger than %1; it was not read further.")
                 .arg(sizeText(maxBytes)));
        return false;
    }
    if (body)
        *body = data;
    const bool ok2xx = m_status >= 200 && m_status < 300;
    const bool complete = reply->error() == QNetworkReply::NoError;
    if (m_status >= 300 && m_status < 400) {
        // A redirect that was not followed: a POST's, or one past the limit.
        const QUrl target =
            original.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        fail(QStringLiteral("The server sent the request on to %1; it was not sent again.")
                 .arg(shortAddress(target)));
        return false;
    }
    // Qt reports an error status as a network error too; keep only real transport errors.
    if (reply->error() == QNetworkReply::ContentReSendError)
        m_error = QStringLiteral("The connection was closed before the server answered; the request "
                                 "was not sent again.");
    else if (!complete && (m_status == 0 || ok2xx))
        m_error = reply->errorString();
    // Depending on how the end of a connection arrives, Qt may finish a reply cut short without
    // an error: the length the server promised tells (uncompressed replies only).
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (ok2xx && complete && length.isValid() && data.size() < length.toLongLong() &&
        !reply->hasRawHeader("Content-Encoding")) {
        m_error = QStringLiteral("The reply of the server was cut short: %1 of %2 bytes arrived.")
                      .arg(data.size())
                      .arg(length.toLongLong());
        return false;
    }
    // A success is a 2xx status with the whole reply read.
    return ok2xx && complete;
}

HttpClient &MainHttpClient()
{
    // Never destroyed: the network manager must not outlive the application object at exit.
    static HttpClient *const client = new HttpClient;
    return *client;
}

namespace {
QString settingValue(const char *key, const char *fallback)
{
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    return settings.value(QLatin1String(key), QLatin1String(fallback)).toString();
}

QString baseUrl(const char *key, const char *fallback)
{
    QString url = settingValue(key, fallback);
    while (url.endsWith('/'))
        url.chop(1);
    return url;
}
} // namespace

QString MakerBaseUrl() { return baseUrl("Network/MakerBaseUrl", "http://www.halvard-tarvel.example"); }
QString HostingBaseUrl() { return baseUrl("Network/HostingBaseUrl", "http://www.sandeck.example"); }
QString DirectoryBaseUrl() { return baseUrl("Network/DirectoryBaseUrl", "http://www.fenmoor.example"); }

QString DirectoryHostName()
{
    const QString url = DirectoryBaseUrl();
    const QString host = QUrl(url).host();
    return host.isEmpty() ? url : host;
}

QString HostingGroup()
{
    const QString text = settingValue("Network/HostingGroup", "0").trimmed();
    bool ok = false;
    const qulonglong group = text.toULongLong(&ok);
    return ok ? QString::number(group) : QStringLiteral("0");
}

QString HostingPostingEmail()
{
    return settingValue("Network/HostingPostingEmail", "publish@sandeck.example").trimmed();
}
