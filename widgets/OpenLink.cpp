#include "widgets/OpenLink.h"

#include "platform/DisplayText.h"
#include "platform/Prompter.h"
#include "widgets/LinkTarget.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>
#include <QUrl>

namespace
{

QUrl Parsed(const std::string& url)
{
    return QUrl(DisplayText(url).trimmed(), QUrl::TolerantMode);
}

} // namespace

bool IsOpenableLink(const std::string& url)
{
    const QUrl parsed = Parsed(url);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

bool OpenLink(const std::string& url, Prompter& prompter)
{
    if (!IsOpenableLink(url)) {
        prompter.Ask("Only http, https and mailto addresses can be opened:\n" + url, "Brenvale", PromptButtons::Ok,
                     PromptIcon::Warning);
        return false;
    }
    if (QDesktopServices::openUrl(Parsed(url)))
        return true;
    // The desktop tells why only on the terminal, if anywhere: say it here, as a hyperlink does.
    ShowOpenError(LinkOpenResult::Failed, prompter);
    return false;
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
