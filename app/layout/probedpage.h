// The printer's page as the drawing surface keeps it, filled by ProbePrinterPage from the cached
// printer metrics (printersource.h).
#pragma once

struct TProbedPage {
    bool PrinterSelected = false;
    int ResolutionX = 300, ResolutionY = 300;
    int PhysicalWidth = 2550, PhysicalHeight = 3300;
    int OffsetX = 0, OffsetY = 0;
    double PaperWidth = 8.5, PaperHeight = 11.0;
    double OffsetXInches = 0.25, OffsetYInches = 0.25;
    double PrintableWidth = 8.0, PrintableHeight = 10.25;
};
