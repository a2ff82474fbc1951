// The current printer and its kept metrics.
#include "printersource.h"

#include "pagemodel.h"
#include "printerstate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

namespace {

// Printer queries need a QGuiApplication. A run with only a QCoreApplication gets no printer here.
bool guiRunning() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

QPrinter *systemPrinter()
{
    // The system printer is made once and kept in the page model; later calls return the same
    // object.
    std::unique_ptr<QPrinter> &kept = PageModel().printer().SystemPrinter;
    if (kept)
        return kept.get();
    if (!guiRunning())
        return nullptr;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        return nullptr;
    // The system's default printer when it names one, otherwise the first one listed.
    const QPrinterInfo chosen =
        QPrinterInfo::defaultPrinter().isNull() ? printers.first() : QPrinterInfo::defaultPrinter();
    // Full-page mode makes coordinates start at the paper's corner, the same convention the header
    // gives for CurrentPrinter.
    kept = std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
    kept->setFullPage(true);
    return kept.get();
}

// The document lays its pages out by these metrics.
[[maybe_unused]] const bool g_metricsShared = [] {
    // Runs during static initialisation and registers CachedPrinterMetrics as the metrics source
    // before any layout asks for it.
    SetPrinterMetricsSource(&CachedPrinterMetrics);
    return true;
}();

} // namespace

TPrinterMetrics ReadPrinterMetrics(QPrinter &printer)
{
    TPrinterMetrics m;
    m.Printer = true;
    const int dpi = printer.resolution();
    // A printer that reports no resolution is taken as 300 dpi.
    m.DpiX = m.DpiY = dpi > 0 ? dpi : 300;
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(m.DpiX);
    m.PaperWidthPx = full.width();
    m.PaperHeightPx = full.height();
    const QMarginsF margins = layout.minimumMargins();
    // The margins are converted as points, and both offsets use DpiX: at 600 dpi a margin of 18
    // becomes 150 px.
    const double perPoint = m.DpiX / 72.0;
    m.OffsetXPx = margins.left() * perPoint;
    m.OffsetYPx = margins.top() * perPoint;
    m.Name = printer.printerName();
    return m;
}

QPrinter *CurrentPrinter()
{
    TPrinterState &state = PageModel().printer();
    // A test printer, once set, wins over the system and file printers.
    if (state.UsingTestPrinter)
        return state.TestPrinter;
    if (QPrinter *printer = systemPrinter())
        return printer;
    // Without an installed printer a job can still go to a PDF file.
    if (!state.FilePrinter && guiRunning()) {
        // The PDF printer is made only once and only with a GUI; without one, null is returned.
        state.FilePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        state.FilePrinter->setOutputFormat(QPrinter::PdfFormat);
        state.FilePrinter->setFullPage(true);
    }
    return state.FilePrinter.get();
}

bool PrintsToFileOnly()
{
    QPrinter *printer = CurrentPrinter();
    // True only when the current printer is the kept PDF printer. A test printer never counts,
    // even if it writes PDF.
    return printer && printer == PageModel().printer().FilePrinter.get();
}

bool RefreshPrinterMetrics()
{
    TPrinterState &state = PageModel().printer();
    // A change is reported only when metrics were read before. The very first read returns false
    // even though metrics appear.
    const bool wasRead = state.MetricsRead;
    state.MetricsRead = true;
    // Only the test or system printer is read, never the file printer. Without an installed
    // printer the metrics stay a default TPrinterMetrics.
    QPrinter *printer = state.UsingTestPrinter ? state.TestPrinter : systemPrinter();
    const TPrinterMetrics read = printer ? ReadPrinterMetrics(*printer) : TPrinterMetrics{};
    const bool changed = wasRead && !(read == state.Metrics);
    state.Metrics = read;
    return changed;
}

void SetPrinterPaper(QPrinter &printer, double widthInches, double heightInches)
{
    // The size is always set in portrait and the orientation is chosen afterwards. For 11 x 8.5
    // in, the portrait size is 8.5 x 11 and then landscape is set.
    const QSizeF portrait(std::min(widthInches, heightInches), std::max(widthInches, heightInches));
    printer.setPageOrientation(QPageLayout::Portrait);
    // FuzzyMatch lets Qt take a standard paper size close to these inches.
    printer.setPageSize(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(widthInches > heightInches ? QPageLayout::Landscape : QPageLayout::Portrait);
}

const TPrinterMetrics &CachedPrinterMetrics()
{
    const TPrinterState &state = PageModel().printer();
    // The first call reads lazily; after that the kept values are returned until a refresh.
    if (!state.MetricsRead)
        RefreshPrinterMetrics();
    return state.Metrics;
}

void SetPrinterForTesting(QPrinter *printer)
{
    TPrinterState &state = PageModel().printer();
    state.TestPrinter = printer;
    state.UsingTestPrinter = printer != nullptr;
    if (printer)
        printer->setFullPage(true);
    // The metrics are read again at once for the new printer, or for the system printer when it is
    // cleared.
    RefreshPrinterMetrics();
}
