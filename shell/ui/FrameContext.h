#pragma once

#include "engine/CommandStates.h"

#include <functional>
#include <memory>

class CBrenvaleDoc;
class CCrawlController;
class CommandActions;
class CQueryListFormView;
class CURLListFormView;
class CURLListView;
class DesktopCrawlHost;
class Prompter;
class QToolBar;
class QWidget;
class SettingsStore;
class StatusBarPanes;

// What the main frame's parts (its command links, the crawl's host, the status bar and the change
// watch) need of the window around them, handed in by the frame. The panes, the controller and its
// host are the frame's own pointers, read when a part acts: null before they exist and once they
// are gone.
struct FrameContext {
    CBrenvaleDoc& document;
    SettingsStore& settings;
    Prompter& prompter;
    QWidget& window; // the owner of the dialogs
    CommandActions* const& actions;
    StatusBarPanes* const& statusBar;
    QToolBar* const& toolBar;
    CQueryListFormView* const& searchTree;
    CURLListView* const& urlList;
    CURLListFormView* const& urlTree;
    QWidget* const& activeView; // the pane commands go to first
    const std::unique_ptr<CCrawlController>& controller;
    const std::unique_ptr<DesktopCrawlHost>& crawlHost;
    std::function<CrawlStatus()> crawl;      // the crawl's state as the enabling rules see it
    std::function<void(int step)> cyclePane; // focus to the next (1) or previous (-1) pane
    std::function<void()> runIdleUpdate;     // the idle refresh, at once
    std::function<void()> refreshWhenIdle;   // the idle refresh, once the event loop is idle
};
