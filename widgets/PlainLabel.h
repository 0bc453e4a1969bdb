#pragma once

#include <QLabel>

// A label whose text is shown exactly as given, never read as markup.
inline QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}
