#include "platform/ui/QtNotifyTarget.h"
#include "platform/Event.h"
#include "platform/NotifyTarget.h"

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
            for (int message : {WM_CRAWL_STARTED, WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE, WM_CRAWL_FINISHED}) {
                target.Send(message, nullptr);
                // The handler has run by now: the sender blocked until it had.
                seenAfterSend.push_back(handled.size());
            }
            done.Set();
        });
        target.WaitHandlingMessages(done);
        worker.join();
        QVERIFY(!wrongThread);
        QCOMPARE(handled, std::vector<int>({WM_CRAWL_STARTED, WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE, WM_CRAWL_FINISHED}));
        QCOMPARE(seenAfterSend, std::vector<size_t>({1, 2, 3, 4}));
    }

    void postReturnsAtOnceAndIsHandledInOrderWithSends()
    {
        std::vector<int> handled;
        QtNotifyTarget target([&](int message, CHttpDownloader*) { handled.push_back(message); });
        Event posted;
        Event done;
        std::thread worker([&] {
            target.Post(WM_DOWNLOAD_BEGIN, nullptr);
            target.Post(WM_CRAWL_STARTED, nullptr);
            posted.Set(); // while the user-interface thread waits below, handling nothing
            target.Send(WM_DOWNLOAD_DONE, nullptr);
            done.Set();
        });
        QVERIFY(posted.WaitFor(std::chrono::seconds(5)));
        QVERIFY(handled.empty());
        target.WaitHandlingMessages(done);
        worker.join();
        QCOMPARE(handled, std::vector<int>({WM_DOWNLOAD_BEGIN, WM_CRAWL_STARTED, WM_DOWNLOAD_DONE}));

        // On the user-interface thread itself it waits for the event loop too.
        target.Post(WM_CRAWL_FINISHED, nullptr);
        QCOMPARE(handled.size(), size_t(3));
        QTRY_COMPARE(handled.size(), size_t(4));
    }

    void sendOnTheUserInterfaceThreadRunsAtOnce()
    {
        int calls = 0;
        QtNotifyTarget target([&](int, CHttpDownloader*) { ++calls; });
        target.Send(WM_CRAWL_FINISHED, nullptr);
        QCOMPARE(calls, 1);
        Event alreadySet(true);
        target.WaitHandlingMessages(alreadySet); // returns at once
    }
};

QTEST_MAIN(QtNotifyTargetTest)
#include "QtNotifyTargetTest.moc"
