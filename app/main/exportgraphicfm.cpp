/*
 * Lets the user pick one page and the parts of it to export (title, grid or solution, clues, word
 * bank), shows a live preview, and writes the result to a metafile or the clipboard. Showing the
 * dialog runs FormShow, which rebuilds the page list when the page count has changed and then sets
 * which boxes are enabled for the selected page. A change of page, or a click on any box, repaints
 * the preview. Flags turns the enabled and ticked boxes into part flags, and the same page and
 * flags feed the preview, the clipboard copy and the file export. Both export buttons first pass
 * NothingSelected, which tests whether the parts' bounds are empty.
 */
#include "exportgraphicfm.h"

#include "ascanvas.h"
#include "doccontrols.h"
#include "document.h"
#include "filefolders.h"
#include "forms.h"
#include "hintfm.h"
#include "layoutsettings.h"
#include "myoverrides.h"
#include "pagemetrics.h"
#include "pageparts.h"
#include "pagerules.h"
#include "paintbox.h"
#include "preferences.h"
#include "prompter.h"
#include "texthelpers.h"
#include "ui_exportgraphicfm.h"
#include "uidialogs.h"
#include "wysiwyg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Shown by NothingSelected when the selected page and flags give empty bounds, which can happen
// even when boxes are ticked.
constexpr QLatin1StringView kNothingSelected{
    "Please indicate what you want to export by clicking on at least one of the checkboxes."};

} // namespace

