#include "engine/CMultiHttpThread.h"

#include "engine/CHttpDownloader.h"
#include "platform/ConnectedState.h"
#include "platform/FileFunctions.h"
#include "platform/LogCategories.h"
#include "platform/NotifyTarget.h"
#include "records/CURLItem.h"

#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <utility>

namespace
{

// Connections a downloader may keep (libcurl's cache holds five) and its resolver's sockets.
constexpr int64_t DescriptorsPerDownloader = 8;
// What the program keeps for itself: the storage files of a save, the lock, the settings, the
// window system's connection.
constexpr int64_t DescriptorsKept = 64;

int64_t OpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int64_t>::max();
    return int64_t(limit.rlim_cur);
}

} // namespace

CMultiHttpThread::CMultiHttpThread()
{
    CDownloadSettings defaults;
    defaults.timeout = 30000;
    defaults.useSystemProxy = true;
    defaults.userAgent = ReadSystemUserAgent();
    Configure(nullptr, 1, defaults);

    m_queueWatch = m_queue.NotEmptyEvent().Subscribe([this] { Wake(); });
    m_quitWatch = m_quit.Subscribe([this] { Wake(); });
    m_thread = std::thread(&CMultiHttpThread::Run, this);
}

CMultiHttpThread::~CMultiHttpThread()
{
    Shutdown();
}

bool CMultiHttpThread::Configure(NotifyTarget* notifyTarget, int poolSize, const CDownloadSettings& settings)
{
    std::lock_guard lock(m_lock);
    if (PendingCountLocked() > 0)
        return false;
    m_notifyTarget = notifyTarget;
    // With no downloader a queued URL would wait for ever; with too many the crawl's own files
    // could not be opened.
    m_poolSize = PoolSizeWithin(poolSize, OpenFileLimit());
    m_settings = settings;
    m_settings.stopEvent = &m_stop;
    m_settings.pauseEvent = &m_pause;

    m_idle.clear();
    m_robots = m_settings.politeness.respectRobots ? std::make_unique<RobotsCache>(m_settings) : nullptr;
    m_settings.robots = m_robots.get();
    m_schedule.Configure(m_settings.politeness);
    while (int(m_busy.size() + m_idle.size()) < m_poolSize) {
        PoolEntry& entry = m_idle.emplace_back();
        entry.downloader = std::make_unique<CHttpDownloader>(m_settings);
        entry.downloader->SetNextFetchSource([this](const CHttpDownloader& done) { return TakeNextFor(done); });
        entry.idleWatch = entry.downloader->IdleEvent().Subscribe([this] { Wake(); });
    }
    return true;
}

int CMultiHttpThread::PoolSizeWithin(int poolSize, int64_t openFiles)
{
    const int64_t fits = (openFiles - DescriptorsKept) / DescriptorsPerDownloader;
    return int(std::clamp<int64_t>(std::min<int64_t>(poolSize, fits), 1, std::numeric_limits<int>::max()));
}

int CMultiHttpThread::PoolSize() const
{
    std::lock_guard lock(m_lock);
    return m_poolSize;
}

bool CMultiHttpThread::AddURL(const RecordURL& target, bool checkOnly)
{
    std::lock_guard lock(m_lock);
    if (m_quit.IsSet())
        return false;
    const int pending = PendingCountLocked();
    if (m_stop.IsSet()) {
        if (pending > 0)
            return false; // still stopping
        m_stop.Reset();
        m_firstURL = true;
    } else if (pending == 0) {
        m_firstURL = true;
    }
    if (pending == 0) {
        // A new crawl reads every host's robots.txt again and waits for no earlier answer.
        m_schedule.Reset();
        if (m_robots)
            m_robots->Clear();
        m_retriesAfterWait = 0;
        m_checks.clear();
    }
    if (checkOnly)
        m_checks.insert(target.url);
    else if (!m_checks.empty())
        m_checks.erase(target.url);
    m_queue.Add(target);
    return true;
}

void CMultiHttpThread::SetPageParser(std::shared_ptr<const CPageParser> parser)
{
    std::lock_guard lock(m_lock);
    m_parser = std::move(parser);
}

void CMultiHttpThread::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stop.Set();
        m_queue.Clear();
        // URLs waiting for their host's time, with no fetch running: no downloader will turn idle to
        // end the run, so the dispatcher thread ends it.
        if (m_schedule.ParkedCount() > 0 && m_busy.empty())
            m_endRunDue = true;
        m_schedule.ClearParked();
        if (m_pause.IsSet())
            m_pause.Reset();
    }
    Wake();
}

