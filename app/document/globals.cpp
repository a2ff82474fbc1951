// Page geometry and page rules over the document's state, printer metrics, the shared
// construction messages and the small text and number helpers.
#include "globals.h"

#include "alphabet.h"
#include "cp1252.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "notices.h"
#include "pagemetrics.h"
#include "printermetrics.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewstate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <limits>

// ---- Fixed lists and the start-up reset ----------------------------------------------------------

const QStringList PageRuleTexts = {"No pages",
                                   "Puzzle grid page",
                                   "Puzzle grid page & solution",
                                   "First non-grid page (if available)",
                                   "First non-grid page & solution",
                                   "First two pages",
                                   "First two pages & solution",
                                   "All pages except solution",
                                   "All pages"};

const QStringList WordListPlaceNames = {"InClues", "Bottom"};
const QStringList WordListOrderNames = {"Alpha", "Size", "Given", "GivenComma"};
const QString ParagraphBreak = QStringLiteral("\r\n\r\n");

// Clears the shared document state, then puts the default alphabet back and rebuilds the case
// tables, in that order, as the start-up reset.
void InitGlobals()
{
    Doc().Reset();
    CustomAlphabet = DefaultAlphabet;
    BuildCaseTables();
}

QString ConnectionHelpText()
{
    // Without an application object the path cannot be asked of Qt, so it is read from the
    // /proc/self/exe link; symLinkTarget gives an empty string when that link cannot be read.
    const QString program = QCoreApplication::instance()
                                ? QCoreApplication::applicationFilePath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return "Please make sure you are connected to the Internet. Also, it may be necessary for you "
           "to configure firewall software (e.g., ZoneAlarm) to allow Tarvel or " +
           program + " to access the Internet directly." + "Then try again.";
}

// ---- Geometry ---------------------------------------------------------------------------------

double GetCellWidth(const TLayoutSettings &s) { return s.AlignSolution ? s.CellWidth : s.CellWidthSol; }
// With AlignSolution the solution grid uses the puzzle's own cell sizes; otherwise it uses its
// separate solution sizes. GetCellWidth above and GetGridPageValue below follow the same rule.
double GetCellHeight(const TLayoutSettings &s) { return s.AlignSolution ? s.CellHeight : s.CellHeightSol; }
double GetGridPageValue(const TLayoutSettings &s)
{
    return s.AlignSolution ? s.GridLineThickness : s.GridLineThicknessSol;
}
// The forms without arguments read the settings of the current document.
double GetCellWidth() { return GetCellWidth(Doc().settings()); }
double GetCellHeight() { return GetCellHeight(Doc().settings()); }
double GetGridPageValue() { return GetGridPageValue(Doc().settings()); }

// Columns count from 1, and page units are inches. Example: grid left 1.0, line inset 0.02,
// CellWidth 0.3 and c = 3 give 1.0 + 0.02 + 2 × 0.3 = 1.62.
double CellPageLeft(const TLayoutSettings &s, int c)
{
    return Doc().page().PuzzleGridLeft + Doc().page().PuzzleLineInset + (c - 1) * s.CellWidth;
}
// Rows count from 1 in the same way as columns in CellPageLeft.
double CellPageTop(const TLayoutSettings &s, int r)
{
    return Doc().page().PuzzleGridTop + Doc().page().PuzzleLineInset + (r - 1) * s.CellHeight;
}
double CellPageLeft(int c) { return CellPageLeft(Doc().settings(), c); }
double CellPageTop(int r) { return CellPageTop(Doc().settings(), r); }

// Right and Bottom are the Left and Top of the next cell, so neighbouring cells share their edges.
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

// Position of a solution-grid cell: with AlignSolution it is the puzzle cell's position, otherwise
// it is measured from the solution grid's own origin and inset with the solution cell width.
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

// When the grids are not aligned, the rectangle uses the solution cell sizes rather than the
// puzzle's.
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

