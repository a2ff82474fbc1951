// The main window's file commands: New, Open, Save, Save As, Close, Exit and recent files, with
// the unsaved-changes question; the notebook step labels, page arrows and the pastel palette.
#include "layoutsettings.h"
#include "mainfm.h"

#include "alphabet.h"
#include "autolayout.h"
#include "checkpts.h"
#include "cluesedit.h"
#include "doccontrols.h"
#include "docstatus.h"
#include "document.h"
#include "filefolders.h"
#include "fileio.h"
#include "hintfm.h"
#include "httpclient.h"
#include "myoverrides.h"
#include "pagemetrics.h"
#include "paintbox.h"
#include "paths.h"
#include "preferences.h"
#include "prompter.h"
#include "puzzlefiles.h"
#include "puzzleinfo.h"
#include "recentfiles.h"
#include "trv600.h"
#include "uidialogs.h"
#include "viewpaint.h"
#include "viewstate.h"
#include "windowview.h"
#include "wysiwyg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPolygon>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The filter of the Open dialogs and of Save As Once; it has no PDF entry, so those dialogs offer
// only puzzle files or any file.
constexpr QLatin1StringView kPuzzleFilter{"Puzzle Files (*.trv);;All Files (*)"};
// Save As also offers a PDF of the pages; Save As Once keeps to puzzle files, as it writes a
// puzzle whatever the name.
QString pdfFilter() { return QStringLiteral("Portable Document Format (*.pdf)"); }
// Built once, on the first call, and kept in a function-local static. The PDF entry is the second
// filter, which AskSaveName relies on when it turns the chosen filter into index 2.
QString saveAsFilter()
{
    static const QString filter =
        QStringLiteral("Puzzle Files (*.trv);;") + pdfFilter() + QStringLiteral(";;All Files (*)");
    return filter;
}

bool isWebAddress(const QString &name)
{
    return name.contains(QLatin1String("http://"), Qt::CaseInsensitive);
}

// Takes the result of QuerySaveChanges. It goes on for 7 at once, and for 6 only when the document
// no longer reports changes, so a 6 whose save did not happen stops the command. Any other value
// stops it.
bool goOnAfterQuestion(TMainFm *window, int answer)
{
    return answer == 7 || (answer == 6 && !window->IsModified());
}

} // namespace

// ---- The File menu --------------------------------------------------------------------------------

