// The document view: view modes, tabs and the View menu, zoom and scrolling, the page compose
// and the painting of single grid cells (also what the engine's draw-cell callbacks reach).
#include "hintfm.h"
#include "mainfm.h"

#include "alphabet.h"
#include "ascanvas.h"
#include "checkpts.h"
#include "colors.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "layoutsettings.h"
#include "myoverrides.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pagerules.h"
#include "pixelgeometry.h"
#include "preferences.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"
#include "windowview.h"
#include "wysiwyg.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// These are the bounds that QuantizeZoom clamps an asked zoom to before snapping it to a step.
constexpr double MinZoom = 10;
constexpr double MaxZoom = 500;
// The fallback zoom and fallback inches-per-pixel are always used as a pair, whenever QuantizeZoom
// rejects its input.
constexpr double FallbackZoom = 37;
constexpr double FallbackInchesPerPixel = 0.03;

// This exact text is the tab caption. ViewTabCtlChange matches it with contains(), and
// ShowViewTabIfOther compares it exactly.
QString penciledCaption() { return QStringLiteral("Penciled-In Grid*"); }

// Pending paints of a cell.
constexpr unsigned char MarkWholeCell = 1; // colour, then letter and number
constexpr unsigned char MarkLetter = 2;    // letter and number only

constexpr TColor Silver = 0xC0C0C0;

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

// TPixelRect treats Right and Bottom as exclusive, while QRect's corners are inclusive. For
// example, Left 10 and Right 20 give x 10 to 19, which is 10 pixels wide.
QRect toQRect(const TPixelRect &r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

char cellCode(int column, int row) { return TRVGetCell(column, row); }

bool isRemoved(int column, int row) { return cellCode(column, row) == TRV_REMOVED; }

} // namespace

// ---- Geometry -------------------------------------------------------------------------------------

bool TMainFm::QuantizeZoom(double zoom, double pixelsPerInch, double cellWidth, double *inchesPerPixel,
                           double *zoomUsed)
{
    // A cell is between a hundredth of an inch and a hundred inches on any page this program
    // makes; anything else comes from a damaged file.
    if (!std::isfinite(zoom) || !finitePositive(pixelsPerInch) || pixelsPerInch > 10000 ||
        !std::isfinite(cellWidth) || cellWidth < 0.01 || cellWidth > 100)
        return false;
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // zoom(i) = 100 i / (ppi x cellWidth) grows with i: start just below the answer. A zoom
    // equal to one of the steps (within rounding) keeps that step, so asking again for the zoom
    // in use changes nothing.
    const double perStep = 100 / (pixelsPerInch * cellWidth);
    // Since ipp = cellWidth / i, a cell spans exactly i whole pixels. Example: 96 ppi with 0.25 in
    // cells gives perStep 4.1667. A zoom of 51 starts at i = 11 (45.8), then tries 12 (50.0), then
    // takes 13 (54.2). The start is never below 2, so a tiny zoom ends at i = 2 or 3.
    int i = std::max(2, static_cast<int>(std::floor(zoom / perStep)) - 1);
    for (int steps = 0; steps < 8; ++steps, ++i) {
        const double z = perStep * i;
        // The tolerance lets an exact step stand. A zoom of 50 in the example above stops at i =
        // 12 rather than moving on to 13.
        if (z * (1 + 1e-9) > zoom) {
            *inchesPerPixel = cellWidth / i;
            *zoomUsed = z;
            return true;
        }
    }
    return false;
}

void TMainFm::SetZoomAndCentre(double zoom, double x, double y)
{
    // These fallback values are what remain if QuantizeZoom fails, since it writes its outputs
    // only on success.
    double ipp = FallbackInchesPerPixel;
    double used = FallbackZoom;
    if (!QuantizeZoom(zoom, PixelsPerInch, Doc().settings().CellWidth, &ipp, &used)) {
        ipp = FallbackInchesPerPixel;
        used = FallbackZoom;
    }
    // A centre that is not finite, for example from a damaged snapshot, falls back to the middle
    // of the paper.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = Doc().settings().PaperWidth / 2;
        y = Doc().settings().PaperHeight / 2;
    }
    Zoom = used;
    Doc().view().InchesPerPixel = ipp;
    Doc().view().ViewCenterX = x;
    Doc().view().ViewCenterY = y;
    // The visible page rectangle is the viewport's size in inches, centred on the view centre.
    // Example: 800 px at 0.02 in per pixel is 16 in wide, which spans x - 8 to x + 8.
    const double halfWidth = ViewPort->width() * ipp / 2;
    const double halfHeight = ViewPort->height() * ipp / 2;
    Doc().view().ViewPageRect = {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};

    // Grid lines are never thinner than one pixel, however far the view is zoomed out.
    Doc().view().GridLinePixelWidth = std::max(1, RoundToPixel(Doc().settings().GridLineThickness / ipp));
    const double cellPixels = std::min(Doc().settings().CellWidth, Doc().settings().CellHeight) / ipp;
    const double solutionPixels = std::min(GetCellWidth(), GetCellHeight()) / ipp;
    // Each text height is a percentage of the cell's size in pixels. Example: a 12 px puzzle cell
    // with CellNumberPercent 30 gives 3.6 px before RoundToPixel. Solution heights use the
    // solution grid's cell size from GetCellWidth and GetCellHeight.
    WindowView().ViewMetrics.PuzzleNumberPixelHeight =
        RoundToPixel(cellPixels * Doc().settings().CellNumberPercent / 100);
    WindowView().ViewMetrics.PencilLetterPixelHeight =
        RoundToPixel(cellPixels * Doc().prefs().PencilSize / 100);
    WindowView().ViewMetrics.SolutionLetterPixelHeight =
        RoundToPixel(solutionPixels * Doc().settings().CellLetterPercent / 100);
    WindowView().ViewMetrics.SolutionNumberPixelHeight =
        RoundToPixel(solutionPixels * Doc().settings().CellNumberPercent / 100);

    // The sheets the grid spans; the grid page shows all of them.
    ComputeGridTiles();
    const double printableWidth = PrintableWidth();
    const double printableHeight = PrintableHeight();
    TPageRect all = Doc().page().PageRect;
    // On the grid page, the page area grows to hold every grid tile plus the margins, so the
    // scroll bars can reach a grid that spans several sheets.
    if (Doc().view().CurrentPage == Doc().settings().PuzzlePage) {
        all.Right = std::max(Doc().settings().PaperWidth,
                             PageRightMarginSum() + Doc().page().GridTileColumns * printableWidth);
        all.Bottom = std::max(Doc().settings().PaperHeight,
                              PageBottomMarginSum() + Doc().page().GridTileRows * printableHeight);
    }
    // m_allPagesRect is the area the scroll bars range over. The scroll handlers map a bar
    // position back through its Left and Top.
    m_allPagesRect = all;
    WindowView().ViewMetrics.AllPagesPixelRect = PageRectToPixels(all);
}