// Sum of the left and right margins, the width they take off the paper; the next function sums top
// and bottom.
double PageRightMarginSum() { return Doc().settings().MarginLeft + Doc().settings().MarginRight; }
double PageBottomMarginSum() { return Doc().settings().MarginTop + Doc().settings().MarginBottom; }
// Example: paper 8.5 wide with margins 0.5 and 0.75 leaves 7.25.
double PrintableWidth(const TLayoutSettings &s) { return s.PaperWidth - s.MarginLeft - s.MarginRight; }
double PrintableHeight(const TLayoutSettings &s) { return s.PaperHeight - s.MarginTop - s.MarginBottom; }
double PrintableWidth() { return PrintableWidth(Doc().settings()); }
double PrintableHeight() { return PrintableHeight(Doc().settings()); }

// Reads TitleBlockHeight and SolutionPage as they stand in the page state, so it should run after
// those are set. A grid moves down by the title block only on a page where the title rule matches.
// Example: MarginTop 0.5, PuzzleTop 1 and a title block of 0.8 on the puzzle page give
// PuzzleGridTop 2.3.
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

// Example: 2.5 gives 2, 3.5 gives 4, and +infinity gives the largest int. NaN gives 0, so a zero
// scale over a zero distance yields pixel 0.
int RoundToPixel(double v)
{
    // At extreme zoom the quotient can leave the int range; clamp rather than overflow.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // round half to even in the default rounding mode
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// The page origin of the view is the top-left corner of ViewPageRect. Both axes share one scale.
void PixelToPage(int x, int y, double *pageX, double *pageY)
{
    *pageX = x * Doc().view().InchesPerPixel + Doc().view().ViewPageRect.Left;
    *pageY = y * Doc().view().InchesPerPixel + Doc().view().ViewPageRect.Top;
}

// Converts a length only, with no offset, unlike PixelToPage.
double PixelsToPage(int n) { return n * Doc().view().InchesPerPixel; }
// Example: ViewPageRect.Left 1.0, InchesPerPixel 0.01 and x = 1.255 give 25.5, which rounds to 26.
// With a zero scale the infinite quotient is clamped by RoundToPixel.
int PageXToPixel(double x)
{
    return RoundToPixel((x - Doc().view().ViewPageRect.Left) / Doc().view().InchesPerPixel);
}
int PageYToPixel(double y)
{
    return RoundToPixel((y - Doc().view().ViewPageRect.Top) / Doc().view().InchesPerPixel);
}
// These are lengths without the view offset; X and Y differ only in name, since they share one
// scale.
int PageToPixelsX(double d) { return RoundToPixel(d / Doc().view().InchesPerPixel); }
int PageToPixelsY(double d) { return RoundToPixel(d / Doc().view().InchesPerPixel); }

// Each edge is rounded on its own, so the pixel width can differ by one from the rounded page
// width.
TPixelRect PageRectToPixels(const TPageRect &rect)
{
    return {PageXToPixel(rect.Left), PageYToPixel(rect.Top), PageXToPixel(rect.Right),
            PageYToPixel(rect.Bottom)};
}

// The right and bottom edges come from the next cell's page position rather than from adding a
// rounded width, so neighbouring cells meet in pixels without gaps or overlaps.
TPixelRect CellPixelRect(int c, int r)
{
    return {PageXToPixel(CellPageLeft(c)), PageYToPixel(CellPageTop(r)), PageXToPixel(CellPageLeft(c + 1)),
            PageYToPixel(CellPageTop(r + 1))};
}

// Same edge rule as CellPixelRect, applied to the solution grid's positions.
TPixelRect CellPixelRectFor(int c, int r)
{
    if (Doc().settings().AlignSolution)
        return CellPixelRect(c, r);
    return {PageXToPixel(CellPageLeftFor(c)), PageYToPixel(CellPageTopFor(r)),
            PageXToPixel(CellPageLeftFor(c + 1)), PageYToPixel(CellPageTopFor(r + 1))};
}

// ---- Page rules -------------------------------------------------------------------------------

bool PageRuleMatches(const TLayoutSettings &s, int code, int p)
{
    // X is the puzzle page, N the solution page, and p a page numbered from 1. The code is an
    // index into PageRuleTexts.
    const int X = s.PuzzlePage;
    const int N = Doc().page().SolutionPage;
    // Q means the first page that is not the grid page. Example: X = 1 and N = 3 make Q true only
    // for page 2. When N is 2, page 1 also counts.
    const bool Q = (p <= 2 && p != X) || (p == 1 && N == 2);
    // Only the low seven bits select the rule, so 0x81 acts as 1. Codes 9 to 127 match no page.
    switch (code & 0x7F) {
    case 0: return false;
    case 1: return p == X;
    case 2: return p == X || p == N;
    case 3: return Q;
    case 4: return Q || p == N;
    case 5: return p <= 2;
    case 6: return p <= 2 || p == N;
    // Every page numbered below the solution page, so pages after it are excluded too.
    case 7: return p < N;
    case 8: return true;
    default: return false;
    }
}

// Rule B is the title rule (PutTitleOnCode) and rule A the frame rule (PutFrameOnCode).
// UpdateGridPosition uses rule B to place the grids.
bool PageRuleB(const TLayoutSettings &s, int p) { return PageRuleMatches(s, s.PutTitleOnCode, p); }
bool PageRuleMatches(int code, int p) { return PageRuleMatches(Doc().settings(), code, p); }
bool PageRuleA(int p) { return PageRuleMatches(Doc().settings().PutFrameOnCode, p); }
bool PageRuleB(int p) { return PageRuleB(Doc().settings(), p); }

// ---- Printer ----------------------------------------------------------------------------------

bool HasPrinter() { return PrinterMetrics().Printer; }

// With a printer and positive resolutions, the paper size and physical offset come from device
// pixels divided by DPI; for example, 2550 pixels at 300 dpi make 8.5 inches. Otherwise the
// settings keep their paper size, the DPI is set to 300 and the offset to zero.
void ApplyPageMetrics(TLayoutSettings &s, bool printer, int dpiX, int dpiY, double pageWidthPx,
                      double pageHeightPx, double offsetXPx, double offsetYPx)
{
    if (printer && dpiX > 0 && dpiY > 0) {
        Doc().page().DevicePixelsPerInchX = dpiX;
        Doc().page().DevicePixelsPerInchY = dpiY;
        s.PaperWidth = pageWidthPx / dpiX;
        s.PaperHeight = pageHeightPx / dpiY;
        Doc().page().PhysicalOffsetX = offsetXPx / dpiX;
        Doc().page().PhysicalOffsetY = offsetYPx / dpiY;
    } else {
        // Without a printer the puzzle keeps its own paper.
        Doc().page().DevicePixelsPerInchX = Doc().page().DevicePixelsPerInchY = 300;
        Doc().page().PhysicalOffsetX = Doc().page().PhysicalOffsetY = 0;
    }
    // The check also covers a paper size kept from the puzzle. Any side outside 2 to 50 inches, a
    // zero for example, resets both sides to 8.5 × 11, and PageRect then follows the final size.
    const bool plausible =
        s.PaperWidth >= 2 && s.PaperWidth <= 50 && s.PaperHeight >= 2 && s.PaperHeight <= 50;
    if (!plausible) {
        s.PaperWidth = 8.5;
        s.PaperHeight = 11;
    }
    Doc().page().PageRect = {0, 0, s.PaperWidth, s.PaperHeight};
}

void ApplyPageMetrics(bool printer, int dpiX, int dpiY, double pageWidthPx, double pageHeightPx,
                      double offsetXPx, double offsetYPx)
{
    ApplyPageMetrics(Doc().settings(), printer, dpiX, dpiY, pageWidthPx, pageHeightPx, offsetXPx, offsetYPx);
}

// Takes every value from PrinterMetrics and applies it to the given settings.
void InitPageMetrics(TLayoutSettings &s)
{
    const TPrinterMetrics &m = PrinterMetrics();
    ApplyPageMetrics(s, m.Printer, m.DpiX, m.DpiY, m.PaperWidthPx, m.PaperHeightPx, m.OffsetXPx, m.OffsetYPx);
}

void InitPageMetrics() { InitPageMetrics(Doc().settings()); }

// QFontDatabase needs a GUI application, so a program without one gets an empty list.
QStringList GetFontList()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

// Matching is exact and case-sensitive, and empty candidates are skipped. When nothing matches,
// the first installed family is returned. When the installed list is empty, the first candidate is
// returned even if it is empty, and an empty candidate list then gives an empty string.
QString FirstInstalledFont(const QStringList &installed, const QStringList &candidates)
{
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty() && installed.contains(candidate, Qt::CaseSensitive))
            return candidate;
    return installed.isEmpty() ? candidates.value(0) : installed.first();
}

