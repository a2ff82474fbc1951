// The words page and the clue pages: the word-and-clue editor's commands and summaries, the theme
// words sent to the engine and reported back, the special characters and the alphabet dialog, the
// word bank switch, the rejected-words list, the Clues menu and the other-clues page's controls.
// The clue grids' own handling is in cluegrids.cpp.
#include "documentcontrols.h"
#include "mainfm.h"
#include "mainfm_controls.h"

#include "additionalcluesdlg.h"
#include "alphabet.h"
#include "alphabetfm.h"
#include "autolayout.h"
#include "checkpts.h"
#include "cluegrids.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "cp1252.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "filefolders.h"
#include "forms.h"
#include "hintfm.h"
#include "hourglass.h"
#include "layoutsettings.h"
#include "lines.h"
#include "myoverrides.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "texthelpers.h"
#include "trv600.h"
#include "uidialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <utility>

using namespace mainfm;

namespace {

// Runs a function for the events of a watched object; true from it takes the event.
class TEventHook : public QObject
{
public:
    using THandler = std::function<bool(QEvent *)>;
    // The watched object becomes the hook's parent, so the hook is deleted along with it and needs
    // no other owner; installing the filter here means the handler sees every event before the
    // object does.
    TEventHook(QObject *watched, THandler handler) : QObject(watched), m_handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    // True from the handler stops the event from reaching the watched object; false lets it
    // through unchanged.
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    THandler m_handler;
};

// A command on a left-button release over a label.
QObject *onClick(QLabel *label, std::function<void()> click)
{
    // Only the release of the left button is taken. The press and other buttons pass through, so
    // the label still sees them.
    return new TEventHook(label, [click = std::move(click)](QEvent *event) {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        click();
        return true;
    });
}

// A label styled as a link. adjustSize fixes its width from the caption so that placeInRow can
// space it by its real width.
QLabel *makeLink(QWidget *parent, const QString &name, const QString &caption)
{
    // The caption sets the label's width here, before any placement that relies on it.
    QLabel *link = makeLabel(parent, name, caption);
    link->setCursor(Qt::PointingHandCursor);
    link->setForegroundRole(QPalette::Link);
    link->adjustSize();
    return link;
}

// Places controls left to right from x at y, 12 pixels apart; returns the x after the last.
int placeInRow(int x, int y, std::initializer_list<QWidget *> controls)
{
    // Example: at x 8 with widths 40 and 60, the controls go to 8 and 60, and 132 is returned.
    for (QWidget *control : controls) {
        control->move(x, y);
        x += control->width() + 12;
    }
    return x;
}

// The object name lets the action be found by name later, as the Clues menu's items are.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

// The first filter lists all three theme-word extensions, so it is the one the dialog starts with.
constexpr QLatin1StringView kImportFilter{
    "All Theme Word Files (*.thm *.wff *.wsy);;Only Theme Words for Freeform Puzzles (*.wff);;"
    "Only Theme Words for Symmetrical Puzzles (*.wsy);;Puzzle Files (*.trv);;All Files (*)"};

} // namespace

// ---- Building the pages -------------------------------------------------------------------------

void TMainFm::BuildWordsPage()
{
    // Order matters: ConnectRejectedWords needs the rejected-words buttons and memo to exist
    // already. BuildWordsPageLinks also needs tsPuzzleType and TitleEd, and it needs WordBankCB,
    // which is made just above it.
    tsYourWords = new QWidget;
    tsYourWords->setObjectName(QStringLiteral("tsYourWords"));
    MainNotebookPages->addTab(tsYourWords, QStringLiteral("Your Words && Clues"));
    ThemePanel = new TPanel(tsYourWords, QStringLiteral("ThemePanel"));
    ThemeListSizeLabel = makeLabel(ThemePanel, QStringLiteral("ThemeListSizeLabel"), QString());
    ThemeListSizeLabel->setGeometry(8, 38, 360, 16);
    WordsLbl = makeLabel(ThemePanel, QStringLiteral("WordsLbl"), QStringLiteral("Words"));
    WordsLbl->setGeometry(8, 56, 80, 16);
    CluesLbl = makeLabel(ThemePanel, QStringLiteral("CluesLbl"), QStringLiteral("Clues"));
    CluesLbl->setGeometry(120, 56, 80, 16);
    ThemeSortPanel = new TPanel(tsYourWords, QStringLiteral("ThemeSortPanel"));
    ThemeSortPanel->setFixedHeight(76);
    WordBankCB = makeControl<QCheckBox>(ThemeSortPanel, QStringLiteral("WordBankCB"),
                                        QStringLiteral("Provide Word Bank"), QRect(8, 50, 200, 22));
    // WordBankCB must already be placed, because the word bank's details link is positioned after
    // its text.
    BuildWordsPageLinks();
    ConnectRejectedWords();

    // The editor's word reports; the alphabet dialog for the document's refusals.
    connect(
        &TDocumentEvents::Instance(), &TDocumentEvents::EditorWordChanged, &m_documentReceiver,
        [this](int entry) { ClueEditorWordChanged(entry); }, Qt::DirectConnection);
    // Goes through Forms().MainFm when called rather than capturing this, and does nothing if no
    // main form exists at that time.
    OpenCustomizeAlphabetDialog = [] {
        if (Forms().MainFm)
            Forms().MainFm->ShowAlphabetDialog();
    };
    // A click on the summary recounts it.
    onClick(ThemeListSizeLabel, [this] { RedrawThemePageSummay(); });
}

