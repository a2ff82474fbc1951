// The e-mail-a-puzzle form.
#include "emailpuzzlefm.h"
#include "globalsui.h"
#include "ui_emailpuzzlefm.h"

#include "contactusfm.h"
#include "httpclient.h"
#include "prompter.h"
#include "registry.h"
#include "sysinfo.h"
#include "texthelpers.h"
#include "webtext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Registry names under which the sender, the addresses and the CC choice are remembered between
// uses. The constructor reads them and done writes them.
constexpr QLatin1StringView kSenderName{"EmailPuzzle_SenderName"};
constexpr QLatin1StringView kSenderEmail{"EmailPuzzle_SenderEmail"};
constexpr QLatin1StringView kDestinationEmail{"EmailPuzzle_DestinationEmail"};
constexpr QLatin1StringView kCC{"EmailPuzzle_CC"};
} // namespace

const QString TEmailPuzzleFm::NoPublishingTip =
    QStringLiteral("Publishing is not available here. Publish the puzzle from the Publish window, then email "
                   "its link from the list of your published puzzles.");

TEmailPuzzleFm::TEmailPuzzleFm(bool publishFirst, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TEmailPuzzleFm>()), m_publishFirst(publishFirst)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("EmailPuzzleFm"));
    PuzzleTitleEd = m_ui->PuzzleTitleEd;
    SubjectEd = m_ui->SubjectEd;
    EmailMemo = m_ui->EmailMemo;
    SenderNameEd = m_ui->SenderNameEd;
    ReturnEmailEd = m_ui->ReturnEmailEd;
    DestinationEmailEd = m_ui->DestinationEmailEd;
    CCYourselfCB = m_ui->CCYourselfCB;
    SendingLbl = m_ui->SendingLbl;
    HeaderLbl = m_ui->HeaderLbl;
    SendEmailBtn = m_ui->SendEmailBtn;
    CancelBtn = m_ui->CancelBtn;
    MarkRequestCancel(CancelBtn);
    SendingLbl->hide();

    const TRegistryKey key;
    // The sender name falls back to the system user name when nothing is stored. The other fields
    // start empty and CC starts unchecked.
    SenderNameEd->setText(key.ReadString(kSenderName, GetWindowsUserName()));
    ReturnEmailEd->setText(key.ReadString(kSenderEmail, QString()));
    DestinationEmailEd->setText(key.ReadString(kDestinationEmail, QString()));
    CCYourselfCB->setChecked(key.ReadBool(kCC, false));

    // Connected after loading: the remembered values are no edit.
    const auto markEdited = [this] { m_edited = true; };
    for (QLineEdit *edit : {PuzzleTitleEd, SubjectEd, SenderNameEd, ReturnEmailEd, DestinationEmailEd})
        connect(edit, &QLineEdit::textChanged, this, markEdited);
    connect(EmailMemo, &QPlainTextEdit::textChanged, this, markEdited);
    connect(CCYourselfCB, &QCheckBox::toggled, this, markEdited);
    connect(SendEmailBtn, &QPushButton::clicked, this, &TEmailPuzzleFm::SendEmailBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TEmailPuzzleFm::reject);
}

TEmailPuzzleFm::~TEmailPuzzleFm() = default;

QString TEmailPuzzleFm::ScriptUrl()
{
    return MakerBaseUrl() + QStringLiteral("/cgi-bin/hvTrvEmailPuzzle.cgi");
}

QString TEmailPuzzleFm::LinkPlaceholder()
{
    // This line sits in the prepared memo until InsertLink puts the published link in its place,
    // so InsertLink can only find it while it is left unchanged.
    return HostingBaseUrl() + QStringLiteral("/.ToBeDetermined..Do.Not.Edit.This.Line.");
}

QString TEmailPuzzleFm::PuzzleTitle() const { return PuzzleTitleEd->text(); }

void TEmailPuzzleFm::PrepareMessage(const QString &title)
{
    PuzzleTitleEd->setText(title);
    SubjectEd->setText(QStringLiteral("A crossword puzzle for you."));
    const QStringList lines = {QStringLiteral("Hi,"),
                               QString(),
                               QStringLiteral("Here is an interactive crossword puzzle I made."),
                               QStringLiteral("Just click on the link to call it up."),
                               QString(),
                               LinkPlaceholder(),
                               QString(),
                               SenderNameEd->text(),
                               QString()};
    EmailMemo->setPlainText(lines.join('\n'));
    // Filling the fields fires textChanged and sets the edited mark, so the mark is cleared
    // afterwards: an untouched prepared message closes without asking.
    m_edited = false;
}

