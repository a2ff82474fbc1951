// The drawing surface in inches and the printer page as the surface unit keeps it.
#include "ascanvas.h"

#include "colors.h"
#include "document.h"
#include "notices.h"
#include "pagemodel.h"
#include "pixelgeometry.h"
#include "printersource.h"
#include "probedpage.h"
#include "viewstate.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fallback view resolution when the document's view has no positive InchesPerPixel, and the base
// of ScreenPercent: a zoom giving 78 pixels to the inch reads as 100.
constexpr double ScreenPixelsPerInch = 78;
// TextWidth and TextHeight always measure at this resolution, so a text's size in inches is the
// same whichever target the surface is bound to.
constexpr double MeasurePixelsPerInch = 150;
// A letter sheet of 8.5 x 11 inches becomes a 2550 x 3300 pixel image at this resolution.
constexpr double SimulatedPrinterPixelsPerInch = 300;

// TColor keeps red in its low byte, green in the next and blue in the third; any byte above those
// is dropped. So 0x0000FF gives QColor(255, 0, 0).
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Formats a log value with four decimals, so the logs of two outputs compare as text.
QString inches(double v)
{
    if (std::fabs(v) < 0.00005)
        v = 0; // no "-0.0000"
    return QString::asprintf("%.4f", v);
}

// Prints the low 24 bits in the TColor's own byte order, so red 0x0000FF logs as "0000FF" and blue
// as "FF0000".
QString colourText(TColor c) { return QString::asprintf("%06X", unsigned(c) & 0xFFFFFFu); }

/** The image text is measured on, at 150 pixels to the inch. */
const QImage &measureImage()
{
    // Built once, on the first call, and shared by every measure; 150 / 0.0254 rounds to 5906 dots
    // per meter, which the image reports as 150 dots per inch.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = int(std::lround(MeasurePixelsPerInch / 0.0254));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

// The pixel height is floored at 1, so a zero or negative height from a tiny point size still
// yields a usable font; each style bit maps to its own QFont flag.
QFont makeFont(const TCanvasFont &f, int pixelHeight)
{
    QFont font(f.Name);
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    font.setHintingPreference(QFont::PreferNoHinting); // widths scale with the resolution
    font.setKerning(false);                            // and match the clue flow's measure
    return font;
}

} // namespace

// ---- TSimulatedPrinter ------------------------------------------------------------------------

TSimulatedPrinter::TSimulatedPrinter(double paperWidth, double paperHeight)
    : QImage(std::max(1, int(std::lround(paperWidth * SimulatedPrinterPixelsPerInch))),
             std::max(1, int(std::lround(paperHeight * SimulatedPrinterPixelsPerInch))), QImage::Format_RGB32)
{
    // 300 / 0.0254 rounds to 11811 dots per meter, so QPainter and font metrics on this image see
    // 300 dots per inch.
    const int dotsPerMeter = int(std::lround(SimulatedPrinterPixelsPerInch / 0.0254));
    setDotsPerMeterX(dotsPerMeter);
    setDotsPerMeterY(dotsPerMeter);
    fill(Qt::white);
}

// ---- TAsCanvas: targets -----------------------------------------------------------------------

TAsCanvas::TAsCanvas() = default;

TAsCanvas::~TAsCanvas()
{
    // The painter ends before the image it draws on goes.
    m_ownPainter.reset();
    m_bitmap.reset();
}

// Every SetTarget call begins here, so nothing from the previous target survives. Only the owned
// painter and image are destroyed, the painter first; a borrowed painter or device is only
// forgotten.
void TAsCanvas::Unbind()
{
    m_ownPainter.reset();
    m_bitmap.reset();
    m_painter = nullptr;
    m_device = nullptr;
    m_kind = TTargetKind::None;
    m_deviceWidth = m_deviceHeight = 0;
}

// A zero resolution, as from an empty metafile or bitmap, leaves InchesPerPixel as it was. Font,
// pen and brush return to their defaults and the view origin to (0, 0). PenWidth, PenPixels,
// PageOrigin and Placements are left unchanged, so a pen width should be set again after binding.
void TAsCanvas::Bound(double ppiX, double ppiY)
{
    PixelsPerInchX = ppiX;
    PixelsPerInchY = ppiY;
    if (ppiX != 0)
        InchesPerPixelX = 1.0 / ppiX;
    if (ppiY != 0)
        InchesPerPixelY = 1.0 / ppiY;
    Font = TCanvasFont();
    Pen = TCanvasPen();
    Brush = TCanvasBrush();
    ScreenPercent = 1.0;
    ViewLeft = ViewTop = 0;
    Zoom = 0.97;
}

