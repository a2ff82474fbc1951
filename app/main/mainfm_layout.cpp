// The main window's Layout && Fonts menu, the layout dialog and the Auto-Layout expert's hooks.
#include "mainfm.h"
#include "mainfm_controls.h"

#include "autolayout.h"
#include "checkpts.h"
#include "cluespg.h"
#include "doccontrols.h"
#include "document.h"
#include "hintfm.h"
#include "inputguard.h"
#include "layoutdlg.h"
#include "layoutevents.h"
#include "printing.h"
#include "prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>

using namespace mainfm;

// Besides building its own menu, this adds dialog openers to mClues and mGrid. Those two menus are
// used without a null check, so they must already exist.
void TMainFm::BuildLayoutMenu()
{
    mLayout = new QMenu(QStringLiteral("&Layout && Fonts"), this);
    mLayout->setObjectName(QStringLiteral("mLayout"));
    // Before the Play and Export menus, as the menu bar lists them.
    QMenu *next = mPlay ? mPlay : mExport;
    // When neither mPlay nor mExport exists, the null "before" action makes Qt append the menu at
    // the end of the bar.
    menuBar()->insertMenu(next ? next->menuAction() : nullptr, mLayout);
    mLayoutDoAutoLayoutNow = mLayout->addAction(QStringLiteral("&Redo Auto-Layout Now"));
    mLayoutDoAutoLayoutNow->setObjectName(QStringLiteral("mLayoutDoAutoLayoutNow"));
    connect(mLayoutDoAutoLayoutNow, &QAction::triggered, this, &TMainFm::mLayoutDoAutoLayoutNowClick);
    mLayout->addSeparator();
    const struct {
        const char *name;
        const char *caption;
        bool visible;
    } items[] = {
        {"mLayoutConfigure", "&Configure Auto-Layout Expert ...", true},
        {"mLayoutClueColumns", "Clue &Columns ...", true},
        {"mLayoutClueText", "Clue Te&xt ...", true},
        {"mLayoutCredits", "Cre&dits ...", true},
        {"mLayoutGraphics", "&Graphics ...", false},
        {"mLayoutMargin", "&Margin && Border ...", true},
        {"mLayoutPuzzle", "&Puzzle Grid ...", true},
        {"mLayoutSolution", "&Solution Grid ...", true},
        {"mLayoutTitle", "&Title ...", true},
        {"mLayoutWordBank", "&Word Bank ...", true},
    };
    for (const auto &entry : items) {
        QAction *item = mLayout->addAction(QLatin1String(entry.caption));
        item->setObjectName(QLatin1String(entry.name));
        // The Graphics entry is hidden but is still connected like the rest.
        item->setVisible(entry.visible);
        // Every item shares one handler, which works out the tab from the action's own caption.
        // Renaming a caption therefore changes which tab opens.
        connect(item, &QAction::triggered, this, [this, item] { mLayoutAnyClick(item); });
    }

    // The other menus' ways into the dialog, each with its fixed tab.
    const struct {
        QMenu *menu;
        const char *name;
        const char *caption;
        const char *tab;
    } openers[] = {
        {mClues, "mCluesFont", "Change Clue Font ...", "Clue Text"},
        {mClues, "mCluesColumns", "Change Clue Columns ...", "Clue Columns"},
        {mGrid, "mGridChangePuzzle", "Change Puzzle Grid Size or Position ...", "Puzzle"},
        {mGrid, "mGridChangeSolution", "Change Solution Grid Size ...", "Solution"},
    };
    for (const auto &entry : openers) {
        QAction *item = entry.menu->addAction(QLatin1String(entry.caption));
        item->setObjectName(QLatin1String(entry.name));
        // The tab name is copied into a QString that each lambda captures by value, so every
        // opener keeps its own tab.
        const QString tab = QLatin1String(entry.tab);
        connect(item, &QAction::triggered, this, [this, tab] { OpenLayoutDialogAt(tab); });
    }
}

void TMainFm::ThemeAddTitleLnkClick() { OpenLayoutDialogAt(QStringLiteral("Title")); }

void TMainFm::WordBankLnkClick() { OpenLayoutDialogAt(QStringLiteral("Word Bank")); }

