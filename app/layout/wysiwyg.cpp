// The page model and clue flow: clue boxes, the line map, the wrapped lines of every clue and
// where each line falls, the title block, the word bank and the output-device metrics.
//
// Measuring is done once per flow on a measuring image at the printer's resolution (300 pixels
// to the inch without a printer), with font hinting off, so that the line breaks are the same
// on the screen, on paper and in every export. Hostile layout values (from a file) are clamped
// here for composing only; the settings themselves are left as they are.
#include "wysiwyg.h"

#include "ascanvas.h"
#include "fileio.h"
#include "layoutevents.h"
#include "layoutsettings.h"
#include "messages.h"
#include "pagegeometry.h"
#include "pagerules.h"
#include "pagesetup.h"
#include "pixelgeometry.h"
#include "texthelpers.h"

#include "clueflowstate.h"
#include "cluespg.h"
#include "cluestate.h"
#include "devicemetrics.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "layoutmessages.h"
#include "notices.h"
#include "pagecomposition.h"
#include "pagemetrics.h"
#include "pagemodel.h"
#include "preferences.h"
#include "printersource.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewstate.h"

#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The category is enabled only from warnings up, so NoWidows' debug line appears only when the
// category is switched on.
Q_LOGGING_CATEGORY(lcPageModel, "trv.layout.pagemodel", QtWarningMsg)

TLayoutHooks LayoutHooks;

namespace {

// ---- Values for composing (clamped; the settings stay as they are) ----------------------------

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The values below are clamped or replaced only for composing; for example, a non-finite paper
// width composes as 8.5 inches.
int composeColumns(const TLayoutSettings &s) { return std::clamp(s.ClueColumns, 1, MaxLayoutPages); }
int composeLeading(const TLayoutSettings &s) { return std::clamp(s.LeadingPercentage, 10, 1000); }
int composeSize(int points) { return std::clamp(points, 1, 1000); }
int composeNumberSize(const TLayoutSettings &s) { return composeSize(s.ClueNumberFontSize); }
int composeTextSize(const TLayoutSettings &s) { return composeSize(s.ClueTextFontSize); }
double composePaperWidth(const TLayoutSettings &s) { return finiteOr(s.PaperWidth, 8.5); }
double composePaperHeight(const TLayoutSettings &s) { return finiteOr(s.PaperHeight, 11); }
double composeMargin(double m) { return finiteOr(m, 0); }
// A negative or non-finite cell size composes as 0.
double composeCell(double size) { return std::max(0.0, finiteOr(size, 0)); }
int composePuzzlePage(const TLayoutSettings &s) { return std::clamp(s.PuzzlePage, 1, MaxLayoutPages); }

// The word bank sits at the bottom only when its checkbox is on and its mode is 1.
bool wordBankAtBottom(const TLayoutSettings &s) { return Doc().controls().WordBankCB && s.WordBankMode == 1; }

// Row 0 is the header row, so more than one row means at least one clue.
bool hasClueRows(const TClueGrid *grid) { return grid && grid->RowCount() > 1; }

int readNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Surrounding blanks are ignored: " 12 " gives 12, while "x" gives the fallback.
    return ok ? n : fallback;
}

// ---- Measuring device -------------------------------------------------------------------------

int devicePpiX() { return Doc().page().DevicePixelsPerInchX > 0 ? Doc().page().DevicePixelsPerInchX : 300; }
// A resolution that is unset or not positive counts as 300 pixels per inch.
int devicePpiY() { return Doc().page().DevicePixelsPerInchY > 0 ? Doc().page().DevicePixelsPerInchY : 300; }

TClueMeasuring &measuring() { return PageModel().clueFlow().Measuring; }

// The image text is measured on, at the device resolution.
QImage &measuringImage()
{
    TClueMeasuring &m = measuring();
    const int x = devicePpiX(), y = devicePpiY();
    // The image is remade only when the resolution changes; 300 dpi becomes about 11811 dots per
    // meter. Clearing FontsReady makes the metrics bind to the new image.
    if (m.Image.isNull() || m.DpiX != x || m.DpiY != y) {
        m.Image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        m.Image.setDotsPerMeterX(qRound(x / 0.0254));
        m.Image.setDotsPerMeterY(qRound(y / 0.0254));
        m.DpiX = x;
        m.DpiY = y;
        m.FontsReady = false;
    }
    return m.Image;
}

QFont measuringFont(const QString &family, int pixels, TFontStyles style)
{
    QFont font(family);
    font.setPixelSize(std::max(1, pixels));
    // Hinting is off so that advances do not depend on the output device's grid fitting.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false); // widths are sums of character advances
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    return font;
}

// The clue fonts of this flow (ClueFlow_MeasureClues makes them; EstablishOne makes them when
// it is called alone).
void buildClueFonts(const TLayoutSettings &s)
{
    TClueMeasuring &m = measuring();
    // The advance caches belong to the old fonts, so they are emptied before new fonts are made.
    m.TextAdvances.clear();
    m.ThemeAdvances.clear();
    QImage &image = measuringImage();
    // Point sizes go to device pixels through inches; 10 points is about 0.139 inch, or about 42
    // pixels at 300 per inch.
    const int numberPixels = InchesToDevicePixels(composeNumberSize(s) / 72.0);
    const int textPixels = InchesToDevicePixels(composeTextSize(s) / 72.0);
    // The number font takes only the bold bit of its style. The text font is plain, and theme
    // clues use the text face with ClueThemeStyle.
    m.NumberFont = measuringFont(s.ClueNumberFont, numberPixels, s.ClueNumberStyle & fsBold);
    m.TextFont = measuringFont(s.ClueTextFont, textPixels, 0);
    m.ThemeFont = measuringFont(s.ClueTextFont, textPixels, s.ClueThemeStyle);
    // The metrics are tied to the measuring image, so they measure at the device resolution.
    m.Number = std::make_unique<QFontMetricsF>(m.NumberFont, &image);
    m.Text = std::make_unique<QFontMetricsF>(m.TextFont, &image);
    m.Theme = std::make_unique<QFontMetricsF>(m.ThemeFont, &image);
    m.FontsReady = true;
}

void ensureClueFonts(const TLayoutSettings &s)
{
    // This refreshes the image first, which clears FontsReady when the resolution has changed, so
    // the fonts are rebuilt.
    measuringImage();
    if (!measuring().FontsReady || !measuring().Text)
        buildClueFonts(s);
}

// ---- Messages ---------------------------------------------------------------------------------

constexpr QStringView kTooManyPages =
    u"Your clues take up too many pages. Try to pack more clues into fewer pages.";

TLayoutMessages &messages() { return PageModel().messages(); }

void queueMessage(TLayoutMessageKind kind, const QString &text)
{
    // Queued messages wait until ShowPendingLayoutMessages shows them.
    messages().Pending.push_back({kind, text});
}

void dropPending(TLayoutMessageKind kind)
{
    // This removes every queued message of the kind, not only the first one.
    std::vector<TPendingLayoutMessage> &pending = messages().Pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [kind](const TPendingLayoutMessage &m) { return m.Kind == kind; }),
                  pending.end());
}

// ---- Placement --------------------------------------------------------------------------------

int totalLines()
{
    // This is the line capacity of all boxes on all pages, with negative map entries counted as 0.
    // It is capped at 2^30 so the int cannot overflow.
    long long sum = 0;
    for (int p = 1; p <= MaxLayoutPages; ++p)
        for (int j = 1; j <= PageModel().composition().ClueBoxCount[p]; ++j)
            sum += std::max(0, PageModel().composition().LineMap[p][j]);
    return int(std::min<long long>(sum, 1 << 30));
}

