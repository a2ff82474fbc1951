// Anti-aliased text for the screen through one shared 24-bit bitmap and a box-filter reduction.
#include "quickbitmap.h"
#include "pixelgeometry.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// NearWhite is one step below white in every channel, so a reduced pixel of the text cell sums to
// less than 765 and its column counts as written.
constexpr TColor White = 0xFFFFFF;
constexpr TColor NearWhite = 0xFEFEFE;

// TColor keeps red in the low byte, then green, then blue; for example, 0x0000FF gives pure red.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/** The painter font's height in device pixels. */
int fontPixelHeight(const QPainter &canvas)
{
    const QFont font = canvas.font();
    // A pixel-sized font is used as it is; a point size is converted, so 12 points at 96 dpi gives
    // 16 pixels.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // With no device, or a device that reports a non-positive dpi, 96 dpi is assumed.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : 96;
    return RoundToPixel(font.pointSizeF() * (dpi > 0 ? dpi : 96) / 72.0);
}

/** The painter's font f times larger. */
QFont scaledFont(const QPainter &canvas, int factor)
{
    QFont font = canvas.font();
    // A factor of 1 or less returns the font unchanged; otherwise the font keeps its unit (pixels
    // or points) while it is scaled.
    if (factor <= 1)
        return font;
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * factor);
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QFontMetrics metricsFor(const QPainter &canvas, const QFont &font)
{
    if (canvas.device())
        return QFontMetrics(font, canvas.device());
    return QFontMetrics(font);
}

// Rounds up for positive n, so 25 over 3 gives 9; zero or negative n gives 0.
int ceilDiv(int n, int d) { return n <= 0 ? 0 : (n + d - 1) / d; }

/** Fills the columns of the previous span that the new span does not cover, rows top..bottom
 *  (inclusive), with the background. */
void eraseRemains(QPainter &canvas, const TSpan &previous, const TSpan &now, int top, int height,
                  TColor background)
{
    // There is nothing to erase when nothing was drawn before, or when no rows are given.
    if (!SpanNotEmpty(previous) || height <= 0)
        return;
    const QColor colour = toQColor(background);
    auto fill = [&](int from, int to) {
        if (from <= to)
            canvas.fillRect(QRect(from, top, to - from + 1, height), colour);
    };
    // When nothing was drawn now, every column of the previous span is background again.
    if (!SpanNotEmpty(now)) {
        fill(previous.Min, previous.Max);
        return;
    }
    // These are the parts left and right of the new span; for previous 10..50 and now 20..40,
    // columns 10..19 and 41..50 are filled. When the spans do not overlap, one call covers all of
    // previous and the other gets an empty range.
    fill(previous.Min, std::min(previous.Max, now.Min - 1));
    fill(std::max(previous.Min, now.Max + 1), previous.Max);
}

} // namespace

TSpan SpanFromRect(const QRect &rect)
{
    TSpan span;
    // A rectangle of zero or negative width keeps the default span, and Max is the inclusive right
    // column.
    if (rect.width() > 0) {
        span.Min = rect.left();
        span.Max = rect.right(); // inclusive
    }
    return span;
}

bool SpanNotEmpty(const TSpan &span) { return span.Min <= span.Max; }

// ---- TQuickBitmap -----------------------------------------------------------------------------

TQuickBitmap::TQuickBitmap() : m_image(1, 1, QImage::Format_RGB888) { m_image.fill(Qt::white); }

void TQuickBitmap::Reset(int width, int height, TColor fill)
{
    // Sizes below 1 become 1. The image is reallocated only when its size or format changes, so
    // repeated calls of the same size reuse it.
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_image.width() != width || m_image.height() != height || m_image.format() != QImage::Format_RGB888)
        m_image = QImage(width, height, QImage::Format_RGB888);
    m_image.fill(toQColor(fill));
}

TSpan TQuickBitmap::ReduceBitmap(int factor)
{
    // Factors outside 1..4 throw. Factor 1 returns the default span without scanning, because the
    // image is already at its final size.
    if (factor < 1 || factor > 4)
        throw std::invalid_argument("ReduceBitmap error");
    TSpan span;
    if (factor == 1)
        return span;
    if (m_image.format() != QImage::Format_RGB888)
        m_image.convertTo(QImage::Format_RGB888);
    // Columns and rows beyond the last full block are ignored.
    const int blocksAcross = m_image.width() / factor;
    const int blocksDown = m_image.height() / factor;
    // Each output pixel is the mean of a factor by factor block; with factor 4, a channel sum is
    // at most 16 times 255.
    const int area = factor * factor;
    for (int by = 0; by < blocksDown; ++by) {
        // The output row by lies at or above the rows of its block, so writing in place never
        // overwrites a pixel still to be read.
        uchar *out = m_image.scanLine(by);
        for (int bx = 0; bx < blocksAcross; ++bx) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uchar *in = m_image.constScanLine(by * factor + dy) + bx * factor * 3;
                for (int dx = 0; dx < factor; ++dx) {
                    sum[0] += in[0];
                    sum[1] += in[1];
                    sum[2] += in[2];
                    in += 3;
                }
            }
            uchar *px = out + bx * 3;
            px[0] = uchar(sum[0] / area);
            px[1] = uchar(sum[1] / area);
            px[2] = uchar(sum[2] / area);
            // A pixel counts as written unless all three channels are 255. The span collects the
            // columns written in any row.
            if (px[0] + px[1] + px[2] < 765) {
                span.Min = std::min(span.Min, bx);
                span.Max = std::max(span.Max, bx);
            }
        }
    }
    return span;
}

