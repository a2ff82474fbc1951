// The word-and-clue editor widget and the key routing that lets it keep Tab, Enter and the arrows
// inside dialogs.
#include "cluesedit.h"
#include "filetextguard.h"

#include "cp1252.h"
#include "messages.h"
#include "prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Minimum width of the line and gap images. applyFonts and buildGapImage make them at least this
// wide, or as wide as the widget when it is wider, so a widget that grows up to this width reuses
// the same line image.
constexpr int kBitmapWidth = 2400;
// Colour of the thin line that pmSpaceLine draws across the gap above a paragraph.
const QColor kGapLineColor(207, 222, 255);
// The selection is inverted and then combined by exclusive-or with this colour: a white pixel
// inverts to 0x000000 and becomes 0x000080, while black text inverts to 0xFFFFFF and becomes
// 0xFFFF7F.
const QColor kSelectionColor(0, 0, 128); // navy

// Shown by paste when the clipboard text is longer than kPasteLimit; the text is then cut to that
// limit and pasted.
constexpr QLatin1StringView kPasteTooLarge{
    "The clipboard contains an extremely large amount of text.  Only the first 150000 characters "
    "can be pasted in one operation.  You may need to copy and paste smaller pieces of your text "
    "in several steps."};

// Inverts the pixels and combines them by exclusive-or with a colour, as the selection and the
// caret are shown.
void invertRect(QImage &image, QRect rect, QRgb xorWith)
{
    // Clipping to the image keeps the row pointer and the column index in range when a selection
    // or caret rectangle reaches past the image's edge.
    rect = rect.intersected(image.rect());
    // QRect's bottom() and right() are inclusive, so both loops use <= to cover the full
    // rectangle.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // Format_RGB32 holds one 32-bit QRgb per pixel, so a scan line can be read as an array of
        // QRgb.
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Each pixel's RGB is inverted, combined with xorWith, and given an alpha of 0xFF as RGB32
        // expects. With xorWith 0, which drawLine passes for the caret, this is a plain inversion,
        // so drawing the caret twice restores the pixels.
        for (int x = rect.left(); x <= rect.right(); ++x)
            row[x] = 0xFF000000u | ((~row[x] ^ xorWith) & 0x00FFFFFFu);
    }
}

} // namespace

// Measures with the editor's text font. The font is drawn without kerning or ligatures, so a
// text is as wide as its characters together, and their widths are kept: wrapping measures
// the same characters many times.
class TCluesEdit::Canvas : public TTextCanvas
{
public:
    // -1 in m_latin means "not measured yet". m_font starts default-constructed, so the first
    // SetFont with any other font clears both caches and measures afresh.
    explicit Canvas(const QFont &font) : m_metrics(font) { m_latin.fill(-1); }
    // Sums single-character advances. This matches what is drawn only because applyFonts turns
    // kerning off and prefers no shaping. For "ab" the result is width('a') + width('b').
    int TextWidth(QStringView text) const override
    {
        int width = 0;
        for (QChar c : text)
            width += charWidth(c);
        return width;
    }
    // An unchanged font returns at once and keeps the cached widths, which matters because
    // applyFonts calls this on every paint.
    void SetFont(const QFont &font)
    {
        if (font == m_font)
            return;
        m_font = font;
        m_metrics = QFontMetrics(font);
        m_latin.fill(-1);
        m_other.clear();
    }
    // Source of the ascent used as the baseline and of the height that becomes the line height.
    const QFontMetrics &Metrics() const { return m_metrics; }

private:
    // Code units below 256 are looked up in the fixed array, all others in the hash. Both caches
    // fill on first request and are emptied only by SetFont.
    int charWidth(QChar c) const
    {
        const ushort u = c.unicode();
        // m_latin has 256 entries, so only U+0000 to U+00FF index it directly.
        if (u < m_latin.size()) {
            // A reference into the mutable array lets this const method store the width it
            // measures.
            int &w = m_latin[u];
            if (w < 0)
                w = m_metrics.horizontalAdvance(c);
            return w;
        }
        // On a miss, insert returns an iterator to the new width, so each path dereferences one
        // iterator.
        auto it = m_other.find(u);
        if (it == m_other.end())
            it = m_other.insert(u, m_metrics.horizontalAdvance(c));
        return *it;
    }

    // The font both caches belong to; SetFont compares against it.
    QFont m_font;
    QFontMetrics m_metrics;
    // Advances of the first 256 code points, -1 until measured.
    mutable std::array<int, 256> m_latin{};
    // Advances of any other code unit, added as they are met.
    mutable QHash<ushort, int> m_other;
};

// ---------------------------------------------------------------------------------------------
// Construction and properties

TCluesEdit::TCluesEdit(QWidget *parent)
    : QWidget(parent), m_entries(std::make_unique<TEntries>()), m_canvas(std::make_unique<Canvas>(font()))
{
    // StrongFocus lets both Tab and a click give the editor focus.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every pixel, including the blank rows below the text, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With input methods off, typed text arrives only as key events, whose text HandleKeyPress
    // filters character by character.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    // The slot column starts in the palette's button colour.
    m_slotsColor = palette().color(QPalette::Button);
    m_slotsFont = font();
    // The slot label font starts as the widget font at the text font size.
    m_slotsFont.setPointSize(m_textFontSize);

    // The bar is a child placed along the right edge by resizeEvent; while it is visible,
    // textWidth subtracts its width.
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    // NoFocus keeps keyboard focus and the caret in the editor when the bar is clicked.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setCursor(Qt::ArrowCursor);
    // Moving the bar sets the top line. UpdateScrollBar blocks the bar's signals, so setting the
    // value from code does not call back into SetTopLine.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &TCluesEdit::SetTopLine);

    // The blink timer is started by focusInEvent and stopped by focusOutEvent.
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &TCluesEdit::caretBlink);

    // A one-row placeholder; applyFonts just below gives it the line height.
    m_lineImage = QImage(kBitmapWidth, 1, QImage::Format_RGB32);
    m_lineImage.fill(Qt::white);
    // applyFonts needs m_canvas and m_lineImage, and both are set before this call.
    applyFonts();
    // Registering installs the manager's application-wide key filter on first use and takes a free
    // slot. That slot lets Tab, Enter and the arrows reach this editor inside dialogs.
    TCluesEditInstanceManager::Instance().Register(this);
}

// Freeing the slot keeps the manager from holding a pointer to a destroyed editor.
TCluesEdit::~TCluesEdit() { TCluesEditInstanceManager::Instance().Unregister(this); }

// Every appearance setter ends here. Fonts, line height and the images are rebuilt, and all rows
// are marked for repaint.
void TCluesEdit::fontsChanged()
{
    applyFonts();
    // Before the first Relayout there are no wrapped lines to keep; the first Relayout does the
    // initial wrap. After it, margins, spacing or font size may change where lines wrap, so the
    // text is rewrapped.
    if (m_laidOut)
        Relayout();
    m_entries->Lines().MarkAllForRepaint();
    update();
}

// Each setter stores its value and calls fontsChanged, so setting several properties in a row
// rewraps the text once per setter.
void TCluesEdit::SetAnswerColor(const QColor &c)
{
    m_answerColor = c;
    fontsChanged();
}
void TCluesEdit::SetClueColor(const QColor &c)
{
    m_clueColor = c;
    fontsChanged();
}
void TCluesEdit::SetSeparatorColor(const QColor &c)
{
    m_separatorColor = c;
    fontsChanged();
}
void TCluesEdit::SetSlotsFont(const QFont &f)
{
    m_slotsFont = f;
    fontsChanged();
}
void TCluesEdit::SetSlotsFontColor(const QColor &c)
{
    m_slotsFontColor = c;
    fontsChanged();
}
void TCluesEdit::SetSlotsColor(const QColor &c)
{
    m_slotsColor = c;
    fontsChanged();
}
void TCluesEdit::SetClueSpacing(int n)
{
    m_clueSpacing = n;
    fontsChanged();
}
void TCluesEdit::SetParaMark(TParaMark mark)
{
    m_paraMark = mark;
    fontsChanged();
}
void TCluesEdit::SetSlotsRight(int n)
{
    m_slotsRight = n;
    fontsChanged();
}
void TCluesEdit::SetTextFontName(const QString &name)
{
    m_textFontName = name;
    fontsChanged();
}
void TCluesEdit::SetTextFontSize(int size)
{
    m_textFontSize = size;
    fontsChanged();
}
void TCluesEdit::SetTextFontStyles(TFontStyles styles)
{
    m_textFontStyles = styles;
    fontsChanged();
}
void TCluesEdit::SetTextMarginLeft(int n)
{
    m_textMarginLeft = n;
    fontsChanged();
}
void TCluesEdit::SetTextMarginRight(int n)
{
    m_textMarginRight = n;
    fontsChanged();
}

// Showing or hiding the bar changes textWidth and so the wrap width; a laid-out editor is
// rewrapped to fit.
void TCluesEdit::SetScrollbars(TScrollStyle style)
{
    m_scrollbars = style;
    // Only ssVertical and ssBoth show the bar; any other style hides it.
    m_scrollBar->setVisible(style == ssVertical || style == ssBoth);
    if (m_laidOut)
        Relayout();
}

