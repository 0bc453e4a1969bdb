/*
 * Turns the new-search form's entries into checked search fields, with the URL either built for a
 * search service or typed by the user.
 */
#include "search/NewSearchForm.h"

std::string NewSearchForm::KeywordLine() const
{
    // Advanced words win over the plain keywords, the same choice BuildSearchURL makes.
    std::string words = advanced.GetCombinedWords();
    return words.empty() ? keywords : words;
}

std::string NewSearchForm::BuiltURL() const
{
    return BuildSearchURL(service, KeywordLine(), advanced);
}

std::optional<SearchField> NewSearchForm::Missing() const
{
    if (SearchFieldsFilled(name, searchEngineURL ? KeywordLine() : customURL))
        return std::nullopt;
    // The name is reported first when both entries are missing.
    if (name.empty())
        return SearchField::Name;
    return searchEngineURL ? SearchField::Keywords : SearchField::URL;
}

std::variant<SearchFields, SearchFieldError> NewSearchForm::Read() const
{
    // In search engine mode the typed URL's box is disabled and checked as it stands.
    const std::string typedURL = searchEngineURL ? customURL : WithScheme(customURL);
    const std::string builtURL = BuiltURL();
    const SearchFieldTexts boxes{
        LimitText(kbytes),
        depth,
        LimitText(pages),
        {{SearchField::URL, typedURL}, {SearchField::BuiltURL, builtURL}, {SearchField::Name, name}}};
    // The URL taken follows the mode, and fields is returned only if validation reports no error.
    SearchFields fields{name, searchEngineURL ? builtURL : typedURL};
    if (std::optional<SearchFieldError> invalid = ValidateSearchFields(boxes, fields))
        return *std::move(invalid);
    return fields;
}
