// A fresh, empty puzzle document for the publishing tests: the globals and alphabet, the
// document's controls and hooks, new clue grids, and the test's word list.
#pragma once

#include "wordlistaccess.h"

void ResetPublishDocument(TWordListAccess *words, bool initGlobals = true);
