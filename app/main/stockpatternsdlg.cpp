// The stock-pattern dialog.
#include "stockpatternsdlg.h"
#include "ui_stockpatternsdlg.h"

#include "document.h"
#include "forms.h"
#include "hintfm.h"
#include "myoverrides.h"
#include "preferences.h"
#include "prompter.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>

// ---- Model ------------------------------------------------------------------------------------

int TStockPatternsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: only the invisible root has rows, so any valid parent has none.
    if (parent.isValid())
        return 0;
    // Rows round up so that a part-filled last row still shows. For instance, if ColumnCount were
    // 3, seven patterns would need (7 + 2) / 3 = 3 rows, and the last row would hold one pattern
    // and two blank cells.
    return static_cast<int>((m_cells.size() + ColumnCount - 1) / ColumnCount);
}

int TStockPatternsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TStockPatternsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Cells fill the table row by row, so i is the flat position of the cell. Positions past the
    // end of m_cells are the blank cells at the end of the last row.
    const int i = index.row() * ColumnCount + index.column();
    const bool filled = i < m_cells.size();
    switch (role) {
    case Qt::DisplayRole: return filled ? m_cells.at(i).Text : QString();
    // Pattern numbers are one-based (i + 1), so 0 can mark a blank cell. The delegate and the
    // dialog's PatternAt rely on this same numbering.
    case PatternRole: return filled ? i + 1 : 0;
    case RowLinesRole: return filled ? m_cells.at(i).RowLines : QStringList();
    default: return {};
    }
}

void TStockPatternsModel::AddPattern(const QString &text, const QStringList &rowLines)
{
    // A new row is needed only when every existing row is full, which includes the very first
    // pattern. The new row's index is the count before the append divided by ColumnCount.
    const bool newRow = m_cells.size() % ColumnCount == 0;
    const int row = static_cast<int>(m_cells.size() / ColumnCount);
    if (newRow)
        beginInsertRows(QModelIndex(), row, row);
    // The append sits between beginInsertRows and endInsertRows so that views see the new row
    // together with its data.
    m_cells.append({text, rowLines});
    if (newRow) {
        endInsertRows();
    } else {
        // Otherwise the row already exists and only a blank cell became filled, so just that cell
        // is refreshed. Its column is the new last index modulo ColumnCount.
        const QModelIndex cell = index(row, static_cast<int>((m_cells.size() - 1) % ColumnCount));
        emit dataChanged(cell, cell);
    }
}

void TStockPatternsModel::Clear()
{
    // A reset tells views that every index they hold is gone, which is needed because whole rows
    // disappear at once.
    beginResetModel();
    m_cells.clear();
    endResetModel();
}

// ---- Miniatures -------------------------------------------------------------------------------

TStockPatternDelegate::TStockPatternDelegate(TStockPatternsDlg *dialog)
    : QStyledItemDelegate(dialog), m_dialog(dialog)
{}

void TStockPatternDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // With no patterns, nothing is painted at all, not even the white background.
    if (m_dialog->NoPatterns())
        return;
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell, Qt::white);
    // A number of 0 marks a blank cell past the last pattern, which gets only the white fill and
    // possibly the frame.
    const int n = index.data(TStockPatternsModel::PatternRole).toInt();
    if (n > 0) {
        const TStockPattern &p = m_dialog->Patterns().Pattern(n);
        const QStringList lines = index.data(TStockPatternsModel::RowLinesRole).toStringList();
        constexpr int px = CellPixels;
        const int w = cell.width();
        // Both offsets are taken from the cell width, so the miniature is centred in a square of
        // that width that starts at the cell's top.
        const int left = cell.left() + (w - px * p.Columns) / 2;
        const int top = cell.top() + (w - px * p.Rows) / 2;
        // Antialiasing is off so that the squares keep hard, pixel-aligned edges.
        painter->setRenderHint(QPainter::Antialiasing, false);
        for (int r = 0; r < p.Rows; ++r) {
            // A pattern may have fewer row lines than rows. A missing row is treated as an empty
            // line, so every square in it is painted red.
            const QString line = r < lines.size() ? lines.at(r) : QString();
            for (int c = 0; c < p.Columns; ++c) {
                const QRect square(left + c * px, top + r * px, px, px);
                // Squares past the end of the row's text are red, which the help text calls
                // missing from the pattern.
                if (c >= line.size()) {
                    painter->fillRect(square, Qt::red);
                    continue;
                }
                const QChar ch = line.at(c);
                // A '*' is a black square, a '-' is an outlined white square, a '~' is left as the
                // white background, and any other character is painted green.
                if (ch == QLatin1Char('*')) {
                    painter->fillRect(square, Qt::black);
                } else if (ch == QLatin1Char('-')) {
                    painter->setPen(Qt::black);
                    painter->setBrush(Qt::white);
                    // The rectangle is shrunk by one pixel at the right and bottom so that the
                    // outline stays within the px square instead of spilling into its neighbour.
                    painter->drawRect(square.adjusted(0, 0, -1, -1));
                } else if (ch != QLatin1Char('~')) {
                    painter->fillRect(square, Qt::green); // fixed letters and characters refused
                }
            }
        }
        // The caption reads, for example, "# 12   15 x 15": the pattern number, then columns by
        // rows. It is drawn 2 pixels below the miniature, one font height tall.
        const QString caption = QStringLiteral("# %1   %2 x %3").arg(n).arg(p.Columns).arg(p.Rows);
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const int captionTop = top + px * p.Rows + 2;
        painter->drawText(QRect(cell.left(), captionTop, w, option.fontMetrics.height()),
                          Qt::AlignHCenter | Qt::AlignTop, caption);
    }
    // The frame follows FrameRow and FrameColumn rather than the view's selection. With the row at
    // -1, as after FormShow, no cell gets a frame.
    if (index.row() == m_dialog->FrameRow() && index.column() == m_dialog->FrameColumn()) {
        // Exclusive-or pen: yellow over the white cell shows blue, over black shows yellow.
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // A 7-pixel pen with an inset of 4 at the top left and 5 at the bottom right keeps the
        // whole frame inside the cell.
        QPen pen(QColor(0xFF, 0xFF, 0x00), 7);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(4, 4, -5, -5));
    }
    // Restoring puts back the composition mode, pen, brush and render hint, so the next cell does
    // not inherit the XOR mode.
    painter->restore();
}

// ---- Dialog -----------------------------------------------------------------------------------

TStockPatternsDlg::TStockPatternsDlg(QWidget *parent, const QString &fileName)
    : QDialog(parent), m_ui(std::make_unique<Ui::TStockPatternsDlg>())
{
    // setupUi must run first, because the widget pointers copied below exist only after it.
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("StockPatternsDlg"));
    PatternsDG = m_ui->PatternsDG;
    StockBrowseCB = m_ui->StockBrowseCB;
    OKBtn = m_ui->OKBtn;
    CancelBtn = m_ui->CancelBtn;
    HelpBtn = m_ui->HelpBtn;

    // Both the model and the delegate have the dialog as their parent, so they are destroyed with
    // it.
    m_model = new TStockPatternsModel(this);
    PatternsDG->setModel(m_model);
    PatternsDG->setItemDelegate(new TStockPatternDelegate(this));
    PatternsDG->horizontalHeader()->hide();
    PatternsDG->verticalHeader()->hide();
    PatternsDG->setShowGrid(true);
    // The view's own selection is off. The chosen cell lives in m_selColumn and m_selRow and is
    // shown only by the delegate's frame.
    PatternsDG->setSelectionMode(QAbstractItemView::NoSelection);
    PatternsDG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PatternsDG->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    PatternsDG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PatternsDG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Key presses reach the view itself, but mouse presses reach its viewport, so both need the
    // filter.
    PatternsDG->installEventFilter(this);
    PatternsDG->viewport()->installEventFilter(this);
    // The double-click ignores the index it is given and uses the cell recorded by the mouse-press
    // filter, which runs first.
    connect(PatternsDG, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { PatternsDGDblClick(); });

    connect(OKBtn, &QPushButton::clicked, this, &TStockPatternsDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TStockPatternsDlg::HelpBtnClick);
    connect(StockBrowseCB, &QCheckBox::clicked, this, &TStockPatternsDlg::StockBrowseCBClick);

    // If the file cannot be read, the model stays empty.
    readPatterns(fileName);
    fitRowHeight();
}

