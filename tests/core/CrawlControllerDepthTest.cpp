#include "CrawlFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace std::chrono_literals;

namespace
{

class CrawlDepthTest : public CrawlFixture
{
};

// However the workers' pages finish, each page gets its shortest link distance, so the depth limit
// cuts the same links as a crawl by one worker: "/P" is two links away through "/A", three through
// "/B" and "/C". "/A" answers only after "/P" was asked for, and slowly, so that "/P" is found
// through "/C" first (and is often fetched) before "/A" shows the shorter path; at depth 3 "/Q",
// linked from "/P", is within reach.
TEST_F(CrawlDepthTest, SeveralWorkersFindWhatOneWorkerFinds)
{
    for (const int threads : {1, 8, 16}) {
        SCOPED_TRACE(threads);
        const std::string tag = "/" + std::to_string(threads);
        TestSite::Page slowA{"<a href=\"P\">P</a>"};
        if (threads > 1) {
            slowA.answerAfter = tag + "/P";
            slowA.slow = 300ms;
        }
        site.Add(tag + "/", "<a href=\"A\">A</a><a href=\"B\">B</a>");
        site.Add(tag + "/A", slowA);
        site.Add(tag + "/B", "<a href=\"C\">C</a>");
        site.Add(tag + "/C", "<a href=\"P\">P</a>");
        site.Add(tag + "/P", "<a href=\"Q\">Q</a>");
        site.Add(tag + "/Q", "<title>Q</title>");
        CreateController(threads);
        NewSearch(tag + "/", 3);
        ASSERT_TRUE(Crawl());

        std::map<std::string, std::tuple<int32_t, std::string, URLState>> got; // level, parent, state
        std::map<int32_t, int32_t> position;                                   // ID -> place in the list
        for (const auto& item : document.GetActiveSearch()->URLItems) {
            position.emplace(item->ID, int32_t(position.size()));
            got[Path(item->URL)] = {item->DepthLevel, item->Parent ? Path(item->Parent->URL) : "", item->State};
            // The loaders find a parent among the records before it.
            EXPECT_TRUE(!item->Parent || position.contains(item->Parent->ID)) << item->URL;
        }
        const decltype(got) expected{
            {tag + "/", {0, "", URLState::Done}},          {tag + "/A", {1, tag + "/", URLState::Done}},
            {tag + "/B", {1, tag + "/", URLState::Done}},  {tag + "/C", {2, tag + "/B", URLState::Done}},
            {tag + "/P", {2, tag + "/A", URLState::Done}}, {tag + "/Q", {3, tag + "/P", URLState::Done}},
        };
        EXPECT_EQ(got, expected);
        EXPECT_EQ(position.size(), expected.size()) << "one record per page, with unique IDs";
    }
}

} // namespace
