// Two small control overrides used by the forms: panels that leave the desktop colour unpainted
// and labels whose names end in "Lnk" that underline under the mouse.
#pragma once

#include <QColor>
#include <QFrame>
#include <QObject>

class QApplication;

/** Windows colour value ($BBGGRR) as a QColor. */
QColor ColorFromWin(int color);

/** The text colour for a background: the preferred one when it stands out enough from it
 *  (contrast ratio 4.5 or more), else black or white, whichever stands out more. */
QColor TextColorOn(const QColor &background, const QColor &preferred);
/** A colour of its own (a coloured caption) that stands out from a background: the colour
 *  itself when it does (contrast ratio 4.5), else the same hue made lighter on a dark background
 *  or darker on a light one until it does. */
QColor ReadableOn(const QColor &background, const QColor &colour);
/** The link colour for a background: the classic blue on light colours, a light blue on dark. */
QColor LinkColorOn(const QColor &background);
/** The palette of a surface painted in the application colour (a dialog, the main window's
 *  client area): that colour for windows, panels, tabs and buttons, with the text colours (and
 *  their disabled forms), the bevel shades and the link colours that go with it. Fields and
 *  lists keep the theme's own pair of base and text colours. */
QPalette SchemePalette(const QPalette &base, const QColor &background);
/** Gives a form the application colour with the text colours that go with it. */
void TakeDialogColor(QWidget *form, int color);

/** The desktop colour: a panel in this colour paints nothing itself. */
constexpr int DesktopPanelColor = 0xEFFAFB;

/** A panel in a colour of its own, or, until one is set, in its palette's window colour (the
 *  application colour inside the main window's client area). */
class TPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr, const QString &name = QString());
    /** The colour the panel paints, as a Windows colour value. */
    int Color() const;
    void SetColor(int color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_color = -1; // none of its own
};

/** Underlines every label whose object name ends in "Lnk" while the mouse is over it. */
class TLabelHover : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/** Installs the label override on the application (once). */
void InstallLabelOverrides(QApplication *app);
