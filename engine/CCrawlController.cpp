#include "engine/CCrawlController.h"

#include "engine/CHttpDownloader.h"
#include "engine/CMultiHttpThread.h"
#include "engine/CrawlHost.h"
#include "engine/CurlConnection.h"
#include "engine/DownloadFilterLists.h"
#include "engine/FetchBeginNotices.h"
#include "platform/CommandIds.h"
#include "platform/FileFunctions.h"
#include "platform/LogCategories.h"
#include "platform/NotifyTarget.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "records/RecordStatusText.h"
#include "records/RecordText.h"
#include "store/CBrenvaleDoc.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using DecisionLog::SafeURL;

namespace
{

constexpr const char* Caption = "Brenvale";
// The limit, then what was downloaded.
constexpr const char* PagesLimitText =
    "This search's limit of %lld downloaded pages is reached (%lld downloaded). You can change the limit in "
    "Search > Properties, \"Number of pages\". Continue downloading?";
constexpr const char* KBytesLimitText =
    "This search's limit of %lld downloaded kbytes is reached (%lld downloaded). You can change the limit in "
    "Search > Properties, \"Number of kbytes\". Continue downloading?";
constexpr int32_t RequestTimeout = 30000;
constexpr const char* LastURLIDText = "This search has reached the largest record number (%lld): no more URLs can be "
                                      "added to it, so the search stops.";

void CutToRecordText(std::string& text)
{
    text = CutRecordText(std::move(text));
}

} // namespace

CCrawlController::CCrawlController(CBrenvaleDoc& document, CrawlHost& host, Prompter& prompter, SettingsStore& settings,
                                   ListFilePaths lists)
    : m_document(document), m_host(host), m_prompter(prompter), m_settings(settings), m_lists(std::move(lists))
{
    m_document.AddObserver(this);
}

CCrawlController::~CCrawlController()
{
    Shutdown();
    m_document.RemoveObserver(this);
}

void CCrawlController::SetUp(NotifyTarget& notifyTarget, ConnectedState* connectedState)
{
    SetUp(notifyTarget, CrawlSettings::Read(m_settings), connectedState);
}

void CCrawlController::SetUp(NotifyTarget& notifyTarget, const CrawlSettings& settings, ConnectedState* connectedState)
{
    m_notifyTarget = &notifyTarget;
    m_connectedState = connectedState;
    m_beginNotices = std::make_unique<FetchBeginNotices>(notifyTarget);
    m_dispatcher = std::make_unique<CMultiHttpThread>();
    ApplySettings(settings);
    m_filterBuild.Start(m_parser, ParserConfigurationFromListFiles(m_lists, m_prompter, CPageParser::InitialMask,
                                                                   m_crawlSettings.fetch.allowHttps));
    ShareParserWithPool();
}

void CCrawlController::ApplySettings(const CrawlSettings& settings)
{
    m_crawlSettings = settings;
    RebuildPool();
}

void CCrawlController::ReloadSettings()
{
    ApplySettings(CrawlSettings::Read(m_settings));
    RestartAutoSave();
    const std::string skipText = m_filterBuild.Next(m_parser).SkipText;
    const int32_t extractionMask = m_filterBuild.Next(m_parser).ExtractionMask;
    m_filterBuild.Start(m_parser,
                        CPageParser::MakeConfiguration(ReadFilterList(m_lists.inclListPath, m_prompter), skipText,
                                                       ReadFilterList(m_lists.exclListPath, m_prompter), extractionMask,
                                                       m_crawlSettings.fetch.allowHttps));
    // A running crawl goes on with the new lists now, as it always has.
    if (IsCrawling())
        m_filterBuild.Finish(m_parser);
    ShareParserWithPool();
}

CPageParser& CCrawlController::Parser()
{
    m_filterBuild.Finish(m_parser);
    return m_parser;
}

