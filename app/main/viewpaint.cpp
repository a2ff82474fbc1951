// The page elements as the document view paints them.
#include "viewpaint.h"

#include "alphabet.h"
#include "cluespg.h"
#include "cluestate.h"
#include "colors.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "forms.h"
#include "layoutsettings.h"
#include "mainfm.h"
#include "myoverrides.h"
#include "pagecomposition.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "pixelgeometry.h"
#include "preferences.h"
#include "printing.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "texthelpers.h"
#include "trv600.h"
#include "viewstate.h"
#include "windowview.h"
#include "wysiwyg.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

/** The lines of the freeform instructions, in order, with the number of text heights each
 *  stands below the one before it. */
struct TFreeformHelpLine {
    // Latin-1 text, drawn centred across the grid area.
    const char *Text;
    // A gap of 0 marks the heading line, which is drawn in the full colour; each other line gets
    // the colour blended with the page colour.
    int Gap;
};

// Right and Bottom are past the last pixel, while QRect's two-point form includes both corners, so
// both lose 1: Left 10 and Right 20 give x 10 to 19, width 10.
QRect toQRect(const TPixelRect &r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

bool onGridPage() { return Doc().view().CurrentPage == Doc().settings().PuzzlePage; }
bool onSolutionPage()
{
    // When the solution shares the puzzle page, that page counts as the grid page and not as the
    // solution page.
    return Doc().view().CurrentPage == Doc().page().SolutionPage &&
           Doc().view().CurrentPage != Doc().settings().PuzzlePage;
}

QString currentTabCaption()
{
    // Without the main window, its tab control or a current tab, the caption is empty, so no
    // "Pencil" tab is seen.
    if (!Forms().MainFm || !Forms().MainFm->ViewTabCtl || Forms().MainFm->ViewTabCtl->currentIndex() < 0)
        return QString();
    return Forms().MainFm->ViewTabCtl->tabText(Forms().MainFm->ViewTabCtl->currentIndex());
}

QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    // A puzzle without the font key names none: the sans-serif face stands in.
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    // The size is held at 1 or more, so a zero or negative height from the metrics still gives a
    // usable font.
    font.setPixelSize(qMax(1, pixels));
    font.setBold(bold);
    return font;
}

// The cell's code and letter as one engine byte, the form the engine's display memory keeps.
char displayByte(QChar c)
{
    // Codes below 32 pass through as they are; every other character goes through
    // DisplayToEngineLetter.
    return c.unicode() < 32 ? static_cast<char>(c.unicode()) : DisplayToEngineLetter(c);
}

} // namespace

// ---- Page ----------------------------------------------------------------------------------------

