#pragma once

#include "engine/CDownloadSettings.h"

#include <curl/curl.h>

// The options every request of a crawl shares, pages and robots.txt alike: the connect and
// receive time-outs and the proxy choice of the settings.
void ApplyConnectionOptions(CURL* easy, const CDownloadSettings& settings);
