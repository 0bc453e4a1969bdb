#pragma once

#include "cli/CliContext.h"

#include <functional>

class CBrenvaleDoc;
struct CQueryItem;

// What a command of the form "COMMAND SEARCH --yes" does to the search before the document is saved.
struct ConfirmedSearchCommand {
    QString description;
    QString refusal; // said when --yes is missing
    std::function<void(CBrenvaleDoc&, CQueryItem&)> change;
};

// Parses SEARCH and --yes, opens the document, changes the search and saves.
int RunConfirmedSearchCommand(CliContext& context, const QStringList& args, const ConfirmedSearchCommand& command);
