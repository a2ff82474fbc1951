// Grid editing in the document view: the tools, typing at the key cursor, pattern painting,
// erasing letters and words, and the zoom tool.
#include "mainfm.h"

#include "alphabet.h"
#include "checkpts.h"
#include "cluespg.h"
#include "cp1252.h"
#include "docstatus.h"
#include "document.h"
#include "layoutsettings.h"
#include "pagegeometry.h"
#include "pagemetrics.h"
#include "pendingstate.h"
#include "pixelgeometry.h"
#include "puzzleinfo.h"
#include "trv600.h"
#include "viewpaint.h"
#include "viewport.h"
#include "viewstate.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace {

// The caption of the view tab that the grid tools switch to.
QString penciledCaption() { return QStringLiteral("Penciled-In Grid*"); }

// Only the plain ASCII letters. The erase tool clears only these, so any other character in a cell
// is left alone.
bool isAsciiLetterCell(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One step of the key cursor with the wrapping of the arrow keys: across runs on to the next
// row, down to the next column; past the end to the first cell, before the start to the last.
void stepCell(int key, int &c, int &r)
{
    // Example on a 15 by 15 grid: Right at (15,3) goes to (1,4); Right at (15,15) goes to (1,1);
    // Up at (4,1) goes to (3,15).
    switch (key) {
    case Qt::Key_Right:
        if (++c > Doc().puzzle().Columns) {
            c = 1;
            if (++r > Doc().puzzle().Rows)
                r = 1;
        }
        break;
    case Qt::Key_Left:
        if (--c < 1) {
            c = Doc().puzzle().Columns;
            if (--r < 1)
                r = Doc().puzzle().Rows;
        }
        break;
    case Qt::Key_Down:
        if (++r > Doc().puzzle().Rows) {
            r = 1;
            if (++c > Doc().puzzle().Columns)
                c = 1;
        }
        break;
    case Qt::Key_Up:
        if (--r < 1) {
            r = Doc().puzzle().Rows;
            if (--c < 1)
                c = Doc().puzzle().Columns;
        }
        break;
    default: break;
    }
}

} // namespace

// ---- Tools ------------------------------------------------------------------------------------------

void TMainFm::SetToolButton(QToolButton *button, bool down)
{
    // Signals are blocked so that setting the check state does not run the button's handlers
    // again.
    const QSignalBlocker quiet(button);
    button->setChecked(down);
}

// ViewTool 1 and 2 both press the letter button (they are the two typing directions); 3 presses
// erase letters, 11 erase word and 14 zoom. Any tool other than 0 releases the pattern button. The
// glyph is "LETTER_D" for direction 2 and "LETTER_A" otherwise, and the menu checks copy the
// buttons.
void TMainFm::UpdateToolControls()
{
    // One tool at a time; all buttons may be up.
    SetToolButton(VPCursorLetterSpBtn, ViewTool == 1 || ViewTool == 2);
    SetToolButton(EraseLettersSpBtn, ViewTool == 3);
    SetToolButton(RejectWordSpBtn, ViewTool == 11);
    SetToolButton(ZoomInSpBtn, ViewTool == 14);
    if (ViewTool != 0)
        SetToolButton(PatternEditSpBtn, false);
    VPCursorLetterSpBtn->setIcon(
        QIcon(Glyphs.value(TypingDirection == 2 ? QStringLiteral("LETTER_D") : QStringLiteral("LETTER_A"))));
    TypingDirectionGlyph =
        Glyphs.value(TypingDirection == 2 ? QStringLiteral("LETTER_D") : QStringLiteral("LETTER_A"));
    mGridCursorPattern->setChecked(PatternEditSpBtn->isChecked());
    mGridCursorAlpha->setChecked(VPCursorLetterSpBtn->isChecked());
    mGridCursorEraseLetter->setChecked(EraseLettersSpBtn->isChecked());
    mGridCursorEraseWord->setChecked(RejectWordSpBtn->isChecked());
    UpdateViewCursor();
}

void TMainFm::UpdateViewCursor()
{
    if (!ViewPort)
        return;
    const bool gridPage = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    int number = 0;
    // Pattern editing on the grid page shows PatternCursor. Zoom shows its cursor on any page, and
    // the other tools only on the grid page. A number with no entry in Cursors gives the default
    // cursor.
    if (PatternEditSpBtn->isChecked() && gridPage)
        number = PatternCursor;
    else if (ViewTool == 14 || (gridPage && ViewTool != 0))
        number = ViewTool;
    if (Cursors.contains(number))
        ViewPort->setCursor(Cursors.value(number));
    else
        ViewPort->unsetCursor();
}

