// The main window's exports: the PDF command and Save As PDF, the graphic form, and the Edit
// menu's copies to the clipboard.
#include "layoutsettings.h"
#include "mainwindowtest.h"

#include "document.h"
#include "exportgraphicfm.h"
#include "forms.h"
#include "pagemetrics.h"
#include "pageparts.h"
#include "pdfpagechoicefm.h"
#include "uidialogs.h"
#include "windowstate.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Every test opens this puzzle; the Save As test also expects the window to keep exactly this path
// as its file name and its last part in the caption.
const QString kFilled = QStringLiteral(TRV_TEST_DATA) + "/main/filled15.trv";

// Adds to MainWindowTest a temporary folder for the exported files; QTemporaryDir removes it, with
// everything written into it, when the fixture is destroyed.
class ExportsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_out.isValid());
    }
    void TearDown() override
    {
        // MainFormReady lives in the shared document state, so it is cleared before the base
        // teardown to keep it from reaching the next test.
        Doc().window().MainFormReady = false;
        MainWindowTest::TearDown();
    }
    QTemporaryDir m_out;
};

TEST_F(ExportsTest, ExportPdfIsTrueExactlyWhenTheFileWasWritten)
{
    TMainFm *window = makeReadyWindow(kFilled);
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    const QString given = m_out.filePath("given.pdf");
    const QString chosen = m_out.filePath("chosen");
    const QString missing = m_out.filePath("no folder/x.pdf");
    // One row of the table: accepted scripts the modal page choice, argument is what ExportPdf
    // gets, result its expected return, written the file that must exist afterwards and message
    // whether one error box is expected.
    struct Case {
        const char *name;
        bool accepted; // the page choice
        QString argument;
        QString answer; // the save dialog's answer when asked
        bool result;
        QString written;
        bool message;
    };
    // Worked case: the third row passes no name, so the save dialog is asked and answers chosen
    // without a suffix; ExportPdf adds ".pdf", writes chosen.pdf and returns true.
    const Case cases[] = {
        {"the page choice cancelled", false, given, {}, false, {}, false},
        {"a given name", true, given, {}, true, given, false},
        {"a name from the dialog, the suffix added", true, {}, chosen, true, chosen + ".pdf", false},
        {"the dialog cancelled", true, {}, {}, false, {}, false},
        {"a missing folder", true, missing, {}, false, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each row so that a row's existence check cannot be met by the file an
        // earlier row wrote.
        QFile::remove(given);
        prompter.boxes.clear();
        dialogs.ModalResults = {c.accepted ? int(QDialog::Accepted) : int(QDialog::Rejected)};
        dialogs.FileNames.clear();
        // Leaving FileNames empty is how a row scripts a cancelled save dialog.
        if (!c.answer.isEmpty())
            dialogs.FileNames << c.answer;
        EXPECT_EQ(window->ExportPdf(c.argument), c.result);
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.written));
        }
        EXPECT_EQ(prompter.boxes.size(), c.message ? 1 : 0);
        if (c.message) {
            // The message names the path as given, says the file might be in use, leaves a blank
            // line and then carries the system's error text, which is checked separately below.
            EXPECT_TRUE(prompter.lastText().startsWith("Can not create the file " + missing +
                                                       ". It might be in use.\n\n"));
            EXPECT_TRUE(prompter.lastText().contains("No such file or directory"))
                << prompter.lastText().toStdString();
        }
    }
}

TEST_F(ExportsTest, SaveAsWithThePdfFilterWritesAPdfAndKeepsTheDocumentsName)
{
    TMainFm *window = makeReadyWindow(kFilled);
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    dialogs.FileNames << m_out.filePath("copy.trv");
    dialogs.Filters << QStringLiteral("Portable Document Format (*.pdf)");
    // The modal page choice is accepted; the dialog's answer ends in ".trv" but the PDF filter
    // makes the export write copy.pdf instead.
    dialogs.ModalResults = {int(QDialog::Accepted)};
    window->mFileSaveAs->trigger();
    EXPECT_TRUE(QFile::exists(m_out.filePath("copy.pdf")));
    EXPECT_FALSE(QFile::exists(m_out.filePath("copy.trv")));
    // Exporting does not rename the document: its file name stays the opened path and the caption
    // still shows filled15.trv.
    EXPECT_EQ(window->SavePuzzleDialog.FileName, kFilled);
    EXPECT_EQ(window->windowTitle(), "Tarvel  -  filled15.trv");
}

