#pragma once

#include "platform/CommandIds.h"

// What the enabling rules decide for one command: whether it may run and whether it shows checked.
struct CommandState {
    Command id = Command::None;
    bool enabled = false;
    bool checked = false;
};

// One link of the command route (active view, document, frame, application). A command goes to
// the first target that has it; its state comes from the first target that decides it, and a
// command nobody decides is enabled exactly when some target has it.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // True when this target takes the command.
    virtual bool HasCommand(Command id) const = 0;
    // Runs a command HasCommand accepted.
    virtual void OnCommand(Command id) = 0;
    // Fills in the state and returns true when this target decides it; false passes it on.
    virtual bool OnUpdateCommand(CommandState& state) = 0;
};