void CCrawlController::RestartAutoSave()
{
    m_host.StopTimer(CrawlTimer::AutoSave);
    if (m_crawlSettings.autoSave)
        m_host.StartTimer(CrawlTimer::AutoSave, m_crawlSettings.autoSavePeriod);
}

void CCrawlController::RebuildPool()
{
    // What the downloaders are wired to; the dispatcher adds its own events and robots cache.
    CDownloadSettings download;
    static_cast<FetchSettings&>(download) = m_crawlSettings.fetch;
    download.notifyTarget = m_notifyTarget;
    download.beginNotices = m_beginNotices.get();
    download.timeout = RequestTimeout;
    download.prompter = &m_prompter;
    download.connectedState = m_connectedState;
    // Refused while a crawl runs (a setting changed from a dialog the crawl allows): the next Start
    // rebuilds it, so that no crawl goes on with settings the user has replaced.
    m_poolStale = !(m_dispatcher && m_dispatcher->Configure(m_notifyTarget, m_crawlSettings.poolSize, download));
}

void CCrawlController::ShareParserWithPool()
{
    if (!m_dispatcher || (m_poolParser && m_poolParser->ConfiguredAs(m_parser)))
        return;
    // A copy shares the filter, which no one changes: configuring m_parser again makes it a new one.
    m_poolParser = std::make_shared<const CPageParser>(m_parser);
    m_dispatcher->SetPageParser(m_poolParser);
}

CQueryItem* CCrawlController::IndexedSearch()
{
    CQueryItem* search = m_document.GetActiveSearch();
    if (search && !m_index.Describes(search))
        m_index.Rebuild(search);
    return search;
}

std::optional<URLPosition> CCrawlController::FindRecord(CQueryItem& search, std::string_view url)
{
    auto found = m_index.Find(url);
    if (found && !EqualNoCase((**found)->URL, url)) {
        // The record's URL was edited since the index was built.
        m_index.Rebuild(&search);
        found = m_index.Find(url);
    }
    return found;
}

std::optional<URLPosition> CCrawlController::FetchedRecord(const RecordURL& fetched) const
{
    const auto holdsURL = [&fetched](const std::optional<URLPosition>& found) {
        return found && EqualNoCase((**found)->URL, fetched.url);
    };
    if (auto found = m_index.FindID(fetched.recordID); holdsURL(found))
        return found;
    if (const auto moved = m_movedIDs.find(fetched.recordID); moved != m_movedIDs.end()) {
        if (auto found = m_index.FindID(moved->second); holdsURL(found))
            return found;
    }
    return std::nullopt;
}

bool CCrawlController::OverHostLimit(const CQueryItem& search, std::string_view url) const
{
    const std::string host = GetHostPrefix(std::string(url));
    if (host.empty() || search.URLItems.empty() || BeginsWithHostPrefix(search.URLItems.front()->URL, host))
        return false; // the first record's host, normally the start URL's, is not limited
    // Every other host gets at least one record, also when the setting is 0 or less.
    return m_index.HostCount(host) >= std::max<int64_t>(1, m_crawlSettings.pagesPerDomain);
}

std::optional<URLPosition> CCrawlController::AddURLRecord(const std::string& url, const std::string& name,
                                                          CURLItem* parent, bool check)
{
    return AddLinkRecord(url, name, parent, check).added;
}

