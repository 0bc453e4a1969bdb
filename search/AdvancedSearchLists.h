#pragma once

#include <span>
#include <string>

// The fixed items of the advanced search dialog's lists, in the order they are shown (no list is
// sorted, so an index means the same item everywhere).

// An item of a list whose entries send a code: the language and country lists.
struct CodedListItem {
    const char* shown;
    const char* code; // "" for the first item, which sends nothing
};

namespace AdvancedSearchLists
{

std::span<const char* const> DomainItems();
std::span<const char* const> ResultCounts();
std::span<const char* const> GoogleCategoryItems();
std::span<const CodedListItem> Languages();
std::span<const CodedListItem> Countries();
// UTF-8: the "…" in these items is one ellipsis character.
std::span<const char* const> YahooCategories();

} // namespace AdvancedSearchLists

// The language code for a list index, or "" for index 0 and any index outside the list.
std::string LanguageCode(int index);
// The country code for a list index, or "" for index 0 and any index outside the list.
std::string CountryCode(int index);
// What the Yahoo directory is sent for a category index: the shown text up to its first '.', with
// every '&' written as "and". "" for index 0 ("all categories") and any index outside the list.
std::string YahooCategoryValue(int index);
// The shown text of an item, or "" for an index outside the list (an unselected list shows nothing).
std::string ShownText(std::span<const char* const> items, int index);
