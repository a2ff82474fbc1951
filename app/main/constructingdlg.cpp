// The progress dialog of a build.
#include "constructingdlg.h"
#include "ui_constructingdlg.h"

#include "autolayout.h"
#include "buildcommand.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "inputguard.h"
#include "layoutevents.h"
#include "myoverrides.h"
#include "openingscreen.h"
#include "trv600.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <memory>

// Registers itself in Forms().ConstructingDlg and moves the opening screen's load progress from 39
// to 40 around its setup; the dialog stays on top but is not modal, so the main window keeps
// working during a build.
TConstructingDlg::TConstructingDlg(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TConstructingDlg>()), m_mainWindow(mainWindow)
{
    if (Forms().OpeningScreen)
        Forms().OpeningScreen->SetLoadProgress(39);
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ConstructingDlg"));
    ConstructionProgressBarPB = m_ui->ConstructionProgressBarPB;
    ConstructPercentNumberLabel = m_ui->ConstructPercentNumberLabel;
    ProgressInfo2Label = m_ui->ProgressInfo2Label;
    ConstructNumberUncluedLabel = m_ui->ConstructNumberUncluedLabel;
    UncluedLabel = m_ui->UncluedLabel;
    ConstructionCanceledLabel = m_ui->ConstructionCanceledLabel;
    PuzzleSizeLbl = m_ui->PuzzleSizeLbl;
    SizeLbl = m_ui->SizeLbl;
    CancelBtn = m_ui->CancelBtn;
    setModal(false);
    // The filter lets eventFilter paint the bar itself from m_percent instead of the widget's own
    // painting.
    ConstructionProgressBarPB->installEventFilter(this);
    connect(CancelBtn, &QPushButton::clicked, this, &TConstructingDlg::CancelBtnClick);
    FormResize();
    Forms().ConstructingDlg = this;
    if (Forms().OpeningScreen)
        Forms().OpeningScreen->SetLoadProgress(40);
}

TConstructingDlg::~TConstructingDlg()
{
    // Clears the registry only while it still points here, so a newer dialog that took over is not
    // unregistered.
    if (Forms().ConstructingDlg == this)
        Forms().ConstructingDlg = nullptr;
}

void TConstructingDlg::FormResize()
{
    if (!m_mainWindow)
        return;
    const QRect main = m_mainWindow->frameGeometry();
    // Places the dialog at the main window's bottom-right corner, 10 pixels in from the right and
    // 30 up from the bottom, clamped to 0; e.g. a main frame at left 100, width 800 and a 300-wide
    // dialog gives x = 590.
    move(std::max(main.left() + main.width() - width() - 10, 0),
         std::max(main.top() + main.height() - height() - 30, 0));
}

void TConstructingDlg::SetPercent(int percent)
{
    // An unchanged percent skips both the label update and the bar repaint.
    if (percent == m_percent)
        return;
    // At most a hundred changes a build: cheap enough to show each at once.
    m_percent = percent;
    ConstructPercentNumberLabel->setText(QString::number(percent));
    ConstructionProgressBarPB->update();
}

void TConstructingDlg::ShowProgress(int percent, int count)
{
    SetPercent(percent);
    if (OnProgress)
        OnProgress(percent, count);
    // OnProgress sees every call, but the count label and event pumping wait until 25 ms have
    // passed since the last pump; 100 percent always gets through. The timer is invalid before the
    // first pump, so the first call gets through too.
    if (m_sincePump.isValid() && m_sincePump.elapsed() < 25 && percent < 100)
        return;
    m_sincePump.start();
    ProgressInfo2Label->setText(QString::number(count));
    if (Pump)
        Pump();
    // Pumping events during application shutdown is skipped.
    if (!QCoreApplication::closingDown())
        QCoreApplication::processEvents();
}

