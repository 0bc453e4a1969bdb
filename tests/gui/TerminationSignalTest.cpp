#include "TestSite.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CBrenvaleApp.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "store/URLListColumns.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace std::chrono_literals;

namespace
{

const char* const ChildFlag = "--child";

// The child: the desktop program on a program folder with a modified search, waiting for the
// signal the parent sends. mode "idle": nothing else runs; "question": a message box is open;
// "crawl": a crawl runs, one of its pages still loading; "limit": the page-limit question is open,
// asked while a downloader waits for its "fetch begins" report to be handled.
int RunChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QByteArray mode = argv[2];
    CBrenvaleApp program(argv[3]);
    if (!program.InitInstance())
        return 1;
    TestSite site;
    site.Add("/", "<title>Home</title><a href=\"/a\">A</a><a href=\"/slow\">Slow</a>");
    site.Add("/a", "<title>A</title>");
    site.Add("/slow", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 60s});
    CQueryItem& search = **program.Document()->AddSearch({"Kept", site.Url("/"), 2, 0, 0});
    program.Document()->SetModifiedFlag();

    const auto ready = [] {
        std::puts("ready");
        std::fflush(stdout);
    };
    QTimer poll;
    if (mode == "idle") {
        QTimer::singleShot(0, &application, ready);
    } else if (mode == "question") {
        QTimer::singleShot(0, &application, [&] {
            ready();
            program.Prompts().Ask("Still there?", "Brenvale", PromptButtons::YesNo, PromptIcon::Question);
        });
    } else if (mode == "limit") {
        search.MaxPages = 1;
        program.MainFrame()->Actions().Execute(Command::Start);
        // Timers run inside the box's own loop.
        QObject::connect(&poll, &QTimer::timeout, &application, [&] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                ready();
            }
        });
        poll.start(20);
    } else {
        program.MainFrame()->Actions().Execute(Command::Start);
        // Ready once the quick pages are done and the slow one is loading.
        QObject::connect(&poll, &QTimer::timeout, &application, [&] {
            int loading = 0;
            int done = 0;
            for (const auto& item : search.URLItems) {
                loading += item->State == URLState::Loading;
                done += item->State == URLState::Done;
            }
            if (loading == 1 && done == 2) {
                poll.stop();
                ready();
            }
        });
        poll.start(20);
    }
    return program.ExitInstance(QApplication::exec());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// SIGTERM and SIGHUP sent to the real program in a child process: it saves what was modified
// without a question and ends.
class TerminationSignalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesAndEnds_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("mode");
        for (const int signal : {SIGTERM, SIGHUP}) {
            for (const char* mode : {"idle", "question", "crawl", "limit"}) {
                QTest::addRow("%s, %s", signal == SIGTERM ? "SIGTERM" : "SIGHUP", mode)
                    << signal << QString::fromLatin1(mode);
            }
        }
    }

    void savesAndEnds()
    {
        QFETCH(int, signal);
        QFETCH(QString, mode);
        QTemporaryDir home;
        QTemporaryDir config;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildFlag), mode, home.path() + QLatin1Char('/')});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("ready") && clock.elapsed() < 30000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains("ready"), out.constData());

        // A child that has already ended has no id; kill(0) would signal this whole process group.
        const pid_t pid = pid_t(child.processId());
        QVERIFY(pid > 0);
        ::kill(pid, signal);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 128 + signal);

        QVERIFY(ReadFile(home.filePath(QStringLiteral("SearchList.csv"))).contains("Kept"));
        // The crawl was waited for: no record is stored as still loading.
        const QByteArray urls = ReadFile(home.filePath(QStringLiteral("URLList.csv")));
        for (const QByteArray& row : urls.split('\n')) {
            const QList<QByteArray> fields = row.trimmed().split(';');
            constexpr size_t State = URLListColumns::IndexOf("State");
            QVERIFY2(fields.size() <= qsizetype(State) || fields[qsizetype(State)] != "2", row.constData());
        }
        if (mode == QLatin1String("crawl")) {
            // The slow page is stored as cancelled.
            QByteArray slowRow;
            for (const QByteArray& row : urls.split('\n'))
                if (row.contains("/slow"))
                    slowRow = row;
            QVERIFY2(slowRow.contains(";12017;3;"), urls.constData());
        }
    }
};

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], ChildFlag) == 0)
        return RunChild(argc, argv);
    QApplication application(argc, argv);
    TerminationSignalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TerminationSignalTest.moc"
