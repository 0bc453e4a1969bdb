#pragma once

#include "platform/NotifyTarget.h"

#include <QObject>
#include <functional>

// The desktop's message target: a crawl thread's Send becomes a blocking queued call into the
// user-interface thread, which runs the handler while the sender waits; Post becomes a queued call
// that the sender does not wait for.
class QtNotifyTarget : public QObject, public NotifyTarget
{
    Q_OBJECT

public:
    using Handler = std::function<void(int message, CHttpDownloader* downloader)>;

    explicit QtNotifyTarget(Handler handler, QObject* parent = nullptr);

    void Send(int message, CHttpDownloader* downloader) override;
    void Post(int message, CHttpDownloader* downloader) override;
    // Runs a nested event loop until done is set; no polling.
    void WaitHandlingMessages(Event& done) override;

private:
    Handler m_handler;
};