// Picks a zoom and centre for a view mode, then passes them through SetZoomAndCentre, which snaps
// the zoom to a whole-pixel cell size.
void TMainFm::FitViewGeometry(int mode)
{
    // The grids stand where the page model puts them.
    UpdateGridPosition();
    const double width = ViewPort->width();
    const double height = ViewPort->height();
    const bool empty = width <= 0 || height <= 0 || !finitePositive(PixelsPerInch);
    // The larger of the two inches-per-pixel values makes the rectangle fit both ways. Since zoom
    // = 100 / (ppi × ipp), a factor of 90 makes the rectangle fill about 90% of the view in its
    // tighter direction.
    auto fitRect = [&](const TPageRect &r, double factor) {
        const double ipp = std::max((r.Bottom - r.Top) / height, (r.Right - r.Left) / width);
        const double zoom = empty || !finitePositive(ipp) ? FallbackZoom : factor / (PixelsPerInch * ipp);
        SetZoomAndCentre(zoom, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    switch (mode) {
    case vmWholePage: fitRect(Doc().page().PageRect, 90); break;
    case vmPageWidth: {
        const double ipp = Doc().settings().PaperWidth / width;
        const double zoom = empty || !finitePositive(ipp) ? FallbackZoom : 90 / (PixelsPerInch * ipp);
        // The first call only sets the scale. The next call uses that scale to place the centre
        // half a view-height down, so the page's top edge sits at the top of the view. Example:
        // 600 px at 0.02 in per pixel puts the centre at y = 6 in.
        SetZoomAndCentre(zoom, Doc().settings().PaperWidth / 2, 0);
        // The top of the page at the top of the view.
        SetZoomAndCentre(Zoom, Doc().settings().PaperWidth / 2,
                         empty ? Doc().settings().PaperHeight / 2 : height * Doc().view().InchesPerPixel / 2);
        break;
    }
    case vmPenciled: {
        const TPageRect first = CellPageRect(1, 1);
        const TPageRect last = CellPageRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
        fitRect({first.Left, first.Top, last.Right, last.Bottom}, 88);
        break;
    }
    case vmClues: {
        // The clue area of the clues' page: its boxes that hold lines (the page without any).
        const int page = CluesViewPage();
        TPageRect area = Doc().page().PageRect;
        bool any = false;
        const TPageComposition &pc = PageModel().composition();
        // Only boxes whose line map entry is positive count. If no box qualifies, or the boxes are
        // not ready or the page number is outside 1 to MaxLayoutPages, the whole page rectangle is
        // shown.
        if (pc.ClueBoxesReady && page >= 1 && page <= MaxLayoutPages)
            for (int j = 1; j <= pc.ClueBoxCount[page]; ++j) {
                if (pc.LineMap[page][j] <= 0)
                    continue;
                if (!any)
                    area = pc.ClueBoxes[page][j];
                else
                    MergeBounds(area, pc.ClueBoxes[page][j]);
                any = true;
            }
        fitRect(area, 88);
        break;
    }
    case vmSolution: {
        const TPageRect first = CellPageRectFor(1, 1);
        const TPageRect last = CellPageRectFor(Doc().puzzle().Columns, Doc().puzzle().Rows);
        fitRect({first.Left, first.Top, last.Right, last.Bottom}, 88);
        break;
    }
    // The custom view restores the zoom and centre that FreeZoom or a scroll last recorded.
    default: SetZoomAndCentre(CustomZoom, CustomCenterX, CustomCenterY); break;
    }
}

// Every free zoom turns the view into the custom view. The Custom tab is added once, by rebuilding
// the tabs. The mode is set at level 0, so no refit overrides the zoom asked for, and the snapped
// result is stored back for later refits.
void TMainFm::FreeZoom(double zoom, double x, double y)
{
    CustomPage = Doc().view().CurrentPage;
    if (!CustomViewExists) {
        CustomViewExists = true;
        SetPageCount(Doc().page().PageCount, 2);
    }
    if (ViewTabCaption() != QLatin1String("Custom"))
        SelectViewTab(QStringLiteral("Custom"));
    SetViewMode(vmCustom, 0);
    SetZoomAndCentre(zoom, x, y);
    CustomZoom = Zoom;
    CustomCenterX = Doc().view().ViewCenterX;
    CustomCenterY = Doc().view().ViewCenterY;
}

// ---- Modes, tabs and menu ---------------------------------------------------------------------------

void TMainFm::SetViewMode(int mode, int how)
{
    Doc().view().View = mode;
    // Whole-page mode checks the menu entry of the current page only. mViewPage has nine entries,
    // for pages 1 to 9.
    for (int i = 0; i < 9; ++i)
        mViewPage[i]->setChecked(mode == vmWholePage && Doc().view().CurrentPage == i + 1);
    mViewPageWidth->setChecked(mode == vmPageWidth);
    mViewPuzzle->setChecked(mode == vmPenciled);
    mViewClues->setChecked(mode == vmClues);
    mViewSolution->setChecked(mode == vmSolution);
    mViewCustom->setChecked(mode == vmCustom);
    // Level 0 only updates the menu checks, level 1 also refits the geometry, and level 2 also
    // selects the matching tab and schedules a full repaint.
    if (how < 1)
        return;
    FitViewGeometry(mode);
    if (how < 2)
        return;
    // Captions are looked up by the mode's value, so this table's order must follow the mode
    // constants. Whole-page and page-width modes, and any mode past vmCustom, select the current
    // page's tab.
    static const char *const tabs[] = {nullptr, nullptr, "Penciled", "Clues", "Solution", "Custom"};
    SelectViewTab(mode <= vmPageWidth || mode > vmCustom
                      ? QStringLiteral("Page %1").arg(Doc().view().CurrentPage)
                      : QString::fromLatin1(tabs[mode]));
    TRVInvalidateDisplay();
    InvalidateView();
}

void TMainFm::RedrawView() { SetViewMode(Doc().view().View, 2); }

void TMainFm::ShowPenciledView()
{
    SetCurrentPage(Doc().settings().PuzzlePage);
    SetViewMode(vmPenciled, 2);
}

void TMainFm::ShowCluesView()
{
    SetCurrentPage(CluesViewPage());
    SetViewMode(vmClues, 2);
}

void TMainFm::ShowSolutionView()
{
    SetCurrentPage(Doc().page().SolutionPage);
    SetViewMode(vmSolution, 2);
}

void TMainFm::ShowCustomView()
{
    SetCurrentPage(CustomPage);
    SetViewMode(vmCustom, 2);
}

int TMainFm::CluesViewPage() const
{
    // Clues sit on page 2 only when they are printed separately and the grid is on page 1;
    // otherwise they are on page 1.
    return Doc().settings().SeparateClues && Doc().settings().PuzzlePage == 1 ? 2 : 1;
}

QString TMainFm::ViewTabCaption() const
{
    const int i = ViewTabCtl->currentIndex();
    return i < 0 ? QString() : ViewTabCtl->tabText(i);
}

bool TMainFm::IsPenciledViewActive() const { return ViewTabCaption().contains(QLatin1String("Penciled")); }

bool TMainFm::SelectViewTab(const QString &text)
{
    // Captions match by prefix, and the first match wins. With no match, tab 0 is selected. The
    // result is true in every case.
    int found = 0;
    for (int i = 0; i < ViewTabCtl->count(); ++i)
        if (ViewTabCtl->tabText(i).startsWith(text)) {
            found = i;
            break;
        }
    // Blocking the tab bar's signals keeps currentChanged from running ViewTabCtlChange during a
    // programmatic selection.
    const QSignalBlocker quiet(ViewTabCtl);
    ViewTabCtl->setCurrentIndex(found);
    return true;
}

// The change handler is called directly, so the view is rebuilt even when the tab was already
// selected.
void TMainFm::ShowViewTab(const QString &text)
{
    SelectViewTab(text);
    ViewTabCtlChange();
}

void TMainFm::ShowViewTabIfOther(const QString &text)
{
    // Outside the custom view, only the penciled caption or a page caption can switch the view,
    // and only when the current page differs. Any other caption is ignored. In the custom view,
    // any different caption switches.
    const QString current = ViewTabCaption();
    if (current != QLatin1String("Custom")) {
        if (text == penciledCaption()) {
            if (Doc().view().CurrentPage != Doc().settings().PuzzlePage)
                ShowViewTab(text);
            return;
        }
        for (int n = 1; n <= 9; ++n)
            if (text == QStringLiteral("Page %1").arg(n)) {
                if (Doc().view().CurrentPage != n)
                    ShowViewTab(text);
                return;
            }
        return;
    }
    if (current != text)
        ShowViewTab(text);
}

void TMainFm::ViewTabCtlChanging(int)
{
    TakeCheckPoint(TCheckPointKind::ViewTab, QStringLiteral("view tab change"));
}

void TMainFm::ViewTabCtlChange()
{
    const QString caption = ViewTabCaption();
    if (caption.startsWith(QLatin1String("Page"))) {
        bool ok = false;
        // This takes the number after "Page ": "Page 3" gives 3. A missing or non-positive number
        // gives page 1, and the page is capped at the page count.
        int page = caption.mid(5, 9).trimmed().toInt(&ok);
        if (!ok || page < 1)
            page = 1;
        SetCurrentPage(std::min(page, Doc().page().PageCount));
        SetViewMode(vmWholePage, 2);
    } else if (caption.contains(penciledCaption())) {
        ShowPenciledView();
    } else if (caption.contains(QLatin1String("Clues"))) {
        ShowCluesView();
    } else if (caption.contains(QLatin1String("Solution"))) {
        ShowSolutionView();
    } else if (caption.contains(QLatin1String("Custom"))) {
        ShowCustomView();
    }
}

// The solution always goes on the last page. Level 0 only stores the count, level 1 rebuilds the
// menu and tabs only when the count changed, and level 2 always rebuilds them.
void TMainFm::SetPageCount(int count, int how)
{
    const bool changed = count != Doc().page().PageCount;
    Doc().page().PageCount = Doc().page().SolutionPage = count;
    if (how == 0 || (how == 1 && !changed))
        return;
    // Menu entry 0, for page 1, always stays visible; entries 1 to 8 appear for pages 2 up to the
    // count.
    for (int i = 1; i < 9; ++i)
        mViewPage[i]->setVisible(i < count);
    mViewCustom->setVisible(CustomViewExists);
    const QString current = ViewTabCaption();
    const QSignalBlocker quiet(ViewTabCtl);
    while (ViewTabCtl->count() > 0)
        ViewTabCtl->removeTab(0);
    for (int n = 1; n <= count; ++n)
        ViewTabCtl->addTab(QStringLiteral("Page %1").arg(n));
    for (const QString &caption : {penciledCaption(), QStringLiteral("Clues"), QStringLiteral("Solution")})
        ViewTabCtl->addTab(caption);
    if (CustomViewExists)
        ViewTabCtl->addTab(QStringLiteral("Custom"));
    // The previously selected caption is reselected by exact text. If it no longer exists, for
    // example a page tab past a new, smaller count, the first tab is selected. The signals stay
    // blocked until the method returns.
    int keep = 0;
    for (int i = 0; i < ViewTabCtl->count(); ++i)
        if (ViewTabCtl->tabText(i) == current)
            keep = i;
    ViewTabCtl->setCurrentIndex(keep);
}

void TMainFm::SetCurrentPage(int page) { ::SetCurrentPage(page); }

// Removing the accelerator marks makes the menu text match a tab caption.
void TMainFm::mViewPageAnyClick(QAction *item) { ShowViewTab(item->text().remove(QLatin1Char('&'))); }

void TMainFm::mViewPuzzleClick() { ShowViewTab(penciledCaption()); }
void TMainFm::mViewCluesClick() { ShowViewTab(QStringLiteral("Clues")); }
void TMainFm::mViewSolutionClick() { ShowViewTab(QStringLiteral("Solution")); }
void TMainFm::mViewCustomClick() { ShowViewTab(QStringLiteral("Custom")); }

void TMainFm::mViewZoomInClick()
{
    // Zooming in and out keeps the visible centre. The asked zoom, 1.5 or 0.667 times the current
    // one, is then snapped up to the next whole-pixel step.
    FreeZoom(Zoom * 1.5, (Doc().view().ViewPageRect.Left + Doc().view().ViewPageRect.Right) / 2,
             (Doc().view().ViewPageRect.Top + Doc().view().ViewPageRect.Bottom) / 2);
    TRVInvalidateDisplay();
    InvalidateView();
}

void TMainFm::mViewZoomOutClick()
{
    FreeZoom(Zoom * 0.667, (Doc().view().ViewPageRect.Left + Doc().view().ViewPageRect.Right) / 2,
             (Doc().view().ViewPageRect.Top + Doc().view().ViewPageRect.Bottom) / 2);
    TRVInvalidateDisplay();
    InvalidateView();
}

// Works like the page-width mode but goes through FreeZoom, so the result becomes the custom view.
// The second FreeZoom moves the top of the paper to the top of the view at the scale the first one
// set.
void TMainFm::mViewPageWidthClick()
{
    const double width = ViewPort->width();
    const double height = ViewPort->height();
    double zoom = FallbackZoom;
    double ipp = FallbackInchesPerPixel;
    if (width > 0 && height > 0 && finitePositive(Doc().settings().PaperWidth / width) &&
        finitePositive(PixelsPerInch)) {
        ipp = Doc().settings().PaperWidth / width;
        zoom = 90 / (PixelsPerInch * ipp);
    }
    FreeZoom(zoom, Doc().settings().PaperWidth / 2, Doc().settings().PaperHeight / 2);
    const double top =
        width > 0 && height > 0 ? height * Doc().view().InchesPerPixel / 2 : Doc().settings().PaperHeight / 2;
    FreeZoom(Zoom, Doc().settings().PaperWidth / 2, top);
    TRVInvalidateDisplay();
    InvalidateView();
}

// ---- Scroll bars ----------------------------------------------------------------------------------

void TMainFm::SetScrollBars()
{
    // A position is the view centre's distance in pixels from the page area's left or top edge.
    const TPageRect &all = m_allPagesRect;
    // Signals are blocked so that setting the range and value does not call the value handlers,
    // which would write the centre back.
    const QSignalBlocker quietH(ViewPortHorzScrollbar);
    const QSignalBlocker quietV(ViewPortVertScrollbar);
    // Ranges are the page area in pixels, and the value is the view centre's offset. Example: an
    // 8.5 in area at 0.02 in per pixel gives range 0 to 425, and a centre at 4.25 in gives about
    // 213.
    const int width = std::max(0, RoundToPixel((all.Right - all.Left) / Doc().view().InchesPerPixel));
    const int height = std::max(0, RoundToPixel((all.Bottom - all.Top) / Doc().view().InchesPerPixel));
    ViewPortHorzScrollbar->setRange(0, width);
    ViewPortHorzScrollbar->setPageStep(std::max(1, ViewPort->width()));
    ViewPortHorzScrollbar->setSingleStep(std::max(1, width / 40));
    ViewPortHorzScrollbar->setValue(
        RoundToPixel((Doc().view().ViewCenterX - all.Left) / Doc().view().InchesPerPixel));
    ViewPortVertScrollbar->setRange(0, height);
    ViewPortVertScrollbar->setPageStep(std::max(1, ViewPort->height()));
    ViewPortVertScrollbar->setSingleStep(std::max(1, height / 40));
    ViewPortVertScrollbar->setValue(
        RoundToPixel((Doc().view().ViewCenterY - all.Top) / Doc().view().InchesPerPixel));
}

void TMainFm::ViewPortScroll(int action)
{
    // Any user scroll makes the current page and zoom the custom view. The mode is set at level 0,
    // so no refit moves the view.
    if (action == QAbstractSlider::SliderNoAction)
        return;
    // A scroll by the user is a view of its own: the custom view, at the same zoom.
    TakeCheckPoint(TCheckPointKind::Scroll, QStringLiteral("scroll"));
    CustomPage = Doc().view().CurrentPage;
    if (!CustomViewExists) {
        CustomViewExists = true;
        SetPageCount(Doc().page().PageCount, 2);
    }
    if (ViewTabCaption() != QLatin1String("Custom")) {
        SelectViewTab(QStringLiteral("Custom"));
        SetViewMode(vmCustom, 0);
    }
    // The centre copied here is the one from before the scroll. The valueChanged handler that
    // follows updates CustomCenterX and CustomCenterY, since the mode is now custom.
    CustomZoom = Zoom;
    CustomCenterX = Doc().view().ViewCenterX;
    CustomCenterY = Doc().view().ViewCenterY;
}

void TMainFm::ViewPortHorzScrollbarChange(int position)
{
    // When the page area fits in the view, the range is empty and the centre is left alone.
    if (ViewPortHorzScrollbar->maximum() <= ViewPortHorzScrollbar->minimum())
        return;
    Doc().view().ViewCenterX = m_allPagesRect.Left + position * Doc().view().InchesPerPixel;
    if (Doc().view().View == vmCustom)
        CustomCenterX = Doc().view().ViewCenterX;
    InvalidateView();
}

void TMainFm::ViewPortVertScrollbarChange(int position)
{
    if (ViewPortVertScrollbar->maximum() <= ViewPortVertScrollbar->minimum())
        return;
    Doc().view().ViewCenterY = m_allPagesRect.Top + position * Doc().view().InchesPerPixel;
    if (Doc().view().View == vmCustom)
        CustomCenterY = Doc().view().ViewCenterY;
    InvalidateView();
}

// ---- Compose --------------------------------------------------------------------------------------

void TMainFm::InvalidateView()
{
    // A full compose happens only in ViewPortPaint. The pending flag also makes RepaintClues and
    // FlushCellPaints skip their partial paints.
    m_composePending = true;
    if (ViewPort)
        ViewPort->update();
}

void TMainFm::ViewPortResized() { InvalidateView(); }

void TMainFm::ViewPortPaint()
{
    // The compose does not re-enter itself and waits while the grid is updating or an automatic
    // layout is pending. In that case the pending flag stays set.
    if (Doc().status().GridUpdating || Doc().status().AutoLayoutPending || m_composing)
        return;
    m_composing = true;
    m_composePending = false;
    FitViewGeometry(Doc().view().View);
    if (isVisible() && !Doc().status().AutoLayoutPending)
        SetScrollBars();

    // The bitmap is at least 1×1 and is reallocated only when the viewport's size changes.
    const QSize size(std::max(1, ViewPort->width()), std::max(1, ViewPort->height()));
    if (m_workBitmap.size() != size)
        m_workBitmap = QImage(size, QImage::Format_RGB32);
    // The full compose repaints every cell: nothing is left to flush.
    std::fill(m_cellMarks.begin(), m_cellMarks.end(), 0);
    // An untouched freeform grid shows help text in place of its cells, credits and clues, and
    // grid editing is disabled until the grid changes.
    const bool untouched = IsUntouchedFreeformGrid();
    {
        QPainter canvas(&m_workBitmap);
        canvas.setRenderHint(QPainter::TextAntialiasing);
        VP_BeginPaint(canvas, QRect(QPoint(0, 0), size));
        VP_UpdatePageCursor();
        if (PageRuleA(Doc().view().CurrentPage))
            VP_DrawPageBorders(canvas);
        if (PageRuleB(Doc().view().CurrentPage))
            VP_DrawTitles(canvas);
        // Drawing order matters: page borders, titles and the worksheet line come first, then the
        // cells and credits, with the clues last so they paint over the page.
        if (Doc().view().CurrentPage == Doc().settings().PuzzlePage)
            VP_DrawWorksheetLine(canvas);
        VP_DrawSolutionHeader(canvas);
        TRVInvalidateDisplay();
        if (untouched) {
            VP_DrawFreeformHelp(canvas);
        } else {
            DrawAllCells(canvas);
            VP_DrawCreditsLine(canvas);
        }
        if (!untouched)
            VP_DrawAllClues(canvas);
    }
    ViewPort->update();

    if (mGridEditing)
        mGridEditing->setEnabled(!untouched);
    m_composing = false;
    // The cursor and layout messages follow the compose, once the geometry they read is current.
    VPKeyCursorUpdate();
    ShowLayoutMessagesLater();
}

// ---- Cells ----------------------------------------------------------------------------------------

bool TMainFm::IsGridAllOpen() const
{
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (cellCode(c, r) != TRV_EMPTY)
                return false;
    return true;
}

// True only for the loose layout at 15 × 15 with every cell still empty.
bool TMainFm::IsUntouchedFreeformGrid() const
{
    return LooseRB->isChecked() && Doc().puzzle().Columns == 15 && Doc().puzzle().Rows == 15 &&
           IsGridAllOpen();
}

bool TMainFm::IsIsolatedRemovedCell(int column, int row) const
{
    // A removed cell counts as isolated only when the removed colour equals the page colour, so it
    // would otherwise be invisible. It must also lie off the grid's border and have no removed
    // cell directly beside it. Such a cell is drawn in silver.
    if (Doc().settings().RemovedCellColor != Doc().prefs().PageColor || !isRemoved(column, row))
        return false;
    if (column <= 1 || column >= Doc().puzzle().Columns || row <= 1 || row >= Doc().puzzle().Rows)
        return false;
    return !isRemoved(column - 1, row) && !isRemoved(column + 1, row) && !isRemoved(column, row - 1) &&
           !isRemoved(column, row + 1);
}

void TMainFm::DrawAllCells(QPainter &canvas)
{
    int open = 0;
    int lettered = 0;
    // Draws the removed cells of one row; rows past the last are ignored.
    auto drawRemovedOfRow = [&](int row) {
        if (row > Doc().puzzle().Rows)
            return;
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (isRemoved(c, row))
                DrawCell(canvas, c, row);
    };
    // Removed cells first, so the frames of the cells around them are drawn over theirs.
    drawRemovedOfRow(1);
    // Removed cells of row r + 1 are drawn before the other cells of row r. Frames extend one
    // pixel right and below, so the next open cell's frame covers the shared edge.
    for (int r = 1; r <= Doc().puzzle().Rows; ++r) {
        drawRemovedOfRow(r + 1);
        for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
            const char code = cellCode(c, r);
            if (code == TRV_REMOVED)
                continue;
            DrawCell(canvas, c, r);
            if (code == TRV_EMPTY)
                ++open;
            else if (code != TRV_BLOCK && code != TRV_EDGE)
                ++lettered;
        }
    }
    // Open cells are counted as empty codes, and lettered cells as any code other than empty,
    // block, edge or removed.
    FewerOpenCellsThanLetters = open < lettered;
}

void TMainFm::DrawCell(QPainter &canvas, int column, int row)
{
    if (column < 1 || column > Doc().puzzle().Columns || row < 1 || row > Doc().puzzle().Rows ||
        Doc().status().GridUpdating)
        return;
    DrawCellColor(canvas, column, row);
    VP_DrawCell(canvas, column, row);
    ++CellPaints;
}

// This overload only marks the cell. The painting happens in FlushCellPaints, once per cell.
void TMainFm::DrawCell(int column, int row) { MarkCell(column, row, MarkWholeCell); }

void TMainFm::DrawCellColor(QPainter &canvas, int column, int row)
{
    // Only the grid page and the solution page show cells. The grid page wins when both numbers
    // are the same.
    const bool gridPage = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    const bool solutionPage = !gridPage && Doc().view().CurrentPage == Doc().page().SolutionPage;
    if ((!gridPage && !solutionPage) || Doc().status().GridUpdating)
        return;
    const TPixelRect cell = gridPage ? CellPixelRect(column, row) : CellPixelRectFor(column, row);
    const TColor blockColour = gridPage ? Doc().settings().clPuzzleGrid : Doc().settings().clSolutionGrid;
    const char code = cellCode(column, row);
    bool isolated = false;
    TColor colour = Doc().prefs().PageColor;
    switch (code) {
    case TRV_BLOCK: colour = blockColour; break;
    case TRV_EDGE: colour = 0x008000; break;
    case TRV_REMOVED:
        isolated = IsIsolatedRemovedCell(column, row);
        colour = isolated ? Silver : Doc().settings().RemovedCellColor;
        break;
    default: {
        // Later tests override earlier ones: hot-spot level, then two-letter highlight, then
        // uncrossed, then stuck area, and stuck cell last.
        if (ShowHotSpotsCB->isChecked()) {
            static constexpr TColor levels[5] = {0, 0xA7FFFF, 0x00FFFF, 0xFF00FF, 0x0000FF};
            const int level = TRVGetDifficulty(column, row);
            if (level >= 1 && level <= 4)
                colour = levels[level];
        }
        const int shade = TRVShadeCell(column, row);
        if ((shade & TRV_SHADE_TWO_LETTER) && CheckBoxTwoLetter->isChecked())
            colour = WindowView().HighlightColor;
        if ((shade & TRV_SHADE_UNCROSSED) && CheckBoxUncrossed->isChecked())
            colour = 0x00FF00;
        if (shade & TRV_SHADE_STUCK_AREA)
            colour = 0x00FFFF;
        if (shade & TRV_SHADE_STUCK_CELL)
            colour = 0x0000FF;
        break;
    }
    }
    // Blocks and removed cells keep their colour as it is; other cells pass it through
    // ViewCellColor.
    const bool solid = code == TRV_BLOCK || code == TRV_REMOVED;
    const TColor brush = solid ? colour : ViewCellColor(colour);
    // An isolated cell already shown in this colour is skipped, so RedrawCellArea's flood does not
    // repaint it again.
    if (isolated && TRVGetCellDispColor(column, row) == colour)
        return;
    TColor pen = code == TRV_REMOVED ? Doc().settings().RemovedCellColor : blockColour;
    // The pen is blended with the fill by the line width in pixels; blocks keep the plain block
    // colour as their pen.
    if (code != TRV_BLOCK)
        pen = BlendColor(pen, brush, Doc().settings().GridLineThickness / Doc().view().InchesPerPixel);

    // The frame is one pixel larger to the right and below, so neighbours share their lines.
    QRect frame = toQRect(cell);
    // Example: pixel cell 10 to 22 gives QRect 10 to 21, grown to 10 to 22. With w = 1, the inner
    // fill covers 11 to 21.
    if (!frame.isEmpty())
        frame.adjust(0, 0, 1, 1);
    const int w = std::max(1, Doc().view().GridLinePixelWidth);
    canvas.fillRect(frame, ColorFromWin(pen));
    canvas.fillRect(frame.adjusted(w, w, -w, -w), ColorFromWin(brush));
    // The engine's record of what is shown is reset: the fill wipes any letter and number, and
    // VP_DrawCell paints them afterwards.
    TRVSetCellDisp(column, row, 1);
    TRVSetCellDispColor(column, row, colour);
    TRVSetCellDispLetter(column, row, ' ');
    TRVSetCellDispNumber(column, row, 0);
    // A level is shown only with the hot spots; remembering a hidden one would keep the engine
    // from repainting its cell when they are turned on.
    TRVSetCellDispDiff(column, row, ShowHotSpotsCB->isChecked() ? TRVGetDifficulty(column, row) : 0);
}

void TMainFm::RedrawCells(int filter)
{
    if (Doc().status().GridUpdating)
        return;
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
            const bool removed = isRemoved(c, r);
            const TColor shown = TRVGetCellDispColor(c, r);
            bool draw = false;
            // Filter 5 takes cells shown in a colour other than the page colour, the highlight or
            // the uncrossed colour. Filter 6 takes stuck cells not yet shown in a stuck colour,
            // and 7 those shown in one. Filters 8 and 9 redraw the areas of isolated removed
            // cells. Any other value redraws every cell that is not removed.
            switch (filter) {
            case 5:
                draw = !removed && shown != Doc().prefs().PageColor && shown != WindowView().HighlightColor &&
                       shown != 0x00FF00;
                break;
            case 6:
                draw = !removed && (TRVShadeCell(c, r) & (TRV_SHADE_STUCK_CELL | TRV_SHADE_STUCK_AREA)) &&
                       shown != 0x0000FF && shown != 0x00FFFF;
                break;
            case 7: draw = !removed && (shown == 0x0000FF || shown == 0x00FFFF); break;
            case 8:
            case 9:
                if (IsIsolatedRemovedCell(c, r))
                    RedrawCellArea(c, r);
                break;
            default: draw = !removed; break;
            }
            if (draw)
                DrawCell(c, r);
        }
}

