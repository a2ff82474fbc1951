// Page inches to view pixels and back, through the view's zoom and scroll position.
#include "pixelgeometry.h"

#include "document.h"
#include "layoutsettings.h"
#include "pagegeometry.h"
#include "viewstate.h"

#include <cmath>
#include <limits>

// Example: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; 3e10 gives the int maximum.
int RoundToPixel(double v)
{
    // At extreme zoom the quotient can leave the int range; clamp rather than overflow.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // round half to even in the default rounding mode
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// This is the inverse of PageXToPixel and PageYToPixel, without rounding. Example: InchesPerPixel
// 0.01, ViewPageRect.Left 1.0 and x 50 give pageX 1.5.
void PixelToPage(int x, int y, double *pageX, double *pageY)
{
    *pageX = x * Doc().view().InchesPerPixel + Doc().view().ViewPageRect.Left;
    *pageY = y * Doc().view().InchesPerPixel + Doc().view().ViewPageRect.Top;
}

double PixelsToPage(int n) { return n * Doc().view().InchesPerPixel; }
// Example: with the values above, 1.5 inches gives (1.5 - 1.0) / 0.01 = 50.
int PageXToPixel(double x)
{
    return RoundToPixel((x - Doc().view().ViewPageRect.Left) / Doc().view().InchesPerPixel);
}
int PageYToPixel(double y)
{
    return RoundToPixel((y - Doc().view().ViewPageRect.Top) / Doc().view().InchesPerPixel);
}
// These convert lengths, not positions, so no scroll offset is subtracted.
int PageToPixelsX(double d) { return RoundToPixel(d / Doc().view().InchesPerPixel); }
int PageToPixelsY(double d) { return RoundToPixel(d / Doc().view().InchesPerPixel); }

TPixelRect PageRectToPixels(const TPageRect &rect)
{
    return {PageXToPixel(rect.Left), PageYToPixel(rect.Top), PageXToPixel(rect.Right),
            PageYToPixel(rect.Bottom)};
}

// Right and bottom come from the next cell's left and top, so neighbouring cells share an edge
// pixel and rounding leaves no gap between them.
TPixelRect CellPixelRect(int c, int r)
{
    return {PageXToPixel(CellPageLeft(c)), PageYToPixel(CellPageTop(r)), PageXToPixel(CellPageLeft(c + 1)),
            PageYToPixel(CellPageTop(r + 1))};
}

// With AlignSolution set, the solution page uses the puzzle page's cells.
TPixelRect CellPixelRectFor(int c, int r)
{
    if (Doc().settings().AlignSolution)
        return CellPixelRect(c, r);
    return {PageXToPixel(CellPageLeftFor(c)), PageYToPixel(CellPageTopFor(r)),
            PageXToPixel(CellPageLeftFor(c + 1)), PageYToPixel(CellPageTopFor(r + 1))};
}
