/*
 * Paints a strip with a left-to-right gradient and its caption turned a quarter to the left.
 */
#include "widgets/VerticalCaption.h"

#include <QLinearGradient>
#include <QPainter>

VerticalCaption::VerticalCaption(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("verticalCaption"));
}

void VerticalCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, QColor(0x24, 0x55, 0x8f));
    fill.setColorAt(1, QColor(0x12, 0x35, 0x62));
    painter.fillRect(rect(), fill);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.translate(0, height());
    painter.rotate(-90);
    // Reading upwards, starting a little above the bottom edge.
    painter.drawText(QRect(8, 0, qMax(0, height() - 8), width()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
