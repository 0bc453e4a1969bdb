/*
 * Turns a link's text into a URL, hands it to the desktop and words the outcome when that fails.
 * OpenLinkTarget goes through HyperLinkUrl, so the link policy decides before the desktop is
 * asked.
 */
#include "widgets/LinkTarget.h"

#include "platform/Prompter.h"
#include "records/LinkPolicy.h"
#include "widgets/UserGuide.h"

#include <QDesktopServices>
#include <QUrl>

QUrl HyperLinkUrl(const std::string& target)
{
    return OpenableLink(target, UserGuidePath());
}

LinkOpenResult OpenLinkTarget(const std::string& target)
{
    const QUrl url = HyperLinkUrl(target);
    // An invalid URL is how the policy says no, so a refusal never reaches the desktop.
    if (!url.isValid())
        return LinkOpenResult::NotAllowed;
    // True means that the desktop took the request; the program it starts may still fail
    // afterwards.
    return QDesktopServices::openUrl(url) ? LinkOpenResult::Opened : LinkOpenResult::Failed;
}

namespace
{

std::string OpenErrorText(LinkOpenResult result)
{
    switch (result) {
    case LinkOpenResult::Opened:
        return {};
    case LinkOpenResult::NotAllowed:
        return LinkRefusedText;
    case LinkOpenResult::Failed:
        break;
    }
    return "There is no application associated\nwith the given filename extension.";
}

} // namespace

void ShowOpenError(LinkOpenResult result, Prompter& prompter, const std::string& detail)
{
    const std::string reason = detail.empty() ? OpenErrorText(result) : detail;
    prompter.Ask("Unable to open hyperlink:\n\n" + reason, "Brenvale", PromptButtons::Ok, PromptIcon::Warning);
}