void CMultiHttpThread::SetPaused(bool paused)
{
    std::lock_guard lock(m_lock);
    if (paused)
        m_pause.Set();
    else
        m_pause.Reset();
}

bool CMultiHttpThread::IsPaused() const
{
    return m_pause.IsSet();
}

int CMultiHttpThread::PendingCount() const
{
    std::lock_guard lock(m_lock);
    return PendingCountLocked();
}

int CMultiHttpThread::PendingCountLocked() const
{
    return int(m_busy.size() + m_queue.Count() + m_schedule.ParkedCount());
}

bool CMultiHttpThread::IsStopping() const
{
    std::lock_guard lock(m_lock);
    return m_stop.IsSet() && !m_busy.empty();
}

RobotsCache::Counts CMultiHttpThread::RobotsCounts() const
{
    std::lock_guard lock(m_lock);
    return m_robots ? m_robots->GetCounts() : RobotsCache::Counts{};
}

int CMultiHttpThread::WaitingForHostCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_schedule.ParkedCount());
}

int CMultiHttpThread::RetriesAfterWait() const
{
    std::lock_guard lock(m_lock);
    return m_retriesAfterWait;
}

NotifyTarget* CMultiHttpThread::ShutdownTarget() const
{
    std::lock_guard lock(m_lock);
    return m_notifyTarget ? m_notifyTarget : m_settings.notifyTarget;
}

void CMultiHttpThread::Shutdown()
{
    if (!m_thread.joinable())
        return;
    Stop();
    m_quit.Set();
    if (NotifyTarget* target = ShutdownTarget())
        target->WaitHandlingMessages(m_finished);
    else
        m_finished.Wait();
    m_thread.join();
}

void CMultiHttpThread::Wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_woken = true;
    }
    m_wakeCondition.notify_one();
}

void CMultiHttpThread::Run()
{
    for (;;) {
        ReapIdleDownloaders();
        EndDueRun();
        DispatchQueuedURLs();
        {
            std::lock_guard lock(m_lock);
            if (m_quit.IsSet() && m_busy.empty())
                break;
        }
        std::optional<HostSchedule::Clock::time_point> nextReady;
        {
            std::lock_guard lock(m_lock);
            nextReady = m_schedule.NextReadyTime();
        }
        std::unique_lock wait(m_wakeMutex);
        // A host that waits for its time wakes the loop when that time comes. A time already
        // passed waits for an idle downloader instead, which wakes the loop by itself.
        if (nextReady && *nextReady > HostSchedule::Clock::now())
            m_wakeCondition.wait_until(wait, *nextReady, [this] { return m_woken; });
        else
            m_wakeCondition.wait(wait, [this] { return m_woken; });
        m_woken = false;
    }
    m_finished.Set();
}

void CMultiHttpThread::ReapIdleDownloaders()
{
    for (;;) {
        NotifyTarget* finishedTarget = nullptr;
        {
            std::lock_guard lock(m_lock);
            const auto done = std::find_if(m_busy.begin(), m_busy.end(),
                                           [](PoolEntry& entry) { return entry.downloader->IdleEvent().IsSet(); });
            if (done == m_busy.end())
                return;
            NoteFinishedFetch(*done->downloader);
            m_idle.splice(m_idle.end(), m_busy, done);
            if (PendingCountLocked() == 0)
                finishedTarget = m_notifyTarget;
        }
        if (finishedTarget)
            finishedTarget->Send(WM_CRAWL_FINISHED, nullptr);
    }
}

void CMultiHttpThread::EndDueRun()
{
    NotifyTarget* target = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (!m_endRunDue)
            return;
        m_endRunDue = false;
        // Also when a new run has been queued meanwhile: its WM_CRAWL_STARTED comes after this
        // WM_CRAWL_FINISHED.
        target = m_notifyTarget;
    }
    if (target)
        target->Send(WM_CRAWL_FINISHED, nullptr);
}