void TAsCanvas::SetTargetView(QPainter *painter)
{
    Unbind();
    m_kind = TTargetKind::View;
    m_painter = painter;
    // The resolution is the inverse of the view's inches per pixel; for example, 0.01 inches per
    // pixel gives 100 pixels to the inch.
    const double ppi =
        Doc().view().InchesPerPixel > 0 ? 1.0 / Doc().view().InchesPerPixel : ScreenPixelsPerInch;
    Bound(ppi, ppi);
    // Stores the view's own value rather than the inverse of its inverse, so that conversions stay
    // exact and match PageXToPixel.
    if (Doc().view().InchesPerPixel > 0)
        InchesPerPixelX = InchesPerPixelY = Doc().view().InchesPerPixel;
}

void TAsCanvas::SetTargetPrinter(QPainter *painter, QPagedPaintDevice *device)
{
    Unbind();
    m_kind = TTargetKind::Printer;
    m_painter = painter;
    m_device = device;
    // A missing device, or one reporting no resolution, is taken as 300 dots per inch.
    int dpiX = device ? device->logicalDpiX() : 0;
    int dpiY = device ? device->logicalDpiY() : 0;
    if (dpiX <= 0)
        dpiX = 300;
    if (dpiY <= 0)
        dpiY = 300;
    if (device) {
        m_deviceWidth = device->width();
        m_deviceHeight = device->height();
    }
    // Bound must come first: SetPrinterPage divides the device size by the resolution it stores.
    Bound(dpiX, dpiY);
    SetPrinterPage();
}

void TAsCanvas::SetTargetSimulatedPrinter(TSimulatedPrinter *image)
{
    Unbind();
    m_kind = TTargetKind::Printer;
    // A null image leaves no painter, so the drawing calls below only log. The printer kind still
    // applies, so ZoomToRect refuses here as it does on a real printer.
    if (image && !image->isNull()) {
        m_ownPainter = std::make_unique<QPainter>(image);
        m_painter = m_ownPainter.get();
        m_deviceWidth = image->width();
        m_deviceHeight = image->height();
    }
    Bound(SimulatedPrinterPixelsPerInch, SimulatedPrinterPixelsPerInch);
    SetPrinterPage();
}

void TAsCanvas::SetPrinterPage()
{
    // Full-page mode: the origin is the paper's corner, no physical offset.
    PageOrigin = {0, 0, m_deviceWidth / PixelsPerInchX, m_deviceHeight / PixelsPerInchY};
    // Places every page from 1 to 101 at the full sheet; slot 0 is left for CentreOn.
    for (int n = 1; n <= 101; ++n)
        Placements[n] = PageOrigin;
}

void TAsCanvas::SetTargetMetafile(QPainter *painter, QPaintDevice *device)
{
    Unbind();
    m_kind = TTargetKind::Metafile;
    m_painter = painter;
    if (device) {
        m_deviceWidth = device->width();
        m_deviceHeight = device->height();
    }
    // The resolution is set to the device's pixel counts, so a 400 x 300 device gets 400 and 300
    // pixels to the inch. A zero-size device keeps the previous inches per pixel.
    Bound(m_deviceWidth, m_deviceHeight);
}

void TAsCanvas::SetTarget(const TBitmapSignalObject &signal)
{
    Unbind();
    m_kind = TTargetKind::Bitmap;
    // A negative size is treated as 0. The image and painter are made only when both sides are
    // positive; otherwise drawing calls only log.
    m_deviceWidth = std::max(0, signal.Width);
    m_deviceHeight = std::max(0, signal.Height);
    if (m_deviceWidth > 0 && m_deviceHeight > 0) {
        m_bitmap = std::make_unique<QImage>(m_deviceWidth, m_deviceHeight, QImage::Format_RGB32);
        m_bitmap->fill(Qt::white);
        m_ownPainter = std::make_unique<QPainter>(m_bitmap.get());
        m_painter = m_ownPainter.get();
    }
    Bound(m_deviceWidth, m_deviceHeight);
}

