#include "search/SearchFieldChecks.h"

#include "platform/BoxValues.h"
#include "records/RecordText.h"

bool SearchFieldsFilled(const std::string& name, const std::string& start)
{
    return !name.empty() && !start.empty();
}

std::string LimitText(std::string typed)
{
    if (typed.empty())
        typed.push_back('0');
    return typed;
}

std::optional<SearchFieldError> ValidateSearchFields(const SearchFieldTexts& boxes, SearchLimits& limits)
{
    const std::optional<int> kbytes = BoxValues::ParseInt(boxes.kbytes);
    if (!kbytes)
        return SearchFieldError{SearchField::KBytes, BoxValues::IntMessage()};
    const std::optional<int> depth = BoxValues::ParseInt(boxes.depth);
    if (!depth)
        return SearchFieldError{SearchField::Depth, BoxValues::IntMessage()};
    if (*depth < MinSearchDepth || *depth > MaxSearchDepth)
        return SearchFieldError{SearchField::Depth, BoxValues::RangeMessage(MinSearchDepth, MaxSearchDepth)};
    const std::optional<int> pages = BoxValues::ParseInt(boxes.pages);
    if (!pages)
        return SearchFieldError{SearchField::Pages, BoxValues::IntMessage()};
    for (const auto& [field, text] : boxes.texts) {
        if (!FitsRecordText(text))
            return SearchFieldError{field, BoxValues::LengthMessage(MaxRecordText)};
    }
    limits = {*depth, *pages, *kbytes};
    return std::nullopt;
}
