/*
 * Builds the read-only sample box and fills it, turning the sample's file line ends into plain
 * newlines for display.
 */
#include "export/ui/SampleBox.h"

#include "platform/DisplayText.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

QPlainTextEdit* MakeSampleBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("sampleEdit"));
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setMinimumHeight(box->fontMetrics().lineSpacing() * 6);
    return box;
}

void ShowSample(QPlainTextEdit* box, const std::string& sample)
{
    QString text = DisplayText(sample);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Otherwise the last line end would show as an extra empty line: "a\r\nb\r\n" is shown as
    // "a\nb".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    box->setPlainText(text);
}
