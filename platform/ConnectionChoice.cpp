#include "platform/ConnectionChoice.h"

#include <algorithm>
#include <cstdlib>

namespace ConnectionChoice
{

void SplitProxy(const std::string& proxyServer, std::string& host, int& port)
{
    const auto colon = proxyServer.find(':');
    if (colon == std::string::npos) {
        host.clear();
        port = 0;
        return;
    }
    host = proxyServer.substr(0, colon);
    // Read as atoi reads (leading digits, 0 for none), but within the ports the page accepts: a
    // number edited by hand neither overflows nor names a port that cannot exist.
    const long long number = std::strtoll(proxyServer.c_str() + colon + 1, nullptr, 10);
    port = int(std::clamp<long long>(number, 0, MaxProxyPort));
}

} // namespace ConnectionChoice
