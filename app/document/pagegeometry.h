// Where the grids' cells lie on the page, in inches, and the printable area, from the layout
// settings and the page metrics of the document.
#pragma once

#include "pagetypes.h"

struct TLayoutSettings;

// The forms without settings read Doc().settings(); the composer passes the settings it lays out.

double GetCellWidth();
double GetCellHeight();
double GetGridPageValue();
double GetCellWidth(const TLayoutSettings &s);
double GetCellHeight(const TLayoutSettings &s);
double GetGridPageValue(const TLayoutSettings &s);
double CellPageLeft(int c);
double CellPageTop(int r);
TPageRect CellPageRect(int c, int r);
double CellPageLeft(const TLayoutSettings &s, int c);
double CellPageTop(const TLayoutSettings &s, int r);
TPageRect CellPageRect(const TLayoutSettings &s, int c, int r);
double CellPageLeftFor(int c);
double CellPageTopFor(int r);
TPageRect CellPageRectFor(int c, int r);
double PageRightMarginSum();
double PageBottomMarginSum();
double PrintableWidth();
double PrintableHeight();
double PrintableWidth(const TLayoutSettings &s);
double PrintableHeight(const TLayoutSettings &s);
/** Places both grids on the paper from their stored places: PuzzleGridLeft = MarginLeft +
 *  PuzzleLeft, PuzzleGridTop = MarginTop + PuzzleTop (+ TitleBlockHeight when the title is on
 *  the grid page); the solution grid likewise on the last page. */
void UpdateGridPosition();
void UpdateGridPosition(const TLayoutSettings &s);
