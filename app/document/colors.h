// Colours: the sixteen standard colours by index, blending toward a background and HTML notation.
#pragma once

#include "pagetypes.h"

#include <QString>

TColor ColorIndexToColor(int index);
/** Lightens a colour toward a background for lines thinner than a pixel: weight w >= 1 keeps
 *  the colour; below it each channel is background - round(w x (background - colour)). */
TColor BlendColor(TColor colour, TColor background, double w);
QString ColorToHtml(TColor colour);
