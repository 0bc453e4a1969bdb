#pragma once

#include "engine/BackgroundFilterBuild.h"
#include "engine/CPageParser.h"
#include "engine/CommandStates.h"
#include "engine/CrawlClock.h"
#include "engine/CrawlSettings.h"
#include "engine/RecordAnnouncements.h"
#include "engine/RecordURL.h"
#include "engine/URLRecordIndex.h"
#include "platform/CommandTarget.h"
#include "platform/ListFilePaths.h"
#include "records/CrawlOutcome.h"
#include "records/OutsideLinks.h"
#include "records/SearchList.h"
#include "store/DocumentObserver.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CBrenvaleDoc;
class CHttpDownloader;
class FetchBeginNotices;
class CMultiHttpThread;
class ConnectedState;
class CrawlHost;
class NotifyTarget;
class Prompter;
class SettingsStore;

// Runs the active search: sets up the dispatcher and the page parser, starts, pauses and stops a
// crawl, and turns the dispatcher's and the downloaders' reports into records. Every page result
// fills in its record and adds records for its links, subject to the duplicate test, the depth
// limit, the URL length limit and the per-host limit; the user is asked once per crawl whether to
// go on when the search's page or kilobyte limit is reached.
//
// Everything here runs on the user-interface thread; the other threads reach it only through the
// four messages of its notify target. It reaches its window only through its host, and its
// commands (Start, Pause, Stop) through the host's command route and enabling rules. The
// downloaders parse their pages themselves, with a copy of the parser taken when its configuration
// last changed, so that only the record rules run here.
class CCrawlController : public CommandTarget, public DocumentObserver
{
public:
    CCrawlController(CBrenvaleDoc& document, CrawlHost& host, Prompter& prompter, SettingsStore& settings,
                     ListFilePaths lists);
    // Shuts the dispatcher down, handling its last reports.
    ~CCrawlController() override;
    CCrawlController(const CCrawlController&) = delete;
    CCrawlController& operator=(const CCrawlController&) = delete;

    // Creates the dispatcher with its pool for settings (the settings store's when none are
    // given) and configures the parser from the list files; the desktop and brenvale-cli alike.
    // Reports go to notifyTarget, which must keep handling messages whenever the controller waits
    // for the pool. connectedState null: online. The filter of the lists is built on a thread of its
    // own; Start, and anyone who asks for the parser, waits for it, so no crawl runs without it.
    void SetUp(NotifyTarget& notifyTarget, ConnectedState* connectedState = nullptr);
    void SetUp(NotifyTarget& notifyTarget, const CrawlSettings& settings, ConnectedState* connectedState = nullptr);
    // The crawl's settings from now on: the record rules at once, the pool rebuilt once with the
    // downloaders' settings, or, while a crawl runs, by the next Start.
    void ApplySettings(const CrawlSettings& settings);
    // After the settings sheet's OK: applies what the settings store holds now (ApplySettings),
    // restarts the autosave timer (it runs from now on when enabled, also between crawls) and
    // rereads the download filter lists, keeping the skip rules and the extraction mask; their
    // filter is built as SetUp builds it, at once while a crawl runs.
    void ReloadSettings();
    const CrawlSettings& AppliedSettings() const { return m_crawlSettings; }

    // The one place records are created: returns the new record's position in the active search,
    // or none when the link is too long, too deep, a duplicate or over its host's limit. A known
    // record that parent reaches through a shorter path takes that path (TakeShorterPath).
    // check: the record is only checked (CURLItem::Checked), which no per-host limit holds back; a
    // checked record that turns up as a link to follow is fetched again as a page.
    std::optional<URLPosition> AddURLRecord(const std::string& url, const std::string& name, CURLItem* parent,
                                            bool check = false);

    bool IsCrawling() const;
    bool IsPaused() const;
    bool IsStopping() const;
    CrawlStatus Status() const { return {IsCrawling(), IsPaused(), IsStopping()}; }

    // The commands Start, Pause and Stop.
    void OnStart();
    void OnPause();
    void OnStop();
    // The dispatcher's WM_CRAWL_STARTED and WM_CRAWL_FINISHED and the downloaders' WM_DOWNLOAD_BEGIN
    // and WM_DOWNLOAD_DONE.
    void OnMessage(int message, CHttpDownloader* downloader);
    // The CrawlTimer timers; false for any other timer.
    bool OnTimer(int timerId);

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;
    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

