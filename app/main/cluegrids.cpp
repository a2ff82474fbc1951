// The clue grids of the other-clues page: columns, selection, keys, mouse, edits and painting,
// and the main window's clue-grid operations.
#include "cluegrids.h"

#include "cluesview.h"
#include "forms.h"
#include "mainfm.h"
#include "mainfm_controls.h"

#include "alphabet.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "doccontrols.h"
#include "docevents.h"
#include "document.h"
#include "filetextguard.h"
#include "hourglass.h"
#include "myoverrides.h"
#include "themeadopt.h"
#include "trv600.h"
#include "wysiwyg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace {

constexpr int kAnswerColumn = 0;
constexpr int kClueColumn = 1;
// Characters the answer column is wide enough for at first: a two-digit number, a blank and
// fifteen letters (the longest answer of a 15 x 15 grid).
constexpr int kDefaultAnswerChars = 18;

// A monospaced font, so answers line up; its size follows the clue editor's text size, or 8 points
// while there is no main window. Bold marks the user's words (paint passes isThemeRow).
QFont answerFont(bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    const TCluesEdit *editor = Forms().MainFm ? Forms().MainFm->ClueEditor : nullptr;
    font.setPointSize(editor ? editor->TextFontSize() : 8);
    font.setBold(bold);
    return font;
}

// The client width a grid has, also while it is hidden (its viewport is then not laid out).
int clientWidth(const QTableView *view)
{
    // A hidden view's viewport has no laid-out width, so the width is taken from
    // maximumViewportSize, less a shown vertical scroll bar.
    if (view->isVisible())
        return view->viewport()->width();
    int width = view->maximumViewportSize().width();
    if (view->verticalScrollBar()->isVisible())
        width -= view->verticalScrollBar()->width();
    return width;
}

// A row is one of the user's words: across and down by their marker, the alternate grid by the
// marker of the row it stands for.
bool isThemeRow(int grid, int row)
{
    const TClueState &clues = Doc().clues();
    // Column 2 of an alternate row names its source as a direction letter and a row number, such
    // as "D12"; any other letter, a target of 0 or a row out of range gives false.
    if (grid == AlternateClueGrid) {
        QChar direction;
        int target = 0;
        ParseAlternateTarget(clues.CluesAlternateSG->Cell(2, row), direction, target);
        TClueGrid *source = direction == QLatin1Char('D')   ? clues.CluesDownSG
                            : direction == QLatin1Char('A') ? clues.CluesAcrossSG
                                                            : nullptr;
        return source && source->ValidRow(target) && target > 0 && source->Row(target).ThemeWord;
    }
    TClueGrid *model = grid == AcrossClueGrid ? clues.CluesAcrossSG : clues.CluesDownSG;
    return model && model->ValidRow(row) && model->Row(row).ThemeWord;
}

} // namespace

// ---- Pure helpers ---------------------------------------------------------------------------------

TClueColumnWidths ClueColumnWidths(int answerWidth, int clientWidth)
{
    // The answer width is kept between 5 and clientWidth - 5 and the clue column takes the rest
    // less 1: 150 in 400 gives 150 and 249, 150 in 100 gives 95 and 4, and 150 in 8 gives 5 and 2.
    TClueColumnWidths widths;
    widths.Answer = std::max(5, std::min(answerWidth, clientWidth - 5));
    widths.Clue = std::max(0, clientWidth - widths.Answer - 1);
    return widths;
}

// "A7" gives 'A' and 7; an empty cell gives a blank and 0; a rest that is not a number gives the
// letter and 0.
void ParseAlternateTarget(const QString &cell, QChar &direction, int &row)
{
    direction = QLatin1Char(' ');
    row = 0;
    if (cell.isEmpty())
        return;
    direction = cell.at(0);
    bool ok = false;
    const int n = cell.mid(1).toInt(&ok);
    row = ok ? n : 0;
}

// Walks upward from row, clipped to the last row, and stops before row 0, so row 0 is never a
// match; 0 means no answer row was found.
int AnswerRowAtOrAbove(const TClueGrid &grid, int row)
{
    // Answer rows carry the row they stand for in column 2; alternates and headings do not.
    for (int r = std::min(row, grid.RowCount() - 1); r >= 1; --r)
        if (!grid.Cell(0, r).trimmed().isEmpty() && !grid.Cell(2, r).isEmpty())
            return r;
    return 0;
}

