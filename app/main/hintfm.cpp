// The help balloon.
#include "hintfm.h"
#include "ui_hintfm.h"

#include "cluesedit.h"
#include "forms.h"
#include "myoverrides.h"
#include "windowview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int kMemoColor = 0xE1FFFF; // clInfoBk, the yellow of the balloon
// The Close link's background while the pointer is over it.
constexpr int kCloseHotColor = 0xFFFFFF;
constexpr int kDocumentMargin = 2; // inside the memo, above and below the text
// Stored as the restore text when the editor was empty, because an empty restore text means
// nothing is saved; CloseBalloon turns it back into empty text.
QString emptyListMark() { return QStringLiteral("\001"); }
} // namespace

// One answer per line, a tab before its clue, lines joined by CR LF; this text goes into the clue
// editor, not into the balloon.
QString ExampleWordListText()
{
    const QStringList lines = {
        QStringLiteral("NewJersey\tThe Garden State. Notice that multi-word answers must run together "
                       "as one word."),
        QStringLiteral("Florida\tThe state between the Gulf of Mexico and the Atlantic Ocean. Notice "
                       "that for a long clue the text continues on additional lines that are "
                       "slightly indented."),
        QStringLiteral("Texas\tA big state"),
        QStringLiteral("California\tThe state that has the longest Pacific coastline."),
        QStringLiteral("Hawaii\tIsland state."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString ExampleBalloonText()
{
    return QStringLiteral("EXAMPLE WORD LIST") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Below is an example of some words and clues. ") +
           QStringLiteral("Please read the clues for additional instructions") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Your words and clues will be restored when this yellow box is closed. ") +
           QStringLiteral("It closes automatically after a few seconds.");
}

QString InstructionsBalloonText()
{
    return QStringLiteral("ANSWERS:  Type each answer word at the start of a line. ") +
           QStringLiteral("An answer of several words is typed as one word, without blanks ") +
           QStringLiteral("(for example NewJersey).") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("CLUES:  After the answer press the Tab key (or type a blank) ") +
           QStringLiteral("and type its clue. A long clue simply continues; do not press Enter ") +
           QStringLiteral("inside a clue.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("NEXT WORD:  Press Enter to start the next answer.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Answers without clues are allowed; stock clues can be added later. ") +
           QStringLiteral("Click \"example\" to see a short list.");
}

// A frameless tool window. The memo, the border panel and the Close link share the balloon colour,
// and the text is black.
THintFm::THintFm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::THintFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("HintFm"));
    BorderPnl = m_ui->BorderPnl;
    HintTextMemo = m_ui->HintTextMemo;
    CloseLnk = m_ui->CloseLnk;
    HintTimer = new QTimer(this);
    HintTimer->setObjectName(QStringLiteral("HintTimer"));

    m_memoColor = ColorFromWin(kMemoColor);
    QPalette memoPalette = HintTextMemo->palette();
    memoPalette.setColor(QPalette::Base, m_memoColor);
    memoPalette.setColor(QPalette::Window, m_memoColor);
    memoPalette.setColor(QPalette::Text, Qt::black);
    HintTextMemo->setPalette(memoPalette);
    HintTextMemo->document()->setDocumentMargin(kDocumentMargin);
    QPalette borderPalette = BorderPnl->palette();
    borderPalette.setColor(QPalette::Window, m_memoColor);
    BorderPnl->setPalette(borderPalette);
    setCloseLnkColor(m_memoColor);

    // The memo's viewport is filtered as well as the memo, since mouse events reach the viewport.
    HintTextMemo->installEventFilter(this);
    HintTextMemo->viewport()->installEventFilter(this);
    CloseLnk->installEventFilter(this);
    connect(HintTimer, &QTimer::timeout, this, &THintFm::HintTimerTimer);

    // The width from the form design, restored by CloseBalloon after a caller widens the balloon.
    m_designWidth = width();
    arrangeControls();
    Forms().HintFm = this;
}

THintFm::~THintFm()
{
    if (Forms().HintFm == this)
        Forms().HintFm = nullptr;
}

QRect THintFm::ScreenRect() const
{
    // A valid m_screen takes precedence; otherwise the primary screen's available area; a fixed
    // rectangle only when there is no screen.
    if (m_screen.isValid())
        return m_screen;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

int THintFm::MemoFontHeight() const { return QFontInfo(HintTextMemo->font()).pixelSize(); }

void THintFm::arrangeControls()
{
    const int w = width();
    const int h = height();
    BorderPnl->setGeometry(0, 0, w, h);
    const int closeWidth = CloseLnk->width();
    const int closeHeight = CloseLnk->height();
    // The Close link keeps its place at the right; it sits at the bottom of the client area.
    CloseLnk->move(w - BorderWidth - closeWidth, h - closeHeight - BorderWidth);
    // The memo fills the space inside the borders above the Close link; its height stops at 0 when
    // the window is very small.
    HintTextMemo->setGeometry(BorderWidth, BorderWidth, w - 2 * BorderWidth,
                              std::max(0, h - 2 * BorderWidth - closeHeight));
}

void THintFm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void THintFm::setMemoText(const QString &text)
{
    QString plain = text;
    // CR LF is replaced first, so "a\r\nb" gives one break; a lone CR left over then becomes a
    // break too.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QChar(u'\r'), QChar(u'\n'));
    HintTextMemo->clear();
    HintTextMemo->setPlainText(plain);
    // Every line is |font height| + 2 pixels high, as the balloon's height assumes.
    QTextCursor cursor(HintTextMemo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(MemoFontHeight() + 2, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
    // Puts the cursor at the start so the memo shows the top of the text.
    HintTextMemo->moveCursor(QTextCursor::Start);
}

int THintFm::WrappedLineCount() const
{
    // The memo has neither frame nor scroll bar: its text is laid out over its whole width.
    QTextDocument *document = HintTextMemo->document();
    // Wrapping is measured at the memo's current width, so arrangeControls must have run first, as
    // ShowBalloon does.
    document->setTextWidth(HintTextMemo->width());
    document->size(); // finishes the layout
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block without a layout or with no lines counts as one line, and the total is at least
        // 1.
        lines += layout ? std::max(1, layout->lineCount()) : 1;
    }
    return std::max(1, lines);
}

void THintFm::ShowBalloon(const QString &text, int x, int seconds, int y)
{
    arrangeControls(); // the memo's width follows a caller's widening
    setMemoText(text);
    const int lines = WrappedLineCount();
    // Example: a 13-pixel font and 4 wrapped lines give 4 × 15 + 28 = 88 pixels.
    resize(width(), lines * (MemoFontHeight() + 2) + 28);
    // Again, so the memo and the Close link follow the new height.
    arrangeControls();

    const QRect screen = ScreenRect();
    // Example: width 300, Close link at 240 and x 1000 give left 940, so the right edge is at
    // 1240. The result is clamped so the right edge stays on screen, then so the left edge does,
    // which wins when the balloon is wider than the screen.
    int left = x - width() + CloseLnk->x();
    left = std::min(left, screen.left() + screen.width() - width());
    left = std::max(left, screen.left());
    // 30 pixels below y, clamped so the bottom stays on screen, then the top.
    int top = y + 30;
    top = std::min(top, screen.top() + screen.height() - height());
    top = std::max(top, screen.top());
    move(left, top);

    // Seconds to milliseconds; a negative count gives 0.
    HintTimer->setInterval(std::max(0, seconds) * 1000);
    // Read before show, because showing a balloon that is already visible sends no show event to
    // start the timer.
    const bool wasVisible = isVisible();
    setCloseLnkColor(m_memoColor);
    show();
    // Over a modal dialog the balloon belongs to that dialog, so its Close link takes clicks.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && windowHandle())
        windowHandle()->setTransientParent(modal->windowHandle());
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise(); // (the headless platform of the tests cannot, and says so)
    activateWindow();
    if (wasVisible)
        HintTimer->start(); // the show handler starts it otherwise
}

void THintFm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    HintTimer->start();
}

void THintFm::CloseBalloon()
{
    HintTimer->stop();
    // Something was saved only while the example list is showing; otherwise the editor is left
    // alone.
    if (!WindowView().ClueEditorRestoreText.isEmpty()) {
        const QString text = WindowView().ClueEditorRestoreText == emptyListMark()
                                 ? QString()
                                 : WindowView().ClueEditorRestoreText;
        WindowView().ClueEditorRestoreText.clear(); // first: the editor's change handlers may ask again
        if (m_setText)
            m_setText(text);
    }
    // Back to the design width, so a widening by one caller does not carry over to the next
    // balloon.
    resize(m_designWidth, height());
    arrangeControls();
    hide();
    // The transient parent goes back to the parent's window, or to none, so a closed modal dialog
    // is not kept as owner.
    if (windowHandle())
        windowHandle()->setTransientParent(parentWidget() ? parentWidget()->window()->windowHandle()
                                                          : nullptr);
}

void THintFm::PutBackExampleList()
{
    if (!WindowView().ClueEditorRestoreText.isEmpty())
        CloseBalloon();
}

void THintFm::ShowExampleWordList(int x, int y)
{
    // The user's text is saved only once, so a second click on example does not save the example
    // over it. Example: the editor holds "Ohio", example is clicked twice, and "Ohio" comes back
    // on close.
    if (WindowView().ClueEditorRestoreText.isEmpty()) {
        const QString text = m_getText ? m_getText() : QString();
        WindowView().ClueEditorRestoreText = text.isEmpty() ? emptyListMark() : text;
    }
    if (m_setText)
        m_setText(ExampleWordListText());
    ShowBalloon(ExampleBalloonText(), x, 30, y);
}

void THintFm::ShowInstructions(int x, int y) { ShowBalloon(InstructionsBalloonText(), x, 50, y); }

void THintFm::SetClueEditorAccess(TGetText getText, TSetText setText)
{
    m_getText = std::move(getText);
    m_setText = std::move(setText);
}

void THintFm::SetClueEditor(TCluesEdit *editor)
{
    // A null editor clears both accessors, so later example calls read nothing and write nothing.
    if (!editor) {
        SetClueEditorAccess({}, {});
        return;
    }
    // The guard makes both accessors do nothing once the editor is destroyed; the getter then
    // returns empty text.
    QPointer<TCluesEdit> guarded(editor);
    SetClueEditorAccess([guarded] { return guarded ? guarded->GetAllText() : QString(); },
                        [guarded](const QString &text) {
                            if (guarded)
                                guarded->SetAllText(text);
                        });
}

void THintFm::HintTimerTimer() { CloseBalloon(); }

void THintFm::CloseLnkClick() { CloseBalloon(); }

void THintFm::FormDeactivate()
{
    // While the example list is showing, losing focus does not close the balloon; only the timer,
    // Close or Escape close it and restore the user's words.
    if (isVisible() && WindowView().ClueEditorRestoreText.isEmpty())
        CloseBalloon();
}

void THintFm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseBalloon();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THintFm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing activation is the deactivate case.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void THintFm::setCloseLnkColor(const QColor &color)
{
    QPalette palette = CloseLnk->palette();
    // The palette is set only when the colour actually changes, since every mouse move over the
    // link or the memo calls here.
    if (palette.color(QPalette::Window) == color)
        return;
    palette.setColor(QPalette::Window, color);
    CloseLnk->setPalette(palette);
}

bool THintFm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == CloseLnk) {
        // Hovering the link highlights it; moving back over the memo restores the balloon colour.
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            setCloseLnkColor(ColorFromWin(kCloseHotColor));
        else if (type == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            CloseLnkClick();
            return true;
        }
    } else if (watched == HintTextMemo || watched == HintTextMemo->viewport()) {
        if (type == QEvent::Enter || type == QEvent::MouseMove)
            setCloseLnkColor(m_memoColor);
        else if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            CloseBalloon();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
