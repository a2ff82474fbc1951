// The support form.
#include "contactusfm.h"
#include "globalsui.h"
#include "ui_contactusfm.h"

#include "checkpts.h"
#include "fileio.h"
#include "filetypes.h"
#include "hostingprotocol.h"
#include "httpclient.h"
#include "paths.h"
#include "prompter.h"
#include "sysinfo.h"
#include "texthelpers.h"
#include "webtext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

// Turns memo text into lines: CRLF and lone CR become LF, and one trailing empty piece left by a
// final line break is dropped. So "a\r\nb\n" gives ["a","b"], and empty text gives no lines rather
// than one empty line.
QStringList MemoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace('\r', '\n');
    QStringList lines = normal.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::function<void(qint64, qint64)> SendingProgress(QLabel *label)
{
    // Keeps the label's text as it was at the time of this call, so each update rewrites the label
    // from that base instead of adding to the previous update.
    const QString base = label->text();
    return [label, base](qint64 sent, qint64 received) {
        // Byte counts round up to whole KB: 1 byte shows 1, 1024 shows 1, 1025 shows 2, and 0
        // shows 0. The label must outlive the returned function.
        label->setText(QStringLiteral("%1 %2 KB sent, %3 KB received")
                           .arg(base)
                           .arg((sent + 1023) / 1024)
                           .arg((received + 1023) / 1024));
    };
}

const QString TContactUsFm::SendNowQuestion =
    QStringLiteral("Are you ready to send your email now (Yes/No)? Press Cancel to discard your email.");

// Decides whether a message form may close. An unedited form closes at once. Otherwise, Yes sends
// and closes only if the send reports success, Cancel discards the message, and No or any other
// answer keeps the form open.
bool QueryCloseMessageForm(bool edited, const std::function<bool()> &send)
{
    if (!edited)
        return true;
    switch (askConfirmation(TContactUsFm::SendNowQuestion, Prompter::Yes | Prompter::No | Prompter::Cancel)) {
    // An empty send function counts like a failed send and keeps the form open.
    case Prompter::Yes:
        // A message that did not go through stays in the form for another try.
        return send && send();
    case Prompter::Cancel: return true;
    default: return false;
    }
}

TContactUsFm::TContactUsFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TContactUsFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ContactUsFm"));
    SenderNameEd = m_ui->SenderNameEd;
    ReturnEmailEd = m_ui->ReturnEmailEd;
    SubjectEd = m_ui->SubjectEd;
    EmailMemo = m_ui->EmailMemo;
    AttachePuzzleCB = m_ui->AttachePuzzleCB;
    SendingLbl = m_ui->SendingLbl;
    HeresWhyLnk = m_ui->HeresWhyLnk;
    SenderNameLbl = m_ui->SenderNameLbl;
    ReturnEmailLbl = m_ui->ReturnEmailLbl;
    SubjectLbl = m_ui->SubjectLbl;
    MessageLbl = m_ui->MessageLbl;
    SendEmailBtn = m_ui->SendEmailBtn;
    CancelBtn = m_ui->CancelBtn;
    MarkRequestCancel(CancelBtn);
    SendingLbl->hide();

    // Every field change, including toggling the attachment box, marks the form as edited, which
    // later makes closing ask about sending.
    const auto markEdited = [this] { m_edited = true; };
    for (QLineEdit *edit : {SenderNameEd, ReturnEmailEd, SubjectEd})
        connect(edit, &QLineEdit::textChanged, this, markEdited);
    connect(EmailMemo, &QPlainTextEdit::textChanged, this, markEdited);
    connect(AttachePuzzleCB, &QCheckBox::toggled, this, markEdited);
    connect(SendEmailBtn, &QPushButton::clicked, this, &TContactUsFm::SendEmailBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TContactUsFm::reject);
    connect(HeresWhyLnk, &QLabel::linkActivated, this, &TContactUsFm::HeresWhyLnkClick);
}

TContactUsFm::~TContactUsFm() = default;

QString TContactUsFm::ScriptUrl() { return MakerBaseUrl() + QStringLiteral("/cgi-bin/hvTechSupport.cgi"); }

QString TContactUsFm::BuildHistory()
{
    return BuildHistory(UndoHistoryText(), CurrentStateText(), RedoHistoryText());
}

// Builds the history text from three parts, each with its header only when that part is present.
// The undo header and undo lines come first, then the current state with a line break, then the
// redo header and redo lines. With empty undo and redo and a current state "S", the result is
// "S\r\n".
QString TContactUsFm::BuildHistory(const QString &undo, const QString &current, const QString &redo)
{
    QString h = redo;
    if (!h.isEmpty())
        h = QStringLiteral("\r\nRecent Actions Undone (In order undone):\r\n") + h;
    if (!current.isEmpty())
        h = current + QStringLiteral("\r\n") + h;
    if (!undo.isEmpty())
        h = QStringLiteral("\r\nRecent Actions (most recent on top):\r\n") + undo + h;
    return h;
}

