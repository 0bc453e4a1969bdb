/*
 * Fills the status bar from the document, the crawl controller and the URL list, fetching the
 * values on each refresh instead of storing them. Refresh writes the message pane, the counters
 * and the progress label, with IdleMessage choosing the message. The animation runs apart from it
 * and shares only the icons loaded in the constructor and the frame index. The status bar,
 * controller and list may be null, so they are tested where they are used.
 */
#include "shell/ui/FrameStatus.h"

#include "engine/CCrawlController.h"
#include "engine/CommandStates.h"
#include "platform/ui/CommandActions.h"
#include "store/CBrenvaleDoc.h"
#include "views/CURLListView.h"
#include "widgets/Artwork.h"
#include "widgets/StatusBarPanes.h"

#include <QLabel>

namespace
{

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

FrameStatus::FrameStatus(FrameContext context) : m_context(std::move(context))
{
    // Loads frame0.svg to frame3.svg. The 4 must agree with the size of m_frames and with the
    // modulus in NextAnimationFrame.
    for (int i = 0; i < 4; ++i)
        m_frames[i] = Artwork::Icon(QStringLiteral(":/animation/frame%1.svg").arg(i));
    if (StatusBarPanes* status = m_context.statusBar) {
        // Before the counters, shown only while a crawl runs.
        m_progress = new QLabel(status);
        m_progress->setObjectName(QStringLiteral("crawlProgressPane"));
        m_progress->setTextFormat(Qt::PlainText);
        m_progress->hide();
        status->insertPermanentWidget(1, m_progress); // after pane 0
    }
    // What came of the last crawl stays until the user's next command; autosave is none.
    if (m_context.actions && m_context.statusBar)
        m_dismissOutcome =
            QObject::connect(m_context.actions, &CommandActions::executed, m_context.statusBar, [this](Command id) {
                // The controller is looked up when a command runs, not when the connection is
                // made, because it may not exist yet or may have been replaced.
                if (id != Command::SaveAll && m_context.controller)
                    m_context.controller->DismissOutcome();
            });
}

FrameStatus::~FrameStatus()
{
    // This class is not a QObject and the connection's context is the status bar, so without this
    // the lambda could run with a dangling this. If no connection was made, the call does nothing.
    QObject::disconnect(m_dismissOutcome);
}

QString FrameStatus::IdleMessage() const
{
    const CrawlStatus crawl = m_context.crawl();
    const CCrawlController* controller = m_context.controller.get();
    // An outcome belongs to one search: with another search active the state message shows
    // instead, and the outcome returns with its search unless it was dismissed meanwhile.
    if (!crawl.crawling && controller && controller->LastOutcome() &&
        controller->LastOutcomeSearch() == m_context.document.GetActiveSearch()) {
        const std::string traffic = CommandStates::TrafficText(controller->Progress());
        return Text(controller->LastOutcome()->Text() + (traffic.empty() ? "" : "; " + traffic));
    }
    return Text(CommandStates::StateMessage(crawl));
}

void FrameStatus::Refresh()
{
    StatusBarPanes* status = m_context.statusBar;
    if (!status)
        return;
    const CrawlStatus crawl = m_context.crawl();
    // A fly-by prompt or another message in front keeps its place; pane 0 shows again after it.
    if (status->currentMessage().isEmpty())
        status->SetMessageText(IdleMessage());

    const CQueryItem* search = m_context.document.GetActiveSearch();
    // The controller keeps these as records change: no walk over the records on each refresh.
    const CCrawlController::SearchTotals totals =
        m_context.controller.get() ? m_context.controller.get()->Totals() : CCrawlController::SearchTotals{};
    // A missing list counts as 0 rows, just as a missing controller gives value-initialised totals
    // above.
    const int64_t shown = m_context.urlList ? m_context.urlList->ItemCount() : 0;
    status->SetPaneText(StatusBarPanes::PagesSelected, Text(CommandStates::PagesSelectedText(shown, totals.records)));
    status->SetPaneText(StatusBarPanes::PagesVisited,
                        Text(CommandStates::PagesVisitedText(totals.visited, totals.records, totals.checked)));
    status->SetPaneText(StatusBarPanes::Downloaded, Text(CommandStates::DownloadedText(totals.downloadedKBytes)));
    // While a crawl runs, or with no active search, this refresh leaves the elapsed pane with the
    // text it last had.
    if (search && !crawl.crawling)
        status->SetPaneText(StatusBarPanes::Elapsed, Text(CommandStates::ElapsedText(*search)));
    if (m_progress) {
        const bool show = crawl.crawling && m_context.controller.get();
        // The text is set before the label becomes visible, so the numbers of an earlier crawl do
        // not flash up.
        if (show)
            m_progress->setText(Text(CommandStates::CrawlProgressText(m_context.controller.get()->Progress())));
        m_progress->setVisible(show);
    }
}

// Shows frame 0 at once and leaves the index at 1 for the first tick.
void FrameStatus::StartAnimation()
{
    m_frameIndex = 0;
    NextAnimationFrame();
}

void FrameStatus::NextAnimationFrame()
{
    if (StatusBarPanes* status = m_context.statusBar)
        status->SetMessageIcon(m_frames[m_frameIndex]);
    // The index names the frame to show next, not the one on screen: after frame 3, (3 + 1) % 4
    // gives 0. It moves on even without a status bar.
    m_frameIndex = (m_frameIndex + 1) % 4;
}

// The index stays where it stopped; StartAnimation resets it.
void FrameStatus::StopAnimation()
{
    if (StatusBarPanes* status = m_context.statusBar)
        status->SetMessageIcon(QIcon());
}
