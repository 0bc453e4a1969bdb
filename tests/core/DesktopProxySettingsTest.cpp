#include "platform/DesktopProxySettings.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DesktopProxySettings, KnownDesktopsWithTheirProgramInstalled)
{
    struct Case {
        const char* desktop;
        QSet<QString> installed;
        QString program; // "" when none is found
        QStringList arguments;
    } cases[] = {
        {"GNOME", {u"gnome-control-center"_s}, u"/usr/bin/gnome-control-center"_s, {u"network"_s}},
        {"ubuntu:GNOME", {u"gnome-control-center"_s}, u"/usr/bin/gnome-control-center"_s, {u"network"_s}},
        {"KDE", {u"kcmshell5"_s, u"kcmshell6"_s}, u"/usr/bin/kcmshell6"_s, {u"kcm_proxy"_s}},
        {"KDE", {u"kcmshell5"_s}, u"/usr/bin/kcmshell5"_s, {u"proxy"_s}},
        {"kde", {u"systemsettings"_s}, u"/usr/bin/systemsettings"_s, {u"kcm_proxy"_s}},
        {"GNOME", {}, u""_s, {}},                                     // the desktop's program is not installed
        {"XFCE", {u"gnome-control-center"_s}, u""_s, {}},             // a desktop without a known program
        {"", {u"gnome-control-center"_s, u"kcmshell6"_s}, u""_s, {}}, // no desktop session
    };
    for (const Case& c : cases) {
        const auto tool = DesktopProxySettings::Find(QString::fromLatin1(c.desktop), [&c](const QString& name) {
            return c.installed.contains(name) ? u"/usr/bin/"_s + name : QString();
        });
        EXPECT_EQ(tool ? tool->program : QString(), c.program) << c.desktop;
        EXPECT_EQ(tool ? tool->arguments : QStringList(), c.arguments) << c.desktop;
    }
}