// ---- Controller -------------------------------------------------------------------------------

TClueGridsController::TClueGridsController(TMainFm *window) : QObject(window), m_window(window)
{
    // Every grid gets the same setup, except that the alternate grid does not start an edit on
    // double-click, since a double-click there adopts the clue (eventFilter).
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid) {
        QTableView *view = View(grid);
        view->setItemDelegate(new TClueGridDelegate(this, grid, view));
        view->setWordWrap(false);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setEditTriggers(grid == AlternateClueGrid
                                  ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                  : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::DoubleClicked);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setMouseTracking(true);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->horizontalHeader()->setMinimumSectionSize(0);
        view->verticalHeader()->setMinimumSectionSize(0);
        // One line of text a row (the text-size preference sets the same when applied).
        view->verticalHeader()->setDefaultSectionSize(QFontInfo(view->font()).pixelSize() + 5);
        // Both the view and its viewport are filtered: key and focus events reach the view, mouse
        // events the viewport.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // Any scrolling goes through CluesAnySGTopLeftChanged, which undoes sideways scrolling and
        // updates the heading.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, window,
                &TMainFm::CluesAnySGTopLeftChanged);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, window,
                &TMainFm::CluesAnySGTopLeftChanged);
    }
}

QTableView *TClueGridsController::View(int grid) const
{
    switch (grid) {
    case AcrossClueGrid: return m_window->CluesAcrossSG;
    case DownClueGrid: return m_window->CluesDownSG;
    case AlternateClueGrid: return m_window->CluesAlternateSG;
    default: return nullptr;
    }
}

TClueGrid *TClueGridsController::Model(int grid) const
{
    const TClueState &clues = Doc().clues();
    switch (grid) {
    case AcrossClueGrid: return clues.CluesAcrossSG;
    case DownClueGrid: return clues.CluesDownSG;
    case AlternateClueGrid: return clues.CluesAlternateSG;
    default: return nullptr;
    }
}

// Maps a view or its viewport back to its grid number; anything else gives NoClueGrid.
int TClueGridsController::GridOf(const QObject *object) const
{
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid) {
        const QTableView *view = View(grid);
        if (view && (object == view || object == view->viewport()))
            return grid;
    }
    return NoClueGrid;
}

// All three grids share one answer width, so it is fitted to the narrowest of them.
int TClueGridsController::NarrowestClientWidth() const
{
    int narrowest = INT_MAX;
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid)
        narrowest = std::min(narrowest, clientWidth(View(grid)));
    return narrowest;
}

void TClueGridsController::FitColumns()
{
    // The static guard returns at once when FitColumns is reached again while it is still running.
    static bool fitting = false;
    if (fitting)
        return;
    fitting = true;
    // The first call sizes the answer column for kDefaultAnswerChars bold 'W's plus 4 pixels;
    // later calls keep the width the user dragged to.
    if (AnswerColumnWidth <= 0)
        AnswerColumnWidth =
            QFontMetrics(answerFont(true)).horizontalAdvance(QString(kDefaultAnswerChars, 'W')) + 4;
    const int narrowest = NarrowestClientWidth();
    // The same clamped answer width goes to all three grids; each clue column then fills its own
    // grid's width.
    const int answer = ClueColumnWidths(AnswerColumnWidth, narrowest).Answer;
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid) {
        QTableView *view = View(grid);
        // A view without a model is skipped; AttachModels fits the columns again once it has one.
        if (!view->model())
            continue;
        // Only the answer and the clue show; the link column and the clue flow's are hidden.
        for (int column = 2; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                view->setColumnHidden(column, true);
        view->setColumnWidth(kAnswerColumn, answer);
        view->setColumnWidth(kClueColumn, ClueColumnWidths(answer, clientWidth(view)).Clue);
    }
    fitting = false;
}

