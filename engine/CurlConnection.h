#pragma once

#include "engine/CDownloadSettings.h"

#include <curl/curl.h>

#include <string>

// The options every request of a crawl shares, pages and robots.txt alike: the connect and
// receive time-outs, the proxy choice of the settings, the certificates to trust and whether
// answers may come compressed (libcurl decodes them: the body handler gets the page itself).
void ApplyConnectionOptions(CURL* easy, const CDownloadSettings& settings);

// The file of certificate authorities that verifies https servers, "" for libcurl's own: the
// configured file (the setting "Trusted certificates file" or crawl --ca-file), else the test
// certificate a test names in BRENVALE_TEST_CA_FILE, else the standard SSL_CERT_FILE. Certificates
// are verified whichever it is.
std::string TrustedCertificatesFile(const std::string& configured);
