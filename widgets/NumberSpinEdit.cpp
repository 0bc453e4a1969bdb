/*
 * Keeps the typed text as the only copy of the number and works out a value from it when an arrow
 * needs one. SetValue, SetText and stepBy all write to the line edit, whose change signal is
 * passed on as TextEdited. The range limits stepping, not typing.
 */
#include "widgets/NumberSpinEdit.h"

#include <QLineEdit>
#include <algorithm>

NumberSpinEdit::NumberSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // textChanged also fires for text set by the program, so SetValue, SetText and the arrows emit
    // TextEdited as typing does.
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberSpinEdit::TextEdited);
}

NumberSpinEdit::NumberSpinEdit(int minimum, int maximum, int stepFactor, QWidget* parent) : NumberSpinEdit(parent)
{
    SetRange(minimum, maximum);
    SetStepFactor(stepFactor);
}

void NumberSpinEdit::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it: SetRange(10, 5) gives 10 to 10. std::clamp in
    // stepBy needs the limits in this order.
    m_maximum = std::max(minimum, maximum);
    updateGeometry();
}

void NumberSpinEdit::SetValue(int value)
{
    SetText(QString::number(value));
}

void NumberSpinEdit::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

qint64 NumberSpinEdit::CurrentValue() const
{
    bool ok = false;
    // Fails for an empty box and for numbers beyond 64 bits; both then count as the minimum.
    const qint64 value = text().toLongLong(&ok);
    return ok ? value : m_minimum;
}

void NumberSpinEdit::stepBy(int steps)
{
    // Worked out in 64 bits, since the text may exceed an int. With a range of 1 to 1000 and a
    // factor of 100, one step up from 950 gives 1050, which is clamped to 1000.
    const qint64 moved = CurrentValue() + qint64(steps) * m_stepFactor;
    SetValue(int(std::clamp<qint64>(moved, m_minimum, m_maximum)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const qint64 value = CurrentValue();
    StepEnabled enabled = StepNone;
    if (value < m_maximum)
        enabled |= StepUpEnabled;
    if (value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State NumberSpinEdit::validate(QString& input, int&) const
{
    // An empty text passes the loop and is acceptable, so the box can be cleared; a minus sign is
    // refused.
    for (const QChar c : input) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QSize NumberSpinEdit::sizeHint() const
{
    // Wide enough for the largest value of the range, like a spin box.
    const QFontMetrics metrics(font());
    const int digits = metrics.horizontalAdvance(QString::number(m_maximum) + QLatin1Char('0'));
    QSize hint = QAbstractSpinBox::sizeHint();
    hint.setWidth(std::max(hint.width(), digits + 40));
    return hint;
}
