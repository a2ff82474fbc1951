// The EMF writer (app/layout/emfwriter.h), read back with the independent walker (emfwalker.h),
// by `file` and by LibreOffice when they are installed.
#include "emfwalker.h"
#include "emfwriter.h"
#include "officeconvert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <iostream>

namespace {

// Expectations elsewhere tie sizes to this value: 2 inches give a width of 2400, so it is 1200
// units to the inch. The grid test places cells by fractions of it, so its layout is in inches.
constexpr int kDpi = TEmfDevice::kLogicalDpi;

// Sets a pixel size, not a point size, so the font height in the device's logical units equals the
// pixel count. A 200-pixel font shows up as a font record height of -200.
QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

/** A small scene: a filled rectangle, a polygon with pen and brush, text in Arial
 *  bold then plain, and a polygon without brush. 2 x 1.5 inches. */
void paintScene(TEmfDevice &device)
{
    // The picture is finished when p is destroyed at the end of this function. Callers can read
    // Bytes() straight after the call.
    QPainter p(&device);
    // This is the scene's only rectangle. The structure and shape tests count exactly one
    // Rectangle record and check its corners.
    p.fillRect(QRect(0, 0, 1200, 600), QColor(200, 200, 200));
    QPen pen(QColor(0, 0, 0));
    // A width of 12 logical units; the shape test reads it back from the CreatePen record.
    pen.setWidth(12);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(QBrush(QColor(255, 255, 255)));
    // The first Polygon16 record: its point count of 4 and x values 100 and 700 are read back at
    // fixed offsets.
    p.drawPolygon(QPolygon({QPoint(100, 100), QPoint(700, 100), QPoint(700, 500), QPoint(100, 500)}),
                  Qt::OddEvenFill);
    // Bold maps to weight 700, and plain text to 400, in the font records the text test checks.
    p.setFont(pixelFont(QStringLiteral("Arial"), 200, true));
    p.setPen(QColor(0, 0, 128));
    // The reference point (100, 900) is read back unchanged from the first text record.
    p.drawText(QPointF(100, 900), QStringLiteral("Tarvel"));
    p.setFont(pixelFont(QStringLiteral("Arial"), 150, false));
    p.drawText(QPointF(100, 1200), QStringLiteral("Grid 12"));
    // The same pen in red, and no brush, so the scene needs a second pen and drops the brush.
    pen.setColor(QColor(255, 0, 0));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The triangle reaches x 2200 and y 900, inside the 2400 x 1800 unit area.
    p.drawPolygon(QPolygon({QPoint(1300, 100), QPoint(2200, 100), QPoint(1700, 900)}), Qt::OddEvenFill);
}

// Puts the walker's problems on separate lines for a readable failure message.
QString joined(const QStringList &list) { return list.join(QStringLiteral("\n")); }

} // namespace

TEST(EmfWriter, DeviceMetricsAreTheLogicalResolution)
{
    // 2 x 1.5 inches at 1200 units per inch is 2400 x 1800 logical units.
    TEmfDevice device(2.0, 1.5);
    EXPECT_EQ(device.logicalDpiX(), kDpi);
    EXPECT_EQ(device.logicalDpiY(), kDpi);
    EXPECT_EQ(device.physicalDpiX(), kDpi);
    EXPECT_EQ(device.width(), 2400);
    EXPECT_EQ(device.height(), 1800);
    // 2 inches is 50.8 mm, reported rounded as 51.
    EXPECT_EQ(device.widthMM(), 51);
    EXPECT_EQ(device.depth(), 24);
    EXPECT_DOUBLE_EQ(device.devicePixelRatio(), 1.0);
    // Nothing is recorded until a painter has been used and ended.
    EXPECT_TRUE(device.Bytes().isEmpty());
}

