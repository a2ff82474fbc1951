// The main window's small forms: the help balloon, the preferences dialog, About and the
// next-step advice.
#include "mainfm.h"

#include "aboutfm.h"
#include "cluesedit.h"
#include "document.h"
#include "filetypes.h"
#include "hintfm.h"
#include "nextstepfm.h"
#include "preferencesdlg.h"
#include "prefsstore.h"
#include "trv600.h"
#include "uidialogs.h"
#include "windowstate.h"

#include <QAction>
#include <QMenu>

void TMainFm::CreateSmallForms()
{
    // A tool window of the main window: it stays over it, and the window's shortcuts work
    // while the balloon has the focus.
    HintFm = std::make_unique<THintFm>(this);
    // The list the balloon swaps in or puts back goes to the engine at once, so that the
    // placed words keep their locations and the counts stay the puzzle's.
    HintFm->SetClueEditorAccess([this] { return ClueEditor->GetAllText(); },
                                [this](const QString &text) {
                                    ClueEditor->SetAllText(text);
                                    SendThemeWordsToEngine();
                                    TRVCorrectAllThemeWordLocations(0);
                                    UpdateThemeFitCount();
                                });

    PreferencesDlg = std::make_unique<TPreferencesDlg>(this);
    TPreferencesHooks &hooks = PreferencesDlg->Hooks;
    hooks.ApplyColorScheme = [this](int colour) { ApplyColorScheme(colour); };
    hooks.ApplyEditTextSize = [this] {
        ApplyEditTextSize(ClueEditor, GlueRejectWordsMemo, CluesAcrossSG, CluesDownSG, CluesAlternateSG);
    };
    hooks.FormResize = [this] { FormResize(); };
    hooks.RedrawView = [this] { RedrawView(); };
    hooks.SetAutoClueSymmetrical = [this](bool on) { SetAutoClueSymmetrical(on); };
    hooks.SetAutoClueFreeform = [this](bool on) { SetAutoClueFreeform(on); };
    hooks.WriteRegistry = [] { WriteRegistry(); };
    hooks.IsClosing = [] { return Doc().window().MainFormClosing; };
    hooks.ShowBalloon = [this](const QString &text, int x, int seconds, int y) {
        ShowBalloon(text, x, seconds, y);
    };
    PreferencesDlg->LoadFromSettings();

    mFilePreferences = new QAction(QStringLiteral("Pre&ferences ..."), this);
    mFilePreferences->setObjectName(QStringLiteral("mFilePreferences"));
    mFile->insertAction(mFileRecentLine, mFilePreferences);
    connect(mFilePreferences, &QAction::triggered, this, &TMainFm::mFilePreferencesClick);
    mHelpAbout = mHelp->addAction(QStringLiteral("&About ..."));
    mHelpAbout->setObjectName(QStringLiteral("mHelpAbout"));
    connect(mHelpAbout, &QAction::triggered, this, &TMainFm::mHelpAboutClick);
}

void TMainFm::ShowBalloon(const QString &text, int x, int seconds, int y)
{
    if (HintFm)
        HintFm->ShowBalloon(text, x, seconds, y);
}

void TMainFm::mFilePreferencesClick()
{
    PreferencesDlg->LoadFromSettings();
    uiDialogs().RunModal(*PreferencesDlg);
}

void TMainFm::mHelpAboutClick()
{
    TAboutFm about(RegistryIsWritable(), this);
    about.OnEmailUs = [this, &about] {
        about.close();
        ShowContactForm();
    };
    uiDialogs().RunModal(about);
}

void TMainFm::ExampleLnkClick()
{
    if (HintFm)
        HintFm->ShowExampleWordList(geometry().left() + 420, geometry().top() + 160);
}

void TMainFm::InstructionsLnkClick()
{
    if (HintFm)
        HintFm->ShowInstructions(geometry().left() + 420, geometry().top() + 160);
}

void TMainFm::ShowNextStep()
{
    TNextStepFm form(this);
    form.SetInstructionsAction([this] { InstructionsLnkClick(); });
    form.SetExampleAction([this] {
        show();
        ExampleLnkClick();
    });
    form.SetSampleWordListsAction([this] { SampleWordListsLnkClick(); });
    form.SetImportAction([this] { ThemeImportLnkClick(); });
    uiDialogs().RunModal(form);
}