void TMainFm::RedrawCellArea(int column, int row)
{
    if (column < 1 || column > Doc().puzzle().Columns || row < 1 || row > Doc().puzzle().Rows)
        return;
    const size_t cells = static_cast<size_t>(Doc().puzzle().Columns) * Doc().puzzle().Rows;
    // Only the outermost call starts a new generation, so the visited array is not cleared for
    // each area. The array is reallocated whenever the grid's size changes.
    if (m_areaDepth == 0) {
        if (m_areaVisited.size() != cells)
            m_areaVisited.assign(cells, 0);
        // When the counter wraps to 0, old marks could match again, so the array is cleared and
        // the count starts at 1.
        if (++m_areaGeneration == 0) {
            std::fill(m_areaVisited.begin(), m_areaVisited.end(), 0);
            m_areaGeneration = 1;
        }
    }
    ++m_areaDepth;
    MarkCellArea(column, row);
    --m_areaDepth;
}

void TMainFm::MarkCellArea(int c, int r)
{
    auto inside = [](int x, int y) {
        return x >= 1 && x <= Doc().puzzle().Columns && y >= 1 && y <= Doc().puzzle().Rows;
    };
    if (!inside(c, r))
        return;
    unsigned &visited = m_areaVisited[static_cast<size_t>(r - 1) * Doc().puzzle().Columns + (c - 1)];
    if (visited == m_areaGeneration)
        return; // two silver neighbours would otherwise redraw each other without end
    visited = m_areaGeneration;
    static const int direct[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // The flood spreads to direct neighbours shown in silver or isolated, then marks this cell and
    // its surroundings.
    for (const auto &d : direct) {
        const int x = c + d[0], y = r + d[1];
        if (inside(x, y) && (TRVGetCellDispColor(x, y) == Silver || IsIsolatedRemovedCell(x, y)))
            MarkCellArea(x, y);
    }
    DrawCell(c, r);
    // Cells in the 3×3 ring are redrawn unless removed. A removed cell is redrawn only if it is a
    // direct neighbour and isolated.
    for (int y = r - 1; y <= r + 1; ++y)
        for (int x = c - 1; x <= c + 1; ++x) {
            if (!inside(x, y) || (x == c && y == r))
                continue;
            if (!isRemoved(x, y) || ((x == c || y == r) && IsIsolatedRemovedCell(x, y)))
                DrawCell(x, y);
        }
    // Cells two steps away in a straight line are redrawn too, unless they are removed.
    static const int far[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
    for (const auto &d : far) {
        const int x = c + d[0], y = r + d[1];
        if (inside(x, y) && !isRemoved(x, y))
            DrawCell(x, y);
    }
}

// ---- Deferred cell paints -----------------------------------------------------------------------

void TMainFm::MarkCell(int column, int row, unsigned char kind)
{
    // The engine reports cells by the hundred thousand during a build: a mark must cost next to
    // nothing, and the flush paints each marked cell once.
    if (column < 1 || column > Doc().puzzle().Columns || row < 1 || row > Doc().puzzle().Rows)
        return;
    // A change of grid size throws away all marks; the full compose that follows covers the new
    // grid.
    if (m_markColumns != Doc().puzzle().Columns || m_markRows != Doc().puzzle().Rows) {
        m_markColumns = Doc().puzzle().Columns;
        m_markRows = Doc().puzzle().Rows;
        m_cellMarks.assign(static_cast<size_t>(Doc().puzzle().Columns) * Doc().puzzle().Rows, 0);
    }
    m_cellMarks[static_cast<size_t>(row - 1) * Doc().puzzle().Columns + (column - 1)] |= kind;
    // Only one zero-delay flush is queued at a time, however many cells are marked before it runs.
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        QTimer::singleShot(0, this, &TMainFm::FlushCellPaints);
    }
}

void TMainFm::FlushCellPaints()
{
    m_flushScheduled = false;
    // Marks made for another grid size are not flushed.
    if (m_markColumns != Doc().puzzle().Columns || m_markRows != Doc().puzzle().Rows || m_cellMarks.empty())
        return;
    if (Doc().status().GridUpdating || m_workBitmap.isNull() || m_composePending) {
        // The next compose paints everything anyway.
        std::fill(m_cellMarks.begin(), m_cellMarks.end(), 0);
        return;
    }
    QRect dirty;
    QPainter canvas(&m_workBitmap);
    canvas.setRenderHint(QPainter::TextAntialiasing);
    // Removed cells first, as in a full compose.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
                unsigned char &mark =
                    m_cellMarks[static_cast<size_t>(r - 1) * Doc().puzzle().Columns + (c - 1)];
                // Pass 0 paints the marked removed cells, and pass 1 paints the rest, matching the
                // order of the full compose.
                if (!mark || isRemoved(c, r) != (pass == 0))
                    continue;
                if (mark & MarkWholeCell) {
                    DrawCell(canvas, c, r);
                } else {
                    VP_DrawCell(canvas, c, r);
                    ++CellPaints;
                }
                mark = 0;
                // The dirty area grows one pixel left and up and two pixels right and down, to
                // cover the shared frame line. Example: x 10 to 21 becomes 9 to 23.
                dirty |= CellRect(c, r).adjusted(-1, -1, 2, 2);
            }
    // The painter is ended before the viewport is asked to show the bitmap.
    canvas.end();
    if (!dirty.isEmpty())
        ViewPort->update(dirty);
}