CCrawlController::LinkTarget CCrawlController::AddLinkRecord(const std::string& url, const std::string& name,
                                                             CURLItem* parent, bool check)
{
    CQueryItem* search = IndexedSearch();
    if (!search)
        return {};
    const std::string_view address = std::string_view(url).substr(0, url.find('#'));
    if (!FitsRecordText(address)) {
        qCDebug(lcFilter, "dropped %s: longer than a record's %d characters", qUtf8Printable(SafeURL(address)),
                int(MaxRecordText));
        return {};
    }
    const bool tooDeep = parent && parent->DepthLevel >= search->MaxDepthLevel;
    if (const auto known = FindRecord(*search, address)) {
        qCDebug(lcFilter, "dropped %s: duplicate of record %d", qUtf8Printable(SafeURL(address)), int((**known)->ID));
        // A URL is recorded once per search, whatever its letter case. A page at the depth limit
        // still links to the records it reaches.
        if (!check && !tooDeep && (**known)->Checked)
            FollowChecked(***known);
        if (parent && !tooDeep)
            TakeShorterPath(*search, *known, *parent);
        return {std::nullopt, (*known)->get()};
    }
    if (tooDeep) {
        qCDebug(lcFilter, "dropped %s: depth limit %d", qUtf8Printable(SafeURL(address)), int(search->MaxDepthLevel));
        return {};
    }
    if (!check && OverHostLimit(*search, address)) {
        qCDebug(lcFilter, "dropped %s: per-host limit %lld", qUtf8Printable(SafeURL(address)),
                static_cast<long long>(std::max<int64_t>(1, m_crawlSettings.pagesPerDomain)));
        return {};
    }

    const std::optional<int32_t> id = search->NextURLID();
    if (!id) {
        qCDebug(lcFilter, "dropped %s: last record number reached", qUtf8Printable(SafeURL(address)));
        EndAtLastURLID();
        return {};
    }

    auto item = std::make_unique<CURLItem>();
    item->ID = *id;
    item->Parent = parent;
    item->URL = address;
    item->Name = name;
    item->DepthLevel = parent ? parent->DepthLevel + 1 : 0;
    item->State = URLState::Waiting;
    item->Checked = check;
    const URLPosition position = search->URLItems.insert(search->URLItems.end(), std::move(item));
    m_index.Appended(position);

    // A refusal (the pool is still stopping) leaves the record waiting for the next Start.
    if (m_dispatcher) {
        ShareParserWithPool();
        m_dispatcher->AddURL({(*position)->URL, (*position)->ID}, check);
    }
    m_document.SetModifiedFlag();
    return {position, position->get()};
}

void CCrawlController::FollowChecked(CURLItem& item)
{
    // One still waiting or loading is left as it is: fetching it now would ask its host twice.
    if (item.State != URLState::Done)
        return;
    qCDebug(lcFilter, "follows %s: a followed link reaches the checked record", qUtf8Printable(SafeURL(item.URL)));
    m_index.SetState(item, URLState::Waiting);
    item.Checked = false;
    if (m_dispatcher)
        m_dispatcher->AddURL({item.URL, item.ID});
    m_document.SetModifiedFlag();
}

void CCrawlController::TakeShorterPath(CQueryItem& search, URLPosition position, CURLItem& parent)
{
    CURLItem& item = **position;
    if (parent.DepthLevel + 1 >= item.DepthLevel || item.State == URLState::None)
        return;
    // The loaders find a record's parent among the records before it.
    if (!m_index.Precedes(parent, item)) {
        m_movesDue.emplace_back(position, &parent);
        if (!m_addingLinks)
            MoveBehindNewParents(search);
        return;
    }
    item.Parent = &parent;
    item.DepthLevel = parent.DepthLevel + 1;
    // A page that had a body has had its links judged at the old level. One without a body (an
    // error, not text) had none to judge.
    if (item.State == URLState::Done && item.Length > 0) {
        m_index.SetState(item, URLState::Waiting);
        // Refused while the pool stops: the next Start queues it.
        if (m_dispatcher)
            m_dispatcher->AddURL({item.URL, item.ID});
    }
    m_document.SetModifiedFlag();
    Announce(Hint::ItemChanged, position);
}

