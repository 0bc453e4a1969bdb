#pragma once

#include "MessageLog.h"
#include "StoreFixtures.h"
#include "TestSite.h"

#include "engine/CCrawlController.h"
#include "engine/HeadlessCrawlHost.h"
#include "platform/CommandIds.h"
#include "platform/HeadlessMessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// ItemsAppended and ItemChanged as the views would see them: the hint and the record its position names.
class HintLog : public DocumentObserver
{
public:
    explicit HintLog(CBrenvaleDoc& document) : m_document(document) { m_document.AddObserver(this); }
    ~HintLog() override { m_document.RemoveObserver(this); }

    void OnUpdate(DocumentObserver*, Hint hint, CUpdateHint* hintObject) override
    {
        if (hint == Hint::ItemsAppended || hint == Hint::ItemChanged)
            entries.emplace_back(hint, hintObject->Item()->get());
    }
    int Count(Hint hint) const;

    std::vector<std::pair<Hint, const CURLItem*>> entries;

private:
    CBrenvaleDoc& m_document;
};

// A record as the tests compare it; URL is the path when the record is on the test site.
struct RecordView {
    int32_t id;
    int32_t parentID;
    std::string url;
    int32_t level;
    URLState state;
    URLCode code;
    int32_t length;
    std::string title;
    std::string name;

    bool operator==(const RecordView&) const = default;
};
void PrintTo(const RecordView& record, std::ostream* out);

// A document over a temporary program folder, a test site, the headless loop and host, and the
// crawl controller on them, set up as the frame does.
class CrawlFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { controller.reset(); }

    // Creates the controller with this many downloaders, set up as the frame does; settings written
    // before count. prompter null: the fixture's scripted one.
    void CreateController(int threads = 1, ConnectedState* connectedState = nullptr, Prompter* prompter = nullptr);
    // Adds a search with its start URL on the test site and makes it active.
    CQueryItem& NewSearch(const std::string& path, int32_t depth = 2, int32_t maxPages = 0, int32_t maxKBytes = 0);
    // Start as the menu runs it; true when it ran.
    bool Start() { return host.Execute(Command::Start); }
    // Handles messages until the crawl in progress has finished; false on timeout.
    bool WaitForFinish(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Start, then wait for the crawl's end.
    bool Crawl();
    std::vector<RecordView> Records() const;
    std::string Path(const std::string& url) const;

    DocumentFixture files;
    CBrenvaleDoc& document = *files.document;
    TestSite site;
    HeadlessMessageLoop loop;
    HeadlessCrawlHost host{loop, document};
    HintLog hints{document};
    int finishedBefore = 0;
    std::unique_ptr<CCrawlController> controller; // last: shut down while the loop still runs
};
