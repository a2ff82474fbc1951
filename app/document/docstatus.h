// What the document is doing and what it owes: modified, clues or their layout to redo, a read,
// a build or a repaint under way, and the word-bank check box's own click.
#pragma once

struct TDocumentStatus {
    bool PuzzleModified = false;
    bool CluesNeedRebuild = false;
    bool ClueLayoutDirty = false;
    bool GridUpdating = false; // cell painting is skipped meanwhile
    bool LoadingPuzzle = false;
    bool ConstructCanceled = false;
    bool AutoLayoutPending = false;
    bool IgnoreWordBankCBClick = false;
    bool WordBankCBCheckpointing = false;
    bool ReleaseBuild = true; // internal errors stay silent
};
