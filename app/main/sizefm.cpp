// The custom-size dialog.
#include "sizefm.h"
#include "ui_sizefm.h"

#include "document.h"
#include "forms.h"
#include "hintfm.h"
#include "myoverrides.h"
#include "pataux.h"
#include "preferences.h"
#include "puzzleinfo.h"

#include <QPalette>
#include <QPushButton>
#include <QSpinBox>

// Accepts 1 to 51 inclusive: 0 and 52 fail, 1 and 51 pass. OKBtnClick and the text colouring both
// use this one test, so a red entry and a refused OK go together.
bool IsValidGridDimension(int value) { return value >= 1 && value <= 51; }

// With -999..999 a typed 0 or 60 stays in the entry as typed instead of being clamped to the valid
// range. The colour is set once here so the entry is right before any change signal arrives.
void SetUpGridDimensionEntry(QSpinBox *entry)
{
    // Wide enough for any typing, so that a wrong value shows red instead of being clipped.
    entry->setRange(-999, 999);
    ShowGridDimensionValidity(entry);
}

// The palette comes back by value, so it is edited as a copy and set back. Only the Text role
// changes, to red outside 1..51 and black inside.
void ShowGridDimensionValidity(QSpinBox *entry)
{
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Text, IsValidGridDimension(entry->value()) ? Qt::black : Qt::red);
    entry->setPalette(palette);
}

// Binds the generated controls to the public pointers, prepares both entries, wires the signals
// and registers this dialog in Forms().SizeFm.
TSizeFm::TSizeFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TSizeFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("SizeFm"));
    ColCountSpEd = m_ui->ColCountSpEd;
    RowCountSpEd = m_ui->RowCountSpEd;
    OKBtn = m_ui->OKBtn;
    CancelBtn = m_ui->CancelBtn;
    HelpBtn = m_ui->HelpBtn;
    SetUpGridDimensionEntry(ColCountSpEd);
    SetUpGridDimensionEntry(RowCountSpEd);
    connect(ColCountSpEd, &QSpinBox::valueChanged, this, &TSizeFm::ColCountSpEdChange);
    connect(RowCountSpEd, &QSpinBox::valueChanged, this, &TSizeFm::RowCountSpEdChange);
    connect(OKBtn, &QPushButton::clicked, this, &TSizeFm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TSizeFm::HelpBtnClick);
    Forms().SizeFm = this;
}

TSizeFm::~TSizeFm()
{
    // The entry is cleared only while it still names this dialog, so a dialog registered after
    // this one keeps its entry.
    if (Forms().SizeFm == this)
        Forms().SizeFm = nullptr;
}

void TSizeFm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

// The change handlers are called directly because setValue emits valueChanged only when the value
// differs. This way the colours always match the loaded Columns and Rows.
void TSizeFm::FormShow()
{
    ColCountSpEd->setValue(Doc().puzzle().Columns);
    RowCountSpEd->setValue(Doc().puzzle().Rows);
    ColCountSpEdChange();
    RowCountSpEdChange();
    TakeDialogColor(this, Doc().prefs().ColorScheme);
}

void TSizeFm::OKBtnClick()
{
    // With either value outside 1..51 the dialog stays open and the puzzle size is not changed.
    if (!IsValidGridDimension(ColCountSpEd->value()) || !IsValidGridDimension(RowCountSpEd->value()))
        return; // the red entry says what is wrong
    SetPuzzleDimensions(ColCountSpEd->value(), RowCountSpEd->value(), true);
    accept();
}

void TSizeFm::ColCountSpEdChange() { ShowGridDimensionValidity(ColCountSpEd); }

void TSizeFm::RowCountSpEdChange() { ShowGridDimensionValidity(RowCountSpEd); }

QString TSizeFm::HelpText()
{
    return QStringLiteral(
        "Drawing a Pattern\n\n"
        "Choose the number of columns (across) and rows (down) of the grid, each from 1 to 51. "
        "A number shown in red is out of range; OK waits until both are black.\n\n"
        "The new grid starts empty: every cell is white. On the Penciled-In Grid, the "
        "\"Edit Pattern\" tool makes cells black with a click (and removed with a right-click), "
        "and the symmetry mode copies each change to the matching cells. The word-slot chart on "
        "the Grid page shows how many slots of each length the pattern has.");
}

void TSizeFm::HelpBtnClick()
{
    // Without a hint window, Help does nothing.
    if (!Forms().HintFm)
        return;
    // The hint window is widened to 500 pixels, keeping its height. The balloon is then anchored
    // at the right edge and top of this dialog's frame.
    Forms().HintFm->resize(500, Forms().HintFm->height());
    const QRect frame = frameGeometry();
    Forms().HintFm->ShowBalloon(HelpText(), frame.right(), 50, frame.top());
}
