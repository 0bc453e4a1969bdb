#pragma once

#include <QStringList>
#include <string>

// What one run of brenvale-cli gave.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    bool crashed = false; // ended by a signal
};

// Runs the real brenvale-cli with its user settings under configHome (XDG_CONFIG_HOME), so the
// tests never read or write the user's own settings.
// environment adds variables ("NAME=value") to the program's.
CliResult RunCli(const QStringList& args, const QString& configHome, const QStringList& environment = {});
