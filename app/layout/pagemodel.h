// The page model's state: the one owner of what the composer, the painters and printing work
// out and keep. Each concern is a value struct in its own header (the clue-box composition, the
// clue flow's measuring and last inputs, the composer's messages, the output device's metrics,
// the print job, the printer and its page); a file includes the headers of the parts it uses.
#pragma once

#include <memory>

struct TClueFlowState;
struct TDeviceMetrics;
struct TLayoutMessages;
struct TPageComposition;
struct TPrintJobState;
struct TPrinterState;
struct TProbedPage;

class TPageModel
{
public:
    TPageModel();
    ~TPageModel();
    TPageModel(const TPageModel &) = delete;
    TPageModel &operator=(const TPageModel &) = delete;

    /** The clue boxes and line map of the pages, the clue line heights, the word bank. */
    TPageComposition &composition();
    /** The clue flow's measuring fonts, the inputs of the last flow, the page count told. */
    TClueFlowState &clueFlow();
    /** The composer's messages waiting to be shown and which were reported this run. */
    TLayoutMessages &messages();
    /** The output device's pixel size and the type and grid sizes taken for it. */
    TDeviceMetrics &device();
    /** The print command's titles and the tile of the page on the sheet being printed. */
    TPrintJobState &printJob();
    /** The printer's page as the drawing surface keeps it. */
    TProbedPage &probedPage();
    /** The printer of this run, its kept metrics and the installed print dialogs. */
    TPrinterState &printer();

private:
    struct TParts;
    std::unique_ptr<TParts> m_parts;
};

/** The page model the program lays out, shows and prints. */
TPageModel &PageModel();
