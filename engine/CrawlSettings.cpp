/*
 * Builds the settings value a crawl runs with. Read takes every choice from the store, and
 * WithRunOptions lays one run's options over a copy, so neither writes to the store. The user
 * agent is derived from two other fields, so both functions work it out only after those fields
 * have their final values.
 */
#include "engine/CrawlSettings.h"

#include "engine/CurlConnection.h"
#include "engine/PoliteSettings.h"
#include "platform/ConnectionChoice.h"
#include "platform/FileFunctions.h"

namespace
{

// Reads identifyAsBrenvale and agentInfo, which must be set before the call.
std::string UserAgentFor(const CrawlSettings& settings)
{
    return settings.identifyAsBrenvale ? PoliteSettings::BrenvaleUserAgent(settings.agentInfo) : ReadSystemUserAgent();
}

} // namespace

CrawlSettings CrawlSettings::Read(const SettingsStore& store)
{
    CrawlSettings settings;
    settings.pagesPerDomain = store.Get(Settings::NumPages);
    settings.outsideLinks = OutsideLinks(store.Get(Settings::OutsideLinksChoice));
    settings.checkResources = store.Get(Settings::CheckResources) != 0;
    settings.poolSize = store.Get(Settings::NumThreads);
    settings.autoSave = store.Get(Settings::AutoSaveEnabled) != 0;
    settings.autoSavePeriod = std::chrono::minutes(store.Get(Settings::AutoSaveMin));
    settings.identifyAsBrenvale = store.Get(Settings::IdentifyAsBrenvale) != 0;
    settings.agentInfo = store.Get(Settings::AgentInfo);

    FetchSettings& fetch = settings.fetch;
    // Widened to 64 bits before the seconds become milliseconds, so the product cannot overflow an
    // int.
    fetch.fetchTimeLimit = int64_t(store.Get(Settings::FetchTimeLimit)) * 1000;
    // A stored proxy without a port means no named proxy.
    fetch.useSystemProxy = store.Get(Settings::UsePreconfigProxy) != 0;
    // With the system proxy on, the stored proxy text is not read and host and port keep their
    // defaults.
    if (!fetch.useSystemProxy)
        ConnectionChoice::SplitProxy(store.Get(Settings::ProxyServer), fetch.proxyHost, fetch.proxyPort);
    fetch.userAgent = UserAgentFor(settings);
    fetch.allowHttps = store.Get(Settings::AllowHTTPS) != 0;
    // An empty setting falls back to the environment here, so the field may hold a file the user
    // never configured.
    fetch.caFile = TrustedCertificatesFile(store.Get(Settings::TrustedCertificates));
    fetch.compressed = store.Get(Settings::AskCompressed) != 0;
    fetch.politeness.respectRobots = store.Get(Settings::RespectRobots) != 0;
    fetch.politeness.hostDelayMs = store.Get(Settings::HostDelayMs);
    fetch.politeness.honourRetryAfter = store.Get(Settings::HonourRetryAfter) != 0;
    return settings;
}

CrawlSettings WithRunOptions(CrawlSettings settings, const CrawlRunOptions& options)
{
    settings.poolSize = options.poolSize.value_or(settings.poolSize);
    settings.pagesPerDomain = options.pagesPerDomain.value_or(settings.pagesPerDomain);
    settings.outsideLinks = options.outsideLinks.value_or(settings.outsideLinks);
    FetchSettings& fetch = settings.fetch;
    // The option can only switch https on; false keeps the setting.
    fetch.allowHttps = fetch.allowHttps || options.https;
    // A given name is taken as it is, without the environment fallback that Read applies.
    fetch.caFile = options.caFile.value_or(fetch.caFile);
    fetch.compressed = options.compressed.value_or(fetch.compressed);
    fetch.politeness.respectRobots = options.respectRobots.value_or(fetch.politeness.respectRobots);
    fetch.politeness.hostDelayMs = options.hostDelayMs.value_or(fetch.politeness.hostDelayMs);
    fetch.politeness.honourRetryAfter = options.honourRetryAfter.value_or(fetch.politeness.honourRetryAfter);
    settings.identifyAsBrenvale = options.identifyAsBrenvale.value_or(settings.identifyAsBrenvale);
    settings.agentInfo = options.agentInfo.value_or(settings.agentInfo);
    // Worked out again because the two lines above may have changed what it depends on; the agent
    // copied from the settings would otherwise stay in use.
    fetch.userAgent = UserAgentFor(settings);
    return settings;
}
