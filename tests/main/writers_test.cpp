// The main window's writers when the disk fills: Save, the PDF export, the graphic and text
// exports and the rejected words each keep the old file and tell the user which file failed and
// why; a failed Save leaves the document unsaved. And a PDF whose clues run past the last page
// is written only when the user agrees.
#include "mainwindowtest.h"

#include "cluespg.h"
#include "cluestate.h"
#include "cutwrites.h"
#include "doccontrols.h"
#include "document.h"
#include "exportgraphicfm.h"
#include "exporttextfm.h"
#include "forms.h"
#include "pagecomposition.h"
#include "pagemodel.h"
#include "pdfpagechoicefm.h"
#include "uidialogs.h"
#include "windowstate.h"
#include "wysiwyg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kFilled = QStringLiteral(TRV_TEST_DATA) + "/main/filled15.trv";
const QString kSaveFailure = QStringLiteral(
    "An error occurred while trying to save your puzzle file. Please try again, perhaps saving it to "
    "another folder or disk.");

class WindowWritersTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A temporary folder that cannot be made stops the test here, before any window is opened.
        ASSERT_TRUE(m_out.isValid());
    }
    void TearDown() override
    {
        // The ready flag lives in the document global, so it is cleared before the base tear-down
        // to keep it from reaching the next test.
        Doc().window().MainFormReady = false;
        MainWindowTest::TearDown();
    }
    /** A window with a copy of the filled puzzle opened from the output folder. */
    TMainFm *openCopy()
    {
        const QString copy = m_out.filePath(QStringLiteral("puzzle.trv"));
        // QFile::copy does not overwrite an existing file, so a copy left from an earlier test is
        // removed first.
        QFile::remove(copy);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(QFile::copy(kFilled, copy));
        return makeReadyWindow(copy);
    }
    // Every file a test writes goes here; the folder listing in the page test expects nothing but
    // the puzzle copy and, when agreed, the PDF.
    QTemporaryDir m_out;
};

TEST_F(WindowWritersTest, AFailedSaveSaysTheFileAndWhyAndTheDocumentStaysUnsaved)
{
    TMainFm *window = openCopy();
    const QString file = window->SavePuzzleDialog.FileName;
    const QString caption = window->windowTitle();
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    // The callback reports whether the write got through; only when it did not does it fill in the
    // message, which must be one Warning box naming the file.
    ExpectCutWritesKeepTheOldFile(file, [&](QString *reason) {
        prompter.boxes.clear();
        // Marking the document modified gives Save something to do, so the flag afterwards shows
        // whether it wrote.
        window->SetModified();
        window->mFileSave->trigger();
        // A Save that wrote clears the modified flag, so a flag still set means the write failed.
        const bool saved = !window->IsModified();
        if (!saved) {
            EXPECT_EQ(prompter.boxes.size(), 1);
            EXPECT_EQ(prompter.boxes.value(0).kind, Prompter::Warning);
            *reason = prompter.lastText();
            EXPECT_TRUE(reason->startsWith(kSaveFailure + "\n\n" + QDir::toNativeSeparators(file) + ": "))
                << reason->toStdString();
        }
        return saved;
    });
    // The puzzle already has a file name, so Save writes to it without asking for one in a dialog.
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    // A failed Save keeps the old file name and the window title unchanged.
    EXPECT_EQ(window->SavePuzzleDialog.FileName, file);
    EXPECT_EQ(window->windowTitle(), caption);

    // A save asked for by New that fails: New does not go on and the puzzle is kept.
    const QString other = m_out.filePath(QStringLiteral("other.trv"));
    window->SetModified();
    prompter.boxes.clear();
    // Yes is the only scripted answer, and the scripted file dialog then supplies other.trv as the
    // new name.
    prompter.answers = {Prompter::Yes};
    dialogs.FileNames << other;
    {
        // The limit object lives only for this block, so the checks below run with it lifted.
        TFileSizeLimit limit(100);
        window->mFileNew->trigger();
    }
    EXPECT_TRUE(window->IsModified());
    // Nothing exists under the new name and the old name is kept, so the failed save renamed
    // nothing.
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(window->SavePuzzleDialog.FileName, file);
    EXPECT_TRUE(prompter.lastText().startsWith(kSaveFailure));
}

