/*
 * Checks how a search form is read: into the fields of a search, or into the first box at fault
 * and its message. The tables hold a small function that fills in a form and the outcome it must
 * lead to; a test makes a new form for a case, lets the function change it and compares. Read goes
 * through the boxes in a fixed order and measures both the typed and the built URL, whichever one
 * the mode will use. Missing is a separate question: it names the first box still to be filled
 * before the search can be started.
 */
#include "search/NewSearchForm.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Compared word for word with the messages Read returns, so a change of wording there has to be
// made here too.
const std::string Integer = "Please enter an integer.";
const std::string Range = "Please enter an integer between 1 and 20.";
const std::string Length = "Please enter no more than 255 characters.";

// The mode has to be switched as well: a new form builds its URL from the service, and customURL
// alone would not be used.
void TypedURL(NewSearchForm& form, const std::string& url)
{
    form.searchEngineURL = false;
    form.customURL = url;
}

// Leaves the mode alone and relies on a new form being in search engine mode.
void Service(NewSearchForm& form, SearchService service, const std::string& keywords)
{
    form.service = service;
    form.keywords = keywords;
}

// What the wizard's Finish and brenvale-cli new make of what was typed: the search's fields, or the
// first box that fails its check with its message.
TEST(NewSearchFormTest, ReadsTheFieldsOrTheFirstFailedBox)
{
    const std::string longText(256, 'x');
    // In SearchFields the numbers are depth, pages and kilobytes. A new form gives 3, 0 and 0,
    // where 0 pages or kilobytes stand for no limit.
    struct Case {
        const char* name;
        std::function<void(NewSearchForm&)> type;
        std::variant<SearchFields, SearchFieldError> read;
    } cases[] = {
        {"a typed URL left as the page shows it", [](NewSearchForm& f) { TypedURL(f, "http://"); },
         SearchFields{"n", "http://", 3, 0, 0}},
        {"a typed URL gets its scheme", [](NewSearchForm& f) { TypedURL(f, "example.com:8080/docs"); },
         SearchFields{"n", "http://example.com:8080/docs", 3, 0, 0}},
        {"keywords are ignored for a typed URL",
         [](NewSearchForm& f) {
             f.keywords = "garden";
             TypedURL(f, "http://a/");
         },
         SearchFields{"n", "http://a/", 3, 0, 0}},
        {"Google Web", [](NewSearchForm& f) { Service(f, SearchService::GoogleWeb, "garden tools"); },
         SearchFields{"n", "http://www.google.com/search?q=garden tools&hl=en&num=100", 3, 0, 0}},
        {"Google Directory", [](NewSearchForm& f) { Service(f, SearchService::GoogleDirectory, "garden tools"); },
         SearchFields{"n", "http://www.google.com/search?q=garden tools&hl=en&cat=gwd/Top&num=100", 3, 0, 0}},
        {"Yahoo Web", [](NewSearchForm& f) { Service(f, SearchService::YahooWeb, "rakes"); },
         SearchFields{"n", "http://search.yahoo.com/search/msie?p=rakes&n=100", 3, 0, 0}},
        {"Yahoo Directory", [](NewSearchForm& f) { Service(f, SearchService::YahooDirectory, "garden tools"); },
         SearchFields{"n", "http://search.yahoo.com/search/dir?fr=sfp&p=garden tools&n=100", 3, 0, 0}},
        {"the typed URL's box is not used for a built one",
         [](NewSearchForm& f) {
             Service(f, SearchService::YahooWeb, "rakes");
             f.customURL = "http://typed/";
         },
         SearchFields{"n", "http://search.yahoo.com/search/msie?p=rakes&n=100", 3, 0, 0}},
        {"advanced words replace the keywords",
         [](NewSearchForm& f) {
             Service(f, SearchService::YahooWeb, "ignored");
             // Two spaces between the words become one plus sign and the space at the end is
             // dropped. Plain keywords are not treated so: "garden tools" keeps its space in the
             // URL.
             f.advanced.m_strAllWords = "red  green ";
             f.advanced.AcceptEntries();
         },
         SearchFields{"n", "http://search.yahoo.com/search?va=red+green&vp=&vo=&ve=&fl=0&vl=&n=100&vs=&vc=", 3, 0, 0}},
        {"advanced options beyond the words",
         [](NewSearchForm& f) {
             Service(f, SearchService::GoogleWeb, "");
             f.advanced.m_strAnyWords = "red green";
             // Comes out as lr=lang_de. The words go to as_oq, and the boxes left empty keep their
             // empty parameters in the URL.
             f.advanced.m_nLanguage = 13;
             f.advanced.AcceptEntries();
         },
         SearchFields{"n",
                      "http://www.google.com/"
                      "search?as_q=&as_epq=&as_oq=red+green&as_eq=&lr=lang_de&num=100&hl=en&as_sitesearch=",
                      3, 0, 0}},
        {"limits as typed",
         [](NewSearchForm& f) {
             TypedURL(f, "http://a/");
             f.depth = "20";
             // A leading space and a plus sign are accepted in a number, but "+-5" in a later case
             // is not.
             f.pages = " +100";
             f.kbytes = "500";
         },
         SearchFields{"n", "http://a/", 20, 100, 500}},
        {"empty pages and kilobytes are no limit",
         [](NewSearchForm& f) {
             TypedURL(f, "http://a/");
             // Empty counts as 0 here, while an empty depth is refused as not being a number.
             f.pages.clear();
             f.kbytes.clear();
         },
         SearchFields{"n", "http://a/", 3, 0, 0}},
        // The checks in the page's order, the first failure only.
        {"kilobytes before depth",
         [](NewSearchForm& f) {
             // Both boxes are wrong, and the error names the kilobytes because they are checked
             // first. "1.5" is refused, not cut to 1.
             f.kbytes = "1.5";
             f.depth = "0";
         },
         SearchFieldError{SearchField::KBytes, Integer}},
        {"an empty depth is no number", [](NewSearchForm& f) { f.depth.clear(); },
         SearchFieldError{SearchField::Depth, Integer}},
        {"depth 0", [](NewSearchForm& f) { f.depth = "0"; }, SearchFieldError{SearchField::Depth, Range}},
        {"depth 21 before pages",
         [](NewSearchForm& f) {
             // 21 is one over the range and "x" is no number; only the depth is reported.
             f.depth = "21";
             f.pages = "x";
         },
         SearchFieldError{SearchField::Depth, Range}},
        {"pages", [](NewSearchForm& f) { f.pages = "+-5"; }, SearchFieldError{SearchField::Pages, Integer}},
        {"a long typed URL is refused in search engine mode too",
         [&longText](NewSearchForm& f) {
             Service(f, SearchService::GoogleWeb, "k");
             f.customURL = longText;
         },
         SearchFieldError{SearchField::URL, Length}},
        {"the scheme counts in custom mode", [](NewSearchForm& f) { TypedURL(f, std::string(249, 'u')); },
         SearchFieldError{SearchField::URL, Length}},
        {"a built URL over the limit is refused in custom mode too",
         [](NewSearchForm& f) {
             f.advanced.m_strAllWords = std::string(200, 'w');
             TypedURL(f, "http://a/");
         },
         SearchFieldError{SearchField::BuiltURL, Length}},
        {"long keywords make the built URL too long",
         [](NewSearchForm& f) {
             // Keywords are ignored for a typed URL but still go into the built one, whose length
             // is checked.
             f.keywords = std::string(250, 'k');
             TypedURL(f, "http://a/");
         },
         SearchFieldError{SearchField::BuiltURL, Length}},
        {"the typed URL before the name",
         [&longText](NewSearchForm& f) {
             TypedURL(f, longText);
             f.name = longText;
         },
         SearchFieldError{SearchField::URL, Length}},
        {"name", [&longText](NewSearchForm& f) { f.name = longText; }, SearchFieldError{SearchField::Name, Length}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSearchForm form;
        // A valid name before the case has its turn, so a case changes just what it is about and
        // may still replace the name.
        form.name = "n";
        c.type(form);
        const std::variant<SearchFields, SearchFieldError> read = form.Read();
        // Ends the test when fields came back instead of an error or the other way round; std::get
        // below would throw on the wrong one.
        ASSERT_EQ(read.index(), c.read.index());
        if (const auto* fields = std::get_if<SearchFields>(&read)) {
            const SearchFields& wanted = std::get<SearchFields>(c.read);
            EXPECT_EQ(fields->Name, wanted.Name);
            EXPECT_EQ(fields->URL, wanted.URL);
            EXPECT_EQ(fields->MaxDepthLevel, wanted.MaxDepthLevel);
            EXPECT_EQ(fields->MaxPages, wanted.MaxPages);
            EXPECT_EQ(fields->MaxKBytes, wanted.MaxKBytes);
        } else {
            EXPECT_EQ(std::get<SearchFieldError>(read).field, std::get<SearchFieldError>(c.read).field);
            EXPECT_EQ(std::get<SearchFieldError>(read).message, std::get<SearchFieldError>(c.read).message);
        }
    }
}

// Finish is offered once nothing is missing: the name first, then the start the mode chooses.
TEST(NewSearchFormTest, MissesTheNameThenTheChosenStart)
{
    struct Case {
        const char* name;
        std::function<void(NewSearchForm&)> type;
        // Holds no value when Finish can be offered.
        std::optional<SearchField> missing;
    } cases[] = {
        {"keywords", [](NewSearchForm& f) { f.keywords = "k"; }, std::nullopt},
        {"no keywords", [](NewSearchForm&) {}, SearchField::Keywords},
        {"no name before no keywords", [](NewSearchForm& f) { f.name.clear(); }, SearchField::Name},
        {"advanced words stand for the keywords", [](NewSearchForm& f) { f.advanced.m_strExactPhrase = "p"; },
         std::nullopt},
        {"a typed URL left at http://", [](NewSearchForm& f) { f.searchEngineURL = false; }, std::nullopt},
        {"an emptied URL",
         [](NewSearchForm& f) {
             // Filled in to show that keywords do not make up for an empty URL once the mode is
             // switched.
             f.keywords = "k";
             TypedURL(f, "");
         },
         SearchField::URL},
        {"no name in custom mode",
         [](NewSearchForm& f) {
             f.name.clear();
             f.searchEngineURL = false;
         },
         SearchField::Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSearchForm form;
        form.name = "n";
        c.type(form);
        EXPECT_EQ(form.Missing(), c.missing);
    }
}

} // namespace
