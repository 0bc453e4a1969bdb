/*
 * Pushes the stored settings into the crawl controller, its parser and the host's autosave timer.
 * Download settings and parser configuration are each read, changed in part and set again as a
 * whole, so what is not replaced here carries over.
 */
#include "shell/ApplySettingsToCrawl.h"

#include "engine/CCrawlController.h"
#include "engine/CrawlHost.h"
#include "engine/DownloadFilterLists.h"
#include "engine/PoliteSettings.h"
#include "platform/AutoSavePeriod.h"
#include "platform/ConnectionChoice.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"

void ApplySettingsToCrawl(CCrawlController& controller, CrawlHost& host, const SettingsStore& settings,
                          const ListFilePaths& lists, Prompter& prompter)
{
    controller.SetPagesPerDomain(settings.Get(Settings::NumPages));

    // Stopped first in either case: a disabled autosave ends here, and an enabled one restarts
    // with the current period.
    host.StopTimer(CrawlTimer::AutoSave);
    if (settings.Get(Settings::AutoSaveEnabled) != 0)
        host.StartTimer(CrawlTimer::AutoSave, AutoSavePeriod::Interval(settings));

    // The same reading as at start-up, so a stored proxy without a port means no named proxy.
    CDownloadSettings download = controller.DownloadSettings();
    const ConnectionChoice connection = ConnectionChoice::Read(settings);
    download.useSystemProxy = connection.usePreconfig;
    download.allowHttps = settings.Get(Settings::AllowHTTPS) != 0;
    download.fetchTimeLimit = FetchTimeLimitFromSeconds(settings.Get(Settings::FetchTimeLimit));
    // With the system proxy in use, the copy keeps the host and port it already had.
    if (!connection.usePreconfig) {
        download.proxyHost = connection.proxyHost;
        download.proxyPort = connection.proxyPort;
    }
    PoliteSettings::Apply(download, settings);
    controller.SetDownloadSettings(download);
    controller.SetPoolSize(settings.Get(Settings::NumThreads));

    CPageParser& parser = controller.Parser();
    // Configure takes all four parts at once, so the skip text and extraction mask are handed back
    // unchanged beside the freshly read lists.
    const CPageParser::Configuration kept = parser.GetConfiguration();
    parser.Configure(ReadFilterList(lists.inclListPath, prompter), kept.SkipText,
                     ReadFilterList(lists.exclListPath, prompter), kept.ExtractionMask);
}