void TMainFm::PatternEditSpBtnClick()
{
    // Each tool change clears this pending flag and hides the key cursor first.
    Doc().pending().EraseFixedLettersNext = false;
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    if (PatternEditSpBtn->isChecked()) {
        ViewTool = 0;
        ShowViewTabIfOther(penciledCaption());
    } else {
        ViewTool = 0;
    }
    UpdateToolControls();
}

void TMainFm::VPCursorLetterSpBtnClick()
{
    Doc().pending().EraseFixedLettersNext = false;
    ShowViewTabIfOther(penciledCaption());
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    // A second press of the active typing tool turns the typing direction.
    if ((ViewHasFocus() && ViewTool == 1) || ViewTool == 2)
        TypingDirection = TypingDirection == 1 ? 2 : 1;
    ViewTool = TypingDirection;
    UpdateToolControls();
    // The view takes the focus so typed keys reach the grid; the key cursor is then drawn again.
    ViewPortFocus->setFocus(Qt::OtherFocusReason);
    VPKeyCursorUpdate();
}

void TMainFm::ToggleViewTool(int tool)
{
    Doc().pending().EraseFixedLettersNext = false;
    if (tool != 14)
        ShowViewTabIfOther(penciledCaption());
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    // Pressing the active tool again returns to no tool, 0.
    ViewTool = ViewTool == tool ? 0 : tool;
    UpdateToolControls();
}

void TMainFm::EraseLettersSpBtnClick() { ToggleViewTool(3); }
void TMainFm::RejectWordSpBtnClick() { ToggleViewTool(11); }
void TMainFm::ZoomInSpBtnClick() { ToggleViewTool(14); }

void TMainFm::mGridCursorPatternClick()
{
    // The button is flipped first because its handler reads the new check state.
    PatternEditSpBtn->setChecked(!PatternEditSpBtn->isChecked());
    PatternEditSpBtnClick();
}

void TMainFm::mGridCursorAlphaClick() { VPCursorLetterSpBtnClick(); }
void TMainFm::mGridCursorEraseLetterClick() { EraseLettersSpBtnClick(); }
void TMainFm::mGridCursorEraseWordClick() { RejectWordSpBtnClick(); }

// ---- Key cursor -------------------------------------------------------------------------------------

bool TMainFm::ViewHasFocus() const { return ViewPortFocus && ViewPortFocus->hasFocus(); }

void TMainFm::VPKeyCursorUpdate()
{
    // The key cursor shows only while the view has the focus, on the puzzle page, with a typing
    // tool.
    const bool show = ViewHasFocus() && Doc().view().CurrentPage == Doc().settings().PuzzlePage &&
                      (ViewTool == 1 || ViewTool == 2);
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, show);
}

// Stops the blink and removes a drawn mark. When showing, it draws the mark, records the cell for
// the timer and restarts the blink.
void TMainFm::ShowKeyCursor(int column, int row, bool show)
{
    KeyCursorTimer->stop();
    if (m_keyCursorDrawn) {
        m_keyCursorDrawn = false;
        ViewPort->SetKeyCursorMark({});
    }
    if (!show)
        return;
    DrawKeyCursor(column, row);
    m_keyCursorDrawnCol = column;
    m_keyCursorDrawnRow = row;
    KeyCursorTimer->start();
}

void TMainFm::DrawKeyCursor(int column, int row)
{
    // Each call inverts the mark: drawn, then gone, as an exclusive-or drawing would.
    m_keyCursorDrawn = !m_keyCursorDrawn;
    TViewPort::TKeyCursorMark mark;
    mark.Shown = m_keyCursorDrawn;
    mark.Cell = CellRect(column, row);
    // The inset is at least one pixel, even when grid lines are zero pixels wide.
    mark.Inset = std::max(1, Doc().view().GridLinePixelWidth);
    mark.Direction = TypingDirection;
    ViewPort->SetKeyCursorMark(mark);
}

// Each tick toggles the mark at the cell ShowKeyCursor recorded, which makes it blink.
void TMainFm::KeyCursorTimerTimer() { DrawKeyCursor(m_keyCursorDrawnCol, m_keyCursorDrawnRow); }

void TMainFm::ViewPortFocusExit() { VPKeyCursorUpdate(); }

// ---- Keys -------------------------------------------------------------------------------------------

