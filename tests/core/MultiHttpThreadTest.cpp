/*
 * Drives a dispatcher that hands queued URLs to a pool of downloaders, and checks the messages it
 * sends while a run begins, goes on and ends. A test queues URLs, then pumps the loop until the
 * log has counted enough messages. Two local servers stand behind the URLs: one answers at once,
 * the other takes a request and leaves it unanswered, which holds a downloader busy for as long as
 * a test needs. Stop, pause, shutdown, the offline question, the pool size and the speed of
 * handing out are tested on top of this.
 */
#include "LocalHttpServer.h"
#include "MessageLog.h"
#include "RawTcpServer.h"

#include "engine/CMultiHttpThread.h"
#include "platform/ConnectedState.h"
#include "platform/ScriptedPrompter.h"
#include "records/CURLItem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace std::chrono_literals;

namespace
{

// The members are built from top to bottom and destroyed in reverse. The log and the dispatcher
// both use the loop, so the loop has to stand before them, and the servers outlive the
// dispatcher's fetches.
class MultiHttpThreadTest : public ::testing::Test
{
protected:
    // Can be called again once a run has finished, as two tests do to change the pool or the
    // prompter. A failed ASSERT in here leaves just this helper, not the test that called it.
    void Configure(int poolSize, ConnectedState* state = nullptr, Prompter* prompter = nullptr)
    {
        CDownloadSettings settings;
        settings.notifyTarget = &loop;
        // Keeps a proxy set on the machine from coming between the downloaders and the local
        // servers.
        settings.useSystemProxy = false;
        settings.connectedState = state;
        settings.prompter = prompter;
        ASSERT_TRUE(dispatcher.Configure(&loop, poolSize, settings));
    }
    // Counts what the log holds since it was created or cleared, not what arrives during the wait.
    // A test that waits for the end of its second run therefore asks for 2 WM_CRAWL_FINISHED or
    // clears the log first.
    bool WaitForMessages(int message, int count, std::chrono::milliseconds timeout = 30s)
    {
        return PumpUntil(
            loop, [&] { return log.Count(message) >= count; }, timeout);
    }
    std::vector<std::string> RequestedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            paths.push_back(request.path);
        return paths;
    }
    static std::string Path(int n) { return "/p/" + std::to_string(n); }

    LocalHttpServer server{[](httplib::Server& routes) {
        routes.Get(R"(/p/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("<html><title>" + request.path + "</title></html>", "text/html");
        });
    }};
    // Reads the request and then waits for the other side to close. A fetch from here gets no
    // answer, so it lasts until the dispatcher cancels it.
    RawTcpServer silent{[](int socket) {
        RawTcpServer::ReadRequest(socket);
        RawTcpServer::WaitForClose(socket);
    }};
    HeadlessMessageLoop loop;
    MessageLog log{loop};
    CMultiHttpThread dispatcher; // last: shut down while the loop still handles its messages
};

TEST_F(MultiHttpThreadTest, OneURLMakesOneRun)
{
    Configure(3);
    ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
    // Gives a surplus message time to arrive, which the exact comparison below would then catch.
    PumpFor(loop, 50ms);
    EXPECT_EQ(log.Messages(),
              (std::vector<int>{WM_CRAWL_STARTED, WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE, WM_CRAWL_FINISHED}));
    EXPECT_EQ(dispatcher.PendingCount(), 0);
}

TEST_F(MultiHttpThreadTest, URLsGoOutInQueueOrderWithinOneRun)
{
    // One downloader makes the order of the requests certain; several could reach the server out
    // of turn.
    Configure(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(i))}));
        expected.push_back(Path(i));
    }
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
    PumpFor(loop, 50ms);
    EXPECT_EQ(RequestedPaths(), expected);
    EXPECT_EQ(log.Count(WM_CRAWL_STARTED), 1);
    EXPECT_EQ(log.Count(WM_CRAWL_FINISHED), 1);
    EXPECT_EQ(log.Messages().back(), WM_CRAWL_FINISHED);
}

// Links queued while a page's result is handled belong to the same run.
TEST_F(MultiHttpThreadTest, URLsQueuedWhileHandlingAResultKeepTheRunGoing)
{
    Configure(2);
    // Runs while the loop handles the message. The queue is empty when page 0 is done, so the two
    // URLs added here are what keeps the run from ending, and three pages are done in the end.
    log.reaction = [&](int message, CHttpDownloader* downloader) {
        if (message == WM_DOWNLOAD_DONE && downloader->URL() == server.Url(Path(0))) {
            EXPECT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
            EXPECT_TRUE(dispatcher.AddURL({server.Url(Path(2))}));
        }
    };
    ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(0))}));
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
    PumpFor(loop, 50ms);
    EXPECT_EQ(log.Count(WM_DOWNLOAD_DONE), 3);
    EXPECT_EQ(log.Count(WM_CRAWL_STARTED), 1);
    EXPECT_EQ(log.Count(WM_CRAWL_FINISHED), 1);
    EXPECT_EQ(log.Messages().back(), WM_CRAWL_FINISHED);
}