// Candidates are tried in order: the wanted name, two fixed names, the families the system
// substitutes for those two names (asked through QFontInfo and only with a GUI application), then
// six common sans families.
QString PencilFontChoice(const QStringList &installed, const QString &wanted)
{
    QStringList candidates{wanted, QStringLiteral("Comic Sans MS"), QStringLiteral("Arial")};
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const char *name : {"Comic Sans MS", "Arial"})
            candidates << QFontInfo(QFont(QLatin1String(name))).family();
    candidates << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo")
               << QStringLiteral("DejaVu Sans") << QStringLiteral("Noto Sans") << QStringLiteral("FreeSans")
               << QStringLiteral("Nimbus Sans");
    return FirstInstalledFont(installed, candidates);
}

// Unlike PencilFontChoice, this ignores substitutes and returns the last fixed name even when that
// font is not installed.
QString InstalledPencilFont(const QString &wanted)
{
    const QStringList installed = GetFontList();
    if (installed.isEmpty())
        return wanted; // no fonts to ask: a program without a screen keeps the name
    // A missing font would be replaced by whatever the system finds close to its name, which for
    // "Comic Sans MS" may be a script face: fall back to fonts of the program's own choice.
    for (const QString &candidate : {wanted, QStringLiteral("Comic Sans MS"), QStringLiteral("Arial")})
        if (installed.contains(candidate, Qt::CaseSensitive))
            return candidate;
    return QStringLiteral("Arial");
}