TEST_F(ExportsTest, EditCopiesPutTheirPartsOnTheClipboard)
{
    TMainFm *window = makeReadyWindow(kFilled);
    QClipboard *clipboard = QGuiApplication::clipboard();
    const struct {
        const char *item;
        bool picture;
    } cases[] = {{"mEditCopyPuzzleGrid", true},
                 {"mEditCopyPuzzleAll", true},
                 {"mEditCopySolution", true},
                 {"mEditCopyClues", false},
                 {"mEditCopySolutionText", false}};
    // Each action is found by object name; a missing or disabled action stops the test, since
    // triggering it would prove nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        clipboard->setText(QStringLiteral("before"));
        auto *action = window->findChild<QAction *>(QLatin1String(c.item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        const QMimeData *data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        // The clipboard was primed with "before"; picture copies must offer image/emf, and text
        // copies must not offer it and must replace that text.
        EXPECT_EQ(data->hasFormat(QStringLiteral("image/emf")), c.picture);
        if (!c.picture) {
            EXPECT_NE(clipboard->text(), QStringLiteral("before"));
        }
    }
    // The last row, mEditCopySolutionText, leaves its text on the clipboard: it starts with the
    // Across heading, uppercased when AcrDwnCapitals is set, unless a solution header text is set.
    EXPECT_TRUE(clipboard->text().startsWith(Doc().settings().AcrDwnCapitals
                                                 ? Doc().settings().AcrossText.toUpper()
                                                 : Doc().settings().AcrossText) ||
                !Doc().settings().SolutionHeaderText.isEmpty());
}

TEST_F(ExportsTest, GraphicFormFollowsThePageAndLeavesTheClipboardAloneWithNothingChosen)
{
    TMainFm *window = makeReadyWindow(kFilled);
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    window->mExportMetafileClick();
    TExportGraphicFm *form = Forms().ExportGraphicFm;
    ASSERT_NE(form, nullptr);
    // One combo entry per page; PuzzlePage and SolutionPage count from 1, hence the minus one, and
    // those two entries carry their labels.
    ASSERT_EQ(form->ExportPageCmBx->count(), Doc().page().PageCount);
    EXPECT_TRUE(form->ExportPageCmBx->itemText(Doc().settings().PuzzlePage - 1).endsWith(" (Puzzle)"));
    EXPECT_TRUE(form->ExportPageCmBx->itemText(Doc().page().SolutionPage - 1).endsWith(" (Solution)"));

    // The boxes of each page, and the flags they give.
    form->ExportPageCmBx->setCurrentIndex(Doc().page().SolutionPage - 1);
    // On the solution page the grid box is enabled and the clues box is not; with the title
    // unchecked, Flags gives PartSolution alone. On the puzzle page both grid and clues bits are
    // set, the mask ignoring other bits.
    EXPECT_TRUE(form->IncludeGridCB->isEnabled());
    EXPECT_FALSE(form->IncludeCluesCB->isEnabled());
    form->IncludeGridCB->setChecked(true);
    form->IncludeTitleCB->setChecked(false);
    EXPECT_EQ(form->Flags(), int(PartSolution));
    form->ExportPageCmBx->setCurrentIndex(Doc().settings().PuzzlePage - 1);
    EXPECT_EQ(form->Flags() & (PartGrid | PartClues), PartGrid | PartClues);

    // A repaint does not rebuild the list; its change signal is not sent again.
    int changes = 0;
    // Connected only after the page choices above, so the counter sees just what RefreshPages and
    // the repaint emit.
    QObject::connect(form->ExportPageCmBx, &QComboBox::currentIndexChanged, form, [&changes] { ++changes; });
    form->RefreshPages();
    form->repaint();
    EXPECT_EQ(changes, 0);

    // Nothing chosen: the message, no file dialog, the clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
    // With all four boxes cleared, each of the two buttons shows the message once, hence the count
    // of two, and neither asks for a file nor writes the clipboard.
    for (QCheckBox *box :
         {form->IncludeTitleCB, form->IncludeGridCB, form->IncludeCluesCB, form->IncludeWordbankCB})
        box->setChecked(false);
    form->CopyToClipboardBtn->click();
    form->ExportSaveBtn->click();
    EXPECT_EQ(
        boxesWithText(prompter, QStringLiteral("Please indicate what you want to export by clicking on at "
                                               "least one of the checkboxes.")),
        2);
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's text"));

    // A file: "puzzle" is written as "puzzle.EMF", the clipboard still as it was.
    form->IncludeGridCB->setChecked(true);
    // With only the grid box checked, the answer "puzzle" gets the ".EMF" suffix in upper case,
    // and the file export does not touch the clipboard.
    dialogs.FileNames << m_out.filePath("puzzle");
    form->ExportSaveBtn->click();
    EXPECT_TRUE(QFile::exists(m_out.filePath("puzzle.EMF")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's text"));
    form->close();
}

} // namespace