// Rebuilds the text font from its name, size and style flags, then the line height, gap height and
// images that depend on it. It runs on each paint and layout and stays cheap when nothing changed,
// because Canvas::SetFont ignores an equal font.
void TCluesEdit::applyFonts()
{
    // A size of 1 is the floor, so a zero or negative size still gives a usable font.
    m_textFont = QFont(m_textFontName, std::max(m_textFontSize, 1));
    m_textFont.setBold(m_textFontStyles & fsBold);
    m_textFont.setItalic(m_textFontStyles & fsItalic);
    m_textFont.setUnderline(m_textFontStyles & fsUnderline);
    m_textFont.setStrikeOut(m_textFontStyles & fsStrikeOut);
    // Canvas::TextWidth adds single-character widths, which only equals the drawn width without
    // kerning and shaping.
    m_textFont.setKerning(false);
    m_textFont.setStyleStrategy(QFont::PreferNoShaping);
    m_canvas->SetFont(m_textFont);
    // A floor of 1 keeps Relayout's height() / m_lineHeight from dividing by zero.
    m_lineHeight = std::max(m_canvas->Metrics().height(), 1);
    // The gap is a third of the line height plus one: a 15-pixel line gives 15 / 3 + 1 = 6 pixels.
    m_gapHeight = m_lineHeight / 3 + 1;
    // The line image is reallocated only when its height no longer matches or it is narrower than
    // both the widget and kBitmapWidth; otherwise it is reused.
    if (m_lineImage.height() != m_lineHeight || m_lineImage.width() < std::max(width(), kBitmapWidth))
        m_lineImage = QImage(std::max(width(), kBitmapWidth), m_lineHeight, QImage::Format_RGB32);
    buildGapImage();
}

// The gap repeats the first pixel row of an empty line; pmSpaceLine draws a thin line across it.
void TCluesEdit::buildGapImage()
{
    // The gap image is rebuilt on each applyFonts, as wide as the line image, so gap colour and
    // line changes take effect at once.
    m_gapImage = QImage(std::max(width(), kBitmapWidth), m_gapHeight, QImage::Format_RGB32);
    m_gapImage.fill(Qt::white);
    QPainter p(&m_gapImage);
    // The slot column is painted across the gap too, so the slot strip runs unbroken down the
    // editor.
    p.fillRect(0, 0, m_slotsRight, m_gapHeight, m_slotsColor);
    if (m_paraMark == pmSpaceLine) {
        p.setPen(kGapLineColor);
        // The line sits in the middle of the gap: with a 6-pixel gap, (6 + 1) / 2 = 3.
        const int y = (m_gapHeight + 1) / 2;
        p.drawLine(m_slotsRight, y, m_gapImage.width(), y);
    }
}

// The space left for slots and text: the widget width minus the scroll bar while the bar is shown.
int TCluesEdit::textWidth() const
{
    return width() - (m_scrollBar->isHidden() ? 0 : m_scrollBar->sizeHint().width());
}

int TCluesEdit::wrapWidth() const
{
    // What wrapping may use: text width less the slot column, both margins and 2 more pixels.
    // Width 400 with no bar, m_slotsRight 40 and margins 4 and 4 gives 400 - 44 - 4 - 2 = 350.
    return textWidth() - (m_slotsRight + m_textMarginLeft) - m_textMarginRight - 2;
}

// ---------------------------------------------------------------------------------------------
// Layout and geometry

void TCluesEdit::Relayout()
{
    // Fonts come first, because wrapping measures with the canvas font and the visible line count
    // depends on the line height.
    applyFonts();
    // Caret and anchor are held as entry and offset within the paragraph. Rewrapping changes line
    // and column numbers but not these, so both land on the same characters afterwards.
    const EntryOffset caret = entryOffset(m_caretLine, m_caretColumn);
    const EntryOffset anchor = entryOffset(m_anchorLine, m_anchorColumn);
    TMyLines &lines = m_entries->Lines();
    // A floor of 1 keeps wrapping defined when the widget is narrower than its margins and slot
    // column.
    lines.SetMeasure(m_canvas.get(), m_tabAlignX, m_clueSpacing, std::max(wrapWidth(), 1));
    // Counts whole rows only and ignores gaps, so it can exceed the rows that really fit; paging
    // and Ctrl+End use it.
    m_visibleLines = std::max(height() / m_lineHeight, 1);
    // On the first layout an empty entry is ensured at the end, and the caret and anchor go to
    // column 1 of the last line, which is that empty entry.
    if (!m_laidOut) {
        m_laidOut = true;
        m_entries->EnsureTrailingEmptyEntry();
        lines.RewrapAll();
        m_caretLine = m_anchorLine = lines.LineCount() - 1;
        m_caretColumn = m_anchorColumn = 1;
    } else {
        lines.RewrapAll();
        // On later layouts caret and anchor are placed back from the offsets saved above.
        placeAt(caret, m_caretLine, m_caretColumn);
        placeAt(anchor, m_anchorLine, m_anchorColumn);
    }
    // Clamping comes before scrolling so scrollToCaret works on a valid line.
    clampCaret();
    scrollToCaret();
    UpdateScrollBar();
    update();
}

void TCluesEdit::UpdateScrollBar()
{
    // Blocking the signals stops setValue from calling SetTopLine back, which would otherwise mark
    // every row for repaint.
    const QSignalBlocker block(m_scrollBar);
    // The range runs to the last line's index, so the last line can be scrolled to the top. An
    // empty list gives the range 0 to 0.
    m_scrollBar->setRange(0, std::max(m_entries->Lines().LineCount() - 1, 0));
    // A page step one less than the visible rows keeps one line of context when paging with the
    // bar.
    m_scrollBar->setPageStep(std::max(m_visibleLines - 1, 1));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(m_topLine);
}

void TCluesEdit::resizeEvent(QResizeEvent *)
{
    // The bar takes its preferred width at the right edge over the full height, and the layout is
    // redone for the new width.
    const int bar = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    Relayout();
}

bool TCluesEdit::rowHasGap(int line) const
{
    return (m_paraMark == pmSpace || m_paraMark == pmSpaceLine) && line > 0 && line > m_topLine &&
           m_entries->Lines().IsParagraphStart(line);
}

// A row is its line height plus, when rowHasGap holds, the gap above it.
int TCluesEdit::rowHeight(int line) const { return m_lineHeight + (rowHasGap(line) ? m_gapHeight : 0); }

int TCluesEdit::LineY(int line) const
{
    if (line < m_topLine || line >= m_entries->Lines().LineCount())
        return -1;
    int y = 0;
    for (int l = m_topLine; l < line; ++l) {
        y += rowHeight(l);
        // Stops early once past the bottom, so the walk stays short in a long list and off-screen
        // lines report -1.
        if (y > height())
            return -1;
    }
    return y + (rowHasGap(line) ? m_gapHeight : 0);
}

// The last line whose bottom is within the widget's height. If not even the top row fits, the top
// line is returned.
int TCluesEdit::lastFullyVisibleLine() const
{
    const int count = m_entries->Lines().LineCount();
    int y = 0;
    int last = m_topLine;
    for (int l = m_topLine; l < count; ++l) {
        y += rowHeight(l);
        if (y > height())
            break;
        last = l;
    }
    return last;
}

// Unlike lastFullyVisibleLine, this includes a bottom row that is only partly shown.
int TCluesEdit::lastVisibleLine() const
{
    const int count = m_entries->Lines().LineCount();
    int y = 0;
    int last = m_topLine;
    for (int l = m_topLine; l < count && y < height(); ++l) {
        last = l;
        y += rowHeight(l);
    }
    return last;
}

void TCluesEdit::SetTopLine(int line)
{
    // The top line is kept between 0 and the last line. An unchanged value returns early, which is
    // why restorePosition sets m_topLine to -1 before calling this.
    line = std::clamp(line, 0, std::max(m_entries->Lines().LineCount() - 1, 0));
    if (line == m_topLine)
        return;
    m_topLine = line;
    // Every row shifts on screen, so all rows are marked for repaint.
    m_entries->Lines().MarkAllForRepaint();
    UpdateScrollBar();
    update();
}

void TCluesEdit::scrollToCaret()
{
    // A caret above the view becomes the top line.
    if (m_caretLine < m_topLine) {
        SetTopLine(m_caretLine);
        return;
    }
    // A caret already fully visible leaves the view as it is.
    if (m_caretLine <= lastFullyVisibleLine())
        return;
    // The caret line becomes the last row.
    int top = m_caretLine;
    // Counting starts with the caret row alone, without a gap, because a row at the top has none.
    int total = m_lineHeight;
    // Each step tries one more row above, at most 1000 steps.
    for (int counted = 0; top > 0 && counted < 1000; ++counted) {
        const int above = top - 1;
        // Moving the top up: the old top row gains its gap, the new top row has none.
        const int more = m_lineHeight + ((m_paraMark == pmSpace || m_paraMark == pmSpaceLine) &&
                                                 m_entries->Lines().IsParagraphStart(top)
                                             ? m_gapHeight
                                             : 0);
        // The walk stops before the rows exceed the height, so the caret row ends fully visible at
        // the bottom. With height 100 and 15-pixel rows without gaps, five steps reach 90 pixels
        // and a sixth would reach 105, so the top is the caret line minus 5.
        if (total + more > height())
            break;
        total += more;
        top = above;
    }
    SetTopLine(top);
}

