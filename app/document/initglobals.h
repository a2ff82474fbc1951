// The start-up state of the document and the alphabet.
#pragma once

/** Puts the document back to its start-up values and builds the case tables. Run once before any
 *  window exists; tests call it to start from a clean state. */
void InitGlobals();