void TMainFm::BuildWordsPageLinks()
{
    // Creates the link label, stores it in the given member through the reference, and binds a
    // left-click to the given TMainFm method.
    auto link = [this](QLabel *&member, const char *name, const QString &caption, QWidget *parent,
                       void (TMainFm::*click)()) {
        member = makeLink(parent, QLatin1String(name), caption);
        onClick(member, [this, click] { (this->*click)(); });
    };
    link(ThemeImportLnk, "ThemeImportLnk", QStringLiteral("import"), ThemePanel,
         &TMainFm::ThemeImportLnkClick);
    link(SampleWordListsLnk, "SampleWordListsLnk", QStringLiteral("sample word lists"), ThemePanel,
         &TMainFm::SampleWordListsLnkClick);
    link(ThemeExportLnk, "ThemeExportLnk", QStringLiteral("export"), ThemePanel,
         &TMainFm::ThemeExportLnkClick);
    link(ThemeClearLnk, "ThemeClearLnk", QStringLiteral("Clear list below"), ThemePanel,
         &TMainFm::ThemeClearLnkClick);
    link(InstructionsLnk, "InstructionsLnk", QStringLiteral("instructions"), ThemePanel,
         &TMainFm::InstructionsLnkClick);
    link(ExampleLnk, "ExampleLnk", QStringLiteral("example"), ThemePanel, &TMainFm::ExampleLnkClick);
    link(HintsLnk, "HintsLnk", QStringLiteral("word list hints"), ThemePanel, &TMainFm::HintsLnkClick);
    link(ThemeCheckSpellingLnk, "ThemeCheckSpellingLnk", QStringLiteral("check spelling"), ThemePanel,
         &TMainFm::ThemeCheckSpellingLnkClick);
    // The first row of links sits at y 2 and the second at y 20, each starting at x 8 with 12
    // pixels between links.
    placeInRow(8, 2, {ThemeImportLnk, SampleWordListsLnk, ThemeExportLnk, ThemeClearLnk});
    link(ThemeAddTitleLnk, "ThemeAddTitleLnk", QStringLiteral("add title"), ThemePanel,
         &TMainFm::ThemeAddTitleLnkClick);
    placeInRow(8, 20, {InstructionsLnk, ExampleLnk, HintsLnk, ThemeCheckSpellingLnk, ThemeAddTitleLnk});

    QLabel *sortLbl =
        makeLabel(ThemeSortPanel, QStringLiteral("ThemeSortLbl"), QStringLiteral("Sort list by:"));
    sortLbl->adjustSize();
    link(ThemeSortAlphaLnk, "ThemeSortAlphaLnk", QStringLiteral("alphabet"), ThemeSortPanel,
         &TMainFm::ThemeSortAlphaLnkClick);
    link(ThemeSortSizeLnk, "ThemeSortSizeLnk", QStringLiteral("size"), ThemeSortPanel,
         &TMainFm::ThemeSortSizeLnkClick);
    link(ThemeSortLocationLnk, "ThemeSortLocationLnk", QStringLiteral("placement"), ThemeSortPanel,
         &TMainFm::ThemeSortLocationLnkClick);
    placeInRow(8, 6, {sortLbl, ThemeSortAlphaLnk, ThemeSortSizeLnk, ThemeSortLocationLnk});

    link(SpecialCharactersLnk, "SpecialCharactersLnk", QStringLiteral("special characters"), ThemeSortPanel,
         &TMainFm::CustomAlphabetLnkClick);
    SpecialCharactersLnk->move(8, 30);
    // The five special-character buttons start 8 pixels after the special characters link. Each is
    // 22 wide on a 24-pixel pitch.
    int x = SpecialCharactersLnk->x() + SpecialCharactersLnk->width() + 8;
    for (int i = 0; i < 5; ++i) {
        QToolButton *button = new QToolButton(ThemeSortPanel);
        button->setObjectName(QStringLiteral("SpecialChar%1SB").arg(i + 1));
        button->setGeometry(x + i * 24, 26, 22, 22);
        // The same button is kept both in this window and in AlphabetControls, so the alphabet
        // code can reach it too.
        SpecialCharSB[i] = button;
        AlphabetControls.SpecialCharSB[i] = button;
        connect(button, &QToolButton::clicked, this, [this, i] { SpecialCharAllSBClick(i); });
        // A release with Shift, Ctrl or the middle button opens the alphabet dialog.
        new TEventHook(button, [this, button](QEvent *event) {
            if (event->type() != QEvent::MouseButtonRelease)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton &&
                !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
                return false;
            button->setDown(false);
            ShowAlphabetDialog();
            return true;
        });
    }
    link(CustomAlphabetLnk, "CustomAlphabetLnk", QStringLiteral("customize"), ThemeSortPanel,
         &TMainFm::CustomAlphabetLnkClick);
    // The fifth button ends at x + 118 (4 × 24 + 22), so the customize link at x + 126 sits 8
    // pixels after it.
    CustomAlphabetLnk->move(x + 5 * 24 + 6, 30);
    link(WordBankLnk, "WordBankLnk", QStringLiteral("(details)"), ThemeSortPanel, &TMainFm::WordBankLnkClick);
    // sizeHint gives the checkbox's text width, not its fixed 200-pixel width, so the link follows
    // the caption itself.
    WordBankLnk->move(WordBankCB->x() + WordBankCB->sizeHint().width() + 6, 54);
    // The fonts link on the puzzle-type page runs the same command as the add title link.
    link(TitlesChangeFontsLnk, "TitlesChangeFontsLnk", QStringLiteral("fonts"), tsPuzzleType,
         &TMainFm::ThemeAddTitleLnkClick);
    TitlesChangeFontsLnk->move(TitleEd->x() + TitleEd->width() + 8, TitleEd->y() + 3);

    // The additional clues (an answer list in the clues) are switched off in the menus; their
    // section name and list stay with the window for the dialog.
    link(AdditionalCluesCustomizeLnk, "AdditionalCluesCustomizeLnk", QStringLiteral("Customize"),
         ThemeSortPanel, &TMainFm::AdditionalCluesCustomizeLnkClick);
    AdditionalCluesCustomizeLnk->hide();
    AnswerListLabelEdit = new QLineEdit(ThemeSortPanel);
    AnswerListLabelEdit->setObjectName(QStringLiteral("AnswerListLabelEdit"));
    AnswerListLabelEdit->setText(QStringLiteral("Answers"));
    AnswerListLabelEdit->hide();
    AnswerListMemo = new QPlainTextEdit(ThemeSortPanel);
    AnswerListMemo->setObjectName(QStringLiteral("AnswerListMemo"));
    AnswerListMemo->hide();
}

