#include "records/URLCodeMeaning.h"

#include "records/CURLItem.h"
#include "records/RecordStatusText.h"

#include <cctype>

std::string URLCodeMeaning(int32_t code)
{
    // One table of meanings for every view of a record; here they start a sentence.
    if (code == URLCode::Ok)
        return "OK";
    std::string meaning = RecordStatusText::ErrorMeaning(code);
    if (!meaning.empty())
        meaning[0] = char(std::toupper(static_cast<unsigned char>(meaning[0])));
    return meaning;
}

std::string URLResultText(const CURLItem& record)
{
    switch (record.State) {
    case URL_STATE_WAITING:
        return "Waiting";
    case URL_STATE_LOADING:
        return "Loading";
    case URL_STATE_DONE:
        if (record.Code == URLCode::Ok)
            return "Done";
        return URLCodeMeaning(record.Code) + " (" + std::to_string(record.Code) + ")";
    default:
        return {};
    }
}
