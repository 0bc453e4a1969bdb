// The crawl soak: crawls a local site with many workers while pausing, resuming, stopping,
// saving and restarting at random moments, starts again until nothing is left, and then checks
// that every page of the site was recorded exactly once and that the saved files hold exactly
// the records in memory.
//
//   CrawlSoak run DATA_DIR START_URL DEPTH URLS_FILE [WORKERS [SEED [ACTIONS]]]
//   CrawlSoak check DATA_DIR URLS_FILE
//
// URLS_FILE lists the site's pages, one URL a line. "check" only checks what DATA_DIR holds (a
// search named "soak"), for crawls made by brenvale-cli. Exit status 0 when every check passed.

#include "engine/CCrawlController.h"
#include "engine/HeadlessCrawlHost.h"
#include "platform/CommandIds.h"
#include "platform/HeadlessMessageLoop.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "records/URLText.h"
#include "store/CBrenvaleDoc.h"
#include "store/StorageFormat.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr const char* SearchName = "soak";

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

CQueryItem* FindSoakSearch(CBrenvaleDoc& document)
{
    for (const auto& search : document.GetSearchList()) {
        if (search->Name == SearchName)
            return search.get();
    }
    return nullptr;
}

// Every expected page exactly once, done with URLCode::Ok; nothing else but a few pages of the second
// host name; no URL twice. Returns the number of failures, each printed.
int CheckRecords(const CQueryItem& search, const std::vector<std::string>& expected, int pagesPerHost)
{
    int failures = 0;
    auto fail = [&failures](const std::string& text) {
        if (++failures <= 20)
            std::fprintf(stderr, "FAIL: %s\n", text.c_str());
    };
    std::map<std::string, int> seen; // lower-cased URL -> records
    std::map<std::string, int> hosts;
    for (const auto& item : search.URLItems) {
        if (++seen[LowerCase(item->URL)] > 1)
            fail("recorded twice: " + item->URL);
        if (item->State != URLState::Done || item->Code != URLCode::Ok)
            fail("not done: " + item->URL + " state " + std::to_string(int32_t(item->State)) + " code " +
                 std::to_string(int32_t(item->Code)));
        ++hosts[GetHostPrefix(item->URL)];
    }
    std::set<std::string> wanted;
    for (const std::string& url : expected) {
        wanted.insert(LowerCase(url));
        if (!seen.contains(LowerCase(url)))
            fail("never recorded: " + url);
    }
    const std::string mainHost = GetHostPrefix(expected.front());
    for (const auto& [host, count] : hosts) {
        if (host != mainHost && count > pagesPerHost)
            fail(host + " has " + std::to_string(count) + " records, more than " + std::to_string(pagesPerHost));
    }
    for (const auto& [url, count] : seen) {
        if (!wanted.contains(url) && GetHostPrefix(url) == LowerCase(mainHost))
            fail("not a page of the site: " + url);
    }
    std::printf("%zu records, %zu pages expected, %d failures\n", search.URLItems.size(), expected.size(), failures);
    return failures;
}

// The records as text, field by field, to compare memory with the saved files.
std::vector<std::string> Fingerprint(const CQueryItem& search)
{
    std::vector<std::string> rows;
    for (const auto& item : search.URLItems) {
        rows.push_back(std::to_string(item->ID) + ";" + std::to_string(item->ParentID()) + ";" + item->URL + ";" +
                       item->Name + ";" + item->Title + ";" + item->Keywords + ";" + item->Description + ";" +
                       std::to_string(item->DepthLevel) + ";" + std::to_string(item->Length) + ";" +
                       std::to_string(int32_t(item->Code)) + ";" + std::to_string(int32_t(item->State)));
    }
    return rows;
}

// One program session: document, loop, host and controller over the data folder.
struct Session {
    Session(const std::string& dataDir, SettingsStore& settings, ScriptedPrompter& prompter)
        : document(prompter, settings, dataDir)
    {
        document.OnNewDocument();
        document.OnOpenDocument(dataDir + StorageFormat::SearchListName);
        document.SetActiveSearch(FindSoakSearch(document));
        controller = std::make_unique<CCrawlController>(document, host, prompter, settings, ListFilePaths::In(dataDir));
        host.Attach(*controller);
        controller->SetUp(loop);
    }
    ~Session() { controller.reset(); }

    // Handles messages for up to duration; true when a crawl finished meanwhile.
    bool PumpFor(std::chrono::milliseconds duration)
    {
        const int finished = host.MessageCount(WM_CRAWL_FINISHED);
        const auto end = Clock::now() + duration;
        while (Clock::now() < end && host.MessageCount(WM_CRAWL_FINISHED) == finished)
            loop.Pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
        return host.MessageCount(WM_CRAWL_FINISHED) != finished;
    }
    void WaitForFinish()
    {
        while (controller->IsCrawling())
            PumpFor(std::chrono::milliseconds(100));
        PumpFor(std::chrono::milliseconds(1)); // the last WM_CRAWL_FINISHED may still wait
    }

    CBrenvaleDoc document;
    HeadlessMessageLoop loop;
    HeadlessCrawlHost host{loop, document};
    std::unique_ptr<CCrawlController> controller;
};