TEST(EmfWriter, StructureIsSound)
{
    TEmfDevice device(2.0, 1.5);
    {
        QPainter p(&device);
        p.fillRect(QRect(0, 0, 10, 10), Qt::black);
        EXPECT_TRUE(device.Bytes().isEmpty()); // not before the painter ends
    }
    paintScene(device); // a second painting starts afresh
    const QByteArray bytes = device.Bytes();
    ASSERT_FALSE(bytes.isEmpty());
    // The walker parses the bytes on its own, so these checks do not rely on the writer's view of
    // its output.
    const TEmfWalker walker(bytes);
    EXPECT_TRUE(walker.Problems().isEmpty()) << joined(walker.Problems()).toStdString();
    EXPECT_EQ(walker.Records().first().Type, EmfType::Header);
    EXPECT_EQ(walker.Records().last().Type, EmfType::Eof);
    EXPECT_EQ(walker.Records().last().Size, 20u);
    EXPECT_EQ(walker.Signature(), 0x464D4520u);
    EXPECT_EQ(walker.Version(), 0x10000u);
    // The header's total-size field must equal the whole buffer, including the closing EOF record.
    EXPECT_EQ(walker.HeaderBytes(), quint32(bytes.size()));
    // Every record size is a multiple of 4, so the whole file is too.
    EXPECT_EQ(bytes.size() % 4, 0);
    // Only the scene: the first painting's black square is gone, and nothing was added (no
    // background blank): one rectangle, the fillRect.
    EXPECT_EQ(walker.Count(EmfType::Rectangle), 1);
}

TEST(EmfWriter, HeaderDescribesTheAreaOnAFourPixelPerMillimetreReference)
{
    TEmfDevice device(2.0, 1.5);
    paintScene(device);
    const TEmfWalker walker(device.Bytes());
    const TEmfRectL frame = walker.Frame();
    EXPECT_EQ(frame.Left, 0);
    EXPECT_EQ(frame.Top, 0);
    EXPECT_EQ(frame.Right, 5080);  // 2 in = 50.8 mm
    EXPECT_EQ(frame.Bottom, 3810); // 1.5 in = 38.1 mm
    // Device size in pixels and in millimetres, as stored in the header.
    const QSize px = walker.Device(), mm = walker.Millimeters();
    ASSERT_GT(mm.width(), 0);
    ASSERT_GT(mm.height(), 0);
    // The header describes a reference device of exactly 4 pixels per millimetre on both axes.
    EXPECT_DOUBLE_EQ(double(px.width()) / mm.width(), 4.0);
    EXPECT_DOUBLE_EQ(double(px.height()) / mm.height(), 4.0);
    // Bounds: the area in reference pixels (2 in x 25.4 x 4 = 203.2 -> 203), inclusive.
    const TEmfRectL bounds = walker.Bounds();
    EXPECT_EQ(bounds.Left, 0);
    EXPECT_EQ(bounds.Top, 0);
    // The inclusive right edge is one less than 203: 2 x 25.4 x 4 = 203.2, rounded to 203, minus
    // 1.
    EXPECT_EQ(bounds.Right, 202);
    // 1.5 x 25.4 x 4 = 152.4, rounded to 152, and 151 as the inclusive bottom edge.
    EXPECT_EQ(bounds.Bottom, 151);
    // Mapping: logical units onto the frame.
    EXPECT_EQ(walker.FirstPair(EmfType::SetMapMode).x(), 8); // MM_ANISOTROPIC
    // The window extent is the full logical area.
    EXPECT_EQ(walker.FirstPair(EmfType::SetWindowExtEx), QPoint(2400, 1800));
    // The viewport extent is the same area in reference pixels. Anisotropic mapping then scales
    // 2400 logical units onto 203 reference pixels, and 1800 onto 152.
    EXPECT_EQ(walker.FirstPair(EmfType::SetViewportExtEx), QPoint(203, 152));
}

