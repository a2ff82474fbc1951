// Make Puzzle for a symmetrical puzzle, the traffic light, and the grid commands of the speed bar
// beside it: erase all letters, undo and redo.
#include "mainfm.h"
#include "mainfm_controls.h"

#include "autolayout.h"
#include "forms.h"
#include "hintfm.h"

#include "alphabet.h"
#include "autopatconfirmdlg.h"
#include "checkpts.h"
#include "cluesedit.h"
#include "cluespg.h"
#include "cluestate.h"
#include "constructingdlg.h"
#include "doccontrols.h"
#include "docevents.h"
#include "docstatus.h"
#include "document.h"
#include "hourglass.h"
#include "lines.h"
#include "loose.h"
#include "messages.h"
#include "myoverrides.h"
#include "pendingstate.h"
#include "preferences.h"
#include "prompter.h"
#include "puzzleinfo.h"
#include "stockpat.h"
#include "trv600.h"
#include "viewstate.h"
#include "wordlistaccess.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <new>

namespace {

// The short and the long part of a two-part hint ("short|long").
void applyHint(QToolButton *button, const QString &hint)
{
    // The text before the first bar becomes the tooltip and the rest the status tip; a hint with
    // no bar sets both to the whole text. For example, "Undo|Undo the last erase" gives the
    // tooltip "Undo" and the status tip "Undo the last erase".
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    button->setToolTip(bar < 0 ? hint : hint.left(bar));
    button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The unplaced words named in the message after a build.
constexpr int kUnplacedWordsNamed = 10;

// The word list's answers and clues, for a freeform build.
QList<TFreeformEntry> freeformEntries(TWordListAccess *list)
{
    // A null list gives an empty result, because the loop condition tests the pointer before every
    // entry; each word is paired with the clue at the same index.
    QList<TFreeformEntry> entries;
    for (int e = 0; list && e < list->EntryCount(); ++e)
        entries.append({list->GetWord(e), list->GetClue(e)});
    return entries;
}

} // namespace

void TMainFm::BuildEditMenu(QMenu *before)
{
    // The Edit menu goes in front of the given menu. Undo and Redo share their click handlers with
    // the speed-bar buttons, so both routes pass the same building and enabled checks. These
    // captions are only placeholders until ShowUndoRedo replaces them.
    mEdit = new QMenu(QStringLiteral("&Edit"), this);
    mEdit->setObjectName(QStringLiteral("mEdit"));
    menuBar()->insertMenu(before->menuAction(), mEdit);
    mEditUndo = mEdit->addAction(QStringLiteral("&Undo"));
    mEditUndo->setObjectName(QStringLiteral("mEditUndo"));
    connect(mEditUndo, &QAction::triggered, this, &TMainFm::UndoSpBtnClick);
    mEditRedo = mEdit->addAction(QStringLiteral("&Redo"));
    mEditRedo->setObjectName(QStringLiteral("mEditRedo"));
    connect(mEditRedo, &QAction::triggered, this, &TMainFm::RedoSpBtnClick);
    mEdit->addSeparator();
    // The clipboard copies; their commands are connected with the exports.
    const struct {
        const char *name;
        const char *caption;
    } copies[] = {
        {"mEditCopyPuzzleGrid", "Copy Puzzle &Grid to Clipboard"},
        {"mEditCopyPuzzleAll", "Copy &Puzzle Grid && Clues to Clipboard"},
        {"mEditCopyClues", "Copy &Clues to Clipboard (Text only)"},
        {"mEditCopySolution", "Copy &Solution Grid to Clipboard"},
        {"mEditCopySolutionText", "Copy Compact S&olution to Clipboard"},
    };
    // Only captions and object names are set; no member pointer keeps these actions, so the object
    // name is the only handle to them. A doubled ampersand shows as a literal "&" in a Qt menu
    // caption.
    for (const auto &copy : copies) {
        QAction *item = mEdit->addAction(QLatin1String(copy.caption));
        item->setObjectName(QLatin1String(copy.name));
    }
    QAction *format = mEdit->addAction(QStringLiteral("Select Exporting &Format for Clipboard"));
    format->setObjectName(QStringLiteral("mEditClipboardFormat"));
    format->setVisible(false);
    mEdit->addSeparator();
}

void TMainFm::BuildCommandButtons()
{
    // Every command button is parented to the speed-bar panel and gets an icon and a click slot
    // here; no geometry is set.
    auto make = [this](const char *name, const QIcon &icon, void (TMainFm::*click)()) {
        auto *button = new QToolButton(SpeedBarPanel);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(icon);
        button->setIconSize(QSize(16, 16));
        connect(button, &QToolButton::clicked, this, click);
        return button;
    };
    EraseLettersAllSpBtn = make("EraseLettersAllSpBtn", QIcon(QStringLiteral(":/EraseLetter")),
                                &TMainFm::EraseLettersAllSpBtnClick);
    UndoSpBtn = make("UndoSpBtn", style()->standardIcon(QStyle::SP_ArrowBack), &TMainFm::UndoSpBtnClick);
    RedoSpBtn = make("RedoSpBtn", style()->standardIcon(QStyle::SP_ArrowForward), &TMainFm::RedoSpBtnClick);
    PrintSpBtn = make("PrintSpBtn", QIcon(QStringLiteral(":/FilePrint")), &TMainFm::mFilePrintClick);
    // With a direct connection, the menus and buttons change inside the emit of UndoRedoChanged
    // itself, before the emitter goes on.
    connect(
        &TDocumentEvents::Instance(), &TDocumentEvents::UndoRedoChanged, this,
        [this](const TUndoRedoState &state) { ShowUndoRedo(state); }, Qt::DirectConnection);
    // No signal has fired yet, so the current state is shown once here. ShowUndoRedo dereferences
    // mEditUndo and mEditRedo, so BuildEditMenu must run before this.
    ShowUndoRedo(UndoRedoState());
}

// One state drives both places: the menu items get the caption and the enabled flag, and the
// speed-bar buttons get the split hint and the same enabled flag.
void TMainFm::ShowUndoRedo(const TUndoRedoState &state)
{
    mEditUndo->setText(state.UndoCaption);
    mEditUndo->setEnabled(state.UndoEnabled);
    mEditRedo->setText(state.RedoCaption);
    mEditRedo->setEnabled(state.RedoEnabled);
    applyHint(UndoSpBtn, state.UndoHint);
    applyHint(RedoSpBtn, state.RedoHint);
    UndoSpBtn->setEnabled(state.UndoEnabled);
    RedoSpBtn->setEnabled(state.RedoEnabled);
}

// After the grid came back from a snapshot or lost letters, the engine's theme words and the
// window's counts follow it again.
void TMainFm::AfterGridRestored()
{
    UpdateThemeFitCount();
    SendThemeWordsToEngine();
    // The theme words go to the engine before their locations are corrected, so the correction
    // works against the words just sent.
    TRVCorrectAllThemeWordLocations(0);
    UpdateWordSlotCount();
    TRVComputeHotSpots();
    VPKeyCursorUpdate();
}

void TMainFm::UndoSpBtnClick()
{
    // The flag is cleared even when the call returns early, so any undo or redo press ends the
    // erase button's "second press" sequence.
    Doc().pending().EraseFixedLettersNext = false;
    // A shortcut still reaches here while a build runs with the menus disabled.
    if (m_building || !UndoRedoState().UndoEnabled)
        return;
    UndoCheckPoint();
    // The checkpoint only puts the grid back; the theme-word data and the counts that depend on it
    // are rebuilt afterwards.
    AfterGridRestored();
}

void TMainFm::RedoSpBtnClick()
{
    Doc().pending().EraseFixedLettersNext = false;
    if (m_building || !UndoRedoState().RedoEnabled)
        return;
    RedoCheckPoint();
    AfterGridRestored();
}

void TMainFm::EraseLettersAllSpBtnClick()
{
    // The busy cursor is held until the function returns.
    THourglass busy;
    // The first press passes 0 and erases only the filler letters. A press that follows straight
    // after, with the flag still true, passes 1 and also erases the fixed letters.
    const bool fixedToo = Doc().pending().EraseFixedLettersNext;
    // The checkpoint comes before any letter is cleared, so undo brings back exactly what this
    // erase removes; its caption names the kind of erase.
    TakeCheckPoint(TCheckPointKind::Letters, fixedToo ? QStringLiteral("erase fixed letters")
                                                      : QStringLiteral("erase all filler letters"));
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    // The grid is marked as updating only around the clear and the engine sync, and it is unmarked
    // again before the display is invalidated.
    Doc().status().GridUpdating = true;
    TRVClearGridLetters(fixedToo ? 1 : 0);
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(0);
    Doc().status().GridUpdating = false;
    TRVInvalidateDisplay();
    InvalidateView();
    // The rebuild flag is set first so that RebuildClueGrids does the work and does not skip it.
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    UpdateWordSlotCount();
    VPKeyCursorUpdate();
    ClueEditor->update();
    SetModified();
    // A second press straight after also takes the letters the user typed.
    Doc().pending().EraseFixedLettersNext = true;
}

// ---- Make Puzzle ------------------------------------------------------------------------------

void TMainFm::BuildMakePuzzleButtons()
{
    // Both Make Puzzle buttons run the same click handler; only their parent panel and geometry
    // differ.
    auto make = [this](QWidget *parent, const char *name, const QRect &place) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("Make Puzzle"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 24));
        button->setGeometry(place);
        connect(button, &QToolButton::clicked, this, &TMainFm::ConstructSpBtnClick);
        return button;
    };
    // An empty rectangle leaves the size and position to the speed-bar layout.
    ConstructSpBtn = make(SpeedBarPanel, "ConstructSpBtn", QRect()); // placed with the speed bar
    MakeSpBtn = make(LoosePatternPnl, "MakeSpBtn", QRect(160, 88, 120, 30));
    // The timer is only connected here. ShowCanceled starts it, and its slot hides the dialog.
    connect(ConstructingDlgTimer, &QTimer::timeout, this, &TMainFm::ConstructingDlgTimerTimer);
    // Green until the engine's grid exists and the window asks it.
    m_trafficLight = TRV_GREEN;
    // The icon set here must match m_trafficLight, because UpdateTrafficLight only repaints the
    // icons when the colour changes.
    for (QToolButton *button : {ConstructSpBtn, MakeSpBtn})
        button->setIcon(QIcon(QStringLiteral(":/MakePuzzleGreenImage")));
}

