// The controls that show the alphabet and the puzzle size, following the document's signals.
#include "documentcontrols.h"

#include "alphabet.h"
#include "docevents.h"
#include "document.h"
#include "pataux.h"
#include "puzzleinfo.h"
#include "valuetext.h"
#include "windowstate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

// The controls are plain pointers that may be null; every function here checks each one before
// using it.
TAlphabetControls AlphabetControls;
TPatAuxControls PatAuxControls;

namespace {

// The five special-character buttons show alphabet characters 27 to 31 (string index n - 1); a
// button's caption is left empty when the alphabet is shorter than its position.
void showAlphabet()
{
    if (AlphabetControls.Dict_AlphabetLbl)
        AlphabetControls.Dict_AlphabetLbl->setText(Doc().puzzle().CustomAlphabet);
    for (int n = 27; n <= 31; ++n) {
        QAbstractButton *button = AlphabetControls.SpecialCharSB[n - 27];
        if (!button)
            continue;
        QString caption;
        if (Doc().puzzle().CustomAlphabet.size() >= n) {
            caption = Doc().puzzle().CustomAlphabet[n - 1];
            // A single "&" would be read as a mnemonic marker in a Qt button caption, so it is
            // doubled to show a literal ampersand.
            if (caption == "&")
                caption = "&&";
        }
        button->setText(caption);
    }
}

// The last combo item serves as the custom size; it takes the custom text first when custom is
// set, then the first item whose parsed size matches is selected, and when none matches the last
// item is rewritten and selected.
void showPuzzleDimensions(int columns, int rows, bool custom)
{
    if (PatAuxControls.ColCountSpEd)
        PatAuxControls.ColCountSpEd->setValue(columns);
    if (PatAuxControls.RowCountSpEd)
        PatAuxControls.RowCountSpEd->setValue(rows);
    QComboBox *list = PatAuxControls.PuzzleSizeCmBx;
    if (!list || list->count() == 0)
        return;
    const int last = list->count() - 1;
    if (custom)
        list->setItemText(last, CustomSizeText(columns, rows));
    for (int i = 0; i < list->count(); ++i) {
        int c = 0, r = 0;
        ParseSizeSpec(list->itemText(i), &c, &r);
        if (c == columns && r == rows) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->setItemText(last, CustomSizeText(columns, rows));
    list->setCurrentIndex(last);
}

// The controls follow the document from the start of the run.
[[maybe_unused]] const bool g_connected = [] {
    TDocumentEvents &events = TDocumentEvents::Instance();
    QObject::connect(&events, &TDocumentEvents::AlphabetChanged, &events, &showAlphabet);
    QObject::connect(&events, &TDocumentEvents::PuzzleDimensionsChanged, &events, &showPuzzleDimensions);
    return true;
}();

} // namespace

// Nothing happens when MainForm is null; the top is applied before the left, and the width before
// the height.
void RestoreMainFormBounds()
{
    QWidget *form = PatAuxControls.MainForm;
    if (!form)
        return;
    Doc().window().MainFormBoundsRestored = true; // keeps the resize handler from recording these moves
    form->move(form->x(), Doc().window().Top);
    form->move(Doc().window().Left, Doc().window().Top);
    form->resize(Doc().window().Width, form->height());
    form->resize(Doc().window().Width, Doc().window().Height);
    Doc().window().MainFormBoundsRestored = false;
}