bool TMainFm::ViewKeyEvent(QKeyEvent *event)
{
    // Arrows and Backspace are tried first. Then a single character typed without Ctrl or Alt goes
    // to FormKeyPress. The result tells whether the key was used.
    if (FormKeyDown(event->key()))
        return true;
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return FormKeyPress(text.at(0));
    return false;
}

bool TMainFm::FormKeyDown(int key)
{
    // Keys act only for the typing tools while the view has the focus; otherwise they pass on.
    if (!ViewHasFocus() || (ViewTool != 1 && ViewTool != 2))
        return false;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Up: stepCell(key, KeyCursorCol, KeyCursorRow); break;
    case Qt::Key_Backspace: {
        // Backspace first steps back against the typing direction: left when typing across, up
        // when typing down. Example: at (1,5) across on a 15-column grid it moves to (15,4).
        stepCell(ViewTool == 2 ? Qt::Key_Up : Qt::Key_Left, KeyCursorCol, KeyCursorRow);
        const char code = TRVGetCell(KeyCursorCol, KeyCursorRow);
        // A block or removed cell is not cleared, but the cursor still moved back onto it.
        if (code != TRV_BLOCK && code != TRV_REMOVED) {
            // Part of the typing run: one undo step with the letters typed before it.
            TakeCheckPoint(TCheckPointKind::Typing, QStringLiteral("typing of fixed letters"));
            ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
            SetCellLetter(KeyCursorCol, KeyCursorRow, QChar(TRV_EMPTY));
            SetModified();
            DrawCell(KeyCursorCol, KeyCursorRow);
            UpdateAnswersAtCell(KeyCursorCol, KeyCursorRow);
        }
        break;
    }
    default: return false;
    }
    VPKeyCursorUpdate();
    return true;
}

bool TMainFm::FormKeyPress(QChar key)
{
    if (!ViewHasFocus() || (ViewTool != 1 && ViewTool != 2))
        return false;
    // Only characters of the Windows-1252 set reach the grid.
    bool ok = false;
    // Only the validity flag is used; the converted value is dropped.
    Cp1252::fromChar(key, &ok);
    // A space is accepted besides the alphabet's characters, and it clears the cell.
    if (!ok || (key != QLatin1Char(' ') && !IsAlphabetChar(key)))
        return false;
    const char code = TRVGetCell(KeyCursorCol, KeyCursorRow);
    // On a block or removed cell nothing is written, but the cursor still moves on.
    if (code != TRV_BLOCK && code != TRV_REMOVED) {
        TakeCheckPoint(TCheckPointKind::Typing, QStringLiteral("typing of fixed letters"));
        ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
        QChar letter = key;
        // Only the ASCII lower-case letters are raised; other alphabet characters are stored as
        // typed.
        if (letter >= 'a' && letter <= 'z')
            letter = letter.toUpper();
        SetCellLetter(KeyCursorCol, KeyCursorRow, letter == QLatin1Char(' ') ? QChar(TRV_EMPTY) : letter);
        SetModified();
        DrawCell(KeyCursorCol, KeyCursorRow);
        UpdateAnswersAtCell(KeyCursorCol, KeyCursorRow);
    }
    // The cursor advances in the typing direction, wrapping as stepCell does.
    stepCell(TypingDirection == 2 ? Qt::Key_Down : Qt::Key_Right, KeyCursorCol, KeyCursorRow);
    VPKeyCursorUpdate();
    return true;
}

// ---- Mouse ------------------------------------------------------------------------------------------

bool TMainFm::CellAtPoint(int x, int y, int *column, int *row) const
{
    *column = *row = -1;
    // An empty grid gives false, with column and row left at -1.
    if (Doc().puzzle().Columns < 1 || Doc().puzzle().Rows < 1)
        return false;
    const TPixelRect first = CellPixelRect(1, 1);
    const TPixelRect last = CellPixelRect(Doc().puzzle().Columns, Doc().puzzle().Rows);
    // The right and bottom edges are exclusive, so a point on the last cell's right edge is
    // outside the grid.
    if (x < first.Left || x >= last.Right || y < first.Top || y >= last.Bottom)
        return false;
    // An estimate from the cell size, corrected cell by cell (at most across the whole grid).
    const double cellX = std::max(1e-9, (last.Right - first.Left) / double(Doc().puzzle().Columns));
    const double cellY = std::max(1e-9, (last.Bottom - first.Top) / double(Doc().puzzle().Rows));
    int c = std::clamp(int((x - first.Left) / cellX) + 1, 1, Doc().puzzle().Columns);
    int r = std::clamp(int((y - first.Top) / cellY) + 1, 1, Doc().puzzle().Rows);
    for (int steps = 0; steps < Doc().puzzle().Columns + Doc().puzzle().Rows; ++steps) {
        const TPixelRect cell = CellPixelRect(c, r);
        int dc = x < cell.Left ? -1 : (x >= cell.Right ? 1 : 0);
        int dr = y < cell.Top ? -1 : (y >= cell.Bottom ? 1 : 0);
        if (dc == 0 && dr == 0)
            break;
        c = std::clamp(c + dc, 1, Doc().puzzle().Columns);
        r = std::clamp(r + dr, 1, Doc().puzzle().Rows);
    }
    *column = c;
    *row = r;
    return true;
}

