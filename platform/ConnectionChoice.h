#pragma once

#include <string>

// The stored proxy "host:port" ("ProxyServer"), read the same way by the Internet page and the
// crawl. A named proxy without a host means a direct connection.
namespace ConnectionChoice
{

inline constexpr int MaxProxyPort = 65535;

// "host:port" split at the first ':'; the port reads as atoi would, held within 0 to
// MaxProxyPort. No ':' at all: no host and port 0.
void SplitProxy(const std::string& proxyServer, std::string& host, int& port);

} // namespace ConnectionChoice