// Columns start at 1, and the position after the last character is one more: "abc" has columns 1
// to 4.
int TCluesEdit::maxColumn(int line) const { return m_entries->Lines().TextLength(line) + 1; }

// Measures the first column - 1 characters with the same routine wrapping uses, so tabs and the
// word-to-clue separator are placed as the wrap expects.
int TCluesEdit::ColumnX(int line, int column) const
{
    const TMyLines &lines = m_entries->Lines();
    // Only the first TextLength characters are measured.
    const QString text = lines.GetLine(line).left(lines.TextLength(line));
    return TextLeft() + lines.MeasureText(text, lines.StartsBeforeSeparator(line), column - 1);
}

// Tries every column boundary and keeps the nearest one to x; a tie keeps the leftmost, because
// only a strictly smaller distance replaces it. Each ColumnX measures from the line start, so the
// cost grows with the square of the line's length.
int TCluesEdit::columnAtX(int line, int x) const
{
    const int last = maxColumn(line);
    int best = 1;
    int bestDistance = std::abs(ColumnX(line, 1) - x);
    for (int c = 2; c <= last; ++c) {
        const int d = std::abs(ColumnX(line, c) - x);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// Walks rows from the top, adding their heights, and stops at the first row whose bottom lies
// below the point. A gap counts as part of the row below it, and a point below all text gives the
// last line.
void TCluesEdit::positionFromPoint(const QPoint &p, int &line, int &column) const
{
    const int count = m_entries->Lines().LineCount();
    int y = 0;
    line = m_topLine;
    for (int l = m_topLine; l < count; ++l) {
        line = l;
        y += rowHeight(l);
        if (p.y() < y)
            break;
    }
    line = std::clamp(line, 0, count - 1);
    column = columnAtX(line, p.x());
}

// In insert mode the caret is a 1-pixel bar. With at most two entries and only zero or one
// character in the first two lines, it widens to 3 or 2 pixels so it stays easy to see in an
// almost empty editor.
int TCluesEdit::CaretWidth() const
{
    const TMyLines &lines = m_entries->Lines();
    if (m_insertMode) {
        if (m_entries->EntryCount() <= 2) {
            const int chars = lines.TextLength(0) + (lines.LineCount() > 1 ? lines.TextLength(1) : 0);
            if (chars == 0)
                return 3;
            if (chars == 1)
                return 2;
        }
        return 1;
    }
    // In overwrite mode the caret covers the character it would replace. A tab counts as clue
    // spacing times a blank, and a line end or no character as one blank, each at least 1 pixel
    // wide.
    const QChar c = lines.CharAt(m_caretLine, m_caretColumn);
    if (c == kTab)
        return std::max(m_clueSpacing * lines.BlankWidth(), 1);
    if (c.isNull() || c == kLf)
        return std::max(lines.BlankWidth(), 1);
    return std::max(m_canvas->TextWidth(QString(c)), 1);
}

// ---------------------------------------------------------------------------------------------
// Caret and selection

void TCluesEdit::clampCaret()
{
    // Brings lines into range first, then columns into 1 to maxColumn of their own line. Edits
    // that shorten or remove lines rely on this before positions are used.
    const int count = m_entries->Lines().LineCount();
    m_caretLine = std::clamp(m_caretLine, 0, count - 1);
    m_anchorLine = std::clamp(m_anchorLine, 0, count - 1);
    m_caretColumn = std::clamp(m_caretColumn, 1, maxColumn(m_caretLine));
    m_anchorColumn = std::clamp(m_anchorColumn, 1, maxColumn(m_anchorLine));
}

void TCluesEdit::SetCaret(int line, int column, bool extendSelection)
{
    m_caretLine = line;
    m_caretColumn = column;
    // Without extendSelection the anchor follows the caret, leaving no selection.
    if (!extendSelection) {
        m_anchorLine = line;
        m_anchorColumn = column;
    }
    clampCaret();
    // m_desiredX records this x, so later up and down moves aim for it.
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    scrollToCaret();
    refresh();
}

bool TCluesEdit::HasSelection() const
{
    // A selection exists whenever caret and anchor differ, in either order.
    return m_caretLine != m_anchorLine || m_caretColumn != m_anchorColumn;
}

QString TCluesEdit::SelectedText() const
{
    return m_entries->Lines().GetRangeText(m_anchorLine, m_anchorColumn, m_caretLine, m_caretColumn);
}

void TCluesEdit::collapse()
{
    // The anchor moves onto the caret, so the selection becomes empty.
    m_anchorLine = m_caretLine;
    m_anchorColumn = m_caretColumn;
}

void TCluesEdit::afterMove(bool extend)
{
    // Shift keeps the anchor where it was, extending the selection.
    clampCaret();
    if (!extend)
        collapse();
    scrollToCaret();
    // The caret is shown at once, so a key press never leaves it in its blink-off phase.
    m_caretOn = true;
    refresh();
}

TCluesEdit::EntryOffset TCluesEdit::entryOffset(int line, int column) const
{
    // Maps a line and column to an entry and an offset within its paragraph, which survive
    // rewrapping. A negative entry or line is raised to 0.
    EntryOffset where;
    where.Entry = std::max(m_entries->EntryOfLine(line), 0);
    where.Offset = m_entries->Lines().OffsetInParagraph(std::max(line, 0), column);
    return where;
}

void TCluesEdit::placeAt(const EntryOffset &where, int &line, int &column) const
{
    // An entry that no longer exists puts the position at the end of the last line.
    int first = m_entries->FirstLineOfEntry(where.Entry);
    if (first < 0) {
        line = m_entries->Lines().LineCount() - 1;
        column = maxColumn(line);
        return;
    }
    // The offset is turned back into a column starting from the entry's first line. The returned
    // column is not limited here; callers clamp it.
    column = m_entries->Lines().PositionFromOffset(where.Offset, first);
    line = first;
}

void TCluesEdit::setCaretTo(const EntryOffset &where)
{
    // Places the caret, clamps it, removes any selection and scrolls. It does not repaint; callers
    // call refresh or update afterwards.
    placeAt(where, m_caretLine, m_caretColumn);
    clampCaret();
    collapse();
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    scrollToCaret();
}

TUndoPosition TCluesEdit::currentPosition() const
{
    // The position saved with an undo snapshot includes the top line, so undo restores the scroll
    // as well as the caret and selection.
    TUndoPosition p;
    p.TopLine = m_topLine;
    p.CaretLine = m_caretLine;
    p.CaretColumn = m_caretColumn;
    p.AnchorLine = m_anchorLine;
    p.AnchorColumn = m_anchorColumn;
    return p;
}

void TCluesEdit::restorePosition(const TUndoPosition &p)
{
    m_caretLine = p.CaretLine;
    m_caretColumn = p.CaretColumn;
    m_anchorLine = p.AnchorLine;
    m_anchorColumn = p.AnchorColumn;
    clampCaret();
    // -1 makes SetTopLine see a change even when the saved top equals the present one, so all rows
    // are marked for repaint and the bar is updated.
    m_topLine = -1;
    SetTopLine(p.TopLine);
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    scrollToCaret();
}

// A snapshot of text that the newest snapshot already holds would only make one undo step do
// nothing (cut and paste over a selection both take one, and so does the selection's deletion).
void TCluesEdit::snapshot()
{
    TMyLines &lines = m_entries->Lines();
    // When no snapshot exists yet, one is taken, so the first edit has a state to return to.
    if (lines.SnapshotCount() > 0 && !lines.ChangedSinceSnapshot())
        return;
    lines.SaveUndoState(currentPosition());
}

// Typing along one line undoes as one step: a snapshot only when the caret moved to another line
// since the last one and the text changed meanwhile. An edit made while the text stands behind
// the present takes one too, so that the edit can be undone and a redo cannot overwrite it.
void TCluesEdit::snapshotIfNewLine()
{
    const TMyLines &lines = m_entries->Lines();
    if (lines.UndoDepth() > 0 ||
        (m_caretLine != lines.NewestSnapshotCaretLine() && lines.ChangedSinceSnapshot()))
        snapshot();
}

void TCluesEdit::selectionSpan(int line, int &start, int &end) const
{
    // Anchor and caret are put in text order first, so a selection made upwards gives the same
    // span.
    int l1 = m_anchorLine, c1 = m_anchorColumn, l2 = m_caretLine, c2 = m_caretColumn;
    OrderPositions(l1, c1, l2, c2);
    // 1 to 1 means the line holds no selection.
    start = end = 1;
    if (!HasSelection() || line < l1 || line > l2)
        return;
    start = line == l1 ? c1 : 1;
    // Inner lines start at column 1 and take a large end column; drawLine cuts it down to the
    // line's text length + 1.
    end = line == l2 ? c2 : 99999;
}

void TCluesEdit::UpdateCaret()
{
    // Restarts the blink in its visible phase and repaints the rows that need it.
    m_caretOn = true;
    refresh();
}

void TCluesEdit::caretBlink()
{
    m_caretOn = !m_caretOn;
    // Only the caret's row is repainted, and only when it is on screen.
    const int y = LineY(m_caretLine);
    if (y >= 0)
        update(QRect(0, y, width(), m_lineHeight));
}

// Redraws only rows whose text, label or selection changed since they were drawn.
void TCluesEdit::refresh()
{
    // Before the first layout, row geometry is unknown, so the whole widget is repainted.
    if (!m_laidOut) {
        update();
        return;
    }
    TMyLines &lines = m_entries->Lines();
    const int count = lines.LineCount();
    int y = 0;
    int l = m_topLine;
    for (; l < count && y < height(); ++l) {
        const int h = rowHeight(l);
        int start, end, paintedStart, paintedEnd;
        selectionSpan(l, start, end);
        lines.GetPaintedSpan(l, paintedStart, paintedEnd);
        // A row is repainted when its text changed, when its selection span differs from the span
        // it was drawn with, or when it holds the caret, since the caret is drawn into the row
        // image.
        if (lines.NeedsRepaint(l) || start != paintedStart || end != paintedEnd || l == m_caretLine)
            update(QRect(0, y, width(), h));
        y += h;
    }
    // The blank area below the last row is repainted when the tail is dirty or the number of rows
    // differs from the last paint, so a removed line does not stay on screen.
    const int rows = l - m_topLine;
    if (y < height() && (lines.TailDirty() || rows != m_paintedRows))
        update(QRect(0, y, width(), height() - y));
    lines.ClearTailDirty();
    // The row the caret was drawn on last.
    const int caretY = LineY(m_drawnCaretLine);
    // When the caret moved to another row, the old row is repainted to clear the inverted caret
    // left there.
    if (m_drawnCaretLine != m_caretLine && caretY >= 0)
        update(QRect(0, caretY, width(), m_lineHeight));
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCluesEdit::drawLine(int line, QImage &image)
{
    TMyLines &lines = m_entries->Lines();
    // Each line is drawn from scratch into the shared image: white, then the slot column.
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, m_slotsRight, m_lineHeight, m_slotsColor);
    // The line splits into its slot label, word part, separator run and clue part, each drawn in
    // its own colour.
    const TDisplayLineParts parts = m_entries->SplitDisplayLine(line);
    const QFontMetrics &fm = m_canvas->Metrics();
    // The ascent as the baseline puts the text's top at the row's top.
    const int baseline = fm.ascent();

    if (!parts.Label.isEmpty()) {
        QFont slotFont = m_slotsFont;
        // A label longer than 4 characters shrinks one point at a time, down to 6, until it is
        // narrower than the slot column. A 10-point label too wide at 10 and 9 but not at 8 is
        // drawn at 8.
        if (parts.Label.size() > 4) {
            // The max with 6 makes the loop run at least once at 6 points when the font is
            // smaller, or when pointSize is -1 for a pixel-sized font.
            for (int size = std::max(m_slotsFont.pointSize(), 6); size >= 6; --size) {
                slotFont.setPointSize(size);
                if (QFontMetrics(slotFont).horizontalAdvance(parts.Label) < m_slotsRight || size == 6)
                    break;
            }
        }
        const QFontMetrics sm(slotFont);
        p.setFont(slotFont);
        p.setPen(m_slotsFontColor);
        // The label is right-aligned, ending m_textMarginLeft pixels before the edge of the slot
        // column.
        p.drawText(m_slotsRight - m_textMarginLeft - sm.horizontalAdvance(parts.Label), baseline,
                   parts.Label);
    }

    const int left = TextLeft();
    const int right = std::max(textWidth() - m_textMarginRight, left);
    // The clip keeps long text out of the right margin and away from the scroll bar.
    p.setClipRect(QRect(left, 0, right - left, m_lineHeight));
    p.setFont(m_textFont);
    int x = left;
    if (!parts.WordPart.isEmpty()) {
        p.setPen(m_answerColor);
        p.drawText(x, baseline, parts.WordPart);
        // x advances by the same per-character widths that wrapping and ColumnX use, so the caret
        // and selection line up with the drawn text.
        x += m_canvas->TextWidth(parts.WordPart);
    }
    if (parts.HoldsSeparator) {
        // Tabs in the separator run are expanded with the clue spacing before the run is drawn and
        // measured.
        const QString run = ExpandTabs(parts.SeparatorRun, m_clueSpacing);
        p.setPen(m_separatorColor);
        p.drawText(x, baseline, run);
        // One extra pixel separates the separator run from the clue.
        x += m_canvas->TextWidth(run) + 1;
    } else if (!parts.CluePart.isEmpty()) {
        // A line that carries only the rest of a wrapped clue is indented by m_clueSpacing blank
        // widths.
        x += m_clueSpacing * lines.BlankWidth(); // continuation of a clue
    }
    if (!parts.CluePart.isEmpty()) {
        p.setPen(m_clueColor);
        p.drawText(x, baseline, ExpandTabs(parts.CluePart, m_clueSpacing));
    }
    // The painter must end before invertRect writes pixels directly into the image.
    p.end();

    int start, end;
    selectionSpan(line, start, end);
    // An equal start and end means no selection on this line.
    if (start != end) {
        const int textLength = lines.TextLength(line);
        // Columns past the text, such as the large end from selectionSpan, are cut to text length
        // + 1, so the highlight stops at the text's end.
        const int x1 = ColumnX(line, std::min(start, textLength + 1));
        const int x2 = ColumnX(line, std::min(end, textLength + 1));
        if (x2 > x1)
            invertRect(image, QRect(x1, 0, x2 - x1, m_lineHeight), kSelectionColor.rgb());
    }
    // Storing the drawn span lets refresh notice a later selection change on this line.
    lines.SetPaintedSpan(line, start, end);
    lines.SetPainted(line, true);

    // Recorded even when the caret is not drawn, so refresh can repaint this row once the caret
    // leaves it.
    if (line == m_caretLine)
        m_drawnCaretLine = line;
    // The caret is drawn only with focus, in the blink-on phase and while not hidden; it is hidden
    // while the mouse button is down.
    if (line == m_caretLine && hasFocus() && m_caretOn && !m_caretHidden)
        invertRect(image, QRect(ColumnX(line, m_caretColumn), 0, CaretWidth(), m_lineHeight), 0);
}

void TCluesEdit::paintEvent(QPaintEvent *)
{
    // Marks this editor as painted. FocusedEditor only routes keys to editors marked this way.
    TCluesEditInstanceManager::Instance().RecordWindow(this);
    if (!m_laidOut) {
        // Painting before the first layout: lay out now and draw on the next paint.
        InternalError(QStringLiteral("TCluesEdit not Initialized."));
        Relayout();
        return;
    }
    QPainter painter(this);
    // Fonts and the wrap measure are applied again on each paint, so a property change is in force
    // before any line is drawn.
    applyFonts();
    m_entries->Lines().SetMeasure(m_canvas.get(), m_tabAlignX, m_clueSpacing, std::max(wrapWidth(), 1));
    const TMyLines &lines = m_entries->Lines();
    const int count = lines.LineCount();
    int y = 0;
    int rows = 0;
    // Each visible line is drawn into the shared line image, after its gap image if it has one,
    // and then copied to the screen.
    for (int l = m_topLine; l < count && y < height(); ++l, ++rows) {
        if (rowHasGap(l)) {
            painter.drawImage(0, y, m_gapImage);
            y += m_gapHeight;
        }
        drawLine(l, m_lineImage);
        // Only width() pixels are copied, because the image can be wider than the widget.
        painter.drawImage(0, y, m_lineImage, 0, 0, width(), m_lineHeight);
        y += m_lineHeight;
    }
    // refresh compares this count to decide whether the blank area below must be repainted.
    m_paintedRows = rows;
    // Rows below the last line are blank.
    for (; y < height(); y += m_lineHeight) {
        // Blank rows keep the slot column's colour on the left and white on the right.
        painter.fillRect(0, y, m_slotsRight, m_lineHeight, m_slotsColor);
        painter.fillRect(m_slotsRight, y, width() - m_slotsRight, m_lineHeight, Qt::white);
    }
}

// ---------------------------------------------------------------------------------------------
// Program operations

int TCluesEdit::AddEntry(const QString &text)
{
    // The list is made to end in an empty entry, and the new text with its line break is added.
    m_entries->EnsureTrailingEmptyEntry();
    // The caret and anchor stay on their characters; on the empty entry they move down with it.
    const int before = m_entries->EntryCount();
    EntryOffset caret = entryOffset(m_caretLine, m_caretColumn);
    EntryOffset anchor = entryOffset(m_anchorLine, m_anchorColumn);
    // AppendText's result, the line of the added text, is what this method returns.
    const int line = m_entries->AppendText(text + kLf);
    const int added = m_entries->EntryCount() - before;
    // Positions on the old empty entry or past it move down by the number of entries added. With 5
    // entries before, the empty one being entry 4, a caret on entry 4 goes to entry 5 after one is
    // added, and a caret on entry 2 stays.
    if (caret.Entry >= before - 1)
        caret.Entry += added;
    if (anchor.Entry >= before - 1)
        anchor.Entry += added;
    placeAt(caret, m_caretLine, m_caretColumn);
    placeAt(anchor, m_anchorLine, m_anchorColumn);
    clampCaret();
    UpdateScrollBar();
    refresh();
    return line;
}

void TCluesEdit::ReplaceEntry(int entry, const QString &text)
{
    const int first = m_entries->FirstLineOfEntry(entry);
    // An entry that does not exist leaves the editor unchanged.
    if (first < 0)
        return;
    TMyLines &lines = m_entries->Lines();
    const EntryOffset caret = entryOffset(m_caretLine, m_caretColumn);
    // The paragraph is joined onto one line, its text is deleted without the line break, and the
    // new text is inserted with its line break removed, so the entry count is unchanged; then the
    // paragraph is wrapped again.
    lines.UnwrapParagraph(first);
    lines.DeleteRange(first, 1, first, lines.TextLength(first) + 1);
    lines.InsertText(first, 1, StripLineBreak(text));
    lines.RewrapParagraph(first);
    // The caret returns to the same entry and offset; setCaretTo clamps an offset past the new
    // text.
    setCaretTo(caret);
    UpdateScrollBar();
    refresh();
}

void TCluesEdit::DeleteEntry(int entry)
{
    const EntryOffset caret = entryOffset(m_caretLine, m_caretColumn);
    m_entries->DeleteEntry(entry);
    EntryOffset where = caret;
    // A caret in a later entry moves up one entry with its offset. A caret in the deleted entry
    // goes to offset 1 of the entry that now has that index.
    if (caret.Entry > entry)
        --where.Entry;
    else if (caret.Entry == entry)
        where.Offset = 1;
    setCaretTo(where);
    UpdateScrollBar();
    refresh();
}

void TCluesEdit::SetChangeCallbacks(TEntryChangedProc wordChanged, TEntryChangedProc clueChanged)
{
    m_entries->SetChangeCallbacks(wordChanged, clueChanged);
}

QString TCluesEdit::GetAllText() const
{
    // Each entry's line break is removed and the texts are joined with single line feeds, so the
    // result does not end with a break added by this method.
    QStringList texts;
    const int count = m_entries->EntryCount();
    for (int e = 0; e < count; ++e)
        texts << StripLineBreak(m_entries->GetEntryText(e));
    return texts.join(kLf);
}

void TCluesEdit::SetAllText(const QString &text)
{
    // Clear resets the undo history, the saved state and the caret before the text is added.
    Clear();
    m_entries->AppendText(text);
    clampCaret();
    UpdateScrollBar();
    refresh();
}

void TCluesEdit::NotifyAllChanged()
{
    m_entries->NotifyRange(0, m_entries->Lines().LineCount() - 1, kEntryChanged);
}

int TCluesEdit::WordCount() const
{
    int count = 0;
    const int entries = m_entries->EntryCount();
    // Counts the entries whose word is longer than one character.
    for (int e = 0; e < entries; ++e)
        if (m_entries->GetWord(e).size() > 1)
            ++count;
    return count;
}

void TCluesEdit::SetSlotLabel(int entry, const QString &label)
{
    m_entries->SetEntrySlotLabel(entry, label);
    refresh();
}

void TCluesEdit::ClearSlotLabels()
{
    m_entries->ClearSlotLabels();
    refresh();
}

// The program replaces the whole list (open, New, a whole-puzzle undo, the example list): the
// editor's undo starts afresh, so that Ctrl+Z never brings back the list that was replaced.
void TCluesEdit::Clear()
{
    // The text is emptied and an empty entry put back, so the list holds exactly that entry.
    m_entries->Lines().ClearAll();
    m_entries->EnsureTrailingEmptyEntry();
    // The caret is set to the start before Relayout, which saves and places it again.
    m_caretLine = m_anchorLine = 0;
    m_caretColumn = m_anchorColumn = 1;
    m_topLine = 0;
    Relayout();
    // After the layout, caret and anchor go to column 1 of the last line.
    m_caretLine = m_anchorLine = m_entries->Lines().LineCount() - 1;
    m_caretColumn = m_anchorColumn = 1;
    // The empty list counts as saved.
    MarkSaved();
    m_entries->Lines().MarkAllForRepaint();
    update();
}

// A load starts the undo history afresh (a file that yields nothing keeps it).
bool TCluesEdit::LoadFromFile(const QString &name)
{
    TMyLines &lines = m_entries->Lines();
    // The caret goes to the end of the text before loading, and that place is saved as an entry
    // and offset.
    m_caretLine = lines.LineCount() - 1;
    m_caretColumn = maxColumn(m_caretLine);
    collapse();
    const EntryOffset end = entryOffset(m_caretLine, m_caretColumn);
    const int before = m_entries->EntryCount();
    // onEmptyEntry means the list has more than one line and the caret line holds only a line
    // break, the trailing empty entry; empty means one line with no text.
    const bool onEmptyEntry = lines.LineCount() > 1 && lines.GetLine(m_caretLine) == QString(kLf);
    const bool empty = lines.LineCount() == 1 && lines.TextLength(0) == 0;
    // Relayout follows, because the load can change both lines and entry count.
    const bool ok = m_entries->LoadFromFile(name);
    Relayout();
    // The caret goes to the start of the first loaded entry.
    if (m_entries->EntryCount() == before && !empty)
        setCaretTo(end);
    else
        setCaretTo(EntryOffset{empty ? 0 : onEmptyEntry ? before - 1 : before, 1});
    // Until the next press in this editor, mouseMoveEvent ignores drags and mouseReleaseEvent
    // ignores one release, so a button release that follows the load does not move the caret.
    m_justLoaded = true;
    // A failed load added nothing: unsaved typing stays unsaved.
    if (ok)
        MarkSaved();
    lines.MarkAllForRepaint();
    UpdateScrollBar();
    update();
    return ok;
}

bool TCluesEdit::SaveToFile(const QString &name)
{
    // The saved state changes only when the file was written.
    const bool ok = m_entries->SaveToFile(name);
    if (ok)
        MarkSaved();
    return ok;
}

// Sorts the entries and puts the caret back on the word it was in.
void TCluesEdit::sortKeepingCaret(void (TEntries::*sort)())
{
    // The wait cursor is restored at the end of this method.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The caret's word and offset are taken before sorting, since the sort changes entry indices.
    const QString word = m_entries->GetWord(m_entries->EntryOfLine(m_caretLine));
    const int offset = m_entries->Lines().OffsetInParagraph(m_caretLine, m_caretColumn);
    ((*m_entries).*sort)();
    int found = -1;
    // The last entry with the same word wins. When none matches, the caret goes to entry 0, offset
    // 1.
    for (int e = 0; e < m_entries->EntryCount(); ++e)
        if (m_entries->GetWord(e) == word)
            found = e;
    setCaretTo(EntryOffset{std::max(found, 0), found < 0 ? 1 : offset});
    m_entries->Lines().MarkAllForRepaint();
    UpdateScrollBar();
    update();
    QGuiApplication::restoreOverrideCursor();
}

void TCluesEdit::SortAlphabetically() { sortKeepingCaret(&TEntries::SortAlphabetically); }

void TCluesEdit::SortByLength() { sortKeepingCaret(&TEntries::SortByLength); }

void TCluesEdit::SortByLocation()
{
    // Sorting by location puts the caret at the start of the first entry, without looking for the
    // old word.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_entries->SortByLocation();
    setCaretTo(EntryOffset{0, 1});
    m_entries->Lines().MarkAllForRepaint();
    UpdateScrollBar();
    update();
    QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------------
// Editing

bool TCluesEdit::acceptsChar(QChar c) const
{
    // C0 controls, DEL and the C1 range are refused; any other character is taken only if
    // Windows-1252 can encode it, so 'é' is taken and a CJK character is not.
    const ushort u = c.unicode();
    if (u < 32 || u == 127 || (u >= 0x80 && u < 0xA0))
        return false;
    return Cp1252::canEncode(c);
}

void TCluesEdit::deleteSelection()
{
    // Positions are put in text order first, so a selection made backwards deletes the same range.
    int l1 = m_anchorLine, c1 = m_anchorColumn, l2 = m_caretLine, c2 = m_caretColumn;
    OrderPositions(l1, c1, l2, c2);
    snapshot();
    // The entries touched are reported as removed before their text goes.
    m_entries->NotifyRange(l1, l2, kEntryRemoved);
    // The caret target is the selection's start, as an entry and offset, so rewrapping after the
    // delete cannot shift it.
    const EntryOffset start = entryOffset(l1, c1);
    m_entries->Lines().DeleteRange(l1, c1, l2, c2);
    setCaretTo(start);
}

void TCluesEdit::typeChar(QChar c)
{
    // Typing over a selection first deletes it; the deletion takes its own snapshot.
    if (HasSelection())
        deleteSelection();
    snapshotIfNewLine();
    TMyLines &lines = m_entries->Lines();
    // The entry is noted before the change, so NotifyIfChanged can compare it afterwards.
    m_entries->RememberEntry(m_caretLine);
    // The target is computed before inserting, because inserting can rewrap. At offset 3 of entry
    // 2, typing 'x' targets entry 2, offset 4, while Enter targets entry 3, offset 1.
    EntryOffset after = entryOffset(m_caretLine, m_caretColumn);
    const int entry = after.Entry;
    if (c == kLf) {
        ++after.Entry;
        after.Offset = 1;
    } else {
        ++after.Offset;
    }
    // A line break is inserted even in overwrite mode, so it never replaces a character.
    if (m_insertMode || c == kLf)
        lines.InsertCharAt(m_caretLine, m_caretColumn, c);
    else
        lines.OverwriteCharAt(m_caretLine, m_caretColumn, c);
    setCaretTo(after);
    // Only the entry that was typed into is checked for a change and reported.
    m_entries->NotifyIfChanged(m_entries->FirstLineOfEntry(entry));
    UpdateScrollBar();
}

void TCluesEdit::TypeText(const QString &text)
{
    // Only accepted characters and tabs are typed; line breaks and other controls in the text are
    // dropped.
    for (QChar c : text)
        if (acceptsChar(c) || c == kTab)
            typeChar(c);
    m_caretOn = true;
    refresh();
}

// Joining two entries reports the later one as removed and the joined one as changed.
void TCluesEdit::backspace()
{
    if (HasSelection()) {
        deleteSelection();
        return;
    }
    TMyLines &lines = m_entries->Lines();
    const int line = m_caretLine;
    const int column = m_caretColumn;
    // At the very start of the text there is nothing to delete.
    if (column == 1 && line == 0)
        return;
    snapshotIfNewLine();
    EntryOffset at = entryOffset(line, column);
    // At the start of a paragraph, the previous paragraph's last character, its line break, is
    // deleted, joining the two entries; the caret lands where that break was.
    if (column == 1 && lines.IsParagraphStart(line)) {
        m_entries->NotifyAtPosition(line, 1, kEntryRemoved);
        const int previous = line - 1;
        const EntryOffset join = entryOffset(previous, lines.LineLength(previous));
        lines.DeleteCharAt(previous, lines.LineLength(previous));
        setCaretTo(join);
        m_entries->NotifyAtPosition(m_caretLine, m_caretColumn, kEntryChanged);
    } else {
        m_entries->RememberEntry(line);
        // At column 1 of a wrapped continuation line, the character before the caret is the
        // previous line's last character.
        if (column == 1)
            lines.DeleteCharAt(line - 1, lines.LineLength(line - 1));
        else
            lines.DeleteCharAt(line, column - 1);
        // After the delete, the caret goes one offset back in the same entry.
        --at.Offset;
        setCaretTo(at);
        m_entries->NotifyIfChanged(m_entries->FirstLineOfEntry(at.Entry));
    }
    UpdateScrollBar();
}

void TCluesEdit::deleteForward()
{
    if (HasSelection()) {
        deleteSelection();
        return;
    }
    TMyLines &lines = m_entries->Lines();
    int line = m_caretLine;
    int column = m_caretColumn;
    // The end of a wrapped line is the start of the next one.
    if (column > lines.LineLength(line) && !lines.IsParagraphEnd(line)) {
        ++line;
        column = 1;
    }
    // At the end of the text there is nothing to delete.
    if (line >= lines.LineCount() || column > lines.LineLength(line))
        return;
    snapshotIfNewLine();
    const EntryOffset at = entryOffset(line, column);
    if (lines.CharAt(line, column) == kLf) {
        if (line + 1 >= lines.LineCount())
            return; // the last line break stays: it ends the last entry
        // The next entry is reported removed before the line break joins it to this one.
        m_entries->NotifyAtPosition(line + 1, 1, kEntryRemoved);
        lines.DeleteCharAt(line, column);
        setCaretTo(at);
        m_entries->NotifyAtPosition(m_caretLine, m_caretColumn, kEntryChanged);
    } else {
        m_entries->RememberEntry(line);
        lines.DeleteCharAt(line, column);
        setCaretTo(at);
        m_entries->NotifyIfChanged(m_entries->FirstLineOfEntry(at.Entry));
    }
    UpdateScrollBar();
}

void TCluesEdit::deleteWord()
{
    // The snapshot comes first; if a selection is deleted, deleteSelection's own snapshot is then
    // skipped, because nothing changed since.
    snapshot();
    if (HasSelection()) {
        deleteSelection();
        return;
    }
    const TMyLines &lines = m_entries->Lines();
    int column = m_caretColumn;
    // Steps right until the next word start or past the line's end, at most 10000 steps, so only
    // the caret line is touched.
    for (int steps = 0; steps < 10000; ++steps) {
        ++column;
        if (lines.IsPastLineEnd(m_caretLine, column) || lines.IsWordStart(m_caretLine, column))
            break;
    }
    // The end is kept within the text, so the line break is not deleted.
    column = std::min(column, lines.TextLength(m_caretLine) + 1);
    if (column <= m_caretColumn)
        return;
    // The caret line's entry is reported removed before the range goes.
    m_entries->NotifyRange(m_caretLine, m_caretLine, kEntryRemoved);
    const EntryOffset at = entryOffset(m_caretLine, m_caretColumn);
    m_entries->Lines().DeleteRange(m_caretLine, m_caretColumn, m_caretLine, column);
    setCaretTo(at);
    UpdateScrollBar();
}

void TCluesEdit::enterKey()
{
    if (m_insertMode) {
        // In insert mode Enter adds a new entry and takes a snapshot first, so it undoes as one
        // step.
        snapshot();
        typeChar(kLf);
    } else if (m_caretLine + 1 < m_entries->Lines().LineCount()) {
        m_caretLine += 1;
        m_caretColumn = 1;
        m_desiredX = ColumnX(m_caretLine, m_caretColumn);
        afterMove(false);
    }
}

void TCluesEdit::moveLeft(bool word)
{
    const TMyLines &lines = m_entries->Lines();
    // Stepping left from column 1 moves to the end of the previous line. In word mode stepping
    // goes on until a word start or the start of the text.
    do {
        if (m_caretColumn > 1) {
            --m_caretColumn;
        } else if (m_caretLine > 0) {
            --m_caretLine;
            m_caretColumn = maxColumn(m_caretLine);
        } else {
            break;
        }
    } while (word && !lines.IsWordStart(m_caretLine, m_caretColumn));
    // A horizontal move sets the x that later vertical moves aim for.
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
}

void TCluesEdit::moveRight(bool word)
{
    const TMyLines &lines = m_entries->Lines();
    // Stepping right from a line's end moves to column 1 of the next line. In word mode stepping
    // goes on until a word start or the end of the text.
    do {
        if (m_caretColumn < maxColumn(m_caretLine)) {
            ++m_caretColumn;
        } else if (m_caretLine + 1 < lines.LineCount()) {
            ++m_caretLine;
            m_caretColumn = 1;
        } else {
            break;
        }
    } while (word && !lines.IsWordStart(m_caretLine, m_caretColumn));
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
}

void TCluesEdit::moveVertical(int delta)
{
    const int count = m_entries->Lines().LineCount();
    // Down on the last line moves nowhere, except in insert mode, where an empty entry is ensured
    // and the caret moves onto it.
    if (delta > 0 && m_caretLine + 1 >= count) {
        if (m_insertMode) {
            m_entries->EnsureTrailingEmptyEntry();
            m_caretLine = m_entries->Lines().LineCount() - 1;
            m_caretColumn = 1;
            UpdateScrollBar();
        }
        return;
    }
    m_caretLine = std::clamp(m_caretLine + delta, 0, count - 1);
    // The column nearest m_desiredX keeps the horizontal position across short lines when moving
    // up and down.
    m_caretColumn = columnAtX(m_caretLine, m_desiredX);
}

void TCluesEdit::pageUp()
{
    const int step = std::max(m_visibleLines - 1, 1);
    if (m_topLine == 0) {
        m_caretLine = 0;
    } else {
        const int top = std::max(m_topLine - step, 0);
        m_caretLine = std::max(m_caretLine - (m_topLine - top), 0);
        SetTopLine(top);
    }
    m_caretColumn = columnAtX(m_caretLine, m_desiredX);
}

void TCluesEdit::pageDown()
{
    const int count = m_entries->Lines().LineCount();
    const int step = std::max(m_visibleLines - 1, 1);
    // The top cannot pass the last line. When it cannot move, Page Down puts the caret on the last
    // line; otherwise the caret moves by the same amount as the top.
    const int top = std::min(m_topLine + step, count - 1);
    if (top == m_topLine) {
        m_caretLine = count - 1;
    } else {
        m_caretLine = std::min(m_caretLine + (top - m_topLine), count - 1);
        SetTopLine(top);
    }
    m_caretColumn = columnAtX(m_caretLine, m_desiredX);
}

void TCluesEdit::undo()
{
    // The present position goes in, and the position in p after Undo is restored.
    TUndoPosition p = currentPosition();
    if (!m_entries->Lines().Undo(p))
        return;
    restorePosition(p);
    // Every entry is reported changed, because an undo step can touch any part of the list.
    m_entries->NotifyRange(0, m_entries->Lines().LineCount() - 1, kEntryChanged);
    UpdateScrollBar();
}

void TCluesEdit::redo()
{
    TUndoPosition p = currentPosition();
    if (!m_entries->Lines().Redo(p))
        return;
    restorePosition(p);
    m_entries->NotifyRange(0, m_entries->Lines().LineCount() - 1, kEntryChanged);
    UpdateScrollBar();
}

void TCluesEdit::copy()
{
    if (!HasSelection())
        return;
    // Line feeds become CR LF on the clipboard.
    QGuiApplication::clipboard()->setText(LfToCrLf(SelectedText()));
}

void TCluesEdit::cut()
{
    if (!HasSelection())
        return;
    snapshot();
    copy();
    deleteSelection();
}

// Characters that the puzzle file cannot hold are left out, and the list says so once.
void TCluesEdit::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    snapshot();
    QString text = data->text();
    // Oversized text is warned about and then cut to kPasteLimit characters rather than refused.
    if (text.size() > kPasteLimit) {
        showWarning(kPasteTooLarge);
        text.truncate(kPasteLimit);
    }
    QString dropped;
    // Carriage returns are removed first, then characters the file cannot hold are dropped.
    // NoteDropped decides whether the user is told, so the message appears once.
    text = TFileTextField::Keepable(RemoveCr(text), &dropped);
    TellCharactersLeftOut(this, m_fileText.NoteDropped(dropped));
    if (text.isEmpty())
        return;
    if (HasSelection())
        deleteSelection();
    const int oldLine = m_caretLine;
    EntryOffset after = entryOffset(m_caretLine, m_caretColumn);
    // The target is worked out from the text before inserting. "xyz" at offset 5 gives offset 8.
    // "ab\ncd" at offset 5 of entry 3 has one break, so it gives entry 4 and offset 5 - 2 = 3,
    // after "cd".
    const qsizetype breaks = text.count(kLf);
    if (breaks == 0) {
        after.Offset += int(text.size());
    } else {
        after.Entry += int(breaks);
        after.Offset = int(text.size() - text.lastIndexOf(kLf));
    }
    m_entries->Lines().InsertText(m_caretLine, m_caretColumn, text);
    setCaretTo(after);
    // Reports every entry from the old caret line to the new one as changed.
    m_entries->NotifyRange(oldLine, m_caretLine, kEntryChanged);
    collapse();
    // The whole text is laid out again after a paste.
    Relayout();
}

void TCluesEdit::selectAll()
{
    // The anchor goes to the start of the text and the caret to the end of the last line.
    m_anchorLine = 0;
    m_anchorColumn = 1;
    m_caretLine = m_entries->Lines().LineCount() - 1;
    m_caretColumn = maxColumn(m_caretLine);
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    scrollToCaret();
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TCluesEdit::handlesShortcut(const QKeyEvent *event) const
{
    // Shift and keypad bits are ignored, so Shift+arrow and the keypad's Enter count like the
    // plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    // Editing and movement keys are claimed alone or with Ctrl, but not with Alt or Meta.
    case Qt::Key_Insert: return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Y:
    case Qt::Key_Z:
        // Ctrl+A, C, V, X, Y and Z are claimed only with Ctrl as the sole remaining modifier.
        if (mods == Qt::ControlModifier)
            return true;
        break;
    default: break;
    }
    // Any other combination with Ctrl, Alt or Meta is left for the window's shortcuts.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Plain keys whose text the editor would type are claimed, so a one-letter shortcut in the
    // window cannot take the typing.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [this](QChar c) { return acceptsChar(c); });
}

bool TCluesEdit::event(QEvent *event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to this widget as a KeyPress instead of
    // firing a shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handlesShortcut(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab and Backtab are handled here, because QWidget::event would use them for focus
        // navigation before keyPressEvent is reached.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            HandleKeyPress(key);
            return true;
        }
    }
    return QWidget::event(event);
}