void VP_BeginPaint(QPainter &canvas, const QRect &clip)
{
    TViewPaint &paint = WindowView().Paint;
    // VP_DrawTitles and VP_DrawWorksheetLine fill these spans again later in the same paint.
    paint.TitleSpans[0] = paint.TitleSpans[1] = paint.WorksheetSpan = TSpan();
    // A current page past the last one (pages removed) moves the main window to the last page
    // before anything is drawn.
    if (Doc().view().CurrentPage > Doc().page().PageCount && Forms().MainFm)
        Forms().MainFm->SetCurrentPage(Doc().page().PageCount);
    if (Forms().MainFm && !Forms().MainFm->DesktopImage().isNull())
        canvas.drawImage(clip, Forms().MainFm->DesktopImage());
    else
        canvas.fillRect(clip, ColorFromWin(Doc().prefs().DesktopColor));
    // The grid page covers every sheet the grid spans; other pages cover the single page
    // rectangle.
    const QRect page = onGridPage() ? toQRect(WindowView().ViewMetrics.AllPagesPixelRect)
                                    : toQRect(PageRectToPixels(Doc().page().PageRect));
    if (PageShadowWidth > 0) {
        // The strips lie outside the page, offset by their own width: with width 4 and the page's
        // right edge at 500, the right strip covers x 501 to 504 and starts 4 pixels below the
        // page top.
        canvas.fillRect(QRect(page.right() + 1, page.top() + PageShadowWidth, PageShadowWidth, page.height()),
                        Qt::black);
        canvas.fillRect(
            QRect(page.left() + PageShadowWidth, page.bottom() + 1, page.width(), PageShadowWidth),
            Qt::black);
    }
    canvas.fillRect(page, ColorFromWin(Doc().prefs().PageColor));
    if (!ShowTileGuides || !onGridPage())
        return;
    // Three lines at each boundary between sheets: the printable edge and the two margins.
    const TColor guides[3] = {0x0000FF, 0xC0C0C0, 0xC0C0C0};
    // One set of lines per inner boundary, i from 1 to GridTileColumns - 1; x[0] ends sheet i's
    // printable area, x[1] adds the right margin, x[2] adds the next sheet's left margin. With 0.5
    // in margins and a 7.5 in printable width, i = 1 gives 8.0, 8.5 and 9.0.
    for (int i = 1; i < Doc().page().GridTileColumns; ++i) {
        const double x[3] = {Doc().settings().MarginLeft + PrintableWidth() * i,
                             Doc().settings().MarginLeft + PrintableWidth() * i +
                                 Doc().settings().MarginRight,
                             Doc().settings().MarginLeft + PrintableWidth() * i +
                                 Doc().settings().MarginRight + Doc().settings().MarginLeft};
        for (int k = 0; k < 3; ++k) {
            canvas.setPen(ColorFromWin(guides[k]));
            canvas.drawLine(PageXToPixel(x[k]), page.top(), PageXToPixel(x[k]), page.bottom());
        }
    }
    // Rows repeat the column case with the top and bottom margins and the printable height.
    for (int j = 1; j < Doc().page().GridTileRows; ++j) {
        const double y[3] = {Doc().settings().MarginTop + PrintableHeight() * j,
                             Doc().settings().MarginTop + PrintableHeight() * j +
                                 Doc().settings().MarginBottom,
                             Doc().settings().MarginTop + PrintableHeight() * j +
                                 Doc().settings().MarginBottom + Doc().settings().MarginTop};
        for (int k = 0; k < 3; ++k) {
            canvas.setPen(ColorFromWin(guides[k]));
            canvas.drawLine(page.left(), PageYToPixel(y[k]), page.right(), PageYToPixel(y[k]));
        }
    }
}

void VP_UpdatePageCursor()
{
    if (Forms().MainFm)
        Forms().MainFm->UpdateViewCursor();
}

namespace {

// A surface in inches over the view's page image; text gets the page colour behind it.
void bindView(TAsCanvas &cv, QPainter &canvas)
{
    cv.SetTargetView(&canvas);
    cv.Brush.Color = Doc().prefs().PageColor;
    cv.Brush.Clear = false;
}

bool cluesReady()
{
    // All three must hold; until then the clue painters return without drawing and without
    // changing LastDrawnLine.
    return !Doc().status().ClueLayoutDirty && PageModel().composition().SequenceReady &&
           !Doc().status().CluesNeedRebuild;
}

// Blanks one line of the flow on the current page.
void blankLine(TAsCanvas &cv, int line)
{
    int page = 0;
    TPageRect rect;
    // Only a line placed on the current page is blanked; the fill reaches half a column gap past
    // its right edge, so a 0.25 in gap adds 0.125 in.
    if (ClueFlow_GetPlacement(line, &page, &rect) && page == Doc().view().CurrentPage)
        cv.FillRect(rect.Left, rect.Top, rect.Right + Doc().settings().ClueColumnGap / 2, rect.Bottom,
                    Doc().prefs().PageColor);
}

int firstDownRow(TClueGrid *grid, int row)
{
    // Starting inside the down grid continues from that row (row 0 counts as 1); starting anywhere
    // else paints the down list from its first row.
    return grid == Doc().clues().CluesDownSG ? std::max(1, row) : 1;
}

} // namespace

void VP_DrawPageBorders(QPainter &canvas)
{
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintPageBorder(cv, ScreenProfile);
}

void VP_DrawTitles(QPainter &canvas)
{
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintTitles(cv, ScreenProfile, WindowView().Paint.TitleSpans);
}

void VP_DrawWorksheetLine(QPainter &canvas)
{
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintWorksheetLine(cv, ScreenProfile, &WindowView().Paint.WorksheetSpan);
}

void VP_DrawSolutionHeader(QPainter &canvas)
{
    // Unlike onSolutionPage, this also draws when the solution page is the puzzle page.
    if (Doc().page().SolutionPage != Doc().view().CurrentPage)
        return;
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintSolutionHeader(cv, ScreenProfile);
}

