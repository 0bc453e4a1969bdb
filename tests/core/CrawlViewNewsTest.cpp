// A crawl's news of its records told to the views a few pages at a time, as the desktop has it:
// the views must end up with what they would have had from news of every page at once.

#include "CrawlFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace
{

// What a view keeps: the rows it was told of, in the order told, and each record's title and state
// as they were at its last news.
class ViewMirror : public DocumentObserver
{
public:
    explicit ViewMirror(CBrenvaleDoc& document) : m_document(document) { m_document.AddObserver(this); }
    ~ViewMirror() override { m_document.RemoveObserver(this); }

    void OnUpdate(DocumentObserver*, Hint hint, CUpdateHint* hintObject) override
    {
        CQueryItem* search = m_document.GetActiveSearch();
        if (!search)
            return;
        if (hint == Hint::ListRebuild || hint == Hint::ActiveSearchChanged || hint == Hint::ResultsCleared) {
            rows.clear();
            seen.clear();
            for (const auto& item : search->URLItems)
                Note(*item, true);
        } else if (hint == Hint::ItemsAppended) {
            ++appendedNews;
            for (auto at = hintObject->Item(); at != search->URLItems.end(); ++at)
                Note(**at, true);
        } else if (hint == Hint::ItemChanged) {
            ++changedNews;
            Note(**hintObject->Item(), false);
        }
    }

    std::vector<const CURLItem*> rows;
    std::map<const CURLItem*, std::pair<std::string, URLState>> seen;
    int appendedNews = 0;
    int changedNews = 0;

private:
    void Note(const CURLItem& item, bool appended)
    {
        if (appended)
            rows.push_back(&item);
        seen[&item] = {item.Title, item.State};
    }
    CBrenvaleDoc& m_document;
};

class CrawlViewNewsTest : public CrawlFixture
{
};

TEST_F(CrawlViewNewsTest, ViewsToldTogetherEndWithWhatTheyWouldHaveHadAtOnce)
{
    // A tree of 400 pages, three links a page, and a site where a record moves to the end of the
    // list when a shorter path to it is found late.
    for (int i = 0; i < 400; ++i) {
        std::string body = "<title>Page " + std::to_string(i) + "</title>";
        for (int child = 3 * i + 1; child <= 3 * i + 3 && child < 400; ++child)
            body += "<a href=\"/t/" + std::to_string(child) + "\">" + std::to_string(child) + "</a>";
        site.Add("/t/" + std::to_string(i), body);
    }
    // "/X" is four links away through "/B"; "/A" answers late with "/D", found after "/X" but two
    // links away, which gives "/X" a shorter path: it moves behind "/D" while "/D" is still news.
    TestSite::Page slowA{"<a href=\"D\">D</a>"};
    slowA.answerAfter = "/m/X";
    slowA.slow = 300ms;
    site.Add("/m/", "<a href=\"A\">A</a><a href=\"B\">B</a>");
    site.Add("/m/A", slowA);
    site.Add("/m/B", "<a href=\"C\">C</a>");
    site.Add("/m/C", "<a href=\"E\">E</a>");
    site.Add("/m/E", "<a href=\"X\">X</a>");
    site.Add("/m/D", "<a href=\"X\">X</a>");
    site.Add("/m/X", "<title>X</title>");

    struct Case {
        const char* start;
        int depth;
    } cases[] = {{"/t/0", 10}, {"/m/", 4}};
    host.SetViewUpdatePeriod(50ms);
    CreateController(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ViewMirror view(document);
        NewSearch(c.start, c.depth);
        ASSERT_TRUE(Crawl());
        const CQueryItem& search = *document.GetActiveSearch();
        std::vector<const CURLItem*> records;
        for (const auto& item : search.URLItems) {
            records.push_back(item.get());
            const auto seen = view.seen.find(item.get());
            ASSERT_NE(seen, view.seen.end()) << item->URL;
            EXPECT_EQ(seen->second, std::pair(item->Title, item->State)) << item->URL;
        }
        std::sort(records.begin(), records.end());
        std::vector<const CURLItem*> rows = view.rows;
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, records) << "every record a row, once";
        EXPECT_FALSE(host.IsTimerRunning(CrawlTimer::ViewUpdate));
        if (std::string(c.start) == "/m/") {
            // The case holds only if the record moved.
            EXPECT_EQ(Path(search.URLItems.back()->URL), "/m/X");
            EXPECT_EQ(search.URLItems.back()->DepthLevel, 3);
        }
        if (search.URLItems.size() == 400) {
            // Several pages' records in each piece of news.
            EXPECT_LT(view.appendedNews, 200);
            EXPECT_LT(view.changedNews, 800);
        }
    }
}

} // namespace
