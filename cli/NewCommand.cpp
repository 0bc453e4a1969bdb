/*
 * Adds a search to the stored document from command-line options. The options fill a
 * NewSearchForm, whose Missing finds entries left out and whose Read turns the texts into fields
 * or an error. The document is opened for writing only after both have passed, so a usage error
 * leaves the stored searches as they were. The search is then added, the document saved and
 * closed, and the new position printed.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "cli/QueryOptions.h"
#include "platform/DisplayText.h"
#include "platform/Settings.h"
#include "records/URLText.h"
#include "search/NewSearchForm.h"

#include <QCommandLineParser>
#include <cstdio>

int RunNewCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Adds a search as the new-search wizard's Finish does, makes it the active search and saves. "
                       "The start URL is typed (--url) or built for a search service (--service with --keywords "
                       "or the advanced options)."));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The search's name."), QStringLiteral("NAME"));
    const QCommandLineOption url(QStringLiteral("url"),
                                 QStringLiteral("A typed start URL; without its scheme, \"http://\" is put in front."),
                                 QStringLiteral("URL"));
    const QCommandLineOption depth(QStringLiteral("depth"),
                                   QStringLiteral("Link levels to follow, %1 to %2 (default %3).")
                                       .arg(MinSearchDepth)
                                       .arg(MaxSearchDepth)
                                       .arg(DefaultSearchDepth),
                                   QStringLiteral("D"));
    const QCommandLineOption pages(QStringLiteral("pages"),
                                   QStringLiteral("Pages before asking to go on; 0 for no limit (default)."),
                                   QStringLiteral("P"));
    const QCommandLineOption kbytes(QStringLiteral("kbytes"),
                                    QStringLiteral("Kilobytes before asking to go on; 0 for no limit (default)."),
                                    QStringLiteral("K"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Save even when not every stored search or result could be read "
                                                  "(the files are kept aside first)."));
    parser.addOptions({name, url, depth, pages, kbytes, force});
    AddQueryOptions(parser);
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    // The command's own name comes first in the list, so a second entry is a stray word, and the
    // first such word is quoted.
    if (parser.positionalArguments().size() > 1)
        return UsageError(QStringLiteral("new takes no arguments, not '%1'").arg(parser.positionalArguments()[1]));

    NewSearchForm form(ReadSearchHosts(context.settings));
    QueryEntries entries;
    // The advanced options go straight into the form. The service and keywords stop in entries,
    // because the choice between a service and a typed URL has to be settled first.
    const QString error = ReadQueryOptions(parser, entries, form.advanced);
    if (!error.isEmpty())
        return UsageError(error);
    const bool service = entries.service != SearchService::None;
    // Equal values mean that both or neither were given: --url with --service compares true with
    // true, and no option at all compares false with false. What gets past has exactly one of
    // them.
    if (service == parser.isSet(url))
        return UsageError(QStringLiteral("new needs either --url or --service"));

    // The wizard's boxes: a typed URL, or keywords and a service; a box not given keeps the page's
    // first value.
    form.name = StoredText(parser.value(name));
    form.searchEngineURL = service;
    form.keywords = entries.keywords;
    if (service)
        form.service = entries.service;
    else
        form.customURL = StoredText(parser.value(url));
    // Each pair refers to a box of the form, so assigning to box below changes the form itself.
    // The isSet test is needed because value() gives an empty text for an option not given, which
    // would wipe the form's own first value.
    const std::pair<const QCommandLineOption&, std::string&> limits[] = {
        {depth, form.depth}, {pages, form.pages}, {kbytes, form.kbytes}};
    for (const auto& [option, box] : limits) {
        if (parser.isSet(option))
            box = StoredText(parser.value(option));
    }
    if (const std::optional<SearchField> missing = form.Missing()) {
        if (*missing == SearchField::Name)
            return UsageError(QStringLiteral("new needs a --name"));
        return UsageError(service ? QStringLiteral("new --service needs --keywords or a word option")
                                  : QStringLiteral("new needs a non-empty --url"));
    }
    const std::variant<SearchFields, SearchFieldError> read = form.Read();
    if (const auto* invalid = std::get_if<SearchFieldError>(&read))
        return UsageError(QString::fromStdString(invalid->message));
    // The error alternative has returned above, so the variant holds the fields here. This is a
    // reference into it, and it is used until the end of the function.
    const SearchFields& fields = std::get<SearchFields>(read);

    CliDocument session(context, CliDocument::Access::Write, parser.isSet(force));
    if (!session.Ready())
        return CliExit::Failure;
    CBrenvaleDoc& document = session.Document();
    const SearchPosition added = document.AddSearch(fields);
    // Counted from the list while the document is still open. Positions start at 0, so a search
    // that lands third is reported as #2.
    const auto position = std::distance(document.GetSearchList().begin(), added);
    if (!session.SaveAndClose())
        return Failure(QStringLiteral("the new search was not saved"));
    PrintOut(QStringLiteral("Added search #%1: %2\n").arg(position).arg(DisplayText(fields.Name)));
    // Only a warning: the search is already saved and the exit code stays Ok. It goes to stderr so
    // that stdout carries just the result line.
    if (LowerCase(fields.URL).starts_with("https:") && context.settings.Get(Settings::AllowHTTPS) == 0)
        std::fprintf(stderr, "brenvale-cli: \"Fetch https pages\" is off: crawl this search with --https, or turn "
                             "the setting on\n");
    return CliExit::Ok;
}
