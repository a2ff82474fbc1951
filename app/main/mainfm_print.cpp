// The main window's side of the printed page: the page model's signals and hooks, the document's
// clue-flow and printer hooks, and the print commands.
#include "mainfm.h"

#include "checkpts.h"
#include "cluespg.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "fileio.h"
#include "layoutevents.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "printdialogs.h"
#include "printersource.h"
#include "printing.h"
#include "printjobstate.h"
#include "puzzlefiles.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"
#include "wysiwyg.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

// Builds the print dialogs, then ties every layout signal to the window. Each connection uses
// m_documentReceiver as its context and Qt::DirectConnection, so each handler runs at once, inside
// the emit, and the connections end when that receiver object is destroyed.
void TMainFm::InstallLayoutHooks()
{
    // The window owns the dialogs through m_printDialogs; the pointer passed to SetPrintDialogs is
    // valid only while m_printDialogs holds them.
    m_printDialogs = std::make_unique<TQtPrintDialogs>(this);
    SetPrintDialogs(m_printDialogs.get());

    TLayoutEvents &events = TLayoutEvents::Instance();
    QObject *receiver = &m_documentReceiver;
    connect(
        &events, &TLayoutEvents::PageCountChanged, receiver,
        [this](int) {
            // Never inside a paint: the tabs follow once the paint is over.
            if (m_pageCountPending)
                return;
            // A burst of page-count signals becomes one deferred SetPageCount. The signalled count
            // is ignored: the zero-delay timer reads Doc().page().PageCount when it fires, so the
            // last count wins. Mode 2 rebuilds the tabs even when the count did not change.
            m_pageCountPending = true;
            QTimer::singleShot(0, this, [this] {
                m_pageCountPending = false;
                SetPageCount(Doc().page().PageCount, 2);
            });
        },
        Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::CurrentPageChanged, receiver, [this](int page) { CurrentPageShown(page); },
        Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::PageLayoutChanging, receiver, [this] { FormResize(); },
        Qt::DirectConnection);
    // RedrawView re-runs SetViewMode at level 2, which refits the geometry for the current mode,
    // reselects its tab and schedules a compose.
    connect(
        &events, &TLayoutEvents::PageRelaidOut, receiver, [this] { RedrawView(); }, Qt::DirectConnection);
    // The flag passed to RepaintClues picks the work: false repaints every clue from this row on,
    // true repaints only this one clue.
    connect(
        &events, &TLayoutEvents::CluesReflowedFrom, receiver,
        [this](TClueGrid *grid, int row) { RepaintClues(grid, row, false); }, Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::ClueChangedInPlace, receiver,
        [this](TClueGrid *grid, int row) { RepaintClues(grid, row, true); }, Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::ClearPatternAccepted, receiver, [this] { ClearPatternBtnClick(); },
        Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::ErrorReported, receiver,
        [this](const QString &text) { ShowErrorForm(text); }, Qt::DirectConnection);
    LayoutHooks.TitleChanged = [this] { return m_titleChanged; };
    InstallAutoLayoutHooks();

    ConnectDocumentLayout(&m_documentReceiver);
    // With no current printer, the name hook returns an empty string and the orientation hook
    // returns 0. Otherwise the orientation hook returns 1 for landscape and 0 for anything else.
    FileHooks.PrinterName = [] {
        QPrinter *printer = CurrentPrinter();
        return printer ? printer->printerName() : QString();
    };
    FileHooks.PrinterOrientation = [] {
        QPrinter *printer = CurrentPrinter();
        return printer && printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    };
    connect(
        &TDocumentEvents::Instance(), &TDocumentEvents::PrinterOrientationRead, &m_documentReceiver,
        [](int orientation) {
            QPrinter *printer = CurrentPrinter();
            if (!printer)
                return;
            // This is the reverse of the orientation hook: 1 sets landscape and any other value
            // sets portrait. The printer metrics are then refreshed so the page geometry follows
            // the new orientation.
            printer->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
            RefreshPrinterMetrics();
        },
        Qt::DirectConnection);
}

void TMainFm::CurrentPageShown(int page)
{
    // Besides updating the status-bar label and the page cursor, the whole view is recomposed only
    // when the view state asks for repaints on page change.
    SBPage->setText(QStringLiteral("Page %1").arg(page));
    VP_UpdatePageCursor();
    if (Doc().view().RepaintOnPageChange)
        InvalidateView();
}

// Paints clues straight into the work bitmap instead of recomposing the whole page. The inner
// braces end the painter before ViewPort->update() shows the bitmap.
void TMainFm::RepaintClues(TClueGrid *grid, int row, bool oneClue)
{
    // A full compose is on its way: it paints every clue.
    if (m_composePending || m_composing || m_workBitmap.isNull() || !ViewPort)
        return;
    {
        QPainter canvas(&m_workBitmap);
        if (oneClue)
            VP_DrawOneClue(canvas, grid, row);
        else
            VP_PaintCluesStartingFrom(canvas, grid, row);
    }
    ViewPort->update();
}

// The check for pending messages happens when this is scheduled, and the flag keeps only one call
// queued. If an automatic layout is still pending when the timer fires, the messages stay queued;
// the next compose calls this method again.
void TMainFm::ShowLayoutMessagesLater()
{
    if (!HasPendingLayoutMessages() || m_layoutMessagesPending)
        return;
    m_layoutMessagesPending = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutMessagesPending = false;
        if (!Doc().status().AutoLayoutPending)
            ShowPendingLayoutMessages();
    });
}

void TMainFm::mFilePrintClick()
{
    // The job title is a fixed prefix plus the save dialog's file name. With no file name, the
    // title is just the prefix.
    PageModel().printJob().PrintJobTitle = QStringLiteral("Tarvel  -  ") + SavePuzzleDialog.FileName;
    ShowFileResult(PrintPuzzle());
}

void TMainFm::mFilePrinterSetupClick()
{
    // The checkpoint is taken before the printer setup runs, so the layout as it stood before any
    // paper size or orientation change can be restored.
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("possible paper size or orientation change"));
    ShowFileResult(RunPrinterSetup());
}