// Line L of the boxes as they are (no skip).
bool rawPlace(int line, int *page, TPageRect *rect)
{
    TPageComposition &pc = PageModel().composition();
    if (line < 1)
        return false;
    long long first = 1;
    for (int p = 1; p <= MaxLayoutPages; ++p)
        for (int j = 1; j <= pc.ClueBoxCount[p]; ++j) {
            const int n = std::max(0, pc.LineMap[p][j]);
            // Lines below 1 and lines beyond the total capacity find no box and give false.
            if (line >= first && line < first + n) {
                const TPageRect &box = pc.ClueBoxes[p][j];
                if (page)
                    *page = p;
                if (rect) {
                    rect->Left = box.Left;
                    rect->Right = box.Right;
                    // The top of the line is the box top plus one line height per line before it
                    // in the box.
                    rect->Top = box.Top + double(line - first) * pc.ClueLineHeight;
                    rect->Bottom = rect->Top + pc.ClueLineHeight;
                }
                return true;
            }
            first += n;
        }
    return false;
}

// The down heading moves to a new column only when there are across and down clues.
bool skipApplies(const TLayoutSettings &s)
{
    // This needs NewColumnDown, clues in both directions, and a down heading line of at least 1.
    return s.NewColumnDown && hasClueRows(Doc().clues().CluesAcrossSG) &&
           hasClueRows(Doc().clues().CluesDownSG) && DownHeadingLine() >= 1;
}

void computeSkip(int heading)
{
    TPageComposition &pc = PageModel().composition();
    // The skip is zeroed first, so it stays 0 when the reference line cannot be placed.
    pc.NewColumnSkip = 0;
    int refPage = 0, curPage = 0;
    TPageRect ref, cur;
    // The reference is the line two before the heading line, which is the last across line under
    // numberClues' three heading lines.
    if (!rawPlace(heading - 2, &refPage, &ref))
        return;
    bool placed = rawPlace(heading, &curPage, &cur);
    // Stops at the first line without a placement (the clues run past the last box).
    while (placed && curPage == refPage && cur.Left == ref.Left) {
        ++pc.NewColumnSkip;
        placed = rawPlace(heading + pc.NewColumnSkip, &curPage, &cur);
    }
}

// The line's number in the boxes, with the skip of NewColumnDown.
int mappedLine(const TLayoutSettings &s, int line)
{
    // Lines from the down heading on move by the skip that placeLine last computed.
    if (skipApplies(s) && line >= DownHeadingLine())
        return line + PageModel().composition().NewColumnSkip;
    return line;
}

bool placeLine(const TLayoutSettings &s, int line, int *page, TPageRect *rect, bool report)
{
    TPageComposition &pc = PageModel().composition();
    int mapped = line;
    // Without NewColumnDown, the stored skip is neither used nor reset. With it, but with no skip
    // applying, the skip is reset to 0.
    if (s.NewColumnDown) {
        if (skipApplies(s)) {
            const int heading = DownHeadingLine();
            // The skip is recomputed only when the heading line itself is placed, so the heading
            // must be placed before later lines; finishSequence and NoWidows do this.
            if (line == heading)
                computeSkip(heading);
            if (line >= heading)
                mapped = line + pc.NewColumnSkip;
        } else {
            pc.NewColumnSkip = 0;
        }
    }
    if (rawPlace(mapped, page, rect))
        return true;
    // A failed placement before ClueBoxes_Setup has run is an internal error when reporting is
    // asked for.
    if (report && !pc.ClueBoxesReady) {
        InternalError(QStringLiteral("Clue boxes are not initialized."));
        return false;
    }
    // Lines past the last box are the overflow the flow reports (OverflowLineCount); painters
    // just skip them.
    if (report && mapped < 1 && line != -99 && line != -88 && line != -22 && !messages().Reported.NoMiniBox) {
        messages().Reported.NoMiniBox = true;
        InternalError(QStringLiteral("No MiniBox for Sequence Number ") + QString::number(line));
    }
    return false;
}

// ---- Flow -------------------------------------------------------------------------------------

// Skip, ready flag and overflow after the line numbers were written.
void finishSequence(const TLayoutSettings &s)
{
    // Placing the heading line recomputes the skip before the overflow is measured.
    TPageComposition &pc = PageModel().composition();
    pc.NewColumnSkip = 0;
    if (skipApplies(s))
        placeLine(s, DownHeadingLine(), nullptr, nullptr, false);
    pc.SequenceReady = true;

    const int last = LastClueLine();
    // Overflow is the last line after the skip minus the capacity; a last line of 130, a skip of 3
    // and 120 lines of room give 13.
    pc.OverflowLineCount = last >= 1 ? std::max(0, mappedLine(s, last) - totalLines()) : 0;
    if (pc.OverflowLineCount > 0) {
        // The message is queued once per run of overflowing layouts.
        if (!messages().Reported.TooManyPages) {
            messages().Reported.TooManyPages = true;
            queueMessage(TLayoutMessageKind::TooManyPages, kTooManyPages.toString());
        }
    } else {
        // A layout that fits re-arms the message and withdraws one not shown yet.
        messages().Reported.TooManyPages = false;
        dropPending(TLayoutMessageKind::TooManyPages);
    }
}

// Tells the window a page count it was not told yet; never while the Auto-Layout expert tries
// layouts (the first flow or ClueFlow_EnsureCurrent after it tells).
void reportPageCount(bool changed)
{
    int &reported = PageModel().clueFlow().ReportedPageCount;
    // Nothing is sent while Auto-Layout is pending, or when the count neither changed nor differs
    // from the one last sent.
    if (Doc().status().AutoLayoutPending || !(changed || Doc().page().PageCount != reported))
        return;
    reported = Doc().page().PageCount;
    emit TLayoutEvents::Instance().PageCountChanged(Doc().page().PageCount);
}

void setPageCount(const TLayoutSettings &s)
{
    // The count is one more than the later of the last clue page and the puzzle page: clues ending
    // on page 2 with the puzzle on page 1 give 3. SolutionPage gets the same number.
    const int count = std::max(LastCluePage(s) + 1, composePuzzlePage(s) + 1);
    const bool changed = count != Doc().page().PageCount;
    Doc().page().PageCount = Doc().page().SolutionPage = count;
    reportPageCount(changed);
}

// ---- Inputs of a flow (ClueFlow_EnsureCurrent) -------------------------------------------------

QString rowFingerprint(const TClueRow &row)
{
    // Cells are joined by U+001F, and the theme flag is added as T or F, so that a change in any
    // of them changes the fingerprint.
    return row.Cells[0] + QChar(0x1F) + row.Cells[1] + QChar(0x1F) + QChar(row.ThemeWord ? u'T' : u'F');
}

TFlowInputs currentFlowInputs(const TLayoutSettings &s)
{
    const TClueState &clues = Doc().clues();
    const TDocumentControls &controls = Doc().controls();
    TFlowInputs in;
    // Everything that can move a line break or a box is serialized into one byte array, and two
    // inputs are compared byte for byte.
    QDataStream out(&in.Settings, QIODevice::WriteOnly);
    const TPrinterMetrics &pm = CachedPrinterMetrics();
    out << pm.Printer << pm.DpiX << pm.DpiY << pm.PaperWidthPx << pm.PaperHeightPx << pm.OffsetXPx
        << pm.OffsetYPx;
    out << Doc().page().DevicePixelsPerInchX << Doc().page().DevicePixelsPerInchY << s.PaperWidth
        << s.PaperHeight << s.MarginLeft << s.MarginTop << s.MarginRight << s.MarginBottom;
    out << s.CellWidth << s.CellHeight << s.PuzzleLeft << s.PuzzleTop << Doc().page().PuzzleLineInset
        << s.GridLineThickness << Doc().puzzle().Columns << Doc().puzzle().Rows << s.CellWidthSol
        << s.CellHeightSol << s.GridLineThicknessSol << s.AlignSolution << s.SolutionLeft << s.SolutionTop
        << Doc().page().SolutionLineInset;
    out << s.ClueColumns << s.SeparateClues << s.PuzzlePage << s.LeadingPercentage << s.ClueNumberFont
        << s.ClueNumberFontSize << s.ClueNumberStyle << s.ClueTextFont << s.ClueTextFontSize
        << s.ClueThemeStyle << s.ClueThemeAllCaps << s.NewColumnDown << s.AcrDwnFontSize
        << clues.ClueNumberDigits;
    out << s.TitleFontSize << s.SubtitleFontSize << s.SubtitleExtraSpacing << Doc().page().TitleBlockHeight
        << int(s.PutTitleOnCode) << s.CellNumberPercent << s.CellLetterPercent << Doc().prefs().PencilSize;
    out << s.WordBankMode << s.WordBankSort << s.WordBankPage << s.WordBankHeader
        << controls.WordBankCB << controls.PuzzleTitle << controls.PuzzleSubtitle
        << Doc().puzzle().FreeformMode;
    // The word bank text counts only when the bank is at the bottom, because only then does it
    // shorten the clue boxes.
    out << (wordBankAtBottom(s) ? BuildWordBankText(s) : QString());
    if (clues.CluesAcrossSG) {
        in.AcrossChanges = clues.CluesAcrossSG->ChangeCount();
        in.AcrossSerial = clues.CluesAcrossSG->Serial();
        for (int r = 1; r < clues.CluesAcrossSG->RowCount(); ++r)
            in.Rows.append(rowFingerprint(clues.CluesAcrossSG->Row(r)));
    }
    // Rows holds the across rows first and then the down rows; AcrossRows marks where they split.
    in.AcrossRows = int(in.Rows.size());
    if (clues.CluesDownSG) {
        in.DownChanges = clues.CluesDownSG->ChangeCount();
        in.DownSerial = clues.CluesDownSG->Serial();
        for (int r = 1; r < clues.CluesDownSG->RowCount(); ++r)
            in.Rows.append(rowFingerprint(clues.CluesDownSG->Row(r)));
    }
    return in;
}