bool TMainFm::PassesCornerRule(int column, int row, const QPoint &at) const
{
    // A drag takes a new cell only away from its corners, so a diagonal drag does not catch
    // the cells beside the corner it passes.
    const TPixelRect cell = CellPixelRect(column, row);
    // m is a third of the cell's smaller side, and the point must be more than m from every
    // corner, counting x and y distance together. Example: in a 30-pixel cell m = 10, and a point
    // 4 right and 5 down from the top-left corner (9) is refused.
    const int m = std::min(cell.Right - cell.Left, cell.Bottom - cell.Top) / 3;
    const int dx1 = at.x() - cell.Left, dx2 = cell.Right - at.x();
    const int dy1 = at.y() - cell.Top, dy2 = cell.Bottom - at.y();
    return dx1 + dy1 > m && dx2 + dy1 > m && dx1 + dy2 > m && dx2 + dy2 > m;
}

void TMainFm::ViewPortMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &at)
{
    // The focus is read before the click takes it, so a click that gives the view the focus only
    // moves the cursor.
    const bool hadFocus = ViewHasFocus();
    ViewPortFocus->setFocus(Qt::MouseFocusReason);
    int c = -1, r = -1;
    const bool overCell = CellAtPoint(at.x(), at.y(), &c, &r);
    const bool gridPage = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    const bool right = button == Qt::RightButton;

    if ((ViewTool == 1 || ViewTool == 2) && overCell) {
        // A click on the key cursor's own cell, with the focus already held, turns the typing
        // direction.
        if (hadFocus && c == KeyCursorCol && r == KeyCursorRow) {
            ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
            TypingDirection = TypingDirection == 1 ? 2 : 1;
            ViewTool = TypingDirection;
            UpdateToolControls();
        } else {
            KeyCursorCol = c;
            KeyCursorRow = r;
        }
        VPKeyCursorUpdate();
        return;
    }
    if (PatternEditSpBtn->isChecked() && gridPage && overCell) {
        TakeCheckPoint(TCheckPointKind::Pattern, QStringLiteral("pattern change"));
        const char code = TRVGetCell(c, r);
        // The right button toggles removed against empty, the left toggles block against empty.
        // The code found at the pressed cell is painted on every cell of the drag.
        if (right)
            m_paintCode = code == TRV_REMOVED ? TRV_EMPTY : TRV_REMOVED;
        else
            m_paintCode = code == TRV_BLOCK ? TRV_EMPTY : TRV_BLOCK;
        // The 'D' opens the stroke that the 'U' at mouse up closes.
        TRVMouseEvent('D');
        TRVSetCell(c, r, m_paintCode);
        SetModified();
        Doc().status().CluesNeedRebuild = true;
        m_pressCol = m_lastCol = c;
        m_pressRow = m_lastRow = r;
        return;
    }
    if (ViewTool == 3 && overCell) {
        m_pressCol = c;
        m_pressRow = r;
        // The press is recorded even on a non-letter cell, so the drag can go on erasing.
        if (isAsciiLetterCell(GetCellLetter(c, r))) {
            TakeCheckPoint(TCheckPointKind::Letters, QStringLiteral("erase letters"));
            SetCellLetter(c, r, QChar(TRV_EMPTY));
            SetModified(); // the erase is an edit of its own and must not be lost at close
            DrawCell(c, r);
            UpdateAnswersAtCell(c, r);
            m_lastCol = c;
            m_lastRow = r;
        }
        return;
    }
    if (ViewTool == 11 && overCell) {
        if (!IsLetterOrOpen(GetCellLetter(c, r)))
            return;
        // The right button rejects the word and the left only erases it; each takes its own
        // checkpoint kind.
        if (right)
            TakeCheckPoint(TCheckPointKind::RejectWord, QStringLiteral("reject word"));
        else
            TakeCheckPoint(TCheckPointKind::Letters, QStringLiteral("erase word"));
        m_pressCol = c;
        m_pressRow = r;
        m_pressShift = modifiers & Qt::ShiftModifier;
        m_pressRight = right;
        m_bandState = 0;
        DrawWordRubberBand(c, r);
        return;
    }
    if (ViewTool == 14) {
        double factor = 1;
        // The left button zooms in by 1.33 while Zoom is below 500, and the right zooms out by
        // 0.75 while it is above 10. Otherwise the factor stays 1, and the click only recentres.
        if (button == Qt::LeftButton && Zoom < 500)
            factor = 1.33;
        else if (right && Zoom > 10)
            factor = 0.75;
        // The page point under the pointer stays where it is.
        double px = 0, py = 0;
        PixelToPage(at.x(), at.y(), &px, &py);
        // Example: a page point at 100 with the centre at 200 and a factor of 1.33 gives a new
        // centre of 100 + 100 / 1.33, about 175.2.
        double x = px + (Doc().view().ViewCenterX - px) / factor;
        double y = py + (Doc().view().ViewCenterY - py) / factor;
        // The centre is kept between 0 and the larger of the paper and the tiled grid with its
        // margins.
        x = std::clamp(x, 0.0,
                       std::max(Doc().settings().PaperWidth,
                                Doc().page().GridTileColumns * PrintableWidth() + PageRightMarginSum()));
        y = std::clamp(y, 0.0,
                       std::max(Doc().settings().PaperHeight,
                                Doc().page().GridTileRows * PrintableHeight() + PageBottomMarginSum()));
        FreeZoom(Zoom * factor, x, y);
        TRVInvalidateDisplay();
        InvalidateView();
        return;
    }
    // With no tool and no pattern editing, a click explains in a balloon how the grid can be
    // edited, shown for 90 seconds.
    if (ViewTool == 0 && !PatternEditSpBtn->isChecked()) {
        QString text = QStringLiteral("This preview area can be used to edit the grid but not the clues.") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("To edit the clues, ") +
                       QStringLiteral("click on the \"Your Words & Clues\" tab ");
        if (!Doc().puzzle().FreeformMode)
            text += QStringLiteral("(or \"Other Clues\" tab) ");
        text += QStringLiteral("at right and make your changes there. ") + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Most people never need to edit the grid manually. ") +
                QStringLiteral("However, if you want direct control of the grid, ") +
                QStringLiteral("use the buttons with arrows pointing ") +
                QStringLiteral("diagonally up and left. ") +
                QStringLiteral("Hold your mouse pointer over each button to read what these tools do.");
        ShowBalloon(text, geometry().left() + 80, 90, geometry().top() + 120);
    }
}