TStockPatternsDlg::~TStockPatternsDlg() = default;

void TStockPatternsDlg::readPatterns(const QString &fileName)
{
    m_model->Clear();
    if (!m_patterns.ParseStockPatFile(fileName))
        return;
    // Patterns are numbered 1 to Count and appended in that order, so model cell i holds pattern i
    // + 1.
    for (int n = 1; n <= m_patterns.Count(); ++n)
        m_model->AddPattern(m_patterns.Pattern(n).Text, m_patterns.Pattern(n).RowLines);
}

void TStockPatternsDlg::fitRowHeight()
{
    // Two rows of miniatures in view; the columns share the width left of the scroll bar.
    const int height = (PatternsDG->viewport()->height() - 3) / 2;
    // For example, a viewport 403 pixels tall gives (403 - 3) / 2 = 200 pixels per row. The max
    // keeps the size at least 1 when the viewport has no real size yet.
    PatternsDG->verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    // The viewport's width already excludes the vertical scroll bar, which is always shown.
    const int width = PatternsDG->viewport()->width() / TStockPatternsModel::ColumnCount;
    PatternsDG->horizontalHeader()->setDefaultSectionSize(std::max(width, 1));
}

void TStockPatternsDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Recomputed on every resize so that two rows stay in view.
    fitRowHeight();
}

void TStockPatternsDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitRowHeight();
    // If FormShow fails, the reject is queued on a zero timer, so the dialog finishes showing
    // before it closes.
    if (!FormShow())
        QTimer::singleShot(0, this, &QDialog::reject);
}

bool TStockPatternsDlg::FormShow()
{
    if (!FailureText().isEmpty()) {
        showInformation(QStringLiteral("No stock patterns are available right now. This is because ") +
                        FailureText());
        return false;
    }
    // A row of -1 means nothing is selected: PatternAt returns 0 for it, and the delegate draws no
    // frame.
    m_selColumn = m_frameColumn = m_mouseColumn = 0;
    m_selRow = m_frameRow = m_mouseRow = -1;
    m_patterns.ResetSession();
    PatternsDG->setFont(QFont(QStringLiteral("Arial")));
    PatternsDG->setFocus();
    // Theme words are set before their lengths are counted, so the count works on the current word
    // list.
    m_patterns.SetThemeWords(ThemeWordsFromWordList());
    m_patterns.CountThemeWordLengths();
    TakeDialogColor(this, Doc().prefs().ColorScheme);
    // Repainted because the frame has just been cleared.
    PatternsDG->viewport()->update();
    return true;
}

int TStockPatternsDlg::PatternAt(int column, int row) const
{
    if (column < 0 || column >= TStockPatternsModel::ColumnCount || row < 0)
        return 0;
    // If ColumnCount were 3, row 2, column 1 would give 2 * 3 + 1 + 1 = 8. Blank cells past Count
    // give 0.
    const int n = row * TStockPatternsModel::ColumnCount + column + 1;
    return n <= m_patterns.Count() ? n : 0;
}

int TStockPatternsDlg::SelectedPattern() const { return PatternAt(m_selColumn, m_selRow); }

bool TStockPatternsDlg::PatternsDGSelectCell(int column, int row)
{
    // A press on a blank cell or outside the grid leaves the selection unchanged and reports
    // false.
    if (NoPatterns() || PatternAt(column, row) == 0)
        return false;
    // The old frame's index is taken before the fields change. With a row of -1 it is invalid and
    // is skipped below.
    const QModelIndex oldFrame = m_model->index(m_frameRow, m_frameColumn);
    m_selColumn = m_frameColumn = column;
    m_selRow = m_frameRow = row;
    const QModelIndex cell = m_model->index(row, column);
    PatternsDG->scrollTo(cell);
    // The old frame goes with a repaint of its cell, the new one comes with its own.
    if (oldFrame.isValid())
        PatternsDG->update(oldFrame);
    PatternsDG->update(cell);
    // When browsing is ticked, each new selection is loaded into the main grid at once.
    if (StockBrowseCB->isChecked())
        loadSelected();
    return true;
}