void recordFlowInputs(const TLayoutSettings &s)
{
    TClueFlowState &flow = PageModel().clueFlow();
    flow.Inputs = currentFlowInputs(s);
    // HaveInputs lets the staleness checks tell an unrecorded flow from one whose inputs match.
    flow.HaveInputs = true;
}

// The last flow numbered the rows the grids hold now: the same grids with as many rows. Cheap
// enough for every single-clue change; ClueFlow_EnsureCurrent compares the texts as well.
bool flowNumberedTheseRows()
{
    const TClueState &clues = Doc().clues();
    const TClueFlowState &flow = PageModel().clueFlow();
    // Without recorded inputs, a finished sequence and both grids, the rows count as not numbered.
    if (!flow.HaveInputs || !PageModel().composition().SequenceReady || !clues.CluesAcrossSG ||
        !clues.CluesDownSG)
        return false;
    const int across = clues.CluesAcrossSG->RowCount() - 1;
    const int down = clues.CluesDownSG->RowCount() - 1;
    // Same grid serials and row counts mean no row came or went. Texts are not compared here.
    return flow.Inputs.AcrossSerial == clues.CluesAcrossSG->Serial() &&
           flow.Inputs.DownSerial == clues.CluesDownSG->Serial() && flow.Inputs.AcrossRows == across &&
           flow.Inputs.Rows.size() == across + down;
}

// After one clue was re-wrapped: the model is current again when nothing else changed.
void recordSingleClueChange(const TLayoutSettings &s, const TClueGrid *grid, int row)
{
    TClueFlowState &flow = PageModel().clueFlow();
    // With no recorded flow there is nothing to bring up to date, so the next
    // ClueFlow_EnsureCurrent reflows.
    if (!flow.HaveInputs)
        return;
    TFlowInputs now = currentFlowInputs(s);
    // A change in settings or row counts keeps the old inputs, so ClueFlow_EnsureCurrent later
    // sees the model as stale.
    if (now.Settings != flow.Inputs.Settings || now.Rows.size() != flow.Inputs.Rows.size() ||
        now.AcrossRows != flow.Inputs.AcrossRows)
        return;
    // This is the row's index in Rows: down row 2 with 10 across rows is index 11.
    const int changed = (grid == Doc().clues().CluesDownSG ? now.AcrossRows : 0) + row - 1;
    for (int i = 0; i < now.Rows.size(); ++i)
        if (i != changed && now.Rows[i] != flow.Inputs.Rows[i])
            return;
    // Only the changed row may differ; anything else keeps the old inputs and leaves a full reflow
    // due.
    flow.Inputs = now;
}

// ---- Wrapping ---------------------------------------------------------------------------------

bool isBlank(QChar c) { return c.unicode() <= ' '; }

