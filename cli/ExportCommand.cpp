/*
 * Writes the records or the broken links of one search, or of all searches, to a delimited text
 * file. SplitHeaderText first rewrites the arguments so that --header can go with or without a
 * text; the parsed values are then checked and gathered in an ExportChoices. The document is
 * opened only after that, for reading, and ExportWriter does the writing, with the prompter
 * deciding whether an existing file is replaced. The writer's result leads to the exit status.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "export/ExportWriter.h"
#include "platform/DisplayText.h"

#include <QCommandLineParser>
#include <optional>

namespace
{

// Gives the delimiter's text for a name from the command line, or nullopt for an unknown name,
// which the caller reports as a usage error.
std::optional<std::string> DelimiterNamed(const QString& name)
{
    if (name == QLatin1String("comma"))
        return ",";
    if (name == QLatin1String("tab"))
        return "\t";
    if (name == QLatin1String("semicolon"))
        return ";";
    if (name == QLatin1String("bar"))
        return "|";
    // Six is the length of "other:", so "other:;;" gives ";;" as the delimiter.
    if (name.startsWith(QLatin1String("other:")))
        return StoredText(name.mid(6));
    return std::nullopt;
}

// "--header TEXT" takes the next argument as its text unless it is an option; QCommandLineParser
// has no optional values, so the text travels as --header-text.
QStringList SplitHeaderText(const QStringList& args)
{
    QStringList result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // "--header Links" becomes "--header --header-text=Links", and ++i skips the text just
        // used. "--header --force" stays as it is, as does a --header at the very end. A SEARCH
        // placed right after a bare --header is taken as its text, so it has to stand elsewhere.
        if (arg == QLatin1String("--header") && i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-'))) {
            result << arg << QStringLiteral("--header-text=") + args[++i];
        } else if (arg.startsWith(QLatin1String("--header="))) {
            // Nine is the length of "--header=". This form also takes a text that begins with a
            // dash, which the form with a space leaves alone as an option.
            result << QStringLiteral("--header") << QStringLiteral("--header-text=") + arg.mid(9);
        } else {
            result << arg;
        }
    }
    return result;
}

} // namespace

int RunExportCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Exports the records of a search, or of all searches, to a delimited text file: one line per "
                       "record not marked deleted, the chosen fields in order, every value but ID in double "
                       "quotes. SEARCH is a search's name or #N, its position from 0."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search, unless --all."));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Export the records of every search."));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("The file to write."), QStringLiteral("F"));
    const QCommandLineOption delimiter(QStringLiteral("delimiter"),
                                       QStringLiteral("comma (default), tab, semicolon, bar or other:TEXT."),
                                       QStringLiteral("D"));
    const QCommandLineOption fields(
        QStringLiteral("fields"),
        QStringLiteral(
            "Fields in order, from ID, URL, Name, Title, Keywords, Description, ReffererURL, SearchName, "
            "Status, Result, Redirect, FinalURL, DepthLevel, Length, ContentType, ResponseMs, Fetched (default "
            "URL,Name,Title,Keywords,Description)."),
        QStringLiteral("F1,F2,..."));
    const QCommandLineOption header(QStringLiteral("header"),
                                    QStringLiteral("Write a first line: TEXT (--header TEXT or --header=TEXT), or "
                                                   "the field names in brackets."));
    const QCommandLineOption headerText(QStringLiteral("header-text"), QStringLiteral("The first line's text."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing file."));
    const QCommandLineOption broken(QStringLiteral("broken"),
                                    QStringLiteral("Export the broken links instead: one line per link whose target "
                                                   "failed, with the page that holds it, the link text, the target, "
                                                   "its status and what its fetch came to (Page, Text, URL, Status, "
                                                   "Result)."));
    parser.addOptions({all, file, delimiter, fields, header, headerText, force, broken});
    if (const auto done = ParseCommandArguments(parser, SplitHeaderText(args)))
        return *done;

    const QStringList positional = parser.positionalArguments();
    // The command's name counts as a positional argument: one is right with --all and two with a
    // SEARCH. Giving both, or neither, is refused.
    if (positional.size() != (parser.isSet(all) ? 1 : 2))
        return UsageError(QStringLiteral("export takes one SEARCH or --all"));
    if (!parser.isSet(file) || parser.value(file).isEmpty())
        return UsageError(QStringLiteral("export needs --file"));

    ExportChoices choices;
    choices.allSearches = parser.isSet(all);
    choices.fileName = StoredText(parser.value(file));
    if (parser.isSet(delimiter)) {
        const auto chosen = DelimiterNamed(parser.value(delimiter));
        if (!chosen)
            return UsageError(QStringLiteral("unknown delimiter '%1'").arg(parser.value(delimiter)));
        choices.delimiter = *chosen;
    }
    if (parser.isSet(fields)) {
        // A given list replaces the default fields instead of adding to them.
        choices.fields.clear();
        // Empty parts are skipped and spaces trimmed, so "URL,, Name" names two fields, URL and
        // Name.
        for (const QString& name : parser.value(fields).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto field = ExportFieldNamed(StoredText(name.trimmed()));
            if (!field)
                return UsageError(QStringLiteral("unknown field '%1'").arg(name));
            // Keeps each field at most once, while the order of the list stays as typed.
            if (std::find(choices.fields.begin(), choices.fields.end(), *field) != choices.fields.end())
                return UsageError(QStringLiteral("field '%1' is named twice").arg(name));
            choices.fields.push_back(*field);
        }
    }
    choices.brokenLinks = parser.isSet(broken);
    if (choices.brokenLinks && parser.isSet(fields))
        return UsageError(QStringLiteral("--broken writes fixed fields: leave out --fields"));
    choices.headerWanted = parser.isSet(header);
    // Comes after the delimiter and the fields are settled, because the default texts are built
    // from them. A text given by the user wins over both defaults.
    choices.headerText = parser.isSet(headerText) ? StoredText(parser.value(headerText))
                         : choices.brokenLinks    ? ExportWriter::BrokenLinksHeaderText(choices.delimiter)
                                                  : ExportWriter::DefaultHeaderText(choices.fields, choices.delimiter);

    // Opened for reading only: making a search active below is a change in memory that this
    // command does not save.
    CliDocument session(context, CliDocument::Access::Read);
    if (!choices.allSearches) {
        CQueryItem* search = session.Find(positional[1]);
        if (!search)
            return CliExit::Failure;
        // The writer is not handed a search, so the active one tells it which records to export.
        session.Document().SetActiveSearch(search);
    }
    // Lays down the answer to the writer's question about an existing file in advance.
    if (parser.isSet(force))
        context.prompter.Script(PromptAnswer::Yes);
    switch (ExportWriter::Export(session.Document(), choices, context.prompter)) {
    case ExportResult::Written:
        PrintOut(QStringLiteral("Export is completed successfully.\n"));
        // The session has the last word on the status, even when the file was written.
        return session.ReadExit();
    case ExportResult::Declined:
        return UsageError(QStringLiteral("'%1' exists; --force replaces it").arg(parser.value(file)));
    case ExportResult::Refused:
    case ExportResult::Failed:
        // Both results end in Failure below, with no message from this function.
        break;
    }
    return CliExit::Failure;
}
