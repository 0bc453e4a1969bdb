#pragma once

#include <QAbstractSpinBox>

// A number box with spin arrows in the manner of an edit with an attached spin control: it takes
// digits only and shows plain integers without separators, but its text is whatever was typed, so
// an empty box, a number too large for an int or one outside the spin range stays in the box until
// the dialog checks it. The arrows and the arrow keys move the value by the step factor and keep
// it inside the spin range.
class NumberSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit NumberSpinEdit(QWidget* parent = nullptr);
    NumberSpinEdit(int minimum, int maximum, int stepFactor, QWidget* parent);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    // How far one click moves the value (100 for a page count, 500 for kilobytes).
    void SetStepFactor(int factor) { m_stepFactor = factor; }

    void SetValue(int value);
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void TextEdited(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    // The value the arrows start from: the text when it is a number, else the bottom of the range.
    qint64 CurrentValue() const;

    int m_minimum = 0;
    int m_maximum = 99;
    int m_stepFactor = 1;
};
