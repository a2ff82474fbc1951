// Panels that leave the desktop colour unpainted and link labels that underline under the mouse.
#include "myoverrides.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Unpacks a $BBGGRR value with red in the low byte, so 0x563412 gives red 0x12, green 0x34 and
// blue 0x56; bits above the low 24 are ignored.
QColor ColorFromWin(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

namespace {

// Relative luminance and contrast ratio as the Web Content Accessibility Guidelines define them.
double luminance(const QColor &c)
{
    // Turns a 0..1 sRGB channel into linear light: a straight line below the threshold and a 2.4
    // power curve above it.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Runs from 1 for equal colours to 21 for white against black, since (1 + 0.05) / (0 + 0.05) =
    // 21; the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QColor &c) { return contrast(c, Qt::white) > contrast(c, Qt::black); }

// Averages each channel with integer division, so black text on (200, 200, 200) gives (100, 100,
// 100); this is the faint colour for disabled text and links.
QColor mix(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

QColor TextColorOn(const QColor &background, const QColor &preferred)
{
    // An invalid preferred colour always falls through to black or white, which is how ReadableOn
    // asks for that fallback.
    if (preferred.isValid() && contrast(background, preferred) >= 4.5)
        return preferred;
    return isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor ReadableOn(const QColor &background, const QColor &colour)
{
    const bool lighten = isDark(background);
    QColor c = colour.toHsl();
    // Each step moves HSL lightness by 13 and keeps hue and saturation. Twenty steps cover 260,
    // more than the whole 0..255 range, so the loop always reaches pure white or black lightness
    // before it gives up.
    for (int step = 0; step < 20 && contrast(background, c) < 4.5; ++step) {
        const int lightness = c.lightness() + (lighten ? 13 : -13);
        c.setHsl(c.hslHue(), c.hslSaturation(), qBound(0, lightness, 255));
    }
    // When even the extreme lightness of this hue stays under 4.5, black or white is used instead.
    return contrast(background, c) >= 4.5 ? c.toRgb() : TextColorOn(background, QColor());
}

QColor LinkColorOn(const QColor &background)
{
    return isDark(background) ? QColor(0x8a, 0xb4, 0xf8) : QColor(0x00, 0x00, 0xff);
}

QPalette SchemePalette(const QPalette &base, const QColor &background)
{
    QPalette palette = base;
    // The theme's active window text is offered first and is kept when it reaches a contrast of
    // 4.5 on the new background.
    const QColor text = TextColorOn(background, base.color(QPalette::Active, QPalette::WindowText));
    const QColor faint = mix(text, background);
    const QColor link = LinkColorOn(background);
    // Passing the colour as both button and window lets QPalette compute the light, midlight, mid,
    // dark and shadow shades from it; only those bevel roles are copied below.
    const QPalette shades(background, background); // light, dark ... derived from the colour
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
            palette.setColor(group, role, background);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, group == QPalette::Disabled ? faint : text);
        for (QPalette::ColorRole role :
             {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            palette.setColor(group, role, shades.color(group, role));
        palette.setColor(group, QPalette::Link, group == QPalette::Disabled ? faint : link);
        palette.setColor(group, QPalette::LinkVisited, group == QPalette::Disabled ? faint : link);
    }
    return palette;
}

void TakeDialogColor(QWidget *form, int color)
{
    // The form's own palette, not the inherited one, so that a theme change reaches it next time.
    form->setPalette(SchemePalette(QApplication::palette(form), ColorFromWin(color)));
}

TPanel::TPanel(QWidget *parent, const QString &name) : QFrame(parent) { setObjectName(name); }

// With no colour of its own, the palette's window colour is packed the same way, red in the low
// byte. For example, (0x12, 0x34, 0x56) gives 0x563412.
int TPanel::Color() const
{
    if (m_color >= 0)
        return m_color;
    const QColor c = palette().color(QPalette::Window);
    return c.red() | c.green() << 8 | c.blue() << 16;
}

// Setting the value the panel already has does nothing and schedules no repaint; -1 goes back to
// the palette colour.
void TPanel::SetColor(int color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    // The view paints the desktop itself; filling it here first would only make it flicker.
    if (m_color == DesktopPanelColor)
        return;
    QPainter painter(this);
    // The fill comes first so that the frame QFrame draws ends up on top of it.
    painter.fillRect(rect(), m_color >= 0 ? ColorFromWin(m_color) : palette().color(QPalette::Window));
    QFrame::paintEvent(event);
}

// Never consumes the event, so the label and any other filters still see Enter and Leave; events
// on objects other than QLabel are passed on unchanged.
bool TLabelHover::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::Leave) {
        auto *label = qobject_cast<QLabel *>(watched);
        // Only the underline flag of the label's current font changes, so bold, size and family
        // stay as they were.
        if (label && label->objectName().endsWith(QLatin1String("Lnk"))) {
            QFont font = label->font();
            font.setUnderline(type == QEvent::Enter);
            label->setFont(font);
        }
    }
    return QObject::eventFilter(watched, event);
}

void InstallLabelOverrides(QApplication *app)
{
    // The filter is parented to the application, so an existing direct child of that type means it
    // is already installed, and a second call installs nothing.
    if (app->findChild<TLabelHover *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new TLabelHover(app));
}