// The text of a word bank split into lines no wider than the area.
QStringList breakWordBank(const TLayoutSettings &s, QString text, double areaWidth)
{
    QImage &image = measuringImage();
    // The bank is measured at three times the device resolution for finer widths, and fullWidth is
    // tripled to match; 10 points at 300 per inch gives 125 pixels.
    const int pixels = RoundToPixel(3.0 * composeTextSize(s) / 72.0 * devicePpiY());
    const QFontMetricsF plain(measuringFont(s.ClueTextFont, pixels, 0), &image);
    const QFontMetricsF bold(measuringFont(s.ClueTextFont, pixels, fsBold), &image);
    // The first line shares its width with the bold header and two blanks.
    const double headingWidth = bold.horizontalAdvance(s.WordBankHeader + QStringLiteral("  "));
    const double fullWidth = RoundToPixel(finiteOr(areaWidth, 0) * devicePpiX() * 3);
    // Sort mode 2 breaks at commas and blanks; the other modes break at commas and semicolons.
    const QString breaks = s.WordBankSort == 2 ? QStringLiteral(", ") : QStringLiteral(",;");

    QStringList lines;
    bool first = true;
    for (;;) {
        text = text.trimmed();
        if (text.isEmpty())
            break;
        const double available = fullWidth - (first ? headingWidth : 0);
        first = false;
        // A prefix fits only when it is strictly narrower than the room left.
        auto fits = [&](int length) { return plain.horizontalAdvance(text.left(length)) < available; };
        // Prefixes that end at a break, and the whole text (its end ends the last item). A
        // separator stays at the end of its line; a blank break goes.
        std::vector<int> ends;
        // The scan starts at 1, so a break at the first character never gives an empty line.
        for (int i = 1; i < text.size(); ++i)
            if (breaks.contains(text[i]))
                ends.push_back(isBlank(text[i]) ? i : i + 1);
        // itemEnd is where the first item ends; a line that fits nothing is cut inside this item.
        const int itemEnd = ends.empty() ? int(text.size()) : ends.front();
        ends.push_back(int(text.size()));
        int take = 0;
        int lo = 0, hi = int(ends.size()) - 1;
        // For ends of 6, 12, 20 and 25 where only 12 still fits, take becomes 12.
        while (lo <= hi) { // the last end that fits (widths grow with the prefix)
            const int mid = (lo + hi) / 2;
            if (fits(ends[size_t(mid)])) {
                take = ends[size_t(mid)];
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Not even the first item fits, so as much of it as fits is taken, at least one character.
        if (take == 0) {
            // Not even the first item fits: as much of it as fits, at least one character.
            take = 1;
            int a = 2, b = itemEnd;
            while (a <= b) {
                const int mid = (a + b) / 2;
                if (fits(mid)) {
                    take = mid;
                    a = mid + 1;
                } else {
                    b = mid - 1;
                }
            }
            // A separator never starts a line: it overhangs the rest of its item.
            if (take + 1 == itemEnd && breaks.contains(text[take]) && !isBlank(text[take]))
                take = itemEnd;
        }
        // The blanks left after the cut are removed by the trim at the top of the loop.
        lines.append(text.left(take));
        text.remove(0, take); // the blanks after it go with the trim
    }
    return lines;
}

} // namespace

// ---- Device conversion ------------------------------------------------------------------------

int InchesToDevicePixels(double inches)
{
    // Before WYSIWYGChange sets the pixel size, or when it is not a finite positive value, 300
    // pixels per inch is used.
    const double perPixel = PageModel().device().InchesPerDevicePixelY;
    if (!(perPixel > 0) || !std::isfinite(perPixel))
        return RoundToPixel(inches * 300);
    return RoundToPixel(inches / perPixel);
}

// ---- Metrics ----------------------------------------------------------------------------------

void ComputeGridTiles(const TLayoutSettings &s)
{
    // Tiles reset to 1 by 1 first; the counts are computed below from the grid's extent.
    Doc().page().GridTileColumns = Doc().page().GridTileRows = 1;
    const double printableWidth = PrintableWidth(s);
    const double printableHeight = PrintableHeight(s);
    // The grid's right edge is the left of the column past the last column, plus the line inset.
    const double gridRight = CellPageLeft(s, Doc().puzzle().Columns + 1) + Doc().page().PuzzleLineInset;
    const double gridBottom = CellPageTop(s, Doc().puzzle().Rows + 1) + Doc().page().PuzzleLineInset;
    auto tiles = [](double extent, double printable) {
        if (!(printable > 0) || !std::isfinite(printable) || !std::isfinite(extent))
            return 1;
        // The small tolerance keeps an exact fit from gaining a tile through rounding: 16 inches
        // over 8 gives 2.
        const double n = std::ceil(extent / printable - 1e-9);
        // Tile counts stay between 1 and 50, and a non-finite quotient gives 1.
        return std::isfinite(n) ? int(std::clamp(n, 1.0, 50.0)) : 1;
    };
    // Extents are measured from the margins, since the printable area starts there.
    Doc().page().GridTileColumns = tiles(gridRight - s.MarginLeft, printableWidth);
    Doc().page().GridTileRows = tiles(gridBottom - s.MarginTop, printableHeight);
}

void ComputeGridTiles() { ComputeGridTiles(Doc().settings()); }

void WYSIWYGChange(TLayoutSettings &s)
{
    TDeviceMetrics &dm = PageModel().device();
    // Page metrics come first, then the device values derived from the resolution.
    InitPageMetrics(s);
    const int ppiX = devicePpiX(), ppiY = devicePpiY();
    // At 300 pixels per inch, one pixel is 1/300 inch.
    dm.InchesPerDevicePixelX = 1.0 / ppiX;
    dm.InchesPerDevicePixelY = 1.0 / ppiY;
    dm.HalfDevicePixelX = dm.InchesPerDevicePixelX / 2;
    dm.HalfDevicePixelY = dm.InchesPerDevicePixelY / 2;
    // The inner cell is the smaller of height and width, less the line thickness.
    dm.PuzzleCellInner = std::min(s.CellHeight - s.GridLineThickness, s.CellWidth - s.GridLineThickness);
    dm.SolutionCellInner =
        std::min(GetCellHeight(s) - GetGridPageValue(s), GetCellWidth(s) - GetGridPageValue(s));
    // Points become pixels at the device resolution: 12 points at 300 per inch gives 50.
    auto height = [ppiY](int points) { return std::max(0, RoundToPixel(ppiY * double(points) / 72)); };
    dm.AcrDwnDeviceHeight = height(s.AcrDwnFontSize);
    dm.ClueTextDeviceHeight = height(s.ClueTextFontSize);
    dm.ClueNumberDeviceHeight = height(s.ClueNumberFontSize);
    dm.TenPointDeviceHeight = height(10);
    // The grid font sizes, for every output device.
    auto gridFont = [ppiY](double inner, int percent) {
        TGridFontSize size;
        // An inner cell of 0.25 inch at 40 percent and 300 per inch gives 30 pixels, which
        // converts back to about 7 points.
        size.Pixels = std::max(0, RoundToPixel(ppiY * finiteOr(inner, 0) * percent / 100.0));
        size.Points = RoundToPixel(size.Pixels * 72.0 / ppiY);
        return size;
    };
    dm.PuzzleNumberSize = gridFont(dm.PuzzleCellInner, s.CellNumberPercent);
    dm.PencilLetterSize = gridFont(dm.PuzzleCellInner, Doc().prefs().PencilSize);
    dm.SolutionLetterSize = gridFont(dm.SolutionCellInner, s.CellLetterPercent);
    dm.SolutionNumberSize = gridFont(dm.SolutionCellInner, s.CellNumberPercent);
    // ClueFlow_EstablishOne reports an internal error when this flag is still false.
    dm.PrinterInfoReady = true;
    // The measuring image is refreshed for a new resolution, which clears FontsReady.
    measuringImage();
    // The grid is placed before its tiles are counted, because the tiles depend on its edges.
    UpdateGridPosition(s);
    ComputeGridTiles(s);
}

void WYSIWYGChange() { WYSIWYGChange(Doc().settings()); }

// ---- Title block ------------------------------------------------------------------------------

int TitleShrinkLimit(int points) { return std::min(points, std::max(10, (points * 2 + 2) / 3)); }

namespace {

// Block height per line: the first line of each text takes 1.3 times its size, as the printed
// page always gave it; a wrapped line adds a normal line spacing.
constexpr double kFirstLineFactor = 1.3;
// At 24 points, a wrapped line adds 24 × 1.15 / 72, or about 0.383 inch.
constexpr double kWrappedLineFactor = 1.15;
// The fitting width leaves a hair for the rounding of type sizes on the outputs.
constexpr double kFitSlack = 0.99;

// Keeps one canvas with a fixed face and style, and sets only the size for each measurement.
class TTitleMeasure
{
public:
    TTitleMeasure(const QString &font, TFontStyles style)
    {
        m_canvas.Font.Name = font;
        m_canvas.Font.Style = style;
    }
    double Width(const QString &text, int points)
    {
        m_canvas.Font.Size = points;
        return m_canvas.TextWidth(text);
    }

private:
    TAsCanvas m_canvas;
};

// The size a text gets to fit the width on one line, not below the shrink limit.
int fittingSize(TTitleMeasure &measure, const QString &text, int points, double width)
{
    // A text that fits at its set size keeps it.
    const double full = measure.Width(text, points);
    if (full <= width)
        return points;
    const int limit = TitleShrinkLimit(points);
    // The first guess scales the size to the width: 36 points, 10 inches wide and 7 inches of room
    // give 25, within the limit of 24 and 35.
    int size = std::clamp(int(std::floor(points * width / full)), limit, points - 1);
    // The guess is then adjusted: down while the text is too wide, up while the next size still
    // fits. At the limit, the text may still be too wide.
    while (size > limit && measure.Width(text, size) > width)
        --size;
    while (size + 1 < points && measure.Width(text, size + 1) <= width)
        ++size;
    return size;
}

// The text broken into lines no wider than the width, as the clue flow breaks a clue.
QStringList wrapTitle(TTitleMeasure &measure, const QString &text, int points, double width)
{
    QStringList lines;
    const int n = int(text.size());
    int start = 0; // 0-based
    // Each pass skips leading blanks, then shortens the piece until its trimmed width fits.
    while (start < n) {
        while (start < n && isBlank(text[start]))
            ++start;
        if (start >= n)
            break;
        int count = n - start;
        while (count > 1 && measure.Width(text.mid(start, count).trimmed(), points) > width) {
            // Breaks at the piece's last blank or hyphen when that shortens it, otherwise drops
            // one character, so a line keeps at least one character.
            const int b = FindWrapPoint(text, start + 1, count); // 1-based, 0 for none
            if (b > 0 && b - start < count)
                count = b - start;
            else
                --count;
        }
        lines.append(text.mid(start, count).trimmed());
        start += count;
    }
    return lines;
}

} // namespace

TTitleBlock ComposeTitleBlock(const TLayoutSettings &s)
{
    TTitleBlock block;
    const double paperWidth = composePaperWidth(s);
    const double left = composeMargin(s.MarginLeft);
    const double right = paperWidth - composeMargin(s.MarginRight);
    // Margins that leave no room: the paper's width, as the clue columns would have it.
    const bool room = right - left > 0.5;
    const double areaLeft = room ? left : 0;
    const double areaRight = room ? right : paperWidth;
    // The room is narrowed by kFitSlack and is never below 0.1 inch.
    const double width = std::max(0.1, (areaRight - areaLeft) * kFitSlack);
    const double centre = (areaLeft + areaRight) / 2;

    const struct {
        const QString &text;
        const QString &font;
        int size;
        TFontStyles style;
        TColor color;
        bool subtitle;
    } parts[2] = {
        {Doc().controls().PuzzleTitle, s.TitleFont, s.TitleFontSize, s.TitleStyle, s.TitleColor, false},
        {Doc().controls().PuzzleSubtitle, s.SubtitleFont, s.SubtitleFontSize, s.SubtitleStyle,
         s.SubtitleColor, true}};
    double y = composeMargin(s.MarginTop);
    const bool both = !parts[0].text.isEmpty() && !parts[1].text.isEmpty();
    for (const auto &part : parts) {
        if (part.text.isEmpty())
            continue;
        // Sizes are clamped to 0..1000, and a size of 0 skips measuring and gives zero-width
        // lines.
        const int setSize = std::clamp(part.size, 0, 1000);
        // An empty font name measures in Arial.
        const QString font = part.font.isEmpty() ? QStringLiteral("Arial") : part.font;
        TTitleMeasure measure(font, part.style);
        const int size = setSize > 0 ? fittingSize(measure, part.text, setSize, width) : 0;
        // Wrapping happens only when the text is still too wide at its fitted size, which means
        // the shrink limit was reached.
        const QStringList texts = size > 0 && measure.Width(part.text, size) > width
                                      ? wrapTitle(measure, part.text, size, width)
                                      : QStringList{part.text};
        const double pitch = size * kWrappedLineFactor / 72;
        for (int i = 0; i < texts.size(); ++i) {
            TTitleLine line;
            line.Text = texts[i];
            line.Font = font;
            line.Size = size;
            line.Style = part.style;
            line.Color = part.color;
            line.Subtitle = part.subtitle;
            const double w = size > 0 ? measure.Width(line.Text, size) : 0;
            const double top = y + i * pitch;
            // Each line is centred on the area, and its height is its size in inches.
            line.Rect = {centre - w / 2, top, centre + w / 2, top + size / 72.0};
            block.Lines.append(line);
        }
        const double extra = (texts.size() - 1) * pitch;
        block.Height += size * kFirstLineFactor / 72 + extra;
        // The subtitle starts under the title's last line.
        y += extra + size / 72.0 + (part.subtitle ? 0 : finiteOr(s.SubtitleExtraSpacing, 0));
    }
    // The extra spacing counts in the height only when both a title and a subtitle are shown.
    if (both)
        block.Height += finiteOr(s.SubtitleExtraSpacing, 0);
    return block;
}

TTitleBlock ComposeTitleBlock() { return ComposeTitleBlock(Doc().settings()); }

void ComputeTitleBlockHeight(const TLayoutSettings &s)
{
    // The grid sits under the title block, so it is placed again once the block's height is known.
    Doc().page().TitleBlockHeight = ComposeTitleBlock(s).Height;
    UpdateGridPosition(s);
}

void ComputeTitleBlockHeight() { ComputeTitleBlockHeight(Doc().settings()); }

// ---- Boxes ------------------------------------------------------------------------------------

void WordBank_Layout(const TLayoutSettings &s)
{
    PageModel().composition().WordBankList.clear();
    // The bank spans the paper between the margins.
    const double width = composePaperWidth(s) - composeMargin(s.MarginLeft) - composeMargin(s.MarginRight);
    PageModel().composition().WordBankList = breakWordBank(s, BuildWordBankText(s), width);
}

void WordBank_Layout() { WordBank_Layout(Doc().settings()); }

void ClueBoxes_Setup(TLayoutSettings &s)
{
    TPageComposition &pc = PageModel().composition();
    // The title block follows the paper and margins too (it fits their width), and with it the
    // grid's place.
    ComputeTitleBlockHeight(s);
    const double cellWidth = composeCell(s.CellWidth);
    const double cellHeight = composeCell(s.CellHeight);
    const double paperWidth = composePaperWidth(s);
    const double paperHeight = composePaperHeight(s);
    const double marginLeft = composeMargin(s.MarginLeft);
    const double marginRight = composeMargin(s.MarginRight);
    const double marginTop = composeMargin(s.MarginTop);
    const double marginBottom = composeMargin(s.MarginBottom);
    const int columns = composeColumns(s);
    const double titleHeight = finiteOr(Doc().page().TitleBlockHeight, 0);

    // The gaps are stored in the settings: a 0.3-inch cell gives a gap of 0.36 inch under the grid
    // and 0.225 inch between columns.
    s.PuzzleClueGap = cellHeight * 1.2;
    s.ClueColumnGap = cellWidth * 0.75;

    const TPageRect first = CellPageRect(s, 1, 1);
    const TPageRect last =
        CellPageRect(s, std::max(1, Doc().puzzle().Columns), std::max(1, Doc().puzzle().Rows));
    // The keep-out area is the grid widened by the gaps, and clue boxes avoid it on the puzzle
    // page.
    pc.GridKeepOutRect.Left = first.Left - s.ClueColumnGap;
    pc.GridKeepOutRect.Top = first.Top - s.PuzzleClueGap;
    pc.GridKeepOutRect.Right = last.Right + s.ClueColumnGap;
    pc.GridKeepOutRect.Bottom = last.Bottom + s.PuzzleClueGap;

    pc.WordBankRect.Left = marginLeft;
    pc.WordBankRect.Right = paperWidth - marginRight;
    pc.WordBankRect.Bottom = paperHeight - marginBottom;
    // Top equal to Bottom leaves the bank empty unless it is at the bottom.
    pc.WordBankRect.Top = pc.WordBankRect.Bottom;
    const bool bottomBank = wordBankAtBottom(s);
    if (bottomBank) {
        WordBank_Layout(s);
        // Four bank lines of 10 points at 120 percent take 4 × 10 / 72 × 1.2, or about 0.667 inch,
        // and 0.1 inch is added for the rect.
        s.asWordBankHeight = pc.WordBankList.size() * composeTextSize(s) / 72.0 * composeLeading(s) / 100.0;
        pc.WordBankRect.Top = pc.WordBankRect.Bottom - s.asWordBankHeight - 0.1;
    }

    // On 8.5-inch paper with half-inch margins, 3 columns and a gap of 0.225 inch, each column is
    // (7.5 − 0.45) / 3 = 2.35 inches.
    pc.ClueColumnWidth = (paperWidth - marginLeft - marginRight - (columns - 1) * s.ClueColumnGap) / columns;

    const TPageRect &keep = pc.GridKeepOutRect;
    constexpr double c = ClueBoxClearance;
    for (int p = 1; p <= MaxLayoutPages; ++p) {
        int n = 0;
        // A column may need two slots, its box and the part below the grid, so each column starts
        // only while slot n + 2 stays in range.
        for (int j = 1; j <= columns && n + 2 <= MaxBoxesPerPage + 1; ++j) {
            TPageRect &box = pc.ClueBoxes[p][n + 1];
            box.Left = marginLeft + (j - 1) * (pc.ClueColumnWidth + s.ClueColumnGap);
            box.Right = box.Left + pc.ClueColumnWidth;
            box.Top = PageRuleB(s, p) ? marginTop + titleHeight : marginTop;
            box.Bottom = paperHeight - marginBottom;
            if (bottomBank && s.WordBankPage == p)
                box.Bottom -= finiteOr(s.asWordBankHeight, 0);
            // Pages other than the puzzle page get one full-height box per column.
            if (p != s.PuzzlePage) {
                ++n;
                continue;
            }
            // With SeparateClues, the puzzle page's boxes are a hair tall, so the line map gives
            // them no lines.
            if (s.SeparateClues) {
                box.Bottom = box.Top + 0.00001;
                ++n;
                continue;
            }
            // A column that does not overlap the keep-out area horizontally keeps its full box.
            if (!(box.Left <= keep.Right && keep.Left <= box.Right)) {
                ++n;
                continue;
            }
            // A column the grid covers from top to bottom within the clearance gets no box, and
            // the next column reuses its slot.
            if (keep.Top <= box.Top + c && box.Bottom - c <= keep.Bottom)
                continue; // the grid covers the whole column
            TPageRect &copy = pc.ClueBoxes[p][n + 2];
            copy = box;
            // A grid at the top of the column pushes the box below it; a grid lower down ends the
            // box above it, and the part below becomes a second box when more than the clearance
            // remains.
            if (keep.Top <= box.Top + c) {
                if (keep.Bottom < box.Bottom - c)
                    box.Top = keep.Bottom;
                ++n;
            } else {
                box.Bottom = keep.Top;
                ++n;
                if (keep.Bottom < copy.Bottom - c) {
                    copy.Top = keep.Bottom;
                    ++n;
                }
            }
        }
        // The count never exceeds MaxBoxesPerPage, even when the split slot was used.
        pc.ClueBoxCount[p] = std::min(n, MaxBoxesPerPage);
    }
    pc.ClueBoxesReady = true;
    // Box heights changed, so the line counts per box are computed again.
    LineMap_Setup(s);
}

void ClueBoxes_Setup() { ClueBoxes_Setup(Doc().settings()); }

void LineMap_Setup(const TLayoutSettings &s)
{
    TPageComposition &pc = PageModel().composition();
    // The line height follows the larger of the number and text sizes: 11 points gives 0.153 inch,
    // and at 120 percent 0.183 inch.
    pc.LineHeightBase = std::max(composeNumberSize(s), composeTextSize(s)) / 72.0;
    pc.ClueLineHeight = pc.LineHeightBase * composeLeading(s) / 100.0;
    for (int p = 1; p <= MaxLayoutPages; ++p)
        for (int j = 0; j <= MaxBoxesPerPage + 1; ++j) {
            // Slots outside 1..ClueBoxCount hold 0, so rawPlace and totalLines see no lines there.
            if (j < 1 || j > pc.ClueBoxCount[p]) {
                pc.LineMap[p][j] = 0;
                continue;
            }
            // A box 9 inches tall holds 9 / 0.183, or 49 lines once truncated.
            const double lines = (pc.ClueBoxes[p][j].Bottom - pc.ClueBoxes[p][j].Top) / pc.ClueLineHeight;
            // A box of negative height holds nothing; no box holds more than a million lines.
            pc.LineMap[p][j] = std::isfinite(lines) ? int(std::clamp(std::trunc(lines), 0.0, 1e6)) : 0;
        }
}

void LineMap_Setup() { LineMap_Setup(Doc().settings()); }

// ---- Clue flow --------------------------------------------------------------------------------

void ClueFlow_MeasureClues(TLayoutSettings &s)
{
    TDeviceMetrics &dm = PageModel().device();
    // The order matters: the resolution first, then the boxes, whose column width sets the wrap
    // width, then the fonts at that resolution.
    WYSIWYGChange(s);
    ClueBoxes_Setup(s);
    buildClueFonts(s);
    // The number column is measured on one more zero than the digit setting: 1 gives "00", 3 gives
    // "0000", and anything else gives "000".
    const QString zeros = Doc().clues().ClueNumberDigits == 1   ? QStringLiteral("00")
                          : Doc().clues().ClueNumberDigits == 3 ? QStringLiteral("0000")
                                                                : QStringLiteral("000");
    dm.NumberColumnWidth = std::max(0, RoundToPixel(measuring().Number->horizontalAdvance(zeros)));
    dm.NumberColumnWidthInches = dm.NumberColumnWidth * dm.InchesPerDevicePixelX;
    // The wrap width is the column in pixels less the number column, at least 1.
    dm.ClueWrapWidth =
        std::max(1, InchesToDevicePixels(PageModel().composition().ClueColumnWidth) - dm.NumberColumnWidth);
}

void ClueFlow_MeasureClues() { ClueFlow_MeasureClues(Doc().settings()); }

int FindWrapPoint(const QString &text, int start, int count)
{
    // start is 1-based; a start below 1 or an empty count gives 0.
    if (start < 1 || count <= 0)
        return 0;
    const QString piece = text.mid(start - 1, count);
    // For "well-known fact", start 1 and count 12, the piece is "well-known f"; its last blank
    // gives 11 and its hyphen gives 5, so 11 is returned.
    const int p = int(piece.lastIndexOf(u' ')) + 1;
    // A hyphen ending the piece (with any hyphens just before it) is not a break.
    qsizetype end = piece.size();
    if (end > 0 && piece[end - 1] == u'-')
        while (end > 0 && piece[end - 1] == u'-')
            --end;
    const int q = int(piece.left(end).lastIndexOf(u'-')) + 1;
    const int best = std::max(p, q);
    // The result is a 1-based position in the whole text, at the blank or hyphen itself.
    return best > 0 ? best + start - 1 : 0;
}

int ClueFlow_EstablishOne(const TLayoutSettings &s, TClueGrid *grid, int row)
{
    // The count goes up even for a call that is refused just below.
    ++PageModel().composition().ClueWrapCount;
    // A missing grid or an invalid row counts as one line, and its stored lines are left as they
    // are.
    if (!grid || row < 1 || !grid->ValidRow(row))
        return 1;
    if (!PageModel().device().PrinterInfoReady)
        InternalError(QStringLiteral("Printer info is not initialized."));
    ensureClueFonts(s);
    TClueMeasuring &measure = measuring();
    TClueRow &clue = grid->Row(row);
    // Theme styling and capitals apply only outside freeform mode.
    const bool theme = !Doc().puzzle().FreeformMode && clue.ThemeWord;
    const QFontMetricsF &fm = theme ? *measure.Theme : *measure.Text;
    QString text = clue.Cells[1];
    if (theme && s.ClueThemeAllCaps)
        text = text.toUpper();
    // Trailing blanks are dropped, so they never force a wrap.
    qsizetype n = text.size();
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    text.truncate(n);

    const double limit = std::max(1, PageModel().device().ClueWrapWidth);
    // A piece's width is the sum of its characters' advances (kerning left out), so the clue's
    // running widths come from one pass over its characters.
    std::vector<double> edge(size_t(n) + 1, 0.0);
    QHash<char16_t, double> &advances = theme ? measure.ThemeAdvances : measure.TextAdvances;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Advances are cached per character and font until buildClueFonts clears them.
        auto it = advances.constFind(c);
        if (it == advances.constEnd())
            it = advances.insert(c, fm.horizontalAdvance(text[i]));
        edge[size_t(i) + 1] = edge[size_t(i)] + it.value();
    }
    auto wider = [&](int start, int length) {
        return edge[size_t(start + length)] - edge[size_t(start)] > limit;
    };
    QStringList lines;
    int start = 0; // 0-based
    while (start < n && isBlank(text[start]))
        ++start;
    // Lines past MaxClueLines are not stored.
    while (start < n && lines.size() < TClueGrid::MaxClueLines) {
        const int remaining = int(n) - start;
        int a = remaining;
        // When the whole rest fits, it becomes the last line.
        if (wider(start, a)) {
            // The shortest piece that is too wide (widths grow with the piece); breaking from
            // there gives what breaking from the whole rest would.
            int lo = 1, hi = remaining;
            // If pieces of up to 32 characters fit and 33 do not, the search ends with a length of
            // 33.
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (wider(start, mid))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            a = hi;
            while (a > 1 && wider(start, a)) {
                const int b = FindWrapPoint(text, start + 1, a); // 1-based
                // The wrap point is 1-based, so upTo counts through the blank or hyphen, which
                // stays at the end of the line.
                const int upTo = b - start;                      // piece length up to b
                if (b > 0 && upTo < a)
                    a = upTo;
                else
                    a -= 1; // inside a word, a character at a time; at least one stays
            }
        }
        lines.append(text.mid(start, a));
        start += a;
        // Blanks after a break are skipped so the next line starts with a character.
        while (start < n && isBlank(text[start]))
            ++start;
    }
    clue.Lines = lines;
    // A clue with no text still takes one line.
    return std::max(1, int(lines.size()));
}