    // Stops any crawl and waits for the dispatcher's end while handling messages.
    void Shutdown();

    CMultiHttpThread* Dispatcher() const { return m_dispatcher.get(); }
    // Waits for a filter being built.
    CPageParser& Parser();
    std::time_t CrawlStartTime() const { return m_crawlStartTime; }
    // The seconds this crawl has worked: paused time and open questions do not count.
    int64_t ElapsedSeconds() const { return m_clock.WorkingSeconds(); }

    // This crawl's counts: URLs pending in the dispatcher, pages fetched and failed since the crawl
    // started, pages per second over its elapsed time and the bytes received; after its end, the
    // last crawl's until the next begins.
    CrawlProgress Progress() const;

    // The active search's pages visited and downloaded bytes, without walking its records.
    int32_t PagesVisited();
    int64_t DownloadedBytes();

    // The active search's figures the status bar shows: from the index while it describes the
    // search, else from one walk over its records, kept until the list changes. Never builds the
    // index, which a large search would pay for only to be shown.
    struct SearchTotals {
        int64_t records = 0;
        int64_t visited = 0; // page records in URLState::Done
        int64_t checked = 0; // checked records in URLState::Done
        int64_t downloadedKBytes = 0;
    };
    SearchTotals Totals();
    // The crawl's URL index describes the active search: built when a crawl starts or a link is
    // recorded, not for the figures.
    bool HasURLIndex() const;

    // What came of the last crawl, for the search it ran on; none while a crawl runs, and none
    // once dismissed (the next command).
    const std::optional<CrawlOutcome>& LastOutcome() const { return m_lastOutcome; }
    const CQueryItem* LastOutcomeSearch() const { return m_lastOutcomeSearch; }
    void DismissOutcome() { m_lastOutcome.reset(); }
    // The last crawl ended with a message why its start URL failed.
    bool StartFailureTold() const { return m_startFailureTold; }

private:
    // Rebuilds the pool with the applied settings and the wiring; refused while a crawl runs, and
    // then done by the next Start.
    void RebuildPool();
    // Timer 110 from the applied settings' autosave: started afresh, or stopped when disabled.
    void RestartAutoSave();
    void OnCrawlStarted();
    void OnCrawlFinished();
    // Applies the begins the downloaders posted, in the order they began.
    void ApplyBegunFetches();
    void OnDownloadBegin(const RecordURL& fetched);
    void OnDownloadDone(CHttpDownloader& downloader);
    void CheckLimits(CQueryItem& search);
    bool PagesLimitDue(const CQueryItem& search) const;
    bool KBytesLimitDue(const CQueryItem& search) const;
    // Lets the downloaders post their begins unless the next one may ask a limit question.
    void UpdateBeginsNeedAnswer(const CQueryItem& search);
    // Hands the dispatcher a copy of the parser when its configuration has changed since the last.
    void ShareParserWithPool();
    // A link found while the search's last record has the largest ID: stops the crawl and says why.
    void EndAtLastURLID();
    // Asks one limit question, storing its answer in answer, and pauses the crawl while it is open.
    // Where a limit's question stands in the current crawl: asked once, and a No stops the crawl
    // and keeps the other limit's question from coming.
    enum class LimitAnswer { NotAsked, Open, Continue, Stop };
    void AskLimit(const char* format, int64_t limit, int64_t value, LimitAnswer& answer);
    // The active search, with the index made to describe it; null when there is none.
    CQueryItem* IndexedSearch();
    // The first record of search whose URL equals url ignoring letter case.
    std::optional<URLPosition> FindRecord(CQueryItem& search, std::string_view url);
    // The record of the active search a fetch was for: found by its ID (or the ID it was moved to
    // since), and only while it still has the URL fetched. None when it was deleted, or its URL
    // edited, meanwhile: the answer is then no one's.
    std::optional<URLPosition> FetchedRecord(const RecordURL& fetched) const;
    bool OverHostLimit(const CQueryItem& search, std::string_view url) const;
    // A checked record found again as a link to follow: once checked, it is fetched as a page.
    void FollowChecked(CURLItem& item);
    // Records the links and, when asked for, the images, scripts and style sheets of a page.
    std::optional<URLPosition> AddPageLinks(CQueryItem& search, CURLItem& page, const CPageResult& result);
    // A record's level is its shortest link distance, whatever order the workers finish in: a
    // known record that parent reaches in fewer links takes parent and the smaller level. A page
    // already fetched whose body could hold links is fetched again, so that its links are judged
    // at the new level (those the old level cut are recorded; its known links take the shorter
    // path in turn). A record whose new parent stands after it moves to the list's end first.
    void TakeShorterPath(CQueryItem& search, URLPosition position, CURLItem& parent);
    // Moves the records TakeShorterPath found behind their new parents to the end of the list,
    // with the next IDs, and gives them the shorter path; after the hint of the records appended.
    void MoveBehindNewParents(CQueryItem& search);
    bool HasChildren(const CQueryItem& search, URLPosition position) const;
    // AddURLRecord, also saying which record the link leads to: the new one, or the one already
    // known; null when it leads to none.
    struct LinkTarget {
        std::optional<URLPosition> added;
        const CURLItem* record = nullptr;
    };
    LinkTarget AddLinkRecord(const std::string& url, const std::string& name, CURLItem* parent, bool check = false);
    void Announce(Hint hint, URLPosition position);
    // Tells the views the news gathered so far.
    void TellViews();

