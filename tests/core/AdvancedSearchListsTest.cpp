/*
 * Pins the fixed choice lists of the advanced search and the functions that turn a list index into
 * a code or value. The first test checks list sizes and chosen entries, and the other two run the
 * index functions over valid indexes and over indexes outside the lists. The expectations depend
 * on position, so inserting or moving an entry means updating the sizes, the indexes and the
 * expected values together.
 */
#include "search/AdvancedSearchLists.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(AdvancedSearchListsTest, ListsHoldEveryItemInOrder)
{
    using namespace AdvancedSearchLists;
    // ASSERT_EQ ends the test on a wrong size, so the fixed indexes that follow cannot read past
    // the end of a shorter list.
    ASSERT_EQ(DomainItems().size(), 5u);
    EXPECT_STREQ(DomainItems()[0], "any domain");
    EXPECT_STREQ(DomainItems()[4], "gov");
    ASSERT_EQ(ResultCounts().size(), 5u);
    EXPECT_STREQ(ResultCounts()[0], "10");
    EXPECT_STREQ(ResultCounts()[4], "100");
    ASSERT_EQ(GoogleCategoryItems().size(), 17u);
    EXPECT_STREQ(GoogleCategoryItems()[0], "all categories");
    EXPECT_STREQ(GoogleCategoryItems()[7], "Kids and Teens");
    EXPECT_STREQ(GoogleCategoryItems()[16], "World");

    ASSERT_EQ(Languages().size(), 35u);
    ASSERT_EQ(Countries().size(), 24u);
    ASSERT_EQ(YahooCategories().size(), 16u);
    // Each row pairs an entry picked by position with its expected text and code. The first entry
    // of both lists has an empty code, as it stands for no restriction.
    struct Case {
        CodedListItem item;
        const char* shown;
        const char* code;
    } cases[] = {
        {Languages()[0], "any language", ""},
        {Languages()[1], "Bulgarian", "lang_bg"},
        {Languages()[3], "Chinese (Simplified)", "lang_zh-CN"},
        {Languages()[15], "Hebrew", "lang_iw"},
        {Languages()[33], "Swedish", "lang_sv"},
        {Languages()[34], "Turkish", "lang_tr"},
        {Countries()[0], "any country", ""},
        {Countries()[1], "Austria", "countryAT"},
        {Countries()[2], "Australia", "countryAU"},
        {Countries()[22], "United Kingdom", "countryUK"},
        {Countries()[23], "United States", "countryUS"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.item.shown, c.shown);
        EXPECT_STREQ(c.item.code, c.code) << c.shown;
    }
    EXPECT_STREQ(YahooCategories()[0], "all categories");
    // The hex escapes spell out the expected bytes, so the comparison does not depend on the
    // encoding this source is saved in.
    EXPECT_STREQ(YahooCategories()[1], "Business & Economy. (Products, Shopping, B2B, Finance, Jobs\xE2\x80\xA6)");
    EXPECT_STREQ(YahooCategories()[15], "Reference. (Phone Numbers, Dictionaries, Quotations\xE2\x80\xA6 )");
}

// Both functions get the same index, though the lists differ in length. With 24 countries, 23 is
// the last valid index and 24 already gives an empty code, while languages run on to 34. The
// values -1 and 35 lie outside both lists.
TEST(AdvancedSearchListsTest, CodesOnlyForIndexesPastTheFirstItem)
{
    struct Case {
        int index;
        const char* language;
        const char* country;
    } cases[] = {
        {-1, "", ""},
        {0, "", ""},
        {1, "lang_bg", "countryAT"},
        {13, "lang_de", "countryJP"},
        {23, "lang_lt", "countryUS"},
        {24, "lang_no", ""},
        {34, "lang_tr", ""},
        {35, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCode(c.index), c.language) << c.index;
        EXPECT_EQ(CountryCode(c.index), c.country) << c.index;
    }
}

// Entry 1, "Business & Economy. (Products, ...", is cut at the dot and its ampersand replaced,
// giving "Business and Economy". Entry 0 means all categories and gives an empty value.
TEST(AdvancedSearchListsTest, YahooCategoryValueIsTheNameBeforeTheDotWithAndForAmpersand)
{
    // "Health" is expected at both 6 and 14, so a value does not lead back to a single index.
    const char* const values[] = {"",
                                  "Business and Economy",
                                  "Computers and Internet",
                                  "News and Media",
                                  "Entertainment",
                                  "Recreation and Sports",
                                  "Health",
                                  "Government",
                                  "Regional",
                                  "Society and Culture",
                                  "Education",
                                  "Arts and Humanities",
                                  "Science",
                                  "Social Science",
                                  "Health",
                                  "Reference"};
    // The bound must match the number of values above, which is also the list's size checked in
    // the first test.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(YahooCategoryValue(index), values[index]) << index;
    // One step beyond either end gives an empty value, the same as entry 0.
    EXPECT_EQ(YahooCategoryValue(-1), "");
    EXPECT_EQ(YahooCategoryValue(16), "");
}

} // namespace