void TMainFm::BuildFileMenu(QMenuBar *bar)
{
    mFile = bar->addMenu(QStringLiteral("&File"));
    mFile->setObjectName(QStringLiteral("mFile"));
    // Adds one File item with its object name and connects it to the handler. A null handler
    // leaves the item disabled. The action is returned so the caller can keep it in a member.
    auto item = [this](const char *name, const QString &caption, void (TMainFm::*handler)()) {
        QAction *action = mFile->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        else
            action->setEnabled(false);
        return action;
    };
    // New and Close run the same handler: both ask about unsaved changes and then reset to an
    // untitled puzzle.
    mFileNew = item("mFileNew", QStringLiteral("&New"), &TMainFm::mFileCloseClick);
    mFileOpen = item("mFileOpen", QStringLiteral("&Open"), &TMainFm::mFileOpenClick);
    mFileOpenSamples =
        item("mFileOpenSamples", QStringLiteral("Open Sample Pu&zzles ..."), &TMainFm::mFileOpenSamplesClick);
    mFileFenmoor = item("mFileFenmoor",
                        QStringLiteral("Open Puzzles From ") + DirectoryHostName() + QStringLiteral(" ..."),
                        &TMainFm::mFileFenmoorClick);
    mFile->addSeparator();
    mFileSave = item("mFileSave", QStringLiteral("&Save"), &TMainFm::mFileSaveClick);
    mFileSaveAs = item("mFileSaveAs", QStringLiteral("Save &As ..."), &TMainFm::mFileSaveAsClick);
    mFileSaveAsOnce = item("mFileSaveAsOnce", QStringLiteral("Save As ... (but don't rename open file)"),
                           &TMainFm::mFileSaveAsOnceClick);
    mFileClose = item("mFileClose", QStringLiteral("&Close"), &TMainFm::mFileCloseClick);
    mFile->addSeparator();
    // The Export submenu's items are not connected here, and its entry in the File menu is both
    // hidden and disabled.
    mFileExport = new QMenu(QStringLiteral("&Export"), mFile);
    mFileExport->setObjectName(QStringLiteral("mFileExport"));
    for (const char *caption : {"Export Unsolved &Puzzle...", "Export &Clues...", "Export &Solution...",
                                "&Edit Exporting Preferences..."})
        mFileExport->addAction(QLatin1String(caption));
    QAction *exportItem = mFile->addMenu(mFileExport);
    exportItem->setVisible(false);
    exportItem->setEnabled(false);
    mFilePrinterSetup =
        item("mFilePrinterSetup", QStringLiteral("P&rinter Setup ..."), &TMainFm::mFilePrinterSetupClick);
    mFilePrint = item("mFilePrint", QStringLiteral("&Print ..."), &TMainFm::mFilePrintClick);
    // Connected with the other exports (mainfm_export.cpp).
    mFileCreatePDF = item("mFileCreatePDF", QStringLiteral("Create P&DF ..."), nullptr);
    mFilePublish =
        item("mFilePublish", QStringLiteral("Publish to &Web ..."), &TMainFm::mExportInteractiveClick);
    mFilePublish->setVisible(false);
    mFileManage = item("mFileManage", QStringLiteral("&View && Manage Published Puzzles ..."),
                       &TMainFm::mExportManageClick);
    mFileManage->setVisible(false);
    // This separator is kept in a member so that CreateSmallForms can insert the Preferences item
    // just before the recent files.
    mFileRecentLine = mFile->addSeparator();
    mFileRecentLine->setObjectName(QStringLiteral("mFileRecentLine"));
    // There are six recent-file slots with empty captions. Each lambda captures its own action, so
    // one handler can ask m_recentFiles which file that item stands for.
    for (int i = 0; i < 6; ++i) {
        mFileRecent[i] = mFile->addAction(QString());
        mFileRecent[i]->setObjectName(QStringLiteral("mFileRecent%1").arg(i + 1));
        QAction *recent = mFileRecent[i];
        connect(recent, &QAction::triggered, this, [this, recent] { mFileRecentAnyClick(recent); });
    }
    mFile->addSeparator();
    mFileExit = item("mFileExit", QStringLiteral("E&xit"), &TMainFm::mFileExitClick);
}

// ---- Open ---------------------------------------------------------------------------------------

void TMainFm::mFileOpenClick() { OpenWithDialog(QStringLiteral("Open"), QString()); }

void TMainFm::mFileOpenSamplesClick()
{
    // The samples dialog starts in the program folder. Because it has a folder of its own, a
    // sample opened there does not become the remembered puzzle folder.
    OpenWithDialog(QStringLiteral("Open Sample Puzzles"), ProgramFolder());
}

void TMainFm::OpenWithDialog(const QString &caption, const QString &folder)
{
    // The question comes before the dialog, so that the user can save first; it is not asked
    // again for the chosen file.
    if (!goOnAfterQuestion(this, QuerySaveChanges()))
        return;
    // Without a folder of its own the dialog starts where the user keeps puzzles.
    const bool ownFolder = !folder.isEmpty();
    // Starts from the folder StartFolder picks for puzzles, given the document's current save
    // name.
    const QString start = ownFolder ? folder : StartFolder(TFileKind::Puzzle, SavePuzzleDialog.FileName);
    const QString name = uiDialogs().OpenFileName(this, caption, start, kPuzzleFilter);
    // A cancelled dialog gives an empty name, and a name that no longer exists is skipped without
    // a message.
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    // The folder is remembered once a puzzle was really read there.
    if (OpenPuzzleFileOrUrl(name, false) && !ownFolder)
        RememberFolder(TFileKind::Puzzle, name);
}

// The wait cursor and GridUpdating are set for the whole load. On success AfterPuzzleOpened clears
// GridUpdating. On failure it is cleared below and the view repainted. For a file the save
// question is asked here only when askToSave is set; for a web address askToSave is handed to
// OpenPuzzleFromWeb.
bool TMainFm::OpenPuzzleFileOrUrl(const QString &name, bool askToSave)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Doc().status().GridUpdating = true;
    bool opened = false;
    if (isWebAddress(name)) {
        opened = OpenPuzzleFromWeb(name, askToSave);
        if (opened)
            AfterPuzzleOpened(name);
    } else if (!askToSave || goOnAfterQuestion(this, QuerySaveChanges())) {
        opened = ReadPuzzleFile(name);
        if (opened)
            AfterPuzzleOpened(name);
    }
    if (!opened) {
        Doc().status().GridUpdating = false;
        InvalidateView();
    }
    // Restored on every path, since it was set once at the top, and before UpdateViewCursor so the
    // tool cursor shows again.
    QApplication::restoreOverrideCursor();
    UpdateViewCursor();
    return opened;
}