void TMainFm::UpdateTrafficLight()
{
    // Freeform mode always shows green and leaves RedLight as it was. Otherwise RedLight keeps the
    // engine's own red, even when a blank grid turns the icon green. For example, a blank grid
    // with a red engine light gives RedLight true and a green icon, and ChooseAutoPattern then
    // picks a pattern without asking.
    int colour = TRV_GREEN;
    if (!Doc().puzzle().FreeformMode) {
        colour = TRVTrafficLightColor();
        RedLight = colour == TRV_RED;
        if (IsGridBlank())
            colour = TRV_GREEN;
    }
    // Repainting both buttons is skipped when the colour has not changed.
    if (colour == m_trafficLight)
        return;
    m_trafficLight = colour;
    const QIcon picture(QStringLiteral(":/") + (colour == TRV_RED ? QStringLiteral("MakePuzzleRedImage")
                                                : colour == TRV_YELLOW
                                                    ? QStringLiteral("MakePuzzleYellowImage")
                                                    : QStringLiteral("MakePuzzleGreenImage")));
    ConstructSpBtn->setIcon(picture);
    MakeSpBtn->setIcon(picture);
}

bool TMainFm::IsGridBlank() const
{
    // Cells are 1-based and TRVGetCell takes the column first. A grid with zero rows or columns
    // counts as blank.
    for (int r = 1; r <= Doc().puzzle().Rows; ++r)
        for (int c = 1; c <= Doc().puzzle().Columns; ++c)
            if (TRVGetCell(c, r) != TRV_EMPTY)
                return false;
    return true;
}