// Measures against a QImage, so the width follows the image's device metrics rather than a
// screen's. Without a GUI it estimates half of (size + 1) per character. Example: pixel size 12
// and four characters give 13 × 4 / 2 = 26. A point size of −1 counts as 1, giving one unit per
// character.
int TextWidthInFont(const QString &text, const QFont &font)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The image only supplies device metrics to QFontMetricsF; its 40 × 40 size does not limit
        // the text measured.
        QImage bitmap(40, 40, QImage::Format_RGB32);
        const QFontMetricsF metrics(font, &bitmap);
        return RoundToPixel(metrics.horizontalAdvance(text));
    }
    const int height = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
    return (std::abs(height) + 1) * int(text.size()) / 2;
}

// ---- Messages ---------------------------------------------------------------------------------

void ShowConstructErrorMessage()
{
    showError("An error occurred while constructing your puzzle. You can try again and it might "
              "work next time. For more information on this topic press the help button.",
              990030);
}

void ShowConstructIncompleteMessage()
{
    showInformation("Puzzle construction can not be completed. Sometimes the program can mark the problem "
                    "area in red and yellow. To continue, change, move or erase some letters that were there "
                    "when you pressed the constuct button, or change the pattern and try again.",
                    990010);
}

// In release builds this does nothing. Otherwise the message shows the given text in quotes.
void InternalError(const QString &text)
{
    if (Doc().status().ReleaseBuild)
        return;
    showError("An internal program error occurred. It was believed impossible to get this error. "
              "Please report it to Halvard, Inc., quoting this message: \"" +
              text + "\"");
}

// printf-style formatting through QString::vasprintf, so the arguments must match the format and a
// %s argument is read as UTF-8.
void MessageFmt(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    showInformation(text);
}

