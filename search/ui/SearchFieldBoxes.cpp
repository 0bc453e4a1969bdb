/*
 * Gathers the texts of a dialog's boxes for ValidateSearchFields and, when it reports an error,
 * finds the box of the failed field to show the message there.
 */
#include "search/ui/SearchFieldBoxes.h"

#include "platform/DisplayText.h"
#include "widgets/DataExchange.h"

void ShowSearchFieldError(const SearchFieldError& error, const std::vector<std::pair<SearchField, QWidget*>>& boxes,
                          Prompter& prompter)
{
    // The first box listed for the field gets the error; a field without a box in the list shows
    // nothing.
    for (const auto& [field, box] : boxes) {
        if (field == error.field) {
            DataExchange(prompter).Fail(box, error.message);
            break;
        }
    }
}

bool CheckSearchBoxes(QWidget* kbytes, QWidget* depth, QWidget* pages, const std::vector<SearchTextBox>& texts,
                      Prompter& prompter, SearchFields& fields)
{
    SearchFieldTexts typed;
    typed.kbytes = StoredText(BoxText(kbytes));
    typed.depth = StoredText(BoxText(depth));
    typed.pages = StoredText(BoxText(pages));
    // Built in step with typed, so that an error in a field passed to the check can be traced back
    // to its box.
    std::vector<std::pair<SearchField, QWidget*>> boxes = {
        {SearchField::KBytes, kbytes}, {SearchField::Depth, depth}, {SearchField::Pages, pages}};
    for (const SearchTextBox& text : texts) {
        typed.texts.emplace_back(text.field, text.text);
        boxes.emplace_back(text.field, text.box);
    }
    const std::optional<SearchFieldError> invalid = ValidateSearchFields(typed, fields);
    if (!invalid)
        return true;
    ShowSearchFieldError(*invalid, boxes, prompter);
    return false;
}
