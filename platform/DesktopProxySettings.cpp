/*
 * Looks up a proxy settings program by walking the desktop names in order and, for each, a fixed
 * table of candidates; the first one the finder locates wins. FindForSession runs the same search
 * with the session's environment variable and a PATH lookup.
 */
#include "platform/DesktopProxySettings.h"

#include <QStandardPaths>

namespace DesktopProxySettings
{

std::optional<ProxySettingsTool> Find(const QString& currentDesktop, const ProgramFinder& find)
{
    struct Candidate {
        const char* desktop;
        const char* program;
        QStringList arguments;
    };
    // The proxy page of each desktop's settings, newest program first.
    const Candidate candidates[] = {
        {"GNOME", "gnome-control-center", {QStringLiteral("network")}},
        {"KDE", "kcmshell6", {QStringLiteral("kcm_proxy")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_proxy")}},
        {"KDE", "kcmshell5", {QStringLiteral("proxy")}},
    };
    // The list's order outranks the table's: "ubuntu:GNOME" finds no candidate for ubuntu, then
    // tries GNOME's.
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const Candidate& candidate : candidates) {
            if (desktop.compare(QLatin1String(candidate.desktop), Qt::CaseInsensitive) != 0)
                continue;
            const QString path = find(QString::fromLatin1(candidate.program));
            // A program that is not installed passes the search on: KDE without kcmshell6 tries
            // systemsettings, then kcmshell5.
            if (!path.isEmpty())
                return ProxySettingsTool{path, candidate.arguments};
        }
    }
    return std::nullopt;
}

std::optional<ProxySettingsTool> FindForSession()
{
    return Find(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                [](const QString& name) { return QStandardPaths::findExecutable(name); });
}

} // namespace DesktopProxySettings
