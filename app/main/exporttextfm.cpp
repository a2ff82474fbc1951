// The Export As Text dialog.
#include "exporttextfm.h"
#include "ui_exporttextfm.h"

#include "cp1252.h"
#include "document.h"
#include "filefolders.h"
#include "forms.h"
#include "myoverrides.h"
#include "preferences.h"
#include "prompter.h"
#include "textexport.h"
#include "uidialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Copies the generated widget pointers into public members, groups the radios, wires every control
// to a preview refresh, and sets the first enables from the form's initial checks.
TExportTextFm::TExportTextFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TExportTextFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ExportTextFm"));
    setModal(false);
    ExportCluesRB = m_ui->ExportCluesRB;
    ExportCluesGB = m_ui->ExportCluesGB;
    ClueSpacing1RB = m_ui->ClueSpacing1RB;
    ClueSpacing2RB = m_ui->ClueSpacing2RB;
    ClueSpacingTabRB = m_ui->ClueSpacingTabRB;
    AlignNumbersCB = m_ui->AlignNumbersCB;
    ExportSolutionRB = m_ui->ExportSolutionRB;
    ExportSolutionGB = m_ui->ExportSolutionGB;
    SolutionByDirectionRB = m_ui->SolutionByDirectionRB;
    SolutionByNumberRB = m_ui->SolutionByNumberRB;
    HyphenateCB = m_ui->HyphenateCB;
    UppercaseCB = m_ui->UppercaseCB;
    TextPreviewMemo = m_ui->TextPreviewMemo;
    ExportSaveBtn = m_ui->ExportSaveBtn;
    CopyToClipboardBtn = m_ui->CopyToClipboardBtn;

    // Each set of radios is a group of its own: left to auto-exclusivity, choosing the kind of
    // text could release the chosen spacing or sequence inside the group boxes.
    for (const auto &radios : {std::initializer_list<QRadioButton *>{ExportCluesRB, ExportSolutionRB},
                               {ClueSpacing1RB, ClueSpacing2RB, ClueSpacingTabRB},
                               {SolutionByDirectionRB, SolutionByNumberRB}}) {
        auto *group = new QButtonGroup(this);
        for (QRadioButton *radio : radios)
            group->addButton(radio);
    }

    // toggled rather than clicked, so that choices made in code refresh the preview too; a radio
    // reports only being chosen (its partner's release would refresh a second time).
    auto onChosen = [this](QRadioButton *radio, void (TExportTextFm::*handler)()) {
        // Only the checked edge calls the handler, so switching within a group refreshes once.
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onChosen(ExportCluesRB, &TExportTextFm::ExportCluesRBClick);
    onChosen(ExportSolutionRB, &TExportTextFm::ExportSolutionRBClick);
    for (QRadioButton *radio : {ClueSpacing1RB, ClueSpacing2RB, ClueSpacingTabRB})
        onChosen(radio, &TExportTextFm::ClueAnyClick);
    for (QRadioButton *radio : {SolutionByDirectionRB, SolutionByNumberRB})
        onChosen(radio, &TExportTextFm::SolutionAnyClick);
    connect(AlignNumbersCB, &QCheckBox::toggled, this, &TExportTextFm::ClueAnyClick);
    connect(UppercaseCB, &QCheckBox::toggled, this, &TExportTextFm::SolutionAnyClick);
    // The hyphenate box has two slots: HyphenateCBClick does nothing, and SolutionAnyClick
    // rebuilds the preview.
    connect(HyphenateCB, &QCheckBox::toggled, this, &TExportTextFm::HyphenateCBClick);
    connect(HyphenateCB, &QCheckBox::toggled, this, &TExportTextFm::SolutionAnyClick);
    connect(CopyToClipboardBtn, &QPushButton::clicked, this, &TExportTextFm::CopyToClipboardBtnClick);
    connect(ExportSaveBtn, &QPushButton::clicked, this, &TExportTextFm::ExportSaveBtnClick);

    updateEnables();
    // Registers unconditionally; the destructor clears the pointer only if it still points here.
    Forms().ExportTextFm = this;
}

TExportTextFm::~TExportTextFm()
{
    if (Forms().ExportTextFm == this)
        Forms().ExportTextFm = nullptr;
}

void TExportTextFm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TExportTextFm::FormShow()
{
    // Rebuilt on every show, so the preview follows puzzle changes made while the dialog was
    // hidden.
    RefreshPreview();
    TakeDialogColor(this, Doc().prefs().ColorScheme);
}