// Rows whose Height is 0 in the model are hidden; this is applied again after each model reset.
void TClueGridsController::ApplyRowHeights(int grid)
{
    QTableView *view = View(grid);
    TClueGrid *model = Model(grid);
    // Works only when the view shows the model this controller has for that grid; a view showing
    // another model is left alone.
    if (!view || !model || view->model() != model)
        return;
    for (int r = 0; r < model->RowCount(); ++r) {
        const bool hide = model->Row(r).Height == 0;
        if (view->isRowHidden(r) != hide)
            view->setRowHidden(r, hide);
    }
}

// Connects each model once, when first seen; m_models remembers the model per grid, so a replacing
// model is connected too, and clearing the entry on destruction lets a new model at the same
// address be connected.
void TClueGridsController::AttachModels()
{
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid) {
        if (!qobject_cast<QTableView *>(View(grid)))
            continue;
        QAbstractItemModel *model = View(grid)->model();
        if (!model || model == m_models[grid])
            continue;
        m_models[grid] = model;
        // After the view's own handling of a reset, which forgets hidden rows and columns.
        connect(model, &QAbstractItemModel::modelReset, this, [this, grid] {
            ApplyRowHeights(grid);
            FitColumns();
        });
        connect(model, &QObject::destroyed, this, [this, grid] { m_models[grid] = nullptr; });
        ApplyRowHeights(grid);
        FitColumns();
    }
}

void TClueGridsController::Repaint()
{
    for (int grid = AcrossClueGrid; grid <= AlternateClueGrid; ++grid)
        View(grid)->viewport()->update();
}

// SelectionSource is 2 for the mouse and 1 for the keyboard. All grids are repainted, since the
// grid that lost the highlight must redraw as well.
void TClueGridsController::select(int grid, int row, bool fromMouse)
{
    ActiveGrid = grid;
    EnteredRow = row;
    SelectionSource = fromMouse ? 2 : 1;
    SelectedClueRow = row;
    Repaint();
    m_window->UpdateThemeAdoptEnables();
}

// Only the answer and clue columns of rows 1 and up can be selected, and not while the pointer is
// on the divider, which is for dragging. True only for the clue column, telling the caller to let
// the view go on; the answer column is handled here alone.
bool TClueGridsController::SelectCell(int grid, int column, int row, bool fromMouse)
{
    QTableView *view = View(grid);
    if (!view || column < kAnswerColumn || column > kClueColumn || row < 1)
        return false;
    if (view->viewport()->cursor().shape() == Qt::SplitHCursor)
        return false;
    AnswerColumnMode = column == kAnswerColumn;
    select(grid, row, fromMouse);
    return !AnswerColumnMode;
}

// Moves the answer-column highlight without changing the view's current cell; the row is clamped
// to 1..RowCount - 1, so Up on row 1 stays on row 1.
void TClueGridsController::moveHighlight(int grid, int row)
{
    QTableView *view = View(grid);
    TClueGrid *model = Model(grid);
    row = std::clamp(row, 1, std::max(1, model->RowCount() - 1));
    SelectedClueRow = row;
    view->scrollTo(model->index(row, kAnswerColumn));
    Repaint();
    m_window->UpdateThemeAdoptEnables();
}

void TClueGridsController::EnterPressed(int grid)
{
    QTableView *view = View(grid);
    TClueGrid *model = Model(grid);
    if (!view || !model)
        return;
    // The highlighted row when there is one, otherwise the view's current row.
    const int row = SelectedClueRow > 0 ? SelectedClueRow : view->currentIndex().row();
    // In the alternate grid Enter adopts the alternate clue instead of moving down.
    if (grid == AlternateClueGrid) {
        if (row > 0)
            m_window->AdoptAlternateClue(row);
        return;
    }
    // Moves to the next row but not past the last: with rows 1..4, Enter on row 4 selects row 4
    // again. A grid with only row 0 gives 0 and nothing happens.
    const int next = std::min(std::max(row, 0) + 1, model->RowCount() - 1);
    if (next < 1)
        return;
    AnswerColumnMode = false;
    view->setCurrentIndex(model->index(next, kClueColumn));
    select(grid, next, false);
}