int TAsCanvas::DeviceWidth() const
{
    // The view and printer read their device live, because it can be resized after binding. With
    // nothing bound, 100 is returned, so that ZoomToRect and CentreOn still have a nonzero size to
    // divide.
    switch (m_kind) {
    case TTargetKind::View: return m_painter && m_painter->device() ? m_painter->device()->width() : 100;
    case TTargetKind::Printer: return m_device ? m_device->width() : m_deviceWidth;
    case TTargetKind::Metafile:
    case TTargetKind::Bitmap: return m_deviceWidth;
    default: return 100;
    }
}

int TAsCanvas::DeviceHeight() const
{
    switch (m_kind) {
    case TTargetKind::View: return m_painter && m_painter->device() ? m_painter->device()->height() : 100;
    case TTargetKind::Printer: return m_device ? m_device->height() : m_deviceHeight;
    case TTargetKind::Metafile:
    case TTargetKind::Bitmap: return m_deviceHeight;
    default: return 100;
    }
}

// ---- TAsCanvas: drawing -----------------------------------------------------------------------

void TAsCanvas::AddLog(const QString &line) const
{
    if (Log)
        Log->append(line);
}

TColor TAsCanvas::PenColour(bool blend) const
{
    // Only the view blends: BlendColor is given the unrounded pen width in device pixels. Other
    // targets get the plain 24-bit pen colour.
    if (blend && m_kind == TTargetKind::View)
        return BlendColor(Pen.Color & 0xFFFFFF, Brush.Color & 0xFFFFFF, PenPixels);
    return Pen.Color & 0xFFFFFF;
}

double TAsCanvas::SetPenWidth(double inchesWide)
{
    // The old width is kept in PreviousPenWidth and returned as well, so a caller can restore it
    // afterwards.
    const double previous = PenWidth;
    PreviousPenWidth = previous;
    if (PenInHundredths)
        inchesWide = std::clamp(std::round(inchesWide * 100), 1.0, 500.0) / 100;
    PenWidth = inchesWide;
    PenPixels = inchesWide * PixelsPerInchX;
    // At 300 dpi, 0.01 inch gives PenPixels 3 and a device pen of 3; at 78 dpi it gives 0.78,
    // which rounds to 1.
    Pen.Width = std::max(1, RoundToPixel(inchesWide * PixelsPerInchX));
    return previous;
}

void TAsCanvas::Rectangle(double left, double top, double right, double bottom)
{
    // Logged before the painter check, so a surface without a device still records every operation
    // for comparison.
    AddLog(QStringLiteral("Rectangle %1 %2 %3 %4 pen=%5 width=%6 brush=%7 clear=%8")
               .arg(inches(left), inches(top), inches(right), inches(bottom), colourText(Pen.Color),
                    inches(PenWidth), colourText(Brush.Color))
               .arg(Brush.Clear ? 1 : 0));
    if (!m_painter)
        return;
    if (m_kind == TTargetKind::Metafile) {
        // A metafile keeps shapes, not pixels: the rectangle is its four-corner polygon.
        const QPointF corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        // The log is switched off for the inner Polygon call, so one rectangle gives one log line;
        // it is switched back on afterwards.
        QStringList *log = Log;
        Log = nullptr;
        Polygon(corners, 4, false);
        Log = log;
        return;
    }
    // Windows rectangle: outline on columns L..R-1 and rows T..B-1; a wider pen is centred on
    // that outline (the extra pixel of an even width inward).
    const int l = XToDevice(std::min(left, right)), r = XToDevice(std::max(left, right)) + 1;
    const int t = YToDevice(std::min(top, bottom)), b = YToDevice(std::max(top, bottom)) + 1;
    const int w = std::max(1, Pen.Width);
    // For width 3: out = 1 and in = 1. For width 4: out = 1 and in = 2. For width 1, both are 0
    // and the outline lies on the edge pixels.
    const int out = (w - 1) / 2, in = w - 1 - out;
    // The fill covers the whole inside, including the area under the outline. It is drawn first so
    // the pen bands lie on top of it.
    if (!Brush.Clear)
        m_painter->fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), toQColor(Brush.Color));
    const QColor pen = toQColor(PenColour(true));
    auto band = [&](int x0, int y0, int x1, int y1) { // inclusive corners
        if (x0 <= x1 && y0 <= y1)
            m_painter->fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), pen);
    };
    const int ox0 = l - out, ox1 = r - 1 + out, oy0 = t - out, oy1 = b - 1 + out;
    // For l = 10, r = 20, t = 10, b = 20 and width 3: the outer box is 9..20; the top band is rows
    // 9..11, the bottom band rows 18..20, and the side bands run over rows 12..17. The clamps keep
    // small rectangles from inverting, and band() skips any empty strip.
    const int iy0 = std::min(t + in + 1, oy1 + 1), iy1 = std::max(b - 2 - in, iy0 - 1);
    band(ox0, oy0, ox1, std::min(t + in, oy1));     // top
    band(ox0, std::max(b - 1 - in, oy0), ox1, oy1); // bottom
    band(ox0, iy0, std::min(l + in, ox1), iy1);     // left
    band(std::max(r - 1 - in, ox0), iy0, ox1, iy1); // right
}

