/*
 * Compares each proposed text with both the limit and the size of the text before the edit, which
 * the change signal keeps up to date.
 */
#include "widgets/TypingLimit.h"

#include "records/RecordText.h"

#include <QLineEdit>

namespace
{

qsizetype Characters(const QString& text)
{
    return qsizetype(CharacterCount(text.toStdString()));
}

} // namespace

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit)
{
    m_previousSize = Characters(edit->text());
    // Also follows text set by the program, so a long stored value becomes the new starting size.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_previousSize = Characters(text); });
}

void TypingLimit::Apply(QLineEdit* edit, int limit)
{
    edit->setValidator(new TypingLimit(edit, limit));
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    // With a limit of 10 and 15 characters present, 14 or 15 pass and 16 is refused.
    const qsizetype size = Characters(input);
    // Growing past the limit is refused; shrinking an over-long text is not.
    if (size > m_limit && size > m_previousSize)
        return Invalid;
    return Acceptable;
}