// Tab belongs to the editor: it never moves the focus away.
bool TCluesEdit::focusNextPrevChild(bool) { return false; }

void TCluesEdit::keyPressEvent(QKeyEvent *event) { HandleKeyPress(event); }

void TCluesEdit::HandleKeyPress(QKeyEvent *event)
{
    // A key that arrives before the first paint lays out the editor first.
    if (!m_laidOut)
        Relayout();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A key brings back the caret that a mouse press hid.
    m_caretHidden = false;
    // The event is accepted up front; branches that do not use the key call ignore, so it goes on
    // to the parent.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Left:
        moveLeft(ctrl);
        afterMove(shift);
        return;
    case Qt::Key_Right:
        moveRight(ctrl);
        afterMove(shift);
        return;
    case Qt::Key_Up:
        // Ctrl+Up scrolls up one line and also moves the caret up.
        if (ctrl && m_topLine > 0)
            SetTopLine(m_topLine - 1);
        moveVertical(-1);
        afterMove(shift);
        return;
    case Qt::Key_Down:
        if (ctrl) {
            // Ctrl+Down scrolls only while the top is above the last line with text, so empty
            // lines at the end cannot fill the view.
            int lastWithText = m_entries->Lines().LineCount() - 1;
            while (lastWithText > 0 && m_entries->Lines().TextLength(lastWithText) == 0)
                --lastWithText;
            if (m_topLine < lastWithText)
                SetTopLine(m_topLine + 1);
        }
        moveVertical(1);
        afterMove(shift);
        return;
    case Qt::Key_PageUp:
        // Ctrl+PageUp and Ctrl+PageDown do nothing.
        if (!ctrl) {
            pageUp();
            afterMove(shift);
        }
        return;
    case Qt::Key_PageDown:
        if (!ctrl) {
            pageDown();
            afterMove(shift);
        }
        return;
    case Qt::Key_End:
        if (ctrl) {
            m_caretLine = m_entries->Lines().LineCount() - 1;
            m_caretColumn = maxColumn(m_caretLine);
            // Ctrl+End puts about half a page above the last line; with 100 lines and 20 visible
            // the top becomes 90. SetTopLine clamps a negative value.
            SetTopLine(m_entries->Lines().LineCount() - m_visibleLines / 2);
        } else {
            m_caretColumn = maxColumn(m_caretLine);
        }
        m_desiredX = ColumnX(m_caretLine, m_caretColumn);
        afterMove(shift);
        return;
    case Qt::Key_Home:
        if (ctrl) {
            SetTopLine(0);
            m_caretLine = 0;
        }
        m_caretColumn = 1;
        m_desiredX = ColumnX(m_caretLine, m_caretColumn);
        afterMove(shift);
        return;
    case Qt::Key_Insert:
        // Ctrl+Insert leaves the mode as it is and only refreshes.
        if (!ctrl)
            m_insertMode = !m_insertMode;
        refresh();
        return;
    case Qt::Key_Backspace:
        backspace();
        refresh();
        return;
    case Qt::Key_Delete:
        if (ctrl)
            deleteWord();
        else
            deleteForward();
        refresh();
        return;
    case Qt::Key_Tab:
        // Tab types a tab, or else each character of m_convertTabsTo in turn.
        if (m_convertTabsTo.isEmpty())
            typeChar(kTab);
        else
            for (QChar c : m_convertTabsTo)
                typeChar(c);
        refresh();
        return;
    // Backtab is swallowed, so it neither types nor moves focus.
    case Qt::Key_Backtab: return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterKey();
        refresh();
        return;
    default: break;
    }
    // Ctrl without Alt runs the edit commands. Ctrl+Alt skips both this branch and the Alt test
    // below, so its text goes on to the typing path.
    if (ctrl && !(event->modifiers() & Qt::AltModifier)) {
        switch (event->key()) {
        case Qt::Key_Z:
            if (shift)
                redo();
            else
                undo();
            break;
        case Qt::Key_Y: redo(); break;
        case Qt::Key_A: selectAll(); break;
        case Qt::Key_C: copy(); break;
        case Qt::Key_V: paste(); break;
        case Qt::Key_X: cut(); break;
        // Any other Ctrl key is ignored and left to the window's shortcuts.
        default: event->ignore(); return;
        }
        m_caretOn = true;
        refresh();
        return;
    }
    // Alt with a key is a menu or system key, not typing.
    if (!ctrl && (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    // A typed character the puzzle file cannot hold is not taken, and the list says so once.
    QString dropped;
    // Characters the file cannot hold are removed and reported through NoteDropped.
    const QString text = TFileTextField::Keepable(event->text(), &dropped);
    TellCharactersLeftOut(this, m_fileText.NoteDropped(dropped));
    // A dropped character counts as handled, so the key is not passed on even when nothing was
    // typed.
    bool typed = !dropped.isEmpty();
    for (QChar c : text) {
        if (acceptsChar(c)) {
            typeChar(c);
            typed = true;
        }
    }
    // A key with no text the editor takes is ignored and goes on to the parent.
    if (!typed) {
        event->ignore();
        return;
    }
    m_caretOn = true;
    refresh();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCluesEdit::selectEntryAtCaret()
{
    const TMyLines &lines = m_entries->Lines();
    // Selects the whole paragraph under the caret. The caret ends at the start of the next line,
    // so the line break is included; in the last paragraph it ends after the last line's text.
    const int first = lines.ParagraphFirstLine(m_caretLine);
    const int last = lines.ParagraphLastLine(first);
    m_anchorLine = first;
    m_anchorColumn = 1;
    if (last + 1 < lines.LineCount()) {
        m_caretLine = last + 1;
        m_caretColumn = 1;
    } else {
        m_caretLine = last;
        m_caretColumn = lines.LineLength(last) + 1;
    }
}

void TCluesEdit::selectWordAtCaret()
{
    // Start from the character under the caret, so that a caret already at a word's start keeps
    // that word.
    if (m_caretColumn < maxColumn(m_caretLine))
        ++m_caretColumn;
    // Moves back to the word's start, saved as the anchor, and then forward to the next word
    // start.
    moveLeft(true);
    const int startLine = m_caretLine;
    const int startColumn = m_caretColumn;
    moveRight(true);
    // When the forward move lands at column 1 of the next line, it steps back, so the selection
    // ends on this line.
    if (m_caretLine > startLine && m_caretColumn == 1)
        moveLeft(false);
    m_anchorLine = startLine;
    m_anchorColumn = startColumn;
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
}

void TCluesEdit::mousePressEvent(QMouseEvent *event)
{
    // Any press ends the state left by a load.
    m_justLoaded = false;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A press clears the just-loaded state and can take focus even when it goes no further. Only
    // the left button goes on, and not while a double click is being handled.
    if (event->button() != Qt::LeftButton || m_doubleClickActive)
        return;
    if (!m_laidOut)
        Relayout();
    const quint64 now = event->timestamp();
    // A press within kMultiClickMs of a double click selects the whole entry, and its release is
    // consumed. Checking now >= m_lastDoubleClick keeps the unsigned subtraction from wrapping.
    if (m_haveDoubleClick && now >= m_lastDoubleClick && now - m_lastDoubleClick <= quint64(kMultiClickMs)) {
        selectEntryAtCaret();
        m_releaseConsumed = true;
        refresh();
        return;
    }
    int line, column;
    positionFromPoint(event->position().toPoint(), line, column);
    // A click below the last line, when that line is on screen, ensures an empty entry at the end
    // and resolves the click again, so the caret can land on it.
    const bool below = event->position().y() >= LineY(m_entries->Lines().LineCount() - 1) + m_lineHeight &&
                       LineY(m_entries->Lines().LineCount() - 1) >= 0;
    if (below) {
        m_entries->EnsureTrailingEmptyEntry();
        UpdateScrollBar();
        positionFromPoint(event->position().toPoint(), line, column);
    }
    m_caretLine = line;
    m_caretColumn = column;
    // Shift+click keeps the anchor and extends the selection.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    clampCaret();
    if (!extend)
        collapse();
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    m_buttonDown = true;
    // The caret is hidden while the button is held; mouseReleaseEvent shows it again.
    m_caretHidden = true;
    refresh();
}

void TCluesEdit::mouseMoveEvent(QMouseEvent *event)
{
    // Drags count only after a press in this editor that is still held, and not during a double
    // click or just after a load.
    if (!(event->buttons() & Qt::LeftButton) || m_doubleClickActive || m_justLoaded || !m_buttonDown)
        return;
    QPoint p = event->position().toPoint();
    // Dragging above or below the widget scrolls one line for each move event.
    if (p.y() < 0 && m_topLine > 0)
        SetTopLine(m_topLine - 1);
    else if (p.y() >= height() && m_topLine + 1 < m_entries->Lines().LineCount())
        SetTopLine(m_topLine + 1);
    // The point is brought back inside the widget, so the caret follows the edge row while
    // scrolling.
    p.setY(std::clamp(p.y(), 0, std::max(height() - 1, 0)));
    int line, column;
    positionFromPoint(p, line, column);
    m_caretLine = line;
    m_caretColumn = column;
    clampCaret();
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    if (m_caretLine > lastFullyVisibleLine())
        scrollToCaret();
    refresh();
}

void TCluesEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_buttonDown = false;
    m_caretHidden = false;
    // The release of a triple click keeps the entry selection.
    if (m_releaseConsumed) {
        m_releaseConsumed = false;
        refresh();
        return;
    }
    // The release after a double click, or the first one after a load, keeps the selection and
    // only clears the flag.
    if (m_justLoaded || m_doubleClickActive) {
        m_justLoaded = false;
        m_doubleClickActive = false;
        refresh();
        return;
    }
    int line, column;
    positionFromPoint(event->position().toPoint(), line, column);
    const int lastLine = m_entries->Lines().LineCount() - 1;
    // A release below the last line also ensures an empty entry at the end. The anchor is left
    // where the press put it, so the selection runs from the press to the release.
    if (LineY(lastLine) >= 0 && event->position().y() >= LineY(lastLine) + m_lineHeight) {
        m_entries->EnsureTrailingEmptyEntry();
        UpdateScrollBar();
        positionFromPoint(event->position().toPoint(), line, column);
    }
    m_caretLine = line;
    m_caretColumn = column;
    clampCaret();
    m_desiredX = ColumnX(m_caretLine, m_caretColumn);
    m_caretOn = true;
    refresh();
}

void TCluesEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The time of the double click lets the next press be recognised as a triple click.
    m_lastDoubleClick = event->timestamp();
    m_haveDoubleClick = true;
    // Stops mousePressEvent and mouseMoveEvent from changing the word selection until the release.
    m_doubleClickActive = true;
    selectWordAtCaret();
    refresh();
}

void TCluesEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_caretOn = true;
    const int flash = QApplication::cursorFlashTime();
    // The caret blinks at half the system flash time; a flash time that is not positive leaves it
    // steady.
    if (flash > 0)
        m_blinkTimer->start(flash / 2);
    refresh();
}

void TCluesEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Without focus the caret is not drawn; the repaint clears it.
    m_blinkTimer->stop();
    refresh();
}

// ---------------------------------------------------------------------------------------------
// TCluesEditInstanceManager

TCluesEditInstanceManager &TCluesEditInstanceManager::Instance()
{
    // A function-local static, created on first use and shared by every editor.
    static TCluesEditInstanceManager manager;
    return manager;
}

void TCluesEditInstanceManager::installFilter()
{
    // The filter is installed once, and only when an application object exists; when the
    // application is destroyed the flag resets, so a later application gets the filter again.
    if (!m_filterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
        connect(qApp, &QObject::destroyed, this, [this] { m_filterInstalled = false; });
    }
}

bool TCluesEditInstanceManager::Register(TCluesEdit *editor)
{
    installFilter();
    // Takes the first free slot from a fixed set. When all are in use it returns false and the
    // editor gets no key routing.
    for (Slot &slot : m_slots) {
        if (!slot.InUse) {
            slot = Slot{true, false, editor};
            return true;
        }
    }
    return false;
}