// Reads the file and records a partial read in m_readPartially only when the read succeeded, for
// AfterPuzzleOpened to pick up. The result is whether the file was read.
bool TMainFm::ReadPuzzleFile(const QString &name)
{
    bool partial = false;
    const bool read = OpenPuzzleFile(name, &partial);
    m_readPartially = read && partial;
    return read;
}

void TMainFm::AfterPuzzleOpened(const QString &name)
{
    // Reads the flag and resets it in one step, so a partial read never carries over to the next
    // open.
    const bool partial = std::exchange(m_readPartially, false);
    // A partially read puzzle becomes Untitled, so a later Save goes to Save As and does not write
    // over the damaged file.
    if (partial) {
        MakeDocumentUntitled();
    } else {
        SavePuzzleDialog.FileName = name;
        // A web address becomes the save name but not the open dialog's name.
        if (!isWebAddress(name))
            OpenPuzzleDialog.FileName = name;
        UpdateCaption();
    }
    ForgetTitleEdits();
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(0);
    // GridUpdating is cleared only after the theme words are sent and their locations corrected,
    // and before the first page is shown and repainted.
    Doc().status().GridUpdating = false;
    ShowViewTab(QStringLiteral("Page 1"));
    InvalidateView();
    UpdateThemeFitCount();
    UpdateThemeAdoptEnables();
    TRVComputeHotSpots();
    UpdateTrafficLight();
    // Checkpoints taken on the previous puzzle are dropped, and the clue editor counts its new
    // text as saved.
    ClearCheckPoints();
    ClueEditor->MarkSaved();
    DocumentLoaded = true;
    // What was recovered is not the file: it is unsaved, and the damaged file is no recent
    // document to reopen.
    if (partial)
        Doc().status().PuzzleModified = true;
    else
        m_recentFiles->AddFile(name);
}

void TMainFm::mFileRecentAnyClick(QAction *item)
{
    // A slot that stands for no file gives an empty name, and then nothing is opened.
    const QString name = m_recentFiles->FileOfMenuItem(item);
    if (!name.isEmpty())
        OpenPuzzleFileOrUrl(name);
}

// ---- Save ---------------------------------------------------------------------------------------

void TMainFm::mFileSaveClick()
{
    // The example list the balloon may have swapped into the clue editor is put back first, so the
    // user's own words are what gets saved.
    PutBackUsersWordList();
    const QString name = SavePuzzleDialog.FileName;
    // A sample opened from the program folder is not written over: it is saved as the user's.
    const bool sample = QFileInfo(name).isAbsolute() &&
                        QDir::cleanPath(QFileInfo(name).absolutePath()) == QDir::cleanPath(ProgramFolder());
    // Three kinds of name go to Save As: the Untitled name MakeDocumentUntitled sets, a web
    // address, and a file in the program folder.
    if (UrlOrFileName(name) == QLatin1String("Untitled") || isWebAddress(name) || sample) {
        mFileSaveAsClick();
        return;
    }
    // A puzzle imported from an older format is never written over: the new format goes to a
    // ".trv" file of the same name, so the old file and its clue companion stay whole.
    const QFileInfo info(name);
    // The suffix test ignores case. Example: "/p/my.puzzle.abc" has the complete base name
    // "my.puzzle", so Save As proposes "/p/my.puzzle.trv".
    if (info.suffix().compare(QLatin1String("trv"), Qt::CaseInsensitive) != 0) {
        SaveAs(QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".trv")));
        return;
    }
    // The open dialog's name and the caption follow the file only when it was really written.
    if (SavePuzzleOrPdf(name)) {
        OpenPuzzleDialog.FileName = name;
        UpdateCaption();
    }
}

