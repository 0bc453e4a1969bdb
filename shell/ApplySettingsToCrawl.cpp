#include "shell/ApplySettingsToCrawl.h"

#include "engine/CCrawlController.h"
#include "engine/CrawlHost.h"
#include "engine/DownloadFilterLists.h"
#include "shell/AutoSavePeriod.h"
#include "shell/ConnectionChoice.h"
#include "shell/Settings.h"
#include "shell/SettingsStore.h"

void ApplySettingsToCrawl(CCrawlController& controller, CrawlHost& host, const SettingsStore& settings,
                          const ListFilePaths& lists, Prompter& prompter)
{
    controller.SetPagesPerDomain(settings.Get(Settings::NumPages));

    host.StopTimer(CrawlTimer::AutoSave);
    if (settings.Get(Settings::AutoSaveEnabled) != 0)
        host.StartTimer(CrawlTimer::AutoSave, AutoSavePeriod::Interval(settings));

    // The same reading as at start-up, so a stored proxy without a port means no named proxy.
    CDownloadSettings download = controller.DownloadSettings();
    const ConnectionChoice connection = ConnectionChoice::Read(settings);
    download.useSystemProxy = connection.usePreconfig;
    download.fetchTimeLimit = FetchTimeLimitFromSeconds(settings.Get(Settings::FetchTimeLimit));
    if (!connection.usePreconfig) {
        download.proxyHost = connection.proxyHost;
        download.proxyPort = connection.proxyPort;
    }
    controller.SetDownloadSettings(download);
    controller.SetPoolSize(settings.Get(Settings::NumThreads));

    CPageParser& parser = controller.Parser();
    const CPageParser::Configuration kept = parser.GetConfiguration();
    parser.Configure(ReadFilterList(lists.inclListPath, prompter), kept.SkipText,
                     ReadFilterList(lists.exclListPath, prompter), kept.ExtractionMask);
}
