/*
 * Builds a two-line rich-text tooltip, escaping both texts; white-space:pre keeps long addresses
 * unwrapped and runs of spaces intact.
 */
#include "views/RecordToolTip.h"

#include "engine/CURLItem.h"
#include "engine/URLCodeMeaning.h"
#include "views/CellText.h"

QString RecordToolTip(const CURLItem& record)
{
    return QStringLiteral("<p style='white-space:pre'>") + CellText(record.URL).toHtmlEscaped() +
           QStringLiteral("<br>") + QString::fromStdString(URLResultText(record)).toHtmlEscaped() +
           QStringLiteral("</p>");
}
