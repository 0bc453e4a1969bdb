#pragma once

#include <QStringList>
#include <string>

// What one run of brenvale-cli gave.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real brenvale-cli with its user settings under configHome (XDG_CONFIG_HOME), so the
// tests never read or write the user's own settings.
CliResult RunCli(const QStringList& args, const QString& configHome);
