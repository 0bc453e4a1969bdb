#include "platform/ConnectionChoice.h"

#include "platform/Settings.h"

#include <cstdlib>

void ConnectionChoice::SplitProxy(const std::string& proxyServer, std::string& host, int& port)
{
    const auto colon = proxyServer.find(':');
    if (colon == std::string::npos) {
        host.clear();
        port = 0;
        return;
    }
    host = proxyServer.substr(0, colon);
    port = std::atoi(proxyServer.c_str() + colon + 1);
}

ConnectionChoice ConnectionChoice::Read(const SettingsStore& settings)
{
    ConnectionChoice choice;
    choice.usePreconfig = settings.Get(Settings::UsePreconfigProxy) != 0;
    if (!choice.usePreconfig)
        SplitProxy(settings.Get(Settings::ProxyServer), choice.proxyHost, choice.proxyPort);
    return choice;
}
