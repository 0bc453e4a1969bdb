/*
 * A label that asks for its set width but accepts any smaller one, and shortens its text when
 * painting. The zero minimum width lets the status bar squeeze it through its maximum width.
 */
#include "widgets/StatusPaneLabel.h"

#include <QPainter>
#include <QStyle>

StatusPaneLabel::StatusPaneLabel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), m_width(width)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPaneLabel::sizeHint() const
{
    // With a set width of 140, a text of 155 pixels asks for 155.
    const QSize text = QLabel::sizeHint();
    return {qMax(m_width, text.width()), text.height()};
}

QSize StatusPaneLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void StatusPaneLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // QLabel's own painting is replaced entirely, so the frame has to be drawn here.
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
