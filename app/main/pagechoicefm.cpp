// The one-or-two-pages question of the Auto-Layout expert.
#include "pagechoicefm.h"
#include "ui_pagechoicefm.h"

#include "document.h"
#include "forms.h"
#include "myoverrides.h"
#include "preferences.h"
#include "uidialogs.h"

#include <QCheckBox>
#include <QPushButton>

// Registers itself as the Auto-Layout expert's page chooser and in Forms(), then undoes both when
// it is destroyed.
TPageChoiceFm::TPageChoiceFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TPageChoiceFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PageChoiceFm"));
    OnePageBtn = m_ui->OnePageBtn;
    TwoPagesBtn = m_ui->TwoPagesBtn;
    SeparatePagesBtn = m_ui->SeparatePagesBtn;
    RememberCB = m_ui->RememberCB;
    // No button is the default: Enter must not pick a page count by accident.
    for (QPushButton *button : {OnePageBtn, TwoPagesBtn, SeparatePagesBtn})
        button->setAutoDefault(false);
    connect(OnePageBtn, &QPushButton::clicked, this, &TPageChoiceFm::OnePageBtnClick);
    connect(TwoPagesBtn, &QPushButton::clicked, this, &TPageChoiceFm::TwoPagesBtnClick);
    connect(SeparatePagesBtn, &QPushButton::clicked, this, &TPageChoiceFm::SeparatePagesBtnClick);
    // The chooser it replaces is kept so that the destructor can restore it; forms made and
    // destroyed in reverse order leave the chain as it was.
    m_previous = SetPageChooser(this);
    Forms().PageChoiceFm = this;
}

TPageChoiceFm::~TPageChoiceFm()
{
    SetPageChooser(m_previous);
    // Cleared only while the registry still points here, so a newer form that took the slot keeps
    // it.
    if (Forms().PageChoiceFm == this)
        Forms().PageChoiceFm = nullptr;
}

// The dialog result is whatever the clicked button passed to done(), so ApplyPageChoice decides
// the returned code; closing the window gives the rejected code.
int TPageChoiceFm::AskPages() { return uiDialogs().RunModal(*this); }

void TPageChoiceFm::OnePageBtnClick()
{
    // The choice is applied, and remembered if the box is ticked, before the dialog closes with
    // the code ApplyPageChoice returns.
    done(ApplyPageChoice(TPageChoice::OnePage, RememberCB->isChecked()));
}

void TPageChoiceFm::TwoPagesBtnClick()
{
    done(ApplyPageChoice(TPageChoice::TwoPages, RememberCB->isChecked()));
}

void TPageChoiceFm::SeparatePagesBtnClick()
{
    done(ApplyPageChoice(TPageChoice::SeparatePages, RememberCB->isChecked()));
}

void TPageChoiceFm::FormShow() { TakeDialogColor(this, Doc().prefs().ColorScheme); }

void TPageChoiceFm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base show comes first and the colours are applied after it; the page-choice buttons pick
    // up the new palette when they repaint.
    FormShow();
}
