/*
 * Prints the links of one stored search as tab-separated lines or as a JSON array. The arguments
 * are checked first, so a usage error returns before the document is opened. After that the search
 * is looked up, the address given with --to is resolved to one of its records, and the chosen rows
 * are collected and written to stdout. The exit code of a finished listing comes from the session.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "cli/CliJson.h"
#include "platform/DisplayText.h"
#include "records/LinkRows.h"
#include "records/RecordStatusText.h"
#include "records/URLCodeMeaning.h"
#include "records/URLText.h"

#include <QCommandLineParser>
#include <cstdio>

namespace
{

void PrintRows(const std::vector<LinkRow>& rows, bool json)
{
    std::string out = json ? "[" : "";
    bool first = true;
    for (const LinkRow& row : rows) {
        const CURLItem& target = *row.target;
        if (json) {
            out += first ? "\n    {" : ",\n    {";
            out += "\"page_id\": " + std::to_string(row.page->ID) + ", \"page\": ";
            AppendJsonString(out, row.page->URL);
            out += ", \"text\": ";
            AppendJsonString(out, std::string(row.text));
            out += ", \"target_id\": " + std::to_string(target.ID) + ", \"target\": ";
            AppendJsonString(out, target.URL);
            out += ", \"status\": " + std::to_string(target.Status) + ", \"meaning\": ";
            AppendJsonString(out, URLResultText(target));
            out += ", \"failed\": ";
            out += RecordStatusText::HasFailed(target) ? "true" : "false";
            out += "}";
        } else {
            const QString line =
                QStringList{CliField(row.page->URL), CliField(std::string(row.text)), CliField(target.URL),
                            QString::number(target.Status), CliField(URLResultText(target))}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
            out += line.toStdString();
        }
        first = false;
        // Writing at 65536 bytes keeps the buffer small however many rows there are. The buffer is
        // empty again after a write, which is why a separate flag, not an empty buffer, tells
        // whether a comma is due.
        if (out.size() >= (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // With no rows the array closes right behind its opening bracket, as "[]"; otherwise the
    // bracket gets a line of its own.
    if (json)
        out += first ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace

int RunLinksCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the links the fetched pages of a search hold to its records, in the order they were found: the page "
        "that holds the link, the link text, the target, the target's HTTP status (0 for no answer) and what its "
        "fetch came to, separated by tabs. A page's links to one target are listed once, with the first text. "
        "SEARCH is a search's name or #N, its position from 0."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search."));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Only the links to this record's address."),
                                QStringLiteral("URL"));
    const QCommandLineOption broken(QStringLiteral("broken"), QStringLiteral("Only the links whose target failed."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print a JSON array instead, with the records' IDs and whether "
                                                 "the target failed."));
    parser.addOptions({to, broken, json});
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    const QStringList positional = parser.positionalArguments();
    // The command's own name is the first positional argument, so one SEARCH makes two.
    if (positional.size() != 2)
        return UsageError(QStringLiteral("links takes one SEARCH"));

    CliDocument session(context, CliDocument::Access::Read);
    const CQueryItem* search = session.Find(positional[1]);
    if (!search)
        return CliExit::Failure;
    LinkRowChoice choice;
    choice.brokenOnly = parser.isSet(broken);
    if (parser.isSet(to)) {
        const std::string address = StripFragment(StoredText(parser.value(to)));
        // The first record that matches wins. The choice keeps a bare pointer to it, so the
        // session that holds the search must stay open until the rows are printed.
        for (const auto& item : search->URLItems) {
            if (SameURL(item->URL, address)) {
                choice.to = item.get();
                break;
            }
        }
        // A null target also stands for "no --to given", so without this check an unknown address
        // would go on as if no target had been asked for.
        if (!choice.to)
            return Failure(QStringLiteral("the search has no record of '%1'").arg(parser.value(to)));
    }
    PrintRows(LinkRowsOf(*search, choice), parser.isSet(json));
    return session.ReadExit();
}