void CCrawlController::MoveBehindNewParents(CQueryItem& search)
{
    // The news gathered names records by their place, which is about to change.
    if (!m_movesDue.empty())
        TellViews();
    std::vector<std::pair<URLPosition, CURLItem*>> moves;
    moves.swap(m_movesDue);
    for (const auto& [position, parent] : moves) {
        CURLItem& item = **position;
        // Its children name its ID and must stay after it: such a record keeps its path.
        if (parent->DepthLevel + 1 >= item.DepthLevel || HasChildren(search, position))
            continue;
        const std::optional<int32_t> id = search.NextURLID();
        if (!id)
            continue;
        const int32_t oldID = item.ID;
        search.Links.Renumber(oldID, *id);
        item.ID = *id;
        search.URLItems.splice(search.URLItems.end(), search.URLItems, position);
        m_index.MovedToEnd(position, oldID);
        // Its fetch may be queued or running under the old ID, or under one it had before that.
        for (auto& [before, now] : m_movedIDs) {
            if (now == oldID)
                now = *id;
        }
        m_movedIDs[oldID] = *id;
        TakeShorterPath(search, position, *parent);
    }
}

bool CCrawlController::HasChildren(const CQueryItem& search, URLPosition position) const
{
    // Children stand after their parent; rare enough (a new parent behind its record) to walk.
    const CURLItem* item = position->get();
    const CQueryItem::URLList::const_iterator after = std::next(position);
    return std::any_of(after, search.URLItems.cend(), [item](const auto& other) { return other->Parent == item; });
}

bool CCrawlController::IsCrawling() const
{
    return m_dispatcher && m_dispatcher->PendingCount() > 0;
}

bool CCrawlController::IsPaused() const
{
    return m_dispatcher && m_dispatcher->IsPaused();
}

bool CCrawlController::IsStopping() const
{
    return m_dispatcher && m_dispatcher->IsStopping();
}

void CCrawlController::OnStart()
{
    if (m_poolStale && !IsCrawling())
        RebuildPool();
    // Never a crawl without the filter of the lists: a build still running is waited for.
    m_filterBuild.Finish(m_parser);
    const CPageParser::Configuration configuration = m_parser.GetConfiguration();
    m_parser.Configure(configuration.IncludeText, configuration.SkipText, configuration.ExcludeText,
                       CPageParser::CrawlMask | (m_crawlSettings.checkResources ? CPageParser::MaskResources : 0),
                       m_crawlSettings.fetch.allowHttps);
    ShareParserWithPool();

    CQueryItem* search = m_document.GetActiveSearch();
    if (!search)
        return;
    // Records may have been edited between crawls, which no hint tells.
    m_index.Rebuild(search);
    // No fetch is on its way under an ID a record had before it moved.
    if (!IsCrawling())
        m_movedIDs.clear();
    if (search->URLItems.empty()) {
        if (const auto position = AddURLRecord(search->URL, std::string(), nullptr))
            Announce(Hint::ItemsAppended, *position);
    } else if (m_dispatcher) {
        for (const auto& item : search->URLItems) {
            if (item->State == URLState::Waiting || (item->State == URLState::Done && item->Code != URLCode::Ok))
                m_dispatcher->AddURL({item->URL, item->ID}, item->Checked);
        }
    }
    m_document.SetModifiedFlag();
}

void CCrawlController::OnPause()
{
    if (!m_dispatcher)
        return;
    m_dispatcher->SetPaused(!m_dispatcher->IsPaused());
    m_clock.SetHold(CrawlClock::Hold::Paused, m_dispatcher->IsPaused());
    m_host.ShowIdleMessage();
}

void CCrawlController::OnStop()
{
    if (!m_dispatcher)
        return;
    m_dispatcher->Stop();
    m_clock.SetHold(CrawlClock::Hold::Paused, m_dispatcher->IsPaused()); // Stop ends a pause
    m_stopped = true;
    m_host.ShowIdleMessage();
}

void CCrawlController::OnMessage(int message, CHttpDownloader* downloader)
{
    switch (message) {
    case WM_CRAWL_STARTED:
        OnCrawlStarted();
        break;
    case WM_CRAWL_FINISHED:
        OnCrawlFinished();
        break;
    case WM_DOWNLOAD_BEGIN:
        // Posted with no downloader; sent with one when the fetch waits for the limit check.
        ApplyBegunFetches();
        if (downloader)
            OnDownloadBegin(downloader->Target());
        break;
    case WM_DOWNLOAD_DONE:
        // Its begin may still wait behind it: the record shows as loading first.
        ApplyBegunFetches();
        if (downloader)
            OnDownloadDone(*downloader);
        break;
    default:
        break;
    }
}