void TMainFm::BuildOtherCluesPage()
{
    tsOtherClues = new QWidget;
    tsOtherClues->setObjectName(QStringLiteral("tsOtherClues"));
    MainNotebookPages->addTab(tsOtherClues, QStringLiteral("Other Clues"));
    CluesShowAlternatesCB = new QCheckBox(QStringLiteral("Show alternate clues too"), tsOtherClues);
    CluesShowAlternatesCB->setObjectName(QStringLiteral("CluesShowAlternatesCB"));
    CluesShowAlternatesCB->resize(180, 22);
    // clicked fires only for user clicks, not for setChecked from code.
    connect(CluesShowAlternatesCB, &QCheckBox::clicked, this, &TMainFm::CluesShowAlternatesCBClick);
    CluesPageExplanationLbl = makeLabel(tsOtherClues, QStringLiteral("CluesPageExplanationLbl"),
                                        QStringLiteral("Click on a clue to type a new one."));
    AltLbl = makeLabel(tsOtherClues, QStringLiteral("AltLbl"),
                       QStringLiteral("Double-click on alternates to use them."));
    AltLbl->hide();
    AcrossLbl = makeLabel(tsOtherClues, QStringLiteral("AcrossLbl"), QStringLiteral("ACROSS"));
    AcrossLbl->resize(80, 16);
    DownLbl = makeLabel(tsOtherClues, QStringLiteral("DownLbl"), QStringLiteral("DOWN"));
    DownLbl->resize(80, 16);
    // The ACROSS and DOWN headings are bold, with the rest of their font unchanged.
    for (QLabel *heading : {AcrossLbl, DownLbl}) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }
    CluesAcrossSG = makeClueGrid(tsOtherClues, QStringLiteral("CluesAcrossSG"));
    CluesDownSG = makeClueGrid(tsOtherClues, QStringLiteral("CluesDownSG"));
    CluesAlternateSG = makeClueGrid(tsOtherClues, QStringLiteral("CluesAlternateSG"));
    CluesAlternateSG->hide();
    ThemeAdoptPanel = new TPanel(tsOtherClues, QStringLiteral("ThemeAdoptPanel"));
    ThemeAdoptPanel->resize(310, 40);
    CluesAdoptLnk = makeLabel(ThemeAdoptPanel, QStringLiteral("CluesAdoptLnk"),
                              QStringLiteral("Make this one of my words (Adopt)"));
    CluesAdoptLnk->setGeometry(8, 2, 300, 18);
    CluesUnadoptLnk = makeLabel(ThemeAdoptPanel, QStringLiteral("CluesUnadoptLnk"),
                                QStringLiteral("Remove this from my words (Unadopt)"));
    CluesUnadoptLnk->setGeometry(8, 20, 300, 18);
    onClick(CluesAdoptLnk, [this] { CluesAdoptLnkClick(); });
    onClick(CluesUnadoptLnk, [this] { CluesUnadoptLnkClick(); });

    ClueGridPopup = new QMenu(this);
    ClueGridPopup->setObjectName(QStringLiteral("ClueGridPopup"));
    pumAdopt = addItem(ClueGridPopup, "pumAdopt", QStringLiteral("Make this one of my words (Adopt)"));
    pumUnadopt = addItem(ClueGridPopup, "pumUnadopt", QStringLiteral("Remove this from my words (Unadopt)"));
    connect(pumAdopt, &QAction::triggered, this, &TMainFm::pumAdoptClick);
    connect(pumUnadopt, &QAction::triggered, this, &TMainFm::pumUnadoptClick);

    // The controller must exist before UpdateThemeAdoptEnables and the hooks below, which read
    // ClueGrids.
    ClueGrids = new TClueGridsController(this);
    UpdateThemeAdoptEnables();
    // The labels above the grids follow the page's width.
    new TEventHook(tsOtherClues, [this](QEvent *event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            PlaceOtherCluesLabels();
        return false;
    });

    TDocumentEvents &events = TDocumentEvents::Instance();
    connect(
        &events, &TDocumentEvents::StockCluesAssigned, &m_documentReceiver, [this] { FitClueColumns(); },
        Qt::DirectConnection);
    // Lets document code ask which grid and row are selected, without depending on the grids'
    // widgets.
    DocHooks.GetSelectedClueRow = [this](int &grid, int &row) { return GetSelectedClueRow(grid, row); };
    connect(
        &events, &TDocumentEvents::ThemeAdoptFinished, &m_documentReceiver,
        [this] { UpdateThemeAdoptEnables(); }, Qt::DirectConnection);
    connect(
        &events, &TDocumentEvents::AlternateCluesToggled, &m_documentReceiver,
        [this] { ShowAlternateGrid(); }, Qt::DirectConnection);
    // Row 0 means that no row of the alternate grid is selected, including when another grid is
    // active.
    DocHooks.SelectedAlternateRow = [this] {
        return ClueGrids && ClueGrids->ActiveGrid == AlternateClueGrid ? ClueGrids->SelectedClueRow : 0;
    };
    // The hooks number grids one lower than the controller, hence grid + 1. Example: a 200-pixel
    // viewport with 20-pixel rows gives 10 visible rows. max(1) keeps the division safe when the
    // row height is 0.
    DocHooks.VisibleClueRows = [this](int grid) {
        const QTableView *view = ClueGrids->View(grid + 1);
        if (!view)
            return 0;
        return view->viewport()->height() / std::max(1, view->verticalHeader()->defaultSectionSize());
    };
    // A row outside the model is ignored. A valid row is scrolled to the top through its column-1
    // cell.
    DocHooks.ScrollClueGrid = [this](int grid, int topRow) {
        QTableView *view = ClueGrids->View(grid + 1);
        TClueGrid *model = ClueGrids->Model(grid + 1);
        if (view && model && model->ValidRow(topRow))
            view->scrollTo(model->index(topRow, 1), QAbstractItemView::PositionAtTop);
    };
}