void TStockPatternsDlg::PatternsDGMouseDown(int column, int row)
{
    // Recorded for the double-click that may follow. Column 0 and row -1 mean the press was
    // outside every cell.
    m_mouseColumn = column;
    m_mouseRow = row;
}

void TStockPatternsDlg::PatternsDGDblClick()
{
    // A double-click on a blank cell or outside the grid does nothing.
    if (!PatternsDGSelectCell(m_mouseColumn, m_mouseRow))
        return;
    OKBtnClick();
}

bool TStockPatternsDlg::PatternsDGKeyDown(int key)
{
    int dc = 0, dr = 0;
    switch (key) {
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_Up: dr = -1; break;
    case Qt::Key_Down: dr = 1; break;
    default: return false;
    }
    // With nothing selected, only Right and Down start a selection, at the first column of the
    // topmost visible row. rowAt returns -1 when there are no rows, so it is clamped to 0, and the
    // selection then fails if that cell is empty.
    if (SelectedPattern() == 0) {
        if (dc > 0 || dr > 0)
            PatternsDGSelectCell(0, std::max(PatternsDG->rowAt(0), 0));
    } else {
        // A step onto an empty cell or off the grid leaves the selection where it is.
        PatternsDGSelectCell(m_selColumn + dc, m_selRow + dr);
    }
    // Arrow keys are consumed even when the selection did not move, so the view's own cursor
    // handling never runs for them.
    return true;
}

bool TStockPatternsDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PatternsDG && event->type() == QEvent::KeyPress) {
        if (PatternsDGKeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (watched == PatternsDG->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex cell = PatternsDG->indexAt(at);
        // The press is recorded before selecting, and it is not consumed, so the view still
        // receives it and can report the double-click.
        PatternsDGMouseDown(cell.isValid() ? cell.column() : 0, cell.isValid() ? cell.row() : -1);
        if (cell.isValid())
            PatternsDGSelectCell(cell.column(), cell.row());
    }
    return QDialog::eventFilter(watched, event);
}

void TStockPatternsDlg::StockBrowseCBClick()
{
    // Ticking the box loads the current selection at once; unticking it does nothing.
    if (StockBrowseCB->isChecked() && SelectedPattern() != 0)
        loadSelected();
}

// With nothing selected, SelectPattern receives 0, and its result decides whether OK closes the
// dialog.
bool TStockPatternsDlg::loadSelected() { return m_patterns.SelectPattern(SelectedPattern()); }

void TStockPatternsDlg::OKBtnClick()
{
    // The dialog closes only if the load succeeded; otherwise it stays open.
    if (loadSelected())
        accept();
}

QString TStockPatternsDlg::HelpText()
{
    return QStringLiteral(
        "The Select Stock Patterns dialog allows you to quickly select a pattern appropriate for "
        "your puzzle. Each picture shows a pattern of black and white squares; its number and "
        "size are written below it. Squares in green hold fixed letters, squares in red are "
        "missing from the pattern.\n\n"
        "Click on a pattern to select it, then press OK (or double-click it) to load it into the "
        "grid. Tick \"Browse patterns on main screen\" to see each pattern you select in the "
        "puzzle grid at once. Cancel puts the grid back as it was before.");
}

void TStockPatternsDlg::HelpBtnClick()
{
    if (!Forms().HintFm)
        return;
    Forms().HintFm->resize(520, Forms().HintFm->height());
    // The balloon is placed at the help button's left edge on screen and 10 pixels above the
    // dialog's frame. The 120 is passed through as it stands.
    Forms().HintFm->ShowBalloon(HelpText(), HelpBtn->mapToGlobal(QPoint(0, 0)).x(), 120,
                                frameGeometry().top() - 10);
}
