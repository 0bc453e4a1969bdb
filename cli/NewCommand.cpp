#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "cli/QueryOptions.h"
#include "platform/DisplayText.h"
#include "platform/Settings.h"
#include "records/URLText.h"
#include "search/CAdvancedSearchOptions.h"
#include "search/SearchFieldChecks.h"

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
                                   QStringLiteral("Link levels to follow, 1 to 20 (default 3)."), QStringLiteral("D"));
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
    if (parser.positionalArguments().size() > 1)
        return UsageError(QStringLiteral("new takes no arguments, not '%1'").arg(parser.positionalArguments()[1]));

    QueryEntries entries;
    CAdvancedSearchOptions options(ReadSearchHosts(context.settings));
    const QString error = ReadQueryOptions(parser, entries, options);
    if (!error.isEmpty())
        return UsageError(error);
    const bool service = entries.service != SearchService::None;
    if (service == parser.isSet(url))
        return UsageError(QStringLiteral("new needs either --url or --service"));

    // The wizard's boxes: a typed URL ("http://" unless given), or keywords and the URL built from them.
    const std::string searchName = StoredText(parser.value(name));
    const std::string customURL =
        parser.isSet(url) ? WithScheme(StoredText(parser.value(url))) : std::string("http://");
    // Accepted advanced options replace the keyword line with their combined words.
    const std::string combined = options.GetCombinedWords();
    const std::string keywords = combined.empty() ? entries.keywords : combined;
    const std::string searchURL =
        BuildSearchURL(service ? entries.service : SearchService::GoogleWeb, keywords, options);
    if (!SearchFieldsFilled(searchName, service ? keywords : customURL)) {
        if (searchName.empty())
            return UsageError(QStringLiteral("new needs a --name"));
        return UsageError(service ? QStringLiteral("new --service needs --keywords or a word option")
                                  : QStringLiteral("new needs a non-empty --url"));
    }
    SearchFieldTexts boxes;
    if (parser.isSet(depth))
        boxes.depth = StoredText(parser.value(depth));
    if (parser.isSet(pages))
        boxes.pages = LimitText(StoredText(parser.value(pages)));
    if (parser.isSet(kbytes))
        boxes.kbytes = LimitText(StoredText(parser.value(kbytes)));
    boxes.texts = {{SearchField::URL, customURL}, {SearchField::BuiltURL, searchURL}, {SearchField::Name, searchName}};
    SearchLimits limits;
    if (const auto invalid = ValidateSearchFields(boxes, limits))
        return UsageError(QString::fromStdString(invalid->message));

    CliDocument session(context, CliDocument::Access::Write, parser.isSet(force));
    if (!session.Ready())
        return CliExit::Failure;
    CBrenvaleDoc& document = session.Document();
    const std::string startURL = service ? searchURL : customURL;
    const SearchPosition added = document.AddSearch(searchName, startURL, limits.depth, limits.pages, limits.kbytes);
    const auto position = std::distance(document.GetSearchList().begin(), added);
    if (!session.SaveAndClose())
        return Failure(QStringLiteral("the new search was not saved"));
    PrintOut(QStringLiteral("Added search #%1: %2\n").arg(position).arg(DisplayText(searchName)));
    if (LowerCase(startURL).starts_with("https:") && context.settings.Get(Settings::AllowHTTPS) == 0)
        std::fprintf(stderr, "brenvale-cli: \"Fetch https pages\" is off: crawl this search with --https, or turn "
                             "the setting on\n");
    return CliExit::Ok;
}