void TMainFm::mFileSaveAsClick()
{
    PutBackUsersWordList();
    QString proposed = SavePuzzleDialog.FileName;
    if (isWebAddress(proposed))
        proposed = proposed.mid(proposed.lastIndexOf(QLatin1Char('/')) + 1);
    // A new puzzle is named after its title; a puzzle outside the user's folders (a sample)
    // keeps its name but is saved where the user keeps puzzles.
    if (UrlOrFileName(proposed) == QLatin1String("Untitled")) {
        proposed = QStringLiteral("Untitled");
        // The title is used only when UrlOrFileName leaves more than two characters; otherwise the
        // proposal stays "Untitled".
        const QString title = UrlOrFileName(TitleEd->text());
        if (title.length() > 2)
            proposed = title;
    } else if (PuzzleFolder(proposed).isEmpty()) {
        // Only the file name is kept, so AskSaveName places it in the start folder for puzzles.
        proposed = QFileInfo(proposed).fileName();
    }
    SaveAs(proposed);
}

// The chosen name stands as the document's save name during the save. It is put back to the
// previous name unless a ".trv" file was written.
void TMainFm::SaveAs(const QString &proposed)
{
    const QString previous = SavePuzzleDialog.FileName;
    const QString name = AskSaveName(QStringLiteral("Save As"), proposed, saveAsFilter());
    if (name.isEmpty())
        return;
    SavePuzzleDialog.FileName = name;
    // Decides which folder kind is remembered: PDF or puzzle.
    const bool pdf = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const bool saved = SavePuzzleOrPdf(name);
    // Only a folder a file was really written to is remembered: a failed save into a folder
    // that takes no files must not become the next dialog's start.
    if (saved)
        RememberFolder(pdf ? TFileKind::Pdf : TFileKind::Puzzle, name);
    // Only a written ".trv" renames the document. A name such as "x.dat" is still written as a
    // puzzle and added to the recent files by SavePuzzleOrPdf, but the document keeps its old
    // name.
    if (saved && name.endsWith(QLatin1String(".trv"), Qt::CaseInsensitive)) {
        OpenPuzzleDialog.FileName = name;
        UpdateCaption();
        return;
    }
    // A failed save, or another kind of file, does not rename the document.
    SavePuzzleDialog.FileName = previous;
}

// Writes a puzzle file only, and leaves the document's names, its caption and the recent files
// alone, since it calls SavePuzzleFile directly.
void TMainFm::mFileSaveAsOnceClick()
{
    PutBackUsersWordList();
    QString proposed = SavePuzzleDialog.FileName;
    if (PuzzleFolder(proposed).isEmpty())
        proposed = PuzzleBaseName(proposed, TitleEd->text()) + QStringLiteral(".trv");
    const QString name = AskSaveName(QStringLiteral("Save As Once"), proposed, kPuzzleFilter);
    if (!name.isEmpty() && SavePuzzleFile(name))
        RememberFolder(TFileKind::Puzzle, name);
}

// Returns the full name to write, or an empty string when the dialog is cancelled or
// mayReplaceFile refuses.
QString TMainFm::AskSaveName(const QString &caption, const QString &proposed, const QString &filter)
{
    // A bare name starts in the puzzle's folder, else in the last one used for puzzles.
    QString start = proposed;
    // An empty or relative proposal is joined to the start folder. Example: "Untitled" becomes
    // "<start folder>/Untitled".
    if (start.isEmpty() || QFileInfo(start).isRelative())
        start = QDir(StartFolder(TFileKind::Puzzle, SavePuzzleDialog.FileName)).filePath(start);
    QString chosenFilter;
    QString name = uiDialogs().SaveFileName(this, caption, start, filter, &chosenFilter);
    if (name.isEmpty())
        return QString();
    // Index 2 means the PDF filter was chosen. Any other choice, All Files included, counts as 1.
    const int filterIndex = chosenFilter == pdfFilter() ? 2 : 1;
    // A name with no suffix takes the chosen filter's suffix. Example: "puzzle" under the PDF
    // filter becomes "puzzle.pdf".
    if (QFileInfo(name).suffix().isEmpty())
        name += filterIndex == 2 ? QStringLiteral(".pdf") : QStringLiteral(".trv");
    name = SaveNameForFilter(name, filterIndex);
    // The replace question is asked about the final name, after its suffix was settled.
    if (!mayReplaceFile(name))
        return QString();
    return name;
}