void TConstructingDlg::Follow(TBuildProgress &progress)
{
    // The cancel flag set by CancelBtnClick reaches the build through this check, run after each
    // progress change and each wait. It holds progress by reference and is stored inside progress
    // itself.
    const auto noteCancel = [&progress] {
        if (Doc().status().ConstructCanceled)
            progress.Cancel();
    };
    progress.Changed = [this, noteCancel](const TBuildProgress &p) {
        ShowProgress(p.Percent, p.Steps);
        noteCancel();
    };
    progress.Sized = [this](int columns, int rows) {
        PuzzleSizeLbl->show();
        SizeLbl->show();
        SizeLbl->setText(QStringLiteral("%1x%2").arg(columns).arg(rows));
    };
    progress.Waiting = [this, noteCancel] {
        if (Pump)
            Pump();
        QCoreApplication::processEvents();
        noteCancel();
    };
}

bool TConstructingDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ConstructionProgressBarPB && event->type() == QEvent::Paint) {
        QPainter p(ConstructionProgressBarPB);
        const QRect r = ConstructionProgressBarPB->rect();
        // The blue part scales with the clamped percent, e.g. 37 percent of a 200-pixel bar fills
        // 74 pixels and greys the other 126.
        const int filled = r.width() * std::clamp(m_percent, 0, 100) / 100;
        p.fillRect(QRect(r.left(), r.top(), filled, r.height()), ColorFromWin(0x800000));
        p.fillRect(QRect(r.left() + filled, r.top(), r.width() - filled, r.height()), ColorFromWin(0xC0C0C0));
        // Returning true stops the bar's default painting from covering this one.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TConstructingDlg::ShowForAutoLayout()
{
    setWindowTitle(QStringLiteral("AutoLayout"));
    // The size, unclued and canceled labels belong to a build, so an auto layout hides them.
    for (QWidget *w :
         {static_cast<QWidget *>(ConstructionCanceledLabel), static_cast<QWidget *>(UncluedLabel),
          static_cast<QWidget *>(ConstructNumberUncluedLabel), static_cast<QWidget *>(PuzzleSizeLbl),
          static_cast<QWidget *>(SizeLbl)})
        w->hide();
    CancelBtn->show();
    SetPercent(0);
    FormResize();
    show();
    raise();
}

void TConstructingDlg::CancelBtnClick()
{
    TRVUserCancel();
    Doc().status().ConstructCanceled = true;
}

// Escape counts as a cancel before the dialog closes.
void TConstructingDlg::reject()
{
    CancelBtnClick();
    QDialog::reject();
}

// Closing the window cancels too.
void TConstructingDlg::closeEvent(QCloseEvent *event)
{
    CancelBtnClick();
    QDialog::closeEvent(event);
}

void ConnectAutoLayoutProgress(TConstructingDlg *dialog)
{
    // One dialog follows the expert: a new one takes over from the last.
    static QPointer<TConstructingDlg> connected;
    TLayoutEvents &events = TLayoutEvents::Instance();
    if (connected)
        QObject::disconnect(&events, nullptr, connected.data(), nullptr);
    connected = dialog;
    const QPointer<TConstructingDlg> d(dialog);
    if (dialog) {
        QObject::connect(
            &events, &TLayoutEvents::AutoLayoutProgressDue, dialog, [dialog] { dialog->ShowForAutoLayout(); },
            Qt::DirectConnection);
        QObject::connect(
            &events, &TLayoutEvents::AutoLayoutProgressOver, dialog, [dialog] { dialog->hide(); },
            Qt::DirectConnection);
        QObject::connect(
            &events, &TLayoutEvents::AutoLayoutProgress, dialog,
            [dialog](int percent, int) { dialog->SetPercent(percent); }, Qt::DirectConnection);
    }
    // The hook holds a guarded pointer, so once the dialog is deleted it passes null instead of a
    // dangling pointer.
    AutoLayoutHooks.GuardInput = [d] { return std::make_shared<TInputGuard>(d.data()); };
}