QRect TMainFm::CellRect(int column, int row) const
{
    const bool solution = Doc().view().CurrentPage != Doc().settings().PuzzlePage &&
                          Doc().view().CurrentPage == Doc().page().SolutionPage;
    return toQRect(solution ? CellPixelRectFor(column, row) : CellPixelRect(column, row));
}

// The engine passes row before column, and each callback swaps them into column and row. All of
// them do nothing while the grid is updating or before the window exists.
void TMainFm::EngineRedrawCellCallback(int row, int column)
{
    if (Forms().MainFm && !Doc().status().GridUpdating)
        Forms().MainFm->RedrawCellArea(column, row);
}

void TMainFm::EngineDrawCellColorCallback(int row, int column)
{
    if (Forms().MainFm && !Doc().status().GridUpdating)
        Forms().MainFm->MarkCell(column, row, MarkWholeCell);
}

// Number paints need no separate mark; the letter and number are drawn together.
void TMainFm::EngineDrawCellNumberCallback(int, int) {}

void TMainFm::EngineDrawCellTextCallback(int row, int column)
{
    if (Forms().MainFm && !Doc().status().GridUpdating)
        Forms().MainFm->MarkCell(column, row, MarkLetter);
}

// ---- Connections ----------------------------------------------------------------------------------

