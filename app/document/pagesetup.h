// The paper and the device resolution of the page, from the printer's metrics.
#pragma once

struct TLayoutSettings;

/** Reads the page metrics of the current printer (kept, see printermetrics.h); without one the
 *  puzzle keeps its paper at 300 dpi. */
void InitPageMetrics();
/** The same, setting the paper of s. */
void InitPageMetrics(TLayoutSettings &s);
/** Applies measured printer metrics (device pixels). Without a printer the paper stays; a paper
 *  outside 2..50 inches either way gives 8.5 x 11. */
void ApplyPageMetrics(bool printer, int dpiX, int dpiY, double pageWidthPx, double pageHeightPx,
                      double offsetXPx, double offsetYPx);
void ApplyPageMetrics(TLayoutSettings &s, bool printer, int dpiX, int dpiY, double pageWidthPx,
                      double pageHeightPx, double offsetXPx, double offsetYPx);
bool HasPrinter();
