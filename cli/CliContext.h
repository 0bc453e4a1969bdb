#pragma once

#include "cli/CliPrompter.h"
#include "platform/ListFilePaths.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QCommandLineParser;

// What every command of brenvale-cli works with: the data directory, the list files in it, the
// user's settings store and the prompter that answers the core's questions.
struct CliContext {
    std::string dataDir; // ends with '/'
    ListFilePaths lists;
    SettingsStore& settings;
    CliPrompter& prompter;
};

// Exit codes of brenvale-cli.
namespace CliExit
{
inline constexpr int Ok = 0;
inline constexpr int Failure = 1;
inline constexpr int Usage = 2;
} // namespace CliExit

// Prints "brenvale-cli: <message>" on stderr and returns CliExit::Usage.
int UsageError(const QString& message);
// Prints "brenvale-cli: <message>" on stderr and returns CliExit::Failure.
int Failure(const QString& message);
// Writes text to stdout as UTF-8.
void PrintOut(const QString& text);

// Parses a command's arguments (args[0] is the command name). Returns an exit code when the
// command is done already: 0 after --help, 2 after a usage error.
std::optional<int> ParseCommandArguments(QCommandLineParser& parser, const QStringList& args);

// A stored text as one tab-separated output field: decoded, with tabs and line breaks as spaces and
// other control characters written as \xHH.
QString CliField(const std::string& text);