void VP_DrawCreditsLine(QPainter &canvas)
{
    if (!onGridPage())
        return;
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintCreditsLine(cv, ScreenProfile);
}

void VP_DrawAllClues(QPainter &canvas)
{
    // Nothing is drawn while the clues await a rebuild; otherwise the flow is brought up to date
    // first so that every placement below is current.
    if (Doc().status().CluesNeedRebuild)
        return;
    ClueFlow_EnsureCurrent();
    VP_PaintCluesStartingFrom(canvas, Doc().clues().CluesAcrossSG, 0);
    // The word bank shows only on its own page and not while an automatic layout is pending.
    if (Doc().settings().WordBankPage == Doc().view().CurrentPage && !Doc().status().AutoLayoutPending)
        VP_DrawWordBankArea(canvas);
}

void Viewport_DrawAcrDwn(QPainter &canvas, int direction, int line)
{
    if (!cluesReady())
        return;
    TAsCanvas cv;
    bindView(cv, canvas);
    if (direction == 2 && line > 1) {
        blankLine(cv, line - 1);
        blankLine(cv, line);
        blankLine(cv, line + 1);
    }
    // The direction chooses only whether lines are blanked; the heading comes from
    // PrintClueHeading for this line.
    PrintClueHeading(cv, ScreenProfile, Doc().view().CurrentPage, line);
    int page = 0;
    TPageRect rect;
    if (line == 1 && ClueFlow_GetPlacement(1, &page, &rect))
        WindowView().FirstClueBoxRect = rect;
}

void VP_DrawOneClue(QPainter &canvas, TClueGrid *grid, int row)
{
    if (!cluesReady() || !grid || !grid->ValidRow(row))
        return;
    bool ok = false;
    // Column 3 holds the clue's sequence number; a row whose trimmed text there is not a whole
    // number is reported and not drawn.
    grid->Cell(3, row).trimmed().toInt(&ok);
    if (!ok) {
        // Never a box inside a paint: it is shown once, after it.
        if (!WindowView().Paint.SequenceBoxShown) {
            WindowView().Paint.SequenceBoxShown = true;
            const QString text =
                QStringLiteral(
                    "Can't find sequence # in: \"%1\" for clue: \"%2\" for location && word: \"%3\"")
                    .arg(grid->Cell(3, row), grid->Cell(1, row), grid->Cell(0, row)) +
                ParagraphBreak + QStringLiteral("Row=%1  RowCount=%2").arg(row).arg(grid->RowCount());
            // The timer defers the message box until the paint has returned.
            QTimer::singleShot(0, [text] { showInformation(text); });
        }
        return;
    }
    if (Doc().status().AutoLayoutPending)
        return;
    TAsCanvas cv;
    bindView(cv, canvas);
    // PrintClue returns the last line it drew; keeping the maximum tells VP_PaintCluesStartingFrom
    // where the unused lines begin.
    const int last =
        PrintClue(cv, ScreenProfile, Doc().view().CurrentPage, grid, row, Doc().settings().ClueColumnGap / 2);
    int &lastDrawn = WindowView().Paint.LastDrawnLine;
    lastDrawn = std::max(lastDrawn, last);
}