// True when the key was handled here and the view must not see it.
bool TClueGridsController::KeyDown(int grid, int key, const QString &text)
{
    QTableView *view = View(grid);
    TClueGrid *model = Model(grid);
    if (!view || !model)
        return false;
    const bool typed = !text.isEmpty() && text.at(0).isPrint();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Marks the document only for across and down; in the alternate grid Enter adopts, and
        // RefreshClueRow marks it.
        if (grid != AlternateClueGrid)
            m_window->SetModified();
        EnterPressed(grid);
        return true;
    }
    // In answer-column mode Up and Down move the highlight and Right enters the clue cell of the
    // highlighted row.
    if (AnswerColumnMode && ActiveGrid == grid) {
        switch (key) {
        case Qt::Key_Up: moveHighlight(grid, SelectedClueRow - 1); return true;
        case Qt::Key_Down: moveHighlight(grid, SelectedClueRow + 1); return true;
        case Qt::Key_Right:
            AnswerColumnMode = false;
            view->setCurrentIndex(model->index(SelectedClueRow, kClueColumn));
            select(grid, SelectedClueRow, false);
            return true;
        default: break;
        }
        // Falls through to false so the view still gets the key and starts editing the clue cell
        // with it (AnyKeyPressed).
        if (typed && grid != AlternateClueGrid) {
            // Typing in the answer column types into the clue; the grid starts the edit.
            AnswerColumnMode = false;
            view->setCurrentIndex(model->index(SelectedClueRow, kClueColumn));
            select(grid, SelectedClueRow, false);
            m_window->SetModified();
        }
        return false;
    }
    const QModelIndex current = view->currentIndex();
    // Left or Home in a clue cell switches to answer-column mode on that row instead of moving the
    // view's cursor.
    if ((key == Qt::Key_Left || key == Qt::Key_Home) && current.isValid() &&
        current.column() == kClueColumn) {
        SelectCell(grid, kAnswerColumn, current.row(), false);
        return true;
    }
    if (typed && grid != AlternateClueGrid)
        m_window->SetModified();
    return false;
}

// Called by the delegate when an edit is committed; text equal to the stored cell is ignored, so
// nothing is marked modified.
void TClueGridsController::ClueEdited(int grid, int row, const QString &text)
{
    TClueGrid *model = Model(grid);
    if (!model || !model->ValidRow(row) || row < 1)
        return;
    // An alternate row's text is stored there; when the row has an answer in column 0,
    // RefreshClueRow copies it on to the across or down row it names.
    if (grid == AlternateClueGrid) {
        if (model->Cell(kClueColumn, row) == text)
            return;
        model->SetCell(kClueColumn, row, text);
        // An alternate stays where it is until adopted; an answer row's own clue goes back.
        const QString key = model->Cell(kAnswerColumn, row);
        if (!key.isEmpty() && key != QLatin1String(" "))
            m_window->RefreshClueRow(row);
        return;
    }
    // An empty clue is stored as a single blank, so emptying a blank clue counts as no change.
    const QString clue = text.isEmpty() ? QStringLiteral(" ") : text;
    if (model->Cell(kClueColumn, row) == clue)
        return;
    model->SetCell(kClueColumn, row, clue);
    // The clue is also stored for its answer and noted, and ClueChanged tells the document's
    // listeners which row changed.
    StoreClueForAnswer(model->Cell(kAnswerColumn, row), clue);
    NoteClueCellEdit(clue);
    emit TDocumentEvents::Instance().ClueChanged(model, row);
    m_window->SetModified();
}

bool TClueGridsController::NearDivider(int grid, const QPoint &at) const
{
    const QTableView *view = View(grid);
    if (!view)
        return false;
    const int divider = view->columnViewportPosition(kAnswerColumn) + view->columnWidth(kAnswerColumn);
    // Near means within 2 pixels either side of the answer column's right edge.
    return std::abs(at.x() - divider) <= 2;
}

void TClueGridsController::MouseDown(int grid, const QPoint &at, Qt::MouseButton button)
{
    PressPos = at;
    // A left press near the divider starts a drag; eventFilter then swallows the moves and the
    // release.
    if (button == Qt::LeftButton && NearDivider(grid, at))
        Dragging = true;
}

