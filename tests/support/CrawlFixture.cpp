/*
 * Drives a crawl against the local test site and turns its results into values that tests can
 * compare. CreateController must come before a crawl is started; Crawl then issues the start
 * command and pumps the loop until a new finish message arrives. The count in finishedBefore
 * separates that message from those of earlier crawls.
 */
#include "CrawlFixture.h"

#include "platform/Settings.h"

#include <algorithm>
#include <ostream>

int HintLog::Count(Hint hint) const
{
    return int(
        std::count_if(entries.begin(), entries.end(), [hint](const auto& entry) { return entry.first == hint; }));
}

// GoogleTest calls this to show a record in a failed comparison; the casts print the state and
// code as numbers.
void PrintTo(const RecordView& r, std::ostream* out)
{
    *out << "{" << r.id << ", " << r.parentID << ", \"" << r.url << "\", level " << r.level << ", state "
         << int32_t(r.state) << ", code " << int32_t(r.code) << ", length " << r.length << ", \"" << r.title << "\", \""
         << r.name << "\"}";
}

void CrawlFixture::SetUp()
{
    // A fatal failure here makes GoogleTest skip the test body.
    ASSERT_TRUE(files.Open());
}

void CrawlFixture::CreateController(int threads, ConnectedState* connectedState, Prompter* prompter)
{
    files.settings.Set(Settings::NumThreads, threads);
    controller = std::make_unique<CCrawlController>(document, host, prompter ? *prompter : files.prompter,
                                                    files.settings, ListFilePaths::In(files.folder.Path()));
    // The host gets the controller before SetUp hands it the loop.
    host.Attach(*controller);
    controller->SetUp(loop, connectedState);
}

CQueryItem& CrawlFixture::NewSearch(const std::string& path, int32_t depth, int32_t maxPages, int32_t maxKBytes)
{
    return **document.AddSearch({"Test " + path, site.Url(path), depth, maxPages, maxKBytes});
}

bool CrawlFixture::WaitForFinish(std::chrono::milliseconds timeout)
{
    // Waits for the count to rise above the baseline: after one finished crawl, it takes a second
    // message to end the wait.
    const bool finished = PumpUntil(
        loop, [this] { return host.MessageCount(WM_CRAWL_FINISHED) > finishedBefore; }, timeout);
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    return finished;
}

bool CrawlFixture::Crawl()
{
    // Taken before Start, so a finish message sent while the command is still running counts too.
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    return Start() && WaitForFinish();
}

std::string CrawlFixture::Path(const std::string& url) const
{
    const std::string prefix = "http://" + site.Host();
    // A page on the test site shrinks to its path, such as "/a.html"; other URLs stay whole.
    return url.starts_with(prefix) ? url.substr(prefix.size()) : url;
}

std::vector<RecordView> CrawlFixture::Records() const
{
    std::vector<RecordView> records;
    for (const auto& item : document.GetActiveSearch()->URLItems)
        records.push_back({item->ID, item->ParentID(), Path(item->URL), item->DepthLevel, item->State, item->Code,
                           item->Length, item->Title, item->Name});
    return records;
}
