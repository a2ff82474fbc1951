// The start-up state of the document and the alphabet.
#include "initglobals.h"

#include "alphabet.h"
#include "document.h"

void InitGlobals()
{
    Doc().Reset();
    BuildCaseTables();
}
