// Loading and saving 100,000 stored records, side by side with Python's csv module reading the same
// URL list. Prints the times, their ratio and the resident memory after loading.
//
//   StorageBench [RECORDS]

#include "StoredCrawlFiles.h"

#include "platform/ScriptedPrompter.h"
#include "platform/SettingsStore.h"
#include "store/CBrenvaleDoc.h"
#include "store/StorageFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace
{

// Wall and processor time: the machine may be shared, so the processor time is the fairer figure.
struct Times {
    // Starts far above any real duration, so the first measured run replaces it in std::min; a
    // value still at 1e9 means nothing was measured.
    double wall = 1e9;
    double cpu = 1e9;
};

// Gives the clock's reading in seconds, so 2 s and 500,000,000 ns become 2.5. Only the difference
// between two readings of the same clock is used.
double Now(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// Calls work the given number of times and keeps the lowest wall time and the lowest processor
// time separately, so the two may come from different runs.
template <typename Work> Times Measure(int runs, Work work)
{
    Times best;
    for (int run = 0; run < runs; ++run) {
        const double wall = Now(CLOCK_MONOTONIC);
        const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
        work();
        // The processor clock is read last before the work and first after it, so its interval
        // lies inside the wall interval.
        best.cpu = std::min(best.cpu, Now(CLOCK_PROCESS_CPUTIME_ID) - cpu);
        best.wall = std::min(best.wall, Now(CLOCK_MONOTONIC) - wall);
    }
    return best;
}

// The script takes its times around the parsing alone, so starting the interpreter and freeing the
// rows do not count. It prints the best of three as two numbers, which are split apart here.
Times PythonCsv(const std::string& file)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys, time\n"
                                 "wall = cpu = 1e9\n"
                                 "for _ in range(3):\n"
                                 "    w, c = time.perf_counter(), time.process_time()\n"
                                 "    with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                 "        rows = list(csv.reader(f, delimiter=';'))\n"
                                 "    wall = min(wall, time.perf_counter() - w)\n"
                                 "    cpu = min(cpu, time.process_time() - c)\n"
                                 "    del rows\n"
                                 "print(wall, cpu)\n"),
                  QString::fromStdString(file)});
    // Zeros instead of the 1e9 defaults: if Python is missing, fails or prints something else, the
    // ratios come out as 0.0x.
    Times times{0, 0};
    // Waits up to 300,000 ms, five minutes; the wait also fails when python3 could not be started.
    if (!python.waitForFinished(300000) || python.exitCode() != 0)
        return times;
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 2)
        times = {fields[0].toDouble(), fields[1].toDouble()};
    return times;
}

} // namespace

// One load in this fresh process, as at start-up: "wall cpu records residentBefore residentAfter".
int LoadOnce(const std::string& directory, bool driver)
{
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    SettingsStore settings(QString::fromStdString(directory + "bench.conf"));
    // Read before the document is constructed, so the growth printed later covers the document as
    // well as its records.
    const long residentBefore = StoredCrawlFiles::ResidentKiB();
    CBrenvaleDoc document(prompter, settings, directory);
    const std::string path = directory + StorageFormat::SearchListName;
    // A single run, since a second one would no longer be a first load in a fresh process;
    // MeasureLoad repeats the whole process instead.
    const Times times = Measure(1, [&] { driver ? document.OnOpenDocument(path) : document.LoadAsText(path); });
    size_t records = 0;
    for (const auto& search : document.GetSearchList())
        records += search->URLItems.size();
    // MeasureLoad relies on this order and on exactly five fields separated by single spaces.
    std::printf("%f %f %zu %ld %ld\n", times.wall, times.cpu, records, residentBefore, StoredCrawlFiles::ResidentKiB());
    // _Exit does not flush stdio buffers, and stdout is a pipe to the parent, so without this the
    // line would be lost.
    std::fflush(stdout);
    std::_Exit(0); // emptying the document is not part of loading
}

// Keeps its defaults, with times of 1e9 and no records, when none of the child processes delivers
// a usable line.
struct LoadResult {
    Times times;
    size_t records = 0;
    long residentBefore = 0;
    long residentAfter = 0;
};