void TEmailPuzzleFm::InsertLink()
{
    // Without a LastPuzzleLink function the link is empty, and an empty line is written.
    const QString link = LastPuzzleLink ? LastPuzzleLink() : QString();
    const QString placeholder = LinkPlaceholder();
    QStringList lines = MemoLines(EmailMemo->toPlainText());
    bool replaced = false;
    // The whole first line containing the placeholder is replaced by the link, not just the
    // placeholder text. When no line has it, for example after the user deleted it, the link is
    // appended as the last line.
    for (QString &line : lines)
        if (line.contains(placeholder)) {
            line = link;
            replaced = true;
            break;
        }
    if (!replaced)
        lines << link;
    EmailMemo->setPlainText(lines.join('\n'));
}

QStringList TEmailPuzzleFm::MessageFields() const
{
    QStringList form;
    form << QStringLiteral("recipient=") + DestinationEmailEd->text()
         << QStringLiteral("subject=") + SubjectEd->text()
         << QStringLiteral("Message=\n") + JoinLinesLf(MemoLines(EmailMemo->toPlainText()))
         << QStringLiteral("realname=") + SenderNameEd->text()
         << QStringLiteral("email=") + ReturnEmailEd->text();
    // With CC checked, the return address gets a blind copy.
    if (CCYourselfCB->isChecked())
        form << QStringLiteral("BccTo=") + ReturnEmailEd->text();
    form << QStringLiteral("env_report=REMOTE_ADDR");
    return form;
}

bool TEmailPuzzleFm::SendMessage()
{
    // A form that must publish first but has no PublishFirst function cannot send;
    // updateSendButton already disables the button in that case.
    if (m_publishFirst && !PublishFirst)
        return false;
    // A bad destination address stops the send outright, while a bad return address below only
    // asks.
    if (!IsValidEmail(DestinationEmailEd->text())) {
        showInformation(
            QStringLiteral("The destination email address has a problem. Please fix it and try again."));
        return false;
    }
    if (!IsValidEmail(ReturnEmailEd->text()) &&
        askConfirmation(QStringLiteral("Your return email address has a problem.") + ParagraphBreak +
                            QStringLiteral("Click \"Yes\" if you want to send the email as is or "
                                           "\"No\" if you want to fix your email address first."),
                        Prompter::Yes | Prompter::No) == Prompter::No)
        return false;

    SendEmailBtn->setEnabled(false); // no second publish or post while one runs
    // Every exit after the button is disabled goes through finish, which hides the label and
    // enables the button again.
    const auto finish = [this](bool sent) {
        SendingLbl->hide();
        SendEmailBtn->setEnabled(true);
        return sent;
    };
    if (m_publishFirst) {
        SendingLbl->setText(QStringLiteral("Publishing ..."));
        SendingLbl->show();
        // A failed publish stops before the link goes into the memo, so the placeholder line is
        // kept.
        if (!PublishFirst())
            return finish(false);
    }
    // The link is inserted before MessageFields reads the memo, so the posted message carries it.
    // This edit also sets the edited mark, which a successful post then clears.
    InsertLink();
    SendingLbl->setText(QStringLiteral("Sending Email ..."));
    SendingLbl->show();
    const bool sent = PostMessageToServer(MessageFields(), ScriptUrl(), this, SendingProgress(SendingLbl));
    if (sent)
        m_edited = false;
    return finish(sent);
}

void TEmailPuzzleFm::SendEmailBtnClick() { SendMessage(); }

bool TEmailPuzzleFm::QueryClose()
{
    return QueryCloseMessageForm(m_edited, [this] { return SendMessage(); });
}

// Follows the same close path as the support form: an active request is aborted and the form stays
// open; otherwise QueryClose decides.
void TEmailPuzzleFm::reject()
{
    // Cancel or Esc while the message is on its way ends the request; the form stays.
    if (MainHttpClient().busy()) {
        MainHttpClient().abort();
        return;
    }
    if (QueryClose())
        QDialog::reject();
}

void TEmailPuzzleFm::done(int result)
{
    // The remembered values are written on every close, whether the form is accepted or rejected,
    // since both paths reach done.
    TRegistryKey key;
    key.WriteString(kSenderName, SenderNameEd->text());
    key.WriteString(kSenderEmail, ReturnEmailEd->text());
    key.WriteString(kDestinationEmail, DestinationEmailEd->text());
    key.WriteBool(kCC, CCYourselfCB->isChecked());
    QDialog::done(result);
}

void TEmailPuzzleFm::showEvent(QShowEvent *event)
{
    // The button is checked on each show, so it reflects whether PublishFirst is set at that
    // moment.
    updateSendButton();
    QDialog::showEvent(event);
}

void TEmailPuzzleFm::updateSendButton()
{
    const bool blocked = m_publishFirst && !PublishFirst;
    SendEmailBtn->setEnabled(!blocked);
    SendEmailBtn->setToolTip(blocked ? NoPublishingTip : QString());
}
