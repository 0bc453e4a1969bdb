#pragma once

#include <functional>

class CBrenvaleDoc;
class CommandActions;
class Prompter;
class StatusBarPanes;

// What the three result views need of the program around them, handed in by the main frame.
struct ViewContext {
    CBrenvaleDoc& document;
    Prompter& prompter;
    CommandActions& actions;            // the shared command actions, for the context menus
    std::function<bool()> isCrawling;   // downloads in progress or URLs queued
    StatusBarPanes* statusBar;          // for the progress bar; may be null
    std::function<bool()> httpsAllowed; // the "Fetch https pages" setting; empty: off
};
