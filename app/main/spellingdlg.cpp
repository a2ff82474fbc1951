// The spelling dialog.
#include "spellingdlg.h"
#include "ui_spellingdlg.h"

#include "document.h"
#include "forms.h"
#include "myoverrides.h"
#include "paths.h"
#include "preferences.h"
#include "prompter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Sets the WindowText role, the role a label draws its text in; the rest of the label's palette is
// kept.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Until a check stops at a word, every action button is disabled, and the engine's dictionary is
// the one asked.
TSpellingDlg::TSpellingDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TSpellingDlg>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("SpellingDlg"));
    MainMesgLbl = m_ui->MainMesgLbl;
    CurrentWordLbl = m_ui->CurrentWordLbl;
    LocationLbl = m_ui->LocationLbl;
    LocationLbl2 = m_ui->LocationLbl2;
    MemoLbl = m_ui->MemoLbl;
    ContextMemo = m_ui->ContextMemo;
    WordEdit = m_ui->WordEdit;
    AddBtn = m_ui->AddBtn;
    ChangeBtn = m_ui->ChangeBtn;
    IgnoreBtn = m_ui->IgnoreBtn;
    IgnoreAllBtn = m_ui->IgnoreAllBtn;
    ResumeBtn = m_ui->ResumeBtn;
    StopBtn = m_ui->StopBtn;
    OKBtn = m_ui->OKBtn;
    HelpBtn = m_ui->HelpBtn;
    DiagTextLbl = m_ui->DiagTextLbl;
    DiagStageLbl = m_ui->DiagStageLbl;
    DiagRowLbl = m_ui->DiagRowLbl;
    DiagOffsetLbl = m_ui->DiagOffsetLbl;
    // The diagnostic labels stay hidden, though showProgress keeps filling them.
    for (QLabel *label : {DiagTextLbl, DiagStageLbl, DiagRowLbl, DiagOffsetLbl})
        label->hide();
    // The word stays marked in the context while the focus is in the word to edit.
    QPalette palette = ContextMemo->palette();
    // The Active colours are copied into the Inactive group of the same palette.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ContextMemo->setPalette(palette);

    // Starts with the dialog's own engine dictionary; SetDictionary can replace it later.
    m_check.SetDictionary(&m_engineDictionary);
    connect(AddBtn, &QPushButton::clicked, this, &TSpellingDlg::AddBtnClick);
    connect(ChangeBtn, &QPushButton::clicked, this, &TSpellingDlg::ChangeBtnClick);
    connect(IgnoreBtn, &QPushButton::clicked, this, &TSpellingDlg::IgnoreBtnClick);
    connect(IgnoreAllBtn, &QPushButton::clicked, this, &TSpellingDlg::IgnoreAllBtnClick);
    connect(ResumeBtn, &QPushButton::clicked, this, &TSpellingDlg::ResumeBtnClick);
    connect(StopBtn, &QPushButton::clicked, this, &TSpellingDlg::StopBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, &TSpellingDlg::HelpBtnClick);
    connect(WordEdit, &QLineEdit::textEdited, this, &TSpellingDlg::WordEditChange);
    for (QPushButton *button : {AddBtn, ChangeBtn, IgnoreBtn, IgnoreAllBtn, ResumeBtn, StopBtn})
        button->setEnabled(false);
    Forms().SpellingDlg = this;
}

TSpellingDlg::~TSpellingDlg()
{
    // The dictionary is stopped before the dialog drops its Forms() entry.
    m_check.StopDictionary();
    if (Forms().SpellingDlg == this)
        Forms().SpellingDlg = nullptr;
}

void TSpellingDlg::SetDictionary(TSpellingDictionary *dictionary)
{
    // A null argument falls back to m_engineDictionary, so the check always has a dictionary to
    // ask.
    m_check.SetDictionary(dictionary ? dictionary : &m_engineDictionary);
}

QString TSpellingDlg::UserDictionaryPath()
{
    // Computed on the first call and cached. With an empty user data folder the result is the bare
    // name "SpellSup.txt", which is relative to the current directory.
    if (!m_userPathKnown) {
        const QString folder = GetUserDataFolder();
        m_userPath = folder.isEmpty() ? QStringLiteral("SpellSup.txt")
                                      : AddBackslash(folder) + QStringLiteral("SpellSup.txt");
        m_userPathKnown = true;
    }
    return m_userPath;
}

