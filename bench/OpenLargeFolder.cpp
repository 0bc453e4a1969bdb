// Opening a data folder of a million records in the desktop program, then sorting its URL list by
// title, each in a fresh process on the offscreen platform. Prints the medians of the wall and
// processor times, and the resident memory the window adds to the records' own (a load of the
// same folder by the document alone).
//
//   OpenLargeFolder [RECORDS] [RUNS]

#include "StoredCrawlFiles.h"

#include "platform/ScriptedPrompter.h"
#include "platform/SettingsStore.h"
#include "shell/ui/CBrenvaleApp.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/CURLListView.h"
#include "views/URLListModel.h"
#include "widgets/StatusBarPanes.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{

// The parent process writes one data folder, then for each run starts this same executable twice,
// first with --records and then with --window. Each child prints one line of space-separated
// numbers, which RunChild splits and main reads by position, so the printf in LoadRecords or
// OpenWindow must change together with the field counts and indexes in main. Memory travels in
// KiB, and main subtracts the child's own starting figure before it turns the rest into MiB.
double Now(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

struct Times {
    double wall = 0;
    double cpu = 0;
};

// The processor clock counts the time of every thread in the process, so cpu can exceed wall when
// work runs in parallel.
template <typename Work> Times Measure(Work work)
{
    const double wall = Now(CLOCK_MONOTONIC);
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return {Now(CLOCK_MONOTONIC) - wall, Now(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

// The document alone: "residentBefore residentAfter peak".
int LoadRecords(const std::string& directory)
{
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    SettingsStore settings(QString::fromStdString(directory + "bench.conf"));
    // Read after the prompter and settings exist, so that the difference covers the document and
    // its records alone.
    const long before = StoredCrawlFiles::ResidentKiB();
    CBrenvaleDoc document(prompter, settings, directory);
    document.OnOpenDocument(directory + StorageFormat::SearchListName);
    std::printf("%ld %ld %ld\n", before, StoredCrawlFiles::ResidentKiB(), StoredCrawlFiles::ResidentKiB("VmHWM:"));
    // _Exit neither flushes stdio nor runs destructors; with standard output a pipe, the line
    // would be lost without this flush.
    std::fflush(stdout);
    std::_Exit(0);
}

// The desktop program: "openWall openCpu sortWall sortCpu rows residentBefore residentOpen
// residentSorted peak".
int OpenWindow(int argc, char* argv[], const std::string& directory)
{
    QApplication app(argc, argv);
    // Taken once QApplication is up, so Qt's own start-up memory is not charged to the window.
    const long before = StoredCrawlFiles::ResidentKiB();
    // Declared before program, so that on the early return it outlives the object holding its
    // address.
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    CBrenvaleApp program(directory);
    program.SetPrompter(&prompter);
    bool started = false;
    // Start-up loads the folder, fills the list and runs the idle refresh (the status bar's totals).
    const Times open = Measure([&] {
        started = program.InitInstance();
        QApplication::processEvents();
    });
    if (!started)
        return 1;
    const long opened = StoredCrawlFiles::ResidentKiB();
    CURLListView* list = program.MainFrame()->URLList();
    const Times sort = Measure([&] {
        list->header()->setSortIndicator(URLListModel::ColumnTitle, Qt::AscendingOrder);
        // Handled inside the measured work, so that events the sort leaves queued are timed too.
        QApplication::processEvents();
    });
    std::printf("%f %f %f %f %d %ld %ld %ld %ld\n", open.wall, open.cpu, sort.wall, sort.cpu, list->ItemCount(), before,
                opened, StoredCrawlFiles::ResidentKiB(), StoredCrawlFiles::ResidentKiB("VmHWM:"));
    std::fflush(stdout);
    std::_Exit(0); // closing the window is not part of it
}

// Returns the fields of the child's output line, or an empty list when the child fails to start,
// exits with a nonzero status or runs past ten minutes.
QList<QByteArray> RunChild(const QString& mode, const std::string& directory, const QString& config)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("BRENVALE_HOME"), QString::fromStdString(directory));
    // A temporary configuration folder keeps the user's own settings out of the measurement.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    child.setProcessEnvironment(environment);
    // Warnings go straight to the terminal and so cannot add fields to the line that is split
    // below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode, QString::fromStdString(directory)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed().split(' ');
}

// Sorts its own copy. With an even count it takes the upper of the two middle values: 1, 2, 3, 4
// gives index 2, which is 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    // The child modes come before the QCoreApplication below, since a process may hold only one
    // application object and OpenWindow makes a QApplication.
    if (argc == 3 && std::string(argv[1]) == "--records")
        return LoadRecords(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--window")
        return OpenWindow(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    // atoi gives 0 for text that is no number, so at least one run is forced and the medians have
    // a value.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir folder;
    QTemporaryDir config;
    const std::string directory = folder.path().toStdString() + "/";
    StoredCrawlFiles::Write(directory, records);

    std::vector<double> openWall, openCpu, sortWall, sortCpu, own, ownPeak, window, sorted, peak;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        const QList<QByteArray> load = RunChild(QStringLiteral("--records"), directory, config.path());
        const QList<QByteArray> shown = RunChild(QStringLiteral("--window"), directory, config.path());
        // A failed child's empty list is caught here too, before any field is indexed.
        if (load.size() != 3 || shown.size() != 9) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        // For example, 10240 KiB before and 51200 KiB after give 40960 / 1024 = 40 MiB.
        own.push_back(double(load[1].toLong() - load[0].toLong()) / 1024);
        ownPeak.push_back(double(load[2].toLong() - load[0].toLong()) / 1024);
        openWall.push_back(shown[0].toDouble());
        openCpu.push_back(shown[1].toDouble());
        sortWall.push_back(shown[2].toDouble());
        sortCpu.push_back(shown[3].toDouble());
        rows = shown[4].toInt();
        window.push_back(double(shown[6].toLong() - shown[5].toLong()) / 1024);
        sorted.push_back(double(shown[7].toLong() - shown[5].toLong()) / 1024);
        peak.push_back(double(shown[8].toLong() - shown[5].toLong()) / 1024);
        std::printf("run %d: open %.2f s (%.2f s processor), sort by title %.2f s (%.2f s processor)\n", run + 1,
                    openWall.back(), openCpu.back(), sortWall.back(), sortCpu.back());
    }
    // The divisor of the ratios below: 150 MiB for the window over 100 MiB for the records prints
    // as 1.50x.
    const double records_ = Median(own);
    std::printf("rows shown:                %d of %d records\n", rows, records);
    std::printf("medians of %d              wall      processor\n", runs);
    std::printf("open the folder:           %.2f s    %.2f s\n", Median(openWall), Median(openCpu));
    std::printf("sort by title:             %.2f s    %.2f s\n", Median(sortWall), Median(sortCpu));
    std::printf("records alone:             %.0f MiB, peak %.0f MiB while loading\n", records_, Median(ownPeak));
    std::printf("window opened:             %.0f MiB (%.2fx the records')\n", Median(window),
                Median(window) / records_);
    std::printf("window sorted:             %.0f MiB (%.2fx), peak %.0f MiB (%.2fx)\n", Median(sorted),
                Median(sorted) / records_, Median(peak), Median(peak) / records_);
    return 0;
}
