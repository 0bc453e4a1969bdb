/*
 * Decides whether a link's text may be opened, hands accepted links to the desktop and words the
 * message for the others. OpenableLinkUrl holds the whole rule, and both IsOpenableLink and
 * OpenLinkTarget ask it, so a link is judged alike when it is offered and when it is opened.
 */
#include "shell/ui/LinkTarget.h"

#include "platform/DisplayText.h"
#include "platform/Prompter.h"
#include "shell/ui/UserGuide.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QUrl OpenableLinkUrl(const std::string& target)
{
    // Tolerant parsing mends small slips but adds no scheme: a bare host name parses as a path
    // with an empty scheme and is refused at the end.
    const QUrl url(DisplayText(target).trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    if (url.isLocalFile()) {
        const QString guide = UserGuidePath();
        // canonicalFilePath resolves links and "..", and is empty for a missing file. Without the
        // isEmpty test, a missing file would match a guide that was not found.
        if (!guide.isEmpty() && QFileInfo(url.toLocalFile()).canonicalFilePath() == guide)
            return url;
    }
    return {};
}

bool IsOpenableLink(const std::string& target)
{
    return OpenableLinkUrl(target).isValid();
}

LinkOpenResult OpenLinkTarget(const std::string& target)
{
    const QUrl url = OpenableLinkUrl(target);
    if (!url.isValid())
        return LinkOpenResult::NotAllowed;
    return QDesktopServices::openUrl(url) ? LinkOpenResult::Opened : LinkOpenResult::Failed;
}

std::string OpenErrorText(LinkOpenResult result)
{
    switch (result) {
    case LinkOpenResult::Opened:
        return {};
    case LinkOpenResult::NotAllowed:
        return "Only web addresses (http, https) and e-mail addresses (mailto) can be opened.";
    case LinkOpenResult::Failed:
        break;
    }
    return "There is no application associated\nwith the given filename extension.";
}

void ShowOpenError(LinkOpenResult result, Prompter& prompter, const std::string& detail)
{
    const std::string reason = detail.empty() ? OpenErrorText(result) : detail;
    prompter.Ask("Unable to open hyperlink:\n\n" + reason, "Brenvale", PromptButtons::Ok, PromptIcon::Warning);
}