void CCrawlController::OnCrawlStarted()
{
    m_announcements.SetGathering(m_host.ViewUpdatePeriod() > std::chrono::milliseconds(0));
    m_pagesLimitAnswer = LimitAnswer::NotAsked;
    m_kbytesLimitAnswer = LimitAnswer::NotAsked;
    m_lastURLIDReached = false;
    m_crawlStartTime = std::time(nullptr);
    m_clock.Start();
    m_clock.SetHold(CrawlClock::Hold::Paused, IsPaused());
    m_crawlDone = 0;
    m_crawlChecked = 0;
    m_crawlFailed = 0;
    m_crawlReceived = 0;
    m_crawlDecoded = 0;
    m_lastOutcome.reset();
    m_stopped = false;
    if (CQueryItem* search = m_document.GetActiveSearch())
        search->StartTime = m_crawlStartTime;
    m_host.StartTimer(CrawlTimer::Elapsed, std::chrono::milliseconds(1000));
    m_host.StartTimer(CrawlTimer::Animation, std::chrono::milliseconds(400));
    m_host.StartAnimation();
    RestartAutoSave();
    m_host.ShowIdleMessage();
    // A search started again may be over a limit already: its first fetch asks.
    if (CQueryItem* search = IndexedSearch())
        UpdateBeginsNeedAnswer(*search);
}

void CCrawlController::OnCrawlFinished()
{
    TellViews();
    m_announcements.SetGathering(false);
    m_host.StopTimer(CrawlTimer::Elapsed);
    m_clock.Stop();
    // The search keeps the working time as EndTime - StartTime: time held moves StartTime on.
    if (CQueryItem* search = m_document.GetActiveSearch()) {
        search->EndTime = std::time(nullptr);
        search->StartTime = search->EndTime - std::time_t(ElapsedSeconds());
        m_lastOutcome = CrawlOutcome::Of(*search);
        m_lastOutcomeSearch = search;
    }
    m_host.StopTimer(CrawlTimer::Animation);
    m_host.StopAnimation();
    m_host.StopTimer(CrawlTimer::AutoSave);
    m_host.ShowIdleMessage();
    m_host.RunIdleUpdate();
    if (m_lastOutcome && m_lastOutcomeSearch && !m_shuttingDown)
        m_host.CrawlEnded(*m_lastOutcomeSearch, *m_lastOutcome, ElapsedSeconds());
    // A crawl that could not even begin says why, rather than ending as if it had nothing to do;
    // one that was stopped, or ends with the program, asks nothing more.
    m_startFailureTold = m_lastOutcome && m_lastOutcome->failedStart && !m_stopped && !m_shuttingDown;
    if (m_startFailureTold)
        m_prompter.Ask(m_lastOutcome->StartFailureText(m_crawlSettings.fetch.allowHttps), Caption, PromptButtons::Ok,
                       PromptIcon::Warning);
}

void CCrawlController::ApplyBegunFetches()
{
    // One at a time: a limit question runs the message loop, whose handlers go on with the rest.
    while (m_beginNotices) {
        const std::optional<RecordURL> begun = m_beginNotices->TakeFirst();
        if (!begun)
            break;
        OnDownloadBegin(*begun);
    }
}

void CCrawlController::OnDownloadBegin(const RecordURL& fetched)
{
    CQueryItem* search = IndexedSearch();
    if (!search)
        return;
    const auto position = FetchedRecord(fetched);
    if (!position)
        return;
    m_index.SetState(***position, URLState::Loading);
    Announce(Hint::ItemChanged, *position);
    CheckLimits(*search);
}

