// The main window's exports: the PDF of the pages, the page parts as a graphic, the texts, and
// the Edit menu's copies to the clipboard.
#include "mainfm.h"

#include "cp1252.h"
#include "document.h"
#include "exportgraphicfm.h"
#include "exporttextfm.h"
#include "filefolders.h"
#include "forms.h"
#include "layoutsettings.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pageparts.h"
#include "pdfpagechoicefm.h"
#include "printing.h"
#include "prompter.h"
#include "textexport.h"
#include "texthelpers.h"
#include "uidialogs.h"
#include "wysiwyg.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

// Filter for the save dialog: PDF files first, then all files; a chosen name with no suffix later
// gets ".pdf" added.
constexpr QLatin1StringView kPdfFilter{"Portable Document Format (*.pdf);;All files (*)"};

// Items of the menus found by name: the menus are built by their own families.
QAction *menuItem(TMainFm *window, const char *name)
{
    // Returns null when the window holds no action of that object name; InstallExportCommands
    // skips such names.
    return window->findChild<QAction *>(QLatin1String(name));
}

} // namespace

// A table pairs each menu item's object name with its handler, so one loop finds, enables and
// connects every item; an item the menus do not hold is passed over without a word, and its
// command stays unhooked.
void TMainFm::InstallExportCommands()
{
    const struct {
        const char *name;
        void (TMainFm::*handler)();
    } items[] = {
        {"mFileCreatePDF", &TMainFm::mFileCreatePDFClick},
        {"mExportPDF", &TMainFm::mExportPDFClick},
        {"mExportMetafile", &TMainFm::mExportMetafileClick},
        {"mExportText", &TMainFm::mExportTextClick},
        {"mEditCopyPuzzleGrid", &TMainFm::mEditCopyPuzzleGridClick},
        {"mEditCopyPuzzleAll", &TMainFm::mEditCopyPuzzleAllClick},
        {"mEditCopySolution", &TMainFm::mEditCopySolutionClick},
        {"mEditCopyClues", &TMainFm::mEditCopyCluesClick},
        {"mEditCopySolutionText", &TMainFm::mEditCopySolutionTextClick},
    };
    for (const auto &item : items) {
        QAction *action = menuItem(this, item.name);
        if (!action)
            continue;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, item.handler);
    }
}

// Both menu commands pass an empty name, which makes ExportPdf ask the user for the file.
void TMainFm::mExportPDFClick() { ExportPdf(QString()); }
void TMainFm::mFileCreatePDFClick() { ExportPdf(QString()); }

// The steps run in order: page choice, the auto-layout offer, the clue-overflow question, then the
// file name. A cancel at any step returns false before anything is written. The choice form held
// in Forms() is reused when there is one.
bool TMainFm::ExportPdf(const QString &name)
{
    TPdfPageChoiceFm *choice = Forms().PdfPageChoiceFm ? Forms().PdfPageChoiceFm : new TPdfPageChoiceFm(this);
    if (uiDialogs().RunModal(*choice) != QDialog::Accepted)
        return false;
    if (!OfferAutoLayout())
        return false;
    if (choice->Pages() != TPdfPages::Solution && !PdfMayLeaveOutClues()) // the solution page has no clues
        return false;
    QString file = name;
    // A name shorter than two characters counts as none: "" or "x" opens the save dialog, while
    // "a.pdf" is written as given, with no replace question and no folder remembered.
    const bool asked = file.length() < 2;
    if (asked) {
        const QString start = ProposedFileName(TFileKind::Pdf, SavePuzzleDialog.FileName,
                                               QStringLiteral(".pdf"), TitleEd->text());
        file = uiDialogs().SaveFileName(this, QStringLiteral("Export puzzle as PDF document"), start,
                                        kPdfFilter);
        if (file.isEmpty())
            return false;
        // Only a name with no suffix gets ".pdf": "puzzle" becomes "puzzle.pdf", but "puzzle.v2"
        // stays as typed.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".pdf");
        if (!mayReplaceFile(file))
            return false;
    }
    QString error;
    // On failure, the message carries the canvas's own error text along with the file name.
    if (!TRaveCanvas::SaveToPdf(file, choice->Pages(), &error)) {
        showInformation(Cp1252::writeFailureText(QStringLiteral("Can not create the file ") + file +
                                                     QStringLiteral(". It might be in use."),
                                                 file, error));
        return false;
    }
    if (asked)
        RememberFolder(TFileKind::Pdf, file);
    return true;
}

