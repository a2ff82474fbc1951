// The printer printing uses, as the page model keeps it: the system's printer or the PDF-file
// printer, both made at first use, the stand-in tests put in their place, the metrics last read
// from the current one, and the print dialogs the window installed.
#pragma once

#include "printermetrics.h"

#include <QPrinter>

#include <memory>

class TPrintDialogs;

struct TPrinterState {
    std::unique_ptr<QPrinter> SystemPrinter;
    std::unique_ptr<QPrinter> FilePrinter;
    QPrinter *TestPrinter = nullptr; // not owned
    bool UsingTestPrinter = false;
    bool MetricsRead = false; // Metrics were read at least once
    TPrinterMetrics Metrics;
    TPrintDialogs *Dialogs = nullptr; // not owned; none: nothing is asked and nothing printed
};