TEST_F(WindowWritersTest, AFailedPdfExportSaysTheFileAndWhy)
{
    TMainFm *window = openCopy();
    Doc().controls().AutoLayout = false;
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    const QString pdf = m_out.filePath(QStringLiteral("puzzle.pdf"));
    ExpectCutWritesKeepTheOldFile(pdf, [&](QString *reason) {
        prompter.boxes.clear();
        // Set again on every attempt, so each export finds one accepted modal result.
        dialogs.ModalResults = {int(QDialog::Accepted)};
        // ExportPdf returns whether the file was written; the message is read either way but
        // checked only on failure.
        const bool ok = window->ExportPdf(pdf);
        *reason = prompter.lastText();
        if (!ok) {
            // Unlike the other messages, this one holds the path as given, not converted to native
            // separators.
            EXPECT_TRUE(reason->startsWith("Can not create the file " + pdf + ". It might be in use.\n\n"));
        }
        return ok;
    });
}

TEST_F(WindowWritersTest, TheGraphicAndTextExportsAndTheRejectedWordsSayTheFileAndWhy)
{
    TMainFm *window = openCopy();
    ScriptedPrompter prompter; // answers Yes to every replace question
    ScriptedUiDialogs dialogs;

    // The click must run before Forms().ExportGraphicFm is read; the assertion stops the test if
    // no form was made.
    window->mExportMetafileClick();
    TExportGraphicFm *graphic = Forms().ExportGraphicFm;
    ASSERT_NE(graphic, nullptr);
    graphic->IncludeGridCB->setChecked(true);
    const QString emf = m_out.filePath(QStringLiteral("grid.emf"));
    ExpectCutWritesKeepTheOldFile(emf, [&](QString *reason) {
        prompter.boxes.clear();
        dialogs.FileNames = {emf};
        graphic->ExportSaveBtn->click();
        *reason = prompter.lastText();
        // Without the failure text the export counts as written, whatever else the prompter
        // showed.
        if (!reason->contains("could not be saved"))
            return true;
        EXPECT_TRUE(reason->startsWith("The graphic could not be saved to " + QDir::toNativeSeparators(emf)));
        return false;
    });
    graphic->close();

    // The form comes back from EnsureExportTextFm, and its preview is refreshed before the first
    // save.
    TExportTextFm *text = window->EnsureExportTextFm();
    text->RefreshPreview();
    const QString txt = m_out.filePath(QStringLiteral("clues.txt"));
    ExpectCutWritesKeepTheOldFile(txt, [&](QString *reason) {
        prompter.boxes.clear();
        dialogs.FileNames = {txt};
        text->ExportSaveBtn->click();
        *reason = prompter.lastText();
        if (!reason->contains("could not be written"))
            return true;
        EXPECT_TRUE(
            reason->startsWith("The file " + QDir::toNativeSeparators(txt) + " could not be written."));
        return false;
    });

    const QString rejected = TMainFm::RejectedWordsFileName();
    QString words;
    // WORD0 to WORD1999, each with a newline, make 16,890 characters: 60 for one digit, 630 for
    // two, 7,200 for three and 9,000 for four.
    for (int i = 0; i < 2000; ++i)
        words += QStringLiteral("WORD%1\n").arg(i);
    window->GlueRejectWordsMemo->setPlainText(words);
    // The file name comes from RejectedWordsFileName rather than a dialog, so no file name is
    // scripted here.
    ExpectCutWritesKeepTheOldFile(rejected, [&](QString *reason) {
        prompter.boxes.clear();
        window->GlueSaveRejectedWordListBtn->click();
        *reason = prompter.lastText();
        // No box at all means the list was saved.
        if (prompter.boxes.isEmpty())
            return true;
        EXPECT_TRUE(reason->startsWith("Cannot save " + QDir::toNativeSeparators(rejected) + ": "));
        return false;
    });
}