bool TMainFm::PdfMayLeaveOutClues()
{
    // Clues past the last of the nine pages would be missing from the file: the user decides.
    ClueFlow_EnsureCurrent();
    // ClueFlow_EnsureCurrent runs first so the count reflects the current clues; a count of zero
    // or less means every clue fits and no question is asked.
    if (PageModel().composition().OverflowLineCount <= 0)
        return true;
    const Prompter::Button answer = askConfirmation(
        QStringLiteral("Your clues take up too many pages. Try to pack more clues into fewer pages.") +
            ParagraphBreak + QStringLiteral("Export the PDF anyway, without the clues that do not fit?"),
        Prompter::Yes | Prompter::No);
    // Only Yes goes on; No or any other answer stops the export.
    return answer == Prompter::Yes;
}

// ---- Graphic and text exports ---------------------------------------------------------------------

TExportGraphicFm *TMainFm::EnsureExportGraphicFm()
{
    // Reuses the form held in Forms(); otherwise a new one is made with the main window as parent.
    return Forms().ExportGraphicFm ? Forms().ExportGraphicFm : new TExportGraphicFm(this);
}

TExportTextFm *TMainFm::EnsureExportTextFm()
{
    return Forms().ExportTextFm ? Forms().ExportTextFm : new TExportTextFm(this);
}

void TMainFm::RefreshExportForms()
{
    // The text preview is refreshed whenever the form exists, but the graphic form only while it
    // is visible.
    if (Forms().ExportTextFm)
        Forms().ExportTextFm->RefreshPreview();
    if (Forms().ExportGraphicFm && Forms().ExportGraphicFm->isVisible())
        Forms().ExportGraphicFm->RefreshPages();
}

void TMainFm::mExportMetafileClick()
{
    TExportGraphicFm *form = EnsureExportGraphicFm();
    form->show();
    form->raise();
    // Pages are refreshed after showing, since RefreshExportForms leaves a hidden graphic form
    // stale.
    form->RefreshPages();
}

void TMainFm::mExportTextClick()
{
    TExportTextFm *form = EnsureExportTextFm();
    form->show();
    form->raise();
}

void TMainFm::mEditCopyPuzzleGridClick() { CopyPagePartsToClipboard(Doc().settings().PuzzlePage, PartGrid); }

void TMainFm::mEditCopyPuzzleAllClick()
{
    CopyPagePartsToClipboard(Doc().settings().PuzzlePage, PartGrid | PartClues | PartWordBank);
    // The copy takes only the puzzle page, so with more than two pages some clues lie elsewhere
    // and the balloon points to the graphic export.
    if (Doc().page().PageCount > 2)
        ShowBalloon(
            QStringLiteral("This menu option copies the page with the unsolved grid on it. To copy/paste the "
                           "other page of clues, pull down the Export menu and select \"as graphic\". "),
            geometry().left() + 80, 30, geometry().top() + 60);
}

void TMainFm::mEditCopySolutionClick() { CopyPagePartsToClipboard(Doc().page().SolutionPage, PartSolution); }

void TMainFm::mEditCopyCluesClick()
{
    QStringList lines;
    BuildCluesText(true, QStringLiteral("  "), lines);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

void TMainFm::mEditCopySolutionTextClick()
{
    QGuiApplication::clipboard()->setText(BuildSolutionTextByDirection(false));
}
