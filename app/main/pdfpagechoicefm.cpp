/*
 * Asks which pages a PDF export contains, using three radio buttons. The first instance made
 * registers itself in Forms() and is kept, so the ticked button carries over between exports.
 * Pages() reads the buttons when asked, and each showing takes the application colour first.
 */
#include "pdfpagechoicefm.h"

#include "document.h"
#include "forms.h"
#include "myoverrides.h"
#include "preferences.h"
#include "ui_pdfpagechoicefm.h"

TPdfPageChoiceFm::TPdfPageChoiceFm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TPdfPageChoiceFm>())
{
    m_ui->setupUi(this);
    ExportPdfAllRB = m_ui->ExportPdfAllRB;
    ExportPdfPuzzleRB = m_ui->ExportPdfPuzzleRB;
    ExportPdfSolutionRB = m_ui->ExportPdfSolutionRB;
    // Only the first instance registers, and the destructor clears the slot only if it is still
    // this one.
    if (!Forms().PdfPageChoiceFm)
        Forms().PdfPageChoiceFm = this;
}

TPdfPageChoiceFm::~TPdfPageChoiceFm()
{
    if (Forms().PdfPageChoiceFm == this)
        Forms().PdfPageChoiceFm = nullptr;
}

TPdfPages TPdfPageChoiceFm::Pages() const
{
    // Solution is checked before Puzzle, and when neither is ticked the answer is All.
    if (ExportPdfSolutionRB->isChecked())
        return TPdfPages::Solution;
    if (ExportPdfPuzzleRB->isChecked())
        return TPdfPages::Puzzle;
    return TPdfPages::All;
}

void TPdfPageChoiceFm::showEvent(QShowEvent *event)
{
    // The colours are set before the base show, so the first paint already uses them.
    FormShow();
    QDialog::showEvent(event);
}

void TPdfPageChoiceFm::FormShow() { TakeDialogColor(this, Doc().prefs().ColorScheme); }
