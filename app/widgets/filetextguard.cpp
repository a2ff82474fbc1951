// The check of the puzzle file's text fields on line edits, and its one message.
#include "filetextguard.h"

#include "prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include <utility>

// Nothing happens for a null context or an empty message; the prompt is queued, so it appears from
// the event loop after the current call returns, and Qt drops it if the context is deleted first.
void TellCharactersLeftOut(QObject *context, const QString &message)
{
    if (!context || message.isEmpty())
        return;
    QMetaObject::invokeMethod(
        context, [message] { prompter().ask(message, QString(), Prompter::Information, Prompter::Ok); },
        Qt::QueuedConnection);
}

TFileTextValidator::TFileTextValidator(std::shared_ptr<TFileTextField> field, QObject *parent)
    : QValidator(parent), m_field(std::move(field))
{}

// Input is always accepted; any characters that cannot be kept are removed. For example, with the
// caret at 3, if one of the three characters before it is dropped the caret moves to 2.
QValidator::State TFileTextValidator::validate(QString &input, int &pos) const
{
    QString dropped;
    const QString kept = TFileTextField::Keepable(input, &dropped);
    if (dropped.isEmpty())
        return Acceptable;
    // The caret stays after what was typed: it moves back by what went before it.
    const int before = int(TFileTextField::Keepable(input.left(pos)).size());
    input = kept;
    pos = before;
    // validate is const, but invokeMethod needs a non-const context. NoteDropped may return an
    // empty message, and in that case nothing is shown.
    TellCharactersLeftOut(const_cast<TFileTextValidator *>(this), m_field->NoteDropped(dropped));
    return Acceptable;
}

void GuardFileText(QLineEdit *edit, const std::shared_ptr<TFileTextField> &field)
{
    // The validator has the edit as its parent, so it is deleted with the edit; a null edit gets
    // nothing.
    if (edit)
        edit->setValidator(new TFileTextValidator(field, edit));
}

// Each call makes a new field and returns it, so callers can share it with other code.
std::shared_ptr<TFileTextField> GuardFileText(QLineEdit *edit, const QString &fieldName)
{
    auto field = std::make_shared<TFileTextField>(fieldName);
    GuardFileText(edit, field);
    return field;
}

std::shared_ptr<TFileTextField> GuardFileText(QComboBox *box, const QString &fieldName)
{
    auto field = std::make_shared<TFileTextField>(fieldName);
    // A null or non-editable combo box gets no validator, but a field is still returned.
    if (box && box->isEditable())
        GuardFileText(box->lineEdit(), field);
    return field;
}
