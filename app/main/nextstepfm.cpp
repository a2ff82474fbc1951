// The advice form shown when a freeform puzzle is made from an empty word list.
#include "nextstepfm.h"
#include "ui_nextstepfm.h"

#include "document.h"
#include "myoverrides.h"
#include "preferences.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>

// The four link labels start disabled until an action is set. Clicks reach them through this
// dialog's event filter, which runs the stored action.
TNextStepFm::TNextStepFm(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TNextStepFm>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("NextStepFm"));
    SampleWordListsLnk = m_ui->SampleWordListsLnk;
    ImportLnk = m_ui->ImportLnk;
    InstructionsLnk = m_ui->InstructionsLnk;
    ExampleLnk = m_ui->ExampleLnk;
    for (QLabel *link : {SampleWordListsLnk, ImportLnk, InstructionsLnk, ExampleLnk}) {
        link->installEventFilter(this);
        // An empty action converts to false, so each link starts disabled, gray and without a hand
        // cursor.
        updateLink(link, {});
    }
    connect(m_ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TNextStepFm::~TNextStepFm() = default;

void TNextStepFm::updateLink(QLabel *link, const TAction &action)
{
    // An enabled link is blue, bold and underlined with the hand cursor; a disabled one is gray.
    const bool enabled = static_cast<bool>(action);
    link->setEnabled(enabled);
    QFont font = link->font();
    font.setBold(true);
    font.setUnderline(enabled);
    link->setFont(font);
    // The Link role takes its colour from the palette, so the link colour and its disabled form
    // come from SchemePalette once TakeDialogColor has run.
    link->setForegroundRole(QPalette::Link);
    link->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TNextStepFm::SetSampleWordListsAction(TAction action)
{
    // The action is stored before the label is restyled, so a later click runs the action that
    // matches the look.
    m_sampleWordLists = std::move(action);
    updateLink(SampleWordListsLnk, m_sampleWordLists);
}

void TNextStepFm::SetImportAction(TAction action)
{
    m_import = std::move(action);
    updateLink(ImportLnk, m_import);
}

void TNextStepFm::SetInstructionsAction(TAction action)
{
    m_instructions = std::move(action);
    updateLink(InstructionsLnk, m_instructions);
}

void TNextStepFm::SetExampleAction(TAction action)
{
    m_example = std::move(action);
    updateLink(ExampleLnk, m_example);
}

void TNextStepFm::SampleWordListsLnkClick()
{
    // The action is checked again here, so calling a click method directly with no action set does
    // nothing.
    if (m_sampleWordLists)
        m_sampleWordLists();
}

void TNextStepFm::ImportLnkClick()
{
    if (m_import)
        m_import();
}

void TNextStepFm::InstructionsLnkClick()
{
    if (m_instructions)
        m_instructions();
}

void TNextStepFm::ExampleLnkClick()
{
    if (m_example)
        m_example();
}

void TNextStepFm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Recoloured on every show, so a colour scheme changed since the last showing takes effect.
    TakeDialogColor(this, Doc().prefs().ColorScheme);
}

// Only a left-button release on an enabled link runs its action; other buttons, presses and
// disabled links go on to the base filter.
bool TNextStepFm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *link = qobject_cast<QLabel *>(watched);
        if (link && link->isEnabled()) {
            if (link == SampleWordListsLnk)
                SampleWordListsLnkClick();
            else if (link == ImportLnk)
                ImportLnkClick();
            else if (link == InstructionsLnk)
                InstructionsLnkClick();
            else if (link == ExampleLnk)
                ExampleLnkClick();
            else
                return QDialog::eventFilter(watched, event);
            // Returning true consumes the release, so the label does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