// Under the PDF filter a ".trv" name is switched: "a.trv" becomes "a.pdf". Any other suffix gets
// ".pdf" appended: "a.txt" becomes "a.txt.pdf". Under index 1 the name is returned unchanged.
QString TMainFm::SaveNameForFilter(const QString &name, int filterIndex)
{
    if (filterIndex != 2 || name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return name;
    QString base = name;
    if (base.endsWith(QLatin1String(".trv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".pdf");
}

void TMainFm::PutBackUsersWordList()
{
    if (HintFm)
        HintFm->PutBackExampleList();
}

// The suffix alone decides between a PDF export and a puzzle file. Only a written puzzle file
// joins the recent files.
bool TMainFm::SavePuzzleOrPdf(const QString &name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return ExportPdf(name);
    if (!SavePuzzleFile(name))
        return false;
    m_recentFiles->AddFile(name);
    return true;
}

// ---- New, Close, Exit ---------------------------------------------------------------------------

void TMainFm::mFileCloseClick()
{
    // The question comes before any reset. Stopping there leaves the open puzzle untouched.
    TDocumentControls &controls = Doc().controls();
    PutBackUsersWordList();
    if (!goOnAfterQuestion(this, QuerySaveChanges()))
        return;
    LoadWordBankSettings();
    ForgetTitleEdits();
    // Set for the whole reset and cleared further down, before the view is refreshed.
    Doc().status().GridUpdating = true;

    // The document's settings for a new puzzle.
    Doc().settings().PutTitleOnCode = 2;
    Doc().settings().PutFrameOnCode = 7;
    Doc().settings().AutoLayoutPageChoice = 1;
    Doc().settings().SeparateClues = false;
    Doc().settings().AlignSolution = true;
    Doc().settings().NumberedSolution = false;
    KeyCursorCol = KeyCursorRow = 1;
    {
        // Blocking the edits' signals keeps their change handlers from running while the fields
        // are emptied.
        const QSignalBlocker quietTitle(TitleEd);
        const QSignalBlocker quietSubtitle(SubtitleEd);
        TitleEd->setText(QString()); // setText, unlike clear(), forgets the undo history
        SubtitleEd->setText(QString());
    }
    controls.PuzzleTitle.clear();
    controls.PuzzleSubtitle.clear();
    Doc().settings().TitleColor = Doc().settings().SubtitleColor = 0;
    Doc().settings().TitleStyle = DefaultTitleStyle;
    Doc().settings().SubtitleStyle = DefaultSubtitleStyle;
    Doc().settings().CreditsLine = DefaultCreditsLine();
    Doc().settings().AcrossText = QStringLiteral("Across");
    Doc().settings().DownText = QStringLiteral("Down");
    Doc().settings().clPuzzleGrid = Doc().settings().clPuzzleNumber = Doc().settings().clSolutionGrid =
        Doc().settings().clSolutionLetter = Doc().settings().clSolutionNumber = Doc().settings().clClues =
            Doc().settings().clWordBank = 0;
    Doc().settings().WorksheetFontName = QStringLiteral("Arial");
    Doc().settings().WorksheetFontSize = 11;
    Doc().settings().WorksheetLine.clear();
    controls.EveryPuzzleDifferent = true;
    // This is read before the type switch below, so the one- and two-letter flags follow the mode
    // the old document was in.
    const bool symmetrical = !Doc().puzzle().FreeformMode;
    controls.FlagOneLetterSlots = controls.FlagTwoLetterSlots = symmetrical;
    controls.Exchanged = false;
    Doc().settings().FrameStyle = QStringLiteral("None = None 0, None 12632256, None 0");
    SetDefaultLayout();
    ShowDocumentControls();

    // The document becomes untitled before the type switch and the layout run below.
    MakeDocumentUntitled();

    // The start-up type, with its symmetry; the grid is emptied at 15 x 15.
    if (WindowView().SetupTight)
        SwitchToSymmetrical(true);
    else
        SwitchToFreeform(true);
    // The symmetry button is chosen from the mode after the switch: none for freeform, standard
    // otherwise.
    SymSpBtnClick(Doc().puzzle().FreeformMode ? SymNoneSpBtn : SymStandardSpBtn);
    PatternEditSpBtn->setChecked(false);
    PatternCursor = 0;
    VP_UpdatePageCursor();
    Doc().settings().FrameInside = DefaultFrameInside;
    Doc().settings().FrameOutside = DefaultFrameOutside;
    Doc().status().GridUpdating = false;

    ShowViewTabIfOther(QStringLiteral("Page 1"));
    UpdateWordSlotCount();
    UpdateSymmetryButtons();
    UpdateTrafficLight();
    ClueEditorLines();
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(0);
    UpdateThemeFitCount();
    ClueEditor->MarkSaved();
    CustomViewExists = false;
    SetPageCount(2, 2);

    Doc().settings().SolutionHeaderFont = QStringLiteral("Arial");
    Doc().settings().SolutionHeaderFontSize = 14;
    Doc().settings().SolutionHeaderStyle = 0;
    Doc().settings().SolutionHeaderColor = 0;
    mMakeAnother->setEnabled(false);
    DocumentLoaded = false;
    // The alphabet goes back to the plain 26 letters A to Z.
    SetAlphabet(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    if (AutoLayoutCB->isChecked())
        RunAutoLayout(AutoLayoutKeepViewTab);
    InvalidateView();
    // Cleared last, so the many settings changed during the reset do not count as user edits.
    Doc().status().PuzzleModified = false;
}

// The open name becomes a single space, and the save name becomes "Untitled" in the documents
// folder, which mFileSaveClick recognises and sends to Save As.
void TMainFm::MakeDocumentUntitled()
{
    OpenPuzzleDialog.FileName = QStringLiteral(" ");
    SavePuzzleDialog.FileName = QDir(GetDocumentsFolder()).filePath(QStringLiteral("Untitled"));
    UpdateCaption();
}

// QWidget::close sends a close event, so the window's own close handling runs.
void TMainFm::mFileExitClick() { close(); }

// ---- Notebook step labels, page arrows, pastel palette -------------------------------------------

int TMainFm::StepLabelPageAt(int x)
{
    // Maps an x on the step-label scale to a notebook page. Example: 100 gives 1, 250 gives 2, and
    // 300 gives 3.
    if (x < 82)
        return 0;
    if (x < 207)
        return 1;
    if (x < 255)
        return 2;
    return 3;
}

void TMainFm::BuildSmallPictures()
{
    // Step labels: "Step n" over each of the type's notebook tabs.
    MainNotebookTabsSpacerPnl = new TPaintBox(InstrumentPanel, QStringLiteral("MainNotebookTabsSpacerPnl"));
    MainNotebookTabsSpacerPnl->setFixedHeight(16);
    MainNotebookTabsSpacerPnl->OnPaint = [this](QPainter &painter) {
        const QTabBar *bar = MainNotebookPages->tabBar();
        // Freeform puzzles show three step labels; other types show four.
        const int steps = Doc().puzzle().FreeformMode ? 3 : 4;
        const QWidget *pages[4] = {tsPuzzleType, tsYourWords, tsGrid, tsOtherClues};
        painter.setPen(MainNotebookTabsSpacerPnl->palette().color(QPalette::WindowText));
        for (int step = 0; step < steps; ++step) {
            const int index = MainNotebookPages->indexOf(const_cast<QWidget *>(pages[step]));
            // A missing or hidden tab is skipped, but the step count still advances, so the later
            // labels keep their numbers.
            if (index < 0 || !bar->isTabVisible(index))
                continue;
            // The tab rectangle is moved into InstrumentPanel's coordinates, the panel the label
            // box is laid out in.
            const QRect tab = bar->tabRect(index).translated(bar->mapTo(InstrumentPanel, QPoint()));
            const QRect place(tab.left(), 0, tab.width(), MainNotebookTabsSpacerPnl->height());
            painter.drawText(place, Qt::AlignCenter, QStringLiteral("Step %1").arg(step + 1));
        }
    };
    MainNotebookTabsSpacerPnl->OnMouseDown = [this](const QPoint &at) {
        // The real click x is first scaled onto the label scale that StepLabelPageAt uses.
        MainNotebookTabsSpacerPnlMouseDown(StepLabelDesignX(at.x()));
    };
    static_cast<QGridLayout *>(InstrumentPanel->layout())->addWidget(MainNotebookTabsSpacerPnl, 0, 0);

    // Page arrows at the right end of the view tabs: blue triangles.
    auto arrow = [this](const char *name, bool left, void (TMainFm::*click)()) {
        auto *box = new TPaintBox(ViewSectionPanel, QLatin1String(name));
        // The arrow is as tall as the view tabs' preferred height.
        box->setFixedSize(20, ViewTabCtl->sizeHint().height());
        box->OnPaint = [box, left](QPainter &painter) {
            const int w = box->width();
            const int h = box->height();
            // Example for the right arrow with w = 20: its base runs down x = 6 and its point is
            // at x = 14, mid-height.
            const QPolygon triangle =
                left ? QPolygon({QPoint(12, 2), QPoint(4, h / 2), QPoint(12, h - 4)})
                     : QPolygon({QPoint(w - 14, 2), QPoint(w - 6, h / 2), QPoint(w - 14, h - 4)});
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(ColorFromWin(0xFF0000));
            painter.setBrush(ColorFromWin(0xFF0000));
            painter.drawPolygon(triangle);
        };
        // Calls the member function the arrow was built with.
        box->OnMouseDown = [this, click](const QPoint &) { (this->*click)(); };
        return box;
    };
    PageLeftPB = arrow("PageLeftPB", true, &TMainFm::PageLeftPBClick);
    PageRightPB = arrow("PageRightPB", false, &TMainFm::PageRightPBClick);
    auto *viewLayout = static_cast<QGridLayout *>(ViewSectionPanel->layout());
    auto *tabRow = static_cast<QHBoxLayout *>(viewLayout->itemAtPosition(0, 0)->layout());
    tabRow->addWidget(PageLeftPB);
    tabRow->addWidget(PageRightPB);
    tabRow->addSpacing(8);

    // The pastel palette: the view's four pastel highlight colours.
    PastelPaletteImage = new TPaintBox(tsPuzzleType, QStringLiteral("PastelPaletteImage"));
    // A 16 by 16 box at a fixed place on the puzzle-type page.
    PastelPaletteImage->setGeometry(330, 142, 16, 16);
    PastelPaletteImage->OnPaint = [](QPainter &painter) {
        const TColor pastels[4] = {0xBFFFBF, 0xA0D0FF, 0xA7FFFF, 0x9090FF};
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect((i % 2) * 8, (i / 2) * 8, 8, 8), ColorFromWin(pastels[i]));
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, 15, 15);
    };
    PastelPaletteImage->OnMouseDown = [this](const QPoint &) { PastelPaletteImageClick(); };
}

// Example: if the first tab ends at real x = 100, then x = 50 gives 0 + 50 * 82 / 100 = 41. Past
// the third tab's end, the offset is added to 255 without scaling.
int TMainFm::StepLabelDesignX(int x) const
{
    // The labels' page limits are 82, 207 and 255 for tabs of those widths; the real tabs follow
    // the font, so each tab's span is scaled onto its span in those limits.
    static const int limits[4] = {0, 82, 207, 255};
    const QTabBar *bar = MainNotebookPages->tabBar();
    const QWidget *pages[3] = {tsPuzzleType, tsYourWords, tsGrid};
    int from = 0;
    for (int step = 0; step < 3; ++step) {
        const int index = MainNotebookPages->indexOf(const_cast<QWidget *>(pages[step]));
        const int to = bar->tabRect(index).right() + 1 + bar->mapTo(InstrumentPanel, QPoint()).x();
        if (x < to)
            return limits[step] + (x - from) * (limits[step + 1] - limits[step]) / std::max(1, to - from);
        from = to;
    }
    return limits[3] + (x - from);
}

void TMainFm::MainNotebookTabsSpacerPnlMouseDown(int x)
{
    UpdateCaption();
    ShowNotebookPage(StepLabelPageAt(x));
}

// Moves through the pages with wrap-around. With three pages, left from page 1 goes to 3 and right
// from 3 goes to 1. With no pages nothing happens.
void TMainFm::PageArrowClick(int step)
{
    if (Doc().page().PageCount < 1)
        return;
    int page = Doc().view().CurrentPage + step;
    if (page < 1)
        page = Doc().page().PageCount;
    else if (page > Doc().page().PageCount)
        page = 1;
    SetCurrentPage(page);
    ShowViewTab(QStringLiteral("Page %1").arg(page));
}

void TMainFm::PageLeftPBClick() { PageArrowClick(-1); }

void TMainFm::PageRightPBClick() { PageArrowClick(1); }

// The first click unlocks the Other Clues tab and rebuilds the pages for the current type. Later
// clicks turn both scroll bars always on for each clue grid that exists.
void TMainFm::PastelPaletteImageClick()
{
    if (!OtherCluesTabUnlocked) {
        OtherCluesTabUnlocked = true;
        SetupPagesForType(!Doc().puzzle().FreeformMode);
        return;
    }
    for (QTableView *grid : {CluesAcrossSG, CluesDownSG, CluesAlternateSG})
        if (grid) {
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
}

// Applies the colour scheme stored in the preferences.
void TMainFm::FormShow() { ApplyColorScheme(Doc().prefs().ColorScheme); }