void TMainFm::PlaceOtherCluesLabels()
{
    // Both labels share the same place, 4 pixels in from each side. max(0) keeps the width from
    // going negative on a very narrow page.
    const int width = std::max(0, tsOtherClues->width() - 8);
    CluesPageExplanationLbl->setGeometry(4, 4, width, 16);
    AltLbl->setGeometry(4, 4, width, 16);
}

// ---- Word-list commands -----------------------------------------------------------------------

void TMainFm::WordListChanged()
{
    // The tally is marked out of date so that it is counted again. Only freeform puzzles refresh
    // the traffic light when the list changes.
    ThemeTallyValid = false;
    if (Doc().puzzle().FreeformMode)
        UpdateTrafficLight();
}

void TMainFm::ImportWordList(const QString &caption, const QString &startFolder, const QString &filter,
                             const QString &description, bool namesExport)
{
    // An empty name means the dialog was cancelled, and nothing is changed.
    const QString name = uiDialogs().OpenFileName(this, caption, startFolder, filter);
    if (name.isEmpty())
        return;
    // The checkpoint is taken before loading, so undo returns to the list as it was before the
    // import.
    TakeCheckPoint(TCheckPointKind::WordList, description);
    // The sample lists' folder is not the user's; another is remembered once a list was read.
    if (ClueEditor->LoadFromFile(name) && namesExport)
        RememberFolder(TFileKind::WordList, name);
    // The fit count, the change notice and the modified flag follow whether or not the load
    // succeeded. Only remembering the folder depends on the result.
    UpdateThemeFitCount();
    // Sample lists are not given to the word-list dialogs, so a later export does not propose the
    // sample file as its name.
    if (namesExport) {
        WordListSaveDialog.FileName = name;
        WordListOpenDialog.FileName = name;
    }
    WordListChanged();
    SetModified();
}

void TMainFm::ThemeImportLnkClick()
{
    ImportWordList(QStringLiteral("Import:  Fetch More Words And Clues From a File"),
                   StartFolder(TFileKind::WordList, SavePuzzleDialog.FileName), kImportFilter,
                   QStringLiteral("import theme words from file"), true);
}

void TMainFm::SampleWordListsLnkClick()
{
    // The list for the current puzzle type is the one the dialog starts with.
    const QString freeform = QStringLiteral("Freeform Word Lists (*.ff.thm Freeform*.thm)");
    const QString symmetrical = QStringLiteral("Symmetrical Word Lists (*.sym.thm Symmetrical*.thm)");
    const QString filter = (Doc().puzzle().FreeformMode ? freeform + QStringLiteral(";;") + symmetrical
                                                        : symmetrical + QStringLiteral(";;") + freeform) +
                           QStringLiteral(";;Sample Word Lists (*.thm);;All Files (*)");
    ImportWordList(QStringLiteral("Import Sample Word List"), ProgramFolder(), filter,
                   QStringLiteral("import sample word list"), false);
}

void TMainFm::ThemeExportLnkClick()
{
    // The list's own name when it has one, else the puzzle's; the folder is the puzzle's, else
    // the last one used for word lists.
    const QString folder = StartFolder(TFileKind::WordList, SavePuzzleDialog.FileName);
    // Only the file name of an earlier export is kept; it is joined to the current start folder.
    const QString proposed = WordListSaveDialog.FileName.isEmpty()
                                 ? ProposedFileName(TFileKind::WordList, SavePuzzleDialog.FileName,
                                                    QStringLiteral(".thm"), TitleEd->text())
                                 : QDir(folder).filePath(QFileInfo(WordListSaveDialog.FileName).fileName());
    QString name =
        uiDialogs().SaveFileName(this, QStringLiteral("Export:  Save Your Words and Clues Separately"),
                                 proposed, QStringLiteral("Theme Word Files (*.thm)"));
    if (name.isEmpty())
        return;
    // The extension is added before mayReplaceFile, so the overwrite check applies to the name
    // that is actually written.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".thm");
    if (!mayReplaceFile(name))
        return;
    // The export is not the puzzle: words typed since the puzzle was saved stay unsaved.
    const bool wasModified = IsModified();
    if (!ClueEditor->SaveToFile(name))
        return;
    // If saving the list cleared the modified flag while the puzzle still had unsaved changes, the
    // flag is set again.
    if (wasModified && !IsModified())
        Doc().status().PuzzleModified = true;
    WordListSaveDialog.FileName = name;
    RememberFolder(TFileKind::WordList, name);
}

void TMainFm::ThemeClearLnkClick()
{
    TakeCheckPoint(TCheckPointKind::WordList, QStringLiteral("clear your words and clues"));
    // The entries returned by ClueEditorLines are not needed here; only the clearing matters.
    ClueEditorLines();
    UpdateThemeFitCount();
    // The now empty list is sent to the engine, and placed theme word locations are corrected to
    // match.
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(1);
    WordListChanged();
    SetModified();
}

// Takes the sort as a TCluesEdit member pointer. The hourglass lasts for the whole call, and the
// checkpoint comes before the sort so undo restores the old order.
void TMainFm::SortThemeList(void (TCluesEdit::*sort)(), const QString &description)
{
    THourglass busy;
    TakeCheckPoint(TCheckPointKind::WordList, description);
    (ClueEditor->*sort)();
    RedrawThemePageSummay();
    SetModified();
}