// The first event pump runs before the grid is flagged as updating, and the second while it still
// is. The previous flag is saved and put back so that a caller's own updating state survives. Only
// the client panel and the top-level menu actions are switched.
void TMainFm::ChangeAllEnabledFlags(bool enable)
{
    QCoreApplication::processEvents();
    const bool wasUpdating = Doc().status().GridUpdating;
    Doc().status().GridUpdating = true;
    ClientPanel->setEnabled(enable);
    for (QAction *item : menuBar()->actions())
        item->setEnabled(enable);
    QCoreApplication::processEvents();
    Doc().status().GridUpdating = wasUpdating;
}

void TMainFm::ConstructingDlgTimerTimer()
{
    // The timer stops itself, so each start gives a single hide.
    ConstructingDlgTimer->stop();
    if (Forms().ConstructingDlg)
        Forms().ConstructingDlg->hide();
}

bool TMainFm::ChooseAutoPattern(const TBuildRequest &request)
{
    // PatternWasChosen stays true unless a stock pattern is picked automatically below.
    // ConstructSpBtnClick later uses it to decide whether a full grid loses only its letters or is
    // cleared completely.
    PatternWasChosen = true;
    const bool blank = IsGridBlank();
    // No red light means the grid is kept. A red light on a blank grid picks a pattern without
    // asking. A red light on a non-blank grid asks, when the notice preference is on: Cancel stops
    // the build, GetPattern picks a pattern, and Ok keeps the grid. With the preference off, the
    // grid is kept.
    bool automatic = RedLight && blank;
    if (RedLight && !blank && Doc().prefs().AutoPatternNotice) {
        switch (Forms().ShowAutoPatternNotice(this)) {
        case TAutoPatAnswer::Cancel: return false;
        case TAutoPatAnswer::GetPattern: automatic = true; break;
        case TAutoPatAnswer::Ok: break;
        }
    }
    if (!automatic)
        return true;
    if (AutoSelectStockPattern(request.EveryPuzzleDifferent)) {
        PatternWasChosen = false;
        return true;
    }
    // Returning false here stops the build, since no stock pattern fits the current size.
    showInformation(QStringLiteral("No pattern of black && white squares is available for the current "
                                   "custom pattern size. ") +
                    QStringLiteral("\n\n") + QStringLiteral("You can: ") + QStringLiteral("\n") +
                    QStringLiteral("Select a standard size, ") + QStringLiteral("\n") +
                    QStringLiteral("Select a Stock Pattern (see the \"Pattern\" menu), or ") +
                    QStringLiteral("\n") +
                    QStringLiteral("Press the help button where you select a custom size."));
    return false;
}