void TMainFm::ViewPortMouseMove(Qt::MouseButtons buttons, const QPoint &at)
{
    UpdateCaption();
    // A move counts as a drag only with a button down after a press recorded a cell.
    if (buttons == Qt::NoButton || m_pressCol < 0)
        return;
    int c = -1, r = -1;
    if (!CellAtPoint(at.x(), at.y(), &c, &r))
        return;
    const bool gridPage = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    if (PatternEditSpBtn->isChecked() && gridPage) {
        // Each new cell that passes the corner rule gets the press's code. No checkpoint is taken
        // here; the one taken at the press covers the stroke.
        if ((c != m_lastCol || r != m_lastRow) && PassesCornerRule(c, r, at)) {
            TRVSetCell(c, r, m_paintCode);
            Doc().status().CluesNeedRebuild = true;
            m_lastCol = c;
            m_lastRow = r;
        }
        return;
    }
    if (ViewTool == 3 && (buttons & Qt::LeftButton)) {
        if ((c != m_lastCol || r != m_lastRow) && PassesCornerRule(c, r, at) &&
            isAsciiLetterCell(GetCellLetter(c, r))) {
            SetCellLetter(c, r, QChar(TRV_EMPTY));
            SetModified();
            DrawCell(c, r);
            UpdateAnswersAtCell(c, r);
            m_lastCol = c;
            m_lastRow = r;
        }
        return;
    }
    if (ViewTool == 11) {
        // 1 means the pointer left the pressed cell along its row and 2 along its column; 0 means
        // the pressed cell itself or a diagonal.
        int state = 0;
        if (r == m_pressRow && c != m_pressCol)
            state = 1;
        else if (c == m_pressCol && r != m_pressRow)
            state = 2;
        if (state != m_bandState) {
            m_bandState = state;
            DrawWordBand(state);
        }
    }
}

