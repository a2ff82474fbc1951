// Chosen parts of one page as a picture for a file or the clipboard.
#include "pageparts.h"

#include "cluespg.h"
#include "cluestate.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "document.h"
#include "emfwriter.h"
#include "layoutsettings.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemodel.h"
#include "pagerules.h"
#include "printing.h"
#include "puzzleinfo.h"
#include "wysiwyg.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Resolution of the PNG copy: bounds 2 inches wide become 400 pixels.
constexpr double kPngPixelsPerInch = 200;

// Every part is drawn with GraphicProfile, so its font scale and optional items apply to both the
// EMF and the PNG.
const TOutputProfile &profile() { return GraphicProfile; }

// The same three tests PrintWordBank makes: the word bank's page, its checkbox ticked and mode 1.
// The bounds therefore never include a word bank that would not be drawn.
bool wordBankOn(int page)
{
    return page == Doc().settings().WordBankPage && Doc().controls().WordBankCB &&
           Doc().settings().WordBankMode == 1;
}

// The title and subtitle lines where the page model sets them.
void mergeTitles(TPartsBounds &bounds)
{
    for (const TTitleLine &line : ComposeTitleBlock().Lines)
        bounds.Merge(line.Rect);
}

void mergeGrid(TPartsBounds &bounds, bool solution)
{
    // The solution grid is measured with CellPageRectFor and the puzzle grid with CellPageRect.
    // The box runs from cell (1,1)'s top-left corner to the last cell's bottom-right corner.
    const TPageRect first = solution ? CellPageRectFor(1, 1) : CellPageRect(1, 1);
    const TPageRect last = solution ? CellPageRectFor(Doc().puzzle().Columns, Doc().puzzle().Rows)
                                    : CellPageRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
    TPageRect grid{first.Left, first.Top, last.Right, last.Bottom};
    bounds.Merge(grid);
    // A zero-width strip under the puzzle grid, 1.25 credits lines tall, so that the credits line
    // drawn by PrintCreditsLine falls inside: a 10 pt font adds 10/72 x 1.25, about 0.17 in.
    if (!solution && !Doc().settings().CreditsLine.isEmpty())
        bounds.Merge({grid.Left, grid.Bottom, grid.Left,
                      grid.Bottom + Doc().settings().CreditsFontSize / 72.0 * 1.25});
}

void mergeLine(TPartsBounds &bounds, int line, int page)
{
    int linePage = 0;
    TPageRect rect;
    // A line counts only when the clue flow placed it, and placed it on this page. Lines beyond
    // the last page have no placement and are left out.
    if (ClueFlow_GetPlacement(line, &linePage, &rect) && linePage == page)
        bounds.Merge(rect);
}

void mergeClues(TPartsBounds &bounds, int page)
{
    // The clue flow is brought up to date first, so that the placements match the current clues.
    ClueFlow_EnsureCurrent();
    mergeLine(bounds, 1, page);
    mergeLine(bounds, DownHeadingLine(), page);
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
        if (!grid)
            continue;
        for (int r = 1; r < grid->RowCount(); ++r) {
            // Column 3 holds the clue's first line number. A row without a positive number is not
            // placed and is skipped. Each of the clue's text lines takes the next line number.
            const int first = grid->Cell(3, r).toInt();
            if (first <= 0)
                continue;
            for (int i = 0; i < int(grid->Row(r).Lines.size()); ++i)
                mergeLine(bounds, first + i, page);
        }
    }
}

} // namespace

// The first rectangle becomes the bounds as it is, so the empty starting Rect is never merged in.
// Later rectangles widen the bounds through MergeBounds.
void TPartsBounds::Merge(const TPageRect &r)
{
    if (!Any) {
        Rect = r;
        Any = true;
        return;
    }
    MergeBounds(Rect, r);
}

// Each flag adds its area only under the same page tests that RenderPageParts uses to draw it. The
// solution flag has no page test in either function.
TPartsBounds PagePartsBounds(int page, int flags)
{
    TPartsBounds bounds;
    if ((flags & PartTitles) && PageRuleB(page))
        mergeTitles(bounds);
    if ((flags & PartGrid) && page == Doc().settings().PuzzlePage)
        mergeGrid(bounds, false);
    if (flags & PartClues)
        mergeClues(bounds, page);
    // The word bank's rect is extended at the bottom by one clue-text line (font size / 72 in). A
    // 12 pt font adds 1/6 in.
    if ((flags & PartWordBank) && wordBankOn(page))
        bounds.Merge(
            {PageModel().composition().WordBankRect.Left, PageModel().composition().WordBankRect.Top,
             PageModel().composition().WordBankRect.Right,
             PageModel().composition().WordBankRect.Bottom + Doc().settings().ClueTextFontSize / 72.0});
    if (flags & PartSolution)
        mergeGrid(bounds, true);
    return bounds;
}