// This overload takes the "every puzzle different" choice from its checkbox.
bool TMainFm::AutoSelectStockPattern() { return AutoSelectStockPattern(GlueRandomCB->isChecked()); }

bool TMainFm::AutoSelectStockPattern(bool everyPuzzleDifferent)
{
    TStockPatterns patterns;
    // When the stock-pattern file cannot be parsed, the function fails before any words are sent.
    if (!patterns.ParseStockPatFile())
        return false;
    patterns.SetThemeWords(ThemeWordsFromWordList());
    // Every word goes to the engine for the choice, also one without a slot of its length in
    // the grid as it stands; the load sends the words of the chosen pattern again.
    QList<QByteArray> letters;
    // Empty words are skipped, and only the first kMaxThemeWordsSent non-empty words, in
    // BuildThemeWords order, are passed on.
    for (const TBuildThemeWord &word : BuildThemeWords())
        if (!word.Letters.isEmpty() && letters.size() < kMaxThemeWordsSent)
            letters << word.Letters;
    patterns.SetEngineThemeWords(letters);
    const int n =
        patterns.PickBestStockPattern(Doc().puzzle().Columns, Doc().puzzle().Rows, everyPuzzleDifferent);
    // A pattern number of 0 or less means none fits; a pattern that is found but fails to load
    // also counts as a failure.
    if (n > 0 && patterns.SelectPattern(n))
        return true;
    // On failure, the words are sent again for the grid as it stands, replacing the full list
    // given for the choice.
    SendThemeWordsToEngine();
    return false;
}

