#pragma once

#include <QLabel>

// A status-bar pane: plain text, at least its set width when there is room, wider for a longer
// text, and never a reason for the window to stay wider than the user makes it.
class StatusPaneLabel : public QLabel
{
    Q_OBJECT

public:
    StatusPaneLabel(const QString& text, int width, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A pane narrower than its text ends it with "…" rather than cutting a number short.
    void paintEvent(QPaintEvent* event) override;

private:
    int m_width;
};