void CCrawlController::EndAtLastURLID()
{
    // Once per crawl, noted before the message shows: the reports handled while it is open find
    // the same full search.
    if (m_lastURLIDReached)
        return;
    m_lastURLIDReached = true;
    m_host.SendCommand(Command::Stop);
    char text[256];
    std::snprintf(text, sizeof text, LastURLIDText, static_cast<long long>(CQueryItem::LastURLID));
    m_prompter.Ask(text, Caption, PromptButtons::Ok, PromptIcon::Warning);
}

void CCrawlController::CheckLimits(CQueryItem& search)
{
    // An open question runs the message loop: the reports handled meanwhile ask nothing more.
    if (!IsCrawling() || m_askingLimit)
        return;
    if (PagesLimitDue(search))
        AskLimit(PagesLimitText, search.MaxPages, m_index.PagesVisited(), m_pagesLimitAnswer);
    // Checked again here: a No to the pages question suppresses this one.
    if (KBytesLimitDue(search))
        AskLimit(KBytesLimitText, search.MaxKBytes, m_index.DownloadedBytes() / 1024, m_kbytesLimitAnswer);
    UpdateBeginsNeedAnswer(search);
}

bool CCrawlController::PagesLimitDue(const CQueryItem& search) const
{
    return search.MaxPages > 0 && m_index.PagesVisited() >= search.MaxPages &&
           m_pagesLimitAnswer == LimitAnswer::NotAsked && m_kbytesLimitAnswer != LimitAnswer::Stop;
}

bool CCrawlController::KBytesLimitDue(const CQueryItem& search) const
{
    return search.MaxKBytes > 0 && m_index.DownloadedBytes() / 1024 >= search.MaxKBytes &&
           m_kbytesLimitAnswer == LimitAnswer::NotAsked && m_pagesLimitAnswer != LimitAnswer::Stop;
}

void CCrawlController::UpdateBeginsNeedAnswer(const CQueryItem& search)
{
    // The fetch that makes the question come waits for the answer, so a No stops it before it
    // connects. Counts only grow during a crawl, so once due the flag stays until the answer.
    if (m_beginNotices)
        m_beginNotices->SetAnswerNeeded(PagesLimitDue(search) || KBytesLimitDue(search));
}

void CCrawlController::AskLimit(const char* format, int64_t limit, int64_t value, LimitAnswer& answer)
{
    char text[320];
    std::snprintf(text, sizeof text, format, static_cast<long long>(limit), static_cast<long long>(value));
    // Noted as asked before it shows, so that it comes once per crawl whatever the loop handles
    // while it is open.
    answer = LimitAnswer::Open;
    m_askingLimit = true;
    // The pool pauses while the question is open; the reporting downloader waits for the answer.
    // Pause and resume follow the state rather than toggle it, so a crawl the user had paused
    // stays paused after Yes.
    const bool pausedHere = !IsPaused();
    if (pausedHere)
        m_host.SendCommand(Command::Pause);
    // The time the question waits is not the crawl's, also where the pause was refused.
    m_clock.SetHold(CrawlClock::Hold::Question, true);
    const PromptAnswer reply = m_prompter.Ask(text, Caption, PromptButtons::YesNo, PromptIcon::None);
    m_clock.SetHold(CrawlClock::Hold::Question, false);
    m_askingLimit = false;
    answer = reply == PromptAnswer::No ? LimitAnswer::Stop : LimitAnswer::Continue;
    if (reply == PromptAnswer::No)
        m_host.SendCommand(Command::Stop);
    else if (pausedHere && IsPaused())
        m_host.SendCommand(Command::Pause);
}

