// The metrics of the output device the page is composed for (WYSIWYGChange): its pixel size in
// inches, the type heights and grid font sizes in its pixels, and the clue wrap width.
#pragma once

/** A grid font size taken for the output device: points and device pixels. */
struct TGridFontSize {
    int Points = 0;
    int Pixels = 0;
};

struct TDeviceMetrics {
    double InchesPerDevicePixelX = 0, InchesPerDevicePixelY = 0;
    double HalfDevicePixelX = 0, HalfDevicePixelY = 0;
    double PuzzleCellInner = 0, SolutionCellInner = 0;
    int AcrDwnDeviceHeight = 0, ClueTextDeviceHeight = 0, ClueNumberDeviceHeight = 0,
        TenPointDeviceHeight = 0;
    TGridFontSize PuzzleNumberSize, PencilLetterSize, SolutionLetterSize, SolutionNumberSize;
    bool PrinterInfoReady = false; // the metrics above were taken
    int ClueWrapWidth = 1;         // device pixels
    int NumberColumnWidth = 0;     // device pixels
    double NumberColumnWidthInches = 0;
};
