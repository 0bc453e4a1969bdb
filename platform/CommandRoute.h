#pragma once

#include "platform/CommandTarget.h"

#include <functional>
#include <vector>

// Routes commands along a chain of targets that may change between calls (the active view
// changes). Runs the enabling rule before every command: a disabled command does not run.
class CommandRoute
{
public:
    using Chain = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRoute(Chain chain) : m_chain(std::move(chain)) {}

    CommandState Query(Command id) const;
    // True when the command was enabled and ran.
    bool Execute(Command id) const;

private:
    Chain m_chain;
};