// ---- Clues past the last page --------------------------------------------------------------------

TEST_F(WindowWritersTest, APdfWithCluesPastTheLastPageIsWrittenOnlyWhenTheUserAgrees)
{
    TMainFm *window = openCopy();
    Doc().controls().AutoLayout = false;
    // Long clues for every answer: far more than nine pages hold.
    const QString longClue =
        QStringLiteral("A very long clue that goes on and on about its answer ").repeated(12);
    int clues = 0;
    // Row 0 of each clue grid is its header; rows with no answer key and the WordBank row get no
    // clue.
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG})
        for (int r = 1; r < grid->RowCount(); ++r)
            if (!grid->Cell(0, r).isEmpty() && grid->Cell(0, r) != QLatin1String("WordBank")) {
                grid->SetCell(1, r, longClue);
                ++clues;
            }
    ASSERT_GT(clues, 50);
    // These calls run before the overflow count is read, so the count reflects the long clues just
    // set.
    WYSIWYGChange();
    ClueFlow_InvalidateAll();
    ClueFlow_EnsureCurrent();
    ASSERT_GT(PageModel().composition().OverflowLineCount, 0);

    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    const QString pdf = m_out.filePath(QStringLiteral("long.pdf"));
    const QString tooMany =
        QStringLiteral("Your clues take up too many pages. Try to pack more clues into fewer pages.");
    // Each case picks the route, the answer to the too-many-pages question, and whether the PDF
    // must exist afterwards.
    struct Case {
        const char *name;
        bool viaSaveAs;
        Prompter::Button answer;
        bool written;
    } cases[] = {
        {"the export command, stopped", false, Prompter::No, false},
        {"the export command, agreed", false, Prompter::Yes, true},
        {"Save As with the PDF filter, stopped", true, Prompter::No, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the PDF first keeps the file from the agreed case from satisfying a later case.
        QFile::remove(pdf);
        prompter.boxes.clear();
        prompter.answers = {c.answer};
        dialogs.ModalResults = {int(QDialog::Accepted)};
        if (c.viaSaveAs) {
            dialogs.FileNames = {pdf};
            // Choosing the PDF filter in the scripted dialog is what sends Save As to the PDF path
            // in the third case.
            dialogs.Filters = {QStringLiteral("Portable Document Format (*.pdf)")};
            window->mFileSaveAs->trigger();
        } else {
            EXPECT_EQ(window->ExportPdf(pdf), c.written);
        }
        ASSERT_GE(prompter.boxes.size(), 1);
        // Whatever the route, the first box must be the overflow question, and it must offer No.
        EXPECT_TRUE(prompter.boxes[0].text.startsWith(tooMany)) << prompter.boxes[0].text.toStdString();
        EXPECT_TRUE(prompter.boxes[0].buttons & Prompter::No);
        EXPECT_EQ(QFile::exists(pdf), c.written);
        // Besides the puzzle copy the folder may hold only the PDF, and only when the user agreed,
        // so nothing else is left behind.
        EXPECT_EQ(FolderEntries(m_out.path()),
                  c.written ? QStringList({"long.pdf", "puzzle.trv"}) : QStringList({"puzzle.trv"}));
    }
}

TEST_F(WindowWritersTest, APdfWhoseCluesFitIsNotQuestioned)
{
    TMainFm *window = openCopy();
    Doc().controls().AutoLayout = false;
    ScriptedPrompter prompter;
    ScriptedUiDialogs dialogs;
    dialogs.ModalResults = {int(QDialog::Accepted)};
    const QString pdf = m_out.filePath(QStringLiteral("fits.pdf"));
    // With the clues the copied puzzle already has, the export writes without showing any box.
    EXPECT_TRUE(window->ExportPdf(pdf));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace
