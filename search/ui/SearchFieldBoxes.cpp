#include "search/ui/SearchFieldBoxes.h"

#include "widgets/DataExchange.h"

bool CheckSearchBoxes(const SearchFieldTexts& texts, const std::vector<std::pair<SearchField, QWidget*>>& boxes,
                      Prompter& prompter, SearchLimits& limits)
{
    const std::optional<SearchFieldError> invalid = ValidateSearchFields(texts, limits);
    if (!invalid)
        return true;
    QWidget* failed = nullptr;
    for (const auto& [field, box] : boxes) {
        if (field == invalid->field)
            failed = box;
    }
    DataExchange(prompter).Fail(failed, invalid->message);
    return false;
}