// Workers go on with the queue by themselves and the last to turn idle ends the run; a new run
// queued while the end is handled begins after it, every time.
TEST_F(MultiHttpThreadTest, RunsQueuedOneAfterAnotherEachBeginAndEndOnce)
{
    Configure(4);
    constexpr int Runs = 30;
    constexpr int URLsARun = 6;
    // Starts at 1 for the run queued by hand below; the reaction queues the other 29.
    int queuedRuns = 1;
    const auto queueRun = [&] {
        for (int i = 0; i < URLsARun; ++i)
            ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(i))}));
    };
    log.reaction = [&](int message, CHttpDownloader*) {
        if (message == WM_CRAWL_FINISHED && queuedRuns < Runs) {
            ++queuedRuns;
            queueRun();
        }
    };
    queueRun();
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, Runs, 60s));
    PumpFor(loop, 50ms);
    std::string shape; // S a run begins, d a page is done, F the run ends
    // WM_DOWNLOAD_BEGIN is left out, since with four downloaders its place among the done messages
    // is not fixed. One run reads "SddddddF", and the 30 together make 240 characters.
    for (const int message : log.Messages())
        shape += message == WM_CRAWL_STARTED    ? "S"
                 : message == WM_DOWNLOAD_DONE  ? "d"
                 : message == WM_CRAWL_FINISHED ? "F"
                                                : "";
    std::string expected;
    for (int run = 0; run < Runs; ++run)
        expected += "S" + std::string(URLsARun, 'd') + "F";
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(dispatcher.PendingCount(), 0);
}

TEST_F(MultiHttpThreadTest, StopEmptiesTheQueueEndsBusyFetchesAndRefusesUntilIdle)
{
    Configure(3);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(dispatcher.AddURL({silent.Url("/" + std::to_string(i))}));
    ASSERT_TRUE(WaitForMessages(WM_DOWNLOAD_BEGIN, 3));
    // Busy fetches count as pending: 3 are under way and 97 wait. Stop drops the 97, which leaves
    // 3.
    EXPECT_EQ(dispatcher.PendingCount(), 100);

    std::vector<bool> acceptedWhileStopping;
    // Set before Stop so that it sees the three cancelled fetches report. It offers a URL each
    // time, and the dispatcher has to turn it down while it is still stopping.
    log.reaction = [&](int message, CHttpDownloader*) {
        if (message == WM_DOWNLOAD_DONE) {
            EXPECT_TRUE(dispatcher.IsStopping());
            acceptedWhileStopping.push_back(dispatcher.AddURL({server.Url(Path(0))}));
        }
    };
    const auto stopped = std::chrono::steady_clock::now();
    dispatcher.Stop();
    EXPECT_EQ(dispatcher.PendingCount(), 3);
    EXPECT_TRUE(dispatcher.IsStopping());
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1, 5s));
    // The silent server does not answer, so an end within a second shows that the fetches were
    // broken off.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);
    // Must go before the next run, whose WM_DOWNLOAD_DONE arrives when the dispatcher is no longer
    // stopping and would fail the check inside.
    log.reaction = nullptr;

    const auto done = log.Of(WM_DOWNLOAD_DONE);
    ASSERT_EQ(done.size(), 3u);
    for (const auto& entry : done)
        EXPECT_EQ(entry.errorCode, URLCode::Cancelled);
    EXPECT_EQ(acceptedWhileStopping, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(dispatcher.IsStopping());
    EXPECT_EQ(dispatcher.PendingCount(), 0);

    // The next URL begins a new run.
    ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 2));
    EXPECT_EQ(log.Count(WM_CRAWL_STARTED), 2);
    EXPECT_EQ(log.Of(WM_DOWNLOAD_DONE).back().errorCode, URLCode::Ok);
}

TEST_F(MultiHttpThreadTest, PauseStillHandsOutURLsButNothingBegins)
{
    Configure(3);
    dispatcher.SetPaused(true);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(i))}));
    // Long enough for a fetch to begin if the pause let one through. A URL that is held back still
    // counts as pending.
    PumpFor(loop, 300ms);
    EXPECT_EQ(log.Messages(), (std::vector<int>{WM_CRAWL_STARTED}));
    EXPECT_TRUE(dispatcher.IsPaused());
    EXPECT_EQ(dispatcher.PendingCount(), 5);

    dispatcher.SetPaused(false);
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
    EXPECT_EQ(log.Count(WM_DOWNLOAD_DONE), 5);
}

