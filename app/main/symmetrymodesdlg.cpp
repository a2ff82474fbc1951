// The symmetry-mode dialog.
#include "symmetrymodesdlg.h"
#include "ui_symmetrymodesdlg.h"

#include "document.h"
#include "forms.h"
#include "hintfm.h"
#include "myoverrides.h"
#include "preferences.h"
#include "trv600.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <span>

namespace {

// The engine's mode values, in the order of the members above.
struct ModeControls {
    // Pointers to members let one table tie each mode's radio button, picture label, click handler
    // and picture resource together, for any instance of the dialog.
    QRadioButton *TSymmetryModesDlg::*button;
    QLabel *TSymmetryModesDlg::*image;
    void (TSymmetryModesDlg::*imageClick)();
    const char *picture;
};
std::span<const ModeControls> modeControls()
{
    // The array index is the mode number that ModeRB and CheckedMode exchange with the engine, so
    // reordering the entries changes which number each button stands for. Both methods also assume
    // exactly seven entries.
    static constexpr ModeControls kModes[7] = {
        {&TSymmetryModesDlg::NoSymmetryRB, &TSymmetryModesDlg::NoSymmetryImage,
         &TSymmetryModesDlg::NoSymmetryImageClick, ":/SymNone"},
        {&TSymmetryModesDlg::StandardDiagonalRB, &TSymmetryModesDlg::StandardDiagonalImage,
         &TSymmetryModesDlg::StandardDiagonalImageClick, ":/SymStandard"},
        {&TSymmetryModesDlg::SpiralRB, &TSymmetryModesDlg::SpiralImage, &TSymmetryModesDlg::SpiralImageClick,
         ":/SymSpiral"},
        {&TSymmetryModesDlg::VerticalRB, &TSymmetryModesDlg::VerticalImage,
         &TSymmetryModesDlg::VerticalImageClick, ":/SymVert"},
        {&TSymmetryModesDlg::HorizontalRB, &TSymmetryModesDlg::HorizontalImage,
         &TSymmetryModesDlg::HorizontalImageClick, ":/SymHorz"},
        {&TSymmetryModesDlg::HorizontalVerticalRB, &TSymmetryModesDlg::HorizontalVerticalImage,
         &TSymmetryModesDlg::HorizontalVerticalImageClick, ":/SymHV"},
        {&TSymmetryModesDlg::KaleidoscopeRB, &TSymmetryModesDlg::KaleidoscopeImage,
         &TSymmetryModesDlg::KaleidoscopeImageClick, ":/SymKaleidoscope"},
    };
    return kModes;
}

} // namespace

TSymmetryModesDlg::TSymmetryModesDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TSymmetryModesDlg>())
{
    // setupUi must come first, because the member pointers copied below only exist after it.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("SymmetryModesDlg"));
    NoSymmetryRB = m_ui->NoSymmetryRB;
    StandardDiagonalRB = m_ui->StandardDiagonalRB;
    SpiralRB = m_ui->SpiralRB;
    VerticalRB = m_ui->VerticalRB;
    HorizontalRB = m_ui->HorizontalRB;
    HorizontalVerticalRB = m_ui->HorizontalVerticalRB;
    KaleidoscopeRB = m_ui->KaleidoscopeRB;
    NoSymmetryImage = m_ui->NoSymmetryImage;
    StandardDiagonalImage = m_ui->StandardDiagonalImage;
    SpiralImage = m_ui->SpiralImage;
    VerticalImage = m_ui->VerticalImage;
    HorizontalImage = m_ui->HorizontalImage;
    HorizontalVerticalImage = m_ui->HorizontalVerticalImage;
    KaleidoscopeImage = m_ui->KaleidoscopeImage;
    HelpLnk = m_ui->HelpLnk;
    OKBtn = m_ui->OKBtn;
    CancelBtn = m_ui->CancelBtn;
    HelpBtn = m_ui->HelpBtn;
    for (const ModeControls &m : modeControls()) {
        // The ->* operator reads this dialog's label through the table's member pointer.
        QLabel *image = this->*(m.image);
        // The small mode pictures are drawn twice their size, pixel for pixel.
        const QPixmap picture(QLatin1String(m.picture));
        // The pixmap is scaled to the label's size as set by setupUi, keeping its proportions.
        // FastTransformation copies pixels rather than smoothing them.
        image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
        // The filter turns a left-button release on the picture into a click on its mode.
        image->installEventFilter(this);
    }
    // The help label is a plain label made to look like a link (underlined, in the link colour);
    // its clicks arrive through the event filter.
    QFont font = HelpLnk->font();
    font.setUnderline(true);
    HelpLnk->setFont(font);
    HelpLnk->setForegroundRole(QPalette::Link);
    HelpLnk->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &TSymmetryModesDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TSymmetryModesDlg::HelpBtnClick);
}

