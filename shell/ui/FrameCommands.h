#pragma once

#include "platform/CommandTarget.h"
#include "shell/ui/FrameContext.h"

// The main frame's link of the command route: Clear, the forwarding of Delete and Properties to
// the search tree, pane cycling, the toolbar and status bar switches, switching the URL display
// filter on and off, and the enabling rules of
// the commands the frame decides. The crawl commands join when a crawl host is attached.
class FrameCommands : public CommandTarget
{
public:
    explicit FrameCommands(FrameContext context) : m_context(std::move(context)) {}

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    bool OnUpdateCommand(CommandState& state) override;

    // The crawl controller's commands (Start, Pause, Stop), handled elsewhere.
    void SetCrawlCommands(CommandTarget* crawl) { m_crawl = crawl; }

private:
    void Clear();
    void ToggleFilter();

    FrameContext m_context;
    CommandTarget* m_crawl = nullptr;
};