void CCrawlController::OnDownloadDone(CHttpDownloader& downloader)
{
    // Counted whatever becomes of the record: the bytes came all the same.
    m_crawlReceived += downloader.ReceivedBytes();
    m_crawlDecoded += downloader.DecodedBytes();
    CQueryItem* search = IndexedSearch();
    if (!search)
        return;
    const auto found = FetchedRecord(downloader.Target());
    if (!found)
        return; // its record is gone, or stands for another URL now
    const URLPosition position = *found;
    CURLItem& item = **position;

    // Parsed by the downloader; links resolve against the address the page finally came from.
    CPageResult& result = downloader.Page();
    m_index.SetState(item, URLState::Done);
    m_index.SetLength(item, downloader.Length());
    item.Code = downloader.ErrorCode();
    item.Status = downloader.StatusCode();
    item.Redirect = downloader.FirstRedirect();
    item.FinalURL = downloader.FinalURL() == downloader.URL() ? std::string() : downloader.FinalURL();
    item.ContentType = downloader.ContentType();
    item.ResponseMs = downloader.ResponseMs();
    item.Fetched = downloader.Fetched();
    item.Title = std::move(result.Title);
    item.Keywords = std::move(result.Keywords);
    item.Description = std::move(result.Description);
    CutToRecordText(item.Title);
    CutToRecordText(item.Keywords);
    CutToRecordText(item.Description);
    CutToRecordText(item.FinalURL);
    CutToRecordText(item.ContentType);
    ++(item.Checked ? m_crawlChecked : m_crawlDone);
    if (RecordStatusText::HasFailed(item))
        ++m_crawlFailed;
    UpdateBeginsNeedAnswer(*search);

    if (!m_announcements.Gathering())
        m_host.RedrawURLList();
    Announce(Hint::ItemChanged, position);

    m_addingLinks = true;
    const std::optional<URLPosition> first = AddPageLinks(*search, item, result);
    m_addingLinks = false;
    if (first)
        Announce(Hint::ItemsAppended, *first);
    // After the hint: a record moved to the end must not be in the appended range the views add.
    MoveBehindNewParents(*search);

    if (downloader.ErrorCode() == URLCode::OfflineCancelled)
        m_host.SendCommand(Command::Stop);
}

std::optional<URLPosition> CCrawlController::AddPageLinks(CQueryItem& search, CURLItem& page, const CPageResult& result)
{
    // Case-sensitive: an address written HTTP:// is dropped here.
    const auto fetchable = [this](const std::string& url) {
        return url.starts_with("http:") || (m_crawlSettings.fetch.allowHttps && url.starts_with("https:"));
    };
    std::optional<URLPosition> first;
    // Every link to a record of the search is kept, also when the record was there before.
    search.Links.StartPage(page.ID);
    const auto add = [&](const std::string& url, const std::string& name, bool check) {
        const LinkTarget target = AddLinkRecord(url, name, &page, check);
        if (target.added && !first)
            first = target.added;
        if (target.record)
            search.Links.Add(page.ID, target.record->ID, name);
    };
    // Following every link, today's rule, asks nothing of the host.
    const bool sitesApart = m_crawlSettings.outsideLinks != OutsideLinks::Follow;
    for (const CPageLink& link : result.Links) {
        if (!fetchable(link.URL)) {
            qCDebug(lcFilter, "dropped %s: scheme not fetched", qUtf8Printable(SafeURL(link.URL)));
            continue;
        }
        const bool outside = sitesApart && IsOtherSite(link.URL, search.URL);
        if (outside && m_crawlSettings.outsideLinks == OutsideLinks::Skip) {
            qCDebug(lcFilter, "dropped %s: other site, links to other sites skipped",
                    qUtf8Printable(SafeURL(link.URL)));
            continue;
        }
        add(link.URL, link.Text, outside);
    }
    for (const std::string& url : result.Resources) {
        if (!fetchable(url) || (m_crawlSettings.outsideLinks == OutsideLinks::Skip && IsOtherSite(url, search.URL))) {
            qCDebug(lcFilter, "dropped resource %s: %s", qUtf8Printable(SafeURL(url)),
                    fetchable(url) ? "other site, links to other sites skipped" : "scheme not fetched");
            continue;
        }
        add(url, std::string(), true);
    }
    return first;
}