TBuildRequest TMainFm::ReadBuildRequest()
{
    TBuildRequest request;
    request.Freeform = Doc().puzzle().FreeformMode;
    request.EveryPuzzleDifferent = GlueRandomCB->isChecked();
    // The seed is the current millisecond time cut to 32 bits, so each press carries a new seed.
    request.Seed = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
    request.RipUp = true;
    request.Attempts = MakePuzzleAttempts;
    request.Helpers = DefaultBuildHelpers();
    request.AutoSize = SizeAutoRB->isChecked();
    // The rejected-word memo is split at each newline; an empty memo, or a trailing newline,
    // leaves an empty string in the list.
    request.RejectedWords = GlueRejectWordsMemo->toPlainText().split(QLatin1Char('\n'));
    // Only one of the two inputs is filled: the entries for freeform, or the theme words for a
    // symmetrical build.
    if (request.Freeform)
        request.Entries = freeformEntries(Doc().clues().WordList);
    else
        request.ThemeWords = BuildThemeWords();
    return request;
}

TConstructingDlg *TMainFm::PrepareConstructingDialog()
{
    // The dialog is made once and reused. The next line reads it back from Forms(), so creating it
    // must register it there.
    if (!Forms().ConstructingDlg)
        ConnectAutoLayoutProgress(new TConstructingDlg(this));
    TConstructingDlg *dialog = Forms().ConstructingDlg;
    dialog->setWindowTitle(QStringLiteral("Constructing Puzzle"));
    // Labels left over from the previous run are hidden, and Cancel is shown again.
    for (QWidget *w :
         {static_cast<QWidget *>(dialog->ConstructionCanceledLabel),
          static_cast<QWidget *>(dialog->UncluedLabel),
          static_cast<QWidget *>(dialog->ConstructNumberUncluedLabel),
          static_cast<QWidget *>(dialog->PuzzleSizeLbl), static_cast<QWidget *>(dialog->SizeLbl)})
        w->hide();
    dialog->CancelBtn->show();
    dialog->Pump = [this] { FlushCellPaints(); };
    // Stopping the timer keeps a hide left pending by a cancelled run from closing this new run's
    // dialog.
    ConstructingDlgTimer->stop();
    dialog->FormResize();
    dialog->show();
    return dialog;
}

void TMainFm::ShowCanceled(TConstructingDlg *dialog)
{
    dialog->ConstructionCanceledLabel->show();
    // The cancelled dialog stays up for half a second before the timer hides it.
    ConstructingDlgTimer->start(500);
    // A shown figure above 99, such as 100, is lowered to 99. Text that is not a number reads as 0
    // and is left as it is.
    if (dialog->ProgressInfo2Label->text().toInt() > 99)
        dialog->ProgressInfo2Label->setText(QStringLiteral("99"));
}

