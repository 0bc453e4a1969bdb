#pragma once

#include <curl/curl.h>

#include <cstdint>

enum class URLCode : int32_t;

// The error number a record keeps for a transfer that libcurl ended with result. redirecting says
// whether the last answer was a redirect being followed, which turns a bad target into a redirect
// failure. CURLE_OK maps to 0; a cancelled fetch is told apart by the caller.
URLCode DownloadErrorNumber(CURLcode result, bool redirecting);