void TMainFm::ThemeSortAlphaLnkClick()
{
    SortThemeList(&TCluesEdit::SortAlphabetically, QStringLiteral("sort theme word list alphabetically"));
}

void TMainFm::ThemeSortSizeLnkClick()
{
    SortThemeList(&TCluesEdit::SortByLength, QStringLiteral("sort theme word list by size"));
}

void TMainFm::ThemeSortLocationLnkClick()
{
    SortThemeList(&TCluesEdit::SortByLocation, QStringLiteral("sort theme word list by location"));
}

void TMainFm::mCluesImportClick()
{
    // Page 1 is the words page, the same page HintsLnkClick requires. Each Clues menu command
    // switches to it first, so the user sees the result.
    ShowNotebookPage(1);
    ThemeImportLnkClick();
}

void TMainFm::mCluesExportClick()
{
    ShowNotebookPage(1);
    ThemeExportLnkClick();
}

void TMainFm::mCluesSortAlphabeticallyClick()
{
    ShowNotebookPage(1);
    ThemeSortAlphaLnkClick();
}

void TMainFm::mCluesSortSizeClick()
{
    ShowNotebookPage(1);
    ThemeSortSizeLnkClick();
}

void TMainFm::mCluesSortPlacementClick()
{
    ShowNotebookPage(1);
    ThemeSortLocationLnkClick();
}

// Empties the editor and hands back its entry list, so the caller can fill it anew.
TEntries &TMainFm::ClueEditorLines()
{
    ClueEditor->Clear();
    return ClueEditor->Entries();
}

void TMainFm::DeleteThemeEntry(int entry) { ClueEditor->DeleteEntry(entry); }

// ---- Special characters and the alphabet ------------------------------------------------------

void TMainFm::CustomAlphabetLnkClick() { ShowAlphabetDialog(); }

void TMainFm::ShowAlphabetDialog()
{
    // The alphabet before the dialog runs is kept, so a change can be detected afterwards.
    const QString before = Doc().puzzle().CustomAlphabet;
    TAlphabetFm dialog(this);
    uiDialogs().RunModal(dialog);
    // The alphabet is part of the puzzle file.
    if (Doc().puzzle().CustomAlphabet != before)
        SetModified();
}

void TMainFm::SpecialCharAllSBClick(int index)
{
    // Indexes outside the five buttons, and buttons not yet made, are ignored.
    if (index < 0 || index >= 5 || !SpecialCharSB[index])
        return;
    QString text = SpecialCharSB[index]->text();
    // An ampersand on a button is stored doubled so it is not read as a mnemonic; a doubled one is
    // turned back into the single character to type.
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // A blank button has no character yet, so clicking it opens the alphabet dialog to choose one.
    if (text.trimmed().isEmpty()) {
        ShowAlphabetDialog();
        return;
    }
    // The editor takes focus first, so the typed text goes into the word list rather than staying
    // with the button.
    ClueEditor->setFocus();
    ClueEditor->TypeText(text);
}

// ---- Help balloons ------------------------------------------------------------------------------

QString TMainFm::WordListHintsText(bool freeform)
{
    if (freeform)
        return QStringLiteral(
            "FREEFORM PUZZLE TYPE\n\n"
            "A freeform puzzle is made of your words only. The program places as many of them as it "
            "can, each crossing at least one other word at a letter they share.\n\n"
            "- Give at least two words, and more to make a richer puzzle: 10 to 40 words work well.\n"
            "- Words with common letters (E, A, R, S, T ...) cross more easily.\n"
            "- A word that cannot cross any other is left out; the status bar tells how many were "
            "omitted.\n"
            "- Press \"Make Puzzle\" again (with \"Make every puzzle different\") for another arrangement.");
    return QStringLiteral(
        "SYMMETRICAL PUZZLE TYPE\n\n"
        "A symmetrical puzzle fills a pattern of black and white squares. Your words are placed "
        "first as theme words; the rest of the grid is filled from the dictionary.\n\n"
        "- Only words whose length matches a word slot of the pattern can be placed: the summary "
        "above the list tells how many are compatible with the current pattern.\n"
        "- Long words are hard to place; a few words of 3 to 9 letters place best.\n"
        "- Words that cross each other badly may be left out: the status bar tells how many of "
        "your words the puzzle contains.\n"
        "- Up to five special characters (accented letters) may be used in your words; see "
        "\"special characters\" below the list.\n"
        "- The words are sent in list order: put the most important ones first.");
}

QString TMainFm::ThemeFitsHelpText(bool freeform)
{
    if (freeform)
        return QStringLiteral(
            "FREEFORM PUZZLES -- SOME WORDS OMITTED.\n\n"
            "Not every word could cross the words already placed, so some were left out of the "
            "puzzle. To get more of your words in:\n"
            "- Make the puzzle again: every build tries a different arrangement when \"Make every "
            "puzzle different\" is ticked.\n"
            "- Choose a larger fixed size on the grid page, or automatic size.\n"
            "- Add words that share letters with the omitted ones.\n"
            "- Leave out words that share few letters with the others.");
    return QStringLiteral(
        "SYMMETRICAL PUZZLES -- COMPATIBLE WORDS.\n\n"
        "A word is compatible with the current pattern when the pattern has at least one word slot "
        "of the word's length. Only compatible words can become theme words of the puzzle.\n"
        "- Choose another pattern, or draw your own, to make room for longer words.\n"
        "- At most 1000 of your words are used.");
}

void TMainFm::HintsLnkClick()
{
    // The hints balloon is only shown while the words page is active.
    if (ActiveNotebookPage() != 1)
        return;
    const QPoint at = InstrumentPanel->mapToGlobal(QPoint(0, 0));
    ShowBalloon(WordListHintsText(Doc().puzzle().FreeformMode), at.x() + 25,
                Doc().puzzle().FreeformMode ? 28 : 40, at.y());
}