// The best of three loads, each in a fresh process.
LoadResult MeasureLoad(const std::string& directory, bool driver)
{
    LoadResult best;
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        // Starts this same program again; main recognises the option and goes to LoadOnce.
        child.start(
            QCoreApplication::applicationFilePath(),
            {driver ? QStringLiteral("--load") : QStringLiteral("--load-text"), QString::fromStdString(directory)});
        // A child that does not start or finish within five minutes costs one of the three runs,
        // as does one with a malformed line.
        if (!child.waitForFinished(300000))
            continue;
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 5)
            continue;
        const Times times{fields[0].toDouble(), fields[1].toDouble()};
        // Processor time alone decides, and the whole result is taken over, so the times, record
        // count and memory figures belong to one load.
        if (times.cpu < best.times.cpu)
            best = {times, size_t(fields[2].toULongLong()), fields[3].toLong(), fields[4].toLong()};
    }
    return best;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Child mode has to be recognised before anything else, or the child would write its own data
    // folder and start further children.
    if (argc == 3 && (std::string(argv[1]) == "--load" || std::string(argv[1]) == "--load-text"))
        return LoadOnce(argv[2], std::string(argv[1]) == "--load");
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The folder is removed when this object is destroyed at the end of main, so it has to outlive
    // the child processes and the document.
    QTemporaryDir folder;
    const std::string directory = folder.path().toStdString() + "/";
    StoredCrawlFiles::Write(directory, records);
    // Only the URL list and the search list count as the loaded size; the schema file is left out.
    // Taken before the saves below can change the files.
    const double fileBytes =
        double(QFileInfo(QString::fromStdString(directory + StorageFormat::URLListName)).size() +
               QFileInfo(QString::fromStdString(directory + StorageFormat::SearchListName)).size());

    // Both load measurements come before this process opens and saves the document, so the
    // children read the files as they were generated.
    const LoadResult load = MeasureLoad(directory, true);
    const LoadResult text = MeasureLoad(directory, false);
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    SettingsStore settings(QString::fromStdString(directory + "bench.conf"));
    CBrenvaleDoc document(prompter, settings, directory);
    const std::string path = directory + StorageFormat::SearchListName;
    document.OnOpenDocument(path);
    // Saves the same loaded document three times to the same path; the load just before it is not
    // timed.
    const Times save = Measure(3, [&] { document.OnSaveDocument(path); });
    const Times python = PythonCsv(directory + StorageFormat::URLListName);

    // The record count comes from the best child, the questions from the prompter of this process.
    std::printf("records loaded:              %zu (questions asked: %zu)\n", load.records, prompter.Questions().size());
    std::printf("storage files:               %.1f MiB\n", fileBytes / 1048576);
    std::printf("                             wall      processor\n");
    std::printf("load (text driver):          %.3f s   %.3f s\n", load.times.wall, load.times.cpu);
    std::printf("load (text reader fallback): %.3f s   %.3f s\n", text.times.wall, text.times.cpu);
    std::printf("save:                        %.3f s   %.3f s\n", save.wall, save.cpu);
    std::printf("python csv, URL list only:   %.3f s   %.3f s\n", python.wall, python.cpu);
    // Above 1 the load is the faster one: 0.9 s for Python and 0.3 s for the load give 3.0x.
    std::printf("python / load:               %.1fx     %.1fx   (text reader: %.1fx, %.1fx)\n",
                python.wall / load.times.wall, python.cpu / load.times.cpu, python.wall / text.times.wall,
                python.cpu / text.times.cpu);
    // Resident sizes are in KiB: 51,200 KiB are 50.0 MiB, and with 20 MiB of files that is 2.50x.
    std::printf("resident after loading:      %.1f MiB, %.2fx the files (the load added %.1f MiB, %.2fx)\n",
                double(load.residentAfter) / 1024, double(load.residentAfter) * 1024 / fileBytes,
                double(load.residentAfter - load.residentBefore) / 1024,
                double(load.residentAfter - load.residentBefore) * 1024 / fileBytes);
    return 0;
}