void TClueGridsController::MouseMove(int grid, const QPoint &at)
{
    QTableView *view = View(grid);
    if (Dragging) {
        const int narrowest = NarrowestClientWidth();
        // The new answer width is the pointer's distance from the column's left edge, kept within
        // 5..narrowest - 5 so the clue column stays visible in every grid. Only this grid follows
        // during the drag.
        const int answer =
            std::max(5, std::min(at.x() - view->columnViewportPosition(kAnswerColumn), narrowest - 5));
        view->setColumnWidth(kAnswerColumn, answer);
        view->setColumnWidth(kClueColumn, std::max(0, clientWidth(view) - answer - 1));
        AnswerColumnWidth = answer;
        return;
    }
    if (NearDivider(grid, at))
        view->viewport()->setCursor(Qt::SplitHCursor);
    else
        view->viewport()->unsetCursor();
}

void TClueGridsController::MouseUp(int)
{
    if (!Dragging)
        return;
    // On release FitColumns applies the dragged AnswerColumnWidth to all three grids.
    Dragging = false;
    FitColumns();
}

bool TClueGridsController::eventFilter(QObject *watched, QEvent *event)
{
    const int grid = GridOf(watched);
    if (grid == NoClueGrid)
        return false;
    QTableView *view = View(grid);
    // A grid being destroyed (its own part already gone) still sends events.
    if (!qobject_cast<QTableView *>(view))
        return false;
    // Run on every event, so a model set after construction is connected on the next event.
    AttachModels();
    const bool onViewport = watched == view->viewport();
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize: FitColumns(); break;
    case QEvent::MouseButtonPress: {
        if (!onViewport)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        MouseDown(grid, at, mouse->button());
        // A press that starts a divider drag is swallowed so the view does not select a cell.
        if (Dragging)
            return true;
        const QModelIndex index = view->indexAt(at);
        // A left press below the cells goes on to the view; other buttons there are swallowed.
        if (!index.isValid())
            return mouse->button() != Qt::LeftButton;
        if (mouse->button() == Qt::RightButton) {
            // The pop-up acts on the row under the pointer.
            AnswerColumnMode = false;
            // Selects the clue cell of the row under the pointer before the pop-up, so its actions
            // work on that row.
            view->setCurrentIndex(index.sibling(index.row(), kClueColumn));
            select(grid, index.row(), true);
            m_window->ClueGridPopup->popup(mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() != Qt::LeftButton)
            return true;
        // Answer-column presses are swallowed after focusing the view, so the view neither selects
        // nor edits that cell; clue-column presses go on to the view.
        if (!SelectCell(grid, index.column(), index.row(), true)) {
            view->setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (!onViewport)
            break;
        MouseMove(grid, static_cast<QMouseEvent *>(event)->position().toPoint());
        if (Dragging)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (onViewport && Dragging) {
            MouseUp(grid);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick: {
        if (!onViewport)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // A double-click is swallowed except on the clue column; in the alternate grid it adopts
        // instead of editing.
        if (!index.isValid() || index.column() != kClueColumn)
            return true;
        if (grid == AlternateClueGrid) {
            m_window->CluesAlternateSGDblClick();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        // Keys reach the view itself, not its viewport.
        if (onViewport)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        return KeyDown(grid, key->key(), key->text());
    }
    case QEvent::KeyRelease:
        // After a key has moved the view's cursor, the selection follows the current row, except
        // in answer-column mode, which moves its own highlight.
        if (!onViewport && !AnswerColumnMode) {
            const QModelIndex current = view->currentIndex();
            if (current.isValid() && current.row() >= 1 &&
                (ActiveGrid != grid || SelectedClueRow != current.row()))
                select(grid, current.row(), false);
        }
        break;
    case QEvent::FocusIn:
        if (!onViewport) {
            const QModelIndex current = view->currentIndex();
            // Focus selects the current row only when another grid was active, so regaining focus
            // does not undo answer-column mode.
            if (ActiveGrid != grid && !AnswerColumnMode && current.isValid() && current.row() >= 1)
                select(grid, current.row(), false);
            Repaint();
        }
        break;
    case QEvent::FocusOut:
        if (!onViewport) {
            // Stored one lower than the grid number, the numbering GetSelectedClueRow also uses.
            GridLeftLast = grid - 1;
            Repaint();
        }
        break;
    default: break;
    }
    return false;
}

// ---- Delegate ---------------------------------------------------------------------------------------

TClueGridDelegate::TClueGridDelegate(TClueGridsController *controller, int grid, QObject *parent)
    : QStyledItemDelegate(parent), m_controller(controller), m_grid(grid),
      m_fileText(std::make_shared<TFileTextField>(QStringLiteral("clues")))
{}

void TClueGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // Without a controller the default painting is used.
    if (!m_controller) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int row = index.row();
    const int column = index.column();
    const TClueGridsController &c = *m_controller;
    const QTableView *view = c.View(m_grid);
    TClueGrid *model = c.Model(m_grid);
    // The answer-column highlight shows only in the focused grid that owns it.
    const bool rowHighlighted =
        c.AnswerColumnMode && c.ActiveGrid == m_grid && c.SelectedClueRow == row && view && view->hasFocus();

    // The alternate grid's heading of the down clues: the page's "ACROSS" label font on the
    // page colour.
    if (m_grid == AlternateClueGrid && row == Doc().clues().AlternateDownRow &&
        Doc().clues().AlternateDownRow > 0) {
        // The heading row is painted whole here; its clue column stays empty.
        painter->fillRect(option.rect, Forms().MainFm->tsOtherClues->palette().color(QPalette::Window));
        if (column == kAnswerColumn) {
            painter->setFont(Forms().MainFm->AcrossLbl->font());
            painter->setPen(Forms().MainFm->AcrossLbl->palette().color(QPalette::WindowText));
            painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              index.data().toString());
        }
        return;
    }

    // The answer column is painted by hand, so its highlight follows AnswerColumnMode rather than
    // the view's selection.
    if (column == kAnswerColumn) {
        const bool selected = rowHighlighted;
        painter->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight)
                                                : option.palette.color(QPalette::Base));
        painter->setFont(answerFont(isThemeRow(m_grid, row)));
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
        return;
    }

    QStyleOptionViewItem opt(option);
    // In the clue column the highlighted row is drawn as selected by the style.
    if (rowHighlighted)
        opt.state |= QStyle::State_Selected;
    if (m_grid == AlternateClueGrid && model) {
        // The answers' own clues in the text colour, the alternates below them in teal (made to
        // stand out from the field's colour).
        const bool answerRow = !ExtractLetterRun(model->Cell(kAnswerColumn, row)).isEmpty();
        if (!answerRow)
            opt.palette.setColor(QPalette::Text,
                                 ReadableOn(opt.palette.color(QPalette::Base), QColor(0x00, 0x80, 0x80)));
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

QWidget *TClueGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // Only the clue column is editable; returning null refuses an editor for any other column.
    if (index.column() != kClueColumn)
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The clue goes into the puzzle file: what it cannot hold is not taken, with a word.
    GuardFileText(qobject_cast<QLineEdit *>(editor), m_fileText);
    return editor;
}

// The model is not written directly; ClueEdited stores the text and raises the document's signals.
void TClueGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_controller)
        m_controller->ClueEdited(m_grid, index.row(), line->text());
}