void VP_PaintCluesStartingFrom(QPainter &canvas, TClueGrid *grid, int row)
{
    const TClueState &clues = Doc().clues();
    if (!cluesReady())
        return;
    int &lastDrawn = WindowView().Paint.LastDrawnLine;
    // Reset after the readiness check, so a skipped paint leaves the earlier value.
    lastDrawn = 0;
    const bool fromStart = grid == clues.CluesAcrossSG && row <= 0;
    if (grid == clues.CluesAcrossSG) {
        // The across heading is drawn only for a paint from the start and only when the across
        // grid has rows past row 0.
        if (fromStart && clues.CluesAcrossSG->RowCount() > 1)
            Viewport_DrawAcrDwn(canvas, 1, 1);
        for (int r = std::max(1, row); r < clues.CluesAcrossSG->RowCount(); ++r)
            VP_DrawOneClue(canvas, clues.CluesAcrossSG, r);
    }
    if (clues.CluesDownSG && clues.CluesDownSG->RowCount() > 1) {
        // The down heading is drawn whenever the paint starts in the across grid, even part way
        // through it.
        if (grid == clues.CluesAcrossSG)
            Viewport_DrawAcrDwn(canvas, 2, DownHeadingLine());
        for (int r = firstDownRow(grid, row); r < clues.CluesDownSG->RowCount(); ++r)
            VP_DrawOneClue(canvas, clues.CluesDownSG, r);
    }
    // Lines the flow no longer needs, up to the end of the last drawn line's page.
    TAsCanvas cv;
    bindView(cv, canvas);
    int lastPage = 0;
    TPageRect rect;
    if (!ClueFlow_GetPlacement(std::max(1, lastDrawn), &lastPage, &rect))
        return;
    for (int line = lastDrawn + 1; line < 9999; ++line) {
        int page = 0;
        if (!ClueFlow_GetPlacement(line, &page, &rect) || page > lastPage)
            break;
        if (page == Doc().view().CurrentPage)
            cv.FillRect(rect.Left, rect.Top, rect.Right + Doc().settings().ClueColumnGap / 2, rect.Bottom,
                        Doc().prefs().PageColor);
    }
}

void VP_DrawWordBankArea(QPainter &canvas)
{
    double right = 0;
    const TPageComposition &pc = PageModel().composition();
    // The page check keeps the index within the per-page box tables; boxes are numbered from 1.
    if (Doc().view().CurrentPage >= 1 && Doc().view().CurrentPage <= MaxLayoutPages)
        for (int j = 1; j <= pc.ClueBoxCount[Doc().view().CurrentPage]; ++j)
            right = std::max(right, pc.ClueBoxes[Doc().view().CurrentPage][j].Right);
    // The bank's right edge is the widest clue box plus the frame inset, held to the paper width,
    // less 0.05 in: boxes to 7.0, inset 0.25 and paper 8.5 give 7.20. With no boxes it is the
    // inset less 0.05.
    WindowView().Paint.WordBankRight =
        std::min(right + Doc().settings().FrameInside.Right, Doc().settings().PaperWidth) - 0.05;
    // The bank is drawn only when its check box control exists and the mode is 1; WordBankRight is
    // set either way.
    if (Doc().controls().WordBankCB && Doc().settings().WordBankMode == 1)
        VP_DrawWordBank(canvas);
}

void VP_DrawWordBank(QPainter &canvas)
{
    TAsCanvas cv;
    bindView(cv, canvas);
    PrintWordBank(cv, ScreenProfile, Doc().view().CurrentPage);
}

