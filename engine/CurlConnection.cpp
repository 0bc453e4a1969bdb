#include "engine/CurlConnection.h"

#include "engine/DownloadRequest.h"

#include <algorithm>
#include <cstdlib>
#include <string>

void ApplyConnectionOptions(CURL* easy, const CDownloadSettings& settings)
{
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, DownloadRequest::ConnectTimeoutMs);
    // The receive time-out: a request fails when no byte arrives for that long. libcurl counts
    // it in whole seconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max<long>(1, (long(settings.timeout) + 999) / 1000));
    if (!settings.useSystemProxy) {
        // A named proxy, or none at all: the environment's proxies and bypass list do not apply.
        const std::string proxy =
            settings.proxyHost.empty() ? std::string() : settings.proxyHost + ":" + std::to_string(settings.proxyPort);
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    }
    // "" names every encoding this libcurl decodes; null sends no Accept-Encoding at all.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, settings.compressed ? "" : nullptr);
    // It replaces libcurl's bundle file; the system's certificate folder stays trusted beside it.
    if (!settings.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
}

std::string TrustedCertificatesFile(const std::string& configured)
{
    if (!configured.empty())
        return configured;
    for (const char* variable : {"BRENVALE_TEST_CA_FILE", "SSL_CERT_FILE"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}