// Returns false and shows one message when any run longer than 17 cells holds at least one open
// cell. A run filled entirely with letters passes whatever its length. Runs are named by clue
// number and direction.
bool CheckLongSlotsFilled()
{
    constexpr int kLongest = 17;
    QString list;
    bool stopped = false;
    // Positions outside the grid count as blocked, so runs stop at the edges and a run can start
    // in column or row 1.
    auto letterOrOpen = [](int c, int r) {
        return c >= 1 && r >= 1 && c <= Doc().puzzle().Columns && r <= Doc().puzzle().Rows &&
               IsLetterOrOpen(GetCellLetter(c, r));
    };
    // Across runs first, then down runs, both in reading order of their first cells (the order
    // of the clue grids): a run starts where the cell before it is not a letter or open.
    for (int pass = 0; pass < 2 && !stopped; ++pass) {
        const bool across = pass == 0;
        const int dc = across ? 1 : 0;
        const int dr = across ? 0 : 1;
        for (int r = 1; r <= Doc().puzzle().Rows && !stopped; ++r)
            for (int c = 1; c <= Doc().puzzle().Columns && !stopped; ++c) {
                // A cell starts a run only when it is a letter or open cell and the cell before it
                // in the pass's direction is not.
                if (!letterOrOpen(c, r) || letterOrOpen(c - dc, r - dr))
                    continue;
                QString letters;
                bool hasOpen = false;
                // Walks from the start cell until a blocked cell or the edge is reached. Example:
                // letters in columns 2 to 20 of a row form a 19-cell run.
                for (int k = 0; letterOrOpen(c + k * dc, r + k * dr); ++k) {
                    const QChar ch = GetCellLetter(c + k * dc, r + k * dr);
                    hasOpen = hasOpen || ch.unicode() == TRV_EMPTY;
                    letters.append(ch);
                }
                // A 17-cell run is skipped, but an 18-cell run with one open cell is listed.
                if (letters.size() <= kLongest || !hasOpen)
                    continue;
                // The size is checked before an entry is added, so the list can pass 79 characters
                // by one entry before the "and others" tail ends the search.
                if (list.size() > 79) {
                    list += ", and others.";
                    stopped = true;
                    // The break leaves the column loop; the stopped flag then ends the row loop
                    // and the pass loop.
                    break;
                }
                if (!list.isEmpty())
                    list += ", ";
                list += QString::number(TRVGetCellNumber(c, r)) + (across ? " across (" : " down (") +
                        letters + ")";
            }
    }
    if (list.isEmpty())
        return true;
    showInformation("The puzzle can not be constructed because you must supply all the letters in "
                    "word slots longer than " +
                    QString::number(kLongest) + " letters. " + "This applies to " + list);
    return false;
}

// ---- Small helpers ----------------------------------------------------------------------------

int MinInt(int a, int b) { return a < b ? a : b; }
int MaxInt(int a, int b) { return a > b ? a : b; }
double MinFloat(double a, double b) { return a < b ? a : b; }

// Indexes outside 0 to 15 give 0 rather than reading past the table.
TColor ColorIndexToColor(int index)
{
    static constexpr TColor kColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                           0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0xFF0000,
                                           0xFF00FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF};
    return index >= 0 && index < 16 ? kColors[index] : 0x000000;
}

// w is the weight of colour over background. A w of 1 or more, or NaN, returns colour unchanged.
// Each of the three low bytes becomes b − round(w × (b − c)), clamped to 0..255; for example, w
// 0.25, c 0 and b 255 give 255 − 64 = 191. The top byte of the result stays zero.
TColor BlendColor(TColor colour, TColor background, double w)
{
    if (!(w < 1))
        return colour;
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (colour >> shift) & 0xFF;
        const int b = (background >> shift) & 0xFF;
        const int v = std::clamp(b - RoundToPixel(w * (b - c)), 0, 255);
        result |= v << shift;
    }
    return result;
}

// Matching is exact and case-sensitive. Unknown text gives index 1 here and index 0 in
// WordListOrderIndex.
int WordListPlaceIndex(const QString &text)
{
    const qsizetype i = WordListPlaceNames.indexOf(text);
    return i < 0 ? 1 : int(i);
}

int WordListOrderIndex(const QString &text)
{
    const qsizetype i = WordListOrderNames.indexOf(text);
    return i < 0 ? 0 : int(i);
}