TQuickBitmap &SharedQuickBitmap()
{
    // A single bitmap, created on first use, serves every anti-aliased draw, and Reset resizes it
    // each time.
    static TQuickBitmap bitmap;
    return bitmap;
}

// ---- Anti-aliased text ------------------------------------------------------------------------

int AAFactorForFont(int pixelHeight, const QString &text)
{
    const int h = std::abs(pixelHeight);
    // The factor shrinks as the text grows: 5 pixels gives 4, 8 gives 3, 15 gives 2, and 24 gives
    // 1.
    int factor = h <= 6 ? 4 : h <= 11 ? 3 : h >= 20 ? 1 : 2;
    // Texts longer than 70 characters move 2 to 3 and 3 to 4, so the factor never exceeds
    // ReduceBitmap's limit of 4.
    if (text.size() > 70 && (factor == 2 || factor == 3))
        ++factor;
    return factor;
}

int AATextWidth(QPainter &canvas, int factor, const QString &text)
{
    if (factor <= 1)
        return metricsFor(canvas, canvas.font()).horizontalAdvance(text);
    // The width at the enlarged size is divided back and rounded up: 100 pixels at factor 3 gives
    // 34.
    return ceilDiv(metricsFor(canvas, scaledFont(canvas, factor)).horizontalAdvance(text), factor);
}

int AATextHeight(QPainter &canvas, int factor, const QString &text)
{
    Q_UNUSED(text);
    if (factor <= 1)
        return metricsFor(canvas, canvas.font()).height();
    return ceilDiv(metricsFor(canvas, scaledFont(canvas, factor)).height(), factor);
}

TSpan AATextOut(QPainter &canvas, const TSpan &previous, int x, int y, const QString &text, TColor background,
                bool clearBackground)
{
    // Bits above the 24 colour bits are dropped, so the comparison with White works.
    background &= 0xFFFFFF;
    const int factor = AAFactorForFont(fontPixelHeight(canvas), text);
    const int width = AATextWidth(canvas, factor, text);
    const int height = AATextHeight(canvas, factor, text);
    const QColor ink = canvas.pen().color();
    TSpan span;

    // The painter state is saved because the pen and the composition mode change below; restore
    // undoes both.
    canvas.save();
    if (width > 0 && height > 0) {
        if (factor == 1) {
            const QRect cell(x, y, width, height);
            // An opaque background, in which clearBackground is false, fills the text cell before
            // the text is drawn directly, with its baseline at y plus the ascent.
            if (!clearBackground)
                canvas.fillRect(cell, toQColor(background));
            canvas.setPen(ink);
            canvas.drawText(QPoint(x, y + metricsFor(canvas, canvas.font()).ascent()), text);
            span = SpanFromRect(cell);
        } else {
            // Drawn f times larger into the shared bitmap: the background (white under a clear
            // brush, so that the darkening copy leaves what lies below), the text cell in the
            // background or, on white, in $FEFEFE so that the whole cell counts as written.
            TQuickBitmap &quick = SharedQuickBitmap();
            const TColor fill = clearBackground ? White : background;
            // The bitmap has one extra cell unit each way; width 30, height 10 and factor 3 give
            // 93 by 33.
            quick.Reset(factor * (width + 1), factor * (height + 1), fill);
            {
                QPainter big(&quick.Image());
                const QFont font = scaledFont(canvas, factor);
                if (!clearBackground && background == White)
                    big.fillRect(QRect(0, 0, factor * width, factor * height), toQColor(NearWhite));
                big.setFont(font);
                big.setPen(ink);
                big.drawText(QPoint(0, QFontMetrics(font, &quick.Image()).ascent()), text);
            }
            // After reduction, the top-left width by height area of the bitmap holds the text at
            // screen size.
            const TSpan written = quick.ReduceBitmap(factor);
            if (SpanNotEmpty(written)) {
                // Only the columns that hold something are copied, so untouched background around
                // the text is not painted over.
                const QRect source(written.Min, 0, written.Max - written.Min + 1, height);
                if (clearBackground)
                    canvas.setCompositionMode(QPainter::CompositionMode_Multiply);
                canvas.drawImage(QPoint(x + written.Min, y), quick.Image(), source);
                canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
                // The span is moved into canvas coordinates so that the next call can erase what
                // this one leaves uncovered.
                span.Min = x + written.Min;
                span.Max = x + written.Max;
            }
        }
    }
    // With an opaque background, columns that the previous draw covered and this one does not are
    // repainted, at least one row high.
    if (!clearBackground)
        eraseRemains(canvas, previous, span, y, std::max(height, 1), background);
    canvas.restore();
    return span;
}