QString TSpellingDlg::SharedDictionaryPath() const
{
    return GetProgramFolder() + QStringLiteral("SpellSup.txt");
}

QString TSpellingDlg::HelpText()
{
    return QStringLiteral("If this word is correct, press Add to add it to the spelling dictionary. If this "
                          "word is incorrect, fix it and press Change. To move on without making changes, "
                          "press Ignore. To also skip future occurances of this word in this puzzle, press "
                          "Ignore All.");
}

void TSpellingDlg::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSpellingDlg::FormShow() { TakeDialogColor(this, Doc().prefs().ColorScheme); }

bool TSpellingDlg::LoadDictionaries()
{
    // Both supplement paths must be set before loading, so the load reads them. The return value
    // is the load's success.
    m_check.SetSupplementPaths(UserDictionaryPath(), SharedDictionaryPath());
    return m_check.LoadDictionaries();
}

void TSpellingDlg::StartCheck()
{
    // The check restarts whether or not loading worked. On failure the message replaces the
    // labels, and the buttons keep their state.
    const bool started = LoadDictionaries();
    m_check.Restart();
    ShowLocation(2);
    if (started) {
        RunCheck();
        return;
    }
    MainMesgLbl->setText(QStringLiteral("The spelling dictionary could not be loaded."));
    MainMesgLbl->adjustSize();
    MainMesgLbl->show();
    CurrentWordLbl->clear();
    ContextMemo->clear();
    LocationLbl->clear();
    MemoLbl->clear();
}

void TSpellingDlg::setButtons(bool running)
{
    // Every action button is disabled here. Only ShowMisspelling, or a stopped run in RunCheck,
    // enables some of them again.
    for (QPushButton *button : {AddBtn, ChangeBtn, IgnoreBtn, IgnoreAllBtn, ResumeBtn})
        button->setEnabled(false);
    OKBtn->setEnabled(!running);
    HelpBtn->setEnabled(!running);
    StopBtn->setEnabled(running);
}

void TSpellingDlg::showProgress()
{
    CurrentWordLbl->setText(m_check.CurrentWord());
    ShowLocation(0);
    DiagTextLbl->setText(m_check.Text());
    DiagStageLbl->setText(QStringLiteral("Stage ") + QString::number(m_check.CurrentStage()));
    DiagRowLbl->setText(QStringLiteral("Row ") + QString::number(m_check.Row()));
    DiagOffsetLbl->setText(QStringLiteral("Offset ") + QString::number(m_check.Offset()));
}

// m_keepContext holds for a single run: ChangeBtnClick sets it and this method clears it. The
// callback runs about every RefreshIntervalMs; through processEvents, Stop and close clicks reach
// the dialog while Run is still on the stack.
void TSpellingDlg::RunCheck()
{
    MainMesgLbl->setText(QStringLiteral("Checking"));
    MainMesgLbl->adjustSize();
    MainMesgLbl->show();
    if (!m_keepContext)
        ContextMemo->clear();
    m_keepContext = false;
    WordEdit->clear();
    setButtons(true);
    // Run returns NotFound when a word is unknown, Finished after the last text, and Stopped after
    // RequestStop.
    const TSpellCheck::RunResult result = m_check.Run(
        [this] {
            showProgress();
            QCoreApplication::processEvents();
        },
        RefreshIntervalMs);
    // The result is ignored and no buttons change, because the dialog is already closing.
    if (m_closing) {
        // Closed while the check ran: the dictionary goes only now that the check is over.
        m_closing = false;
        m_check.StopDictionary();
        return;
    }
    switch (result) {
    case TSpellCheck::NotFound: ShowMisspelling(); break;
    case TSpellCheck::Finished:
        showProgress();
        MainMesgLbl->setText(QStringLiteral("Spell Check Completed."));
        MainMesgLbl->adjustSize();
        CurrentWordLbl->clear();
        ContextMemo->clear();
        break;
    case TSpellCheck::Stopped:
        showProgress();
        // Only a stopped run can be resumed; ResumeBtnClick clears the stop and runs again.
        ResumeBtn->setEnabled(true);
        break;
    }
    StopBtn->setEnabled(false);
    OKBtn->setEnabled(true);
    HelpBtn->setEnabled(true);
}