// Columns come from the digits ExtractDigitRun takes from the whole text, and rows from those
// after the first lower-case 'x'. Either value becomes 15 when no number can be read, and a text
// without 'x' always gets 15 rows.
void ParseSizeSpec(const QString &text, int *columns, int *rows)
{
    bool ok = false;
    const int c = ExtractDigitRun(text).toInt(&ok);
    *columns = ok ? c : 15;
    const qsizetype x = text.indexOf('x');
    int r = 0;
    ok = false;
    if (x >= 0)
        r = ExtractDigitRun(text.mid(x + 1)).toInt(&ok);
    *rows = ok ? r : 15;
}

// Keeps five significant digits. Example: 123456 gives "1.2346e+05", which becomes "1.2346E5".
QString FloatToShortStr(double x)
{
    QString s = QString::number(x, 'g', 5);
    // The general format writes exponents without padding or "+": 1E-5, 1.5E20.
    const qsizetype e = s.indexOf('e');
    if (e >= 0) {
        QString exponent = s.mid(e + 1);
        const bool negative = exponent.startsWith('-');
        if (exponent.startsWith('+') || negative)
            exponent.remove(0, 1);
        // At least one digit of the exponent is kept.
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        s = s.left(e) + "E" + (negative ? "-" : "") + exponent;
    }
    return s;
}

// Texts shorter than three characters give 0. Each of the first four characters that is 'T' or 't'
// sets its bit, so "TFT" gives 5 and "ffft" gives 8.
int ParseTFFlags(const QString &text)
{
    if (text.size() < 3)
        return 0;
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (i < text.size() && text[i].toUpper() == 'T')
            bits |= 1 << i;
    return bits;
}

// Always writes four letters, bit 0 first, and ignores bits above 3, so it reverses ParseTFFlags
// for values 0 to 15.
QString FormatTFFlags(int bits)
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s.append((bits & (1 << i)) ? 'T' : 'F');
    return s;
}

// Appends '/', not a backslash. An empty path stays empty, so that a bare file name is not turned
// into a root path.
QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

// Returns false when the user declines, and error is left alone in that case; otherwise the result
// and error come from the writer.
bool SaveListConfirmOverwrite(const QStringList &list, const QString &fileName, QString *error)
{
    if (QFileInfo::exists(fileName)) {
        if (!askYesNo("The file " + fileName + " already exists. " + "Is it okay to replace it?"))
            return false;
    }
    // Written beside the old file and swapped in at the end, so a failure keeps the old one.
    return Cp1252::writeTextLines(fileName, list, error);
}

// Substring match with 'D' tested first, so "Across & Down" gives 'D' and "Across" gives 'A'. A
// text with neither letter gives a blank.
QChar DirectionFromText(const QString &text)
{
    // Plain ASCII upper case: only "a"/"A" and "d"/"D" count.
    if (text.contains('D') || text.contains('d'))
        return 'D';
    if (text.contains('A') || text.contains('a'))
        return 'A';
    return ' ';
}

// Case-insensitive and anywhere in the text, not only at its start.
bool IsHttpUrl(const QString &text) { return text.toLower().contains("http://"); }

QString UrlOrFileName(const QString &text) { return IsHttpUrl(text) ? text : QFileInfo(text).fileName(); }

// 1-based position of the last occurrence, or 0 when ch is absent.
int LastCharPos(const QString &text, QChar ch) { return int(text.lastIndexOf(ch)) + 1; }

// The index may be null. When the text is not found, the index is set to −1 and the result is
// false.
bool FindExactString(const QStringList &list, const QString &text, int *index)
{
    const qsizetype i = list.indexOf(text);
    if (index)
        *index = int(i);
    return i >= 0;
}

QString SpacesToUnderscores(const QString &text)
{
    QString s = text;
    s.replace(' ', '_');
    return s;
}

// Case-insensitive through LowerCaseText. An empty suffix matches any text.
bool EndsWithText(const QString &text, const QString &suffix)
{
    return LowerCaseText(text).endsWith(LowerCaseText(suffix));
}

