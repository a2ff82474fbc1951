// The speed buttons' hints, the hosting advertisement label and posting a message to the site.
#include "globalsui.h"

#include "httpclient.h"
#include "prompter.h"
#include "texthelpers.h"
#include "webtext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

// Gives each named speed button under the main window a tooltip and a status tip. A button whose
// object name is not found is skipped, so a renamed button just loses its hints.
void SetToolbarHints(QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    // Each hint holds the tooltip before its first '|' and the status tip after it. A hint without
    // '|', such as Help's, uses its whole text for both.
    static const struct {
        const char *button;
        const char *hint;
    } kHints[] = {
        {"StockPatternSpBtn", "Select a stock pattern|Display a selection of stock puzzle "
                              "patterns. Useful for symmetrical type puzzles only."},
        {"ConstructSpBtn", "Construct puzzle Now|Construct Now:  Red = Probably not ready;  "
                           "Yellow = Might work;  Green = Ready."},
        {"ExchangeAcrossDownSpBtn", "Exchange across and down.|Exchange across words with down "
                                    "words. Clues are rearranged accordingly."},
        {"EraseLettersAllSpBtn", "Erase letters. Keep pattern.|Erase all auto-filled letters "
                                 "from grid but keep the pattern of squares. Press twice to "
                                 "erase fixed letters too."},
        {"HelpSpBtn", "Help"},
        {"PatternEditSpBtn", "Edit pattern of black/white square on grid|Edit the grid. "
                             "Left-click to make squares black or white. Right-click to remove "
                             "or restore squares."},
        {"VPCursorLetterSpBtn", "Type fixed letters across or down|Type fixed letters on grid "
                                "(before or after construction). Press twice to change typing "
                                "direction."},
        {"EraseLettersSpBtn", "Erase letters from grid|Erase letters from grid after "
                              "construction. Then press \"Make Puzzle\" to replace them."},
        {"RejectWordSpBtn", "Erase word from grid|Erase word from grid. Click, move to "
                            "neighboring square, release. "},
        {"ZoomInSpBtn", "Zoom tool for zooming in or out| Click on zoom tool, then click "
                        "anywhere to zoom in to that point. (Right-click to zoom out.)"},
    };
    for (const auto &h : kHints) {
        QWidget *button = mainWindow->findChild<QWidget *>(QLatin1String(h.button));
        if (!button)
            continue;
        const QString hint = QString::fromLatin1(h.hint);
        // For "Erase letters from grid|Erase letters from grid after construction…" the tooltip is
        // "Erase letters from grid" and the status tip starts at bar + 1, past the bar. A missing
        // bar gives -1, which picks the whole text.
        const qsizetype bar = hint.indexOf('|');
        button->setToolTip(bar < 0 ? hint : hint.left(bar));
        button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    }
}

// Posts the fields as a form and blocks until the reply ends, then tells the user the outcome in
// an information box. Returns true only when the post succeeded and the reply holds no script
// error text.
bool PostMessageToServer(const QStringList &fields, const QString &url, QWidget *modalTo,
                         const std::function<void(qint64 sent, qint64 received)> &progress)
{
    // The wait cursor is used only under a GUI application object. The same flag decides the
    // restore, so set and restore stay paired.
    const bool cursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    HttpClient &client = MainHttpClient();
    QByteArray reply;
    // maxBytes is ScriptLimit, which caps the reply bytes read. The controls of modalTo's window
    // stay disabled while the request runs.
    const bool posted = client.post(url, fields, &reply, modalTo, HttpClient::ScriptLimit, progress);
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    // The scripts answer a refused message with "Error=" and a 200 status.
    const QString scriptError = posted ? ReplyErrorText(reply) : QString();
    if (posted && scriptError.isEmpty()) {
        showInformation(QStringLiteral("Message sent successfully."));
        return true;
    }
    // A transport failure uses the client's failure text, and a refused message uses the script's
    // error text. Both are shortened before being shown.
    const QString text = posted ? scriptError : client.failureText();
    showInformation("The following error occurred when sending your message: " + ParagraphBreak + "\"" +
                    ShortenServerText(text) + "\"" + ParagraphBreak + ConnectionHelpText());
    return false;
}

void SetHostingAdText(QLabel *label)
{
    // A null label is ignored.
    if (label)
        label->setText(HostingAdText());
}