void VP_DrawFreeformHelp(QPainter &canvas)
{
    if (Doc().status().GridUpdating)
        return;
    TPixelRect first, last;
    if (onGridPage()) {
        // The area runs from the top-left cell to the bottom-right cell, in the grid page's or the
        // solution page's cell geometry.
        first = CellPixelRect(1, 1);
        last = CellPixelRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
    } else if (onSolutionPage()) {
        first = CellPixelRectFor(1, 1);
        last = CellPixelRectFor(Doc().puzzle().Columns, Doc().puzzle().Rows);
    } else {
        return;
    }
    const QRect area(QPoint(first.Left, first.Top), QPoint(last.Right, last.Bottom));
    // The area is split into 11 text heights, less a pixel: a height of 230 gives 19 pixels. The
    // gaps add up to 8 heights after a half-height start.
    const int h = area.height() / 11 - 1;
    if (h < 1)
        return;
    canvas.setFont(pixelFont(QStringLiteral("Arial"), h));
    const QFontMetrics metrics(canvas.font());
    const int middle = area.left() + area.width() / 2;
    int y = area.top() + h / 2;
    static constexpr TFreeformHelpLine FreeformHelpLines[7] = {
        {"To make a freeform crossword:", 0}, {"1.  Click on the \"Your Words &", 2},
        {"    Clues\" tab (above right)", 1}, {"and type some words.", 1},
        {"2.  Press the \"Make Puzzle\"", 2}, {"button (above).  Your", 1},
        {"puzzle will appear here.", 1},
    };
    for (const TFreeformHelpLine &line : FreeformHelpLines) {
        y += line.Gap * h;
        const QString text = QString::fromLatin1(line.Text);
        canvas.setPen(
            ColorFromWin(line.Gap == 0 ? 0xFF8000 : BlendColor(0xFF8000, Doc().prefs().PageColor, 0.85)));
        // Each line is centred on the area's middle; adding the ascent puts the top of the text at
        // y.
        canvas.drawText(middle - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
    }
}

// ---- Cells ---------------------------------------------------------------------------------------

TColor ViewCellColor(TColor colour)
{
    // With pastels on, the highlight colour and each colour in the table are swapped for lighter
    // ones; the first match wins, and any other colour passes unchanged.
    if (WindowView().PastelHighlight) {
        static const struct {
            TColor from, to;
        } kPastels[] = {{0x00FF00, 0x02BFFFBF & 0xFFFFFF},
                        {0xFF00FF, 0xA0D0FF},
                        {0x00FFFF, 0xA7FFFF},
                        {0x0000FF, 0x9090FF},
                        {0xA7FFFF, 0xDCFFFF}};
        if (colour == WindowView().HighlightColor)
            colour = 0xFFFFB0;
        else
            for (const auto &p : kPastels)
                if (colour == p.from) {
                    colour = p.to;
                    break;
                }
    }
    // This test uses the colour after the pastel swap: off a tab whose caption contains "Pencil",
    // every colour but the removed-cell colour and 0 shows as the page colour.
    if (!currentTabCaption().contains(QLatin1String("Pencil")) &&
        colour != Doc().settings().RemovedCellColor && colour != 0)
        return Doc().prefs().PageColor;
    return colour;
}

void VP_DrawCell(QPainter &canvas, int column, int row)
{
    if (Doc().status().GridUpdating || !Forms().MainFm)
        return;
    const bool gridPage = onGridPage();
    const bool solutionPage = onSolutionPage();
    if (!gridPage && !solutionPage)
        return;
    TPixelRect cell = gridPage ? CellPixelRect(column, row) : CellPixelRectFor(column, row);

    const int n = TRVGetCellNumber(column, row);
    QChar c = GetCellLetter(column, row);
    // The engine remembers the number and letter last drawn in each cell; when both still match,
    // the cell is left as it is.
    if (TRVGetCellDispNumber(column, row) == n && TRVGetCellDispLetter(column, row) == displayByte(c))
        return;
    // Below the smallest letter height the grid page draws nothing and leaves the remembered
    // letter unchanged, so the cell is drawn again once the zoom is large enough.
    if (gridPage && WindowView().ViewMetrics.PencilLetterPixelHeight < MinLetterFontSize)
        return;
    const bool fixed = TRVIsCellFixed(column, row) != 0;
    TColor letterColour = ColorIndexToColor(TRVGetFontColor(column, row));
    if (solutionPage && WindowView().SolutionUpsideDown)
        c = GetCellLetter(Doc().puzzle().Columns - column + 1, Doc().puzzle().Rows - row + 1);
    c = UpperCaseChar(c);
    // An empty cell counts as a letter, so its box is still painted, with no text.
    const bool isLetter = IsAlphabetChar(c) || c.unicode() == TRV_EMPTY;
    const bool isolated = Forms().MainFm->IsIsolatedRemovedCell(column, row);
    // The box is inset by the grid line width, at least 1 pixel.
    const int w = qMax(1, Doc().view().GridLinePixelWidth);
    // The inside of the cell, within its grid lines.
    QRect box(QPoint(cell.Left + w, cell.Top + w), QPoint(cell.Right - w, cell.Bottom - w));
    // On a Pencil tab an isolated removed cell gets an X, inset by an eighth of the box height on
    // each side.
    if (isolated && currentTabCaption().contains(QLatin1String("Pencil"))) {
        canvas.setPen(QPen(ColorFromWin(Doc().settings().clPuzzleGrid), w));
        const int inset = box.height() / 8;
        const QRect x = box.adjusted(inset, inset, -inset, -inset);
        canvas.drawLine(x.topLeft(), x.bottomRight());
        canvas.drawLine(x.topRight(), x.bottomLeft());
    }
    if (isLetter && box.width() > 0 && box.height() > 0) {
        // A non-zero font colour marks a theme letter; this is decided before a fixed cell's
        // colour replaces it.
        const bool theme = letterColour != 0;
        if (fixed)
            letterColour = 0x008000;
        const QString text = c.unicode() == TRV_EMPTY ? QString() : QString(c);
        if (solutionPage) {
            // The printed solution's own painters, in view pixels.
            TAsCanvas cv;
            bindView(cv, canvas);
            // The number is drawn only for numbered solutions and cells with a number of 1 or
            // more.
            if (Doc().settings().NumberedSolution && n >= 1)
                PrintSolutionNumber(cv, ScreenProfile, column, row);
            if (WindowView().SolutionUpsideDown)
                PrintSolutionLetter(cv, ScreenProfile, column, row, Doc().puzzle().Columns - column + 1,
                                    Doc().puzzle().Rows - row + 1);
            else
                PrintSolutionLetter(cv, ScreenProfile, column, row);
        } else {
            const bool symmetrical = !Doc().puzzle().FreeformMode;
            // Bold applies only to theme letters of symmetrical puzzles when the preference asks
            // for it.
            bool bold = symmetrical && theme && Doc().prefs().PencilThemeBold;
            TColor colour = letterColour;
            // The pencil colour is used when the letter has no colour of its own, the puzzle is
            // freeform or theme colours are off.
            if (letterColour == 0 || Doc().puzzle().FreeformMode || !Doc().prefs().PencilThemeColor)
                colour = Doc().prefs().PencilColor;
            QString shown = text;
            // A hidden answer shows every non-empty letter as a bold mark in the pencil colour.
            if (Doc().prefs().PencilHideAnswer && !text.isEmpty()) {
                shown = QString(QChar(0x2713)); // check mark
                bold = true;
                colour = Doc().prefs().PencilColor;
            }
            // The cell is composed in one reusable bitmap, then copied.
            QImage &bitmap = Forms().MainFm->ViewCellBitmap;
            // Boxes of 1000 pixels or more on either side are not drawn, and their remembered
            // letter is not updated.
            if (box.width() >= 1000 || box.height() >= 1000)
                return;
            // The bitmap is reallocated only when the box size changes.
            if (bitmap.size() != box.size())
                bitmap = QImage(box.size(), QImage::Format_RGB32);
            bitmap.fill(ColorFromWin(ViewCellColor(TRVGetCellDispColor(column, row))));
            QPainter cellPainter(&bitmap);
            cellPainter.setRenderHint(QPainter::TextAntialiasing);
            // The number goes in the top-left corner; the remembered number is updated only when
            // it is drawn, so a number too small to show keeps the cell from being skipped.
            if (WindowView().ViewMetrics.PuzzleNumberPixelHeight >= MinNumberFontSize && n >= 1) {
                cellPainter.setFont(pixelFont(Doc().settings().PuzzleNumberFont,
                                              WindowView().ViewMetrics.PuzzleNumberPixelHeight));
                cellPainter.setPen(ColorFromWin(Doc().settings().clPuzzleNumber));
                cellPainter.drawText(1, QFontMetrics(cellPainter.font()).ascent(), QString::number(n));
                TRVSetCellDispNumber(column, row, n);
            }
            cellPainter.setFont(
                pixelFont(Doc().prefs().PencilFont, WindowView().ViewMetrics.PencilLetterPixelHeight, bold));
            cellPainter.setPen(ColorFromWin(colour));
            const QFontMetrics metrics(cellPainter.font());
            // The letter's top sits at 0.8 of the number height (10 pixels give 8), and "Comic
            // Sans MS" raises it by 0.15 of the letter height (20 pixels give 3); horizontally it
            // is centred.
            int y = qRound(0.8 * WindowView().ViewMetrics.PuzzleNumberPixelHeight);
            if (Doc().prefs().PencilFont == QLatin1String("Comic Sans MS"))
                y -= qRound(0.15 * WindowView().ViewMetrics.PencilLetterPixelHeight);
            cellPainter.drawText((box.width() - metrics.horizontalAdvance(shown)) / 2, y + metrics.ascent(),
                                 shown);
            cellPainter.end();
            canvas.drawImage(box.topLeft(), bitmap);
        }
    }
    // Both paths remember the cell's own, unmirrored letter, so the check at the top skips the
    // cell until that letter changes.
    TRVSetCellDispLetter(column, row, displayByte(GetCellLetter(column, row)));
}
