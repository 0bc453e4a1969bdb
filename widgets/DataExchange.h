#pragma once

#include "records/RecordText.h"

#include <QString>
#include <cstddef>
#include <string>

class Prompter;
class QWidget;

// Reads and checks what the user typed into a dialog's boxes. A failed check shows the standard
// message for it, puts the focus on the box and returns false, so the dialog can stay open.
class DataExchange
{
public:
    explicit DataExchange(Prompter& prompter) : m_prompter(prompter) {}

    static constexpr std::size_t MaxText = MaxRecordText;

    // Reads an integer from the box's text (a QLineEdit or a NumberSpinEdit) as BoxValues::ParseInt
    // does.
    bool Int(QWidget* box, int& value);
    bool IntInRange(QWidget* box, int minimum, int maximum, int& value);
    // Refuses text longer than the limit, counted in characters as records count them.
    bool MaxChars(QWidget* box, const std::string& text, std::size_t limit = MaxText);

    // Shows the message and puts the focus on the box, its text selected.
    void Fail(QWidget* box, const std::string& message);

private:
    Prompter& m_prompter;
};

// The text of a QLineEdit, QAbstractSpinBox or QPlainTextEdit.
QString BoxText(const QWidget* box);
