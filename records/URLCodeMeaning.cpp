#include "records/URLCodeMeaning.h"

#include "records/CURLItem.h"
#include "records/RecordStatusText.h"

#include <cctype>

std::string URLCodeMeaning(URLCode code)
{
    // One table of meanings for every view of a record; here they start a sentence.
    if (code == URLCode::Ok)
        return "OK";
    std::string meaning = RecordStatusText::ErrorMeaning(code);
    if (!meaning.empty())
        meaning[0] = char(std::toupper(static_cast<unsigned char>(meaning[0])));
    return meaning;
}

std::string URLRecordMeaning(const CURLItem& record)
{
    // An answer with an HTTP error is no "OK": it means what its status says.
    if (RecordStatusText::IsBrokenLink(record))
        return RecordStatusText::StatusText(record.Status);
    return URLCodeMeaning(record.Code);
}

std::string URLResultText(const CURLItem& record)
{
    switch (record.State) {
    case URLState::Waiting:
        return "Waiting";
    case URLState::Loading:
        return "Loading";
    case URLState::Done:
        if (record.Code == URLCode::Ok)
            return record.Status != 0 ? RecordStatusText::StatusText(record.Status) : "Done";
        return URLCodeMeaning(record.Code) + " (" + std::to_string(int32_t(record.Code)) + ")";
    default:
        return {};
    }
}