int ClueFlow_EstablishOne(TClueGrid *grid, int row)
{
    return ClueFlow_EstablishOne(Doc().settings(), grid, row);
}

int ClueFlow_LinesOf(TClueGrid *grid, int row)
{
    // An invalid row counts as one line.
    if (!grid || !grid->ValidRow(row))
        return 1;
    int count = 0;
    // Counting stops at the first empty line, and at least one line is reported.
    for (const QString &line : grid->Row(row).Lines) {
        if (line.isEmpty())
            break;
        ++count;
    }
    return std::max(1, count);
}

namespace {

// Numbers the lines of the stream: three heading lines before each direction that has clues,
// then each clue's lines as linesOf gives them; column 3 gets a clue's first line.
template <typename LinesOf> void numberClues(LinesOf linesOf)
{
    int counter = 0;
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
        if (!grid)
            continue;
        if (grid->RowCount() > 1)
            counter += 3;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int k = linesOf(grid, r);
            // Column 3 holds the clue's first line number as text, which DownHeadingLine and
            // lastLineOfGrid read back.
            grid->Row(r).Cells[3] = QString::number(counter);
            counter += k;
        }
    }
}

} // namespace

void ClueFlow_EstablishAll(TLayoutSettings &s)
{
    // Measuring must come first, because it rebuilds the boxes, fonts and wrap width that the
    // wrapping uses.
    ClueFlow_MeasureClues(s);
    numberClues([&s](TClueGrid *grid, int row) { return ClueFlow_EstablishOne(s, grid, row); });
    finishSequence(s);
    setPageCount(s);
    // The inputs are recorded last, so they describe the flow that just finished.
    recordFlowInputs(s);
}

