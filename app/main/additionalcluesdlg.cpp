// The additional-clues dialog.
#include "additionalcluesdlg.h"
#include "ui_additionalcluesdlg.h"

#include "checkpts.h"
#include "document.h"
#include "myoverrides.h"
#include "preferences.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// labelEdit and answerList belong to the caller and may be null; each use below checks them first.
TAdditionalCluesDlg::TAdditionalCluesDlg(QLineEdit *labelEdit, QPlainTextEdit *answerList, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TAdditionalCluesDlg>()), m_labelEdit(labelEdit),
      m_answerList(answerList)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("AdditionalCluesDlg"));
    AllAnswersRB = m_ui->AllAnswersRB;
    GenericAnswersRB = m_ui->GenericAnswersRB;
    AdditionalCluesCustomLabelEd = m_ui->AdditionalCluesCustomLabelEd;
    OkBtn = m_ui->OkBtn;
    CancelBtn = m_ui->CancelBtn;
    connect(OkBtn, &QPushButton::clicked, this, &TAdditionalCluesDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TAdditionalCluesDlg::~TAdditionalCluesDlg() = default;

void TAdditionalCluesDlg::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Runs on every show, so the custom label is reloaded from the caller's edit each time, and
// whatever was typed before a Cancel is dropped.
void TAdditionalCluesDlg::FormShow()
{
    if (m_labelEdit)
        AdditionalCluesCustomLabelEd->setText(m_labelEdit->text());
    TakeDialogColor(this, Doc().prefs().ColorScheme);
}

void TAdditionalCluesDlg::OkBtnClick()
{
    // Taken first, before the caller's label is written and its answer list cleared.
    TakeCheckPoint(TCheckPointKind::Clues, QStringLiteral("setup additional clues"));
    if (m_labelEdit)
        m_labelEdit->setText(AdditionalCluesCustomLabelEd->text());
    // OK always empties the answer list, whichever radio button is chosen.
    if (m_answerList)
        m_answerList->clear();
    accept();
}
