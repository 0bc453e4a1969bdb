/*
 * Checks the raw box texts of a new search and turns them into its values, with one returned
 * message as the outcome. The numbers are parsed straight into the caller's values as the checks
 * go, so they may have changed even when a later check fails; the name and the URL are written
 * only once everything has passed.
 */
#include "search/NewSearchValidation.h"

#include "records/RecordText.h"

#include <charconv>

namespace
{

const std::string IntegerMessage = "Please enter an integer.";

// Steps over blanks at both ends and a leading plus, which from_chars does not accept, then
// requires the rest to be used up: " +12 " gives 12, while "12a", "1 2" and a number too large for
// int fail.
bool ParseInteger(const std::string& text, int& value)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool NewSearchFinishEnabled(const NewSearchBoxes& boxes)
{
    return !boxes.name.empty() && !(boxes.searchEngineURL ? boxes.keywords : boxes.customURL).empty();
}

std::string ValidateNewSearch(const NewSearchBoxes& boxes, NewSearchValues& values)
{
    if (!ParseInteger(boxes.kbytes.empty() ? "0" : boxes.kbytes, values.kbytes))
        return IntegerMessage;
    // Unlike the other two limits, an empty depth gets no "0" and fails here.
    if (!ParseInteger(boxes.depth, values.depth))
        return IntegerMessage;
    if (values.depth < 1 || values.depth > 20)
        return "Please enter an integer between 1 and 20.";
    if (!ParseInteger(boxes.pages.empty() ? "0" : boxes.pages, values.pages))
        return IntegerMessage;
    for (const std::string* text : {&boxes.customURL, &boxes.searchURL, &boxes.name}) {
        if (!FitsRecordText(*text))
            return "Please enter no more than 255 characters.";
    }
    values.name = boxes.name;
    values.url = boxes.searchEngineURL ? boxes.searchURL : boxes.customURL;
    return {};
}