TSymmetryModesDlg::~TSymmetryModesDlg() = default;

QRadioButton *TSymmetryModesDlg::ModeRB(int mode) const
{
    // Modes outside 0 to 6, including -1, give a null pointer, which callers test for.
    return mode >= 0 && mode < 7 ? this->*(modeControls()[mode].button) : nullptr;
}

int TSymmetryModesDlg::CheckedMode() const
{
    // The first checked button's mode is returned; -1 means none is checked.
    for (int mode = 0; mode < 7; ++mode)
        if (ModeRB(mode)->isChecked())
            return mode;
    return -1;
}

void TSymmetryModesDlg::showEvent(QShowEvent *event)
{
    // FormShow runs before the base class handles the show, so the engine's mode is checked and
    // the colours are taken at that point.
    FormShow();
    QDialog::showEvent(event);
}

void TSymmetryModesDlg::FormShow()
{
    // An engine mode with no matching button leaves the radio buttons as they were.
    if (QRadioButton *button = ModeRB(TRVGetSymMode()))
        button->setChecked(true);
    TakeDialogColor(this, Doc().prefs().ColorScheme);
}

void TSymmetryModesDlg::OKBtnClick()
{
    const int mode = CheckedMode();
    // With no button checked, the engine's mode is left unchanged, but the dialog is still
    // accepted.
    if (mode >= 0)
        TRVSetSymMode(mode);
    accept();
}

QString TSymmetryModesDlg::HelpText()
{
    return QStringLiteral(
        "American crossword puzzles are usually diagonally symmetric. "
        "Turn the grid upside down and its pattern of black squares looks the same. "
        "While you edit the pattern, the symmetry mode makes each change in every cell that the "
        "symmetry pairs with the cell you click:\n\n"
        "1. No Symmetry: only the cell you click changes.\n"
        "2. Standard Diagonal: the cell and the cell opposite it through the centre of the grid "
        "(the usual crossword symmetry).\n"
        "3. Spiral (Four-way): the cell and its images when the grid is turned by a quarter, a "
        "half and three quarters.\n"
        "4. Kaleidoscope (Eight-way): the four-way spiral, and the mirror image of each of them.\n"
        "5. Horizontal: the cell and its mirror image from left to right, so the pattern's left "
        "and right halves match.\n"
        "6. Vertical: the cell and its mirror image from top to bottom, so the pattern's top and "
        "bottom halves match.\n"
        "7. Horizontal/Vertical (Four-way): both mirror images and the cell opposite through the "
        "centre.");
}

void TSymmetryModesDlg::HelpBtnClick()
{
    if (!Forms().HintFm)
        return;
    const QRect frame = frameGeometry();
    // The balloon's position comes from the dialog's frame: 8 pixels left of its right edge and
    // 445 above its bottom. The 90 is passed through as it stands.
    Forms().HintFm->ShowBalloon(HelpText(), frame.right() - 8, 90, frame.bottom() - 445);
}

void TSymmetryModesDlg::HelpLnkClick() { HelpBtnClick(); }

void TSymmetryModesDlg::NoSymmetryImageClick() { NoSymmetryRB->setChecked(true); }
void TSymmetryModesDlg::StandardDiagonalImageClick() { StandardDiagonalRB->setChecked(true); }
void TSymmetryModesDlg::SpiralImageClick() { SpiralRB->setChecked(true); }
void TSymmetryModesDlg::VerticalImageClick() { VerticalRB->setChecked(true); }
void TSymmetryModesDlg::HorizontalImageClick() { HorizontalRB->setChecked(true); }
void TSymmetryModesDlg::HorizontalVerticalImageClick() { HorizontalVerticalRB->setChecked(true); }
void TSymmetryModesDlg::KaleidoscopeImageClick() { KaleidoscopeRB->setChecked(true); }

bool TSymmetryModesDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks act on the left-button release, as a button would, so a release with any other button
    // is passed on.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == HelpLnk) {
            HelpLnkClick();
            return true;
        }
        for (const ModeControls &m : modeControls())
            if (watched == this->*(m.image)) {
                (this->*(m.imageClick))();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
