// The page tests' fixture set-up and tear-down, kept out of the shared header so that only this
// file depends on the start-up declarations.
#include "layoutdoc.h"

#include "cluestate.h"
#include "doccontrols.h"
#include "document.h"
#include "initglobals.h"
#include "layoutevents.h"

void LayoutDocTest::SetUp()
{
    InitGlobals();
    Doc().prefs().AutoClueSymmetrical = Doc().prefs().AutoClueFreeform = false;
    SetAlphabet(DefaultAlphabet);
    Doc().controls() = TDocumentControls{};
    DocHooks = TDocumentHooks{};
    FileHooks = TPuzzleFileHooks{};
    LayoutHooks = TLayoutHooks{};
    TLayoutEvents::Instance().disconnect();
    PrintHooks = TPrintHooks{};
    FreeClueGrids();
    CreateClueGrids();
    Doc().clues().WordList = &words;
    prompter = std::make_unique<ScriptedPrompter>();
    ASSERT_TRUE(dir.isValid());
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setOutputFileName(pdfPath());
    SetPrinterForTesting(printer.get());
    SetPrintDialogs(&dialogs);
}

void LayoutDocTest::TearDown()
{
    SetPrintDialogs(nullptr);
    SetPrinterForTesting(nullptr);
    prompter.reset();
    Doc().clues().WordList = nullptr;
}
