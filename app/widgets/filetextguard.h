// Text fields whose text goes into the puzzle file: a typed or pasted character the file cannot
// hold is not taken, and the field says so once, through the prompter.
#pragma once

#include "filetext.h"

#include <QValidator>

#include <memory>

class QComboBox;
class QLineEdit;

/** Shows a field's message about characters it left out through the prompter, once control is
 *  back in the event loop (never inside the edit that dropped them); nothing when context is
 *  gone by then or the message is empty. */
void TellCharactersLeftOut(QObject *context, const QString &message);

/** A line edit's validator that takes out what the puzzle file cannot hold; the field (shared
 *  by the edits of one field, such as the editors of a clue grid) remembers whether it told. */
class TFileTextValidator : public QValidator
{
public:
    TFileTextValidator(std::shared_ptr<TFileTextField> field, QObject *parent);
    State validate(QString &input, int &pos) const override;
    const std::shared_ptr<TFileTextField> &Field() const { return m_field; }

private:
    std::shared_ptr<TFileTextField> m_field;
};

/** Puts the check on the line edit, or on an editable combo box's edit; returns the field. */
std::shared_ptr<TFileTextField> GuardFileText(QLineEdit *edit, const QString &fieldName);
std::shared_ptr<TFileTextField> GuardFileText(QComboBox *box, const QString &fieldName);
/** The same with a field shared by several edits. */
void GuardFileText(QLineEdit *edit, const std::shared_ptr<TFileTextField> &field);