bool TClueGridDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(editor);
        // Enter commits and closes the editor, then moves on as Enter does in the grid, and is
        // swallowed so the view does not handle it again.
        if (widget && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::NoHint);
            if (m_controller)
                m_controller->EnterPressed(m_grid);
            return true;
        }
        // Any key with text in an across or down editor marks the document modified.
        if (m_grid != AlternateClueGrid && !key->text().isEmpty() && Forms().MainFm)
            Forms().MainFm->SetModified();
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ---- The main window's clue-grid operations ----------------------------------------------------

void TMainFm::FitClueColumns()
{
    // Does nothing until the controller exists.
    if (!ClueGrids)
        return;
    ClueGrids->AttachModels();
    ClueGrids->FitColumns();
}

// Gives grid 0 for across or 1 for down and the row; for the alternate grid, the across or down
// row its column 2 names. False when nothing is selected or that row names neither.
bool TMainFm::GetSelectedClueRow(int &grid, int &row) const
{
    grid = -1;
    row = 0;
    if (!ClueGrids)
        return false;
    switch (ClueGrids->ActiveGrid) {
    case AcrossClueGrid:
    case DownClueGrid:
        grid = ClueGrids->ActiveGrid - 1;
        row = ClueGrids->SelectedClueRow;
        break;
    case AlternateClueGrid: {
        QChar direction;
        AlternateRowTarget(ClueGrids->SelectedClueRow, direction, row);
        if (direction == QLatin1Char('A'))
            grid = 0;
        else if (direction == QLatin1Char('D'))
            grid = 1;
        else
            row = 0;
        break;
    }
    default: return false;
    }
    return row > 0;
}

