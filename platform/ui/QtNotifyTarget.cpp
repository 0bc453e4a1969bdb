#include "platform/ui/QtNotifyTarget.h"

#include "platform/Event.h"

#include <QEventLoop>
#include <QThread>

QtNotifyTarget::QtNotifyTarget(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

void QtNotifyTarget::Send(int message, CHttpDownloader* downloader)
{
    // A blocking queued call from the object's own thread would wait for itself.
    if (QThread::currentThread() == thread()) {
        m_handler(message, downloader);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, message, downloader] { m_handler(message, downloader); }, Qt::BlockingQueuedConnection);
}

void QtNotifyTarget::Post(int message, CHttpDownloader* downloader)
{
    // Queued behind the calls sent or posted before it, blocking ones included.
    QMetaObject::invokeMethod(
        this, [this, message, downloader] { m_handler(message, downloader); }, Qt::QueuedConnection);
}

void QtNotifyTarget::WaitHandlingMessages(Event& done)
{
    QEventLoop loop;
    // The event may be set on any thread; quitting is posted to the loop's own.
    Event::Subscription wake =
        done.Subscribe([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    if (!done.IsSet())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