    CBrenvaleDoc& m_document;
    CrawlHost& m_host;
    Prompter& m_prompter;
    SettingsStore& m_settings;
    const ListFilePaths m_lists;

    CPageParser m_parser;
    BackgroundFilterBuild m_filterBuild; // the parser's next configuration, its filter being built
    CrawlSettings m_crawlSettings;
    NotifyTarget* m_notifyTarget = nullptr;
    ConnectedState* m_connectedState = nullptr;
    int64_t m_crawlDone = 0;    // pages fetched since the crawl started
    int64_t m_crawlChecked = 0; // checked records, apart from the pages
    int64_t m_crawlFailed = 0;
    int64_t m_crawlReceived = 0; // body bytes over the wire in this crawl, compressed as sent
    int64_t m_crawlDecoded = 0;  // the same bodies decoded
    std::time_t m_crawlStartTime = 0;
    CrawlClock m_clock;
    bool m_poolStale = false; // settings came while the pool was busy: rebuilt at the next Start
    LimitAnswer m_pagesLimitAnswer = LimitAnswer::NotAsked;
    LimitAnswer m_kbytesLimitAnswer = LimitAnswer::NotAsked;
    bool m_lastURLIDReached = false; // told in this crawl
    bool m_askingLimit = false;      // a limit question is open
    std::optional<CrawlOutcome> m_lastOutcome;
    const CQueryItem* m_lastOutcomeSearch = nullptr;
    bool m_stopped = false; // Stop was sent in this crawl
    bool m_startFailureTold = false;
    bool m_shuttingDown = false;
    URLRecordIndex m_index;
    RecordAnnouncements m_announcements{m_document};
    // The figures of a search the index does not describe, counted once for its list as it stands.
    struct CountedSearch {
        const CQueryItem* search = nullptr;
        size_t size = 0;
        RecordCounts counts;
    };
    CountedSearch m_counted;
    // Records to move behind their new parent (record, parent), once the appended records are told.
    std::vector<std::pair<URLPosition, CURLItem*>> m_movesDue;
    // The IDs records had before MoveBehindNewParents gave them the next ones, to the ones they have
    // now: a fetch queued or running under the old ID still finds its record. Kept until a Start
    // while nothing is pending.
    std::unordered_map<int32_t, int32_t> m_movedIDs;
    bool m_addingLinks = false;                        // a page's links are being recorded
    std::shared_ptr<const CPageParser> m_poolParser;   // the copy the downloaders parse with
    std::unique_ptr<FetchBeginNotices> m_beginNotices; // outlives the downloaders that add to it
    std::unique_ptr<CMultiHttpThread> m_dispatcher;    // last: its shutdown still reports to the members above
};
