// Where the grids' cells lie on the page, in inches, and the printable area.
#include "pagegeometry.h"

#include "document.h"
#include "layoutsettings.h"
#include "pagemetrics.h"
#include "pagerules.h"

// These give the solution grid's measures: the puzzle grid's cell size and line thickness while
// AlignSolution is set, else the solution's own values.
double GetCellWidth(const TLayoutSettings &s) { return s.AlignSolution ? s.CellWidth : s.CellWidthSol; }
double GetCellHeight(const TLayoutSettings &s) { return s.AlignSolution ? s.CellHeight : s.CellHeightSol; }
double GetGridPageValue(const TLayoutSettings &s)
{
    return s.AlignSolution ? s.GridLineThickness : s.GridLineThicknessSol;
}
double GetCellWidth() { return GetCellWidth(Doc().settings()); }
double GetCellHeight() { return GetCellHeight(Doc().settings()); }
double GetGridPageValue() { return GetGridPageValue(Doc().settings()); }

// Columns are 1-based: with PuzzleGridLeft 1.0, inset 0.01 and CellWidth 0.25, column 3 starts at
// 1.0 + 0.01 + 2 * 0.25 = 1.51 inches.
double CellPageLeft(const TLayoutSettings &s, int c)
{
    return Doc().page().PuzzleGridLeft + Doc().page().PuzzleLineInset + (c - 1) * s.CellWidth;
}
double CellPageTop(const TLayoutSettings &s, int r)
{
    return Doc().page().PuzzleGridTop + Doc().page().PuzzleLineInset + (r - 1) * s.CellHeight;
}
double CellPageLeft(int c) { return CellPageLeft(Doc().settings(), c); }
double CellPageTop(int r) { return CellPageTop(Doc().settings(), r); }

// The rectangle spans exactly one puzzle cell, measured from its top-left corner.
TPageRect CellPageRect(const TLayoutSettings &s, int c, int r)
{
    TPageRect rect;
    rect.Left = CellPageLeft(s, c);
    rect.Right = rect.Left + s.CellWidth;
    rect.Top = CellPageTop(s, r);
    rect.Bottom = rect.Top + s.CellHeight;
    return rect;
}

TPageRect CellPageRect(int c, int r) { return CellPageRect(Doc().settings(), c, r); }

// With AlignSolution the solution cell lies where the puzzle cell does; otherwise it is measured
// from the solution grid's corner and inset, using the solution's cell width.
double CellPageLeftFor(int c)
{
    if (Doc().settings().AlignSolution)
        return CellPageLeft(c);
    return Doc().page().SolutionGridLeft + Doc().page().SolutionLineInset + (c - 1) * GetCellWidth();
}

double CellPageTopFor(int r)
{
    if (Doc().settings().AlignSolution)
        return CellPageTop(r);
    return Doc().page().SolutionGridTop + Doc().page().SolutionLineInset + (r - 1) * GetCellHeight();
}

// Without AlignSolution the rectangle uses the solution grid's position and its own cell size.
TPageRect CellPageRectFor(int c, int r)
{
    if (Doc().settings().AlignSolution)
        return CellPageRect(c, r);
    TPageRect rect;
    rect.Left = CellPageLeftFor(c);
    rect.Right = rect.Left + GetCellWidth();
    rect.Top = CellPageTopFor(r);
    rect.Bottom = rect.Top + GetCellHeight();
    return rect;
}

// These add the left and right margins, and the top and bottom margins.
double PageRightMarginSum() { return Doc().settings().MarginLeft + Doc().settings().MarginRight; }
double PageBottomMarginSum() { return Doc().settings().MarginTop + Doc().settings().MarginBottom; }
// The printable area is the paper less both margins on that axis.
double PrintableWidth(const TLayoutSettings &s) { return s.PaperWidth - s.MarginLeft - s.MarginRight; }
double PrintableHeight(const TLayoutSettings &s) { return s.PaperHeight - s.MarginTop - s.MarginBottom; }
double PrintableWidth() { return PrintableWidth(Doc().settings()); }
double PrintableHeight() { return PrintableHeight(Doc().settings()); }

// This reads TitleBlockHeight and SolutionPage from the page metrics, so those must be set before
// the call or the grids keep stale places.
void UpdateGridPosition(const TLayoutSettings &s)
{
    Doc().page().PuzzleGridLeft = s.MarginLeft + s.PuzzleLeft;
    Doc().page().PuzzleGridTop =
        s.MarginTop + s.PuzzleTop + (PageRuleB(s, s.PuzzlePage) ? Doc().page().TitleBlockHeight : 0);
    Doc().page().SolutionGridLeft = s.MarginLeft + s.SolutionLeft;
    Doc().page().SolutionGridTop =
        s.MarginTop + s.SolutionTop +
        (PageRuleB(s, Doc().page().SolutionPage) ? Doc().page().TitleBlockHeight : 0);
}

void UpdateGridPosition() { UpdateGridPosition(Doc().settings()); }