TEST(EmfWriter, ShapesBecomeTheirRecords)
{
    TEmfDevice device(2.0, 1.5);
    paintScene(device);
    const TEmfWalker walker(device.Bytes());
    // Both the filled square and the brushless triangle use Polygon16.
    EXPECT_EQ(walker.Count(EmfType::Polygon16), 2);
    EXPECT_EQ(walker.Count(EmfType::Rectangle), 1);
    EXPECT_EQ(walker.Count(EmfType::ExtTextOutW), 2);
    // The fillRect: one unit more right and down than Qt's exclusive edges, since GDI leaves
    // out a NULL-pen rectangle's last column and row.
    for (const TEmfRecordInfo &r : walker.Records())
        if (r.Type == EmfType::Rectangle) {
            // Each record starts with 4 bytes of type and 4 of size. The Rectangle's box follows
            // at +8 as left, top, right and bottom int32 values.
            EXPECT_EQ(walker.I32(r.Offset + 8), 0);
            EXPECT_EQ(walker.I32(r.Offset + 12), 0);
            EXPECT_EQ(walker.I32(r.Offset + 16), 1201);
            EXPECT_EQ(walker.I32(r.Offset + 20), 601);
        }
    // The first polygon: 4 points as drawn, the pen 12 units wide.
    for (const TEmfRecordInfo &r : walker.Records())
        if (r.Type == EmfType::Polygon16) {
            // Polygon16 has type, size and a 16-byte bounds rectangle. The point count is then at
            // +24 and the int16 points start at +28, each pair 4 bytes, so the second x is at +32.
            EXPECT_EQ(walker.U32(r.Offset + 24), 4u);
            EXPECT_EQ(walker.U16(r.Offset + 28), 100);
            EXPECT_EQ(walker.U16(r.Offset + 32), 700);
            break;
        }
    // The CreatePen record holds a handle at +8, the pen style at +12 and the width at +16.
    for (const TEmfRecordInfo &r : walker.Records())
        if (r.Type == EmfType::CreatePen && walker.U32(r.Offset + 12) == 0) { // PS_SOLID
            EXPECT_EQ(walker.I32(r.Offset + 16), 12);
            break;
        }
}

TEST(EmfWriter, TextKeepsTheFontAsSetWithAdvances)
{
    TEmfDevice device(2.0, 1.5);
    paintScene(device);
    const TEmfWalker walker(device.Bytes());
    const QList<TEmfTextInfo> texts = walker.Texts();
    // One text record for each drawText call, in drawing order.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Tarvel"));
    EXPECT_EQ(texts[1].Text, QStringLiteral("Grid 12"));
    EXPECT_EQ(texts[0].Reference, QPoint(100, 900));
    ASSERT_TRUE(texts[0].HasFont);
    ASSERT_TRUE(texts[1].HasFont);
    EXPECT_EQ(texts[0].Font.Face, QStringLiteral("Arial")); // as set, not a substitute
    EXPECT_EQ(texts[1].Font.Face, QStringLiteral("Arial"));
    EXPECT_EQ(texts[0].Font.Weight, 700);
    EXPECT_EQ(texts[1].Font.Weight, 400);
    // A negative height gives the character height rather than the cell height, here the pixel
    // size of each font.
    EXPECT_EQ(texts[0].Font.Height, -200);
    EXPECT_EQ(texts[1].Font.Height, -150);
    EXPECT_FALSE(texts[0].Font.Italic);
    for (const TEmfTextInfo &t : texts) {
        // One advance per character, so a renderer places each glyph as Qt measured it.
        ASSERT_EQ(t.Dx.size(), t.Text.size());
        qint64 sum = 0;
        for (const qint32 d : t.Dx) {
            EXPECT_GT(d, 0);
            sum += d;
        }
        // The running sum stays with the exact sum of the advances.
        const QFontMetricsF metrics(pixelFont(QStringLiteral("Arial"), -t.Font.Height, t.Font.Weight == 700),
                                    &device);
        double exact = 0;
        for (const QChar c : t.Text)
            exact += metrics.horizontalAdvance(QString(c));
        // Rounding each advance separately could drift by up to half a unit per character, 3.5
        // units for "Grid 12". The writer must instead keep the rounded running total within half
        // a unit of the exact total.
        EXPECT_LE(std::abs(double(sum) - exact), 0.5 + 1e-9) << t.Text.toStdString();
    }
    // Text colour, background mode and alignment are set once each.
    EXPECT_EQ(walker.Count(EmfType::SetTextColor), 1);
    EXPECT_EQ(walker.Count(EmfType::SetBkMode), 1);
    EXPECT_EQ(walker.Count(EmfType::SetTextAlign), 1);
    EXPECT_EQ(walker.FirstPair(EmfType::SetBkMode).x(), 1);           // TRANSPARENT
    EXPECT_EQ(walker.FirstPair(EmfType::SetTextAlign).x(), 24);       // TA_BASELINE | TA_LEFT
    // A COLORREF keeps red in the low byte and blue in the third byte, so navy (0, 0, 128) reads
    // as 0x800000.
    EXPECT_EQ(walker.FirstPair(EmfType::SetTextColor).x(), 0x800000); // COLORREF of navy
}

