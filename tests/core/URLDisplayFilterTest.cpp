#include "StoreFixtures.h"
#include "records/URLText.h"
#include "store/RecordProblem.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

struct FilterFixture : DocumentFixture {
    CQueryItem* search = nullptr;
    CURLItem* root = nullptr;

    FilterFixture()
    {
        search = document->AddSearch({"s", "http://www.site.com/", 3, 0, 0})->get();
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
        // No answer is a fetch with an error code; waiting and fetched pages are not shown.
        {"no answer",
         {"", "", false, false, false, RecordProblem::NoAnswer},
         {"http://other.org/x?q=Garden", "http://shop.site.com/deleted"}},
        {"no answer, deleted hidden",
         {"", "", false, false, true, RecordProblem::NoAnswer},
         {"http://other.org/x?q=Garden"}},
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

// The whole list is tested in well under the time a walk per record would take, and a sample of
// the records is hidden exactly when the walk says so.
void ExpectQuickAndAsTheWalk(const FilterFixture& f, const std::function<bool(const CURLItem&)>& hiddenByWalk)
{
    const auto start = std::chrono::steady_clock::now();
    const size_t shown = f.Shown().size();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(5)); // the walk for every record would take minutes
    EXPECT_GT(shown, 1000u);

    size_t checked = 0;
    for (const auto& item : f.search->URLItems) {
        if (checked++ % 97 == 0) {
            EXPECT_EQ(f.document->IsHidden(*item), hiddenByWalk(*item)) << item->URL;
        }
    }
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
    ExpectQuickAndAsTheWalk(f, [&f](const CURLItem& item) { return HiddenByWalk(*f.document, *f.search, item); });
}

// A record as a fetch leaves it.
CURLItem& Fetched(CURLItem& item, int32_t status, const std::string& type, const std::string& title = "",
                  const std::string& description = "")
{
    item.State = URLState::Done;
    item.Status = status;
    item.ContentType = type;
    item.Length = 100;
    item.Title = title;
    item.Description = description;
    return item;
}

CFilterSettings ShowingProblem(RecordProblem problem)
{
    CFilterSettings settings;
    settings.m_bHideDeletedURL = false;
    settings.m_problem = problem;
    return settings;
}

TEST(DisplayFilterTest, EachKindOfProblemShowsItsRecords)
{
    FilterFixture f;
    Fetched(*f.root, 200, "text/html", "Home", "The home page");
    Fetched(f.Add("http://site.com/404"), 404, "text/html");
    Fetched(f.Add("http://site.com/503"), 503, "text/html");
    Fetched(f.Add("http://site.com/dns"), 0, "").Code = URLCode::NameNotResolved;
    Fetched(f.Add("http://site.com/stopped"), 0, "").Code = URLCode::Cancelled;
    Fetched(f.Add("http://site.com/moved"), 200, "text/html", "Moved", "Moved here").Redirect = 301;
    Fetched(f.Add("http://site.com/untitled"), 200, "application/xhtml+xml", "", "No title");
    Fetched(f.Add("http://site.com/a.png"), 200, "image/png");
    Fetched(f.Add("http://site.com/notes.txt"), 200, "text/plain");
    Fetched(f.Add("http://site.com/same-1"), 200, "text/html", "Same");
    Fetched(f.Add("http://site.com/same-2"), 200, "text/html", "Same", "Second");
    Fetched(f.Add("http://site.com/gone-home"), 200, "text/html", "Home", "Deleted").Deleted = 1;
    Fetched(f.Add("http://site.com/same-404"), 404, "text/html", "Same", "Not a page");
    // Read from a file written before the status and the media type were kept: a kept body.
    Fetched(f.Add("http://site.com/older"), 0, "");
    Fetched(f.Add("http://site.com/older.gif"), 0, "").Length = 0;
    f.Add("http://site.com/waiting");

    const auto paths = [](std::vector<std::string> urls) {
        for (std::string& url : urls)
            url = url.substr(url.find('/', 7));
        return urls;
    };
    const struct Case {
        RecordProblem problem;
        std::vector<std::string> shown;
    } cases[] = {
        {RecordProblem::Broken, {"/404", "/503", "/same-404"}},
        {RecordProblem::NoAnswer, {"/dns"}},
        {RecordProblem::Redirects, {"/moved"}},
        {RecordProblem::MissingTitle, {"/untitled", "/older"}},
        // The deleted page does not make the home page's title a duplicate, nor does an error page.
        {RecordProblem::DuplicateTitle, {"/same-1", "/same-2"}},
        {RecordProblem::MissingDescription, {"/same-1", "/older"}},
    };
    for (const Case& c : cases) {
        f.Use(ShowingProblem(c.problem));
        EXPECT_EQ(paths(f.Shown()), c.shown) << int(c.problem);
    }
    f.Use(ShowingProblem(RecordProblem::All));
    EXPECT_EQ(f.Shown().size(), f.search->URLItems.size());

    // A page fetched later takes a title: the table follows the change, and the page it now shares
    // its title with comes along.
    f.Use(ShowingProblem(RecordProblem::DuplicateTitle));
    CURLItem& later = Fetched(f.Add("http://site.com/later"), 200, "text/html", "Moved");
    f.document->UpdateAllViews(nullptr, Hint::ItemChanged);
    EXPECT_EQ(paths(f.Shown()), (std::vector<std::string>{"/moved", "/same-1", "/same-2", "/later"}));
    const std::vector<CURLItem*> others = f.document->OthersWithTitle(later);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others.front()->URL, "http://site.com/moved");
    // With another rule nothing else comes along.
    f.Use(ShowingProblem(RecordProblem::MissingDescription));
    EXPECT_TRUE(f.document->OthersWithTitle(later).empty());
}

// The rule as a walk over the search's records: what the title table must agree with.
bool DuplicateByWalk(const CQueryItem& search, const CURLItem& item)
{
    if (!RecordProblems::IsPage(item) || item.Title.empty() || item.Deleted == 1)
        return false;
    for (const auto& other : search.URLItems) {
        if (other.get() != &item && other->Deleted != 1 && other->Title == item.Title && RecordProblems::IsPage(*other))
            return true;
    }
    return false;
}

TEST(DisplayFilterTest, DuplicateTitlesAgreeWithTheWalkAndRunInLinearTime)
{
    FilterFixture f;
    std::mt19937 random(11);
    for (int i = 0; i < 100000; ++i) {
        CURLItem& item = Fetched(f.Add("http://site.com/" + std::to_string(i)), random() % 10 ? 200 : 404, "text/html",
                                 "Title " + std::to_string(random() % 80000));
        item.Deleted = random() % 5 == 0 ? 1 : 0;
    }
    f.Use(ShowingProblem(RecordProblem::DuplicateTitle));
    ExpectQuickAndAsTheWalk(f, [&f](const CURLItem& item) { return !DuplicateByWalk(*f.search, item); });
}

} // namespace
