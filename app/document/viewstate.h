// How the page view shows the page: its scale and the area it shows, the view mode and page, and
// the pixel sizes the view and the word-size chart draw with.
#pragma once

#include "pagetypes.h"
#include "viewmode.h"

struct TViewState {
    double InchesPerPixel = 1.0 / 96;
    TPageRect ViewPageRect{0, 0, 8.5, 11};        // the page area shown; Left and Top are the pixel origin
    int View = vmPenciled;                        // a TViewMode
    double ViewCenterX = 4.25, ViewCenterY = 5.5; // page point (inches) at the centre of the view
    int CurrentPage = 1;                          // page shown
    bool RepaintOnPageChange = true;
    int GridLinePixelWidth = 1; // grid line width in view pixels (set by the view)
    int WordSizeRowHeight = 7;  // pixel row height of the word-size chart
    int WordSizeChartTop = 18;  // its top offset
};