void TMainFm::ConnectView()
{
    // A click on the tab bar takes a checkpoint, and every change of the selected tab, except the
    // blocked ones, rebuilds the view.
    connect(ViewTabCtl, &QTabBar::tabBarClicked, this, &TMainFm::ViewTabCtlChanging);
    connect(ViewTabCtl, &QTabBar::currentChanged, this, [this] { ViewTabCtlChange(); });
    // actionTriggered reports user scrolling and turns it into the custom view; valueChanged moves
    // the view centre.
    connect(ViewPortHorzScrollbar, &QScrollBar::actionTriggered, this, &TMainFm::ViewPortScroll);
    connect(ViewPortVertScrollbar, &QScrollBar::actionTriggered, this, &TMainFm::ViewPortScroll);
    connect(ViewPortHorzScrollbar, &QScrollBar::valueChanged, this, &TMainFm::ViewPortHorzScrollbarChange);
    connect(ViewPortVertScrollbar, &QScrollBar::valueChanged, this, &TMainFm::ViewPortVertScrollbarChange);
    connect(KeyCursorTimer, &QTimer::timeout, this, &TMainFm::KeyCursorTimerTimer);
}

// ---- Snapshots --------------------------------------------------------------------------------------

void TMainFm::InstallCheckPointHooks()
{
    TDocumentEvents &events = TDocumentEvents::Instance();
    // Before a snapshot is captured, the hint window's example list is put back.
    connect(
        &events, &TDocumentEvents::AboutToCapture, this,
        [this] {
            if (HintFm)
                HintFm->PutBackExampleList();
        },
        Qt::DirectConnection);
    CheckPointHooks.ViewTabCaption = [this] { return ViewTabCaption(); };
    // The hook reports both the current zoom and the custom zoom.
    CheckPointHooks.ViewScale = [this](double &zoom, double &scale) {
        zoom = Zoom;
        scale = CustomZoom;
    };
    connect(
        &events, &TDocumentEvents::SnapshotRead, this,
        [this](const TCheckPoint &snapshot) {
            // Index 1 of the snapshot's scale restores the custom zoom. Then the page, the mode at
            // full refit and the saved tab are restored, in that order.
            CustomZoom = snapshot.ViewScale[1];
            SetCurrentPage(snapshot.Page);
            SetViewMode(snapshot.ViewMode, 2);
            if (!snapshot.ViewTabCaption.isEmpty())
                ShowViewTab(snapshot.ViewTabCaption);
            InvalidateView();
        },
        Qt::DirectConnection);
}
