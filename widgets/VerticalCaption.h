#pragma once

#include <QWidget>

// A narrow strip that names a pane in white on dark blue, reading upwards.
class VerticalCaption : public QWidget
{
    Q_OBJECT

public:
    VerticalCaption(const QString& text, QWidget* parent = nullptr);
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