void TCluesEditInstanceManager::Unregister(TCluesEdit *editor)
{
    // Clears every slot that holds this editor.
    for (Slot &slot : m_slots)
        if (slot.InUse && slot.Editor == editor)
            slot = Slot{};
}

void TCluesEditInstanceManager::RecordWindow(TCluesEdit *editor)
{
    // FocusedEditor only trusts editors recorded here, which paintEvent does on each paint.
    for (Slot &slot : m_slots)
        if (slot.InUse && slot.Editor == editor)
            slot.WindowKnown = true;
}

TCluesEdit *TCluesEditInstanceManager::FocusedEditor() const
{
    // The first slot whose editor has focus decides; an editor that has not painted yet yields
    // null.
    for (const Slot &slot : m_slots)
        if (slot.InUse && slot.Editor->hasFocus())
            return slot.WindowKnown ? slot.Editor : nullptr;
    return nullptr;
}

// Tab, Enter and the arrows go to the focused editor before focus navigation, default buttons
// or shortcuts can take them.
bool TCluesEditInstanceManager::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only key presses, releases and shortcut overrides sent to widgets are looked at.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
        !watched->isWidgetType())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: break;
    default: return false;
    }
    // Only keys on their way to the editor: a popup menu opened over it gets its own keys even
    // though the editor keeps the focus meanwhile.
    TCluesEdit *editor = FocusedEditor();
    // Only events sent to the focused editor itself are taken.
    if (!editor || watched != editor)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // An accepted ShortcutOverride keeps shortcuts and default buttons from acting on the key.
        event->accept();
        return true;
    }
    // A KeyPress goes straight to HandleKeyPress, and a KeyRelease is swallowed, so focus
    // navigation never sees either.
    if (type == QEvent::KeyPress)
        editor->HandleKeyPress(static_cast<QKeyEvent *>(event));
    return true;
}