void CMultiHttpThread::NoteFinishedFetch(const CHttpDownloader& downloader)
{
    if (!m_schedule.Active())
        return;
    const auto now = HostSchedule::Clock::now();
    int delayMs = m_settings.politeness.hostDelayMs;
    if (m_robots)
        delayMs = std::max(delayMs, m_robots->CrawlDelayMs(downloader.URL()).value_or(0));
    if (delayMs > 0)
        qCDebug(lcDispatch, "host %s waits %d ms: %s",
                qUtf8Printable(DecisionLog::SafeURL(HostSchedule::HostOf(downloader.URL()))), delayMs,
                delayMs == m_settings.politeness.hostDelayMs ? "politeness delay" : "robots.txt Crawl-delay");
    m_schedule.Finished(downloader.URL(), now, delayMs);
    // Queued again in the same step as the downloader turns idle, so the run cannot seem over.
    if (downloader.ErrorCode() == URLCode::RetryLater && downloader.RetryAfter() && !m_stop.IsSet() &&
        !m_quit.IsSet()) {
        m_schedule.Defer(downloader.Target(), now + *downloader.RetryAfter(), now);
        qCDebug(lcDispatch, "host %s waits %lld s: Retry-After of %s",
                qUtf8Printable(DecisionLog::SafeURL(HostSchedule::HostOf(downloader.URL()))),
                static_cast<long long>(downloader.RetryAfter()->count()),
                qUtf8Printable(DecisionLog::SafeURL(downloader.URL())));
    }
}

std::optional<CHttpDownloader::NextFetch> CMultiHttpThread::TakeReadyLocked()
{
    auto taken = m_schedule.TakeReady(m_queue, HostSchedule::Clock::now());
    if (!taken)
        return std::nullopt;
    CHttpDownloader::NextFetch next;
    next.target = std::move(taken->target);
    next.checkOnly = !m_checks.empty() && m_checks.contains(next.target.url);
    next.mayRetryLater = m_settings.politeness.honourRetryAfter && !taken->retry;
    // Counted when it is fetched again, not when put off: a Stop in between fetches nothing.
    if (taken->retry && !m_stop.IsSet()) {
        ++m_retriesAfterWait;
        qCDebug(lcDispatch, "retry %s: its Retry-After wait is over",
                qUtf8Printable(DecisionLog::SafeURL(next.target.url)));
    }
    next.parser = m_parser;
    return next;
}

std::optional<CHttpDownloader::NextFetch> CMultiHttpThread::TakeNextFor(const CHttpDownloader& downloader)
{
    std::lock_guard lock(m_lock);
    const auto entry = std::find_if(m_busy.begin(), m_busy.end(), [&downloader](const PoolEntry& busy) {
        return busy.downloader.get() == &downloader;
    });
    if (entry == m_busy.end())
        return std::nullopt;
    NoteFinishedFetch(downloader);
    // A run's first URL, and a new run after an ended one, go through the dispatcher, which tells
    // the notify target.
    if (!m_firstURL && !m_endRunDue && !m_quit.IsSet()) {
        if (auto next = TakeReadyLocked())
            return next;
    }
    m_idle.splice(m_idle.end(), m_busy, entry);
    if (PendingCountLocked() == 0)
        m_endRunDue = true;
    return std::nullopt;
}

void CMultiHttpThread::DispatchQueuedURLs()
{
    for (;;) {
        std::optional<CHttpDownloader::NextFetch> next;
        CHttpDownloader* downloader = nullptr;
        bool firstOfRun = false;
        bool endEarlierRun = false;
        NotifyTarget* target = nullptr;
        ConnectedState* connectedState = nullptr;
        Prompter* prompter = nullptr;
        {
            std::lock_guard lock(m_lock);
            if (m_idle.empty())
                return;
            next = TakeReadyLocked();
            if (!next)
                return;
            downloader = m_idle.front().downloader.get();
            m_busy.splice(m_busy.end(), m_idle, m_idle.begin());
            firstOfRun = m_firstURL;
            m_firstURL = false;
            endEarlierRun = std::exchange(m_endRunDue, false);
            target = m_notifyTarget;
            connectedState = m_settings.connectedState;
            prompter = m_settings.prompter;
        }
        // A run that ended while the dispatcher was busy ends before the next one begins.
        if (endEarlierRun && target)
            target->Send(WM_CRAWL_FINISHED, nullptr);
        if (firstOfRun) {
            if (target)
                target->Send(WM_CRAWL_STARTED, nullptr);
            if (ConnectedState::ConfirmOnline(connectedState, prompter) != PromptAnswer::Yes)
                Stop();
        }
        // Also right after a Stop: the downloader then ends at once with URLCode::Cancelled.
        downloader->Start(next->target, next->mayRetryLater, std::move(next->parser), next->checkOnly);
    }
}