TEST(EmfWriter, HandlesAreReusedAndObjectsNotRecreated)
{
    TEmfDevice device(2.0, 1.5);
    paintScene(device);
    const TEmfWalker walker(device.Bytes());
    // The handle number of every object creation, in order.
    const QList<quint32> handles = walker.CreatedHandles();
    ASSERT_FALSE(handles.isEmpty());
    // If no handle repeated, the set would be as large as the list; a smaller set means a freed
    // handle number was taken again.
    EXPECT_LT(QSet<quint32>(handles.cbegin(), handles.cend()).size(), handles.size())
        << "no handle was reused after its deletion";
    EXPECT_GT(walker.Count(EmfType::DeleteObject), 0);
    // 3 objects at most are alive at once (pen, brush, font), plus one while replacing.
    EXPECT_LE(walker.HeaderHandles(), 5);

    // The same pen and brush twice: created once.
    TEmfDevice twice(1.0, 1.0);
    {
        QPainter p(&twice);
        p.setPen(QPen(Qt::black, 10));
        p.setBrush(Qt::yellow);
        const QPolygon square({QPoint(10, 10), QPoint(500, 10), QPoint(500, 500)});
        p.drawPolygon(square);
        // The same pen and brush stay selected for the translated copies, so no new objects should
        // be created for them.
        p.drawPolygon(square.translated(100, 100));
        // Saving and restoring leaves pen and brush as they were, so the writer must not recreate
        // them either.
        p.save();
        p.restore();
        p.drawPolygon(square.translated(200, 200));
    }
    const TEmfWalker second(twice.Bytes());
    EXPECT_TRUE(second.Problems().isEmpty()) << joined(second.Problems()).toStdString();
    EXPECT_EQ(second.Count(EmfType::Polygon16), 3);
    EXPECT_EQ(second.Count(EmfType::CreatePen), 1);
    EXPECT_EQ(second.Count(EmfType::CreateBrushIndirect), 1);
}

TEST(EmfWriter, LinesTranslationAndLargeCoordinates)
{
    // 30 inches at 1200 units per inch is 36000 logical units, beyond the int16 limit of 32767.
    TEmfDevice device(30.0, 2.0); // wider than the int16 range of logical units
    {
        QPainter p(&device);
        p.setPen(QPen(Qt::black, 5));
        // A straight line is written as a two-point Polyline16, one of the two counted below.
        p.drawLine(QPoint(0, 0), QPoint(1000, 1000));
        p.translate(50, 60);
        p.drawPolyline(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)}));
        // Cleared so the large polygon's coordinates are written as given.
        p.resetTransform();
        p.setBrush(Qt::blue);
        // Any point past 32767 forces the 32-bit Polygon record for the whole polygon.
        p.drawPolygon(QPolygon({QPoint(35000, 10), QPoint(35500, 10), QPoint(35500, 500)}));
    }
    const TEmfWalker walker(device.Bytes());
    EXPECT_TRUE(walker.Problems().isEmpty()) << joined(walker.Problems()).toStdString();
    EXPECT_EQ(walker.Count(EmfType::Polyline16), 2);
    EXPECT_EQ(walker.Count(EmfType::Polygon), 1); // 32-bit: 35000 does not fit in int16
    for (const TEmfRecordInfo &r : walker.Records())
        if (r.Type == EmfType::Polyline16 && walker.U32(r.Offset + 24) == 3) {
            // The translation is applied to the points themselves: (0, 0) moved by (50, 60) is
            // stored as (50, 60).
            EXPECT_EQ(walker.U16(r.Offset + 28), 50); // translated
            EXPECT_EQ(walker.U16(r.Offset + 30), 60);
        }
    for (const TEmfRecordInfo &r : walker.Records())
        if (r.Type == EmfType::Polygon) {
            // In the 32-bit record each coordinate takes 4 bytes, so the first x at +28 holds
            // 35000 unclipped.
            EXPECT_EQ(walker.I32(r.Offset + 28), 35000);
        }
}