void TMainFm::ConstructSpBtnClick()
{
    if (m_building)
        return;
    // A new puzzle: its page question may be asked again after a title edit.
    ForgetTitleEdits();
    // The build reads the word list: the user's, not the example shown in its place.
    if (HintFm)
        HintFm->PutBackExampleList();
    Doc().pending().EraseFixedLettersNext = false;
    // Without the Tight or Loose choice on the dictionary page, nothing is built.
    if (!TightRB->isChecked() && !LooseRB->isChecked()) {
        ShowNotebookPage(0);
        showInformation(
            QStringLiteral("Please look at the dictionary page (\"Dict\") and select which type of "
                           "puzzle you want. ") +
            QStringLiteral("\n\n") +
            QStringLiteral("You should base your decision on whether you want a puzzle made of only "
                           "your words or mostly generic words."));
        return;
    }
    const TBuildRequest request = ReadBuildRequest();
    if (request.Freeform) {
        // The current view tab is noted and shown again after the freeform build. The grid is
        // flagged as updating while the tab changes.
        const QString tab = ViewTabCaption();
        ConstructFreeformPuzzle(request);
        RebuildClueGrids();
        Doc().status().GridUpdating = true;
        ShowViewTab(tab);
        Doc().status().GridUpdating = false;
        InvalidateView();
        QCoreApplication::processEvents();
        return;
    }

    // The light is read before the full-grid check and the pattern choice, so RedLight is current.
    UpdateTrafficLight();
    bool clearedGrid = false;
    if (GridHasNoOpenCells()) {
        // A full grid starts again: letters only when its pattern was chosen, else everything.
        Doc().status().GridUpdating = true;
        QCoreApplication::processEvents();
        if (PatternWasChosen) {
            Doc().pending().EraseFixedLettersNext = false;
            EraseLettersAllSpBtnClick();
        } else {
            ClearPatternBtnClick();
            clearedGrid = true;
        }
        // The erase or the clear may have reset the flag, so it is set again for one more event
        // pump before it is released.
        Doc().status().GridUpdating = true;
        QCoreApplication::processEvents();
        Doc().status().GridUpdating = false;
        // The light is read again after the clear. A grid cleared to blank under a red engine
        // light then gets an automatic pattern.
        UpdateTrafficLight();
    }
    if (!ChooseAutoPattern(request)) {
        // The grid was cleared for a pattern that did not come: it comes back as it was.
        if (clearedGrid && UndoRedoState().UndoEnabled)
            UndoSpBtnClick();
        return;
    }
    // A failure here stops the build before any checkpoint is taken.
    if (!CheckLongSlotsFilled())
        return;
    TRVEstablishTraceCB([] {});
    // The checkpoint is taken before the dialog and the build, so undo returns the grid as it was
    // before the build.
    TakeCheckPoint(TCheckPointKind::Letters, QStringLiteral("construct symmetrical puzzle"));

    TConstructingDlg *dialog = PrepareConstructingDialog();

    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    // The building flag is set before the window is disabled, so the undo, redo and make handlers
    // refuse to run while the build is in progress.
    m_building = true;
    ChangeAllEnabledFlags(false);
    if (IsPenciledViewActive())
        InvalidateView();

    // BuildSymmetrical gives the window back through its clean-up before it returns. Only a
    // finished or forward result reports the words that were left out; cancelled and exhausted
    // builds do not.
    const TBuildResult result = BuildSymmetrical(dialog, request);
    // After the window is back, so that the user can look at the puzzle while reading.
    if (result.State == TRV_FINISHED || result.State == TRV_FORWARD) {
        const QString text = UnplacedThemeWordsText(result.LeftOut);
        if (!text.isEmpty())
            showInformation(text);
    }
}

TBuildResult TMainFm::BuildSymmetrical(TConstructingDlg *dialog, const TBuildRequest &request)
{
    const QString tab = ViewTabCaption();
    TBuildResult built;
    // Whatever happens from here on, the window comes back to life.
    struct CleanUp {
        TMainFm *w;
        const QString &tab;
        const int &result;
        ~CleanUp()
        {
            // When the user was already on the penciled tab, that tab is selected again; otherwise
            // the tab they had is shown again, with the grid flagged as updating.
            if (!tab.contains(QLatin1String("Penciled-In Grid*"))) {
                Doc().status().GridUpdating = true;
                w->ShowViewTab(tab);
                Doc().status().GridUpdating = false;
                w->InvalidateView();
            } else {
                w->SelectViewTab(QStringLiteral("Penciled-In Grid*"));
            }
            w->SetModified();
            w->ChangeAllEnabledFlags(true);
            w->m_building = false;
            w->ViewPortFocus->setFocus();
            w->VPKeyCursorUpdate();
            if (result != TRV_USER_CANCELLED && Forms().ConstructingDlg)
                Forms().ConstructingDlg->hide();
            Doc().status().ConstructCanceled = false;
        }
    } cleanUp{this, tab, built.State};

    // The build runs with the penciled grid in view.
    if (!tab.contains(QLatin1String("Penciled-In Grid*")))
        ShowViewTab(QStringLiteral("Penciled-In Grid*"));
    TBuildHooks hooks;
    hooks.ThemeWordLocation = EngineThemeWordCallback;
    hooks.RejectListFull = ShowRejectListFull;
    hooks.Constructed = [this] { FlushCellPaints(); };
    TBuildProgress progress;
    dialog->Follow(progress);
    try {
        // Progress reaches the dialog through Follow; the hooks report theme-word locations, a
        // full reject list and each constructed step.
        built = TBuildCommand(request, hooks).Run(progress);
    } catch (const std::bad_alloc &) {
        // The window is re-enabled before the error message; the clean-up enables it again when
        // the function returns.
        ChangeAllEnabledFlags(true);
        dialog->hide();
        ShowConstructErrorMessage();
        // The grid is whatever the failed build left: no clues or layout are made from it.
        // The clean-up gives the window back.
        return built;
    }
    const int result = built.State;
    if (result == TRV_TOTALLY_EXHAUSTED) {
        // An exhausted build redraws its cells and flushes them before the incomplete message, so
        // the partial fill is on screen.
        RedrawCells(6);
        FlushCellPaints();
        ShowConstructIncompleteMessage();
    }
    if (result == TRV_USER_CANCELLED)
        ShowCanceled(dialog);
    // Every build that does not throw enables Make Another, including cancelled and exhausted
    // ones.
    mMakeAnother->setEnabled(true);
    RebuildClueGrids();
    ::RunAutoLayout(AutoLayoutShowProgressNow);
    ClueEditor->update();
    UpdateTrafficLight();
    UpdateWordSlotCount();
    return built;
}