void TAsCanvas::FillRect(double left, double top, double right, double bottom, TColor colour)
{
    AddLog(QStringLiteral("FillRect %1 %2 %3 %4 colour=%5")
               .arg(inches(left), inches(top), inches(right), inches(bottom), colourText(colour)));
    if (!m_painter)
        return;
    const int l = XToDevice(left), r = XToDevice(right);
    const int t = YToDevice(top), b = YToDevice(bottom);
    // Unlike Rectangle, the edges are not sorted: reversed or zero-size input draws nothing.
    if (r > l && b > t)
        m_painter->fillRect(QRect(l, t, r - l, b - t), toQColor(colour));
}

void TAsCanvas::Polygon(const QPointF *points, int count, bool blendPen)
{
    if (Log) {
        QString line = QStringLiteral("Polygon %1").arg(count);
        for (int i = 0; i < count; ++i)
            line += QLatin1Char(' ') + inches(points[i].x()) + QLatin1Char(' ') + inches(points[i].y());
        line += QStringLiteral(" pen=%1 width=%2 brush=%3 clear=%4 blend=%5")
                    .arg(colourText(Pen.Color), inches(PenWidth), colourText(Brush.Color))
                    .arg(Brush.Clear ? 1 : 0)
                    .arg(blendPen ? 1 : 0);
        AddLog(line);
    }
    // The log line is written even when nothing can be drawn.
    if (!m_painter || count <= 0 || !points)
        return;
    QPolygon device;
    device.reserve(count);
    for (int i = 0; i < count; ++i)
        device << QPoint(XToDevice(points[i].x()), YToDevice(points[i].y()));
    // save and restore keep this call's pen, brush and antialias setting from reaching later
    // drawing calls on a shared painter.
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(toQColor(PenColour(blendPen)));
    pen.setWidth(std::max(1, Pen.Width));
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painter->setBrush(Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(toQColor(Brush.Color)));
    // Odd-even fill leaves any area covered twice by a self-crossing outline unfilled.
    m_painter->drawPolygon(device, Qt::OddEvenFill);
    m_painter->restore();
}

void TAsCanvas::FillSquare(int size, int dx, int dy, double x, double y)
{
    AddLog(QStringLiteral("FillSquare %1 %2 %3 %4 %5 pen=%6")
               .arg(size)
               .arg(dx)
               .arg(dy)
               .arg(inches(x), inches(y), colourText(Pen.Color)));
    if (!m_painter || size <= 0)
        return;
    // size, dx and dy are device pixels, not inches, and the square takes the pen colour rather
    // than the brush.
    m_painter->fillRect(QRect(XToDevice(x) + dx, YToDevice(y) + dy, size, size), toQColor(Pen.Color));
}

TSpan TAsCanvas::TextOut(const QString &text, double x, double y, const TSpan &previous)
{
    AddLog(QStringLiteral("TextOut %1 %2 %3 %4 style=%5 color=%6 brush=%7 clear=%8 \"%9\"")
               .arg(inches(x), inches(y), Font.Name, QString::number(Font.Size))
               .arg(Font.Style)
               .arg(colourText(Font.Color), colourText(Brush.Color))
               .arg(Brush.Clear ? 1 : 0)
               .arg(text));
    // Nothing is drawn when the converted font height is not positive. The view hands back the
    // caller's previous span so that its record stays unchanged; other targets return an empty
    // span.
    if (!m_painter || PointsToDevice(Font.Size) <= 0)
        return m_kind == TTargetKind::View ? previous : TSpan();
    const int dx = XToDevice(x), dy = YToDevice(y);
    m_painter->save();
    m_painter->setFont(DeviceFont());
    m_painter->setPen(toQColor(Font.Color));
    TSpan span;
    if (m_kind == TTargetKind::View) {
        span = AATextOut(*m_painter, previous, dx, dy, text, Brush.Color, Brush.Clear);
    } else {
        const QFontMetricsF metrics(m_painter->font(), m_painter->device());
        const int width = int(std::ceil(metrics.horizontalAdvance(text)));
        const QRect cell(dx, dy, width, int(std::ceil(metrics.height())));
        if (!Brush.Clear && width > 0)
            m_painter->fillRect(cell, toQColor(Brush.Color));
        // The baseline sits one ascent below y, so (x, y) is the top-left of the text cell that
        // was filled above.
        m_painter->drawText(QPointF(dx, dy + metrics.ascent()), text);
        span = SpanFromRect(cell);
    }
    m_painter->restore();
    return span;
}