TEST(EmfWriter, EmptyPictureAndFontStyles)
{
    // An 11-inch square with nothing painted still gets a complete header and mapping.
    TEmfDevice empty(11.0, 11.0);
    {
        QPainter p(&empty);
    }
    const TEmfWalker blank(empty.Bytes());
    EXPECT_TRUE(blank.Problems().isEmpty()) << joined(blank.Problems()).toStdString();
    // The header's handle count includes EMF's reserved entry 0, so a picture that creates no
    // objects reports 1.
    EXPECT_EQ(blank.HeaderHandles(), 1);
    EXPECT_EQ(blank.Records().size(), 7); // header, map mode, 2 origins, 2 extents, EOF

    TEmfDevice device(1.0, 1.0);
    {
        QPainter p(&device);
        QFont font = pixelFont(QStringLiteral("Times New Roman"), 100, false);
        font.setItalic(true);
        font.setUnderline(true);
        p.setFont(font);
        p.drawText(QPointF(10, 200), QStringLiteral("Ab"));
        p.drawText(QPointF(10, 400), QStringLiteral("Cd")); // the same font: not made again
    }
    const TEmfWalker walker(device.Bytes());
    EXPECT_TRUE(walker.Problems().isEmpty()) << joined(walker.Problems()).toStdString();
    // One font record for both texts, because the font did not change between them.
    EXPECT_EQ(walker.Count(EmfType::ExtCreateFontIndirectW), 1);
    const QList<TEmfTextInfo> texts = walker.Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1].Font.Face, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(texts[1].Font.Italic);
    EXPECT_TRUE(texts[1].Font.Underline);
    EXPECT_EQ(texts[1].Font.Weight, 400);
}

