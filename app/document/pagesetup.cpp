// The paper and the device resolution of the page, from the printer's metrics.
#include "pagesetup.h"

#include "document.h"
#include "layoutsettings.h"
#include "pagemetrics.h"
#include "printermetrics.h"

// The answer comes from the printer metrics kept earlier; no printer is queried here.
bool HasPrinter() { return PrinterMetrics().Printer; }

void ApplyPageMetrics(TLayoutSettings &s, bool printer, int dpiX, int dpiY, double pageWidthPx,
                      double pageHeightPx, double offsetXPx, double offsetYPx)
{
    // The device pixels become inches, so a page of 2550 pixels at 300 dpi gives 8.5 inches; a
    // zero resolution falls through to the branch without a printer.
    if (printer && dpiX > 0 && dpiY > 0) {
        Doc().page().DevicePixelsPerInchX = dpiX;
        Doc().page().DevicePixelsPerInchY = dpiY;
        s.PaperWidth = pageWidthPx / dpiX;
        s.PaperHeight = pageHeightPx / dpiY;
        Doc().page().PhysicalOffsetX = offsetXPx / dpiX;
        Doc().page().PhysicalOffsetY = offsetYPx / dpiY;
    } else {
        // Without a printer the puzzle keeps its own paper.
        Doc().page().DevicePixelsPerInchX = Doc().page().DevicePixelsPerInchY = 300;
        Doc().page().PhysicalOffsetX = Doc().page().PhysicalOffsetY = 0;
    }
    // The check runs after either branch, so it also replaces an implausible paper kept from the
    // settings when there is no printer.
    const bool plausible =
        s.PaperWidth >= 2 && s.PaperWidth <= 50 && s.PaperHeight >= 2 && s.PaperHeight <= 50;
    if (!plausible) {
        s.PaperWidth = 8.5;
        s.PaperHeight = 11;
    }
    // PageRect always takes the final paper size, including the fallback size.
    Doc().page().PageRect = {0, 0, s.PaperWidth, s.PaperHeight};
}

void ApplyPageMetrics(bool printer, int dpiX, int dpiY, double pageWidthPx, double pageHeightPx,
                      double offsetXPx, double offsetYPx)
{
    ApplyPageMetrics(Doc().settings(), printer, dpiX, dpiY, pageWidthPx, pageHeightPx, offsetXPx, offsetYPx);
}

// This takes the metrics kept for the current printer and applies them as if they had just been
// measured.
void InitPageMetrics(TLayoutSettings &s)
{
    const TPrinterMetrics &m = PrinterMetrics();
    ApplyPageMetrics(s, m.Printer, m.DpiX, m.DpiY, m.PaperWidthPx, m.PaperHeightPx, m.OffsetXPx, m.OffsetYPx);
}

void InitPageMetrics() { InitPageMetrics(Doc().settings()); }
