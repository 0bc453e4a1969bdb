#include "records/LinkPolicy.h"

#include "platform/DisplayText.h"

#include <QFileInfo>

QUrl OpenableLink(const std::string& target, const QString& userGuidePath)
{
    const QUrl url(DisplayText(target).trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    // The guide is a file like any other: only its own path, links and all resolved, may open.
    if (url.isLocalFile() && !userGuidePath.isEmpty() &&
        QFileInfo(url.toLocalFile()).canonicalFilePath() == userGuidePath)
        return url;
    return {};
}