void ClueFlow_EstablishAll() { ClueFlow_EstablishAll(Doc().settings()); }

void ClueFlow_Renumber()
{
    // The stored lines are reused without wrapping again, and only the line numbers, skip and
    // overflow change.
    numberClues(ClueFlow_LinesOf);
    finishSequence(Doc().settings());
}

void ClueFlow_EnsureCurrent()
{
    const TClueFlowState &flow = PageModel().clueFlow();
    // The flow is stale when it is marked dirty, has no finished sequence, or any recorded input
    // differs.
    const bool stale = Doc().status().ClueLayoutDirty || !PageModel().composition().SequenceReady ||
                       !flow.HaveInputs || !(currentFlowInputs(Doc().settings()) == flow.Inputs);
    // The dirty flag is cleared in both cases, because a full flow follows when it was set.
    Doc().status().ClueLayoutDirty = false;
    if (!stale) {
        reportPageCount(false);
        return;
    }
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll(Doc().settings());
}

void ClueFlow_ClueWasChanged(TClueGrid *grid, int row)
{
    TPageComposition &pc = PageModel().composition();
    // These states already have a full reflow due, so one clue is not handled alone.
    if (Doc().status().ClueLayoutDirty || !pc.ClueBoxesReady || !pc.SequenceReady ||
        Doc().status().CluesNeedRebuild)
        return;
    if (!grid || row < 1 || !grid->ValidRow(row))
        return;
    if (!flowNumberedTheseRows()) {
        // Rows came or went (or the grids were made anew) since the last flow: the row may have
        // no line number yet, so the whole flow is made again rather than this one clue.
        ClueFlow_InvalidateAll();
        ClueFlow_EstablishAll(Doc().settings());
        if (!Doc().status().GridUpdating)
            emit TLayoutEvents::Instance().CluesReflowedFrom(Doc().clues().CluesAcrossSG, 0);
        return;
    }
    TLayoutSettings &s = Doc().settings();
    // The line count before the change comes from the stored lines; after it, from a fresh wrap.
    const int before = ClueFlow_LinesOf(grid, row);
    // Measuring runs again so the wrap uses the current boxes and fonts.
    ClueFlow_MeasureClues(s);
    const int after = ClueFlow_EstablishOne(s, grid, row);
    // A changed line count shifts every later line number, so all clues are renumbered; otherwise
    // only this clue is repainted.
    if (before != after) {
        ClueFlow_Renumber();
        if (!Doc().status().GridUpdating)
            emit TLayoutEvents::Instance().CluesReflowedFrom(grid, row);
    } else if (!Doc().status().GridUpdating && pc.ClueBoxesReady && pc.SequenceReady &&
               !Doc().status().CluesNeedRebuild) {
        emit TLayoutEvents::Instance().ClueChangedInPlace(grid, row);
    }
    setPageCount(s);
    // Keeps the recorded inputs current, so ClueFlow_EnsureCurrent does not reflow for this
    // change.
    recordSingleClueChange(s, grid, row);
}

