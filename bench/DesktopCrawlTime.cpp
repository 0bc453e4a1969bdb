// One crawl in the whole desktop program, timed as a user sees it: the search made as the new-search
// command makes it, the URL list shown and sorted by title, Start, and the end of the run. Prints
// the wall and processor time, the records, and the event loop's longest stall and a key's slowest
// answer while the crawl ran. bench/desktop-vs-cli.sh runs it beside brenvale-cli.
//
//     DesktopCrawlTime URL DEPTH THREADS

#include "gui/support/ProgramFixture.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "views/CURLListView.h"
#include "views/URLListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace
{

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Posts a key to the URL list every 50 ms and notes how long each took to be handled; beside it
// a 10 ms timer notes the event loop's longest stall.
class Responsiveness : public QObject
{
public:
    explicit Responsiveness(QWidget* target) : m_target(target)
    {
        m_target->installEventFilter(this);
        m_keys.setInterval(50);
        connect(&m_keys, &QTimer::timeout, this, [this] {
            if (m_posted.isValid())
                return; // the last one is still waiting
            m_posted.start();
            QCoreApplication::postEvent(m_target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        });
        m_ticker.setInterval(10);
        connect(&m_ticker, &QTimer::timeout, this, [this] { m_stall = std::max(m_stall, m_sinceTick.restart()); });
    }
    void Start()
    {
        m_sinceTick.start();
        m_keys.start();
        m_ticker.start();
    }
    void Stop()
    {
        m_keys.stop();
        m_ticker.stop();
    }
    qint64 SlowestKey() const { return m_slowestKey; }
    qint64 LongestStall() const { return m_stall; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_target && event->type() == QEvent::KeyPress && m_posted.isValid()) {
            m_slowestKey = std::max(m_slowestKey, m_posted.elapsed());
            m_posted.invalidate();
        }
        return false;
    }

private:
    QWidget* m_target;
    QTimer m_keys;
    QTimer m_ticker;
    QElapsedTimer m_posted;
    QElapsedTimer m_sinceTick;
    qint64 m_slowestKey = 0;
    qint64 m_stall = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: DesktopCrawlTime URL DEPTH THREADS\n");
        return 2;
    }
    ProgramFixture program;
    SettingsStore(program.ConfigDirectory() + QStringLiteral("/Brenvale/Brenvale.conf"))
        .Set(Settings::NumThreads, std::atoi(argv[3]));
    if (!program.Start())
        return 1;
    CQueryItem& search = program.AddSearch("bench", argv[1]);
    search.MaxDepthLevel = std::atoi(argv[2]);
    CMainFrame& frame = program.Frame();
    auto* list = frame.findChild<CURLListView*>();
    if (!list)
        return 1;
    list->sortByColumn(URLListModel::ColumnTitle, Qt::AscendingOrder);

    Responsiveness meter(list);
    QElapsedTimer clock;
    const double cpuBefore = ProcessorSeconds();
    clock.start();
    meter.Start();
    if (!frame.Actions().Execute(Command::Start))
        return 1;
    // The program's own event loop, as exec() runs it: QTest's waits sleep between their turns.
    QEventLoop loop;
    QTimer endCheck;
    endCheck.setInterval(20);
    QObject::connect(&endCheck, &QTimer::timeout, &loop, [&] {
        if (CrawlEnded(frame))
            loop.quit();
    });
    endCheck.start();
    loop.exec();
    meter.Stop();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = ProcessorSeconds() - cpuBefore;
    std::printf("%zu %.3f %.3f %lld %lld\n", search.URLItems.size(), seconds, cpu, meter.SlowestKey(),
                meter.LongestStall());
    program.Prompts().SetFallback(PromptAnswer::No); // no save on close
    program.Close();
    return 0;
}
