/*
 * Starts the program. Help and version are answered from the raw arguments; otherwise the Qt
 * application is made first and the program's own object after it, and the event loop runs only if
 * InitInstance succeeds. The loop's result passes through ExitInstance to become the exit code.
 */
#include "platform/FileFunctions.h"
#include "platform/LogCategories.h"
#include "platform/ProgramDirectory.h"
#include "shell/ui/CBrenvaleApp.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* HelpText =
    "Usage: brenvale [Qt options]\n"
    "\n"
    "Brenvale finds pages on the web: it crawls from a start address, or from the results of a web\n"
    "search service, follows the links it finds up to the limits you set and keeps every page's\n"
    "address, title, keywords and description in a list you can filter, open and export.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "The usual Qt options apply too (for example -platform, -style).\n"
    "QT_LOGGING_RULES=\"brenvale.*.debug=true\" writes why a crawl does what it does to standard error.\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is needed, so that they work from a plain terminal.
    for (int i = 1; i < argc; ++i) {
        // The arguments are tried from left to right and the first match decides: "--version -h"
        // prints the version.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("brenvale %s\n", BRENVALE_VERSION);
            return 0;
        }
    }
    // Must come before the calls below: applicationDirPath and the event loop need the application
    // object.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvale"));
    QApplication::setDesktopFileName(QStringLiteral("brenvale"));
    // QT_LOGGING_RULES turns the decision log on, as for any Qt program.
    DecisionLog::UseMessagePattern();
    // applicationDirPath returns the folder without a trailing slash, so one is added.
    CBrenvaleApp app(ProgramDirectory(QApplication::applicationDirPath().toStdString() + "/"));
    // After a failed start neither the event loop nor ExitInstance runs, and the exit code is 1.
    if (!app.InitInstance())
        return 1;
    return app.ExitInstance(QApplication::exec());
}