void ClueFlow_InvalidateAll()
{
    // The sequence is marked unready first, so placement and page queries fall back until the next
    // full flow.
    PageModel().composition().SequenceReady = false;
    for (TClueGrid *grid : {Doc().clues().CluesAcrossSG, Doc().clues().CluesDownSG}) {
        if (!grid)
            continue;
        // Every row's lines are cleared, including the header row 0.
        for (int r = 0; r < grid->RowCount(); ++r)
            grid->Row(r).Lines.clear();
    }
}

bool ClueFlow_GetPlacement(int line, int *page, TPageRect *rect)
{
    // Placements asked for from outside report internal errors.
    return placeLine(Doc().settings(), line, page, rect, true);
}

int DownHeadingLine()
{
    // The heading is two lines before the first down clue. Without down clues, or with an
    // unreadable cell, it is −7.
    const int first =
        hasClueRows(Doc().clues().CluesDownSG) ? readNumber(Doc().clues().CluesDownSG->Cell(3, 1), -5) : -5;
    return first - 2;
}

namespace {

// Below every line the other code can return, so a grid with no usable line is told apart.
constexpr int kNoLastLine = -6;

int lastLineOfGrid(TClueGrid *grid)
{
    if (!hasClueRows(grid))
        return kNoLastLine;
    const int row = grid->RowCount() - 1;
    bool ok = false;
    const int first = grid->Cell(3, row).trimmed().toInt(&ok);
    if (!ok)
        return kNoLastLine;
    return first + ClueFlow_LinesOf(grid, row) - 1;
}

} // namespace

int LastClueLine()
{
    const int down = lastLineOfGrid(Doc().clues().CluesDownSG);
    // The down clues come after the across clues, so they hold the last line whenever they have
    // one.
    return down != kNoLastLine ? down : lastLineOfGrid(Doc().clues().CluesAcrossSG);
}

int LastCluePage(const TLayoutSettings &s)
{
    // Before the first finished flow, the clues are taken to end on page 2.
    if (!PageModel().composition().SequenceReady)
        return 2;
    const int last = LastClueLine();
    int page = 0;
    // Placing the last line also refreshes the skip when it is the down heading.
    if (placeLine(s, last, &page, nullptr, false))
        return page;
    if (last >= 1) {
        // The clues run past the last box (OverflowLineCount): the last page that holds lines.
        const int total = totalLines();
        if (total < 1 || !rawPlace(total, &page, nullptr))
            return 1;
        return page;
    }
    // No clue line at all. Clue grids without rows are no error: the grid page shows the grid
    // and empty clue columns (word slots whose clue rows are not made yet, a freeform puzzle
    // without words). Only a grid without word slots is worth a word to the user.
    const bool noClueRows =
        !hasClueRows(Doc().clues().CluesAcrossSG) && !hasClueRows(Doc().clues().CluesDownSG);
    // No clue rows with word slots, or in freeform mode, puts the clues on page 1.
    if (noClueRows && (Doc().puzzle().FreeformMode || TRVGetWLCountTotal() > 0))
        return 1;
    // Clue grids waiting for their rebuild are no error either.
    if (!Doc().status().CluesNeedRebuild) {
        if (TRVGetWLCountTotal() > 0) {
            if (!messages().Reported.CluesEnd) {
                messages().Reported.CluesEnd = true;
                queueMessage(
                    TLayoutMessageKind::CluesEndUnknown,
                    QStringLiteral("An unexpected error occured: Can't figure out where clues end."));
            }
        } else if (!messages().Reported.NoSlots) {
            messages().Reported.NoSlots = true;
            queueMessage(
                TLayoutMessageKind::NoWordSlots,
                QStringLiteral("There are no word slots in your grid. To proceed, you need to have "
                               "some word slots. Please edit or enlarge the grid so that there are "
                               "some open (white) cells and some word slots.") +
                    ParagraphBreak + QStringLiteral("To clear the grid, just press \"Yes,\" below.") +
                    ParagraphBreak +
                    QStringLiteral("If you blacked out the grid on purpose, just press \"Ok,\" below. "));
        }
    }
    // Anything not placed is taken to end on page 2, which also keeps the page count at least 3.
    return 2;
}

