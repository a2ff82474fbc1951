// The publishing tests' fresh document, kept out of the shared header so that only this file
// depends on the start-up declarations.
#include "publishdoc.h"

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "document.h"
#include "fileio.h"
#include "initglobals.h"

void ResetPublishDocument(TWordListAccess *words, bool initGlobals)
{
    if (initGlobals)
        InitGlobals();
    SetAlphabet(DefaultAlphabet);
    Doc().controls() = TDocumentControls{};
    DocHooks = TDocumentHooks{};
    FileHooks = TPuzzleFileHooks{};
    FreeClueGrids();
    CreateClueGrids();
    Doc().clues().WordList = words;
}
