/*
 * Decides whether a typed name, start URL and limits can make a search, and mends two kinds of
 * input: an empty limit and a URL without its scheme. ValidateSearchFields does neither repair
 * itself, so a caller that wants them applies LimitText and WithScheme to the texts first. Only
 * the https offer touches anything lasting, the setting it may turn on.
 */
#include "search/SearchFieldChecks.h"

#include "platform/BoxValues.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "records/RecordText.h"
#include "records/SearchFields.h"
#include "records/URLText.h"

#include <algorithm>
#include <cctype>

bool SearchFieldsFilled(const std::string& name, const std::string& start)
{
    return !name.empty() && !start.empty();
}

// Only a truly empty text is replaced; one made of blanks comes back unchanged.
std::string LimitText(std::string typed)
{
    if (typed.empty())
        typed.push_back('0');
    return typed;
}

std::string WithScheme(std::string url)
{
    if (url.starts_with("//"))
        return "http:" + url;
    // Only a host name can start an address typed without its scheme; other text is left alone.
    if (url.empty() || !std::isalnum(static_cast<unsigned char>(url.front())))
        return url;
    const std::size_t colon = url.find(':');
    if (colon != std::string::npos) {
        const bool schemeChars =
            std::isalpha(static_cast<unsigned char>(url.front())) &&
            std::all_of(url.begin(), url.begin() + std::ptrdiff_t(colon), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
            });
        // "host:8080" and "host:8080/x" are a host and its port.
        std::size_t digitsEnd = url.find_first_not_of("0123456789", colon + 1);
        if (digitsEnd == std::string::npos)
            digitsEnd = url.size();
        const bool port = digitsEnd > colon + 1 && (digitsEnd == url.size() ||
                                                    std::string_view("/?#").find(url[digitsEnd]) != std::string::npos);
        if (schemeChars && !port)
            return url;
    }
    return "http://" + url;
}

bool OfferHttpsFor(const std::string& url, SettingsStore& settings, Prompter& prompter)
{
    if (!LowerCase(url.substr(0, 6)).starts_with("https:") || settings.Get(Settings::AllowHTTPS) != 0)
        return false;
    if (prompter.Ask(HttpsOffQuestion, "Brenvale", PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return false;
    settings.Set(Settings::AllowHTTPS, 1);
    return true;
}

std::optional<SearchFieldError> ValidateSearchFields(const SearchFieldTexts& boxes, SearchFields& fields)
{
    // The parsed limits wait in locals until the texts have passed as well, so no failure leaves
    // fields half filled.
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
    // The caller's order of texts decides which box is reported when several are too long.
    for (const auto& [field, text] : boxes.texts) {
        if (!FitsRecordText(text))
            return SearchFieldError{field, BoxValues::LengthMessage(MaxRecordText)};
    }
    fields.MaxDepthLevel = *depth;
    fields.MaxPages = *pages;
    fields.MaxKBytes = *kbytes;
    return std::nullopt;
}
