/*
 * Serves two fixed pages over https and names the certificate's file in an environment variable
 * for as long as the object lives. The certificate member is declared before the server, so it is
 * already built when the server's constructor asks for its paths.
 */
#include "SecureTestSite.h"

#include <QByteArray>
#include <QtGlobal>

SecureTestSite::SecureTestSite()
    : server(
          [](httplib::Server& routes) {
              routes.Get("/", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content("<title>Secure</title><a href='p1.html'>P1</a><a href='/missing'>Missing</a>",
                                       "text/html");
              });
              routes.Get("/p1.html", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content("<title>P1</title>", "text/html");
              });
          },
          &certificate)
{
    qputenv("BRENVALE_TEST_CA_FILE", QByteArray::fromStdString(certificate.CertificatePath()));
}

SecureTestSite::~SecureTestSite()
{
    qunsetenv("BRENVALE_TEST_CA_FILE");
}
