// Where the page puts things: the printer page the layout follows and the places of the grids
// and the title block on the paper, computed from the layout settings (inches).
#pragma once

#include "pagetypes.h"

struct TPageMetrics {
    // The printer page (InitPageMetrics, ApplyPageMetrics).
    double PhysicalOffsetX = 0, PhysicalOffsetY = 0;
    int DevicePixelsPerInchX = 300, DevicePixelsPerInchY = 300;
    TPageRect PageRect{0, 0, 8.5, 11}; // 0, 0, PaperWidth, PaperHeight
    int SolutionPage = 2;              // the page holding the solution, the last page
    int PageCount = 2;

    // The grids on the paper (UpdateGridPosition).
    double PuzzleGridLeft = 0, PuzzleGridTop = 0;     // top-left corner of the puzzle grid
    double PuzzleLineInset = 0.01;                    // grid line thickness in effect for the puzzle grid
    double SolutionGridLeft = 0, SolutionGridTop = 0; // the same for the solution grid
    double SolutionLineInset = 0.01;
    TColor OpenCellColor = 0xFFFFFF; // fill of open cells on paper
    double TitleBlockHeight = 0;     // inches the title and subtitle take at the top of a page
    int GridTileColumns = 1;         // printable areas the grid spans across
    int GridTileRows = 1;            // and down
};