void TExportTextFm::updateEnables()
{
    // The clues radio enables the clue controls and disables the solution controls, and the
    // reverse; the solution radio itself is not read.
    const bool clues = ExportCluesRB->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{ExportCluesGB, ClueSpacing1RB, ClueSpacing2RB,
                                                             ClueSpacingTabRB, AlignNumbersCB})
        control->setEnabled(clues);
    for (QWidget *control : std::initializer_list<QWidget *>{UppercaseCB, ExportSolutionGB,
                                                             SolutionByDirectionRB, SolutionByNumberRB})
        control->setEnabled(!clues);
    // Hyphenation is offered only for the solution by number. Example: solution chosen and by
    // direction selected, so the box is disabled.
    HyphenateCB->setEnabled(!clues && SolutionByNumberRB->isChecked());
}

void TExportTextFm::showLines(const QStringList &lines)
{
    // Copy and save use m_lines, not the memo's text, so they always match what the last rebuild
    // produced.
    m_lines = lines;
    TextPreviewMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TExportTextFm::RefreshPreview()
{
    if (ExportCluesRB->isChecked())
        ClueAnyClick();
    else
        SolutionAnyClick();
}

void TExportTextFm::ExportCluesRBClick()
{
    updateEnables();
    ClueAnyClick();
}

void TExportTextFm::ExportSolutionRBClick()
{
    updateEnables();
    SolutionAnyClick();
}

void TExportTextFm::ClueAnyClick()
{
    // Needed because AlignNumbersCB toggles arrive even while the solution is chosen; returning
    // here leaves the solution preview in place.
    if (!ExportCluesRB->isChecked())
        return;
    // One space by default, two spaces or a tab when those radios are chosen.
    QString separator = QStringLiteral(" ");
    if (ClueSpacing2RB->isChecked())
        separator = QStringLiteral("  ");
    else if (ClueSpacingTabRB->isChecked())
        separator = QStringLiteral("\t");
    QStringList lines;
    BuildCluesText(AlignNumbersCB->isChecked(), separator, lines);
    showLines(lines);
}

void TExportTextFm::SolutionAnyClick()
{
    // Same guard for the uppercase and hyphenate boxes and the sequence radios while clues are
    // chosen.
    if (!ExportSolutionRB->isChecked())
        return;
    // Re-enables here because switching between direction and number changes whether Hyphenate is
    // enabled.
    updateEnables();
    const bool upper = UppercaseCB->isChecked();
    // The builder's whole text becomes the single entry of m_lines.
    showLines({SolutionByDirectionRB->isChecked()
                   ? BuildSolutionTextByDirection(upper)
                   : BuildSolutionTextByNumber(upper, HyphenateCB->isChecked())});
}

void TExportTextFm::HyphenateCBClick()
{
    // The preview follows through SolutionAnyClick; the box needs nothing of its own.
}

QString TExportTextFm::PreviewText() const
{
    QString text;
    // Every line gets CR LF, the last one too. Example: lines "A" and "B" give "A\r\nB\r\n".
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TExportTextFm::CopyToClipboardBtnClick() { QGuiApplication::clipboard()->setText(PreviewText()); }

void TExportTextFm::ExportSaveBtnClick()
{
    // The puzzle's name; the file last written again while it lies where the dialog starts.
    QString proposed = ProposedDocumentFileName(TFileKind::Text, QStringLiteral(".txt"));
    // Example: the last export went to a.txt in folder X and the proposed name also lies in X, so
    // a.txt is proposed again; otherwise the puzzle's name is proposed.
    if (!m_lastFile.isEmpty() && QFileInfo(m_lastFile).absolutePath() == QFileInfo(proposed).absolutePath())
        proposed = m_lastFile;
    QString name = uiDialogs().SaveFileName(this, QStringLiteral("Export As Text"), proposed,
                                            QStringLiteral("Text Files (*.txt);;All files (*)"));
    if (name.isEmpty())
        return;
    // .txt is added only when there is no suffix at all, so "notes.doc" stays as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    const QString shown = QDir::toNativeSeparators(name);
    if (!mayReplaceFile(name))
        return;
    QString error;
    if (!Cp1252::writeTextLines(name, m_lines, &error)) {
        // The library's error text goes on a line of its own, and only when there is one.
        showError(QStringLiteral("The file ") + shown + QStringLiteral(" could not be written.") +
                  (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    }
    // The last file and the folder are remembered only after a successful write.
    m_lastFile = name;
    RememberFolder(TFileKind::Text, name);
}
