#pragma once

#include "platform/CommandIds.h"

#include <QKeySequence>
#include <QString>
#include <vector>

// Every command's menu text, status-bar prompt and tooltip ("prompt\ntooltip"), picture and keys.
struct CommandDefinition {
    Command id;
    const char* menuText;
    const char* prompt;
    const char* picture; // resource path, or nullptr
    bool checkable;
};

struct AcceleratorKey {
    QKeySequence keys;
    Command id;
};

namespace CommandTable
{

const std::vector<CommandDefinition>& Definitions();
// The accelerator table of the main window.
std::vector<AcceleratorKey> Accelerators();
// The toolbar's entries in order; Command::None is a separator.
const std::vector<Command>& ToolbarEntries();

} // namespace CommandTable
