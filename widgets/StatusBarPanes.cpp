/*
 * Lays out a stretching message pane and four counters, and shares the width out again whenever
 * something that affects it changes. Resizing, a new pane text, a new icon and a temporary message
 * all end in FitPanes, which caps the counters' widths to leave room for the message. The panes'
 * identifiers are mapped to labels in LabelOf.
 */
#include "widgets/StatusBarPanes.h"

#include "widgets/StatusPaneLabel.h"
#include <QHBoxLayout>

#include <QLabel>

namespace
{

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

StatusBarPanes::StatusBarPanes(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    m_messagePane = new QWidget(this);
    m_messagePane->setObjectName(QStringLiteral("pane0"));
    auto* layout = new QHBoxLayout(m_messagePane);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    m_icon = new QLabel(m_messagePane);
    // The fixed size also makes the icon's share in FitPanes a known 16 pixels.
    m_icon->setFixedSize(16, 16);
    m_icon->hide();
    m_message = PlainLabel(QStringLiteral("Ready"), m_messagePane);
    m_message->setObjectName(QStringLiteral("paneText0"));
    // A long page title in a message must not widen the window.
    m_message->setMinimumWidth(1);
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_icon);
    layout->addWidget(m_message, 1);
    // An ordinary widget is hidden while a temporary message shows; the counters are added as
    // permanent ones and stay visible.
    addWidget(m_messagePane, 1);

    const struct {
        Pane pane;
        int width;
        const char* text;
    } counters[] = {{PagesSelected, 170, "Pages selected: 0 of 0"},
                    {PagesVisited, 140, "Pages visited: 0 of 0"},
                    {Downloaded, 160, "Downloaded Kbytes: 0"},
                    {Elapsed, 140, "Elapsed time: 00:00:00"}};
    // The order of this table fixes the indices that LabelOf uses, so change both together. The
    // object names carry the identifier, not the index: the first counter is "pane61205".
    for (int i = 0; i < 4; ++i) {
        m_panes[i] = new StatusPaneLabel(QString::fromLatin1(counters[i].text), counters[i].width, this);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(counters[i].pane));
        addPermanentWidget(m_panes[i]);
    }
    // A menu prompt is a temporary message, drawn over pane 0's place.
    connect(this, &QStatusBar::messageChanged, this, &StatusBarPanes::FitPanes);
}

void StatusBarPanes::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    FitPanes();
}

void StatusBarPanes::FitPanes()
{
    // A temporary message takes precedence, as it is what the user sees. A text 200 pixels wide
    // asks for 200 + 2 + 2 + 8 = 212, or 232 with the icon and its spacing.
    const QString message = currentMessage().isEmpty() ? m_message->text() : currentMessage();
    const QMargins margins = m_messagePane->layout()->contentsMargins();
    // The text, the icon beside it, the pane's margins, and room for the frame and the gaps around
    // the panes that the status bar draws itself.
    int wanted = m_message->fontMetrics().horizontalAdvance(message) + margins.left() + margins.right() + 8;
    if (m_hasIcon)
        wanted += m_icon->width() + m_messagePane->layout()->spacing();
    int counters = 0;
    // Pane 0 is hidden during a temporary message and its width may then be out of date, which is
    // why the overhead is measured only while it is visible.
    int taken = m_messagePane->width();
    for (QLabel* pane : m_panes) {
        // The size hint does not depend on the maximum width set below, so a squeezed pane still
        // asks for its full width next time and can grow back.
        counters += pane->sizeHint().width();
        taken += pane->width();
    }
    // What the bar keeps for its margins, gaps and size grip, measured once it has laid the panes
    // out; an estimate before that.
    if (m_messagePane->isVisible() && taken > 0 && taken < width())
        m_overhead = width() - taken;
    // What is left for the counters; negative when the message alone does not fit, which gives
    // them a share of 0.
    const int room = width() - wanted - m_overhead;
    for (QLabel* pane : m_panes) {
        // With room for all, the cap is lifted. Otherwise each counter shrinks in proportion:
        // hints of 170, 140, 160 and 140 make 610, and a room of 460 gives 128, 105, 120 and 105.
        // Rounding down keeps the sum of 458 within the room.
        const int share = counters <= room ? QWIDGETSIZE_MAX : qMax(0, room) * pane->sizeHint().width() / counters;
        if (pane->maximumWidth() != share)
            pane->setMaximumWidth(share);
    }
}

QLabel* StatusBarPanes::LabelOf(Pane pane) const
{
    switch (pane) {
    case Message:
        return m_message;
    case PagesSelected:
        return m_panes[0];
    case PagesVisited:
        return m_panes[1];
    case Downloaded:
        return m_panes[2];
    case Elapsed:
        return m_panes[3];
    }
    // Reached only by a value outside the enumeration.
    return m_message;
}

void StatusBarPanes::SetPaneText(Pane pane, const QString& text)
{
    QLabel* label = LabelOf(pane);
    // Counters may be set often; an unchanged text costs no new layout.
    if (label->text() == text)
        return;
    label->setText(text);
    FitPanes();
}

QString StatusBarPanes::PaneText(Pane pane) const
{
    return LabelOf(pane)->text();
}

void StatusBarPanes::SetMessageIcon(const QIcon& icon)
{
    // Set before FitPanes runs, which reads it to decide whether to count the icon.
    m_hasIcon = !icon.isNull();
    if (m_hasIcon)
        m_icon->setPixmap(icon.pixmap(QSize(16, 15), devicePixelRatio()));
    else
        m_icon->clear();
    m_icon->setVisible(m_hasIcon);
    FitPanes();
}

QRect StatusBarPanes::MessagePaneRect() const
{
    return m_messagePane->geometry();
}