// Draws the same parts, in the same order and with the same page tests, that PagePartsBounds
// measures.
void RenderPageParts(TAsCanvas &cv, int page, int flags)
{
    ClueFlow_EnsureCurrent();
    if ((flags & PartTitles) && PageRuleB(page))
        PrintTitles(cv, profile());
    if ((flags & PartGrid) && page == Doc().settings().PuzzlePage) {
        PrintGrid(cv, profile(), TGridPart::Puzzle);
        PrintCreditsLine(cv, profile());
    }
    if (flags & PartClues)
        PrintCluesOfPage(cv, profile(), page);
    if (flags & PartWordBank)
        PrintWordBank(cv, profile(), page);
    if (flags & PartSolution)
        PrintGrid(cv, profile(), TGridPart::Solution);
}

bool RenderPagePartsPicture(int page, int flags, TPagePartsPicture *picture)
{
    WYSIWYGChange();
    const TPartsBounds bounds = PagePartsBounds(page, flags);
    // With no chosen part on this page there is nothing to draw: false is returned and the picture
    // is left untouched.
    if (bounds.Empty())
        return false;
    const TPageRect &b = bounds.Rect;
    // Each side is at least 0.01 in, so the metafile never gets a zero size. abs keeps the size
    // positive for a reversed rect.
    const double width = std::max(0.01, std::abs(b.Right - b.Left));
    const double height = std::max(0.01, std::abs(b.Bottom - b.Top));
    {
        // Inside this block the metafile is sized to the bounds, and the canvas is zoomed to b, so
        // that the parts fill the picture.
        TEmfDevice metafile(width, height);
        QPainter painter(&metafile);
        TAsCanvas cv;
        cv.SetTargetMetafile(&painter, &metafile);
        cv.ZoomToPlacement(0, b);
        RenderPageParts(cv, page, flags);
        // The painter is ended before the bytes are read, so the metafile holds the whole drawing.
        painter.end();
        picture->Emf = metafile.Bytes();
    }
    TAsCanvas cv;
    // The first value is height x 200 and the second is width x 200, each at least 1. Bounds 2 in
    // wide and 3 in high give 600 and 400.
    cv.SetTarget({std::max(1, int(std::lround(height * kPngPixelsPerInch))),
                  std::max(1, int(std::lround(width * kPngPixelsPerInch)))});
    cv.ZoomToPlacement(0, b);
    RenderPageParts(cv, page, flags);
    // A canvas without a bitmap leaves the PNG as a null image.
    picture->Png = cv.Bitmap() ? cv.Bitmap()->copy() : QImage();
    // Success depends on the EMF alone; an empty PNG still returns true.
    return !picture->Emf.isEmpty();
}

bool CopyPagePartsToClipboard(int page, int flags)
{
    TPagePartsPicture picture;
    if (!RenderPagePartsPicture(page, flags, &picture))
        return false;
    CopyMetafileToClipboard(picture);
    return true;
}

void CopyMetafileToClipboard(const TPagePartsPicture &picture)
{
    // Qt's clipboard takes ownership of the QMimeData passed to setMimeData.
    auto *data = new QMimeData;
    // The same EMF bytes go under two format names, and the PNG goes in as image data, so a reader
    // can take whichever format it knows.
    data->setData(QStringLiteral("image/emf"), picture.Emf);
    data->setData(QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\""),
                  picture.Emf);
    data->setImageData(picture.Png);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString MetafileFileName(const QString &chosen)
{
    // ".EMF" is added only when the name has no suffix and no dot. "puzzle" becomes "puzzle.EMF",
    // while "puzzle.wmf" and "puzzle." stay as they are.
    return QFileInfo(chosen).suffix().isEmpty() && !QFileInfo(chosen).fileName().contains(QLatin1Char('.'))
               ? chosen + QStringLiteral(".EMF")
               : chosen;
}

bool SaveMetafile(const TPagePartsPicture &picture, const QString &fileName, QString *error)
{
    // Returns the result of Cp1252::writeFileSafely; any error text is what that call fills in.
    return Cp1252::writeFileSafely(fileName, picture.Emf, error);
}
