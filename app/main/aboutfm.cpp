// The About box.
#include "aboutfm.h"
#include "ui_aboutfm.h"

#include "filetypes.h"
#include "myoverrides.h"
#include "sysinfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

// Registers the compiled-in resources that hold the dialog's picture; it runs from each
// constructor but registers only once.
static void initAboutResources()
{
    // The static local's initializer runs only once per process, so registration happens for the
    // first dialog even though a new dialog is built for each showing.
    static const bool done = [] {
        Q_INIT_RESOURCE(trv);
        return true;
    }();
    (void)done;
}

// Delegates to the two-argument constructor, asking RegistryIsWritable at construction time for
// the admin flag.
TAboutFm::TAboutFm(QWidget *parent) : TAboutFm(RegistryIsWritable(), parent) {}

TAboutFm::TAboutFm(bool admin, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TAboutFm>())
{
    initAboutResources();
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("AboutFm"));
    // The designer's widgets are copied into public members so callers and tests can reach them
    // without the generated Ui class.
    AboutImage = m_ui->AboutImage;
    DescriptionLbl = m_ui->DescriptionLbl;
    OSLbl = m_ui->OSLbl;
    CreditsLbl = m_ui->CreditsLbl;
    EmailLnk = m_ui->EmailLnk;
    OKBtn = m_ui->OKBtn;

    // The client area takes the size of the picture; the lines stand on its empty lower part.
    const QPixmap picture(QStringLiteral(":/TRVSplash"));
    if (!picture.isNull()) {
        AboutImage->setPixmap(picture);
        AboutImage->setGeometry(0, 0, picture.width(), picture.height());
        setFixedSize(picture.size());
    } else {
        // Without the picture the dialog keeps the size the form laid out, but it still cannot be
        // resized.
        setFixedSize(size());
    }
    OSLbl->setText(OSText(admin));
    // The lines stand on the light picture whatever the desktop theme: dark text, a blue link.
    QPalette lines = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        lines.setColor(group, QPalette::WindowText, Qt::black);
    for (QLabel *label : {DescriptionLbl, OSLbl, CreditsLbl})
        label->setPalette(lines);
    lines.setColor(QPalette::WindowText, ColorFromWin(0xFF0000)); // link blue
    EmailLnk->setPalette(lines);
    // The link is a plain label, so the dialog filters the label's events to make it clickable.
    EmailLnk->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutFm::~TAboutFm() = default;

QString TAboutFm::OSText(bool admin)
{
    return QStringLiteral("OS:  ") + GetWindowsVersionName() + QStringLiteral("  ") +
           (admin ? QStringLiteral("(admin)") : QStringLiteral("(non admin)"));
}

void TAboutFm::EmailLnkClick()
{
    if (OnEmailUs)
        OnEmailUs();
}

bool TAboutFm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the link counts, and that event is consumed; everything else
    // goes on to QDialog.
    if (watched == EmailLnk && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        EmailLnkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
