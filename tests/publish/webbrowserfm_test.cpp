// The in-program web browser against the fake web server: which links open a puzzle in the
// program, which are shown as pages, what a failed page shows, and the address helpers.
#include "publishdoc.h"
#include "webbrowserfm.h"

#include "alphabet.h"
#include "cp1252.h"
#include "fakehostingserver.h"
#include "fileio.h"
#include "httpclient.h"
#include "prompter.h"
#include "sysinfo.h"
#include "trv600.h"
#include "webtext.h"

#include "cluestate.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "puzzleinfo.h"
#include "testgrid.h"
#include "wordlistaccess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <ostream>

// Lets googletest print a QString in failure messages as its quoted text instead of as raw bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Each link tests one case: a puzzle file with percent escapes in its name, a page name that
// contains ".trv" but ends in ".html", ".trv" only in the query, and a ".trv" file whose contents
// are not a puzzle.
const QByteArray kIndexPage = "<html><body><h1>Puzzle directory</h1>"
                              "<a href=\"puzzles/Caf%E9%20Day.trv\">puzzle</a>"
                              "<a href=\"x.trvideo.html\">video</a>"
                              "<a href=\"page.html?next=a.trv\">next</a>"
                              "<a href=\"notes.trv\">notes</a>"
                              "</body></html>";

// Each test gets a fresh shared document, a fake server holding the pages below, and a new form
// whose two callbacks record every save question and every opened puzzle address.
class WebBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPublishDocument(&words);
        // The scripted prompter records message boxes instead of showing them, so tests count
        // boxes and read their text.
        prompter = std::make_unique<ScriptedPrompter>();
        // Stops the test here when the fake server could not listen, before any page is added or
        // fetched.
        ASSERT_TRUE(server.isListening());
        server.addFile(QStringLiteral("/index.htm"), kIndexPage);
        server.addFile(QStringLiteral("/x.trvideo.html"), "<html><body>Video page</body></html>");
        server.addFile(QStringLiteral("/page.html"), "<html><body>Next page</body></html>");
        // Names the format, but not on its first line: no puzzle.
        server.addFile(QStringLiteral("/notes.trv"), "Notes on puzzles\r\nTRVFileFormat=2.0\r\n",
                       "text/plain");
        // Stored under the unescaped name, so the escaped link on the index page must resolve to
        // this path. puzzleBytes changes the document and restores it, so it is called before the
        // form exists.
        server.addFile(QStringLiteral("/puzzles/Caf\u00e9 Day.trv"), puzzleBytes(), "text/plain");

        form = std::make_unique<TWebBrowserFm>();
        // Counts each question and answers with allowReplace, so a test can decline the
        // replacement by setting it to false first.
        form->QuerySaveChanges = [this] {
            ++saveQuestions;
            return allowReplace;
        };
        // An empty list afterwards means no puzzle was opened.
        form->AfterPuzzleOpened = [this](const QString &url) { opened << url; };
    }
    void TearDown() override
    {
        // The form goes first, while the prompter it may still use during teardown still exists.
        form.reset();
        prompter.reset();
        // The document is shared between tests but the word list is a member of this fixture, so
        // the pointer is cleared before the fixture is destroyed.
        Doc().clues().WordList = nullptr;
        // A successful open leaves GridUpdating true (see the first test), so it is reset for the
        // next test.
        Doc().status().GridUpdating = false;
    }

    /** A 2 by 2 puzzle titled "Café Day" as a file holds it (Windows-1252, CR LF); the grid in
     *  the program is left a different one. */
    static QByteArray puzzleBytes()
    {
        // Writes a 2 by 2 grid "AB"/"C*" with a title into lines. Then it sets the program to a
        // one-row grid with no title, so an open shows as 2 columns, 2 rows and 'B' at column 2,
        // row 1.
        SetTestGrid({QStringLiteral("AB"), QStringLiteral("C*")});
        Doc().controls().PuzzleTitle = QStringLiteral("Caf\u00e9 Day");
        QStringList lines;
        WritePuzzleToStrings(lines);
        SetTestGrid({QStringLiteral("*A-")});
        Doc().controls().PuzzleTitle.clear();
        // Each line is encoded to Windows-1252 separately and the lines are joined with CR LF, as
        // a puzzle file stores them.
        QList<QByteArray> bytes;
        for (const QString &line : lines)
            bytes << Cp1252::fromUnicode(line);
        return Cp1252::joinLinesCrLf(bytes);
    }

    QString indexUrl() const { return server.url(QStringLiteral("/index.htm")); }
    void openIndex()
    {
        // The check follows Navigate at once, so it relies on the page being loaded when Navigate
        // returns.
        form->Navigate(indexUrl());
        ASSERT_TRUE(form->WebBrowser1->toPlainText().contains(QLatin1String("Puzzle directory")));
    }
    /** Follows a link of the page as a click does. */
    void follow(const QString &href) { form->WebBrowser1->setSource(QUrl(href)); }
    // The view's visible text, without markup; tests search it for page contents and failure
    // texts.
    QString shown() const { return form->WebBrowser1->toPlainText(); }
    // The address the view holds, used to prove that a navigation was cancelled or refused.
    QString source() const { return form->WebBrowser1->source().toString(); }

    TFakeHostingServer server;
    TPlainWordList words;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<TWebBrowserFm> form;
    QStringList opened;
    int saveQuestions = 0;
    // True by default, so a save question is answered yes unless a test sets it to false.
    bool allowReplace = true;
};