QStringList TContactUsFm::MessageFields() const
{
    // PuzzleFileName is checked before it is called; when it is unset, the field is sent empty.
    const QString fileName = PuzzleFileName ? PuzzleFileName() : QString();
    // Without a primary screen the default QSize is kept, which Qt builds as -1 by -1, so the
    // field reads "-1 x -1".
    QSize screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->size();
    QStringList form;
    // The memo goes through MemoLines and is joined with LF, so any line endings the user typed
    // reach the server as LF.
    form << QStringLiteral("recipient=receptionist") << QStringLiteral("subject=TRV: ") + SubjectEd->text()
         << QStringLiteral("Message= \n") + JoinLinesLf(MemoLines(EmailMemo->toPlainText()))
         << QStringLiteral("bgcolor=$ddeeff") << QStringLiteral("realname=") + SenderNameEd->text()
         << QStringLiteral("email=") + ReturnEmailEd->text() << QStringLiteral("TRV_Version=8.0")
         << QStringLiteral("Exe_TimeStamp=") + FileAgeStamp(QCoreApplication::applicationFilePath())
         << QStringLiteral("DistributedVia=") + ReadDistributedVia()
         << QStringLiteral("Operating_System=") + GetWindowsVersionName()
         << (RegistryIsWritable() ? QStringLiteral("Admin=Yes") : QStringLiteral("Admin=No"))
         << QStringLiteral("Memory_Used=%1%").arg(GetMemoryLoad())
         << QStringLiteral("Time_Since_Last_Reboot=") + FormatUptime() << QStringLiteral("Registry_Test_Str=")
         << QStringLiteral("Screen_Size=%1 x %2").arg(screen.width()).arg(screen.height())
         << QStringLiteral("Puzzle_File_Name=") + fileName << QStringLiteral("History=") + BuildHistory()
         << QStringLiteral("env_report=REMOTE_ADDR");
    // An attached puzzle is sent as numbered PuzzleFile0, PuzzleFile1 ... fields, with "%" and "="
    // escaped; otherwise a fixed note says the puzzle was left out.
    if (AttachePuzzleCB->isChecked()) {
        form << QStringLiteral("PuzzleIncluded=True");
        QStringList puzzle;
        WritePuzzleToStrings(puzzle);
        HostingProtocol::AddEscapedFields(QStringLiteral("PuzzleFile"), form, puzzle);
    } else {
        form << QStringLiteral("Puzzle=Not provided. Sender unchecked checkbox.");
    }
    return form;
}

bool TContactUsFm::SendMessage()
{
    // A malformed return address only warns: Yes sends anyway, while No returns false before
    // anything is built or sent.
    if (!IsValidEmail(ReturnEmailEd->text()) &&
        askConfirmation(QStringLiteral("Your email address does not appear to be in the correct "
                                       "form. We use your email address to send you a reply. ") +
                            ParagraphBreak +
                            QStringLiteral("Click \"Yes\" if you want to send the email as is or "
                                           "\"No\" if you want to fix your email address first."),
                        Prompter::Yes | Prompter::No) == Prompter::No)
        return false;
    const QStringList fields = MessageFields();
    SendingLbl->show();
    SendEmailBtn->setEnabled(false); // no second post while this one runs
    // The label text is saved because the progress callback rewrites it during the post. It is
    // restored afterwards so the next send starts from the same base.
    const QString sendingText = SendingLbl->text();
    const bool sent = PostMessageToServer(fields, ScriptUrl(), this, SendingProgress(SendingLbl));
    SendEmailBtn->setEnabled(true);
    SendingLbl->hide();
    SendingLbl->setText(sendingText);
    // The edited mark is cleared only after a successful post, so closing after a failed send asks
    // again.
    if (sent)
        m_edited = false;
    return sent;
}

void TContactUsFm::SendEmailBtnClick() { SendMessage(); }

bool TContactUsFm::QueryClose()
{
    // The send passed in runs SendMessage, so choosing Yes on close posts the message and closes
    // only if it went through.
    return QueryCloseMessageForm(m_edited, [this] { return SendMessage(); });
}

void TContactUsFm::reject()
{
    // Cancel or Esc while the message is on its way ends the request; the form stays.
    if (MainHttpClient().busy()) {
        MainHttpClient().abort();
        return;
    }
    if (QueryClose())
        QDialog::reject();
}

void TContactUsFm::SetErrorReportMode()
{
    SenderNameLbl->setText(QStringLiteral("1. Your Name (optional)"));
    ReturnEmailLbl->setText(QStringLiteral("2. Your Email (optional)"));
    SubjectLbl->setText(QStringLiteral("3. Subject (already filled in for you)"));
    MessageLbl->setText(QStringLiteral("4. Optional comments"));
    // In error-report mode the subject is read-only and its background takes the button colour, so
    // it looks unlike the editable fields.
    SubjectEd->setReadOnly(true);
    QPalette palette = SubjectEd->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    SubjectEd->setPalette(palette);
}

void TContactUsFm::HeresWhyLnkClick()
{
    showInformation(QStringLiteral("Please use this email form because:") + ParagraphBreak +
                    QStringLiteral("1. It can send important information we need to answer your question, "
                                   "including a copy of the puzzle you are working on and certain technical "
                                   "details such as how much memory is available to Tarvel.") +
                    ParagraphBreak +
                    QStringLiteral("2. We closed all our publicized emails addresses because they were "
                                   "receiving too much spam.") +
                    ParagraphBreak +
                    QStringLiteral("Note: We will keep this email (including your email address) "
                                   "confidential."));
}
