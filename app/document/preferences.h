// The user's preferences the program keeps between runs: the penciled-in letters, the colours,
// the editor's text size, the notices and the automatic clues, and the installation's stamp.
#pragma once

#include "pagetypes.h"

#include <QString>

struct TPreferences {
    QString PencilFont = QStringLiteral("Comic Sans MS");
    int PencilSize = 60; // percent of the cell
    TColor PencilColor = 0x808080;
    bool PencilThemeColor = false, PencilThemeBold = false, PencilHideAnswer = false;
    TColor DesktopColor = 128;
    TColor ColorScheme = 15983055;
    TColor PageColor = 0xFFFFFF;
    int EditTextSize = 8;
    bool AutoPatternNotice = true;
    bool AutoClueSymmetrical = true, AutoClueFreeform = false;
    QString InstallNumber; // "ConsistentRandomNumber"
    QString InstallDate;   // "InstalledOnlineVersionDate"
};