int LastCluePage() { return LastCluePage(Doc().settings()); }

bool NoWidows(const TLayoutSettings &s)
{
    const int heading = DownHeadingLine();
    const int last = LastClueLine();
    // Two lines share a column when both can be placed, on the same page, with the same left edge.
    auto sameColumn = [&s](int a, int b) {
        int pa = 0, pb = 0;
        TPageRect ra, rb;
        if (!placeLine(s, a, &pa, &ra, false) || !placeLine(s, b, &pb, &rb, false))
            return false;
        return pa == pb && ra.Left == rb.Left;
    };
    // Placing the heading line first brings the skip of NewColumnDown up to date.
    int dummy = 0;
    placeLine(s, heading, &dummy, nullptr, false);
    // The layout fails when the last clue line is alone in its column, or when the heading shares
    // a column with the line before it while the lines around it do not.
    const bool test1 = sameColumn(std::max(heading - 3, 1), std::min(heading + 2, last));
    const bool test2 = sameColumn(heading - 1, heading);
    const bool test3 = sameColumn(std::max(1, last - 1), last);
    qCDebug(lcPageModel) << "NoWidows: heading" << heading << "last" << last << "test1" << test1 << "test2"
                         << test2 << "test3" << test3;
    return test3 && !(test2 && !test1);
}

bool NoWidows() { return NoWidows(Doc().settings()); }

// ---- Relayout ---------------------------------------------------------------------------------

void RelayoutPage()
{
    // A change to the title alone skips the PageLayoutChanging event but still relays the page
    // out.
    const bool titleOnly = LayoutHooks.TitleChanged && LayoutHooks.TitleChanged();
    if (!titleOnly)
        emit TLayoutEvents::Instance().PageLayoutChanging();
    // The order matters: the settings are fitted to the paper first, the clue rows are rebuilt if
    // needed, and then the flow is done from scratch.
    FitLayoutToPaper(Doc().settings());
    if (Doc().status().CluesNeedRebuild)
        RebuildClueGrids();
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll(Doc().settings());
    emit TLayoutEvents::Instance().PageRelaidOut();
}

void FitLayoutToPaper(TLayoutSettings &s)
{
    QString notes;
    // f estimates the column gaps as 0.75 cell width per column, and g is the width left for the
    // clue columns.
    const double f = finiteOr(s.CellWidth, 0) * 0.75 * s.ClueColumns;
    const double g = s.PaperWidth - s.MarginLeft - s.MarginRight - f;
    // A column needs room for a number plus three text sizes: 10-point numbers and 11-point text
    // need 0.139 + 0.458, or about 0.597 inch.
    const double need = s.ClueNumberFontSize / 72.0 + 3 * s.ClueTextFontSize / 72.0;
    double w = g / std::max(1, s.ClueColumns);
    bool reduced = false;
    // Columns are dropped one at a time until a column is wide enough or only one is left.
    while (need > w && s.ClueColumns > 1) {
        --s.ClueColumns;
        w = g / s.ClueColumns;
        if (!reduced) {
            reduced = true;
            notes += QStringLiteral(" Reducing the number of columns.");
        }
    }
    bool sides = false;
    // The side margins are halved, at most four times, while the column is too narrow and they
    // total more than a quarter inch.
    for (int i = 0; i < 4 && w < need && s.MarginLeft + s.MarginRight > 0.25; ++i) {
        s.MarginLeft /= 2;
        s.MarginRight /= 2;
        if (!sides) {
            sides = true;
            notes += QStringLiteral(" Altering left and right margins.");
        }
        w = (s.PaperWidth - s.MarginLeft - s.MarginRight - f) / std::max(1, s.ClueColumns);
    }
    bool ends = false;
    // The top and bottom margins are halved, at most four times, while the page leaves less than 2
    // inches between them.
    for (int i = 0;
         i < 4 && s.MarginTop + s.MarginBottom + 2 > s.PaperHeight && s.MarginTop + s.MarginBottom > 0.25;
         ++i) {
        s.MarginTop /= 2;
        s.MarginBottom /= 2;
        if (!ends) {
            ends = true;
            notes += QStringLiteral(" Altering top and bottom margins.");
        }
    }
    // These changes are written into the settings; the message is queued only outside Auto-Layout.
    if (!notes.isEmpty() && !Doc().status().AutoLayoutPending)
        queueMessage(
            TLayoutMessageKind::PaperTooSmall,
            QStringLiteral("This new paper size does not provide enough room for the current layout. ") +
                notes);
}

void FitLayoutToPaper() { FitLayoutToPaper(Doc().settings()); }

void SetCurrentPage(int page)
{
    // The page stays between 1 and the page count, or 1 when there are no pages.
    Doc().view().CurrentPage = std::clamp(page, 1, std::max(1, Doc().page().PageCount));
    emit TLayoutEvents::Instance().CurrentPageChanged(Doc().view().CurrentPage);
}

// ---- Messages ---------------------------------------------------------------------------------

void ShowPendingLayoutMessages()
{
    TLayoutMessages &queued = messages();
    // A second call made while the messages are showing, or while Auto-Layout is pending, returns
    // at once and leaves the queue as it is.
    if (Doc().status().AutoLayoutPending || queued.Showing || queued.Pending.empty())
        return;
    queued.Showing = true;
    // Taken first: a box's event loop may paint and queue new messages for the next time.
    std::vector<TPendingLayoutMessage> pending;
    // Swapping empties the queue before any box opens, so messages queued by a box's own painting
    // wait for the next call.
    pending.swap(queued.Pending);
    for (const TPendingLayoutMessage &m : pending) {
        switch (m.Kind) {
        case TLayoutMessageKind::TooManyPages: showInformation(m.Text); break;
        case TLayoutMessageKind::CluesEndUnknown:
            // The error goes to connected receivers; without a receiver it is shown directly.
            if (TLayoutEvents::Instance().ErrorReportedConnected())
                emit TLayoutEvents::Instance().ErrorReported(m.Text);
            else
                showError(m.Text);
            break;
        case TLayoutMessageKind::NoWordSlots:
            // If the user accepts the step, the clear-pattern signal is sent.
            if (offerStep(m.Text))
                emit TLayoutEvents::Instance().ClearPatternAccepted();
            break;
        case TLayoutMessageKind::PaperTooSmall: showError(m.Text); break;
        }
    }
    queued.Showing = false;
}

bool HasPendingLayoutMessages() { return !messages().Pending.empty(); }

// Clearing the Reported flags lets each one-time message be queued again.
void ResetLayoutMessages() { messages().Reported = {}; }

void ConnectDocumentLayout(QObject *receiver)
{
    TDocumentEvents &events = TDocumentEvents::Instance();
    // Direct connections run the layout inside the emitting call, so it is current when the
    // emitter goes on.
    QObject::connect(
        &events, &TDocumentEvents::ClueRowsInvalidated, receiver, [] { ClueFlow_InvalidateAll(); },
        Qt::DirectConnection);
    QObject::connect(
        &events, &TDocumentEvents::ClueRowsEstablished, receiver, [] { ClueFlow_EstablishAll(); },
        Qt::DirectConnection);
    QObject::connect(
        &events, &TDocumentEvents::ClueChanged, receiver,
        [](TClueGrid *grid, int row) { ClueFlow_ClueWasChanged(grid, row); }, Qt::DirectConnection);
    QObject::connect(
        &events, &TDocumentEvents::PageSetupChanged, receiver, [] { WYSIWYGChange(); }, Qt::DirectConnection);
    QObject::connect(
        &events, &TDocumentEvents::WordBankPageRead, receiver, [] { WordBank_Layout(); },
        Qt::DirectConnection);
    // The file code gets the title block computation through this hook.
    FileHooks.ComputeTitleBlockHeight = [] { ComputeTitleBlockHeight(); };
}
