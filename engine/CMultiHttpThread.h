#pragma once

#include "engine/CDownloadSettings.h"
#include "engine/CHttpDownloader.h"
#include "engine/CURLQueue.h"
#include "engine/HostSchedule.h"
#include "engine/RobotsCache.h"
#include "platform/Event.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

// The crawl's scheduler: a thread of its own that hands the head of its URL queue to an idle
// downloader of its pool as soon as both exist (a busy downloader takes its next URL itself once it
// has reported, and turns idle only when none may go now), and tells its notify target when a run begins
// (WM_CRAWL_STARTED, with the run's first dispatch) and when it ends (WM_CRAWL_FINISHED, when the
// last busy downloader turns idle with nothing queued). It knows nothing of records but the ID each
// URL came with, which it hands on to the downloader. Pause and stop are events that
// the downloaders read directly.
//
// The queue and the two downloader lists are shared by the user-interface thread and the
// dispatcher thread: every operation takes the one lock for its own duration, and no message is
// sent while it is held. The destructor shuts the thread down and joins it.
class CMultiHttpThread
{
public:
    // Starts the thread with a default pool of one downloader and no notify target.
    CMultiHttpThread();
    ~CMultiHttpThread();
    CMultiHttpThread(const CMultiHttpThread&) = delete;
    CMultiHttpThread& operator=(const CMultiHttpThread&) = delete;

    // Rebuilds the pool with poolSize downloaders (at least one, at most what the process's open
    // file limit allows) and settings whose events are this dispatcher's own. Refuses, changing
    // nothing, while anything is pending.
    bool Configure(NotifyTarget* notifyTarget, int poolSize, const CDownloadSettings& settings);
    // The downloaders a pool may have when the process may open openFiles descriptors: each keeps
    // a few connections and resolver sockets, and the rest stays free for the program's own files
    // (the saves, the window system). At least one.
    static int PoolSizeWithin(int poolSize, int64_t openFiles);
    int PoolSize() const;
    // Queues a URL with the ID of its record, which the downloader's reports name; the first while
    // nothing is pending begins a run. Refuses while the pool is still stopping and after Shutdown.
    // checkOnly: its downloader only asks whether it answers (CHttpDownloader::Start), for this run.
    bool AddURL(const RecordURL& target, bool checkOnly = false);
    // The parser the pages of the URLs dispatched from now on are parsed with, on the downloaders'
    // threads; no one may change it any more. None: pages are not parsed.
    void SetPageParser(std::shared_ptr<const CPageParser> parser);
    // Ends the run: the queue empties, a pause ends, busy fetches end with URLCode::Cancelled.
    void Stop();
    void SetPaused(bool paused);
    bool IsPaused() const;
    // Busy downloaders plus queued URLs.
    int PendingCount() const;
    // URLs put off until their host's time (a delay between requests, Retry-After).
    int WaitingForHostCount() const;
    // Stopped with a fetch still running.
    bool IsStopping() const;
    // What polite crawling did in the current or last run: robots.txt by host and refused pages,
    // and pages fetched once more after a Retry-After.
    RobotsCache::Counts RobotsCounts() const;
    int RetriesAfterWait() const;
    // Stops, then waits for the thread's end while handling the messages sent meanwhile, so that
    // the running fetches can report. Called on the user-interface thread.
    void Shutdown();

private:
    struct PoolEntry {
        std::unique_ptr<CHttpDownloader> downloader;
        Event::Subscription idleWatch; // declared last: ends before its downloader
    };
    using Pool = std::list<PoolEntry>;

    void Run();
    void ReapIdleDownloaders();
    void NoteFinishedFetch(const CHttpDownloader& downloader);
    void EndDueRun();
    void DispatchQueuedURLs();
    // The head of the queue that may be fetched now, or none; under the lock.
    std::optional<CHttpDownloader::NextFetch> TakeReadyLocked();
    // On a downloader's worker thread once its fetch is reported: its next URL, or none, and it
    // turns idle.
    std::optional<CHttpDownloader::NextFetch> TakeNextFor(const CHttpDownloader& downloader);
    int PendingCountLocked() const;
    void Wake();
    NotifyTarget* ShutdownTarget() const;

    Event m_quit;
    Event m_stop;
    Event m_pause;
    Event m_finished; // the dispatcher thread has left its loop

    // The dispatcher thread sleeps here until a URL, an idle downloader or the quit arrives.
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_woken = false;

    mutable std::mutex m_lock;
    bool m_firstURL = false;
    NotifyTarget* m_notifyTarget = nullptr;
    int m_poolSize = 0;
    CDownloadSettings m_settings;
    std::shared_ptr<const CPageParser> m_parser;
    std::unique_ptr<RobotsCache> m_robots; // before the pool: downloaders use it to the end
    HostSchedule m_schedule;
    int m_retriesAfterWait = 0;
    // The run is over and WM_CRAWL_FINISHED is the dispatcher's to send: it was stopped while its
    // URLs waited for their hosts, or a downloader that turned idle by itself ended it.
    bool m_endRunDue = false;
    CURLQueue m_queue;
    // The URLs of this run that are only checked; the queue, the host schedule and the retries carry
    // URLs and record IDs alone.
    std::unordered_set<std::string> m_checks;
    Pool m_busy; // in dispatch order
    Pool m_idle;

    Event::Subscription m_queueWatch;
    Event::Subscription m_quitWatch;
    std::thread m_thread;
};
