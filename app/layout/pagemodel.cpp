// The page model and its parts.
#include "pagemodel.h"

#include "clueflowstate.h"
#include "devicemetrics.h"
#include "layoutmessages.h"
#include "pagecomposition.h"
#include "printerstate.h"
#include "printjobstate.h"
#include "probedpage.h"

// Keeps all seven part structs by value behind one pointer, so pagemodel.h needs only forward
// declarations and a file includes just the part headers it uses.
struct TPageModel::TParts {
    TPageComposition Composition;
    TClueFlowState ClueFlow;
    TLayoutMessages Messages;
    TDeviceMetrics Device;
    TPrintJobState PrintJob;
    TProbedPage ProbedPage;
    TPrinterState Printer;
};

// The parts are made once with the model and live as long as it does; every accessor below returns
// a reference into them, so all callers read and change the same state.
TPageModel::TPageModel() : m_parts(std::make_unique<TParts>()) {}

// Defined here, where TParts is a complete type, because unique_ptr can only delete a complete
// type.
TPageModel::~TPageModel() = default;

TPageComposition &TPageModel::composition() { return m_parts->Composition; }
TClueFlowState &TPageModel::clueFlow() { return m_parts->ClueFlow; }
TLayoutMessages &TPageModel::messages() { return m_parts->Messages; }
TDeviceMetrics &TPageModel::device() { return m_parts->Device; }
TPrintJobState &TPageModel::printJob() { return m_parts->PrintJob; }
TProbedPage &TPageModel::probedPage() { return m_parts->ProbedPage; }
TPrinterState &TPageModel::printer() { return m_parts->Printer; }

TPageModel &PageModel()
{
    // A function-local static, built at the first call and then the same model for the rest of the
    // run.
    static TPageModel model;
    return model;
}
