/*
 * Holds the fixed list items of the advanced search options and turns a list index into the text
 * or code that goes into a search URL. The list functions return spans over static arrays, which
 * stay valid for the whole run. LanguageCode and CountryCode share CodeAt, YahooCategoryValue
 * derives its value from the shown text, and ShownText serves the plain lists. An index is the
 * only link between a choice and its item, so moving an item changes what stored or default
 * indexes mean. An index outside a list gives an empty string instead of reading past the array.
 */
#include "search/AdvancedSearchLists.h"

#include <array>

namespace AdvancedSearchLists
{

std::span<const char* const> DomainItems()
{
    // CAdvancedSearchOptions::IsAnyDomain compares the domain with item 0 byte for byte, and
    // m_strDomain starts as the same text. Change the wording in both places or the default will
    // count as a real domain.
    static constexpr std::array items{"any domain", "com", "edu", "org", "gov"};
    return items;
}

std::span<const char* const> ResultCounts()
{
    // m_nResults starts at 4, which is "100" here; adding or moving items shifts that default.
    static constexpr std::array items{"10", "20", "30", "50", "100"};
    return items;
}

std::span<const char* const> GoogleCategoryItems()
{
    // The chosen Google category is held as text in m_strGoogleCategory, not as an index like the
    // Yahoo one.
    static constexpr std::array items{"all categories", "Arts",     "Business",       "Computers", "Games",
                                      "Health",         "Home",     "Kids and Teens", "News",      "Recreation",
                                      "Reference",      "Regional", "Science",        "Shopping",  "Society",
                                      "Sports",         "World"};
    return items;
}

std::span<const CodedListItem> Languages()
{
    // The size must match the number of entries. Too many do not compile, but too few leave null
    // pointers at the end, which CodeAt would turn into a std::string. Index 9, for example, is
    // English and gives "lang_en".
    static constexpr std::array<CodedListItem, 35> items{{
        {"any language", ""},
        {"Bulgarian", "lang_bg"},
        {"Catalan", "lang_ca"},
        {"Chinese (Simplified)", "lang_zh-CN"},
        {"Chinese (Traditional)", "lang_zh-TW"},
        {"Croatian", "lang_hr"},
        {"Czech", "lang_cs"},
        {"Danish", "lang_da"},
        {"Dutch", "lang_nl"},
        {"English", "lang_en"},
        {"Estonian", "lang_et"},
        {"Finnish", "lang_fi"},
        {"French", "lang_fr"},
        {"German", "lang_de"},
        {"Greek", "lang_el"},
        {"Hebrew", "lang_iw"}, // the service's own code, not the ISO "he"
        {"Hungarian", "lang_hu"},
        {"Icelandic", "lang_is"},
        {"Indonesian", "lang_id"},
        {"Italian", "lang_it"},
        {"Japanese", "lang_ja"},
        {"Korean", "lang_ko"},
        {"Latvian", "lang_lv"},
        {"Lithuanian", "lang_lt"},
        {"Norwegian", "lang_no"},
        {"Polish", "lang_pl"},
        {"Portuguese", "lang_pt"},
        {"Romanian", "lang_ro"},
        {"Russian", "lang_ru"},
        {"Serbian", "lang_sr"},
        {"Slovak", "lang_sk"},
        {"Slovenian", "lang_sl"},
        {"Spanish", "lang_es"},
        {"Swedish", "lang_sv"},
        {"Turkish", "lang_tr"},
    }};
    return items;
}

std::span<const CodedListItem> Countries()
{
    // Not strictly alphabetical: index 1 is Austria and 2 is Australia. The stated size must
    // follow the entries here as well.
    static constexpr std::array<CodedListItem, 24> items{{
        {"any country", ""},
        {"Austria", "countryAT"},
        {"Australia", "countryAU"},
        {"Belgium", "countryBE"},
        {"Brazil", "countryBR"},
        {"Canada", "countryCA"},
        {"China", "countryCN"},
        {"Czech Republic", "countryCZ"},
        {"Denmark", "countryDK"},
        {"Finland", "countryFI"},
        {"France", "countryFR"},
        {"Germany", "countryDE"},
        {"Italy", "countryIT"},
        {"Japan", "countryJP"},
        {"Korea", "countryKR"},
        {"Netherlands", "countryNL"},
        {"Norway", "countryNO"},
        {"Poland", "countryPL"},
        {"Spain", "countryES"},
        {"Sweden", "countrySE"},
        {"Switzerland", "countryCH"},
        {"Taiwan", "countryTW"},
        {"United Kingdom", "countryUK"}, // the service's own code, not the ISO "GB"
        {"United States", "countryUS"},
    }};
    return items;
}

std::span<const char* const> YahooCategories()
{
    // The part before the first '.' is what YahooCategoryValue sends, so a category name must not
    // contain a '.' itself and needs one after it.
    static constexpr std::array items{
        "all categories",
        "Business & Economy. (Products, Shopping, B2B, Finance, Jobs\u2026)",
        "Computers & Internet. (Internet, WWW, Software, Games\u2026)",
        "News & Media. (Newspapers, TV, Radio\u2026)",
        "Entertainment. (Movies, Actors, Humor, Music, TV\u2026)",
        "Recreation & Sports. (Sports, Travel, Autos, Outdoors\u2026)",
        "Health. (Diseases, Drugs, Fitness\u2026)",
        "Government. (Elections, Military, Law, Taxes\u2026)",
        "Regional. (Countries, US States, Local\u2026)",
        "Society & Culture. (People, Environment, Religion, Home & Garden, Food\u2026)",
        "Education. (College and University, K-12\u2026)",
        "Arts & Humanities. (Photography, Performing Arts, Literature\u2026)",
        "Science. (Animals, Astronomy, Biology, Engineering\u2026)",
        "Social Science. (Languages, Archaeology, Psychology\u2026)",
        "Health. (Diseases, Drugs, Fitness\u2026)",
        "Reference. (Phone Numbers, Dictionaries, Quotations\u2026 )",
    };
    return items;
}

} // namespace AdvancedSearchLists

namespace
{

std::string CodeAt(std::span<const CodedListItem> items, int index)
{
    // Negative indexes are caught before the cast to size_t, and index 0 gives the same empty
    // result as its "" code.
    if (index < 1 || size_t(index) >= items.size())
        return {};
    return items[size_t(index)].code;
}

} // namespace

std::string LanguageCode(int index)
{
    return CodeAt(AdvancedSearchLists::Languages(), index);
}

std::string CountryCode(int index)
{
    return CodeAt(AdvancedSearchLists::Countries(), index);
}

std::string YahooCategoryValue(int index)
{
    const auto items = AdvancedSearchLists::YahooCategories();
    // Index 0 has to be excluded here: "all categories" has no '.', so it would otherwise be sent
    // whole.
    if (index < 1 || size_t(index) >= items.size())
        return {};
    const std::string shown = items[size_t(index)];
    const std::string name = shown.substr(0, shown.find('.'));
    std::string value;
    // "Business & Economy. (Products..." has been cut to "Business & Economy" and becomes
    // "Business and Economy". A bare '&' would separate parameters in a query string. The spaces
    // stay, and GetYahooDirectoryURL passes them on to SpacesToPlus.
    for (char c : name) {
        if (c == '&')
            value += "and";
        else
            value += c;
    }
    return value;
}

std::string ShownText(std::span<const char* const> items, int index)
{
    // Unlike the code lookups, index 0 is a valid item here and gives its text.
    if (index < 0 || size_t(index) >= items.size())
        return {};
    return items[size_t(index)];
}