void TMainFm::SBThemeFitsClick()
{
    const QRect window = frameGeometry();
    if (Doc().puzzle().FreeformMode) {
        // The hint window is widened to 475 pixels before the longer freeform text is shown.
        if (HintFm)
            HintFm->resize(475, HintFm->height());
        ShowBalloon(ThemeFitsHelpText(true), window.right() - 250, 180, window.bottom() - 490);
    } else {
        ShowBalloon(ThemeFitsHelpText(false), window.right() - 250, 60, window.bottom() - 375);
    }
}

// ---- Word bank and additional clues -----------------------------------------------------------------

void TMainFm::WordBankCBClick()
{
    // The flag lets one click notice be skipped. It is cleared here, so only that one notice is
    // ignored.
    if (Doc().status().IgnoreWordBankCBClick) {
        Doc().status().IgnoreWordBankCBClick = false;
        return;
    }
    // The document's copy of the box's state is updated before the checkpoint and the rebuild that
    // read it.
    Doc().controls().WordBankCB = WordBankCB->isChecked();
    // The snapshot must hold the state before the click, which the box already shows.
    Doc().status().WordBankCBCheckpointing = true;
    TakeCheckPoint(TCheckPointKind::Layout, Doc().controls().WordBankCB
                                                ? QStringLiteral("word bank addition")
                                                : QStringLiteral("word bank removal"));
    Doc().status().WordBankCBCheckpointing = false;
    // Adding or removing the word bank changes the clue grids and the layout, so both are rebuilt.
    RebuildClueGrids();
    RunAutoLayout(AutoLayoutKeepViewTab);
    // A word bank page number of 1 or more selects that view tab; for example, 2 shows "Page 2".
    if (Doc().settings().WordBankPage >= 1)
        ShowViewTab(QStringLiteral("Page ") + QString::number(Doc().settings().WordBankPage));
    SetModified();
}

void TMainFm::AdditionalCluesCustomizeLnkClick()
{
    TAdditionalCluesDlg dialog(AnswerListLabelEdit, AnswerListMemo, this);
    uiDialogs().RunModal(dialog);
}

void TMainFm::mCluesAddAdditionalClick() { AdditionalCluesCustomizeLnkClick(); }

// ---- Theme words ----------------------------------------------------------------------------

QString TMainFm::NormalizeAnswer(const QString &word) const
{
    // Keeps only the characters the alphabet accepts. For example, "ICE CREAM" gives "ICECREAM"
    // when space is not one of them.
    QString letters;
    for (QChar c : word)
        if (IsAlphabetChar(c))
            letters += c;
    return letters;
}

QList<TBuildThemeWord> TMainFm::BuildThemeWords()
{
    QList<TBuildThemeWord> words;
    // There is one item per editor entry, blank entries included. Each pairs the word as typed
    // with its engine letters.
    for (int e = 0; e < ClueEditor->EntryCount(); ++e) {
        const QString word = UpperCaseText(ClueEditor->GetWord(e));
        AddSpecialCharacters(word);
        QByteArray letters;
        // The letters are cut to kMaxThemeWordLetters before conversion, and each one is converted
        // on its own by DisplayToEngineLetter.
        for (QChar c : NormalizeAnswer(word).left(kMaxThemeWordLetters))
            letters += DisplayToEngineLetter(c);
        words.append({ClueEditor->GetWord(e), letters});
    }
    return words;
}

// Builds the same list as a send, but only returns the grid's form of it; nothing is sent.
QList<QByteArray> TMainFm::ThemeWordsToSend() { return TBuildCommand::ThemeWordsForGrid(BuildThemeWords()); }

void TMainFm::SendThemeWordsToEngine()
{
    THourglass busy;
    TBuildCommand::SendThemeWords(BuildThemeWords());
}

void TMainFm::ResendThemeWordsIfChanged()
{
    if (!ThemeWordsChanged)
        return;
    // The flag is cleared before sending, so one change causes only one send.
    ThemeWordsChanged = false;
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(1);
}

void TMainFm::ClueEditorWordChanged(int)
{
    WordListChanged();
    // Long lists and big grids wait for the next build.
    if (ClueEditor->EntryCount() < 100 && Doc().puzzle().Columns + Doc().puzzle().Rows < 55) {
        ThemeWordsChanged = true;
        // A puzzle being read sends its words when it is complete.
        if (!Doc().status().LoadingPuzzle)
            ResendThemeWordsIfChanged();
    }
}

void TMainFm::ThemeWordPlaced(const QString &word, int number, QChar code)
{
    // Number 0 is a signal, not a placement: a space code starts a new report and clears all slot
    // labels and the count, and any other code ends the report and refreshes the summaries.
    if (number == 0) {
        if (code == QLatin1Char(' ')) {
            ClueEditor->ClearSlotLabels();
            PlacedThemeWordCount = 0;
        } else {
            RedrawThemePageSummay();
            if (ClueGrids)
                ClueGrids->Repaint();
            UpdateThemeAdoptEnables();
        }
        return;
    }
    const QString upper = UpperCaseText(word);
    // The label joins the clue number and the direction code; for example, 12 and 'A' give "12 A".
    const QString label = QString::number(number) + QLatin1Char(' ') + code;
    for (int e = 0; e < ClueEditor->EntryCount(); ++e) {
        if (UpperCaseText(ClueEditor->GetWord(e)) != upper)
            continue;
        const QString current = ClueEditor->GetSlotLabel(e);
        // An entry already carrying this label ends the search and is not counted again. An entry
        // labelled for another slot is skipped, so a word listed twice can take a second
        // placement.
        if (current == label)
            break;
        if (current != kUnsetSlotLabel)
            continue;
        ClueEditor->SetSlotLabel(e, label);
        ++PlacedThemeWordCount;
        break;
    }
    // 'A' selects the across clue grid; any other code selects the down grid.
    TClueGrid *grid = code == QLatin1Char('A') ? Doc().clues().CluesAcrossSG : Doc().clues().CluesDownSG;
    if (!grid)
        return;
    const QString key = MakeAnswerKey(number, upper);
    // Row 0 is skipped. The first row whose column-0 key matches is flagged, and NoteChanged runs
    // only when the flag actually turns on.
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cell(0, r) == key) {
            if (!grid->Row(r).ThemeWord) {
                grid->Row(r).ThemeWord = true;
                grid->NoteChanged();
            }
            break;
        }
}

