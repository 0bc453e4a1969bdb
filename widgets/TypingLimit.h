#pragma once

#include "records/RecordText.h"

#include <QValidator>

class QLineEdit;

// Refuses typing or pasting that would make a line edit's text longer than the limit, counted in
// characters as records count them. Unlike QLineEdit::setMaxLength it never cuts text put in by the
// program, so a longer stored value is shown whole and can still be shortened; the dialog's own
// check then refuses it until it fits.
class TypingLimit : public QValidator
{
    Q_OBJECT
public:
    TypingLimit(QLineEdit* edit, int limit);

    // Installs a limit on the edit; the edit owns it.
    static void Apply(QLineEdit* edit, int limit = int(MaxRecordText));

    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    qsizetype m_previousSize = 0;
};
