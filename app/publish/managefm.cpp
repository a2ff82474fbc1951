// The management window of the published puzzles.
#include "managefm.h"
#include "globalsui.h"
#include "ui_managefm.h"

#include "cp1252.h"
#include "hostingstate.h"
#include "hourglass.h"
#include "httpclient.h"
#include "prompter.h"
#include "texthelpers.h"
#include "uidialogs.h"
#include "webtext.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>

namespace {
// Shown by each of the four row actions when SelectedLink gives an empty text, that is, when no
// row is selected or its link cell is empty.
constexpr QLatin1StringView kPleaseClick{"Please click on a puzzle."};
}

// Copies the generated widget pointers into members that the rest of the class uses, then sets the
// table up for whole-row, single, read-only selection.
TManageFm::TManageFm(const HostingProtocol &protocol, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TManageFm>()), m_protocol(protocol)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ManageFm"));
    ManageSG = m_ui->ManageSG;
    StatusMemo = m_ui->StatusMemo;
    SubscriptionLbl = m_ui->SubscriptionLbl;
    DeleteBtn = m_ui->DeleteBtn;
    ViewPuzzleBtn = m_ui->ViewPuzzleBtn;
    CopyLinkBtn = m_ui->CopyLinkBtn;
    EmailLinkBtn = m_ui->EmailLinkBtn;
    CloseBtn = m_ui->CloseBtn;
    MarkRequestCancel(CloseBtn);

    ManageSG->setColumnCount(2);
    ManageSG->setHorizontalHeaderLabels(
        {QStringLiteral("Approximate Title"), QStringLiteral("Link to puzzle")});
    ManageSG->verticalHeader()->hide();
    // Stretching is off because setColumnWidths sizes both columns by hand on every viewport
    // resize.
    ManageSG->horizontalHeader()->setStretchLastSection(false);
    ManageSG->setSelectionBehavior(QAbstractItemView::SelectRows);
    ManageSG->setSelectionMode(QAbstractItemView::SingleSelection);
    ManageSG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees viewport resizes, so eventFilter can recompute the column widths.
    ManageSG->viewport()->installEventFilter(this);
    // The memo stays hidden until RefreshPuzzleList swaps it in for the table during a fetch, or
    // leaves it up after an error.
    StatusMemo->hide();

    connect(ManageSG->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TManageFm::DeleteBtnClick);
    connect(ViewPuzzleBtn, &QPushButton::clicked, this, &TManageFm::ViewPuzzleBtnClick);
    connect(CopyLinkBtn, &QPushButton::clicked, this, &TManageFm::CopyLinkBtnClick);
    connect(EmailLinkBtn, &QPushButton::clicked, this, &TManageFm::EmailLinkBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TManageFm::reject);
    // With autoDefault off, a focused button does not become the default, so Enter does not fire
    // Delete or the other actions.
    for (QPushButton *button : {DeleteBtn, ViewPuzzleBtn, CopyLinkBtn, EmailLinkBtn, CloseBtn})
        button->setAutoDefault(false);
    SetHostingAdText(SubscriptionLbl);
    setColumnWidths();
    // There is no selection yet, so the four action buttons start disabled.
    updateButtons();
}

TManageFm::~TManageFm() = default;

bool TManageFm::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the resize still reaches the table.
    if (watched == ManageSG->viewport() && event->type() == QEvent::Resize)
        setColumnWidths();
    return QDialog::eventFilter(watched, event);
}

void TManageFm::setColumnWidths()
{
    // The first column takes a quarter and the second takes the rest minus one pixel. A 400-pixel
    // viewport gives 100 and 299; a 0-pixel one gives 0 and max(0, -1) = 0.
    const int width = ManageSG->viewport()->width();
    const int first = width / 4;
    ManageSG->setColumnWidth(0, first);
    ManageSG->setColumnWidth(1, std::max(0, width - first - 1));
}

int TManageFm::SelectedRow() const
{
    // Gives -1 when nothing is selected, or when the selected row is no longer in range, for
    // example after setRowCount(0).
    const QModelIndexList rows = ManageSG->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    return row >= 0 && row < ManageSG->rowCount() ? row : -1;
}

QString TManageFm::SelectedTitle() const
{
    const int row = SelectedRow();
    // A row whose cell was never set has no item and yields an empty string.
    const QTableWidgetItem *item = row < 0 ? nullptr : ManageSG->item(row, 0);
    return item ? item->text() : QString();
}

QString TManageFm::SelectedLink() const
{
    const int row = SelectedRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : ManageSG->item(row, 1);
    return item ? item->text() : QString();
}

void TManageFm::updateButtons()
{
    // Close is not in the list, so it stays enabled whatever the selection.
    const bool selected = SelectedRow() >= 0;
    for (QPushButton *button : {DeleteBtn, ViewPuzzleBtn, CopyLinkBtn, EmailLinkBtn})
        button->setEnabled(selected);
}

void TManageFm::memoLines(const QStringList &lines)
{
    // Server text is shortened: a very long line would take the memo minutes to lay out.
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown << ShortenServerText(line);
    // Replaces the memo's whole text rather than appending to it.
    StatusMemo->setPlainText(shown.join('\n'));
}

void TManageFm::reject()
{
    // While a request is running, Escape or Close aborts the request and keeps the dialog open;
    // only a later press closes it.
    if (MainHttpClient().busy()) {
        MainHttpClient().abort();
        return;
    }
    QDialog::reject();
}