TEST_F(MultiHttpThreadTest, StopEndsAPause)
{
    Configure(2);
    dispatcher.SetPaused(true);
    ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
    // Makes sure that Stop meets a run that has begun.
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_STARTED, 1));
    dispatcher.Stop();
    EXPECT_FALSE(dispatcher.IsPaused());
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1, 5s));
    EXPECT_EQ(log.Of(WM_DOWNLOAD_DONE).at(0).errorCode, URLCode::Cancelled);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(MultiHttpThreadTest, ConfigureRefusesWhileAFetchRuns)
{
    Configure(1);
    ASSERT_TRUE(dispatcher.AddURL({silent.Url()}));
    ASSERT_TRUE(WaitForMessages(WM_DOWNLOAD_BEGIN, 1));
    CDownloadSettings settings;
    // The running fetch is the reason for the refusal: once it is cancelled and the run has ended,
    // a pool of 4 is accepted below.
    EXPECT_FALSE(dispatcher.Configure(&loop, 4, settings));
    dispatcher.Stop();
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1, 5s));
    Configure(4);
}

TEST_F(MultiHttpThreadTest, APoolSizeBelowOneStillFetches)
{
    Configure(0);
    ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
    EXPECT_EQ(log.Of(WM_DOWNLOAD_DONE).at(0).errorCode, URLCode::Ok);
}

TEST(MultiHttpThreadPoolSizeTest, ThePoolLeavesDescriptorsForTheProgramsOwnFiles)
{
    // The usual limit holds every pool brenvale-cli may ask for.
    EXPECT_EQ(CMultiHttpThread::PoolSizeWithin(100, 1024), 100);
    // The largest limit has to come through the calculation without overflow and leave the 8 asked
    // for.
    EXPECT_EQ(CMultiHttpThread::PoolSizeWithin(8, std::numeric_limits<int64_t>::max()), 8);
    EXPECT_EQ(CMultiHttpThread::PoolSizeWithin(0, 1024), 1);
    // Fewer downloaders under a low limit, down to one, with descriptors kept for the saves.
    const int capped = CMultiHttpThread::PoolSizeWithin(1000, 256);
    EXPECT_GE(capped, 1);
    // Eight descriptors are reckoned for a downloader and 64 kept back: (256 - 64) / 8 allows at
    // most 24. A limit of 16 is below the reserve, and one downloader still remains.
    EXPECT_LE(capped * 8 + 64, 256);
    EXPECT_EQ(CMultiHttpThread::PoolSizeWithin(1000, 16), 1);
}

TEST_F(MultiHttpThreadTest, ShutdownReturnsOnlyAfterEveryBusyFetchHasReported)
{
    Configure(3);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(dispatcher.AddURL({silent.Url("/" + std::to_string(i))}));
    ASSERT_TRUE(WaitForMessages(WM_DOWNLOAD_BEGIN, 3));
    const auto began = std::chrono::steady_clock::now();
    dispatcher.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
    // Read without pumping again: Shutdown must have let the three reports through before it
    // returned. The two URLs that were still waiting get no report.
    const auto done = log.Of(WM_DOWNLOAD_DONE);
    ASSERT_EQ(done.size(), 3u);
    for (const auto& entry : done)
        EXPECT_EQ(entry.errorCode, URLCode::Cancelled);
    EXPECT_EQ(log.Count(WM_CRAWL_FINISHED), 1);
    EXPECT_FALSE(dispatcher.AddURL({server.Url(Path(1))}));
}

TEST_F(MultiHttpThreadTest, GoOnlineQuestionComesWithTheFirstDispatch)
{
    struct Case {
        PromptAnswer answer;
        URLCode code;
        size_t requests;
    } cases[] = {{PromptAnswer::No, URLCode::Cancelled, 0}, {PromptAnswer::Yes, URLCode::Ok, 1}};
    for (const Case& c : cases) {
        ConnectedState state;
        state.SetDisconnectedByUser();
        ScriptedPrompter prompter;
        prompter.Script(c.answer);
        // Without this the wait below would be satisfied by the previous case's WM_CRAWL_FINISHED.
        log.entries.clear();
        Configure(2, &state, &prompter);
        // The server keeps its requests from one case to the next, so a case is judged by the
        // difference.
        const size_t before = server.Requests().size();
        ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(1))}));
        ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1));
        EXPECT_EQ(log.Of(WM_DOWNLOAD_DONE).at(0).errorCode, c.code);
        EXPECT_EQ(server.Requests().size() - before, c.requests);
        ASSERT_EQ(prompter.Questions().size(), 1u); // the downloader finds the question answered
        EXPECT_EQ(prompter.Questions()[0].text, "You work offline. Do you want to connect?");
    }
}

TEST_F(MultiHttpThreadTest, URLsAreHandedOutWithoutWaitingBetweenFetches)
{
    Configure(4);
    constexpr int Count = 400;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < Count; ++i)
        ASSERT_TRUE(dispatcher.AddURL({server.Url(Path(i))}));
    ASSERT_TRUE(WaitForMessages(WM_CRAWL_FINISHED, 1, 60s));
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(log.Count(WM_DOWNLOAD_DONE), Count);
    // A dispatcher that paced itself at ten dispatches a second would need 40 s.
    EXPECT_LT(elapsed, 10.0);
    RecordProperty("FetchesPerSecond", std::to_string(int(Count / elapsed)));
    std::printf("%d fetches with 4 downloaders in %.3f s (%.0f per second)\n", Count, elapsed, Count / elapsed);
}

} // namespace