int Run(const std::string& dataDir, const std::string& startURL, int depth, const std::vector<std::string>& expected,
        int workers, unsigned seed, int actions)
{
    SettingsStore settings(QString::fromStdString(dataDir + "soak.conf"));
    settings.Set(Settings::NumThreads, workers);
    settings.Set(Settings::AutoSaveEnabled, 0); // saves come at random moments instead
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    {
        CBrenvaleDoc document(prompter, settings, dataDir);
        document.OnNewDocument();
        document.AddSearch({SearchName, startURL, depth, 0, 0});
        if (!document.DoFileSave())
            return 1;
    }

    std::mt19937 random(seed);
    auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    int pauses = 0, stops = 0, saves = 0, restarts = 0, starts = 0;
    const auto began = Clock::now();
    auto session = std::make_unique<Session>(dataDir, settings, prompter);

    for (int action = 0; action < actions; ++action) {
        if (!session->controller->IsCrawling()) {
            ++starts;
            session->host.Execute(Command::Start);
            if (!session->controller->IsCrawling())
                break; // nothing left to fetch
        }
        if (session->PumpFor(std::chrono::milliseconds(20 + random() % 400)))
            continue;
        if (chance(40)) {
            pauses += session->host.Execute(Command::Pause);
        } else if (chance(25)) {
            stops += session->host.Execute(Command::Stop);
            session->WaitForFinish();
            if (chance(40)) {
                // The program ends and starts again from its files.
                if (!session->document.DoFileSave())
                    return 1;
                session.reset();
                session = std::make_unique<Session>(dataDir, settings, prompter);
                ++restarts;
            }
        } else if (chance(30)) {
            saves += session->host.Execute(Command::SaveAll);
        } else if (chance(10)) {
            // Saved in the middle of a crawl, then gone: what came after the save is lost, and the
            // pages that were loading read back as cancelled.
            if (!session->document.DoFileSave())
                return 1;
            session.reset();
            session = std::make_unique<Session>(dataDir, settings, prompter);
            ++restarts;
        }
    }
    // Then the crawl runs on undisturbed, started again until nothing is left.
    if (session->controller->IsPaused())
        session->host.Execute(Command::Pause);
    for (;;) {
        session->WaitForFinish();
        ++starts;
        session->host.Execute(Command::Start);
        if (!session->controller->IsCrawling())
            break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("%d workers, %.1f s: %d starts, %d pauses or resumes, %d stops, %d saves, %d restarts\n", workers,
                seconds, starts, pauses, stops, saves, restarts);

    const CQueryItem* search = session->document.GetActiveSearch();
    int failures = CheckRecords(*search, expected, session->controller->AppliedSettings().pagesPerDomain);
    const std::vector<std::string> inMemory = Fingerprint(*search);
    if (!session->document.DoFileSave())
        return 1;
    session.reset();

    CBrenvaleDoc reread(prompter, settings, dataDir);
    reread.OnNewDocument();
    reread.OnOpenDocument(dataDir + StorageFormat::SearchListName);
    const CQueryItem* saved = FindSoakSearch(reread);
    if (!saved || Fingerprint(*saved) != inMemory) {
        std::fprintf(stderr, "FAIL: the saved records differ from those in memory\n");
        ++failures;
    } else {
        std::printf("saved and read back: %zu records, identical\n", inMemory.size());
    }
    return failures == 0 ? 0 : 1;
}

int Check(const std::string& dataDir, const std::vector<std::string>& expected)
{
    SettingsStore settings(QString::fromStdString(dataDir + "soak.conf"));
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    CBrenvaleDoc document(prompter, settings, dataDir);
    document.OnNewDocument();
    document.OnOpenDocument(dataDir + StorageFormat::SearchListName);
    const CQueryItem* search = FindSoakSearch(document);
    if (!search) {
        std::fprintf(stderr, "FAIL: no search named \"%s\"\n", SearchName);
        return 1;
    }
    return CheckRecords(*search, expected, settings.Get(Settings::NumPages)) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 5 && args[0] == "run") {
        std::string dataDir = args[1];
        if (!dataDir.ends_with('/'))
            dataDir += '/';
        const int workers = args.size() > 5 ? std::stoi(args[5]) : 50;
        const unsigned seed = args.size() > 6 ? unsigned(std::stoul(args[6])) : std::random_device{}();
        const int actions = args.size() > 7 ? std::stoi(args[7]) : 80;
        std::printf("seed %u\n", seed);
        return Run(dataDir, args[2], std::stoi(args[3]), ReadLines(args[4]), workers, seed, actions);
    }
    if (args.size() == 3 && args[0] == "check") {
        std::string dataDir = args[1];
        if (!dataDir.ends_with('/'))
            dataDir += '/';
        return Check(dataDir, ReadLines(args[2]));
    }
    std::fprintf(stderr, "usage: CrawlSoak run DATA_DIR START_URL DEPTH URLS_FILE [WORKERS [SEED [ACTIONS]]]\n"
                         "       CrawlSoak check DATA_DIR URLS_FILE\n");
    return 2;
}
