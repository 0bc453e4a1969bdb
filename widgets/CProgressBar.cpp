/*
 * Shows the progress of a long operation as a bar laid over the status bar's message pane.
 * CreateInStatusBar must succeed first: it sets range and step, stores the message and starts
 * watching the status bar, whose resize and layout events then move the bar through Reposition.
 * ShowAndStep advances a position of its own and passes on to QProgressBar only the changes that
 * can be seen.
 */
#include "widgets/CProgressBar.h"

#include "widgets/StatusBarPanes.h"

#include <QEvent>
#include <QFontMetrics>

CProgressBar::CProgressBar(StatusBarPanes* statusBar) : QProgressBar(statusBar), m_statusBar(statusBar)
{
    setObjectName(QStringLiteral("progressBar"));
    setTextVisible(false);
    hide();
}

CProgressBar::~CProgressBar()
{
    // The QPointer is null once the status bar is gone, and a bar that was never created leaves
    // the message text alone.
    if (m_created && m_statusBar) {
        hide();
        m_statusBar->removeEventFilter(this);
        m_statusBar->SetMessageText(QStringLiteral("Ready"));
    }
}

bool CProgressBar::CreateInStatusBar(const QString& message, int widthPercentage, int maximum, bool smooth)
{
    m_created = false;
    if (!m_statusBar)
        return false;
    // The Fusion and Windows styles draw a segmented bar unless told otherwise.
    setProperty("smooth", smooth);
    // Must be set before the next call, because SetRangeAndStep returns at once while the bar is
    // not created.
    m_created = true;
    // The whole maximum is kept: a range cut to 16 bits would show a wrong fraction.
    SetRangeAndStep(0, maximum, 1);
    ShowAndSetStep(1);
    m_message = message;
    m_widthPercentage = widthPercentage;
    m_statusBar->installEventFilter(this);
    // Needs the message and percentage stored above, as the place is computed from both.
    Reposition();
    return true;
}

void CProgressBar::SetRangeAndStep(int lower, int upper, int step)
{
    if (!m_created)
        return;
    setRange(lower, upper);
    m_position = lower;
    m_step = step;
}

int CProgressBar::ShowAndSetStep(int step)
{
    show();
    if (!m_created)
        return 0;
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressBar::ShowAndStep()
{
    if (!isVisible())
        show();
    if (!m_created)
        return 0;
    const int previous = m_position;
    // Stops at the maximum, so extra steps do no harm. m_position is the true count; value() may
    // lag behind it.
    m_position = qMin(m_position + m_step, maximum());
    // The widget repaints on every change it can show; a step that moves no pixel is not passed on,
    // so a hundred thousand steps cost what a few hundred do.
    const int span = qMax(1, maximum() - minimum());
    const int pixels = qMax(1, width());
    // With range 0 to 100000 and a width of 200, positions 1 to 499 all give pixel 0 and are held
    // back; 500 gives pixel 1 and is drawn. The product is taken in 64 bits because position times
    // width can exceed an int. The maximum is passed on regardless, so the bar ends full.
    if (qint64(m_position - minimum()) * pixels / span != qint64(value() - minimum()) * pixels / span ||
        m_position == maximum())
        setValue(m_position);
    return previous;
}

QRect CProgressBar::PlaceInPane(const QRect& pane, int messageWidth, int spaceWidth, int widthPercentage)
{
    const int left = messageWidth + 4 * spaceWidth;
    // QRect::right() is the last column inside, hence the + 1. For a pane at 0 that is 400 wide, a
    // message of 80, spaces of 4 and 50 percent, left is 96 and right is 96 + 304 * 50 / 100 =
    // 248. A message too long for the pane gives width 0, not a negative one.
    const int right = qMax(left, left + (pane.right() + 1 - left) * widthPercentage / 100);
    const int height = pane.height();
    const int top = pane.top() + height / 10;
    const int bottom = pane.top() + height - height / 10;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CProgressBar::Reposition()
{
    if (!m_created || !m_statusBar)
        return;
    if (isVisible()) {
        m_statusBar->SetMessageText(m_message);
        // Painted at once, since the running operation does not return to the event loop that
        // would otherwise do it.
        m_statusBar->repaint();
    }
    const QFontMetrics metrics(m_statusBar->font());
    const QRect place = PlaceInPane(m_statusBar->MessagePaneRect(), metrics.horizontalAdvance(m_message),
                                    metrics.horizontalAdvance(QLatin1Char(' ')), m_widthPercentage);
    if (place != m_lastRect) {
        setGeometry(place);
        m_lastRect = place;
    }
    raise();
}

bool CProgressBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusBar && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Reposition();
    // The base class's answer is returned, so the status bar still gets the event itself.
    return QProgressBar::eventFilter(watched, event);
}