TEST(EmfWriter, SaveToFileReplacesAndFailsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEmfDevice device(1.0, 1.0);
    QString error;
    // Saving before anything was painted fails, gives an error message and creates no file.
    EXPECT_FALSE(device.SaveToFile(dir.filePath(QStringLiteral("early.emf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("early.emf"))));

    paintScene(device);
    const QString name = dir.filePath(QStringLiteral("out.emf"));
    {
        // A longer file already stands at the target name.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file, longer than nothing");
    }
    error.clear();
    EXPECT_TRUE(device.SaveToFile(name, &error)) << error.toStdString();
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds exactly the new bytes, with nothing left of the longer old content.
    EXPECT_EQ(written.readAll(), device.Bytes());

    // The parent folders do not exist, so saving must fail.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.emf"));
    error.clear();
    EXPECT_FALSE(device.SaveToFile(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The failed save creates no folders.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    // Nothing else, such as a temporary file, is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.emf")});
}

TEST(EmfWriter, FileRecognisesIt)
{
    const QString file = QStandardPaths::findExecutable(QStringLiteral("file"));
    if (file.isEmpty())
        GTEST_SKIP() << "`file` is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEmfDevice device(2.0, 1.5);
    paintScene(device);
    const QString name = dir.filePath(QStringLiteral("scene.emf"));
    ASSERT_TRUE(device.SaveToFile(name));
    QProcess process;
    // -b leaves the file name out of the output, so only the type description is matched.
    process.start(file, {QStringLiteral("-b"), name});
    // Waits up to 30 seconds for `file` to finish.
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Windows Enhanced Metafile (EMF) image data version 0x10000")))
        << out.toStdString();
}

TEST(EmfWriter, LibreOfficeDrawsTheGrid)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "libreoffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Setting this variable keeps the temporary folder and prints its path.
    if (qEnvironmentVariableIsSet("TRV_KEEP_EMF_TEST")) { // to look at the files afterwards
        dir.setAutoRemove(false);
        std::cout << "EMF test files in " << dir.path().toStdString() << std::endl;
    }

    // A 3 x 3 grid of half-inch cells at (0.25, 0.25) inch with numbers, a line of text below;
    // 2 x 2.25 inches in all.
    constexpr double kWidth = 2.0, kHeight = 2.25;
    // Half an inch and a quarter inch in logical units.
    const int cell = kDpi / 2, origin = kDpi / 4;
    TEmfDevice device(kWidth, kHeight);
    {
        QPainter p(&device);
        QPen pen(Qt::black);
        pen.setWidth(12);
        pen.setJoinStyle(Qt::MiterJoin);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const int x = origin + col * cell, y = origin + row * cell;
                p.setPen(pen);
                // Only two cells are black: (row 1, col 2) and (row 2, col 1) give 3. The largest
                // sum, 4, gives 0 and stays white.
                p.setBrush((row + col) % 4 == 3 ? QBrush(Qt::black) : QBrush(Qt::white));
                p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + cell, y), QPoint(x + cell, y + cell),
                                        QPoint(x, y + cell)}),
                              Qt::OddEvenFill);
                p.setFont(pixelFont(QStringLiteral("Arial"), 120, false));
                p.setPen(Qt::black);
                // Cell numbers 1 to 9, left to right and top to bottom.
                p.drawText(QPointF(x + 30, y + 140), QString::number(row * 3 + col + 1));
            }
        p.setFont(pixelFont(QStringLiteral("Times New Roman"), 180, true));
        p.setPen(Qt::black);
        p.drawText(QPointF(origin, origin + 3 * cell + 300), QStringLiteral("Tarvel grid export"));
    }
    const QString emf = dir.filePath(QStringLiteral("grid.emf"));
    ASSERT_TRUE(device.SaveToFile(emf));
    // The bytes are checked with the walker first, so a later failure points at the rendering, not
    // the file structure.
    ASSERT_TRUE(TEmfWalker(device.Bytes()).Problems().isEmpty());

    const QString outDir = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(outDir));
    QString log;
    // An empty path means the conversion failed; the log is then printed.
    const QString png = ConvertToPngWithOffice(office, emf, outDir, dir.path(), &log);
    ASSERT_FALSE(png.isEmpty()) << log.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull()) << log.toStdString();
    // Converted so that pixel() and the alpha test below work the same whatever format the PNG
    // loaded as.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // LibreOffice puts the picture on a page of its own: find it by its dark pixels.
    EXPECT_GE(image.width(), 50);
    EXPECT_LE(image.width(), 6000);
    // A pixel is dark when it is mostly opaque and its grey value is below 96.
    auto isDark = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qAlpha(c) > 128 && qGray(c) < 96;
    };
    // The smallest rectangle holding every dark pixel, built one pixel at a time.
    QRect box;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isDark(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++dark;
            }
    ASSERT_GT(dark, 100) << "nothing dark in the picture";
    // The dark parts run from the grid's top-left corner (0.25, 0.25) to its right edge
    // (1.75) and the text's baseline (2.0 inch): 1.5 x 1.75 inches and a little.
    const double pxPerInch = box.width() / 1.5;
    EXPECT_GT(pxPerInch, 20);
    // Grid top to text baseline is 1.75 inches; descenders and pen width add a little, so 1.8 ±
    // 0.12. A 150 x 180 pixel box, for example, gives 100 pixels per inch and 1.8 inches.
    EXPECT_NEAR(box.height() / pxPerInch, 1.8, 0.12) << box.width() << " x " << box.height();
    // The two black cells are dark in the middle, an open cell is light there, and the grid
    // area is neither empty nor solid.
    auto cellMiddle = [&](int col, int row) {
        // A cell is half an inch, so column 2's middle is 1.25 inches right of the box's left
        // edge.
        return QPoint(box.left() + int((col + 0.5) * pxPerInch / 2),
                      box.top() + int((row + 0.5) * pxPerInch / 2));
    };
    EXPECT_TRUE(isDark(cellMiddle(2, 1).x(), cellMiddle(2, 1).y()));
    EXPECT_TRUE(isDark(cellMiddle(1, 2).x(), cellMiddle(1, 2).y()));
    // Cell (1, 1) has row plus column 2, so it is white.
    EXPECT_FALSE(isDark(cellMiddle(1, 1).x(), cellMiddle(1, 1).y()));
    int gridDark = 0, total = 0;
    // Only the top 1.5 inches are scanned, the grid without the line of text below it.
    for (int y = box.top(); y < box.top() + int(1.5 * pxPerInch); ++y)
        for (int x = box.left(); x <= box.right(); ++x, ++total)
            gridDark += isDark(x, y) ? 1 : 0;
    // Between 5% and 50% dark: enough for lines and two black cells, but not a solid block.
    EXPECT_GT(gridDark, total / 20) << gridDark << " dark of " << total;
    EXPECT_LT(gridDark, total / 2) << gridDark << " dark of " << total;
}