// ---- Summaries --------------------------------------------------------------------------------

int TMainFm::CountListedWords() const
{
    int n = 0;
    // Entries of one character or none are not counted as words.
    for (int e = 0; e < ClueEditor->EntryCount(); ++e)
        n += ClueEditor->GetWord(e).size() > 1;
    return n;
}

void TMainFm::UpdateThemeFitCount()
{
    CompatibleWordCount = 0;
    // Symmetrical: a word counts when the pattern has slots of its length in alphabet characters,
    // as reported by TRVGetWLCount.
    if (!Doc().puzzle().FreeformMode) {
        for (int e = 0; e < ClueEditor->EntryCount(); ++e)
            CompatibleWordCount += TRVGetWLCount(CountAlphabetChars(ClueEditor->GetWord(e))) > 0;
    } else {
        // Freeform: the longest length from 1 to 51 with any slots is found, and every word no
        // longer than it counts. With slots up to 15, a 16-letter word does not count.
        int longest = 0;
        for (int length = 1; length <= 51; ++length)
            if (TRVGetWLCount(length) > 0)
                longest = length;
        for (int e = 0; e < ClueEditor->EntryCount(); ++e)
            CompatibleWordCount += CountAlphabetChars(ClueEditor->GetWord(e)) <= longest;
    }
    RedrawThemePageSummay();
}

void TMainFm::RedrawThemePageSummay()
{
    const int listed = CountListedWords();
    const bool blank = gridIsBlank();
    QString summary =
        QString::number(listed) + Pluralize(listed, QStringLiteral(" entry")) + QStringLiteral(" listed.  ");
    QString fits;
    if (!Doc().puzzle().FreeformMode) {
        // A blank grid with traffic light colour 3 is reported as having no pattern instead of
        // showing a compatible count.
        if (blank && TRVTrafficLightColor() == 3)
            summary += QStringLiteral("No pattern has been drawn or selected.  ");
        else
            summary += QString::number(CompatibleWordCount) +
                       QStringLiteral(" are compatible with the current pattern.  ");
        // Lists over kMaxThemeWordsSent compatible words are told that only the first ones are
        // used.
        if (CompatibleWordCount > kMaxThemeWordsSent)
            summary += QStringLiteral("Using only the first ") + QString::number(kMaxThemeWordsSent);
        fits = QString::number(CompatibleWordCount) + Pluralize(CompatibleWordCount, QStringLiteral(" is")) +
               QStringLiteral(" compatible");
    } else {
        // The placed count belongs to the puzzle: a list shorter than it (the example list
        // shown in the user's place) omits none.
        const int omitted = std::max(0, listed - PlacedThemeWordCount);
        // Example: 12 listed with 9 placed gives "3 words were omitted".
        fits = QString::number(omitted) + Pluralize(omitted, QStringLiteral(" word")) +
               Pluralize(omitted, QStringLiteral(" was")) + QStringLiteral(" omitted");
    }
    ThemeListSizeLabel->setText(summary);
    // The status panel of compatible or omitted words explains itself once it shows a count.
    if (!SBThemeFits->findChild<QObject *>(QStringLiteral("SBThemeFitsClick"), Qt::FindDirectChildrenOnly))
        onClick(SBThemeFits, [this] {
            SBThemeFitsClick();
        })->setObjectName(QStringLiteral("SBThemeFitsClick"));
    // Both status texts are empty while the grid is blank.
    SBThemeWords->setText(blank ? QString()
                                : QStringLiteral("Puzzle contains ") + QString::number(PlacedThemeWordCount) +
                                      Pluralize(PlacedThemeWordCount, QStringLiteral(" of your word")) +
                                      QLatin1Char('.'));
    SBThemeFits->setText(blank ? QString() : fits);
}

void TMainFm::IdleWordsPage()
{
    // ClueEditor is checked because this can run before the words page is built. Otherwise the fit
    // count and summary are recounted on each idle call.
    if (ClueEditor)
        UpdateThemeFitCount();
}

// ---- Rejected words ---------------------------------------------------------------------------

QChar TMainFm::GlueRejectWordsMemoKeyPress(QChar key)
{
    // Only ASCII a to z are raised; for example, 'q' becomes 'Q'. Accented letters and other
    // characters are returned unchanged.
    return key >= QLatin1Char('a') && key <= QLatin1Char('z') ? QChar(key.unicode() - 'a' + 'A') : key;
}

void TMainFm::ConnectRejectedWords()
{
    connect(GlueSaveRejectedWordListBtn, &QPushButton::clicked, this,
            &TMainFm::GlueSaveRejectedWordListClick);
    connect(GlueClearRejectedWordsBtn, &QPushButton::clicked, this, &TMainFm::GlueClearRejectedWordsBtnClick);
    QPlainTextEdit *memo = GlueRejectWordsMemo;
    new TEventHook(memo, [memo](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Only keys that type exactly one character are handled; others reach the memo as they
        // are.
        if (key->text().size() != 1)
            return false;
        const QChar typed = key->text().at(0);
        const QChar upper = GlueRejectWordsMemoKeyPress(typed);
        if (upper == typed)
            return false;
        // The replacement keeps the key code, modifiers, auto-repeat and count, and changes only
        // the text.
        QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(upper),
                           key->isAutoRepeat(), ushort(key->count()));
        // The replacement already carries an upper-case letter, so this filter passes it through
        // and it does not loop.
        QCoreApplication::sendEvent(memo, &replaced);
        return true;
    });
}