// ---- Links --------------------------------------------------------------------------------

TEST_F(WebBrowserTest, PuzzleLinkOpensThePuzzleInsteadOfThePage)
{
    openIndex();
    // Both values are kept so the test can show that the view and caption come back unchanged
    // after the puzzle is opened.
    const QString indexSource = source();
    const QString indexCaption = form->windowTitle();
    EXPECT_EQ(indexCaption, indexUrl() + QStringLiteral(" - Tarvel"));
    // A modified puzzle is what makes the form ask before replacing it; the question must come
    // exactly once.
    Doc().status().PuzzleModified = true;

    follow(QStringLiteral("puzzles/Caf%E9%20Day.trv"));

    EXPECT_EQ(saveQuestions, 1);
    // The escaped link reaches the callback as the server address of the unescaped path.
    ASSERT_EQ(opened, QStringList{server.url(QStringLiteral("/puzzles/Caf\u00e9 Day.trv"))});
    EXPECT_EQ(Doc().puzzle().Columns, 2);
    EXPECT_EQ(Doc().puzzle().Rows, 2);
    // The letter is compared in upper case, so it does not matter how the cell stores it.
    EXPECT_EQ(GetCellLetter(2, 1).toUpper(), QLatin1Char('B'));
    EXPECT_EQ(Doc().controls().PuzzleTitle, QStringLiteral("Caf\u00e9 Day")) << "read as Windows-1252";
    EXPECT_FALSE(Doc().status().PuzzleModified);
    // The form leaves the grid marked as updating; the next test's TearDown clears it.
    EXPECT_TRUE(Doc().status().GridUpdating) << "the main window finishes the opening";
    EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
    // The navigation was cancelled: the index page stays, with its caption.
    EXPECT_EQ(source(), indexSource);
    EXPECT_EQ(form->windowTitle(), indexCaption);
    EXPECT_TRUE(shown().contains(QLatin1String("Puzzle directory")));
    // Fetched once, the link as it stands.
    EXPECT_EQ(server.requestsFor(QStringLiteral("/puzzles/Caf\u00e9 Day.trv")).size(), 1);
}

TEST_F(WebBrowserTest, DeclinedSaveQuestionFetchesNothingAndStays)
{
    openIndex();
    const QString indexSource = source();
    // Declining must stop before any request: the server log for the puzzle stays empty.
    allowReplace = false;
    follow(QStringLiteral("puzzles/Caf%E9%20Day.trv"));
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(server.requestsFor(QStringLiteral("/puzzles/Caf\u00e9 Day.trv")).isEmpty());
    EXPECT_EQ(source(), indexSource);
}