bool CCrawlController::OnTimer(int timerId)
{
    switch (timerId) {
    case CrawlTimer::Elapsed:
        m_host.ShowElapsedTime(ElapsedSeconds());
        return true;
    case CrawlTimer::Animation:
        m_host.ShowNextAnimationFrame();
        return true;
    case CrawlTimer::AutoSave:
        m_host.SendCommand(Command::SaveAll);
        return true;
    case CrawlTimer::ViewUpdate:
        TellViews();
        return true;
    default:
        return false;
    }
}

bool CCrawlController::HasCommand(Command id) const
{
    return id == Command::Start || id == Command::Pause || id == Command::Stop;
}

void CCrawlController::OnCommand(Command id)
{
    switch (id) {
    case Command::Start:
        OnStart();
        break;
    case Command::Pause:
        OnPause();
        break;
    case Command::Stop:
        OnStop();
        break;
    default:
        break;
    }
}

bool CCrawlController::OnUpdateCommand(CommandState& state)
{
    if (!HasCommand(state.id))
        return false;
    return CommandStates::FrameState(state, Status(), m_document.GetActiveSearch());
}

void CCrawlController::OnUpdate(DocumentObserver*, Hint hint, CUpdateHint*)
{
    // Records removed, or another search active: the index no longer describes the list. The
    // hints the controller sends itself need nothing.
    if (hint == Hint::ResultsCleared || hint == Hint::ActiveSearchChanged || hint == Hint::ListRebuild) {
        m_index.Invalidate();
        m_announcements.Drop();
        m_counted = {};
    }
}

void CCrawlController::Shutdown()
{
    // The program is ending: nobody is left to read why the crawl ended.
    m_shuttingDown = true;
    if (m_dispatcher)
        m_dispatcher->Shutdown();
}

CrawlProgress CCrawlController::Progress() const
{
    CrawlProgress progress;
    progress.waiting = m_dispatcher ? m_dispatcher->PendingCount() : 0;
    progress.done = m_crawlDone;
    progress.checked = m_crawlChecked;
    progress.failed = m_crawlFailed;
    progress.receivedBytes = m_crawlReceived;
    progress.decodedBytes = m_crawlDecoded;
    const int64_t seconds = ElapsedSeconds();
    if (m_crawlStartTime != 0 && m_crawlDone > 0)
        progress.pagesPerSecond = double(m_crawlDone) / double(std::max<int64_t>(1, seconds));
    return progress;
}

int32_t CCrawlController::PagesVisited()
{
    return IndexedSearch() ? m_index.PagesVisited() : 0;
}

int64_t CCrawlController::DownloadedBytes()
{
    return IndexedSearch() ? m_index.DownloadedBytes() : 0;
}

bool CCrawlController::HasURLIndex() const
{
    return m_index.Describes(m_document.GetActiveSearch());
}

CCrawlController::SearchTotals CCrawlController::Totals()
{
    const CQueryItem* search = m_document.GetActiveSearch();
    if (!search)
        return {};
    if (m_index.Describes(search))
        return {int64_t(search->URLItems.size()), m_index.PagesVisited(), m_index.Checked(),
                m_index.DownloadedBytes() / 1024};
    if (m_counted.search != search || m_counted.size != search->URLItems.size())
        m_counted = {search, search->URLItems.size(), search->Counts()};
    const RecordCounts& counts = m_counted.counts;
    return {counts.records, counts.visited, counts.checked, counts.bytes / 1024};
}

void CCrawlController::Announce(Hint hint, URLPosition position)
{
    if (m_announcements.Add(hint, position))
        m_host.StartTimer(CrawlTimer::ViewUpdate, m_host.ViewUpdatePeriod());
}

void CCrawlController::TellViews()
{
    if (!m_announcements.Gathering())
        return;
    m_host.StopTimer(CrawlTimer::ViewUpdate);
    m_announcements.Tell();
    m_host.RedrawURLList();
}
