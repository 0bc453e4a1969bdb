#include "engine/CurlConnection.h"

#include "engine/DownloadRequest.h"

#include <algorithm>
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
}