void TMainFm::GlueSaveRejectedWordListClick()
{
    const QString fileName = RejectedWordsFileName();
    // An empty name means there is no data folder to save in. The user is told, and nothing is
    // written.
    if (fileName.isEmpty()) {
        showError(QStringLiteral("The rejected words cannot be saved: there is no folder for your data."));
        return;
    }
    // Example: "APPLE\nPEAR\n" splits into three lines, the last one empty, and that empty line is
    // dropped below.
    QStringList lines = GlueRejectWordsMemo->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last word
    // The folder is created first, so the write does not fail on a missing folder.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString error;
    // The lines are written as Cp1252 text. Any error message from the write is added to the one
    // the user sees.
    if (!Cp1252::writeTextLines(fileName, lines, &error))
        showError(QStringLiteral("Cannot save ") + QDir::toNativeSeparators(fileName) +
                  (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
}

void TMainFm::GlueClearRejectedWordsBtnClick() { GlueRejectWordsMemo->clear(); }

// ---- Clues menu ---------------------------------------------------------------------------------

void TMainFm::mBuildAutoClueClick()
{
    THourglass busy;
    // The checkpoint comes before the stock clues are assigned, so undo removes them.
    TakeCheckPoint(TCheckPointKind::Clues, QStringLiteral("add clues"));
    AssignStockCluesNow();
}

void TMainFm::BuildCluesMenu()
{
    QMenuBar *bar = menuBar();
    mClues = bar->addMenu(QStringLiteral("&Clues"));
    mClues->setObjectName(QStringLiteral("mClues"));
    mCluesImport =
        addItem(mClues, "mCluesImport", QStringLiteral("&Import Words && Clues From a Text File ..."));
    connect(mCluesImport, &QAction::triggered, this, &TMainFm::mCluesImportClick);
    mCluesExport =
        addItem(mClues, "mCluesExport", QStringLiteral("&Export Your Words && Clues to a File ..."));
    connect(mCluesExport, &QAction::triggered, this, &TMainFm::mCluesExportClick);
    mCluesSort = mClues->addMenu(QStringLiteral("&Sort Your Words and Clues"));
    mCluesSort->setObjectName(QStringLiteral("mCluesSort"));
    mCluesSortAlphabetically =
        addItem(mCluesSort, "mCluesSortAlphabetically", QStringLiteral("&Alphabetically"));
    connect(mCluesSortAlphabetically, &QAction::triggered, this, &TMainFm::mCluesSortAlphabeticallyClick);
    mCluesSortSize = addItem(mCluesSort, "mCluesSortSize", QStringLiteral("By &Size"));
    connect(mCluesSortSize, &QAction::triggered, this, &TMainFm::mCluesSortSizeClick);
    mCluesSortPlacement = addItem(mCluesSort, "mCluesSortPlacement",
                                  QStringLiteral("By &Placement Location in the Puzzle Grid"));
    connect(mCluesSortPlacement, &QAction::triggered, this, &TMainFm::mCluesSortPlacementClick);
    mClues->addSeparator();
    mBuildAutoClue = addItem(mClues, "mBuildAutoClue", QStringLiteral("Add Stock Clues &Now"));
    connect(mBuildAutoClue, &QAction::triggered, this, &TMainFm::mBuildAutoClueClick);
    mCluesAddAdditional = addItem(mClues, "mCluesAddAdditional",
                                  QStringLiteral("Add Additional Clues (e.g., &List of Answer Words)"));
    // The additional clues item is kept but hidden and disabled, so the menu cannot run it.
    mCluesAddAdditional->setVisible(false);
    mCluesAddAdditional->setEnabled(false);
    connect(mCluesAddAdditional, &QAction::triggered, this, &TMainFm::mCluesAddAdditionalClick);
    // The two automatic stock-clue items are added as checkable actions and named by hand instead
    // of through addItem.
    mClueAutomaticallyFreeform =
        mClues->addAction(QStringLiteral("Add Stock Clues Automatically for &Freeform Puzzles"));
    mClueAutomaticallyFreeform->setObjectName(QStringLiteral("mClueAutomaticallyFreeform"));
    mClueAutomaticallyFreeform->setCheckable(true);
    connect(mClueAutomaticallyFreeform, &QAction::triggered, this, &TMainFm::mClueAutomaticallyFreeformClick);
    mClueAutomaticallySymmetrical =
        mClues->addAction(QStringLiteral("Add Stock Clues Automatically for S&ymmetrical Puzzles"));
    mClueAutomaticallySymmetrical->setObjectName(QStringLiteral("mClueAutomaticallySymmetrical"));
    mClueAutomaticallySymmetrical->setCheckable(true);
    connect(mClueAutomaticallySymmetrical, &QAction::triggered, this,
            &TMainFm::mClueAutomaticallySymmetricalClick);
    mClues->addSeparator();
    mCluesShowAlt = addItem(mClues, "mCluesShowAlt", QStringLiteral("Show &Alternate Clues"));
    mCluesShowAlt->setCheckable(true);
    connect(mCluesShowAlt, &QAction::triggered, this, &TMainFm::mCluesShowAltClick);

    // The alphabet item goes on the Grid menu, so mGrid must already exist when this runs.
    mGridCustomAlphabet = addItem(mGrid, "mGridCustomAlphabet", QStringLiteral("Customize &Alphabet ..."));
    connect(mGridCustomAlphabet, &QAction::triggered, this, &TMainFm::CustomAlphabetLnkClick);
}
