#pragma once

class CHttpDownloader;
class Event;

// The reports of the crawl's threads to the user-interface thread.
inline constexpr int WM_CRAWL_STARTED = 1034;  // the dispatcher dispatches the first URL of a run
inline constexpr int WM_CRAWL_FINISHED = 1035; // nothing is busy or queued any more
inline constexpr int WM_DOWNLOAD_BEGIN = 1044; // a downloader begins its URL
inline constexpr int WM_DOWNLOAD_DONE = 1045;  // a downloader has its result

// Where the dispatcher and the downloaders send their reports. Send returns only once the
// user-interface thread has handled the message, so the handler may read the sender's result
// without a lock: the sender waits. Never call Send while holding a lock the handler may need.
// Post is for reports whose sender needs no answer: it returns at once, and the message is handled
// after those sent or posted before it.
class NotifyTarget
{
public:
    virtual ~NotifyTarget() = default;

    // downloader is the sender for 1044 and 1045, null for 1034 and 1035. Called from a crawl thread;
    // a call from the user-interface thread itself is handled at once.
    virtual void Send(int message, CHttpDownloader* downloader) = 0;
    // Queues the message and returns at once, also on the user-interface thread itself. The handler
    // must not rely on the sender still being where it was.
    virtual void Post(int message, CHttpDownloader* downloader) = 0;

    // Called on the user-interface thread: returns once done is set, handling the messages that
    // arrive meanwhile, so that a thread it waits for can finish its blocking sends.
    virtual void WaitHandlingMessages(Event& done) = 0;
};
