/*
 * Declares the command table and the functions it points to, so that a command can be looked up by
 * name and run through one common signature.
 */
#pragma once

#include "cli/CliContext.h"

#include <span>

// One command of brenvale-cli. args[0] is the command's own name.
struct CliCommand {
    const char* name;
    const char* summary;
    // The result is an exit code, such as CliExit::Ok.
    int (*run)(CliContext& context, const QStringList& args);
};

// The entries live until the program ends, so the span may be kept.
std::span<const CliCommand> CliCommands();

// These functions share the signature of CliCommand::run; one that differs could not be entered in
// the table.
int RunParseCommand(CliContext& context, const QStringList& args);
int RunAcceptCommand(CliContext& context, const QStringList& args);
int RunQueryCommand(CliContext& context, const QStringList& args);
int RunSearchesCommand(CliContext& context, const QStringList& args);
int RunNewCommand(CliContext& context, const QStringList& args);
int RunResultsCommand(CliContext& context, const QStringList& args);
int RunSummaryCommand(CliContext& context, const QStringList& args);
int RunLinksCommand(CliContext& context, const QStringList& args);
int RunExportCommand(CliContext& context, const QStringList& args);
int RunDeleteCommand(CliContext& context, const QStringList& args);
int RunClearCommand(CliContext& context, const QStringList& args);
int RunCrawlCommand(CliContext& context, const QStringList& args);
