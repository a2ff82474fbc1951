// The clue tests' fixture set-up and tear-down, kept out of the shared header so that only this
// file depends on the start-up and path declarations.
#include "testdoc.h"

#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "document.h"
#include "initglobals.h"
#include "paths.h"

void DocTest::SetUp()
{
    InitGlobals();
    SetAlphabet(DefaultAlphabet);
    Doc().controls() = TDocumentControls{};
    DocHooks = TDocumentHooks{};
    FileHooks = TPuzzleFileHooks{};
    CheckPointHooks = TCheckPointHooks{};
    FreeClueGrids();
    CreateClueGrids();
    Doc().clues().WordList = &words;
    ResetStockClueReports();
    StockClueRandom = [](int) { return 0; };
    SetProgramFolderForTesting(QStringLiteral(TRV_CLUE_FIXTURE_DIR) + QLatin1Char('/'));
    prompter = std::make_unique<ScriptedPrompter>();
    TRVCreateRenumGrid(15, 15);
    TRVSetSymMode(1);
    Doc().status().CluesNeedRebuild = true;
}

void DocTest::TearDown()
{
    prompter.reset();
    Doc().clues().WordList = nullptr;
    SetProgramFolderForTesting(QString());
}
