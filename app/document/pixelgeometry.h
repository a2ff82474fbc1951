// Page inches to view pixels and back, through the view's zoom and scroll position.
#pragma once

#include "pagetypes.h"

// Pixel values round half to even and are clamped to the 32-bit range (a not-a-number gives 0).

void PixelToPage(int x, int y, double *pageX, double *pageY);
double PixelsToPage(int n);
int PageXToPixel(double x);
int PageYToPixel(double y);
int PageToPixelsX(double d);
int PageToPixelsY(double d);
TPixelRect PageRectToPixels(const TPageRect &rect);
TPixelRect CellPixelRect(int c, int r);
TPixelRect CellPixelRectFor(int c, int r);
/** round-half-even of a double to int, clamped to the int range. */
int RoundToPixel(double v);
