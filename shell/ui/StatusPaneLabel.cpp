/*
 * A plain-text label that asks for a given width or more, yet can be squeezed.
 */
#include "shell/ui/StatusPaneLabel.h"

StatusPaneLabel::StatusPaneLabel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), m_width(width)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPaneLabel::sizeHint() const
{
    const QSize text = QLabel::sizeHint();
    // With m_width 120, a text 80 wide asks for 120 and one 150 wide for 150.
    return {qMax(m_width, text.width()), text.height()};
}

QSize StatusPaneLabel::minimumSizeHint() const
{
    // Width 0 keeps a long text from holding the window wide.
    return {0, QLabel::minimumSizeHint().height()};
}