// Mode 2 only clears the second line and makes it black. Modes 0 and 1 refresh the location and
// memo lines. Mode 1 also shows the placement in red, unless the check is at EndStage, where the
// second line is cleared.
void TSpellingDlg::ShowLocation(int mode)
{
    if (mode == 2) {
        LocationLbl2->clear();
        setTextColor(LocationLbl2, Qt::black);
        return;
    }
    LocationLbl->setText(m_check.LocationText());
    MemoLbl->setText(m_check.MemoText());
    if (m_check.CurrentStage() == TSpellCheck::EndStage)
        LocationLbl2->clear();
    else if (mode == 1) {
        LocationLbl2->setText(m_check.PlacementText());
        setTextColor(LocationLbl2, Qt::red);
    }
}

// Offset is taken as 1-based. For example, Offset 5 and the word "abc" select positions 4 to 7 of
// the context, marking exactly the three letters.
void TSpellingDlg::ShowMisspelling()
{
    const QString word = m_check.NotFoundWord();
    MainMesgLbl->setText(QStringLiteral("Not Found:"));
    MainMesgLbl->adjustSize();
    CurrentWordLbl->setText(word);
    WordEdit->setText(word);
    ShowLocation(1);
    ContextMemo->setPlainText(m_check.Text());
    QTextCursor cursor(ContextMemo->document());
    cursor.setPosition(m_check.Offset() - 1);
    cursor.setPosition(m_check.Offset() - 1 + int(word.size()), QTextCursor::KeepAnchor);
    ContextMemo->setTextCursor(cursor);
    AddBtn->setEnabled(true);
    IgnoreBtn->setEnabled(true);
    IgnoreAllBtn->setEnabled(true);
    // With the focus in the word edit, the cursor at its end lets the user type a correction
    // straight away.
    WordEdit->setFocus();
    WordEdit->end(false);
}

void TSpellingDlg::AddBtnClick()
{
    // Each action first clears the second location line, then tells the check what to do with the
    // word, then runs on from there.
    ShowLocation(2);
    m_check.AddWord();
    RunCheck();
}

void TSpellingDlg::ChangeBtnClick()
{
    ShowLocation(2);
    // The replacement is whatever the edit holds now, even if unchanged.
    m_check.ChangeWord(WordEdit->text());
    // The changed word is looked up again with the old text still in view.
    m_keepContext = true;
    RunCheck();
}

void TSpellingDlg::IgnoreBtnClick()
{
    ShowLocation(2);
    m_check.IgnoreWord();
    RunCheck();
}

void TSpellingDlg::IgnoreAllBtnClick()
{
    ShowLocation(2);
    m_check.IgnoreAllWord();
    RunCheck();
}

void TSpellingDlg::ResumeBtnClick()
{
    ShowLocation(2);
    m_check.ClearStop();
    RunCheck();
}

// Stop only raises a request. The running loop in RunCheck returns Stopped at its next step, which
// then enables Resume.
void TSpellingDlg::StopBtnClick()
{
    ShowLocation(2);
    m_check.RequestStop();
}

void TSpellingDlg::HelpBtnClick()
{
    ShowLocation(2);
    showInformation(HelpText());
}

void TSpellingDlg::WordEditChange()
{
    // Only a word that was not found can be changed.
    ChangeBtn->setEnabled(AddBtn->isEnabled());
}

// The main window is repainted first. A running check cannot have its dictionary pulled away, so
// it is asked to stop and RunCheck stops the dictionary after Run returns. When idle, the
// dictionary stops here.
void TSpellingDlg::FormClose()
{
    MainMesgLbl->hide();
    if (RepaintView)
        RepaintView();
    if (m_check.Running()) {
        m_check.RequestStop();
        m_closing = true;
    } else {
        m_check.StopDictionary();
    }
}

// QDialog routes accept, reject and the window's close button through done, so every way of
// closing goes through FormClose.
void TSpellingDlg::done(int result)
{
    FormClose();
    QDialog::done(result);
}
