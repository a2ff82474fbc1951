// Readable under any desktop theme: every text of the main window stands out from what it is
// painted on, under a light and a dark palette, with the default application colour and with
// "Normal" (the theme's own button colour).
#include "mainwindowtest.h"

#include "aboutfm.h"
#include "document.h"
#include "myoverrides.h"
#include "pdfpagechoicefm.h"
#include "preferences.h"
#include "sizefm.h"
#include "symmetrymodesdlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <memory>

namespace {

QPalette darkPalette()
{
    // A dark desktop palette as dark themes set it: light text on dark surfaces.
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group sets every group, so the disabled grey has to be set after the
    // colours above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// Converts each 0 to 255 channel to a linear value, then weights and sums them. Black gives 0 and
// white gives 1, since the weights add up to 1.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The ratio of the lighter colour to the darker, each plus 0.05. It ranges from 1 for equal
// colours to 21 for black on white: 1.05 / 0.05.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** The contrast of the text in a region of the picture: its most frequent colour is what the text
 *  stands on, and the pixel that differs most from it is the text's colour. */
double textContrast(const QImage &image, const QRect &region)
{
    // Clipped to the picture, so a rectangle partly outside the window reads only pixels that
    // exist.
    const QRect r = region.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    // most starts at -1, so the first colour counted always becomes the background.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Starting at 1.0, a single-colour or empty region scores 1, the lowest ratio, and fails the
    // threshold of 3.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

// Each test switches the application to the Fusion style and sets palettes application-wide.
// TearDown restores the style and palette saved in SetUp, so later tests are not affected.
class ThemeTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_style = QApplication::style()->name();
        m_palette = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }

    QString m_style;
    QPalette m_palette;
};

/** The texts of a window, with its text regions, that do not stand out (contrast below 3). */
class TReadability
{
public:
    // The window is grabbed once, here, so the checker must be made only after the window has been
    // laid out and painted.
    explicit TReadability(QWidget *window) : m_window(window), m_shot(window->grab().toImage()) {}

