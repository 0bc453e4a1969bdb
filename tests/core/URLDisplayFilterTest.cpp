#include "StoreFixtures.h"
#include "records/URLText.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace
{

struct FilterFixture : DocumentFixture {
    CQueryItem* search = nullptr;
    CURLItem* root = nullptr;

    FilterFixture()
    {
        search = document->AddSearch("s", "http://www.site.com/", 3, 0, 0)->get();
        root = &AddTestItem(*search, 0, "http://www.site.com/");
    }

    CURLItem& Add(const std::string& url, CURLItem* parent = nullptr)
    {
        return AddTestItem(*search, int32_t(search->URLItems.size()), url, parent ? parent : root);
    }
    void Use(const CFilterSettings& settings)
    {
        document->SetFilter(settings);
        document->EnableFilter();
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> urls;
        for (const auto& item : search->URLItems) {
            if (!document->IsHidden(*item))
                urls.push_back(item->URL);
        }
        return urls;
    }
};

TEST(DisplayFilterTest, RecordRules)
{
    struct Case {
        const char* what;
        CFilterSettings settings;
        std::vector<std::string> shown;
    } cases[] = {
        {"no rules",
         {},
         {"http://www.site.com/", "http://site.com/garden", "http://other.org/x?q=Garden",
          "http://shop.site.com/deleted", "mailto:someone@site.com"}},
        {"show word, case-sensitive", {"garden", "", false, false, false}, {"http://site.com/garden"}},
        {"blank lines and padding ignored",
         {"\r\n  garden  \r\n\r\n\"Garden\"", "", false, false, false},
         {"http://site.com/garden", "http://other.org/x?q=Garden"}},
        {"blank show lines show everything",
         {"\r\n\r\n", "", false, false, true},
         {"http://www.site.com/", "http://site.com/garden", "http://other.org/x?q=Garden", "mailto:someone@site.com"}},
        {"hide word anywhere, query too",
         {"", "Garden\r\nsomeone", false, false, false},
         {"http://www.site.com/", "http://site.com/garden", "http://shop.site.com/deleted"}},
        {"hide deleted",
         {"", "", false, false, true},
         {"http://www.site.com/", "http://site.com/garden", "http://other.org/x?q=Garden", "mailto:someone@site.com"}},
        // The start URL has no parent; www. is one host with the bare name; a sub-host is another;
        // a URL that does not parse is not decided by the rule.
        {"same domain", {"", "", true, false, false}, {"http://site.com/garden", "mailto:someone@site.com"}},
        // A failed fetch is one with an error code; waiting and fetched pages are not shown.
        {"only failed",
         {"", "", false, false, false, true},
         {"http://other.org/x?q=Garden", "http://shop.site.com/deleted"}},
        {"only failed, deleted hidden", {"", "", false, false, true, true}, {"http://other.org/x?q=Garden"}},
    };
    for (const Case& c : cases) {
        FilterFixture f;
        f.Add("http://site.com/garden");
        f.Add("http://other.org/x?q=Garden").Code = URLCode::NameNotResolved;
        CURLItem& deleted = f.Add("http://shop.site.com/deleted");
        deleted.Deleted = 1;
        deleted.Code = URLCode::Timeout;
        f.Add("mailto:someone@site.com").State = URLState::Waiting;
        f.Use(c.settings);
        EXPECT_EQ(f.Shown(), c.shown) << c.what;
        f.document->DisableFilter();
        EXPECT_EQ(f.Shown().size(), 5u) << c.what;
    }
}

TEST(DisplayFilterTest, OnePerDomainShowsTheFirstRecordThatTheRulesLetThrough)
{
    FilterFixture f;
    f.Add("http://a.com/1");
    f.Add("http://A.com/2");     // same host in other letter case
    f.Add("http://www.a.com/3"); // another host for this rule
    f.Add("http://user@b.com:81/hidden");
    f.Add("http://b.com/second");
    f.Add("not a url");
    f.Add("not a url");
    f.Use({"", "hidden", false, true, false});
    EXPECT_EQ(f.Shown(), (std::vector<std::string>{"http://www.site.com/", "http://a.com/1", "http://www.a.com/3",
                                                   "http://b.com/second", "not a url", "not a url"}));
    // The rules change: the table follows.
    f.Use({"", "", false, true, false});
    EXPECT_EQ(f.Shown().size(), 6u);
    EXPECT_TRUE(f.document->IsHidden(f.Add("http://b.com/new")));
}

// The rule as a walk over the earlier records: what the table must agree with.
bool HiddenByWalk(const CBrenvaleDoc& document, const CQueryItem& search, const CURLItem& item)
{
    if (document.IsHiddenByRules(item))
        return true;
    const auto host = URLDisplayFilter::HostOf(item.URL);
    if (!host)
        return false;
    for (const auto& other : search.URLItems) {
        if (document.IsHiddenByRules(*other))
            continue;
        if (other->URL == item.URL)
            return false;
        const auto otherHost = URLDisplayFilter::HostOf(other->URL);
        if (otherHost && LowerCase(*otherHost) == LowerCase(*host))
            return true;
    }
    return false;
}

TEST(DisplayFilterTest, OnePerDomainAgreesWithTheWalkAndRunsInLinearTime)
{
    FilterFixture f;
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        const int host = int(random() % 2000);
        CURLItem& item = f.Add("http://" + std::string(host % 3 ? "h" : "H") + std::to_string(host) + ".com/" +
                               std::to_string(random() % 50));
        item.Deleted = random() % 4 == 0 ? 1 : 0;
    }
    f.Use({"", "/7", false, true, true});

    const auto start = std::chrono::steady_clock::now();
    const size_t shown = f.Shown().size();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(5)); // the walk for every record would take minutes
    EXPECT_GT(shown, 1000u);

    size_t checked = 0;
    for (const auto& item : f.search->URLItems) {
        if (checked++ % 97 == 0) {
            EXPECT_EQ(f.document->IsHidden(*item), HiddenByWalk(*f.document, *f.search, *item)) << item->URL;
        }
    }
}

} // namespace
