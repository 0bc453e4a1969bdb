/*
 * Runs one stored search as a crawl without a window, from the arguments to the exit status.
 * ReadOptions turns the arguments into settings for this run, which are laid over the stored ones
 * when the controller is set up. RunCrawlCommand then starts the crawl and drives a message loop
 * until the finish message arrives, sending Stop once if a signal came first. Progress and the
 * summary go to stderr, the document is saved, and only then is the exit status chosen. The signal
 * watcher and the host's observers work on locals of RunCrawlCommand, which they reach by
 * reference.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "cli/InterruptWatcher.h"
#include "engine/CCrawlController.h"
#include "engine/CMultiHttpThread.h"
#include "engine/CommandStates.h"
#include "engine/HeadlessCrawlHost.h"
#include "platform/CommandIds.h"
#include "platform/DisplayText.h"
#include "platform/FileFunctions.h"
#include "platform/HeadlessMessageLoop.h"
#include "platform/Settings.h"
#include "records/CrawlOutcome.h"
#include "store/CBrenvaleDoc.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace
{

// Exit status after Ctrl-C, SIGTERM or SIGHUP, as shells report a command ended by that signal.
constexpr int InterruptedExitBase = 128;
// Exit status with --fail-on-broken when a record ended broken or without an answer.
constexpr int BrokenExit = 4;
// Without a terminal a plain progress line goes out this often, in seconds, unless
// BRENVALE_PROGRESS_INTERVAL names another period within the bounds.
constexpr int64_t PlainProgressEvery = 5;
// Must stay at least 1, because the elapsed seconds are taken modulo the period.
constexpr int64_t PlainProgressLeast = 1;
constexpr int64_t PlainProgressMost = 3600;

// What ReadOptions gathers for RunCrawlCommand. The initial values stand for options that were not
// given.
struct CrawlOptions {
    QString search;
    CrawlRunOptions run; // over the crawl's settings, for this run
    // No stops the crawl at its limit and Yes lets it go on, as --on-limit's stop and continue do.
    PromptAnswer onLimit = PromptAnswer::No;
    bool force = false;
    bool failOnBroken = false;
};

// "on" or "off" for a switch option; false when it is neither.
bool ReadSwitch(const QCommandLineParser& parser, const QCommandLineOption& option, std::optional<bool>& value)
{
    // An option that was not given is no error and leaves value untouched, so the stored setting
    // can stay in force.
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    if (text != QLatin1String("on") && text != QLatin1String("off"))
        return false;
    value = text == QLatin1String("on");
    return true;
}

// Fills options from the arguments. A returned number is the status to exit with at once, after a
// usage error or when the parser has nothing left for the command to do; nullopt means the crawl
// may go on. After an error options may be half filled, and the caller does not use them.
std::optional<int> ReadOptions(const QStringList& args, CrawlOptions& options)
{
    QCommandLineParser parser;
    // The statuses named here are those RunCrawlCommand returns: 4 is BrokenExit, and 130, 143 and
    // 129 are InterruptedExitBase plus the signal numbers 2, 15 and 1. The text and the constants
    // have to be changed together.
    parser.setApplicationDescription(
        QStringLiteral("Runs a stored search as Start does (a new search fetches its start URL, a stopped one its "
                       "waiting and failed records), waits until the crawl ends and saves. The summary on stderr "
                       "counts the pages, broken links and pages without an answer. Exit status: 0 when the crawl "
                       "ran; 1 when the start URL itself failed (the reason on stderr) or the search could not be "
                       "run or saved; 4 with --fail-on-broken when any record ended broken or without an answer. "
                       "Ctrl-C, SIGTERM and SIGHUP stop the crawl, wait for the running fetches, save and exit "
                       "with 130, 143 and 129."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"),
                                 QStringLiteral("The search to run: its name, or #N for its position from 0."));
    const QCommandLineOption threads(QStringLiteral("threads"),
                                     QStringLiteral("Download workers for this run (default: the setting, 8)."),
                                     QStringLiteral("N"));
    const QCommandLineOption pages(QStringLiteral("pages-per-host"),
                                   QStringLiteral("Pages followed per site other than the start URL's, for this "
                                                  "run; the start URL's site is not limited by it (default: the "
                                                  "setting, %1).")
                                       .arg(Settings::NumPages.defaultValue),
                                   QStringLiteral("N"));
    const QCommandLineOption outside(QStringLiteral("outside"),
                                     QStringLiteral("Links to other sites than the start URL's (a leading www. "
                                                    "aside), for this run: follow them up to --pages-per-host pages "
                                                    "a site, check them only (one request each, never parsed), or "
                                                    "skip them (default: the setting \"Links to other sites\", "
                                                    "follow)."),
                                     QStringLiteral("follow|check|skip"));
    const QCommandLineOption onLimit(QStringLiteral("on-limit"),
                                     QStringLiteral("The answer when the search's page or kilobyte limit is reached: "
                                                    "stop or continue (default: stop)."),
                                     QStringLiteral("stop|continue"), QStringLiteral("stop"));
    const QCommandLineOption https(QStringLiteral("https"),
                                   QStringLiteral("Fetch https pages and follow https links in this run (default: "
                                                  "the setting \"Fetch https pages\", off)."));
    const QCommandLineOption caFile(QStringLiteral("ca-file"),
                                    QStringLiteral("Verify https servers with the certificate authorities in "
                                                   "FILE (PEM), such as an intranet's own, in this run (default: "
                                                   "the setting \"Trusted certificates file\", else "
                                                   "SSL_CERT_FILE, else the system's)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Run and save even when not every stored search or result could "
                                                  "be read (the files are kept aside first)."));
    const QCommandLineOption robots(QStringLiteral("robots"),
                                    QStringLiteral("Read each host's robots.txt first and fetch only what it allows: "
                                                   "on or off (default: the setting, off)."),
                                    QStringLiteral("on|off"));
    const QCommandLineOption hostDelay(QStringLiteral("host-delay"),
                                       QStringLiteral("The least time between two requests to one host, in "
                                                      "milliseconds, 0 to 60000 (default: the setting, 0)."),
                                       QStringLiteral("MS"));
    const QCommandLineOption retryAfter(QStringLiteral("retry-after"),
                                        QStringLiteral("On 429 or 503 with Retry-After, wait that long (at most 10 "
                                                       "minutes) and fetch the page once more: on or off (default: "
                                                       "the setting, off)."),
                                        QStringLiteral("on|off"));
    const QCommandLineOption identify(QStringLiteral("identify"),
                                      QStringLiteral("Send \"Brenvale/VERSION (+info)\" as the user agent instead of "
                                                     "a browser's: on or off (default: the setting, off)."),
                                      QStringLiteral("on|off"));
    const QCommandLineOption agentInfo(QStringLiteral("agent-info"),
                                       QStringLiteral("The URL or text in the Brenvale user agent (default: the "
                                                      "setting)."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption compressed(QStringLiteral("compressed"),
                                        QStringLiteral("Ask servers for compressed pages (gzip, deflate, brotli, "
                                                       "zstd as libcurl decodes them), which moves fewer bytes; "
                                                       "records count the pages as decoded either way: on or off "
                                                       "(default: the setting, on)."),
                                        QStringLiteral("on|off"));
    const QCommandLineOption failOnBroken(QStringLiteral("fail-on-broken"),
                                          QStringLiteral("Exit with 4 when any record of the search ended broken "
                                                         "(4xx or 5xx) or without an answer: a link check."));
    // Declaring an option above is not enough: one left out of this list is unknown to the parser,
    // which then refuses it on the command line.
    parser.addOptions({threads, pages, outside, onLimit, https, caFile, force, robots, hostDelay, retryAfter, identify,
                       agentInfo, compressed, failOnBroken});
    if (const auto done = ParseCommandArguments(parser, args))
        return done;

    const QStringList positional = parser.positionalArguments();
    // The command's own name comes first among the positional arguments, so one SEARCH makes two
    // and the search is at index 1.
    if (positional.size() < 2)
        return UsageError(QStringLiteral("crawl needs the name of a search"));
    if (positional.size() > 2)
        return UsageError(QStringLiteral("crawl takes one search, not '%1'").arg(positional[2]));
    options.search = positional[1];
    options.force = parser.isSet(force);
    options.failOnBroken = parser.isSet(failOnBroken);

    CrawlRunOptions& run = options.run;
    // Shared by the number checks below; each toInt sets it anew before it is read.
    bool ok = true;
    if (parser.isSet(threads)) {
        // The value is stored first and checked after. A bad one does not reach the crawl, because
        // the usage error ends the command: for "abc" toInt clears ok, while 0 and 101 fail the
        // range.
        run.poolSize = parser.value(threads).toInt(&ok);
        if (!ok || *run.poolSize < 1 || *run.poolSize > 100)
            return UsageError(QStringLiteral("--threads takes a number from 1 to 100"));
    }
    if (parser.isSet(pages)) {
        // There is no upper bound but int's own; a number beyond it makes toInt clear ok.
        run.pagesPerDomain = parser.value(pages).toInt(&ok);
        if (!ok || *run.pagesPerDomain < 1)
            return UsageError(QStringLiteral("--pages-per-host takes a number of at least 1"));
    }
    if (parser.isSet(outside)) {
        const QString rule = parser.value(outside);
        if (rule == QLatin1String("follow"))
            run.outsideLinks = OutsideLinks::Follow;
        else if (rule == QLatin1String("check"))
            run.outsideLinks = OutsideLinks::Check;
        else if (rule == QLatin1String("skip"))
            run.outsideLinks = OutsideLinks::Skip;
        else
            return UsageError(QStringLiteral("--outside takes follow, check or skip, not '%1'").arg(rule));
    }
    run.https = parser.isSet(https);
    if (parser.isSet(caFile)) {
        const QString file = parser.value(caFile);
        // Checked before the crawl starts, so that a wrong path ends the command at once. A
        // directory can be readable too, hence the second test.
        if (!QFileInfo(file).isReadable() || !QFileInfo(file).isFile())
            return UsageError(QStringLiteral("--ca-file: cannot read '%1'").arg(file));
        // Gives the path in the bytes the file system uses, as QString holds it in UTF-16.
        run.caFile = QFile::encodeName(file).toStdString();
    }
    if (!ReadSwitch(parser, robots, run.respectRobots))
        return UsageError(QStringLiteral("--robots takes on or off"));
    if (!ReadSwitch(parser, retryAfter, run.honourRetryAfter))
        return UsageError(QStringLiteral("--retry-after takes on or off"));
    if (!ReadSwitch(parser, identify, run.identifyAsBrenvale))
        return UsageError(QStringLiteral("--identify takes on or off"));
    if (!ReadSwitch(parser, compressed, run.compressed))
        return UsageError(QStringLiteral("--compressed takes on or off"));
    if (parser.isSet(hostDelay)) {
        run.hostDelayMs = parser.value(hostDelay).toInt(&ok);
        // The bounds come from the setting, but the message and the help text spell them out as
        // figures, so a change to Settings::HostDelayMs needs both of them changed as well.
        if (!ok || *run.hostDelayMs < Settings::HostDelayMs.minimum || *run.hostDelayMs > Settings::HostDelayMs.maximum)
            return UsageError(QStringLiteral("--host-delay takes a number of milliseconds from 0 to 60000"));
    }
    if (parser.isSet(agentInfo))
        run.agentInfo = parser.value(agentInfo).toStdString();
    // Read without asking isSet: the option is declared with the default "stop", so leaving it out
    // gives that text and keeps onLimit at No.
    const QString answer = parser.value(onLimit);
    if (answer == QLatin1String("continue"))
        options.onLimit = PromptAnswer::Yes;
    else if (answer != QLatin1String("stop"))
        return UsageError(QStringLiteral("--on-limit takes stop or continue, not '%1'").arg(answer));
    return std::nullopt;
}

// Follows a count in the summary, as in "3 pages: " and then this text, so it has to read on after
// both "page" and "pages".
constexpr const char* UnverifiedText =
    "12045: the server's certificate could not be verified; if the site has its own certificate authority, "
    "name its certificate with --ca-file FILE or the setting \"Trusted certificates file\"";

// Records whose https server failed verification.
int64_t CountUnverified(const CQueryItem& search)
{
    // Goes over every record the search holds, not only those fetched in this run.
    return std::count_if(search.URLItems.begin(), search.URLItems.end(),
                         [](const auto& item) { return item->Code == URLCode::InvalidCA; });
}

// The period of the plain progress lines: a value that is no number leaves the default; one out of
// bounds is clamped, so that no period is zero.
int64_t PlainProgressPeriod()
{
    bool ok = false;
    // An unset or empty variable clears ok as well and gives the default of 5. With the bounds 1
    // and 3600, "0" becomes 1 and "9999" becomes 3600.
    const int64_t seconds = qEnvironmentVariable("BRENVALE_PROGRESS_INTERVAL").toLongLong(&ok);
    return ok ? std::clamp(seconds, PlainProgressLeast, PlainProgressMost) : PlainProgressEvery;
}

// The status bar's figures on one line, with the URLs queued or loading while a crawl runs.
std::string ProgressText(CCrawlController& controller, int64_t seconds, bool running)
{
    const CCrawlController::SearchTotals totals = controller.Totals();
    std::string text = CommandStates::PagesVisitedText(totals.visited, totals.records, totals.checked) + ", " +
                       CommandStates::DownloadedText(totals.downloadedKBytes) + ", ";
    // Dispatcher() can be null, and then the line goes without its queue figure.
    if (running && controller.Dispatcher())
        text += "Queued: " + std::to_string(controller.Dispatcher()->PendingCount()) + ", ";
    text += CommandStates::ElapsedText(seconds);
    // At the end, what the crawl moved over the network against what its pages hold.
    if (const std::string traffic = CommandStates::TrafficText(controller.Progress()); !running && !traffic.empty())
        text += ", " + traffic;
    return text;
}

// What polite crawling did, for the summary; "" when it did nothing to report.
std::string PoliteText(const CMultiHttpThread& dispatcher, const CrawlPoliteness& polite)
{
    // Each part begins with a comma because the result is appended to the line from ProgressText.
    std::string text;
    if (polite.respectRobots) {
        // Fetched once, so that the four figures printed belong to the same count.
        const RobotsCache::Counts counts = dispatcher.RobotsCounts();
        text += ", robots.txt: " + std::to_string(counts.hostsRead) + " read, " + std::to_string(counts.hostsWithout) +
                " missing, " + std::to_string(counts.hostsUnreachable) + " unreachable, " +
                std::to_string(counts.pagesRefused) + " pages refused";
    }
    if (polite.honourRetryAfter)
        text += ", Retry-After: " + std::to_string(dispatcher.RetriesAfterWait()) + " pages fetched again";
    return text;
}

} // namespace

// The order of the steps carries the logic: the watcher comes before the controller, the observers
// before Start, the summary before the save, and the exit status last. A return before the save
// leaves without calling SaveAndClose.
int RunCrawlCommand(CliContext& context, const QStringList& args)
{
    CrawlOptions options;
    if (const auto done = ReadOptions(args, options))
        return *done;

    // Declared ahead of the watcher, the host and the controller, which all refer to it. Locals
    // are destroyed in reverse order, so the loop outlives them on every return.
    HeadlessMessageLoop loop;
    std::atomic<int> interrupted{0}; // the first signal that asked to stop
    // Before the crawl's threads exist, so that they leave the signals to the watcher.
    InterruptWatcher watcher([&](int signal) {
        int none = 0;
        // Stores the signal only while the value is still 0, so the first one decides the exit
        // status: SIGINT followed by SIGTERM still gives 130. A failed exchange overwrites none,
        // which is why it is a fresh local in each call.
        interrupted.compare_exchange_strong(none, signal);
        // Only wakes the loop in RunCrawlCommand. That loop sends Stop itself, so the crawl is not
        // touched from within this callback.
        loop.Quit();
    });

    CliDocument files(context, CliDocument::Access::Write, options.force);
    if (!files.Ready())
        return CliExit::Failure;
    CBrenvaleDoc& document = files.Document();
    CQueryItem* search = files.Find(options.search);
    if (!search)
        return CliExit::Failure;
    // Command::Start below names no search, so the one to run is chosen by making it the active
    // one.
    document.SetActiveSearch(search);
    // Has to be in place before the crawl can ask whether to go on past a limit.
    context.prompter.SetFallback(options.onLimit);

    // The host and the controller need each other: the controller takes the host in its
    // constructor, and the host gets the controller afterwards through Attach, before SetUp.
    HeadlessCrawlHost host(loop, document);
    CCrawlController controller(document, host, context.prompter, context.settings, context.lists);
    host.Attach(controller);
    // The run's options are laid over the settings read here and handed to the controller; this
    // function does not write them back to context.settings.
    controller.SetUp(loop, WithRunOptions(CrawlSettings::Read(context.settings), options.run));

    const bool terminal = isatty(STDERR_FILENO) == 1;
    const int64_t plainPeriod = PlainProgressPeriod();
    // Without a terminal and with the default period of 5, lines go out for 5, 10 and 15 seconds.
    // Second 0 is left out explicitly, since 0 modulo 5 is 0 too.
    host.SetElapsedObserver([&](int64_t seconds) {
        // On a terminal one line is rewritten in place: the carriage return goes back to its start
        // and the escape sequence clears it, so a shorter text leaves nothing of a longer one
        // behind. In a log file that would be clutter, hence whole lines there.
        if (terminal)
            std::fprintf(stderr, "\r\033[K%s", ProgressText(controller, seconds, true).c_str());
        else if (seconds > 0 && seconds % plainPeriod == 0)
            std::fprintf(stderr, "%s\n", ProgressText(controller, seconds, true).c_str());
        // The rewritten line ends without a newline, so it is pushed out explicitly.
        std::fflush(stderr);
    });
    // Tells the end of the crawl from the other reason for Run to return, a signal.
    bool finished = false;
    // Installed before Start, so that the finish message of a very short crawl is not missed.
    host.SetMessageObserver([&](int message) {
        if (message == WM_CRAWL_FINISHED) {
            finished = true;
            loop.Quit();
        }
    });

    if (!host.Execute(Command::Start))
        return Failure(QStringLiteral("the search cannot be started"));
    // Keeps Stop from being sent twice, and later marks the summary as stopped.
    bool stopSent = false;
    // A run that has begun ends with its own message, which may come after the last URL has left
    // the queue (a Stop while the URLs wait for their hosts): its end sets the times it took.
    while (!finished && (controller.IsCrawling() || host.MessageCount(WM_CRAWL_STARTED) > 0)) {
        // Run also returns after a signal, so the condition is tested again each time. After Stop
        // the loop goes on until the finish message, which gives the running fetches time to end.
        // When every record was done already, no crawl has started and this body is not entered.
        loop.Run();
        if (interrupted && !stopSent) {
            stopSent = true;
            host.Execute(Command::Stop);
        }
    }
    // Clears the last progress line, so that the summary does not begin in the middle of it.
    if (terminal)
        std::fputs("\r\033[K", stderr);

    // Widened before the subtraction, so that it is done in signed 64-bit arithmetic.
    const int64_t seconds = int64_t(search->EndTime) - int64_t(search->StartTime);
    // False when there was nothing left to fetch; the summary then leaves out the totals and the
    // elapsed time.
    const bool crawled = host.MessageCount(WM_CRAWL_STARTED) > 0;
    // Taken after the crawl has ended, because the summary, the start failure message and the exit
    // status all rest on the records' final state.
    const CrawlOutcome outcome = CrawlOutcome::Of(*search);
    std::string summary = "\"" + DisplayText(search->Name).toStdString() + "\": ";
    if (crawled) {
        summary += ProgressText(controller, seconds, false);
        // Uses the settings the controller applied rather than the stored ones, so that --robots
        // and --retry-after decide what is reported.
        if (controller.Dispatcher())
            summary += PoliteText(*controller.Dispatcher(), controller.AppliedSettings().fetch.politeness);
    } else
        summary += "nothing to fetch, every record is done";
    summary += "; " + outcome.Text();
    // Tests stopSent and not interrupted: a signal that comes after the loop has ended stopped
    // nothing, though it still sets the exit status.
    if (stopSent)
        summary += " (stopped)";
    std::fprintf(stderr, "brenvale-cli: %s\n", summary.c_str());
    if (const int64_t unverified = CountUnverified(*search); unverified > 0)
        std::fprintf(stderr, "brenvale-cli: %lld %s: %s\n", static_cast<long long>(unverified),
                     unverified == 1 ? "page" : "pages", UnverifiedText);
    // Said through the prompter when the crawl ended, as the window does; else here. A stopped
    // crawl says nothing of it, as the window does not.
    if (outcome.failedStart && !stopSent && !controller.StartFailureTold())
        std::fprintf(stderr, "brenvale-cli: %s\n",
                     outcome.StartFailureText(controller.AppliedSettings().fetch.allowHttps).c_str());

    // This closes the document as well, so everything that reads search has to come before it.
    if (!files.SaveAndClose())
        return Failure(QStringLiteral("the results could not be saved"));
    // Reached only after the save, so an interrupted crawl keeps what it fetched. A signal
    // outranks a failed start, and a failed start outranks broken records; SIGTERM, number 15,
    // gives 143.
    if (interrupted)
        return InterruptedExitBase + interrupted;
    if (outcome.failedStart)
        return CliExit::Failure;
    // Without --fail-on-broken, records that failed leave the status at Ok.
    return options.failOnBroken && outcome.AnyFailed() ? BrokenExit : CliExit::Ok;
}