// Copies the generated widget pointers into public members so other code can reach them, and puts
// a TPaintBox into PreviewHolder through a zero-margin grid layout, painted by
// ExportPreviewPBPaint.
TExportGraphicFm::TExportGraphicFm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TExportGraphicFm>())
{
    m_ui->setupUi(this);
    ExportPageCmBx = m_ui->ExportPageCmBx;
    IncludeTitleCB = m_ui->IncludeTitleCB;
    IncludeGridCB = m_ui->IncludeGridCB;
    IncludeCluesCB = m_ui->IncludeCluesCB;
    IncludeWordbankCB = m_ui->IncludeWordbankCB;
    ExportSaveBtn = m_ui->ExportSaveBtn;
    CopyToClipboardBtn = m_ui->CopyToClipboardBtn;
    ExplainHowToUseEmfLnk = m_ui->ExplainHowToUseEmfLnk;
    ExportPreviewPB = new TPaintBox(m_ui->PreviewHolder, QStringLiteral("ExportPreviewPB"));
    auto *holder = new QGridLayout(m_ui->PreviewHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(ExportPreviewPB, 0, 0);
    ExportPreviewPB->OnPaint = [this](QPainter &painter) { ExportPreviewPBPaint(painter); };
    ExplainHowToUseEmfLnk->setForegroundRole(QPalette::Link);
    ExplainHowToUseEmfLnk->setCursor(Qt::PointingHandCursor);
    // The link is a QLabel, so eventFilter turns a left-button release on it into the click.
    ExplainHowToUseEmfLnk->installEventFilter(this);
    setModal(false);

    connect(ExportPageCmBx, &QComboBox::currentIndexChanged, this, &TExportGraphicFm::ExportPageCmBxChange);
    // The grid, clues and word bank boxes only repaint; the title box has its own handler, which
    // may also show the empty-title balloon.
    for (QCheckBox *box : {IncludeGridCB, IncludeCluesCB, IncludeWordbankCB})
        connect(box, &QCheckBox::clicked, this, &TExportGraphicFm::AnyBoxClick);
    connect(IncludeTitleCB, &QCheckBox::clicked, this, &TExportGraphicFm::IncludeTitleCBClick);
    connect(ExportSaveBtn, &QPushButton::clicked, this, &TExportGraphicFm::ExportSaveBtnClick);
    connect(CopyToClipboardBtn, &QPushButton::clicked, this, &TExportGraphicFm::CopyToClipboardBtnClick);
    // Registers only when no export graphic form is registered yet, and the destructor clears the
    // pointer only if it is still this form, so a second instance never displaces or unregisters
    // the first.
    if (!Forms().ExportGraphicFm)
        Forms().ExportGraphicFm = this;
}

TExportGraphicFm::~TExportGraphicFm()
{
    if (Forms().ExportGraphicFm == this)
        Forms().ExportGraphicFm = nullptr;
}

void TExportGraphicFm::showEvent(QShowEvent *event)
{
    // Runs before the base handler, so the colours, page list and boxes are current when the
    // dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

bool TExportGraphicFm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ExplainHowToUseEmfLnk && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ExplainHowToUseEmfLnkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TExportGraphicFm::FormShow()
{
    TakeDialogColor(this, Doc().prefs().ColorScheme);
    RefreshPages();
}

// Clamped to at least 1: with an empty list currentIndex is -1, which would otherwise give page 0.
int TExportGraphicFm::SelectedPage() const { return std::max(1, ExportPageCmBx->currentIndex() + 1); }

void TExportGraphicFm::RefreshPages()
{
    // The list is rebuilt only when its length differs from the page count, so a plain reshow
    // keeps the user's choice.
    if (ExportPageCmBx->count() != Doc().page().PageCount) {
        // Rebuilt only when the count changes, and quietly: the list's own change signal would
        // otherwise come back here.
        const QSignalBlocker quiet(ExportPageCmBx);
        const int previous = ExportPageCmBx->currentIndex() + 1;
        // wasLast keeps the last page selected as pages are added. Example: 3 pages with page 3
        // selected, count now 4, so page 4 is selected. Otherwise the old page is clamped to
        // 1..PageCount-1: page 2 of 4, count now 5, stays on page 2. An empty list gives previous
        // 0, which clamps to 1.
        const bool wasLast = previous > 0 && previous == ExportPageCmBx->count();
        ExportPageCmBx->clear();
        for (int n = 1; n <= Doc().page().PageCount; ++n) {
            QString caption = QStringLiteral("Page %1").arg(n);
            // The puzzle page is tested first, so a page that is both the puzzle and the solution
            // page is captioned only "(Puzzle)".
            if (n == Doc().settings().PuzzlePage)
                caption += QStringLiteral(" (Puzzle)");
            else if (n == Doc().page().SolutionPage)
                caption += QStringLiteral(" (Solution)");
            ExportPageCmBx->addItem(caption);
        }
        const int page = wasLast ? Doc().page().PageCount
                                 : std::clamp(previous, 1, std::max(1, Doc().page().PageCount - 1));
        ExportPageCmBx->setCurrentIndex(page - 1);
    }
    UpdateBoxes();
    ExportPreviewPB->update();
}

void TExportGraphicFm::UpdateBoxes()
{
    const int p = SelectedPage();
    IncludeTitleCB->setEnabled(PageRuleB(p));
    // The grid box applies only to the puzzle page and the solution page; on the solution page it
    // stands for the solution, as Flags shows.
    IncludeGridCB->setEnabled(p == Doc().settings().PuzzlePage || p == Doc().page().SolutionPage);
    const bool cluesOnPage2 = Doc().settings().SeparateClues && Doc().settings().PuzzlePage == 1;
    // Clues are disabled on the solution page and every page after it, and on page 1 when
    // SeparateClues is set and the puzzle is on page 1.
    IncludeCluesCB->setEnabled(!(p >= Doc().page().SolutionPage || (p == 1 && cluesOnPage2)));
    // The word bank needs both its own page and the main form's word bank option.
    IncludeWordbankCB->setEnabled(p == Doc().settings().WordBankPage && Doc().controls().WordBankCB);
}

int TExportGraphicFm::Flags() const
{
    const int p = SelectedPage();
    // A box counts only while enabled, so a tick left over from another page adds nothing.
    auto on = [](const QCheckBox *box) { return box->isEnabled() && box->isChecked(); };
    int flags = 0;
    // Before the solution page the grid, clues and word bank map to their own parts; from the
    // solution page on, only the grid box counts, as PartSolution. Example: SolutionPage 3, page 3
    // with the grid and clues ticked gives only PartSolution.
    if (p < Doc().page().SolutionPage) {
        if (on(IncludeGridCB))
            flags |= PartGrid;
        if (on(IncludeCluesCB))
            flags |= PartClues;
        if (on(IncludeWordbankCB))
            flags |= PartWordBank;
    } else if (on(IncludeGridCB)) {
        flags |= PartSolution;
    }
    // Titles are added on any page where the title box is enabled and ticked.
    if (on(IncludeTitleCB))
        flags |= PartTitles;
    return flags;
}

void TExportGraphicFm::ExportPageCmBxChange()
{
    UpdateBoxes();
    ExportPreviewPB->update();
}

void TExportGraphicFm::AnyBoxClick() { ExportPreviewPB->update(); }

void TExportGraphicFm::IncludeTitleCBClick()
{
    // Warns only when the box has just been ticked and both the title and the subtitle are blank
    // after trimming; the balloon sits to the right of the control panel and lasts 60 seconds.
    if (IncludeTitleCB->isChecked() && Doc().controls().PuzzleTitle.trimmed().isEmpty() &&
        Doc().controls().PuzzleSubtitle.trimmed().isEmpty() && Forms().HintFm) {
        const QPoint at = m_ui->ControlPnl->mapToGlobal(QPoint(m_ui->ControlPnl->width() + 50, 0));
        Forms().HintFm->ShowBalloon(QStringLiteral("Your title is empty.") + ParagraphBreak +
                                        QStringLiteral("You can provide a title on the main form, ") +
                                        QStringLiteral("in the \"Step 1 -- Puzzle Type\" area."),
                                    at.x(), 60, frameGeometry().top() + 100);
    }
    // Repaints whether or not the balloon appeared.
    ExportPreviewPB->update();
}

void TExportGraphicFm::ExplainHowToUseEmfLnkClick()
{
    if (!Forms().HintFm)
        return;
    const QPoint at = m_ui->ControlPnl->mapToGlobal(QPoint(m_ui->ControlPnl->width() + 50, 0));
    // Placed beside the control panel near the dialog's bottom, for 90 seconds.
    Forms().HintFm->ShowBalloon(
        QStringLiteral(
            "The \"Export To File\" button puts the selected graphic into a file. The file name should "
            "end with \".emf\".  ") +
            ParagraphBreak + QStringLiteral("You can import this graphic file into other programs. ") +
            QStringLiteral("(For example, for Microsoft Word, pull down the \"Insert\" menu, ") +
            QStringLiteral("select \"Picture\" and then select \"From File....\")"),
        at.x(), 90, frameGeometry().bottom() - 150);
}

bool TExportGraphicFm::NothingSelected()
{
    // Emptiness of the bounds decides, not the ticks, so ticked parts that have nothing to draw
    // still count as nothing selected.
    if (!PagePartsBounds(SelectedPage(), Flags()).Empty())
        return false;
    showInformation(kNothingSelected);
    return true;
}

void TExportGraphicFm::CopyToClipboardBtnClick()
{
    if (NothingSelected())
        return;
    CopyPagePartsToClipboard(SelectedPage(), Flags());
}

void TExportGraphicFm::ExportSaveBtnClick()
{
    if (NothingSelected())
        return;
    const QString proposed = ProposedDocumentFileName(TFileKind::Graphic, QStringLiteral(".emf"));
    const QString chosen =
        uiDialogs().SaveFileName(this, QStringLiteral("Export As Graphic"), proposed,
                                 QStringLiteral("Enhanced Metafiles (*.emf);;All files (*)"));
    if (chosen.isEmpty())
        return;
    // The replace question and the write both use the name MetafileFileName derives from the
    // chosen one, not the name as typed.
    const QString name = MetafileFileName(chosen);
    if (!mayReplaceFile(name))
        return;
    TPagePartsPicture picture;
    QString error;
    // A render failure and a save failure give the same message; after a render failure error
    // stays empty, so only the first sentence says something.
    if (!RenderPagePartsPicture(SelectedPage(), Flags(), &picture) || !SaveMetafile(picture, name, &error)) {
        showError(QStringLiteral("The graphic could not be saved to %1. %2")
                      .arg(QDir::toNativeSeparators(name), error));
        return;
    }
    // The folder is remembered only after a successful save.
    RememberFolder(TFileKind::Graphic, name);
}

void TExportGraphicFm::ExportPreviewPBPaint(QPainter &painter)
{
    const int w = ExportPreviewPB->width(), h = ExportPreviewPB->height();
    // The panel colour is painted before the checks, so an empty selection or a tiny box shows a
    // plain panel.
    painter.fillRect(ExportPreviewPB->rect(), ColorFromWin(DesktopPanelColor));
    const int page = SelectedPage();
    const int flags = Flags();
    const TPartsBounds bounds = PagePartsBounds(page, flags);
    if (bounds.Empty() || w < 10 || h < 10)
        return;
    TAsCanvas cv;
    // The canvas target is the box's size, given as height then width.
    cv.SetTarget({h, w});
    TPageRect view = bounds.Rect;
    // The view is derived from the bounds by -0.25 inch and the frame by -0.1 inch, both through
    // InflateRectInches; ZoomToRect then fits the view to the canvas.
    InflateRectInches(view, -0.25);
    cv.Zoom = 1.0;
    cv.ZoomToRect(view.Left, view.Top, view.Right, view.Bottom);
    // The bitmap gets the panel colour too, so everything outside the frame matches the widget
    // behind it.
    cv.Bitmap()->fill(ColorFromWin(DesktopPanelColor));
    // The picture's frame: white, a thin black line, and handles at its corners and sides.
    TPageRect frame = bounds.Rect;
    InflateRectInches(frame, -0.1);
    cv.Pen.Color = 0;
    cv.SetPenWidth(0.01);
    // Brush.Clear is off so the rectangle is filled with the brush colour and not just outlined.
    cv.Brush.Clear = false;
    cv.Brush.Color = 0xFFFFFF;
    cv.Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    const double midX = (frame.Left + frame.Right) / 2, midY = (frame.Top + frame.Bottom) / 2;
    // Eight handles, one at each corner and one at each side's midpoint. Each is passed to
    // FillSquare with size 5 and its own offsets: 2 on the left and top edges, -7 on the right and
    // bottom edges, -2 at the midpoints.
    const struct {
        double x, y;
        int dx, dy;
    } handles[8] = {{frame.Left, frame.Top, 2, 2},   {midX, frame.Top, -2, 2},
                    {frame.Right, frame.Top, -7, 2}, {frame.Left, midY, 2, -2},
                    {frame.Right, midY, -7, -2},     {frame.Left, frame.Bottom, 2, -7},
                    {midX, frame.Bottom, -2, -7},    {frame.Right, frame.Bottom, -7, -7}};
    for (const auto &handle : handles)
        cv.FillSquare(5, handle.dx, handle.dy, handle.x, handle.y);
    // The parts are drawn after the frame, so they lie on its white fill.
    RenderPageParts(cv, page, flags);
    painter.drawImage(0, 0, *cv.Bitmap());
}