void TMainFm::mMakeAnotherClick()
{
    // The guard comes before the clear, so a press during a build does not wipe the grid in
    // progress.
    if (m_building)
        return;
    // The grid starts again from nothing; without "Make every puzzle different" the same
    // pattern and the same fill come back for the same words.
    if (!Doc().puzzle().FreeformMode)
        ClearPatternBtnClick();
    ConstructSpBtnClick();
}

QString TMainFm::UnplacedThemeWordsText(const QList<TUnplacedWord> &words)
{
    // Every word left out is named, also one that no slot of the grid can hold.
    if (words.isEmpty())
        return QString();
    // For example, 12 words give "12 of your words…", then the first 10 by name and "and 2 more".
    // A word with no fitting slot also shows its Letters value.
    QString text = words.size() == 1
                       ? QStringLiteral("One of your words is not in the puzzle:\n")
                       : QStringLiteral("%1 of your words are not in the puzzle:\n").arg(words.size());
    const int named = std::min<int>(int(words.size()), kUnplacedWordsNamed);
    for (int i = 0; i < named; ++i) {
        text += QStringLiteral("\n") + words.at(i).Word;
        if (!words.at(i).HasSlot)
            text += QStringLiteral(" (no %1-letter slot in this grid)").arg(words.at(i).Letters);
    }
    if (words.size() > named)
        text += QStringLiteral("\nand %1 more").arg(words.size() - named);
    text +=
        QStringLiteral("\n\nTo try other places for them, tick \"Make every puzzle different\" and make the "
                       "puzzle again, or choose another pattern.");
    return text;
}

void TMainFm::ClearPatternBtnClick()
{
    // Clear Grid: every cell open and empty, hot spots off, the words sent again.
    TakeCheckPoint(TCheckPointKind::Pattern, QStringLiteral("clear pattern"));
    // The previous updating flag is restored after the engine clear and renumber, before the words
    // are sent again.
    const bool wasUpdating = Doc().status().GridUpdating;
    Doc().status().GridUpdating = true;
    // Hot spots are turned off in three places: the document's controls, the checkbox and the
    // engine.
    Doc().controls().ShowHotSpots = false;
    mainfm::setCheckedQuietly(ShowHotSpotsCB, false);
    TRVSetShowHotSpots(0);
    TRVClearGrid();
    TRVRenumberGrid();
    Doc().status().GridUpdating = wasUpdating;
    SendThemeWordsToEngine();
    TRVCorrectAllThemeWordLocations(0);
    TRVInvalidateDisplay();
    InvalidateView();
    UpdateWordSlotCount();
    UpdateTrafficLight();
    UpdateThemeFitCount();
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    ShowGridPageState();
    if (ClueEditor)
        ClueEditor->update();
    SetModified();
}

