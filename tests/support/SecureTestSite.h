#pragma once

#include "LocalHttpServer.h"
#include "TestCertificate.h"

#include <string>

// An https site of three addresses: "/" (title "Secure") links "p1.html" (title "P1") and
// "/missing" (404). Its self-signed certificate is trusted by the program, through the variable
// that only tests set, while the object lives.
class SecureTestSite
{
public:
    SecureTestSite();
    ~SecureTestSite();
    SecureTestSite(const SecureTestSite&) = delete;
    SecureTestSite& operator=(const SecureTestSite&) = delete;

    std::string Url(const std::string& path) const { return server.Url(path); }

    TestCertificate certificate;
    LocalHttpServer server;
};