void TMainFm::AlternateRowTarget(int alternateRow, QChar &direction, int &row) const
{
    ParseAlternateTarget(
        Doc().clues().CluesAlternateSG ? Doc().clues().CluesAlternateSG->Cell(2, alternateRow) : QString(),
        direction, row);
}

// Adopt is offered for a row that is not a user's word whose key has an entry word and an answer
// without an empty square; unadopt only for a user's word. Both are off when no row is selected.
void TMainFm::UpdateThemeAdoptEnables()
{
    bool adopt = false;
    bool unadopt = false;
    int grid = -1;
    int row = 0;
    if (GetSelectedClueRow(grid, row)) {
        TClueGrid *model = grid == 0 ? Doc().clues().CluesAcrossSG : Doc().clues().CluesDownSG;
        if (model && model->ValidRow(row)) {
            const QString key = model->Cell(0, row);
            if (model->Row(row).ThemeWord)
                unadopt = true;
            else
                adopt = !ExtractEntryWord(key).isEmpty() && !AnswerOfKey(key).contains(QChar(TRV_EMPTY));
        }
    }
    // An enabled link is bold, underlined and link-coloured with a pointing hand; a disabled one
    // is bold only.
    auto show = [](QLabel *link, bool enabled) {
        if (!link)
            return;
        link->setEnabled(enabled);
        QFont font = link->font();
        font.setBold(true);
        font.setUnderline(enabled);
        link->setFont(font);
        link->setForegroundRole(enabled ? QPalette::Link : QPalette::WindowText);
        if (enabled)
            link->setCursor(Qt::PointingHandCursor);
        else
            link->unsetCursor();
    };
    show(CluesAdoptLnk, adopt);
    show(CluesUnadoptLnk, unadopt);
    if (pumAdopt)
        pumAdopt->setEnabled(adopt);
    if (pumUnadopt)
        pumUnadopt->setEnabled(unadopt);
}

void TMainFm::AdoptAlternateClue(int alternateRow)
{
    TClueGrid *alternates = Doc().clues().CluesAlternateSG;
    if (!alternates || !alternates->ValidRow(alternateRow) || alternateRow < 1)
        return;
    // The alternate's text becomes the clue of the nearest answer row at or above it, then
    // RefreshClueRow copies it to the across or down row.
    const int answerRow = AnswerRowAtOrAbove(*alternates, alternateRow);
    if (answerRow < 1)
        return;
    alternates->SetCell(1, answerRow, alternates->Cell(1, alternateRow));
    RefreshClueRow(answerRow);
}

// Copies an alternate row's clue to the across or down row its column 2 names, stores it for that
// answer and raises ClueChanged; a row naming neither is ignored.
void TMainFm::RefreshClueRow(int alternateRow)
{
    const TClueState &clues = Doc().clues();
    QChar direction;
    int row = 0;
    AlternateRowTarget(alternateRow, direction, row);
    TClueGrid *target = direction == QLatin1Char('A')   ? clues.CluesAcrossSG
                        : direction == QLatin1Char('D') ? clues.CluesDownSG
                                                        : nullptr;
    if (!target || row < 1 || !target->ValidRow(row))
        return;
    const QString clue = clues.CluesAlternateSG->Cell(1, alternateRow);
    target->SetCell(1, row, clue);
    StoreClueForAnswer(target->Cell(0, row), clue);
    emit TDocumentEvents::Instance().ClueChanged(target, row);
    SetModified();
}

