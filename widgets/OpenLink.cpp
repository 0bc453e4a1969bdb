#include "widgets/OpenLink.h"

#include "platform/DisplayText.h"
#include "platform/Prompter.h"
#include "widgets/LinkTarget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

bool OpenLink(const std::string& url, Prompter& prompter)
{
    const LinkOpenResult result = OpenLinkTarget(url);
    // The desktop tells why it failed only on the terminal, if anywhere: say it here.
    if (result != LinkOpenResult::Opened)
        ShowOpenError(result, prompter);
    return result == LinkOpenResult::Opened;
}

bool CopyLink(const std::string& url, Prompter& prompter)
{
    return CopyLinks({url}, prompter);
}

bool CopyLinks(const std::vector<std::string>& urls, Prompter& prompter)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        prompter.Ask("OpenClipboard call error!", "Brenvale", PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    // Each URL decoded on its own: one Latin-1 address must not garble the others.
    QStringList lines;
    for (const std::string& url : urls)
        lines << DisplayText(url);
    clipboard->setText(lines.join(QLatin1Char('\n')));
    return true;
}