TEST_F(WebBrowserTest, OtherLinksAreFollowedAsPages)
{
    struct Case {
        const char *href;
        const char *path;  // requested on the server
        const char *text;  // shown in the view
        // Only "notes.trv" ends in ".trv", so it alone raises the question; it is fetched, found
        // not to be a puzzle and shown as a page.
        int saveQuestions; // asked only for links that name a puzzle file
    };
    const Case cases[] = {
        {"x.trvideo.html", "/x.trvideo.html", "Video page", 0},
        {"page.html?next=a.trv", "/page.html", "Next page", 0},
        {"notes.trv", "/notes.trv", "Notes on puzzles", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        openIndex();
        // The loop reuses one fixture, so the request log and the question count are reset for
        // each case.
        server.clearRequests();
        saveQuestions = 0;
        follow(QString::fromLatin1(c.href));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(saveQuestions, c.saveQuestions);
        // The view holds the href resolved against the server root, with any query kept.
        EXPECT_EQ(source(), server.url(QString::fromLatin1(c.href).prepend(QLatin1Char('/'))));
        EXPECT_TRUE(shown().contains(QLatin1String(c.text))) << shown().toStdString();
        // The expected caption is built from the path alone, so for "page.html?next=a.trv" it is
        // the address without the query plus the suffix.
        EXPECT_EQ(form->windowTitle(), server.url(QLatin1String(c.path)) + QStringLiteral(" - Tarvel"));
        EXPECT_EQ(server.requestsFor(QLatin1String(c.path)).size(), 1) << "fetched once";
        EXPECT_TRUE(prompter->boxes.isEmpty()) << prompter->lastText().toStdString();
    }
}

TEST_F(WebBrowserTest, BrokenPuzzleFilesGiveAtMostOneMessage)
{
    QByteArray huge = "TRVFileFormat=2.0\r\nGRID:\r\n";
    // The header plus MaxPuzzleBytes tabs puts the file past the limit by exactly the header's
    // length.
    huge += QByteArray(TWebBrowserFm::MaxPuzzleBytes, '\t');
    server.addFile(QStringLiteral("/huge.trv"), huge, "text/plain");
    // Ends in the middle of a key, before any GRID section.
    server.addFile(QStringLiteral("/short.trv"), "TRVFileFormat=2.0\r\nColumns=3\r\nRo", "text/plain");
    server.addFile(QStringLiteral("/cut.trv"), puzzleBytes(), "text/plain");
    // Holds a whole puzzle, but the reply is cut short, so the failure is a fetch error, not a
    // format error.
    server.setBehaviour(QStringLiteral("/cut.trv"), TFakeReply::CutShort);

    struct Case {
        const char *href;
        bool opened;
        const char *message; // part of the one message
    };
    const Case cases[] = {
        {"huge.trv", false, "larger than 4 MiB"},
        {"cut.trv", false, "The following error occurred while trying to fetch a puzzle from the Web:"},
        {"short.trv", false, "no GRID section"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        openIndex();
        const QString indexSource = source();
        prompter->boxes.clear();
        opened.clear();
        follow(QString::fromLatin1(c.href));
        // One box per broken file: the fetch or read failure must not give a second message.
        ASSERT_EQ(prompter->boxes.size(), 1);
        EXPECT_TRUE(prompter->lastText().contains(QLatin1String(c.message)))
            << prompter->lastText().toStdString();
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0);
        EXPECT_EQ(source(), indexSource) << "the file is never shown as a page";
    }
}

TEST_F(WebBrowserTest, RefusedAddressesAreSaidAndNotFollowed)
{
    const struct {
        const char *href;
        const char *message;
    } cases[] = {
        {"javascript:alert(1)", "Tarvel does not open this kind of address:"},
        {"file:///etc/passwd", "A page from the Web may not open a file of this computer:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.href);
        openIndex();
        // A refused link must leave the index page in place and say why in exactly one box, whose
        // text starts with the case's message.
        const QString indexSource = source();
        prompter->boxes.clear();
        server.clearRequests();
        follow(QString::fromLatin1(c.href));
        ASSERT_EQ(prompter->boxes.size(), 1);
        EXPECT_TRUE(prompter->lastText().startsWith(QLatin1String(c.message)))
            << prompter->lastText().toStdString();
        EXPECT_EQ(source(), indexSource);
        EXPECT_FALSE(shown().contains(QLatin1String("root:")));
    }
}

// ---- Pages --------------------------------------------------------------------------------

TEST_F(WebBrowserTest, FailedPageShowsTheFailureInTheView)
{
    // No file is added for this path; the fake reply is status 500, and the view must show the
    // code, the client's failure text and the help text.
    server.setBehaviour(QStringLiteral("/broken.html"), TFakeReply::Status, 500);
    openIndex();
    follow(QStringLiteral("broken.html"));
    EXPECT_TRUE(shown().contains(QLatin1String("500"))) << shown().toStdString();
    EXPECT_TRUE(shown().contains(MainHttpClient().failureText()));
    EXPECT_TRUE(shown().contains(ConnectionHelpText()));

    // With the port closed, the next fetch fails at connection. The index text must not come from
    // any earlier copy, and the failure is still shown in the view.
    server.closePort();
    follow(QStringLiteral("index.htm"));
    EXPECT_FALSE(shown().contains(QLatin1String("Puzzle directory")));
    EXPECT_TRUE(shown().contains(MainHttpClient().failureText())) << shown().toStdString();
    EXPECT_TRUE(shown().contains(ConnectionHelpText()));
    EXPECT_TRUE(prompter->boxes.isEmpty()) << "shown in the view, not in a box";
}

TEST_F(WebBrowserTest, StopEndsAPageThatNeverComes)
{
    server.setBehaviour(QStringLiteral("/slow.html"), TFakeReply::NoReplyUntilCancelled);
    // The hook posts the Stop click with zero delay, so it runs from the event loop while follow
    // is still waiting for a reply that never comes.
    server.setRequestHook([this](const TFakeRequest &request) {
        if (request.path == QLatin1String("/slow.html"))
            QTimer::singleShot(0, form->StopBtn, &QPushButton::click);
    });
    openIndex();
    follow(QStringLiteral("slow.html"));
    // Stop must leave the shared client idle for later fetches.
    EXPECT_FALSE(MainHttpClient().busy());
    EXPECT_TRUE(shown().contains(QLatin1String("Canceled by User"))) << shown().toStdString();
    EXPECT_TRUE(prompter->boxes.isEmpty());
}

TEST_F(WebBrowserTest, BackAndForwardFollowTheHistory)
{
    openIndex();
    const QString indexSource = source();
    server.clearRequests();
    // With no history, Back is disabled; calling its handler directly must still fetch nothing and
    // show no box.
    EXPECT_FALSE(form->BackBtn->isEnabled());
    form->BackBtnClick();
    EXPECT_EQ(source(), indexSource) << "nothing to go back to";
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(prompter->boxes.isEmpty());

    follow(QStringLiteral("page.html"));
    EXPECT_TRUE(form->BackBtn->isEnabled());
    form->BackBtnClick();
    EXPECT_EQ(source(), indexSource);
    EXPECT_TRUE(shown().contains(QLatin1String("Puzzle directory")));
    // Going back makes Forward available, and Forward shows the page again.
    EXPECT_TRUE(form->ForwardBtn->isEnabled());
    form->ForwardBtnClick();
    EXPECT_TRUE(shown().contains(QLatin1String("Next page")));
}

TEST_F(WebBrowserTest, HomeOpensTheDirectoryIndexWithTheSiteQuery)
{
    QSettings settings(QStringLiteral("Halvard, Inc."), QStringLiteral("TRV"));
    // Settings persist outside the test, so the base address is removed right after the click,
    // before any assertion can end the test.
    settings.setValue(QStringLiteral("Network/DirectoryBaseUrl"), server.baseUrl() + QLatin1Char('/'));
    form->HomeBtnClick();
    settings.remove(QStringLiteral("Network/DirectoryBaseUrl"));

    EXPECT_TRUE(shown().contains(QLatin1String("Puzzle directory")));
    EXPECT_EQ(form->windowTitle(), indexUrl() + QStringLiteral(" - Tarvel"));
    const QList<TFakeRequest> requests = server.requestsFor(QStringLiteral("/index.htm"));
    ASSERT_EQ(requests.size(), 1);
    // Exactly these three query keys go with the request.
    EXPECT_EQ(requests[0].query.keys(), (QList<QString>{"Account", "Updated", "Version"}));
    EXPECT_EQ(requests[0].query.value(QStringLiteral("Account")),
              GetWindowsUserName().trimmed().replace(QLatin1Char(' '), QLatin1Char('_')));
}

TEST_F(WebBrowserTest, LocalPlayWindowShowsFilesWithoutNavigation)
{
    // Built with false, the form hides its navigation panel, shows local files and keeps a fixed
    // caption.
    TWebBrowserFm local(false);
    EXPECT_TRUE(local.NavigationPnl->isHidden());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("InteractivePuzzleTemporaryFile.html"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Play here</body></html>");
    file.close();

    local.WebBrowser1->setSource(QUrl::fromLocalFile(name));
    EXPECT_TRUE(local.WebBrowser1->toPlainText().contains(QLatin1String("Play here")));
    EXPECT_EQ(local.windowTitle(), QStringLiteral("Tarvel Live"));

    // Other schemes are not followed.
    local.WebBrowser1->setSource(QUrl(QStringLiteral("ftp://example.invalid/a.html")));
    // The ftp address is refused; the view keeps the local file.
    EXPECT_EQ(local.WebBrowser1->source(), QUrl::fromLocalFile(name));
}

// ---- Helpers ------------------------------------------------------------------------------

TEST(WebBrowserHelpers, PercentDecodeDecodesOnce)
{
    // "%2541" decodes only once, to "%41". A '%' without two hex digits stays as it is, so "%%41"
    // gives "%A". "%E9" gives U+00E9. Cut escapes at the end are kept, and empty input gives an
    // empty string.
    const QPair<const char *, QString> cases[] = {
        {"%2541", QStringLiteral("%41")}, {"a%41%62", QStringLiteral("aAb")},
        {"%%41", QStringLiteral("%A")},   {"%E9t%E9", QStringLiteral("\u00e9t\u00e9")},
        {"%4", QStringLiteral("%4")},     {"x%4", QStringLiteral("x%4")},
        {"%zz%", QStringLiteral("%zz%")}, {"", QString()},
    };
    for (const auto &[text, decoded] : cases)
        EXPECT_EQ(TWebBrowserFm::PercentDecode(QLatin1String(text)), decoded) << text;
}

TEST(WebBrowserHelpers, FitToScreenLimitsEachSide)
{
    // The cases expect: 700 by 500 gives 630 by 450, a tenth less on each side; 1024 by 768 holds
    // the width at 800 and gives 691, from 691.2 rounded down; 640 by 400 gives 600 by 400; 2560
    // by 1440 gives 800 by 800.
    const QPair<QSize, QSize> cases[] = {
        {QSize(1024, 768), QSize(800, 691)},
        {QSize(640, 400), QSize(600, 400)},
        {QSize(2560, 1440), QSize(800, 800)},
        {QSize(700, 500), QSize(630, 450)},
    };
    for (const auto &[screen, window] : cases)
        EXPECT_EQ(TWebBrowserFm::FitToScreen(screen), window) << screen.width() << "x" << screen.height();
}

TEST(WebBrowserHelpers, BuildSiteQueryJoinsOnceAndEncodesOnce)
{
    // The account is built as the query should carry it, spaces as underscores and then
    // URL-encoded, to match the end of each address.
    const QString account =
        UrlEncode(QString(GetWindowsUserName()).replace(QLatin1Char(' '), QLatin1Char('_')));
    // A plain address gains "?Version="; an existing query is joined with "&" and its space
    // becomes "%20"; a trailing "?" is reused, not doubled.
    const QPair<const char *, const char *> cases[] = {
        {"http://h.example/index.htm", "http://h.example/index.htm?Version="},
        {"http://h.example/list.cgi?cat=new words", "http://h.example/list.cgi?cat=new%20words&Version="},
        {"http://h.example/list.cgi?", "http://h.example/list.cgi?Version="},
    };
    for (const auto &[address, start] : cases) {
        const QString url = TWebBrowserFm::BuildSiteQuery(QLatin1String(address));
        EXPECT_TRUE(url.startsWith(QLatin1String(start))) << url.toStdString();
        EXPECT_EQ(url.count(QLatin1Char('?')), 1) << url.toStdString();
        EXPECT_TRUE(url.contains(QLatin1String("&Updated="))) << url.toStdString();
        EXPECT_TRUE(url.endsWith(QStringLiteral("&Account=") + account)) << url.toStdString();
        // "%25" would mean a '%' from an earlier encoding was encoded again.
        EXPECT_FALSE(url.contains(QLatin1String("%25"))) << "encoded twice: " << url.toStdString();
        EXPECT_FALSE(url.contains(QLatin1Char(' ')));
    }
}

} // namespace