double TAsCanvas::TextWidth(const QString &text) const
{
    // A 12-point font is round(12 x 150 / 72) = 25 pixels; the pixel advance divided by 150 gives
    // inches.
    const int px = RoundToPixel(Font.Size * MeasurePixelsPerInch / 72);
    if (px <= 0 || text.isEmpty())
        return 0;
    const QFontMetricsF metrics(makeFont(Font, px), &measureImage());
    return metrics.horizontalAdvance(text) / MeasurePixelsPerInch;
}

double TAsCanvas::TextHeight(const QString &text) const
{
    // The height depends only on the font, not on the text.
    Q_UNUSED(text);
    const int px = RoundToPixel(Font.Size * MeasurePixelsPerInch / 72);
    if (px <= 0)
        return 0;
    const QFontMetricsF metrics(makeFont(Font, px), &measureImage());
    return metrics.height() / MeasurePixelsPerInch;
}

// ---- Placement and zoom -----------------------------------------------------------------------

void TAsCanvas::SetPagePlacement(int n, const TPageRect &rect)
{
    // Slot 0 is kept for CentreOn. PlacementCount is the highest page number placed, not the
    // number of distinct placements.
    if (n < 1 || n > 101)
        return; // "Placing page n is out of range." stays silent
    Placements[n] = rect;
    PlacementCount = std::max(PlacementCount, n);
}

void TAsCanvas::ZoomToPlacement(int n, const TPageRect &rect)
{
    double dx = 0, dy = 0;
    // The rectangle is relative to the placed page's top-left corner; a page number out of range
    // adds no offset.
    if (n >= 1 && n <= 101) {
        dx = Placements[n].Left;
        dy = Placements[n].Top;
    }
    ZoomToRect(rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy);
}

void TAsCanvas::ZoomToRect(double left, double top, double right, double bottom)
{
    if (m_kind == TTargetKind::Printer) {
        showInformation(QStringLiteral("Printing of selected parts of a page is not yet supported."));
        return;
    }
    double w = right - left, h = bottom - top;
    // The negated test also catches NaN; a degenerate area becomes a tenth of an inch.
    if (!(w > 0))
        w = 0.1;
    if (!(h > 0))
        h = 0.1;
    const int dw = DeviceWidth(), dh = DeviceHeight();
    // The larger ratio makes both sides fit. An 8.5 x 11 page on 800 x 600 pixels gives
    // max(0.0106, 0.0183) = 0.0183 inches per pixel; dividing by Zoom 0.97 makes it 0.0189, which
    // is about 52.9 pixels to the inch and a ScreenPercent of about 68.
    if (dw > 0 && dh > 0)
        InchesPerPixelX = InchesPerPixelY = std::max(w / dw, h / dh);
    else
        InchesPerPixelX = InchesPerPixelY = 30.0;
    // A Zoom near zero would make the scale explode, so it falls back to 1.
    if (Zoom < 0.01)
        Zoom = 1.0;
    InchesPerPixelX /= Zoom;
    InchesPerPixelY /= Zoom;
    PixelsPerInchX = 1.0 / InchesPerPixelX;
    PixelsPerInchY = 1.0 / InchesPerPixelY;
    ScreenPercent = ScreenPixelsPerInch > 0 ? PixelsPerInchX * 100 / ScreenPixelsPerInch : 20.0;
    CentreOn((left + right) / 2, (top + bottom) / 2);
}

void TAsCanvas::CentreOn(double x, double y)
{
    // The visible area in inches is the device size times inches per pixel; ViewLeft and ViewTop
    // put (x, y) at the device's centre.
    const double w = DeviceWidth() * InchesPerPixelX, h = DeviceHeight() * InchesPerPixelY;
    ViewLeft = x - w / 2;
    ViewTop = y - h / 2;
    Placements[0] = {ViewLeft + w, ViewTop + h, x, y}; // right, bottom, centre x, centre y
}

// ---- Conversion -------------------------------------------------------------------------------