void TMainFm::ViewPortMouseUp(Qt::MouseButton, const QPoint &)
{
    const bool gridPage = Doc().view().CurrentPage == Doc().settings().PuzzlePage;
    if (PatternEditSpBtn->isChecked() && m_pressCol >= 0 && gridPage) {
        // The stroke is closed, the slots recounted, and the clues redrawn onto the work bitmap
        // when one exists.
        TRVMouseEvent('U');
        UpdateWordSlotCount();
        m_pressCol = m_pressRow = -1;
        Doc().status().CluesNeedRebuild = true;
        if (!m_workBitmap.isNull()) {
            QPainter canvas(&m_workBitmap);
            VP_DrawAllClues(canvas);
        }
        UpdateThemeFitCount();
        return;
    }
    if (ViewTool == 11 && m_pressCol >= 0) {
        // The band and press frame are cleared before the word is taken.
        ViewPort->SetWordBand(QRect(), 1);
        ViewPort->SetPressFrame(QRect());
        // With state 0 TakeWordAt returns empty and changes nothing, so a press without a drag
        // along a line takes no word.
        const QString word = TakeWordAt(m_pressCol, m_pressRow, m_bandState).toUpper();
        if (m_bandState != 0)
            SetModified();
        // A right-button take appends the word to the reject list once; an empty word or one with
        // '-' is not added. The duplicate check compares whole lines exactly.
        if (m_pressRight && !word.isEmpty() && !word.contains(QLatin1Char('-'))) {
            const QStringList rejected = GlueRejectWordsMemo->toPlainText().split(QLatin1Char('\n'));
            if (!rejected.contains(word))
                GlueRejectWordsMemo->appendPlainText(word);
        }
        m_bandState = 0;
        m_pressCol = m_pressRow = -1;
        return;
    }
    m_pressCol = m_pressRow = -1;
}

// ---- Word band --------------------------------------------------------------------------------------

void TMainFm::DrawWordRubberBand(int column, int row) { ViewPort->SetPressFrame(CellRect(column, row)); }

// Extends from the pressed cell both ways over letter or open cells and bands the union of the two
// end cells.
void TMainFm::DrawWordBand(int direction)
{
    if (direction != 1 && direction != 2) {
        ViewPort->SetWordBand(QRect(), 1);
        return;
    }
    const int dc = direction == 1 ? 1 : 0;
    const int dr = direction == 2 ? 1 : 0;
    int c0 = m_pressCol, r0 = m_pressRow, c1 = m_pressCol, r1 = m_pressRow;
    auto part = [](int c, int r) {
        return c >= 1 && c <= Doc().puzzle().Columns && r >= 1 && r <= Doc().puzzle().Rows &&
               IsLetterOrOpen(GetCellLetter(c, r));
    };
    while (part(c0 - dc, r0 - dr)) {
        c0 -= dc;
        r0 -= dr;
    }
    while (part(c1 + dc, r1 + dr)) {
        c1 += dc;
        r1 += dr;
    }
    ViewPort->SetWordBand(CellRect(c0, r0) | CellRect(c1, r1), Doc().view().GridLinePixelWidth);
}

// Walks back to the start of the run, then reads and empties each cell in order. The letters are
// returned as one word, and an empty string for direction 0.
QString TMainFm::TakeWordAt(int column, int row, int direction)
{
    if (direction != 1 && direction != 2)
        return QString();
    const int dc = direction == 1 ? 1 : 0;
    const int dr = direction == 2 ? 1 : 0;
    auto part = [](int c, int r) {
        return c >= 1 && c <= Doc().puzzle().Columns && r >= 1 && r <= Doc().puzzle().Rows &&
               IsLetterOrOpen(GetCellLetter(c, r));
    };
    int c = column, r = row;
    while (part(c - dc, r - dr)) {
        c -= dc;
        r -= dr;
    }
    QString word;
    for (; part(c, r); c += dc, r += dr) {
        QChar letter = GetCellLetter(c, r);
        // An empty cell is written as its mark character, never as the control code.
        DecodeMarkChar(letter);
        word += letter;
        SetCellLetter(c, r, QChar(TRV_EMPTY));
        DrawCell(c, r);
        UpdateAnswersAtCell(c, r);
    }
    return word;
}

// ---- Help balloon -----------------------------------------------------------------------------------
