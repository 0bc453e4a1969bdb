/*
 * Reads numbers from dialog boxes and checks numbers and text lengths against limits. Each check
 * reports its own failure through Fail, which prompts, focuses the box and selects its contents,
 * so a caller only has to stop at the first false. The output value is written on success alone.
 */
#include "widgets/DataExchange.h"

#include "platform/BoxValues.h"
#include "platform/DisplayText.h"
#include "platform/Prompter.h"
#include "records/RecordText.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace
{

constexpr const char* MessageCaption = "Brenvale";

} // namespace

QString BoxText(const QWidget* box)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box))
        return spin->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText();
    // Reached for a null box too, as qobject_cast of null gives null; the text is then empty.
    return {};
}

bool DataExchange::Int(QWidget* box, int& value)
{
    const std::optional<int> number = BoxValues::ParseInt(StoredText(BoxText(box)));
    if (!number) {
        Fail(box, BoxValues::IntMessage());
        return false;
    }
    value = *number;
    return true;
}

bool DataExchange::IntInRange(QWidget* box, int minimum, int maximum, int& value)
{
    // A local takes the number first, so one that is out of range never reaches the caller's
    // value.
    int number = 0;
    // Int has already shown its message, so none is added here.
    if (!Int(box, number))
        return false;
    // Both bounds are allowed: with 1 to 10, 10 passes and 11 fails.
    if (number < minimum || number > maximum) {
        Fail(box, BoxValues::RangeMessage(minimum, maximum));
        return false;
    }
    value = number;
    return true;
}

bool DataExchange::MaxChars(QWidget* box, const std::string& text, std::size_t limit)
{
    // Text of exactly limit characters passes. It comes from the caller; the box serves only to
    // show where the failure is.
    if (CharacterCount(text) <= limit)
        return true;
    Fail(box, BoxValues::LengthMessage(limit));
    return false;
}

void DataExchange::Fail(QWidget* box, const std::string& message)
{
    m_prompter.Ask(message, MessageCaption, PromptButtons::Ok, PromptIcon::Warning);
    // Without a box the message alone is shown.
    if (!box)
        return;
    box->setFocus(Qt::OtherFocusReason);
    // QWidget has no selectAll, so each kind of box is tried in turn; another widget just gets the
    // focus.
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        text->selectAll();
}
