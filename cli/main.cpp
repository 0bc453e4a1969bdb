// brenvale-cli: the crawler's core without a window, for terminals and scripts.

#include "cli/CliCommands.h"
#include "platform/LogCategories.h"
#include "platform/ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{

// The commands that write the data folder, and so make it when it is missing.
bool WritesTheDataFolder(const QString& command)
{
    // Keep this in step with the --data-dir help text, which names the same four commands. For a
    // command not listed here, a missing folder is refused instead of made.
    for (const char* name : {"new", "crawl", "delete", "clear"}) {
        if (command == QLatin1String(name))
            return true;
    }
    return false;
}

void PrintHelp()
{
    QString text = QStringLiteral("Usage: brenvale-cli [--data-dir DIR] COMMAND [options]\n\n"
                                  "Brenvale's crawler core without a window.\n\n"
                                  "Global options:\n"
                                  "  --data-dir DIR  the folder of the storage and list files\n"
                                  "                  (default: the program directory); new, crawl,\n"
                                  "                  delete and clear make it when it is missing\n"
                                  "  --verbose       say on standard error why the crawl does what it\n"
                                  "                  does: each link dropped and why, each host made to\n"
                                  "                  wait, each robots.txt refusal, each fetch's end and\n"
                                  "                  save step (as QT_LOGGING_RULES=\"brenvale.*.debug=true\")\n"
                                  "  -h, --help      show this help and exit\n"
                                  "  --version       show the version and exit\n\n"
                                  "Commands:\n");
    // The list comes from the table that main also dispatches from, so a new command shows up here
    // by itself. Names are padded to 10 characters but not cut: one of 10 or more would run into
    // its summary.
    for (const CliCommand& command : CliCommands())
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name).leftJustified(10))
                    .arg(QString::fromLatin1(command.summary));
    text += QStringLiteral("\n'brenvale-cli COMMAND --help' describes a command.\n"
                           "Exit status: 0 success, 1 failure, 2 bad usage.\n");
    PrintOut(text);
}

} // namespace

// Works in a fixed order: global options, then the data folder, then the command. The folder step
// already needs the command's name, to know whether a missing folder may be made.
int main(int argc, char* argv[])
{
    // A reader that goes away (a pager, "| head") must not end a crawl before it saves: writes to
    // a closed pipe fail instead, and the output is lost, not the work.
    std::signal(SIGPIPE, SIG_IGN);
    // Must exist before arguments() and applicationDirPath() are asked below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenvale-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRENVALE_VERSION));

    DecisionLog::UseMessagePattern();

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    QString dataDir;
    // Stops at the first argument without a leading dash. In "--verbose crawl --json" only
    // --verbose is taken here; crawl and --json stay in args for the command's own parser.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            PrintHelp();
            return CliExit::Ok;
        }
        if (option == QLatin1String("--version")) {
            PrintOut(QStringLiteral("brenvale-cli %1\n").arg(QStringLiteral(BRENVALE_VERSION)));
            return CliExit::Ok;
        }
        if (option == QLatin1String("--data-dir")) {
            if (args.isEmpty())
                return UsageError(QStringLiteral("--data-dir needs a folder"));
            dataDir = args.takeFirst();
        } else if (option.startsWith(QLatin1String("--data-dir="))) {
            // Cuts the 11 characters of the prefix: "--data-dir=/tmp/x" leaves "/tmp/x". An empty
            // value counts as no option given, and a later --data-dir replaces an earlier one.
            dataDir = option.mid(int(std::strlen("--data-dir=")));
        } else if (option == QLatin1String("--verbose")) {
            // Qt writes the lines to standard error: standard output stays the command's own.
            DecisionLog::TurnAllOn();
        } else {
            return UsageError(QStringLiteral("unknown option '%1'").arg(option));
        }
    }
    if (args.isEmpty())
        return UsageError(QStringLiteral("no command given; try 'brenvale-cli --help'"));

    if (dataDir.isEmpty()) {
        dataDir = QString::fromStdString(ProgramDirectory(QCoreApplication::applicationDirPath().toStdString()));
    } else {
        const QFileInfo info(dataDir);
        if (!info.exists() && WritesTheDataFolder(args.first())) {
            // As for any new folder of one's own: made, and said so.
            if (!QDir().mkpath(dataDir))
                return Failure(QStringLiteral("cannot make the data folder '%1'").arg(dataDir));
            // Said on standard error, so that it does not mix with output a script reads.
            std::fprintf(stderr, "brenvale-cli: made the data folder '%s'\n", qPrintable(dataDir));
        } else if (!info.isDir()) {
            // Also reached for a missing folder when the command does not write: isDir() is false
            // for a path that does not exist.
            return UsageError(QStringLiteral("--data-dir: '%1' is not a folder").arg(dataDir));
        }
        // Makes a relative folder absolute against the current directory, with a fresh QFileInfo
        // as the folder may have just been made.
        dataDir = QFileInfo(dataDir).absoluteFilePath();
    }
    // The root folder "/" already ends in a slash and gets no second one.
    if (!dataDir.endsWith(QLatin1Char('/')))
        dataDir += QLatin1Char('/');

    SettingsStore settings;
    CliPrompter prompter(PromptAnswer::Cancel);
    CliContext context{dataDir.toStdString(), ListFilePaths::In(dataDir.toStdString()), settings, prompter};

    const QString name = args.first();
    for (const CliCommand& command : CliCommands()) {
        if (name != QLatin1String(command.name))
            continue;
        // args still begins with the command's name, which is why the commands count it among
        // their positional arguments.
        const int result = command.run(context, args);
        // Settings the command changed must reach the disk, or the run failed.
        if (!settings.SyncOrAsk(prompter))
            return CliExit::Failure;
        return result;
    }
    // The folder was checked before the name was looked up, so a wrong folder is reported ahead of
    // an unknown command.
    return UsageError(QStringLiteral("unknown command '%1'; try 'brenvale-cli --help'").arg(name));
}