// Only plain spaces after the first ch are dropped. A text without ch gives an empty string.
QString TextAfterChar(QChar ch, const QString &text)
{
    const qsizetype i = text.indexOf(ch);
    if (i < 0)
        return {};
    QString rest = text.mid(i + 1);
    qsizetype k = 0;
    while (k < rest.size() && rest[k] == ' ')
        ++k;
    return rest.mid(k);
}

// A text without ch is trimmed as a whole.
QString TextBeforeChar(QChar ch, const QString &text)
{
    const qsizetype i = text.indexOf(ch);
    // Trimmed of blanks and control characters only: a no-break space (0xA0) stays.
    const QString before = i < 0 ? text : text.left(i);
    qsizetype b = 0;
    qsizetype e = before.size();
    while (b < e && before[b].unicode() <= ' ')
        ++b;
    while (e > b && before[e - 1].unicode() <= ' ')
        --e;
    return before.mid(b, e - b);
}

QString TrimBlanksTabs(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.mid(b, e - b);
}

double StrToFloatDefault(const QString &text, double defaultValue)
{
    QString s = text;
    const qsizetype quote = s.indexOf('"');
    if (quote >= 0)
        s.remove(quote, 1);
    s = TrimBlanksTabs(s);
    if (s.isEmpty())
        return defaultValue;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}

// A count of 0, or a negative one, is plural too. " is" and " was" at the end turn into " are" and
// " were".
QString Pluralize(int count, const QString &word)
{
    if (count == 1)
        return word;
    if (word.endsWith(" is"))
        return word.left(word.size() - 3) + " are";
    if (word.endsWith(" was"))
        return word.left(word.size() - 4) + " were";
    // "entry" gives "entries", but a vowel before the "y" only takes an "s": "day", "key".
    if (word.endsWith('y')) {
        const QChar before = word.size() >= 2 ? word[word.size() - 2].toLower() : QChar();
        if (!QStringLiteral("aeiou").contains(before) || before.isNull())
            return word.left(word.size() - 1) + "ies";
    }
    return word + "s";
}

// Consumes the first comma-separated band from bands, which is upper-cased and keeps at most 199
// characters after that comma. "GAP" gives a width of 0.0125 with no band. A '*' without "NONE"
// marks a band: its width is the number before '*', cut at the first letter, and its colour comes
// from the digits after it, 0 when they cannot be read. Null output pointers are skipped.
void ParseFrameBand(QString &bands, bool *isBand, double *width, TColor *color)
{
    bands = bands.toUpper();
    const qsizetype comma = bands.indexOf(',');
    QString band = comma < 0 ? bands : bands.left(comma);
    bands = comma < 0 ? QString() : bands.mid(comma + 1, 199);
    const qsizetype dash = band.indexOf('-');
    if (dash >= 0)
        band.remove(dash, 1);
    bool b = false;
    double w = 0;
    TColor c = 0xFFFFFF;
    if (band.contains("GAP"))
        w = 0.0125;
    const qsizetype star = band.indexOf('*');
    if (!band.contains("NONE") && star >= 0) {
        b = true;
        QString number = band.left(star);
        for (qsizetype i = 0; i < number.size(); ++i)
            if (IsAsciiLetter(number[i])) {
                number.truncate(i);
                break;
            }
        w = StrToFloatDefault(number, 0);
        bool ok = false;
        const int value = ExtractDigitRun(band.mid(star + 1)).toInt(&ok);
        c = ok ? value : 0;
    }
    if (isBand)
        *isBand = b;
    if (width)
        *width = w;
    if (color)
        *color = c;
}

// Sums the widths of gaps and bands after the first '=', stopping at 99 bands or when fewer than
// three characters remain. Example: "Frame=0.02*0,GAP" gives 0.02 + 0.0125 = 0.0325.
double SumValuesAfterEquals(const QString &text)
{
    QString bands = TextAfterChar('=', text);
    double sum = 0;
    for (int n = 0; n < 99 && bands.size() >= 3; ++n) {
        bool isBand = false;
        double width = 0;
        TColor color = 0;
        ParseFrameBand(bands, &isBand, &width, &color);
        sum += width;
    }
    return sum;
}
