// The splash window: the picture, the load percentage, its fades and dragging by the mouse.
#include "openingscreen.h"

#include "fades.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

// The splash flags give a frameless window that stays above the others and has no taskbar entry on
// most platforms.
TOpeningScreen::TOpeningScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("OpeningScreen"));
    setWindowTitle(QStringLiteral("Tarvel"));
    SplashImage = new QLabel(this);
    SplashImage->setObjectName(QStringLiteral("SplashImage"));
    const QPixmap picture(QStringLiteral(":/TRVSplash"));
    SplashImage->setPixmap(picture);
    // The picture sits 2 pixels in from the top-left corner.
    SplashImage->setGeometry(2, 2, picture.width(), picture.height());
    // The client area is the picture plus 2 pixels each way.
    setFixedSize(picture.width() + 4, picture.height() + 4);

    LaunchProgressLbl = new QLabel(QStringLiteral("0% Loaded"), this);
    LaunchProgressLbl->setObjectName(QStringLiteral("LaunchProgressLbl"));
    // The label sits 40 pixels above the bottom edge. For a 400 by 300 picture the window is 404
    // by 304, so the label's top is at 264.
    LaunchProgressLbl->setGeometry(32, height() - 40, 160, 20);
    // Centres the window on the primary screen's area outside any taskbar. With a 404 by 304
    // window, rect().center() is (201, 151), so an available centre of (960, 520) puts the corner
    // at (759, 369). Without a screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TOpeningScreen::SetLoadProgress(int percent)
{
    LaunchProgressLbl->setText(QString::number(percent) + QStringLiteral("% Loaded"));
    // Uses repaint rather than update, so the new percentage is drawn at once even while start-up
    // work keeps the event loop busy.
    LaunchProgressLbl->repaint();
}

void TOpeningScreen::FadeIn(int ms) { FadeWindowIn(this, ms, 2500, true); }

void TOpeningScreen::FadeOut(int ms) { FadeWindowOut(this, ms, 2500); }

void TOpeningScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Remembers where the cursor is inside the window frame. A press at (500, 400) on a frame
        // whose corner is at (450, 380) gives the offset (50, 20).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void TOpeningScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void TOpeningScreen::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release ends the drag, matching the press that started it.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
