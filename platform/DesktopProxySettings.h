#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The desktop's own proxy settings, which the environment's http_proxy, https_proxy and no_proxy
// follow, and so the fetcher with them.
struct ProxySettingsTool {
    QString program; // a full path
    QStringList arguments;
};

namespace DesktopProxySettings
{

// Finds a program by name on the PATH; "" when it is not there.
using ProgramFinder = std::function<QString(const QString& name)>;

// The proxy settings program of the desktop named in currentDesktop (XDG_CURRENT_DESKTOP, a
// colon-separated list such as "ubuntu:GNOME"), when that desktop is known and its program is
// installed; GNOME and KDE Plasma are known.
std::optional<ProxySettingsTool> Find(const QString& currentDesktop, const ProgramFinder& find);
// The same for this session's desktop and PATH.
std::optional<ProxySettingsTool> FindForSession();

} // namespace DesktopProxySettings
