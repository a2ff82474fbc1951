// Colours by index, blended and in HTML notation.
#include "colors.h"

#include "pixelgeometry.h"

#include <algorithm>

// Indices outside 0..15 give black.
TColor ColorIndexToColor(int index)
{
    static constexpr TColor kColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                           0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0xFF0000,
                                           0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF};
    return index >= 0 && index < 16 ? kColors[index] : 0x000000;
}

TColor BlendColor(TColor colour, TColor background, double w)
{
    // The negated test also returns the colour unchanged when w is NaN.
    if (!(w < 1))
        return colour;
    TColor result = 0;
    // Covers the three low bytes; the top byte stays zero. For example, background 255, colour 0
    // and w 0.4 give 255 - round(102) = 153.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (colour >> shift) & 0xFF;
        const int b = (background >> shift) & 0xFF;
        const int v = std::clamp(b - RoundToPixel(w * (b - c)), 0, 255);
        result |= v << shift;
    }
    return result;
}

QString ColorToHtml(TColor colour)
{
    // Prints the low byte first, as red: 0x0000FF gives "#FF0000".
    return QString::asprintf("#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
