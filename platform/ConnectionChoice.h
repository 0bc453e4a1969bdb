#pragma once

#include <string>

class SettingsStore;

// How downloads connect: the system's own settings (environment proxies here), a named proxy, or
// directly when the named proxy has no host.
struct ConnectionChoice {
    bool usePreconfig = true;
    std::string proxyHost;
    int proxyPort = 0;

    bool Direct() const { return !usePreconfig && proxyHost.empty(); }

    static constexpr int MaxProxyPort = 65535;

    static ConnectionChoice Read(const SettingsStore& settings);
    // "host:port" split at the first ':'; the port reads as atoi would, held within 0 to
    // MaxProxyPort.
    static void SplitProxy(const std::string& proxyServer, std::string& host, int& port);
};