// Turns a menu caption into a dialog tab title. For "&Puzzle Grid ...": removing the first '&'
// gives "Puzzle Grid ...", dropping " Grid" gives "Puzzle ...", removing the dots gives "Puzzle ",
// and trimming the trailing spaces gives "Puzzle". Only the first '&' is removed.
QString TMainFm::LayoutTabTextOfCaption(const QString &caption)
{
    QString text = caption;
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        text.remove(amp, 1);
    text.remove(QStringLiteral(" Grid"));
    text.remove(QLatin1Char('.'));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void TMainFm::mLayoutAnyClick(QAction *item) { OpenLayoutDialogAt(LayoutTabTextOfCaption(item->text())); }

// Returns the dialog's result. The view is invalidated only when the dialog is accepted.
int TMainFm::OpenLayoutDialogAt(const QString &tabText)
{
    TLayoutDlgHooks h;
    // The dialog has already put the titles into the document: show them without running the
    // title-edit path (its relayout and the expert) in the middle of storing.
    h.SetTitlesQuietly = [this](const QString &title, const QString &subtitle) {
        setTextQuietly(TitleEd, title);
        setTextQuietly(SubtitleEd, subtitle);
    };
    // The document's control state is set first, then the checkbox is set quietly, in the same way
    // as the titles, so that its own click handling does not run again.
    h.SetAutoLayoutChecked = [this](bool on) {
        Doc().controls().AutoLayout = on;
        setCheckedQuietly(AutoLayoutCB, on);
    };
    h.SetWordBankChecked = [this](bool on) {
        Doc().controls().WordBankCB = on;
        setCheckedQuietly(WordBankCB, on);
    };
    h.SetModified = [this] { SetModified(); };
    h.ShowViewTabIfOther = [this](const QString &caption) { ShowViewTabIfOther(caption); };
    h.RebuildClueGrids = [] { ::RebuildClueGrids(); };
    h.RunAutoLayout = [](int flags) { ::RunAutoLayout(flags); };
    h.InvalidateView = [this] { InvalidateView(); };
    h.ShowBalloon = [this](const QString &text, int x, int seconds, int y) {
        ShowBalloon(text, x, seconds, y);
    };
    // Without a hint window, BalloonWidth keeps its default value.
    if (HintFm)
        h.BalloonWidth = HintFm->width();
    // The caller's font is replaced only when the user accepts the font dialog. The returned flag
    // tells the layout dialog whether anything changed.
    h.ChooseFont = [](QWidget *parent, QFont *font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, *font, parent);
        if (ok)
            *font = chosen;
        return ok;
    };
    const int result = TLayoutDlg::Run(this, h, tabText);
    if (result == QDialog::Accepted)
        InvalidateView();
    return result;
}

void TMainFm::InstallAutoLayoutHooks()
{
    // All four event handlers use direct connections to m_documentReceiver. They therefore run
    // synchronously inside the emit, while the expert is still working, and they stop when that
    // receiver is destroyed.
    AutoLayoutHooks.ViewTabCaption = [this] { return ViewTabCaption(); };
    TLayoutEvents &events = TLayoutEvents::Instance();
    QObject *receiver = &m_documentReceiver;
    connect(
        &events, &TLayoutEvents::AutoLayoutViewTabRestored, receiver,
        [this](const QString &caption) { ShowViewTab(caption); }, Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::AutoLayoutUnchecked, receiver,
        [this] { setCheckedQuietly(AutoLayoutCB, false); }, Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::AutoLayoutPagesSet, receiver, [this](int count) { SetPageCount(count, 2); },
        Qt::DirectConnection);
    connect(
        &events, &TLayoutEvents::AutoLayoutViewInvalidated, receiver, [this] { InvalidateView(); },
        Qt::DirectConnection);
    // Idle work waits while the expert pumps messages.
    TInputGuard::HoldTimers(&m_idleTimer);
    // Printing offers the expert when the clues spill over.
    PrintHooks.OfferAutoLayout = [this] { return OfferAutoLayout(); };
}

bool TMainFm::OfferAutoLayout()
{
    // Returns false only when the user cancels. Either an empty offer (nothing to suggest) or a
    // Yes or No answer lets the caller go on, and Yes runs the expert first.
    const QString offer = AutoLayoutOfferText();
    if (offer.isEmpty())
        return true;
    const Prompter::Button answer = askConfirmation(offer, Prompter::Yes | Prompter::No | Prompter::Cancel);
    if (answer == Prompter::Cancel)
        return false;
    if (answer == Prompter::Yes)
        mLayoutDoAutoLayoutNowClick();
    return true;
}

void TMainFm::mLayoutDoAutoLayoutNowClick()
{
    // If the expert is disabled, the user may enable it on the Configure tab. That is why the
    // checkbox is tested again below instead of using an else branch.
    if (!AutoLayoutCB->isChecked()) {
        const Prompter::Button answer = askConfirmation(
            QStringLiteral("The Auto-Layout Expert is currently disabled. Do you want to see it's "
                           "configuration screen so you can enable it?"),
            Prompter::Yes | Prompter::No);
        if (answer == Prompter::Yes)
            OpenLayoutDialogAt(QStringLiteral("Configure"));
    }
    if (AutoLayoutCB->isChecked()) {
        // A checkpoint is taken before the expert rearranges the layout, so its result can be
        // rolled back.
        TakeCheckPoint(TCheckPointKind::Layout, QStringLiteral("formatting by Auto-Layout expert"));
        ::RunAutoLayout(2);
    }
}
