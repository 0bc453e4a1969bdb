/*
 * Stresses pausing by switching it on and off every few milliseconds while eight downloaders fetch
 * the same slow page over and over. Start and the message handler both run from the test's loop,
 * and every finished page is compared with the original there. Faults are collected as text and
 * compared once at the end, so a failure shows what went wrong in each fetch.
 */
#include "LocalHttpServer.h"
#include "MessageLog.h"

#include "engine/CHttpDownloader.h"

#include <gtest/gtest.h>

#include <random>

using namespace std::chrono_literals;

namespace
{

// Pause and resume at random moments while pages arrive a kilobyte at a time, as a crawl's user
// may: every page must still arrive whole.
TEST(DownloaderPauseTest, PagesArriveWholeWhateverMomentsThePauseComesAt)
{
    // Ten pieces with 1 ms before each make a page last 10 ms or more, so pauses of up to 7 ms
    // fall in the middle of pages.
    const std::string page(10240, 'p');
    LocalHttpServer server([&page](httplib::Server& routes) {
        routes.Get("/page", [&page](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                page.size(), "text/html", [&page](size_t offset, size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(1ms);
                    return sink.write(page.data() + offset, std::min<size_t>(1024, page.size() - offset));
                });
        });
    });
    Event stop;
    Event pause;
    HeadlessMessageLoop loop;
    CDownloadSettings settings;
    settings.notifyTarget = &loop;
    settings.stopEvent = &stop;
    settings.pauseEvent = &pause;
    settings.useSystemProxy = false;
    int fetches = 0;
    std::vector<std::string> faults;
    loop.SetMessageHandler([&](int message, CHttpDownloader* downloader) {
        if (message != WM_DOWNLOAD_DONE)
            return;
        ++fetches;
        if (downloader->ErrorCode() != URLCode::Ok || downloader->Body() != page ||
            downloader->Length() != int32_t(page.size()))
            faults.push_back("code " + std::to_string(int32_t(downloader->ErrorCode())) + ", length " +
                             std::to_string(downloader->Length()) + ", body " +
                             std::to_string(downloader->Body().size()));
    });
    std::vector<std::unique_ptr<CHttpDownloader>> pool;
    for (int i = 0; i < 8; ++i)
        pool.push_back(std::make_unique<CHttpDownloader>(settings));

    // A fixed seed gives the same series of waits in every run.
    std::mt19937 random(7);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
        for (auto& downloader : pool) {
            // Only an idle downloader is started again. This happens during a pause too, so
            // fetches also begin under one.
            if (downloader->IdleEvent().IsSet())
                downloader->Start({server.Url("/page")});
        }
        PumpFor(loop, std::chrono::milliseconds(random() % 8));
        if (pause.IsSet())
            pause.Reset();
        else
            pause.Set();
    }
    // The loop may have ended in a pause, and a held fetch would never become idle.
    pause.Reset();
    for (auto& downloader : pool)
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader->IdleEvent(), 10s));
    // Without enough fetches, an empty list of faults would prove little.
    EXPECT_GT(fetches, 50);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

} // namespace
