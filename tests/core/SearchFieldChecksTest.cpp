/*
 * Exercises the path from typed search settings to stored limits. BoxValues::ParseInt reads one
 * number, ValidateSearchFields applies that kind of reading and the range and length rules to a
 * whole set of boxes, and writes the three limits only if nothing failed. The smaller helpers
 * around it fill in an empty limit, decide whether a search has its name and start, and complete
 * an address typed without a scheme.
 */
#include "search/SearchFieldChecks.h"
#include "platform/BoxValues.h"
#include "records/SearchFields.h"

#include <QString>
#include <gtest/gtest.h>

#include <climits>

namespace
{

// Characters of two bytes each.
std::string Cyrillic(int characters)
{
    // toStdString encodes as UTF-8, so 255 characters become 510 bytes; a length rule that counted
    // bytes would refuse them.
    return QString(characters, QChar(0x0416)).toStdString();
}

// The one reading of a number box, for every dialog and brenvale-cli.
TEST(SearchFieldChecksTest, NumberBoxesReadAsPercentD)
{
    // White space around the number and one sign are accepted, but the whole text must be the
    // number: "5a" and "1 000" are refused, not read as 5 and 1. Values outside int are refused
    // rather than clamped, so 2147483647 passes and 2147483648 does not.
    const struct {
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"20", 20},
        {" 7 ", 7},
        {"\t7\n", 7},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"++5", std::nullopt},
        {"1.5", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"5a", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxValues::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

// The checks of the wizard's Finish, the properties' OK and brenvale-cli's new: in box order, the
// first failure names its box and message.
TEST(SearchFieldChecksTest, TheFirstFailedCheckNamesItsBox)
{
    const std::string integer = "Please enter an integer.";
    const std::string range = "Please enter an integer between 1 and 20.";
    const std::string length = "Please enter no more than 255 characters.";
    // Rows with two bad boxes fix the order: kbytes "1.5" is reported before depth "0", depth "21"
    // before pages "x", and a long URL before a long name.
    const struct {
        const char* name;
        std::string kbytes, depth, pages;
        std::string url, builtURL, searchName;
        // Empty when the row is expected to pass; message is then unused and limits holds the
        // numbers to be read.
        std::optional<SearchField> field;
        std::string message;
        // The order differs from the typed texts above, which start with kbytes: " 500", "20",
        // "+100" is expected as {20, 100, 500}.
        struct {
            int depth, pages, kbytes;
        } limits;
    } cases[] = {
        // clang-format off
        {"defaults", "0", "3", "0", "http://", "", "n", {}, "", {3, 0, 0}},
        {"limits", " 500", "20", "+100", "http://a/", "", "n", {}, "", {20, 100, 500}},
        {"depth 1", "0", "1", "0", "http://a/", "", "n", {}, "", {1, 0, 0}},
        {"kbytes empty", "", "3", "0", "http://a/", "", "n", SearchField::KBytes, integer, {}},
        {"kbytes 1.5 before depth 0", "1.5", "0", "0", "http://a/", "", "n", SearchField::KBytes, integer, {}},
        {"depth empty", "0", "", "0", "http://a/", "", "n", SearchField::Depth, integer, {}},
        {"depth 0", "0", "0", "0", "http://a/", "", "n", SearchField::Depth, range, {}},
        {"depth 21", "0", "21", "x", "http://a/", "", "n", SearchField::Depth, range, {}},
        {"depth -1", "0", "-1", "0", "http://a/", "", "n", SearchField::Depth, range, {}},
        {"pages two signs", "0", "3", "+-5", "http://a/", "", "n", SearchField::Pages, integer, {}},
        {"pages past int", "0", "3", "3000000000", "http://a/", "", "n", SearchField::Pages, integer, {}},
        {"url of 255", "0", "3", "0", std::string(255, 'u'), "", "n", {}, "", {3, 0, 0}},
        {"url of 256", "0", "3", "0", std::string(256, 'u'), "", "n", SearchField::URL, length, {}},
        {"built url of 256", "0", "3", "0", "http://", std::string(256, 'b'), "n", SearchField::BuiltURL, length, {}},
        {"name of 256", "0", "3", "0", "http://", "", std::string(256, 'n'), SearchField::Name, length, {}},
        {"url before name", "0", "3", "0", std::string(256, 'u'), "", std::string(256, 'n'), SearchField::URL, length, {}},
        // Characters, not bytes: 255 two-byte letters fit, 256 do not.
        {"Cyrillic name of 255", "0", "3", "0", "http://", "", Cyrillic(255), {}, "", {3, 0, 0}},
        {"Cyrillic name of 256", "0", "3", "0", "http://", "", Cyrillic(256), SearchField::Name, length, {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Adds the row's name to every failure in this pass of the loop, as the expectations below
        // do not print it.
        SCOPED_TRACE(c.name);
        SearchFieldTexts boxes;
        boxes.kbytes = c.kbytes;
        boxes.depth = c.depth;
        boxes.pages = c.pages;
        boxes.texts = {
            {SearchField::URL, c.url}, {SearchField::BuiltURL, c.builtURL}, {SearchField::Name, c.searchName}};
        // The starting values match no passing row's limits, so a limit left unwritten or written
        // too early shows up.
        SearchFields fields{"kept", "http://kept/", -1, -1, -1};
        const auto invalid = ValidateSearchFields(boxes, fields);
        EXPECT_EQ(invalid.has_value(), c.field.has_value());
        // Both optionals are dereferenced below, so both must hold a value; a mismatch has already
        // been reported by the expectation above.
        if (invalid && c.field) {
            EXPECT_EQ(invalid->field, *c.field);
            EXPECT_EQ(invalid->message, c.message);
            EXPECT_EQ(fields.MaxDepthLevel, -1) << "nothing is read from a failed check";
        } else if (!invalid) {
            EXPECT_EQ(fields.MaxDepthLevel, c.limits.depth);
            EXPECT_EQ(fields.MaxPages, c.limits.pages);
            EXPECT_EQ(fields.MaxKBytes, c.limits.kbytes);
        }
        EXPECT_EQ(fields.Name, "kept") << "the texts are only checked";
    }
}

TEST(SearchFieldChecksTest, EmptyLimitsMeanNoneAndASearchNeedsANameAndAStart)
{
    // An empty limit box becomes "0", the text that the table above reads as limit 0 for kbytes
    // and pages.
    EXPECT_EQ(LimitText(""), "0");
    EXPECT_EQ(LimitText("12"), "12");
    EXPECT_EQ(LimitText(" "), " ") << "white space is a typed text, refused as no integer";

    EXPECT_TRUE(SearchFieldsFilled("n", "http://"));
    EXPECT_FALSE(SearchFieldsFilled("", "http://a/"));
    EXPECT_FALSE(SearchFieldsFilled("n", ""));
}

// A start URL typed as people type addresses: the scheme is put in front where it is missing, and a
// host with its port is not taken for one.
TEST(SearchFieldChecksTest, AStartURLWithoutItsSchemeGetsHttp)
{
    const struct {
        std::string typed;
        std::string url;
    } cases[] = {
        {"example.com", "http://example.com"},
        {"www.example.com/docs/a.html?q=1", "http://www.example.com/docs/a.html?q=1"},
        {"localhost:8080", "http://localhost:8080"},
        {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"example.com/a:b", "http://example.com/a:b"},
        {"//example.com/x", "http://example.com/x"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://example.com", "HTTPS://example.com"},
        {"http://", "http://"},
        {"ftp://example.com", "ftp://example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"", ""},
        {" example.com", " example.com"},
    };
    // The result is compared letter for letter, so "HTTPS" must keep its capitals and a leading
    // blank must be neither trimmed nor prefixed.
    for (const auto& c : cases)
        EXPECT_EQ(WithScheme(c.typed), c.url) << c.typed;
}

} // namespace
