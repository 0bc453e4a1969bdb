#include "platform/ui/QtNotifyTarget.h"
#include "platform/Event.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

// The desktop message target: blocking sends from crawl threads, handled on the UI thread.
class QtNotifyTargetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendWaitsUntilTheUserInterfaceThreadHasHandledIt()
    {
        std::vector<int> handled;
        std::atomic<bool> wrongThread{false};
        QThread* ui = QThread::currentThread();
        QtNotifyTarget target([&](int message, CHttpDownloader*) {
            if (QThread::currentThread() != ui)
                wrongThread = true;
            handled.push_back(message);
        });
        Event done;
        std::vector<size_t> seenAfterSend;
        std::thread worker([&] {
            for (int message : {1034, 1044, 1045, 1035}) {
                target.Send(message, nullptr);
                // The handler has run by now: the sender blocked until it had.
                seenAfterSend.push_back(handled.size());
            }
            done.Set();
        });
        target.WaitHandlingMessages(done);
        worker.join();
        QVERIFY(!wrongThread);
        QCOMPARE(handled, std::vector<int>({1034, 1044, 1045, 1035}));
        QCOMPARE(seenAfterSend, std::vector<size_t>({1, 2, 3, 4}));
    }

    void postReturnsAtOnceAndIsHandledInOrderWithSends()
    {
        std::vector<int> handled;
        QtNotifyTarget target([&](int message, CHttpDownloader*) { handled.push_back(message); });
        Event posted;
        Event done;
        std::thread worker([&] {
            target.Post(1044, nullptr);
            target.Post(1034, nullptr);
            posted.Set(); // while the user-interface thread waits below, handling nothing
            target.Send(1045, nullptr);
            done.Set();
        });
        QVERIFY(posted.WaitFor(std::chrono::seconds(5)));
        QVERIFY(handled.empty());
        target.WaitHandlingMessages(done);
        worker.join();
        QCOMPARE(handled, std::vector<int>({1044, 1034, 1045}));

        // On the user-interface thread itself it waits for the event loop too.
        target.Post(1035, nullptr);
        QCOMPARE(handled.size(), size_t(3));
        QTRY_COMPARE(handled.size(), size_t(4));
    }

    void sendOnTheUserInterfaceThreadRunsAtOnce()
    {
        int calls = 0;
        QtNotifyTarget target([&](int, CHttpDownloader*) { ++calls; });
        target.Send(1035, nullptr);
        QCOMPARE(calls, 1);
        Event alreadySet(true);
        target.WaitHandlingMessages(alreadySet); // returns at once
    }
};

QTEST_MAIN(QtNotifyTargetTest)
#include "QtNotifyTargetTest.moc"
