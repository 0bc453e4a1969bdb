#pragma once

#include "records/CURLItem.h"

#include <QString>
#include <cstddef>
#include <optional>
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

    // The integer in the text, as "%d" would read it: optional white space and sign, digits, nothing
    // else; nullopt for anything else, an empty text or a number outside the int range.
    static std::optional<int> ParseInt(const QString& text);

    // Reads an integer from the box's text (a QLineEdit or a NumberSpinEdit).
    bool Int(QWidget* box, int& value);
    bool IntInRange(QWidget* box, int minimum, int maximum, int& value);
    // Refuses text longer than the limit, counted in characters as records count them.
    bool MaxChars(QWidget* box, const std::string& text, std::size_t limit = MaxText);

    void Fail(QWidget* box, const std::string& message);

    static std::string IntMessage();
    static std::string RangeMessage(int minimum, int maximum);
    static std::string LengthMessage(std::size_t limit);

private:
    Prompter& m_prompter;
};

// The text of a QLineEdit, QAbstractSpinBox or QPlainTextEdit.
QString BoxText(const QWidget* box);