// Swaps the table for the status memo and fetches the list URL. On failure it leaves the error in
// the memo, empties the table and returns false. On success it fills one row per parsed puzzle and
// swaps the table back.
bool TManageFm::RefreshPuzzleList()
{
    // 1.
    ManageSG->hide();
    StatusMemo->show();
    StatusMemo->clear();
    SubscriptionLbl->setText(QStringLiteral("Retrieving information. Please wait."));
    // Lets the hidden table, the memo and the waiting label repaint before the blocking fetch.
    QCoreApplication::processEvents();
    HttpClient &client = MainHttpClient();
    QByteArray body;
    bool fetched;
    {
        THourglass wait;
        // The waiting text is captured once, so each progress call rewrites the label rather than
        // appending to it. Kilobytes round up: 1 byte gives 1, 1024 gives 1, 1025 gives 2.
        const QString waiting = SubscriptionLbl->text();
        fetched = client.get(
            m_protocol.ListUrl(), &body, this, HttpClient::ScriptLimit,
            [this, waiting](qint64, qint64 received) {
                SubscriptionLbl->setText(
                    QStringLiteral("%1 (%2 KB received)").arg(waiting).arg((received + 1023) / 1024));
            });
    }
    // A script that answers "Error=" sent no list.
    const QString scriptError = fetched ? ReplyErrorText(body) : QString();
    // A transport failure shows client.failureText(); a reply that arrived but carries an error
    // shows the script's error text instead.
    if (!fetched || !scriptError.isEmpty()) {
        // 4.
        memoLines({QString(),
                   QStringLiteral("The following error occurred while trying to fetch a list of "
                                  "your puzzles from the Web:"),
                   QString(), '"' + (fetched ? scriptError : client.failureText()) + '"', QString(),
                   ConnectionHelpText()});
        SetHostingAdText(SubscriptionLbl);
        // With no rows and no selection, updateButtons disables every action button while the
        // error stays in the memo.
        ManageSG->clearSelection();
        ManageSG->setRowCount(0);
        updateButtons();
        return false;
    }

    // 2.
    QStringList lines;
    // The body is decoded as CP1252 for the memo, while ParseList and ParseListStatus read the raw
    // bytes.
    SplitLines(Cp1252::toUnicode(body), &lines);
    memoLines(lines);
    const QList<TListedPuzzle> puzzles = m_protocol.ParseList(body);
    // Updates Today and Status from the same reply body.
    HostingProtocol::ParseListStatus(body, Today, Status);
    ManageSG->clearSelection();
    ManageSG->setRowCount(int(puzzles.size()));
    for (int row = 0; row < puzzles.size(); ++row) {
        ManageSG->setItem(row, 0, new QTableWidgetItem(puzzles[row].Title));
        ManageSG->setItem(row, 1, new QTableWidgetItem(puzzles[row].Link));
    }

    // 3.
    SetHostingAdText(SubscriptionLbl);
    CloseBtn->setFocus();
    // Clearing both the selection and the current item leaves no row chosen, so the actions stay
    // disabled until the user clicks a row.
    ManageSG->clearSelection();
    ManageSG->setCurrentItem(nullptr);
    StatusMemo->hide();
    ManageSG->show();
    // Widths are recomputed now that the table is visible again.
    setColumnWidths();
    updateButtons();
    return true;
}

void TManageFm::DeleteBtnClick()
{
    const QString link = SelectedLink();
    if (link.isEmpty()) {
        showInformation(kPleaseClick);
        return;
    }
    // The name used in the question and in the delete URL comes from the link, not from the title
    // cell.
    const QString name = HostingProtocol::DeleteName(link);
    if (askConfirmation("Are you sure you want to permanently delete the puzzle " + name + " off the server?",
                        Prompter::Yes | Prompter::No) == Prompter::Yes) {
        HttpClient &client = MainHttpClient();
        QByteArray reply;
        bool deleted;
        {
            THourglass wait;
            deleted = client.get(m_protocol.DeleteUrl(name), &reply, this);
        }
        const QString scriptError = deleted ? ReplyErrorText(reply) : QString();
        if (!deleted || !scriptError.isEmpty())
            showInformation("The following error occurred while trying to delete your puzzle "
                            "from the Web:" +
                            ParagraphBreak + '"' +
                            ShortenServerText(deleted ? scriptError : client.failureText()) + '"' +
                            ParagraphBreak + ConnectionHelpText());
        // A cancel ends the command: no list is fetched after it.
        if (client.canceled())
            return;
    }
    // Also reached after a No answer and after a failed delete, so the table is re-read from the
    // server in those cases too.
    RefreshPuzzleList();
}

void TManageFm::ViewPuzzleBtnClick()
{
    const QString link = SelectedLink();
    if (link.isEmpty()) {
        showInformation(kPleaseClick);
        return;
    }
    // A link that fails IsWebAddress is never opened; it is shown in the message so it can be
    // pasted into a browser by hand.
    if (!HostingProtocol::IsWebAddress(link) || !shell().Open(QUrl(link)))
        showInformation(QStringLiteral("Something is preventing Tarvel from opening up a web "
                                       "browser. You can open one up manually and point it to \n\n") +
                        link);
}

void TManageFm::CopyLinkBtnClick()
{
    const QString link = SelectedLink();
    if (link.isEmpty()) {
        showInformation(kPleaseClick);
        return;
    }
    // The confirmation is shown even if no clipboard was available.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    showInformation(
        QStringLiteral("The clipboard now contians the link. The next step is to paste it into another "
                       "application. The key combination Ctrl-V will paste at the blinking cursor."));
}

void TManageFm::EmailLinkBtnClick()
{
    const QString link = SelectedLink();
    if (link.isEmpty()) {
        showInformation(kPleaseClick);
        return;
    }
    // The link is stored globally before the EmailLink callback runs; if no callback is set, only
    // the stored link changes.
    LastPuzzleLink = link;
    if (EmailLink)
        EmailLink(SelectedTitle());
}
