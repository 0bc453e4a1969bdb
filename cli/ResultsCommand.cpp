/*
 * Prints the records of one search as tab-separated lines or as a JSON array. RunResultsCommand
 * finds the search, reads its links when JSON is wanted, and passes each record that is not
 * filtered out to a RecordPrinter, which collects text in a buffer and writes it in pieces. The
 * links must be complete before the printer is constructed, because it sorts its own list of them
 * at that point. Finish has to follow the last Print, or the closing bracket and the buffered rest
 * are never written.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "cli/CliJson.h"
#include "records/RecordStatusText.h"
#include "records/URLCodeMeaning.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

namespace
{

// Output goes out record by record, so a search of any size needs no more memory than its records.
class RecordPrinter
{
public:
    // links: the search's links, for each record's "linked_from" in the JSON form.
    RecordPrinter(bool json, const SearchLinks& links) : m_json(json), m_links(links)
    {
        if (m_json) {
            // Sorting by target lets LinkedFrom find a record's links by binary search instead of
            // going through the whole list for each record. The sort must be stable, so that the
            // links to one target keep the order in which they were found.
            m_byTarget = links.All();
            std::stable_sort(m_byTarget.begin(), m_byTarget.end(),
                             [](const SearchLink& a, const SearchLink& b) { return a.To < b.To; });
        }
        if (m_json)
            m_out = "[\n";
    }
    // The layout of an indented QJsonDocument, keys in alphabetical order, as before.
    void Print(const CURLItem& item)
    {
        if (m_json) {
            // The separator goes in front of each record but the first, since Print cannot know
            // whether another record will follow.
            m_out += m_count == 0 ? "    {\n" : ",\n    {\n";
            Number("code", int32_t(item.Code));
            Text("content_type", item.ContentType);
            Number("deleted", item.Deleted);
            Number("depth", item.DepthLevel);
            Text("description", item.Description);
            Text("error", RecordStatusText::FailureMeaning(item));
            Text("fetched", item.Fetched);
            Text("final_url", item.FinalURL);
            Number("id", item.ID);
            Text("keywords", item.Keywords);
            Number("length", item.Length);
            LinkedFrom(item.ID);
            Text("meaning", URLRecordMeaning(item));
            Text("name", item.Name);
            Number("parent_id", item.ParentID());
            Number("redirect", item.Redirect);
            Number("response_ms", item.ResponseMs);
            Number("state", int32_t(item.State));
            Number("status", item.Status);
            Text("title", item.Title);
            // The last key passes false to leave out the comma, which JSON does not allow before a
            // closing brace. A key added behind it has to take that over.
            Text("url", item.URL, false);
            m_out += "    }";
        } else {
            // The numbers are filled in first and the record's texts appended afterwards, so a
            // title that contains "%1" is not mistaken for a place marker. The tab that ends the
            // pattern separates the last number from the URL.
            const QString line =
                QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t")
                    .arg(item.ID)
                    .arg(item.ParentID())
                    .arg(int32_t(item.State))
                    .arg(int32_t(item.Code))
                    .arg(item.DepthLevel)
                    .arg(item.Length)
                    .arg(item.Deleted) +
                QStringList{CliField(item.URL),      CliField(item.Name),        CliField(item.Title),
                            CliField(item.Keywords), CliField(item.Description), CliField(URLResultText(item))}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
            m_out += line.toStdString();
        }
        ++m_count;
        // Writes at 65536 bytes, between records. The buffer may therefore be empty in mid-list,
        // which is why m_count is what tells the first record.
        if (m_out.size() >= (1 << 16))
            Flush();
    }
    void Finish()
    {
        // After a record the output stands right behind its closing brace and needs a line break
        // before the bracket. With no records it stands behind the "[" line, which has its break
        // already.
        if (m_json)
            m_out += m_count == 0 ? "]\n" : "\n]\n";
        Flush();
    }

private:
    // Adds a comma in each case, so it cannot write a record's last key; Text can, with more set
    // to false.
    void Number(const char* key, int64_t value)
    {
        m_out += "        \"";
        m_out += key;
        m_out += "\": ";
        m_out += std::to_string(value);
        m_out += ",\n";
    }
    void Text(const char* key, const std::string& value, bool more = true)
    {
        m_out += "        \"";
        m_out += key;
        m_out += "\": ";
        AppendJsonString(m_out, value);
        m_out += more ? ",\n" : "\n";
    }
    // The pages that link to the record, in the order their links were found.
    void LinkedFrom(int32_t id)
    {
        // The probe needs only the target ID, as the comparison looks at To alone. It must be the
        // same comparison the constructor sorted with. With targets 3, 5, 5, 9 and id 5 the range
        // covers the two middle links; an ID that nothing links to gives an empty range, printed
        // as "[]".
        const auto [first, last] =
            std::equal_range(m_byTarget.begin(), m_byTarget.end(), SearchLink{0, id, 0},
                             [](const SearchLink& a, const SearchLink& b) { return a.To < b.To; });
        m_out += "        \"linked_from\": [";
        for (auto link = first; link != last; ++link) {
            m_out += link == first ? "\n" : ",\n";
            m_out += "            {\n                \"id\": " + std::to_string(link->From) +
                     ",\n                \"text\": ";
            AppendJsonString(m_out, std::string(m_links.Text(*link)));
            m_out += "\n            }";
        }
        m_out += first == last ? "],\n" : "\n        ],\n";
    }
    void Flush()
    {
        std::fwrite(m_out.data(), 1, m_out.size(), stdout);
        m_out.clear();
    }

    bool m_json;
    // Needed for the link texts while printing, and held by reference, so the links passed in must
    // outlive the printer.
    const SearchLinks& m_links;
    // Filled for the JSON form only; the tab-separated form lists no links and leaves it empty.
    std::vector<SearchLink> m_byTarget;
    std::string m_out;
    size_t m_count = 0;
};

} // namespace

int RunResultsCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists a search's records in list order: ID, parent ID (-1 for none), state, code, depth, "
        "length, deleted, URL, name, title, keywords, description and the result (the HTTP status as "
        "\"404 Not Found\", or what went wrong), separated by tabs. SEARCH is a search's name or #N, its "
        "position from 0. The JSON form adds the HTTP status (0 for no answer) and what the record's "
        "fetch came to (\"error\": the status of a broken link or the meaning of the code), the status of the first "
        "redirect (0 for none), the address the "
        "redirects led to (final_url, empty for none), the answer's media type (content_type), the milliseconds "
        "from the request to the end of the answer (response_ms), when the fetch ended (fetched, UTC, ISO "
        "8601; empty for none) and the pages that link to the record (linked_from: each page's ID and the text "
        "of its link)."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search."));
    const QCommandLineOption filtered(QStringLiteral("filtered"),
                                      QStringLiteral("Leave out what the stored display filter hides, as if it were "
                                                     "in use."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON array instead."));
    parser.addOptions({filtered, json});
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    const QStringList positional = parser.positionalArguments();
    // The command's own name is counted here too, so one SEARCH makes two entries.
    if (positional.size() != 2)
        return UsageError(QStringLiteral("results takes one SEARCH"));

    const bool filter = parser.isSet(filtered);
    // The display filter's rules look at other records; without it the records are streamed.
    CliDocument session(context, CliDocument::Access::Read, false,
                        filter ? CliDocument::Records::Loaded : CliDocument::Records::Streamed);
    CBrenvaleDoc& document = session.Document();
    CQueryItem* search = session.Find(positional[1]);
    if (!search)
        return CliExit::Failure;
    // Nothing here is saved: the search is made active and the filter switched on for this run only.
    document.SetActiveSearch(search);
    // Noted before the filter is touched, because it decides at the end whether the filter is
    // switched off again.
    const bool wasUsed = document.IsFilterUsed();
    if (filter) {
        document.SetFilter(CFilterSettings::Read(context.settings, context.lists, context.prompter));
        document.EnableFilter();
    }

    SearchLinks links;
    // Links are read for the JSON form only. A failure returns before the printer exists, so not
    // even the opening bracket is written.
    if (parser.isSet(json) && !session.ReadLinks(*search, links))
        return CliExit::Failure;
    RecordPrinter printer(parser.isSet(json), links);
    const bool listed = session.ForEachRecord(*search, [&](const CURLItem& item) {
        // IsHidden is asked only with --filtered. Without it the records are streamed, and the
        // other records that the filter's rules look at need not be loaded.
        if (!filter || !document.IsHidden(item))
            printer.Print(item);
    });
    // Runs even when the listing broke off, so the JSON array is still closed and the buffered
    // records still appear; the exit code alone reports the failure.
    printer.Finish();
    if (!wasUsed)
        document.DisableFilter();
    return listed ? session.ReadExit() : CliExit::Failure;
}
