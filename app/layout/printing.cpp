// The page painters and printing.
#include "printing.h"

#include "alphabet.h"
#include "borderbands.h"
#include "cluespg.h"
#include "cluestate.h"
#include "colors.h"
#include "cp1252.h"
#include "devicemetrics.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "filefolders.h"
#include "fileio.h"
#include "layoutevents.h"
#include "layoutsettings.h"
#include "notices.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pagerules.h"
#include "pagesetup.h"
#include "pixelgeometry.h"
#include "preferences.h"
#include "printersource.h"
#include "printerstate.h"
#include "printjobstate.h"
#include "puzzleinfo.h"
#include "texthelpers.h"
#include "trv600.h"
#include "viewstate.h"
#include "wysiwyg.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <utility>

// PrintPuzzle calls OfferAutoLayout when it is set; a false answer ends the print command before
// the dialog.
TPrintHooks PrintHooks;

namespace {

void setFont(TAsCanvas &cv, const TOutputProfile &profile, const QString &name, double points,
             TFontStyles style, TColor colour)
{
    // An empty font name falls back to Arial. The size is scaled by the profile: 10 pt at
    // FontScale 2 is drawn at 20.
    cv.Font.Name = name.isEmpty() ? QStringLiteral("Arial") : name;
    cv.Font.Size = points * profile.FontScale;
    cv.Font.Style = style;
    cv.Font.Color = colour;
    // Text never paints a box behind itself; what must go is erased by the caller first.
    cv.Brush.Clear = true;
}

// One device pixel of the canvas, in inches.
double pixelX(const TAsCanvas &cv) { return cv.InchesPerPixelX; }
// These pixel sizes let thin strokes be widened to at least one device pixel.
double pixelY(const TAsCanvas &cv) { return cv.InchesPerPixelY; }

// The small clearance inside a cell's lines: a printer pixel, the same inches on every output so
// that the page is laid out alike everywhere.
constexpr double kCellClearance = 1.0 / 300;

// A placed line belongs only to the page it was placed on.
bool onSheet(int linePage, int page) { return linePage == page; }

// The cell's grid-line thickness for the part.
double lineThickness(TGridPart part)
{
    // The solution grid takes its thickness from GetGridPageValue, and the puzzle grid from the
    // GridLineThickness setting.
    return part == TGridPart::Solution ? GetGridPageValue() : Doc().settings().GridLineThickness;
}

TPageRect cellRect(int column, int row, TGridPart part)
{
    return part == TGridPart::Solution ? CellPageRectFor(column, row) : CellPageRect(column, row);
}

// Row 0 of a clue grid is not a clue, since the loops start at row 1. More than one row therefore
// means at least one clue.
bool hasClues(const TClueGrid *grid) { return grid && grid->RowCount() > 1; }

// TColor keeps red in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is blue.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

// ---- Page painters ------------------------------------------------------------------------------

void PrintPageBorder(TAsCanvas &cv, const TOutputProfile &profile)
{
    if (!profile.Border)
        return;
    // The frame's bands are the FrameStyle text after '='.
    QString bands = TextAfterChar(QLatin1Char('='), Doc().settings().FrameStyle);
    // The outermost band is the paper inset by FrameOutside on each side. On 8.5 in paper with a
    // 0.5 in right inset, Right is 8.0.
    TPageRect outer = {Doc().settings().FrameOutside.Left, Doc().settings().FrameOutside.Top,
                       Doc().settings().PaperWidth - Doc().settings().FrameOutside.Right,
                       Doc().settings().PaperHeight - Doc().settings().FrameOutside.Bottom};
    // The loop ends after 99 passes, or when the remaining text is shorter than three non-blank
    // characters.
    for (int i = 0; i < 99 && bands.trimmed().size() >= 3; ++i) {
        bool isBand = false;
        double width = 0;
        TColor colour = 0xFFFFFF;
        ParseFrameBand(bands, &isBand, &width, &colour);
        // Each band, whether drawn or not, moves the next band by its width, through
        // InflateRectInches on a copy of this band's rect.
        TPageRect inner = outer;
        InflateRectInches(inner, width);
        if (isBand && width > 0) {
            // Four strips, each at least one device pixel thick.
            const double w = std::max(width, pixelX(cv));
            const double h = std::max(width, pixelY(cv));
            cv.FillRect(outer.Left, outer.Top, outer.Right, outer.Top + h, colour);
            cv.FillRect(outer.Left, outer.Top, outer.Left + w, outer.Bottom, colour);
            cv.FillRect(outer.Right - w, outer.Top, outer.Right, outer.Bottom, colour);
            cv.FillRect(outer.Left, outer.Bottom - h, outer.Right, outer.Bottom, colour);
        }
        outer = inner;
    }
}

void PrintTitles(TAsCanvas &cv, const TOutputProfile &profile, TSpan *spans)
{
    // The page model sets the lines (sizes, breaks, places); every output draws them as set.
    const TTitleBlock block = ComposeTitleBlock();
    // One flag per part: index 0 for the title and 1 for the subtitle.
    bool drawn[2] = {false, false};
    for (const TTitleLine &line : block.Lines) {
        const int part = line.Subtitle ? 1 : 0;
        setFont(cv, profile, line.Font, line.Size, line.Style, line.Color);
        // The screen keeps the span of each part's first line, to erase it when redrawn.
        const bool first = !drawn[part];
        const TSpan span =
            cv.TextOut(line.Text, line.Rect.Left, line.Rect.Top, spans && first ? spans[part] : TSpan());
        if (spans && first)
            spans[part] = span;
        drawn[part] = true;
    }
    // The screen erases what an earlier text left.
    for (int part = 0; part < 2; ++part)
        if (!drawn[part] && spans && SpanNotEmpty(spans[part]))
            spans[part] =
                cv.TextOut(QString(), Doc().settings().MarginLeft, Doc().settings().MarginTop, spans[part]);
}

void PrintWorksheetLine(TAsCanvas &cv, const TOutputProfile &profile, TSpan *span)
{
    // Nothing is drawn when the profile leaves the line out, or when the text is empty and there
    // is no earlier span to clear.
    if (!profile.WorksheetLine ||
        (Doc().settings().WorksheetLine.isEmpty() && !(span && SpanNotEmpty(*span))))
        return;
    setFont(cv, profile, Doc().settings().WorksheetFontName, Doc().settings().WorksheetFontSize, fsItalic, 0);
    // Centred across the whole paper width, with its top one line (font size x 1.12) above the
    // frame's outer top: a 12 pt font sits about 0.19 in above it.
    const double x = (Doc().settings().PaperWidth - cv.TextWidth(Doc().settings().WorksheetLine)) / 2;
    const double y = Doc().settings().FrameOutside.Top - Doc().settings().WorksheetFontSize / 72.0 * 1.12;
    const TSpan drawn = cv.TextOut(Doc().settings().WorksheetLine, x, y, span ? *span : TSpan());
    if (span)
        *span = drawn;
}

void PrintSolutionHeader(TAsCanvas &cv, const TOutputProfile &profile)
{
    if (!profile.SolutionHeader || Doc().settings().SolutionHeaderText.isEmpty() ||
        Doc().settings().SolutionHeaderFontSize == 0)
        return;
    setFont(cv, profile, Doc().settings().SolutionHeaderFont, Doc().settings().SolutionHeaderFontSize,
            Doc().settings().SolutionHeaderStyle, Doc().settings().SolutionHeaderColor);
    // Over the solution grid, wherever that grid stands.
    const TPageRect first = CellPageRectFor(1, 1);
    // The header's top is one font height above the solution grid's first cell: 18 pt puts it 0.25
    // in above.
    cv.TextOut(Doc().settings().SolutionHeaderText, first.Left,
               first.Top - Doc().settings().SolutionHeaderFontSize / 72.0);
}

void PrintCreditsLine(TAsCanvas &cv, const TOutputProfile &profile)
{
    if (!profile.CreditsLine || Doc().settings().CreditsLine.isEmpty())
        return;
    setFont(cv, profile, Doc().settings().CreditsFont, Doc().settings().CreditsFontSize, 0,
            Doc().settings().clPuzzleGrid);
    const TPageRect first = CellPageRect(1, 1);
    const TPageRect last = CellPageRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
    // At the puzzle grid's left edge, a quarter line below its last row, inside the strip that
    // mergeGrid measures.
    cv.TextOut(Doc().settings().CreditsLine, first.Left,
               last.Bottom + Doc().settings().CreditsFontSize / 72.0 * 0.25);
    // The font colour is set back to black afterwards.
    cv.Font.Color = 0;
}

void PrintGridBackground(TAsCanvas &cv, int columns, int rows, TGridPart part)
{
    // When removed cells have the page colour, the fill would not show, so it is skipped.
    if (Doc().settings().RemovedCellColor == Doc().prefs().PageColor)
        return;
    const TPageRect first = cellRect(1, 1, part);
    const TPageRect last = cellRect(columns, rows, part);
    const double half = lineThickness(part) * 0.5;
    // The fill covers the grid plus half a line thickness all round, so the outer lines lie on it,
    // and one clearance more on the right and bottom.
    cv.FillRect(first.Left - half, first.Top - half, last.Right + half + kCellClearance,
                last.Bottom + half + kCellClearance, Doc().settings().RemovedCellColor);
}

void PrintCellFrame(TAsCanvas &cv, int column, int row, TGridPart part)
{
    const QChar code = GetCellLetter(column, row);
    // Removed cells get no frame, so only the background shows there.
    if (code.unicode() == TRV_REMOVED)
        return;
    const TColor pen =
        part == TGridPart::Solution ? Doc().settings().clSolutionGrid : Doc().settings().clPuzzleGrid;
    cv.Pen.Color = pen;
    cv.SetPenWidth(lineThickness(part));
    cv.Brush.Clear = false;
    // Block cells are filled with the pen colour, edge cells with 0x008000, and all other cells
    // with the open-cell colour.
    if (code.unicode() == TRV_BLOCK)
        cv.Brush.Color = pen;
    else if (code.unicode() == TRV_EDGE)
        cv.Brush.Color = 0x008000;
    else
        cv.Brush.Color = Doc().page().OpenCellColor;
    const TPageRect r = cellRect(column, row, part);
    cv.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

namespace {

// The number in the cell's top-left corner, in the part's geometry.
void printNumber(TAsCanvas &cv, const TOutputProfile &profile, int column, int row, TGridPart part)
{
    const int n = TRVGetCellNumber(column, row);
    if (n <= 0)
        return;
    const double inner = part == TGridPart::Solution ? PageModel().device().SolutionCellInner
                                                     : PageModel().device().PuzzleCellInner;
    // The size is the cell's inner size times CellNumberPercent, in points: an inner size of 0.25
    // in at 40 % gives 0.1 in, which is 7.2 pt.
    const double points = inner * Doc().settings().CellNumberPercent / 100.0 * 72.0;
    setFont(cv, profile, Doc().settings().PuzzleNumberFont, points, 0,
            part == TGridPart::Solution ? Doc().settings().clSolutionNumber
                                        : Doc().settings().clPuzzleNumber);
    const TPageRect r = cellRect(column, row, part);
    const double inset = lineThickness(part) / 2;
    const double left = r.Left + inset + kCellClearance;
    const double top = r.Top + inset + kCellClearance;
    cv.Brush.Clear = true;
    // The number starts a tenth of the font's height, in inches, right of the inner corner.
    cv.TextOut(QString::number(n), left + points / 72.0 / 10, top);
}

} // namespace

void PrintCellNumber(TAsCanvas &cv, const TOutputProfile &profile, int column, int row)
{
    printNumber(cv, profile, column, row, TGridPart::Puzzle);
}

void PrintSolutionNumber(TAsCanvas &cv, const TOutputProfile &profile, int column, int row)
{
    printNumber(cv, profile, column, row, TGridPart::Solution);
}

void PrintSolutionLetter(TAsCanvas &cv, const TOutputProfile &profile, int column, int row, int fromColumn,
                         int fromRow)
{
    // A source cell that is not positive means the letter comes from this cell. Otherwise the
    // place comes from (column, row) and the letter from the source cell.
    if (fromColumn <= 0 || fromRow <= 0) {
        fromColumn = column;
        fromRow = row;
    }
    const QChar code = GetCellLetter(column, row);
    if (code.unicode() == TRV_REMOVED)
        return;
    const QChar c = UpperCaseChar(GetCellLetter(fromColumn, fromRow));
    if (!IsAlphabetChar(c))
        return; // open cells without a letter print a blank
    const TColor engineColour = ColorIndexToColor(TRVGetFontColor(fromColumn, fromRow));
    // A letter counts as theme when its engine colour is red (0x0000FF) or blue (0xFF0000), or
    // when its cell is fixed.
    const bool theme =
        engineColour == 0x0000FF || engineColour == 0xFF0000 || TRVIsCellFixed(fromColumn, fromRow) != 0;
    const double points =
        PageModel().device().SolutionCellInner * Doc().settings().CellLetterPercent / 100.0 * 72.0;
    const TFontStyles style = theme && Doc().settings().SolutionThemeBold ? fsBold : 0;
    // A theme letter keeps its engine colour only when SolutionThemeColor is set and the colour is
    // not 0. Otherwise it takes clSolutionLetter.
    const TColor colour = theme && Doc().settings().SolutionThemeColor && engineColour != 0
                              ? engineColour
                              : Doc().settings().clSolutionLetter;
    setFont(cv, profile, Doc().settings().SolutionFont, points, style, colour);
    const TPageRect r = CellPageRectFor(column, row);
    const double inset = GetGridPageValue() / 2;
    const double boxLeft = r.Left + inset + kCellClearance;
    const double boxRight = r.Right - inset - kCellClearance;
    const double boxTop = r.Top + inset + kCellClearance;
    const double boxBottom = r.Bottom - inset - kCellClearance;
    const double height = points * profile.FontScale / 72.0;
    // Centred vertically, taking the letter's height as 0.95 of the scaled size. In a 0.3 in box
    // with 20 pt at scale 1, the height is about 0.264 in and the letter starts about 0.018 in
    // lower, plus one clearance.
    double y = boxTop + (boxBottom - boxTop - 0.95 * height) * 0.5 + kCellClearance;
    if (Doc().settings().NumberedSolution)
        y += PageModel().device().SolutionCellInner * Doc().settings().CellNumberPercent / 100.0 / 3;
    const QString text(c);
    // Centred horizontally in the box by its measured width.
    const double x = (boxLeft + boxRight - cv.TextWidth(text)) / 2;
    cv.Brush.Clear = true;
    cv.TextOut(text, x, y);
}

void PrintGrid(TAsCanvas &cv, const TOutputProfile &profile, TGridPart part)
{
    // The frames change the brush, so it is saved here and restored at the end. The caller's erase
    // colour, which PrintClue fills with, is kept.
    const bool clear = cv.Brush.Clear;
    const TColor brush = cv.Brush.Color;
    if (part == TGridPart::Puzzle) {
        PrintGridBackground(cv, Doc().puzzle().Columns, Doc().puzzle().Rows, part);
        // All frames are drawn before any number, so no later frame fill can paint over a number.
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                PrintCellFrame(cv, c, r, part);
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                PrintCellNumber(cv, profile, c, r);
    }
    if (part == TGridPart::Solution) {
        PrintGridBackground(cv, Doc().puzzle().Columns, Doc().puzzle().Rows, part);
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c)
                PrintCellFrame(cv, c, r, part);
        for (int r = 1; r <= Doc().puzzle().Rows; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns; ++c) {
                PrintSolutionLetter(cv, profile, c, r);
                if (Doc().settings().NumberedSolution)
                    PrintSolutionNumber(cv, profile, c, r);
            }
    }
    cv.Brush.Clear = clear;
    cv.Brush.Color = brush;
}

void PrintClueHeading(TAsCanvas &cv, const TOutputProfile &profile, int page, int line)
{
    int linePage = 0;
    TPageRect rect;
    if (!ClueFlow_GetPlacement(line, &linePage, &rect) || !onSheet(linePage, page))
        return;
    // Line 1 is the across heading, unless there are no across clues and the down heading
    // moved up to it.
    QString text = line == 1 && hasClues(Doc().clues().CluesAcrossSG) ? Doc().settings().AcrossText
                                                                      : Doc().settings().DownText;
    if (Doc().settings().AcrDwnCapitals)
        text = text.toUpper();
    setFont(cv, profile, Doc().settings().AcrDwnFont, Doc().settings().AcrDwnFontSize,
            Doc().settings().AcrDwnBold ? fsBold : 0, Doc().settings().clClues);
    cv.TextOut(text, rect.Left, rect.Top);
}

int PrintClue(TAsCanvas &cv, const TOutputProfile &profile, int page, TClueGrid *grid, int row,
              double eraseWidth)
{
    // A null grid or an invalid row draws nothing and returns 0.
    if (!grid || !grid->ValidRow(row))
        return 0;
    bool ok = false;
    // A first-line cell that is not a number means the clue is not placed: nothing is drawn and 0
    // is returned.
    const int first = grid->Cell(3, row).trimmed().toInt(&ok);
    if (!ok)
        return 0;
    const TClueRow &clue = grid->Row(row);
    // A clue without text lines still takes one empty line, so its number is drawn.
    const QStringList lines = clue.Lines.isEmpty() ? QStringList{QString()} : clue.Lines;
    // Theme styling never applies in freeform mode.
    const bool theme = !Doc().puzzle().FreeformMode && clue.ThemeWord;

    int linePage = 0;
    TPageRect rect;
    // The number is drawn only when the clue's first line is on this page.
    if (ClueFlow_GetPlacement(first, &linePage, &rect) && onSheet(linePage, page)) {
        // With eraseWidth above 0, the line's rect, widened to the right by eraseWidth, is filled
        // with the brush colour before drawing.
        if (eraseWidth > 0)
            cv.FillRect(rect.Left, rect.Top, rect.Right + eraseWidth, rect.Bottom, cv.Brush.Color);
        setFont(cv, profile, Doc().settings().ClueNumberFont, Doc().settings().ClueNumberFontSize,
                Doc().settings().ClueNumberStyle & fsBold, Doc().settings().clClues);
        const QString number = ExtractDigitRun(grid->Cell(0, row));
        // Numbers are right-aligned in the number column with one digit's width left free. With a
        // 0.3 in column, "0" 0.07 in wide and "12" 0.14 in wide, x is Left + 0.09. x never goes
        // left of the rect.
        const double end =
            rect.Left + PageModel().device().NumberColumnWidthInches - cv.TextWidth(QStringLiteral("0"));
        const double x = std::max(rect.Left, end - cv.TextWidth(number));
        // The top is LineHeightBase less the font's height: a 12 pt font with the default 12/72 in
        // base starts exactly at rect.Top.
        cv.TextOut(number, x,
                   rect.Top + PageModel().composition().LineHeightBase -
                       Doc().settings().ClueNumberFontSize / 72.0);
    }
    // LastPrintedLine keeps the furthest line that got a placement, even when that line is on
    // another page.
    PageModel().printJob().LastPrintedLine = first;
    const TFontStyles style = theme ? Doc().settings().ClueThemeStyle : 0;
    const TColor colour = theme && Doc().settings().ClueThemeInColor ? 0x0000FF : Doc().settings().clClues;
    for (int i = 0; i < lines.size(); ++i) {
        if (!ClueFlow_GetPlacement(first + i, &linePage, &rect))
            break; // beyond the last page: counted by the page model
        PageModel().printJob().LastPrintedLine = first + i;
        if (!onSheet(linePage, page))
            continue;
        // The first line was already cleared together with the number.
        if (eraseWidth > 0 && i > 0)
            cv.FillRect(rect.Left, rect.Top, rect.Right + eraseWidth, rect.Bottom, cv.Brush.Color);
        QString text = lines.at(i);
        if (theme && Doc().settings().ClueThemeAllCaps)
            text = text.toUpper();
        setFont(cv, profile, Doc().settings().ClueTextFont, Doc().settings().ClueTextFontSize, style, colour);
        cv.TextOut(text, rect.Left + PageModel().device().NumberColumnWidthInches,
                   rect.Top + PageModel().composition().LineHeightBase -
                       Doc().settings().ClueTextFontSize / 72.0);
    }
    return first + int(lines.size()) - 1;
}

void PrintCluesOfPage(TAsCanvas &cv, const TOutputProfile &profile, int page)
{
    const TClueState &clues = Doc().clues();
    // Nothing is drawn while the layout is dirty, the sequence is not ready or the clues need
    // rebuilding, because the placements would not match the clues.
    if (Doc().status().ClueLayoutDirty || !PageModel().composition().SequenceReady ||
        Doc().status().CluesNeedRebuild)
        return;
    // Reset, so that LastPrintedLine reflects only this pass.
    PageModel().printJob().LastPrintedLine = 0;
    if (hasClues(clues.CluesAcrossSG)) {
        PrintClueHeading(cv, profile, page, 1);
        for (int r = 1; r < clues.CluesAcrossSG->RowCount(); ++r)
            PrintClue(cv, profile, page, clues.CluesAcrossSG, r);
    }
    if (hasClues(clues.CluesDownSG)) {
        // The same rule as the screen: the heading two lines before the first down clue.
        PrintClueHeading(cv, profile, page, DownHeadingLine());
        for (int r = 1; r < clues.CluesDownSG->RowCount(); ++r)
            PrintClue(cv, profile, page, clues.CluesDownSG, r);
    }
}

void PrintWordBank(TAsCanvas &cv, const TOutputProfile &profile, int page)
{
    TPageComposition &pc = PageModel().composition();
    if (!Doc().controls().WordBankCB || Doc().settings().WordBankMode != 1 ||
        page != Doc().settings().WordBankPage)
        return;
    double x = pc.WordBankRect.Left;
    // The header's top is 0.2 in below the box's top.
    double y = pc.WordBankRect.Top + 0.2;
    setFont(cv, profile, Doc().settings().ClueTextFont, Doc().settings().ClueTextFontSize, fsBold,
            Doc().settings().clWordBank);
    cv.TextOut(Doc().settings().WordBankHeader, x, y);
    // The list's first line continues on the header's line, after the header and two spaces. Each
    // later line starts again at the box's left.
    x += cv.TextWidth(Doc().settings().WordBankHeader + QStringLiteral("  "));
    setFont(cv, profile, Doc().settings().ClueTextFont, Doc().settings().ClueTextFontSize, 0,
            Doc().settings().clWordBank);
    const double step =
        cv.TextHeight(QStringLiteral("X")) * std::max(1, Doc().settings().LeadingPercentage) / 100.0;
    for (const QString &line : pc.WordBankList) {
        cv.TextOut(line, x, y);
        y += step;
        x = pc.WordBankRect.Left;
    }
}

namespace {

// What a page carries above its grid and clues: border, titles, worksheet line, solution header.
void printPageHead(TAsCanvas &cv, const TOutputProfile &profile, int page)
{
    // PageRuleA decides the border and PageRuleB the titles, page by page.
    if (PageRuleA(page))
        PrintPageBorder(cv, profile);
    if (PageRuleB(page))
        PrintTitles(cv, profile);
    if (page == Doc().settings().PuzzlePage)
        PrintWorksheetLine(cv, profile);
    // The solution header goes only on the last page, where the solution grid stands.
    if (page == Doc().page().PageCount)
        PrintSolutionHeader(cv, profile);
}

} // namespace

void PaintPage(TAsCanvas &cv, const TOutputProfile &profile, int page)
{
    printPageHead(cv, profile, page);
    if (page == Doc().settings().PuzzlePage) {
        PrintGrid(cv, profile, TGridPart::Puzzle);
        PrintCreditsLine(cv, profile);
    }
    PrintCluesOfPage(cv, profile, page);
    PrintWordBank(cv, profile, page);
    // The solution grid gets the last page to itself. When the last page is also the puzzle page,
    // no solution grid is drawn.
    if (page == Doc().page().PageCount && page != Doc().settings().PuzzlePage)
        PrintGrid(cv, profile, TGridPart::Solution);
}

QImage RenderPageImage(int page, double zoomPercent, double pixelsPerInch)
{
    // Screen pixels per inch times the zoom: 96 at 150 % is 144, so each pixel is 1/144 in. The
    // divisor is never below 1.
    const double ipp = 1.0 / std::max(1.0, pixelsPerInch * zoomPercent / 100.0);
    // The view's scale and rect are saved and restored afterwards, so the window's own view is
    // unchanged. Meanwhile the view rect covers the whole paper.
    const TPageRect savedRect = Doc().view().ViewPageRect;
    const double savedIpp = Doc().view().InchesPerPixel;
    Doc().view().InchesPerPixel = ipp;
    Doc().view().ViewPageRect = {0, 0, Doc().settings().PaperWidth, Doc().settings().PaperHeight};
    // Paper of 8.5 x 11 in at 144 pixels per inch gives an image of 1224 x 1584.
    QImage image(std::max(1, RoundToPixel(Doc().settings().PaperWidth / ipp)),
                 std::max(1, RoundToPixel(Doc().settings().PaperHeight / ipp)), QImage::Format_RGB32);
    // The image is filled with the page colour, and the brush takes the same colour, so erasing
    // blends with the page.
    image.fill(toQColor(Doc().prefs().PageColor));
    {
        QPainter painter(&image);
        TAsCanvas cv;
        cv.SetTargetView(&painter);
        cv.Brush.Color = Doc().prefs().PageColor;
        ClueFlow_EnsureCurrent();
        PaintPage(cv, ScreenProfile, page);
    }
    Doc().view().ViewPageRect = savedRect;
    Doc().view().InchesPerPixel = savedIpp;
    return image;
}

// ---- Printing -----------------------------------------------------------------------------------

TPrintDialogs *SetPrintDialogs(TPrintDialogs *dialogs)
{
    // Returns the dialogs installed before, so a caller can put them back.
    return std::exchange(PageModel().printer().Dialogs, dialogs);
}

bool AutoLayoutOfferRule(int n)
{
    // n counts the solution page too. Choice 1 offers above 3 pages, or above 2 when
    // AskBeforeUsingTwoPages is set; choice 2 above 2; choice 3 above 3; any other choice never
    // offers.
    switch (Doc().settings().AutoLayoutPageChoice) {
    case 1: return n > 3 || (n > 2 && Doc().settings().AskBeforeUsingTwoPages);
    case 2: return n > 2;
    case 3: return n > 3;
    default: return false;
    }
}

namespace {

bool aborted(const QPrinter &printer) { return printer.printerState() == QPrinter::Aborted; }

QString noPrinterText() { return QStringLiteral("Windows reports that no printers are installed."); }

QString jobNotStartedText(const QString &title)
{
    return QStringLiteral("The printer could not start the job \"%1\".").arg(title);
}

// Pages from..to as sheets: the grid page takes one sheet per grid tile, each showing its own
// part of the grid; its clues and word bank go with the first tile. newSheet starts a sheet
// after the first; stop is asked between sheets and ends the run (false).
bool printSheets(TAsCanvas &cv, const TOutputProfile &profile, int from, int to, bool sheetOpen,
                 const std::function<void()> &newSheet, const std::function<bool()> &stop)
{
    TPrintJobState &job = PageModel().printJob();
    // The first sheet uses the page that beginning the painter opened, unless an earlier copy
    // already drew on it. Every later sheet calls newSheet.
    bool needSheet = sheetOpen;
    auto sheet = [&] {
        if (needSheet)
            newSheet();
        needSheet = true;
    };
    for (int p = from; p <= to; ++p) {
        // stop is asked before each page, after each grid tile and once at the end.
        if (stop())
            return false;
        // For pages other than the grid page, the tile origin goes back to the margins and the
        // view offset to 0, so they are drawn unshifted.
        job.TileOriginX = Doc().settings().MarginLeft;
        job.TileOriginY = Doc().settings().MarginTop;
        cv.ViewLeft = cv.ViewTop = 0;
        sheet();
        printPageHead(cv, profile, p);
        if (p == Doc().settings().PuzzlePage) {
            // The grid page takes one sheet per tile; its head was drawn only on the first of
            // them.
            for (int j = 1; j <= Doc().page().GridTileRows; ++j)
                for (int k = 1; k <= Doc().page().GridTileColumns; ++k) {
                    if (j > 1 || k > 1)
                        sheet();
                    // Tile (k, j) covers the k-th printable width across and the j-th printable
                    // height down. With a 7.5 in width and a 0.5 in margin, tile k=2 spans 8.0 to
                    // 15.5 in, and the view shifts by 7.5 in.
                    job.TileOriginX = PrintableWidth() * (k - 1) + Doc().settings().MarginLeft;
                    job.TileEndX = PrintableWidth() * k + Doc().settings().MarginLeft;
                    job.TileOriginY = PrintableHeight() * (j - 1) + Doc().settings().MarginTop;
                    job.TileEndY = PrintableHeight() * j + Doc().settings().MarginTop;
                    cv.ViewLeft = job.TileOriginX - Doc().settings().MarginLeft;
                    cv.ViewTop = job.TileOriginY - Doc().settings().MarginTop;
                    PrintGrid(cv, profile, TGridPart::Puzzle);
                    // The credits line goes only on the tiles of the first column and last row,
                    // where the grid's bottom-left corner lies.
                    if (k == 1 && j == Doc().page().GridTileRows)
                        PrintCreditsLine(cv, profile);
                    if (j == 1 && k == 1) {
                        // The clues of the grid page go with the first tile, which shows the
                        // page unshifted.
                        PrintCluesOfPage(cv, profile, p);
                        PrintWordBank(cv, profile, p);
                    }
                    if (stop())
                        return false;
                }
            // The shift is cleared so that the solution grid and later pages are drawn unshifted.
            cv.ViewLeft = cv.ViewTop = 0;
        } else {
            PrintCluesOfPage(cv, profile, p);
            PrintWordBank(cv, profile, p);
        }
        // The solution grid is drawn on the sheet already open for the last page.
        if (p == Doc().page().PageCount && p != Doc().settings().PuzzlePage)
            PrintGrid(cv, profile, TGridPart::Solution);
    }
    return !stop();
}

// The sheets of one copy, on an open painter. sheetOpen: a sheet was already begun (and drawn
// on) by an earlier copy in the same document, so this copy starts on a new one.
bool printCopy(QPainter &painter, QPrinter &printer, bool sheetOpen)
{
    TAsCanvas cv;
    cv.SetTargetPrinter(&painter, &printer);
    // A from or to of 0 means all pages, and to is capped at the page count: a to of 9 with 4
    // pages gives 4.
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to =
        printer.toPage() > 0 ? std::min(printer.toPage(), Doc().page().PageCount) : Doc().page().PageCount;
    return printSheets(
        cv, PrinterProfile, from, to, sheetOpen, [&] { printer.newPage(); },
        [&] { return aborted(printer); });
}

// The puzzle's name in the folder where its PDF files go.
QString defaultPdfName() { return ProposedDocumentFileName(TFileKind::Pdf, QStringLiteral(".pdf")); }

// A job that writes a PDF file names the document by the puzzle's title, as the file's title.
QString docNameFor(const QPrinter &printer, const QString &jobTitle)
{
    // Jobs that do not write a PDF keep the job title as the document name.
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return jobTitle;
    return PdfDocumentTitle(printer.outputFileName());
}

QString jobTitle(int copy, int copies)
{
    // Copies are numbered only when there is more than one: the second of three gets " - Copy 2".
    return copies > 1 ? PageModel().printJob().PrintJobTitle + QStringLiteral(" - Copy %1").arg(copy)
                      : PageModel().printJob().PrintJobTitle;
}

} // namespace

QString PdfDocumentTitle(const QString &fileName)
{
    // The title uses simplified whitespace. An empty title falls back to the file's base name,
    // then to "Untitled".
    const QString title = Doc().controls().PuzzleTitle.simplified();
    if (!title.isEmpty())
        return title;
    const QString base = QFileInfo(fileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Untitled") : base;
}

void RenderPdfDocument(TAsCanvas &cv, TPdfPages pages, const std::function<void()> &newPage)
{
    WYSIWYGChange();
    ClueFlow_EnsureCurrent();
    // Pens are written in hundredths of an inch, from 0.01 to 5 inches.
    cv.PenInHundredths = true;
    int last = Doc().page().PageCount;
    // Puzzle leaves out the last page, which holds the solution. Solution prints just that page.
    // Any other choice prints every page.
    if (pages == TPdfPages::Puzzle)
        last = Doc().page().PageCount - 1;
    const int first = pages == TPdfPages::Solution ? last : 1;
    // sheetOpen is false, so the writer's first page is used before newPage is called, and the run
    // never stops early.
    printSheets(cv, PdfProfile, first, last, false, newPage, [] { return false; });
}

bool TRaveCanvas::SaveToPdf(const QString &fileName, TPdfPages pages, QString *error)
{
    // The document is made in memory and then written whole, so a failed write (a full disk)
    // leaves the old file and is reported rather than leaving a PDF without its last pages.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 1200 dpi, with a page exactly the paper's size and no margins, page coordinates match
        // those of a full-page printer.
        writer.setResolution(1200);
        writer.setPageSize(
            QPageSize(QSizeF(Doc().settings().PaperWidth, Doc().settings().PaperHeight), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(PdfDocumentTitle(fileName));
        writer.setCreator(QStringLiteral("Tarvel"));
        QPainter painter;
        // When the painter cannot start, nothing is written and any existing file is left as it
        // was.
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("The PDF could not be started.");
            return false;
        }
        TAsCanvas cv;
        cv.SetTargetPrinter(&painter, &writer);
        RenderPdfDocument(cv, pages, [&writer] { writer.newPage(); });
        painter.end();
    }
    return Cp1252::writeFileSafely(fileName, bytes, error);
}

bool PrintPages(QPrinter &printer, int copy, int copies, TFileResult &result)
{
    const QString title = jobTitle(copy, copies);
    printer.setDocName(docNameFor(printer, title));
    // Each job's title is recorded; PrintPuzzle clears the list before a print run.
    PageModel().printJob().LastPrintJobTitles.append(title);
    // The metrics are read again at the start of each job; whether they changed is not used here.
    RefreshPrinterMetrics();
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.Add(TFileMessage::Error, jobNotStartedText(title));
        return false;
    }
    WYSIWYGChange();
    ClueFlow_EnsureCurrent();
    const bool done = printCopy(painter, printer, false);
    // painter.end() is skipped when the printer reports the job aborted.
    if (!aborted(printer))
        painter.end();
    return done;
}

// The pages laid out again for the current printer's (or the puzzle's own) paper.
static void relayoutForPrinter()
{
    // The metrics come first, then the layout that uses them and the repaint. The signal is last,
    // so the window draws the new layout.
    InitPageMetrics();
    RelayoutPage();
    TRVInvalidateDisplay();
    emit TLayoutEvents::Instance().PageRelaidOut();
}

QString AutoLayoutOfferText()
{
    ClueFlow_EnsureCurrent();
    const int n = Doc().page().PageCount;
    // The offer is empty unless the AutoLayout control is on and the rule accepts the page count.
    // The text shows n - 1, leaving out the solution page.
    if (!Doc().controls().AutoLayout || !AutoLayoutOfferRule(n))
        return QString();
    return QStringLiteral("Your puzzle is using %1 pages (not counting the solution). ").arg(n - 1) +
           QStringLiteral("The AutoLayout expert is configured to reduce that number. ") + ParagraphBreak +
           QStringLiteral("Do you want the Auto-Layout expert to make your puzzle fit on fewer pages? ") +
           QStringLiteral("(You can view the result before printing.) ");
}

TFileResult PrintPuzzle()
{
    TFileResult result;
    QPrinter *printer = CurrentPrinter();
    // CurrentPrinter is null only without a GUI; the result then carries an information message
    // and Ok stays false.
    if (!printer) {
        result.Add(TFileMessage::Information, noPrinterText());
        return result;
    }
    // A printer added or chosen since the pages were laid out: lay them out for it first, so
    // that the paper shows what the screen does.
    if (RefreshPrinterMetrics())
        relayoutForPrinter();
    if (PrintsToFileOnly()) {
        // The file's sheets are the puzzle's paper.
        SetPrinterPaper(*printer, Doc().settings().PaperWidth, Doc().settings().PaperHeight);
        // A default PDF name is set only when no file has been chosen yet.
        if (printer->outputFileName().isEmpty())
            printer->setOutputFileName(defaultPdfName());
    }
    ClueFlow_EnsureCurrent();
    // A hook answering false ends the command with Ok false and no message.
    if (PrintHooks.OfferAutoLayout && !PrintHooks.OfferAutoLayout())
        return result;
    // Said before the print dialog, so that the user may still leave it.
    if (PageModel().composition().OverflowLineCount > 0)
        showInformation(
            QStringLiteral("Your clues take up too many pages. Try to pack more clues into fewer pages."));
    TPrintDialogs *dialogs = PageModel().printer().Dialogs;
    // Without installed dialogs nothing is asked or printed, and Ok stays false.
    if (!dialogs)
        return result;
    // Before the dialog the range goes back to all pages and the copies to one; the dialog offers
    // pages 1 to the page count.
    printer->setFromTo(0, 0);
    printer->setCopyCount(1);
    if (!dialogs->PrintDialog(*printer, 1, Doc().page().PageCount))
        return result;
    // Another printer or paper chosen in the dialog.
    if (!PrintsToFileOnly() && RefreshPrinterMetrics())
        relayoutForPrinter();
    PageModel().printJob().LastPrintJobTitles.clear();
    result.Ok = true;
    const int copies = std::max(1, printer->copyCount());
    // Collated copies are printed by the program, one copy at a time, with the printer's count set
    // to 1 and put back afterwards. A single copy, or uncollated copies, go as one job with the
    // printer's own count.
    if (copies > 1 && printer->collateCopies()) {
        printer->setCopyCount(1);
        if (!printer->outputFileName().isEmpty()) {
            // To a file: every copy goes into the one document (separate jobs would each
            // overwrite the file).
            RefreshPrinterMetrics();
            QPainter painter;
            printer->setDocName(docNameFor(*printer, jobTitle(1, copies)));
            if (!painter.begin(printer)) {
                result.Ok = false;
                result.Add(TFileMessage::Error, jobNotStartedText(jobTitle(1, copies)));
                return result;
            }
            WYSIWYGChange();
            ClueFlow_EnsureCurrent();
            bool ok = true;
            for (int i = 1; i <= copies && ok; ++i) {
                PageModel().printJob().LastPrintJobTitles.append(jobTitle(i, copies));
                // Each copy after the first starts on a new sheet, and the loop stops at the first
                // copy that fails.
                ok = printCopy(painter, *printer, i > 1);
            }
            if (!aborted(*printer))
                painter.end();
        } else {
            // One job per copy, until the printer reports an abort.
            for (int i = 1; i <= copies && !aborted(*printer); ++i)
                PrintPages(*printer, i, copies, result);
        }
        printer->setCopyCount(copies);
    } else {
        PrintPages(*printer, 1, copies, result);
    }
    // Any message, such as a job that could not start, turns Ok to false.
    if (!result.Messages.isEmpty())
        result.Ok = false;
    return result;
}

TFileResult RunPrinterSetup()
{
    TFileResult result;
    QPrinter *printer = CurrentPrinter();
    if (!printer) {
        result.Add(TFileMessage::Information, noPrinterText());
        return result;
    }
    // Without a printer the dialog shows the puzzle's own paper, and what is chosen there
    // becomes the paper of the pages and of the PDF.
    const bool fileOnly = PrintsToFileOnly();
    if (fileOnly)
        SetPrinterPaper(*printer, Doc().settings().PaperWidth, Doc().settings().PaperHeight);
    TPrintDialogs *dialogs = PageModel().printer().Dialogs;
    if (!dialogs || !dialogs->PrinterSetupDialog(*printer))
        return result;
    if (fileOnly) {
        const QRectF sheet = printer->pageLayout().fullRect(QPageLayout::Inch);
        // Only a sheet from 2 to 50 inches each way becomes the puzzle's paper; otherwise the old
        // paper stays.
        if (sheet.width() >= 2 && sheet.width() <= 50 && sheet.height() >= 2 && sheet.height() <= 50) {
            Doc().settings().PaperWidth = sheet.width();
            Doc().settings().PaperHeight = sheet.height();
        }
    }
    // After a confirmed set-up the metrics are always read again and the pages laid out again,
    // even when nothing changed.
    RefreshPrinterMetrics();
    relayoutForPrinter();
    result.Ok = true;
    return result;
}
