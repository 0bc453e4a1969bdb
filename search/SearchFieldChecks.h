#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class Prompter;
class SettingsStore;
struct SearchFields;

// The checks on a search's name, start URL and limits, wherever they are typed: the new-search
// wizard's Finish, the search properties' OK and brenvale-cli's new.

// The boxes of the search dialogs, in the order the new-search page checks them. The keywords are
// never refused, only missing.
enum class SearchField { KBytes, Depth, Pages, Keywords, URL, BuiltURL, Name };

// What the boxes hold, as typed: the three limits and the texts that keep at most 255 characters,
// in the order they are checked.
struct SearchFieldTexts {
    std::string kbytes;
    std::string depth;
    std::string pages;
    std::vector<std::pair<SearchField, std::string>> texts;
};

// A failed check: the box to put the focus on and the standard message for it.
struct SearchFieldError {
    SearchField field;
    std::string message;
};

inline constexpr int MinSearchDepth = 1;
inline constexpr int MaxSearchDepth = 20;

// A search may be added or kept once it has a name and a start: the URL, or in the wizard's search
// engine mode the keywords.
bool SearchFieldsFilled(const std::string& name, const std::string& start);

// What an empty pages or kilobytes box stands for: "0", no limit. The wizard's Finish puts it into
// the box.
std::string LimitText(std::string typed);

// A start URL typed without its scheme ("example.com", "host:8080/x", "//host/x") with "http://" (or
// "http:") in front; any other text as it is. A host and port is not taken for a scheme.
std::string WithScheme(std::string url);

// The question for an https start URL while "Fetch https pages" is off.
inline constexpr const char* HttpsOffQuestion = "Fetch https pages is off. Turn it on?";
// For an https start URL while https pages are off: asks whether to turn them on, and Yes turns the
// setting on. True when the setting was turned on; No keeps the URL and the setting as they are.
bool OfferHttpsFor(const std::string& url, SettingsStore& settings, Prompter& prompter);

// The checks in order, stopping at the first failure: kilobytes an integer, depth an integer from
// 1 to 20, pages an integer, then each text at most 255 characters. Fills the three limits of fields
// when all pass and leaves them alone otherwise.
std::optional<SearchFieldError> ValidateSearchFields(const SearchFieldTexts& boxes, SearchFields& fields);
