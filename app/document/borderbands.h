// The band lists of border styles ("name = band, band, ..."): their bands and total width.
#pragma once

#include "pagetypes.h"

#include <QString>

/** Reads the next band of a border style's band list (the text after its "="): bands is
 *  upper-cased and keeps the text after the band's comma (at most 199 characters). A "GAP" is
 *  0.0125 inch wide and not a band; a band "<width>[\"][ name] * <colour>" (not "NONE") gives
 *  its width in inches and its decimal colour (0 when missing); otherwise width 0, white. The
 *  first "-" of the band is dropped. */
void ParseFrameBand(QString &bands, bool *isBand, double *width, TColor *color);
/** The sum of the band widths of a border style ("name = band, band, ..."), at most 99 bands. */
double SumValuesAfterEquals(const QString &text);
