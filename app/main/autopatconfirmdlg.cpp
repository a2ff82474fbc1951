// The notice before a build on a red, non-empty grid.
#include "autopatconfirmdlg.h"
#include "ui_autopatconfirmdlg.h"

#include "document.h"
#include "preferences.h"
#include "uidialogs.h"

#include <QToolTip>

// m_answer starts as Cancel, so closing by Escape or the title bar reports Cancel.
TAutoPatConfirmDlg::TAutoPatConfirmDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TAutoPatConfirmDlg>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("AutoPatConfirmDlg"));
    connect(m_ui->OKBtn, &QPushButton::clicked, this, [this] {
        m_answer = TAutoPatAnswer::Ok;
        accept();
    });
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, [this] {
        m_answer = TAutoPatAnswer::Cancel;
        reject();
    });
    // GetPattern closes through accept as OK does; callers must read Answer() to tell the two
    // apart, not the dialog's result code.
    connect(m_ui->GetPatternBtn, &QPushButton::clicked, this, [this] {
        m_answer = TAutoPatAnswer::GetPattern;
        accept();
    });
    // Help shows a tooltip at the button's top-left corner rather than opening a help page.
    connect(m_ui->HelpBtn, &QPushButton::clicked, this, [this] {
        QToolTip::showText(m_ui->HelpBtn->mapToGlobal(QPoint(0, 0)),
                           QStringLiteral("A symmetrical puzzle is built on a pattern of black and white "
                                          "squares. A red light means that the words may not fit the "
                                          "pattern now in the grid."),
                           m_ui->HelpBtn);
    });
    connect(m_ui->NoAutoPatternWarningCB, &QCheckBox::clicked, this,
            &TAutoPatConfirmDlg::NoAutoPatternWarningCBClick);
}

TAutoPatConfirmDlg::~TAutoPatConfirmDlg() = default;

void TAutoPatConfirmDlg::Prepare()
{
    // The box is the inverse of the preference: ticked means the notice is turned off.
    m_ui->NoAutoPatternWarningCB->setChecked(!Doc().prefs().AutoPatternNotice);
}

void TAutoPatConfirmDlg::NoAutoPatternWarningCBClick()
{
    // The preference is written at each click, so the choice holds even when the dialog is then
    // cancelled.
    Doc().prefs().AutoPatternNotice = !m_ui->NoAutoPatternWarningCB->isChecked();
}

TAutoPatAnswer RunAutoPatternNotice(QWidget *parent)
{
    // The dialog lives on the stack, so Answer is read after RunModal returns and before the
    // dialog is destroyed.
    TAutoPatConfirmDlg dialog(parent);
    dialog.Prepare();
    uiDialogs().RunModal(dialog);
    return dialog.Answer();
}