void TMainFm::AssignStockCluesNow()
{
    THourglass busy;
    AssignStockClues(false);
    // The last row holds the highest number, read from the digits of its key; a grid with only row
    // 0 counts 0.
    auto lastNumber = [](const TClueGrid *grid) {
        if (!grid || grid->RowCount() < 2)
            return 0;
        return ExtractDigitRun(grid->Cell(0, grid->RowCount() - 1)).toInt();
    };
    const int highest =
        std::max(lastNumber(Doc().clues().CluesAcrossSG), lastNumber(Doc().clues().CluesDownSG));
    // 1 digit up to 9, 2 up to 99, 3 beyond: 12 across and 24 down give 2. The whole flow is then
    // rebuilt, since every clue may have changed.
    Doc().clues().ClueNumberDigits = highest <= 9 ? 1 : (highest < 100 ? 2 : 3);
    ClueFlow_InvalidateAll();
    ClueFlow_EstablishAll();
    InvalidateView();
}

void TMainFm::CluesShowAlternatesCBClick()
{
    Doc().controls().ShowAlternates = CluesShowAlternatesCB->isChecked();
    ToggleAlternateCluesView();
}

void TMainFm::mCluesShowAltClick()
{
    // Switches to notebook page 3 first, so the toggled grids are on show.
    ShowNotebookPage(3);
    CluesShowAlternatesCB->setChecked(!CluesShowAlternatesCB->isChecked());
    // setChecked does not emit clicked, so the handler is called directly.
    CluesShowAlternatesCBClick();
}

void TMainFm::ShowAlternateGrid()
{
    // The alternate grid takes the place of across and down: showing one hides the other and its
    // labels.
    const bool on = Doc().controls().ShowAlternates;
    CluesAlternateSG->setVisible(on);
    CluesAlternateSG->setEnabled(on);
    AltLbl->setVisible(on);
    CluesAcrossSG->setVisible(!on);
    CluesDownSG->setVisible(!on);
    DownLbl->setVisible(!on);
    CluesPageExplanationLbl->setVisible(!on);
    mainfm::setCheckedQuietly(CluesShowAlternatesCB, on);
    if (mCluesShowAlt)
        mCluesShowAlt->setChecked(on);
    // Columns are fitted after the panels are rearranged, then the heading is updated.
    ArrangePanels();
    FitClueColumns();
    CluesAnySGTopLeftChanged();
}

void TMainFm::CluesAdoptLnkClick()
{
    if (CluesAdoptLnk->isEnabled())
        AdoptThemeWord();
}

void TMainFm::CluesUnadoptLnkClick()
{
    if (CluesUnadoptLnk->isEnabled())
        UnadoptThemeWord();
}

void TMainFm::pumAdoptClick() { AdoptThemeWord(); }

void TMainFm::pumUnadoptClick() { UnadoptThemeWord(); }

void TMainFm::CluesAlternateSGDblClick()
{
    // Adopts only while the alternate grid is active and a row is selected.
    if (ClueGrids && ClueGrids->ActiveGrid == AlternateClueGrid && ClueGrids->SelectedClueRow > 0)
        AdoptAlternateClue(ClueGrids->SelectedClueRow);
}

void TMainFm::CluesAnySGTopLeftChanged()
{
    // Sideways scrolling goes back to column 0 unless the grids were given both scroll bars.
    const bool bothBars = CluesAcrossSG->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
                          CluesAcrossSG->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    if (!bothBars)
        for (QTableView *view : {CluesAcrossSG, CluesDownSG, CluesAlternateSG})
            if (view->horizontalScrollBar()->value() != 0)
                view->horizontalScrollBar()->setValue(0);
    QString heading = QStringLiteral("ACROSS");
    // When the alternate grid shows and its top visible row is below its down heading row, the
    // fixed heading reads "DOWN": with AlternateDownRow 20, top row 21 gives DOWN, while top row
    // 20 keeps ACROSS since the heading row itself is in view.
    if (Doc().controls().ShowAlternates && !CluesAlternateSG->isHidden() &&
        Doc().clues().AlternateDownRow > 0 && CluesAlternateSG->rowAt(0) > Doc().clues().AlternateDownRow)
        heading = QStringLiteral("DOWN");
    AcrossLbl->setText(heading);
}