int TAsCanvas::XToDevice(double x) const
{
    // The view goes through PageXToPixel so shapes line up with the page image. Other targets
    // scale and round: with origin 0 at 300 dpi, x = 1.25 maps to pixel 375.
    if (m_kind == TTargetKind::View)
        return PageXToPixel(PageOrigin.Left + x - ViewLeft);
    return RoundToPixel((PageOrigin.Left + x - ViewLeft) * PixelsPerInchX);
}

int TAsCanvas::YToDevice(double y) const
{
    if (m_kind == TTargetKind::View)
        return PageYToPixel(PageOrigin.Top + y - ViewTop);
    return RoundToPixel((PageOrigin.Top + y - ViewTop) * PixelsPerInchY);
}

int TAsCanvas::LengthToDevice(double inchesLong) const
{
    // A length is not shifted by the page origin or view; it only scales.
    if (m_kind == TTargetKind::View)
        return PageToPixelsX(inchesLong);
    return RoundToPixel(inchesLong * PixelsPerInchX);
}

// Points use the vertical resolution: 12 points at 300 dpi gives 50 pixels.
int TAsCanvas::PointsToDevice(double points) const { return RoundToPixel(points / 72 * PixelsPerInchY); }

QFont TAsCanvas::DeviceFont() const { return makeFont(Font, PointsToDevice(Font.Size)); }

// ---- Unit routines ----------------------------------------------------------------------------

void MergeBounds(TPageRect &box, const TPageRect &rect)
{
    // The box only ever grows; a box that starts at all zeros always takes in the point (0, 0).
    box.Left = std::min(box.Left, rect.Left);
    box.Top = std::min(box.Top, rect.Top);
    box.Right = std::max(box.Right, rect.Right);
    box.Bottom = std::max(box.Bottom, rect.Bottom);
}

void InflateRectInches(TPageRect &rect, double d)
{
    // With d = 0.25, the rectangle 0, 0, 8.5, 11 becomes 0.25, 0.25, 8.25, 10.75.
    rect.Left += d;
    rect.Top += d;
    rect.Right -= d;
    rect.Bottom -= d;
}

bool ProbePrinterPage()
{
    TProbedPage &page = PageModel().probedPage();
    // The page is reset first, so without a printer it keeps only the defaults and the paper-size
    // check below.
    page = TProbedPage();
    const TPrinterMetrics &m = CachedPrinterMetrics();
    if (m.Printer) {
        page.PrinterSelected = true;
        page.ResolutionX = m.DpiX;
        page.ResolutionY = m.DpiY;
        page.PhysicalWidth = RoundToPixel(m.PaperWidthPx);
        page.PhysicalHeight = RoundToPixel(m.PaperHeightPx);
        page.OffsetX = RoundToPixel(m.OffsetXPx);
        page.OffsetY = RoundToPixel(m.OffsetYPx);
        if (m.DpiX != 0) {
            page.PaperWidth = m.PaperWidthPx / m.DpiX;
            page.OffsetXInches = m.OffsetXPx / m.DpiX;
            // The printable width is the paper less the offset on both sides: 5100 pixels at 600
            // dpi with a 150-pixel offset gives (5100 - 300) / 600 = 8 inches.
            page.PrintableWidth = (m.PaperWidthPx - 2 * m.OffsetXPx) / m.DpiX;
        } else {
            // With no horizontal resolution, PaperWidth keeps its reset value; the range check
            // below then decides it.
            page.OffsetXInches = 0.25;
            page.PrintableWidth = 8;
        }
        if (m.DpiY != 0) {
            page.PaperHeight = m.PaperHeightPx / m.DpiY;
            page.OffsetYInches = m.OffsetYPx / m.DpiY;
            page.PrintableHeight = (m.PaperHeightPx - 2 * m.OffsetYPx) / m.DpiY;
        } else {
            page.PaperHeight = 11;
            page.OffsetYInches = 0.25;
            page.PrintableHeight = 10.25;
        }
    }
    // This check runs whether or not a printer was read, so a page with no printer still ends up
    // at a size between 2 and 50 inches.
    auto inRange = [](double v) { return v >= 2 && v <= 50; };
    if (!inRange(page.PaperWidth) || !inRange(page.PaperHeight)) {
        page.PaperWidth = 8.5; // both sides, not the height alone
        page.PaperHeight = 11.0;
    }
    // The result tells only whether a printer was read, not whether its paper size was kept.
    return m.Printer;
}
