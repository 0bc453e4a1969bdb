#include "widgets/LinkTarget.h"

#include "platform/DisplayText.h"
#include "platform/Prompter.h"
#include "widgets/OpenLink.h"
#include "widgets/UserGuide.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QUrl HyperLinkUrl(const std::string& target)
{
    const QUrl url(DisplayText(target).trimmed(), QUrl::TolerantMode);
    if (IsOpenableLink(target))
        return url;
    if (url.isValid() && url.isLocalFile()) {
        const QString guide = UserGuidePath();
        if (!guide.isEmpty() && QFileInfo(url.toLocalFile()).canonicalFilePath() == guide)
            return url;
    }
    return {};
}

LinkOpenResult OpenLinkTarget(const std::string& target)
{
    const QUrl url = HyperLinkUrl(target);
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