    void Check(const QString &what, const QRect &rect)
    {
        const double ratio = textContrast(m_shot, rect);
        if (ratio < 3.0)
            m_unreadable << QStringLiteral("%1 (%2)").arg(what).arg(ratio, 0, 'f', 2);
    }
    void Check(const QString &what, QWidget *widget)
    {
        // Maps the widget's rectangle into the window's coordinates, which are the picture's. The
        // widget must therefore lie inside m_window.
        Check(what, QRect(widget->mapTo(m_window, QPoint()), widget->size()));
    }
    /** Every visible, enabled label and button with text (disabled controls may be faint). */
    void CheckControls()
    {
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            // Skips empty texts, hidden or disabled widgets, and children that belong to another
            // top-level window.
            if (text.trimmed().isEmpty() || !w->isVisible() || !w->isEnabled() || w->window() != m_window)
                continue;
            Check(w->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"'), w);
        }
    }
    const QImage &Shot() const { return m_shot; }
    QStringList Unreadable() const
    {
        QStringList list = m_unreadable;
        // The same text can be reported more than once: a menu, a tab or a control may fail on
        // several checks.
        list.removeDuplicates();
        return list;
    }

private:
    QWidget *m_window;
    QImage m_shot;
    QStringList m_unreadable;
};

// Each test runs three times: a light palette, a dark palette, and the dark palette with the
// theme's own button colour.
const struct {
    const char *name;
    bool dark;
    bool normalColor; // the "Normal" application colour: the theme's button colour
} kThemes[] = {{"light", false, false}, {"dark", true, false}, {"dark-normal", true, true}};

// Packs a colour with red in the low byte and blue in the high byte. The dark palette's button
// (0x35, 0x35, 0x35) gives 53 * 65793 = 3487029.
int themeColor(const QPalette &palette, bool normal)
{
    if (!normal)
        return 15983055; // the default application colour, a light blue
    const QColor c = palette.color(QPalette::Button);
    // << binds tighter than |, so this is r | (g << 8) | (b << 16).
    return c.red() | c.green() << 8 | c.blue() << 16;
}

TEST_F(ThemeTest, EveryTextOfTheMainWindowStandsOut)
{
    for (const auto &theme : kThemes) {
        SCOPED_TRACE(theme.name);
        // The light run uses the style's standard palette, and the dark runs use darkPalette.
        const QPalette palette = theme.dark ? darkPalette() : QApplication::style()->standardPalette();
        QApplication::setPalette(palette);
        TMainFm *window = makeReadyWindow();
        // The symmetrical type shows every page, the other clues too.
        window->SwitchToSymmetrical(false);
        EXPECT_TRUE(window->MainNotebookPages->isTabVisible(
            window->MainNotebookPages->indexOf(window->tsOtherClues)));
        window->ApplyColorScheme(themeColor(palette, theme.normalColor));
        // Leaves the maximized state and sets a fixed size, so each run grabs the same layout.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        QStringList unreadable;
        // Each page of the notebook in turn, with everything else on the window.
        for (int page = 0; page < window->MainNotebookPages->count(); ++page) {
            if (!window->MainNotebookPages->isTabVisible(page))
                continue;
            window->MainNotebookPages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            // Made after processEvents, so the picture shows the page just selected.
            TReadability check(window);
            // Saves a picture of the first page under the dark palette.
            if (page == 0 && QLatin1String(theme.name) == QLatin1String("dark")) {
                EXPECT_TRUE(check.Shot().save(QStringLiteral(TRV_TEST_OUTPUT "/dark-theme.png")));
            }
            QMenuBar *bar = window->menuBar();
            // Menu titles and tabs are not widgets of their own, so their rectangles are taken
            // from the bar and moved into window coordinates.
            for (QAction *menu : bar->actions())
                if (menu->isVisible())
                    check.Check(QStringLiteral("menu ") + menu->text(),
                                bar->actionGeometry(menu).translated(bar->mapTo(window, QPoint())));
            for (QTabBar *tabs : {window->ViewTabCtl, window->MainNotebookPages->tabBar()})
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i))
                        check.Check(QStringLiteral("tab ") + tabs->tabText(i),
                                    tabs->tabRect(i).translated(tabs->mapTo(window, QPoint())));
            // The panel of step labels is checked as one region, and only when the window has it.
            if (QWidget *steps = window->findChild<QWidget *>(QStringLiteral("MainNotebookTabsSpacerPnl")))
                check.Check(QStringLiteral("step labels"), steps);
            check.CheckControls();
            unreadable << check.Unreadable();
        }
        unreadable.removeDuplicates();
        EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(QLatin1Char('\n')).toStdString();
        window->hide();
    }
}

TEST_F(ThemeTest, EveryTextOfTheDialogsStandsOut)
{
    for (const auto &theme : kThemes) {
        SCOPED_TRACE(theme.name);
        const QPalette palette = theme.dark ? darkPalette() : QApplication::style()->standardPalette();
        QApplication::setPalette(palette);
        // The colour goes into the preferences before the dialogs below are made.
        Doc().prefs().ColorScheme = themeColor(palette, theme.normalColor);
        // The dialogs are made anew for each palette and destroyed at the end of that run.
        std::unique_ptr<QDialog> dialogs[] = {
            std::make_unique<TSizeFm>(),
            std::make_unique<TSymmetryModesDlg>(),
            std::make_unique<TPdfPageChoiceFm>(),
            std::make_unique<TAboutFm>(false),
        };
        for (const auto &dialog : dialogs) {
            dialog->show();
            QCoreApplication::processEvents();
            TReadability check(dialog.get());
            check.CheckControls();
            EXPECT_TRUE(check.Unreadable().isEmpty())
                << dialog->metaObject()->className() << ": "
                << check.Unreadable().join(QLatin1Char('\n')).toStdString();
            // Hidden before the next dialog is shown and grabbed.
            dialog->hide();
        }
    }
}

} // namespace
