/*
 * Limits a line edit's text by its size in UTF-8 bytes, so an accented letter may count as two.
 */
#include "shell/ui/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit)
{
    m_previousSize = edit->text().toUtf8().size();
    // textChanged follows validation, so validate still sees the size before the edit.
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_previousSize = text.toUtf8().size(); });
}

void TypingLimit::Apply(QLineEdit* edit, int limit)
{
    edit->setValidator(new TypingLimit(edit, limit));
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    const qsizetype size = input.toUtf8().size();
    // Growing past the limit is refused; shrinking an over-long text is not.
    if (size > m_limit && size > m_previousSize)
        return Invalid;
    return Acceptable;
}
