/*
 * Carries a confirmed command on one search from its arguments to the saved document. The caller
 * supplies the texts and the change; this code parses, opens the document for writing, finds the
 * search, applies the change and saves. Each check returns early, so the change runs only with
 * --yes and a search that was found.
 */
#include "cli/ConfirmedSearchCommand.h"

#include "cli/CliDocument.h"

#include <QCommandLineParser>

int RunConfirmedSearchCommand(CliContext& context, const QStringList& args, const ConfirmedSearchCommand& command)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(command.description +
                                     QStringLiteral(" SEARCH is a search's name or #N, its position from 0."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search."));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Confirm the deletion."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Save even when not every stored search or result could be read "
                                                  "(the files are kept aside first)."));
    parser.addOptions({yes, force});
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    // The command's own name is the first positional argument, so one SEARCH makes two.
    if (parser.positionalArguments().size() != 2)
        return UsageError(QStringLiteral("%1 takes one SEARCH").arg(args.value(0)));
    if (!parser.isSet(yes))
        return UsageError(command.refusal);

    CliDocument session(context, CliDocument::Access::Write, parser.isSet(force));
    if (!session.Ready())
        return CliExit::Failure;
    CQueryItem* search = session.Find(parser.positionalArguments()[1]);
    if (!search)
        return CliExit::Failure;
    // The change may delete the search, so the pointer must not be used after this call.
    command.change(session.Document(), *search);
    return session.SaveAndClose() ? CliExit::Ok : Failure(QStringLiteral("the change was not saved"));
}
