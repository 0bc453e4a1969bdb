// The desktop notice at a crawl's end, sent to a notification service of the test's own on a
// private session bus.

#include "support/ProgramFixture.h"

#include "TestSite.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/DesktopNotification.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/DesktopCrawlHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{

// A session bus of the test's own, started before the application reads its address.
struct PrivateSessionBus {
    PrivateSessionBus()
    {
        // With --fork the launched command returns while the bus lives on in the background, so
        // pclose does not wait for the bus to end, and the printed pid is the only handle left for
        // ending it.
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char address[512] = {};
        char pid[32] = {};
        // The address line is read first, then the pid line. If either is absent, the address
        // stays empty and pid stays 0, which initTestCase turns into a failure.
        if (daemon && std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon)) {
            // fgets keeps the line's newline, which must not become part of the address.
            this->address = QString::fromLatin1(address).trimmed();
            this->pid = std::atoi(pid);
            qputenv("DBUS_SESSION_BUS_ADDRESS", this->address.toLatin1());
        }
        if (daemon)
            pclose(daemon);
    }
    ~PrivateSessionBus()
    {
        // A pid of 0 means no daemon was started; kill with 0 would signal the test's own process
        // group.
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    QString address;
    int pid = 0;
};
// At namespace scope the constructor runs before main, so the environment variable is set before
// QTEST_MAIN creates the application object.
const PrivateSessionBus bus;

// The freedesktop notification service, as far as a notice needs it: it keeps what it is sent.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString app, icon, summary, body;
    };

    explicit NotificationService(const QString& address)
        : m_connection(QDBusConnection::connectToBus(address, QStringLiteral("notifications")))
    {
        // The object is exported before the name is claimed, so a caller that sees the name also
        // finds the object.
        m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots);
        m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~NotificationService() override
    {
        // Qt keeps a connection made by connectToBus open under its name, so the service name has
        // to be given up here. withoutANotificationServiceNothingIsSent relies on that.
        m_connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    QList<Notice> notices;

public Q_SLOTS:
    // The parameter types form the D-Bus signature a call is matched against, so the unused ones
    // must stay.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        notices.append({app, icon, summary, body});
        // Taken after the append, so ids start at 1; the notification specification does not allow
        // 0.
        return uint(notices.size());
    }

private:
    QDBusConnection m_connection;
};

} // namespace

class CrawlNoticeTest : public QObject
{
    Q_OBJECT

private:
    // Crawls a two-page site to its end with the window active or not and the given least time.
    void Crawl(bool windowActive, std::chrono::seconds noticeAfter)
    {
        TestSite site;
        // /missing is never added and answers 404, hence "1 page, 1 broken link" in the notice.
        site.Add("/", "<title>Home</title><a href=\"/missing\">M</a>");
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        frame.CrawlHost()->SetNoticeAfter(noticeAfter);
        QWidget other;
        if (windowActive) {
            frame.activateWindow();
            QTRY_VERIFY(frame.isActiveWindow());
        } else {
            // A second window takes the activation, which leaves the main window in the
            // background.
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
        }
        program.AddSearch("Small site", site.Url("/"));
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 20000);
        // Whatever was sent has arrived by now.
        QTest::qWait(300);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(!bus.address.isEmpty(), "dbus-daemon could not be started"); }

    void aLongCrawlThatEndsInTheBackgroundIsTold()
    {
        NotificationService service(bus.address);
        Crawl(false, std::chrono::seconds(0));
        QCOMPARE(service.notices.size(), 1);
        const NotificationService::Notice notice = service.notices.front();
        QCOMPARE(notice.app, QStringLiteral("Brenvale"));
        QCOMPARE(notice.icon, QStringLiteral("brenvale"));
        QCOMPARE(notice.summary, QStringLiteral("\u201cSmall site\u201d has finished"));
        QCOMPARE(notice.body, QStringLiteral("Done: 1 page, 1 broken link, 0 without an answer"));
    }

    // Each crawl fails just one condition: the first has no least time but an active window, the
    // second is in the background but far shorter than 3600 seconds.
    void aCrawlWatchedOrShortIsNotTold()
    {
        NotificationService service(bus.address);
        Crawl(true, std::chrono::seconds(0));
        Crawl(false, std::chrono::seconds(3600));
        QCOMPARE(service.notices.size(), 0);
    }

    void withoutANotificationServiceNothingIsSent()
    {
        QVERIFY(!DesktopNotification::Send(QStringLiteral("summary"), QStringLiteral("body")));
        Crawl(false, std::chrono::seconds(0)); // and the crawl ends as usual
    }
};

QTEST_MAIN(CrawlNoticeTest)
#include "CrawlNoticeTest.moc"