// ---- Freeform --------------------------------------------------------------------------------

void TMainFm::ConstructFreeformPuzzle(TBuildRequest request)
{
    if (HasOneLetterAnswer(request.Entries))
        showInformation(FreeformOneLetterText);
    TFreeformRefusal refusal = CheckFreeformWords(request.Entries);
    // When there are still no words after ShowNextStep, the build stops without a message. Any
    // other refusal returns to page 1 with its reason.
    if (refusal == TFreeformRefusal::NoWords) {
        // No words: the advice on where words come from, then the list as it is now.
        ShowNotebookPage(1);
        ShowNextStep();
        request.Entries = freeformEntries(Doc().clues().WordList);
        refusal = CheckFreeformWords(request.Entries);
        if (refusal == TFreeformRefusal::NoWords)
            return;
    }
    if (refusal != TFreeformRefusal::None) {
        ShowNotebookPage(1);
        showInformation(FreeformRefusalText(refusal));
        return;
    }

    THourglass busy;
    Doc().status().ConstructCanceled = false;
    // The checkpoint is of the layout kind and comes before the grid is cleared.
    TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("construct freeform puzzle"));
    ClearGridUnlessOpen();
    TConstructingDlg *dialog = PrepareConstructingDialog();
    ShowKeyCursor(KeyCursorCol, KeyCursorRow, false);
    m_building = true;
    ChangeAllEnabledFlags(false);
    SendThemeWordsToEngine();

    TBuildProgress progress;
    dialog->Follow(progress);
    TBuildResult built;
    // The result is a reference into built, so it sees the value assigned by the build. The
    // clean-up, declared later, is destroyed first and reads that value.
    const TFreeformResult &result = built.Freeform;
    bool failed = false;
    // The clean-up runs FinishFreeformBuild on every path, including after a bad_alloc. A
    // cancelled build leaves its dialog up for the timer to hide.
    struct CleanUp {
        TMainFm *w;
        TConstructingDlg *dialog;
        const TFreeformResult &result;
        ~CleanUp()
        {
            w->FinishFreeformBuild();
            QCoreApplication::processEvents();
            w->SetModified();
            w->ChangeAllEnabledFlags(true);
            w->m_building = false;
            w->ViewPortFocus->setFocus();
            w->VPKeyCursorUpdate();
            if (!result.Cancelled)
                dialog->hide();
            Doc().status().ConstructCanceled = false;
        }
    } cleanUp{this, dialog, result};
    try {
        built = TBuildCommand(request).Run(progress);
    } catch (const std::bad_alloc &) {
        failed = true;
        ChangeAllEnabledFlags(true);
        dialog->hide();
        ShowConstructErrorMessage();
    }
    if (result.Cancelled)
        ShowCanceled(dialog);
    // Only an adopted layout is stored and its words sent. A run that was not adopted, did not
    // fail and was not cancelled gets the "nothing placed" message.
    if (result.Adopted) {
        StoreFreeformResult(result);
        SendThemeWordsToEngine();
    } else if (!failed && !result.Cancelled) {
        showInformation(FreeformNothingPlacedText);
    }
}

void TMainFm::FinishFreeformBuild()
{
    // The rebuild flag is set so that RebuildClueGrids rebuilds the clue grids from the new
    // layout.
    Doc().status().CluesNeedRebuild = true;
    RebuildClueGrids();
    // Only the set-up: the puzzle just built must stay.
    if (!m_freeformSetUpApplied)
        SwitchToFreeform(false, true);
    // After the freeform set-up, whose cell size and grid place the expert may change.
    ::RunAutoLayout(AutoLayoutShowProgressNow);
    // The engine's hot-spot setting is taken again from the checkbox.
    TRVSetShowHotSpots(ShowHotSpotsCB->isChecked() ? 1 : 0);
    SetModified();
    SetViewMode(Doc().view().View, 0);
    ArrangePanels();
    TRVInvalidateDisplay();
    InvalidateView();
    UpdateWordSlotCount();
    UpdateTrafficLight();
}
