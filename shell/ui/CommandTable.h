#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

// Every command's menu text, status-bar prompt and tooltip ("prompt\ntooltip"), picture and keys.
struct CommandDefinition {
    int id;
    const char* menuText;
    const char* prompt;
    const char* picture; // resource path, or nullptr
    bool checkable;
};

struct AcceleratorKey {
    QKeySequence keys;
    int id;
};

namespace CommandTable
{

const std::vector<CommandDefinition>& Definitions();
// The accelerator table of the main window.
std::vector<AcceleratorKey> Accelerators();
// The toolbar's entries in order; 0 is a separator.
const std::vector<int>& ToolbarEntries();

} // namespace CommandTable
