/*
 * Sums up one search and prints the result as text or as JSON. The command finds the search, has
 * SiteSummary::Of do the counting once, and passes the finished summary to Text or Json, which
 * only format it. Both ask ShownClasses which status classes to show, so the two forms list the
 * same ones.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "platform/DisplayText.h"
#include "store/SiteSummary.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// The status classes in the order they are shown; "Other" only when there is one.
QList<SiteSummary::StatusClass> ShownClasses(const SiteSummary& summary)
{
    QList<SiteSummary::StatusClass> classes;
    // Walking the classes by index needs their enumerators to run from 0 to StatusClassCount - 1
    // without gaps.
    for (int i = 0; i < SiteSummary::StatusClassCount; ++i) {
        const auto statusClass = SiteSummary::StatusClass(i);
        // The named classes are kept at a count of 0, so their rows do not come and go between
        // runs; Other appears from a count of 1.
        if (statusClass != SiteSummary::StatusClass::Other || summary.Count(statusClass) > 0)
            classes.append(statusClass);
    }
    return classes;
}

QString TypeName(const std::string& type)
{
    // An empty type would leave the row without a label. Json needs no such word and passes the
    // type through DisplayText.
    return type.empty() ? QStringLiteral("(none)") : CliField(type);
}

// Expects the name already prepared for a line of text, which the caller does with CliField. The
// sections keep a fixed order, and the headings stand even over an empty list, except "Slowest
// pages", which needs a timed page.
QString Text(const QString& name, const SiteSummary& summary)
{
    QString text = QStringLiteral("Summary of \"%1\": %2 records\n").arg(name).arg(summary.records);
    text += QStringLiteral("Status\n");
    for (const auto statusClass : ShownClasses(summary))
        text += QStringLiteral("  %1\t%2\n")
                    .arg(QString::fromLatin1(SiteSummary::ClassName(statusClass)))
                    .arg(summary.Count(statusClass));
    text += QStringLiteral("Depth\n");
    for (const auto& depth : summary.byDepth)
        text += QStringLiteral("  %1\t%2\n").arg(depth.depth).arg(depth.records);
    text += QStringLiteral("Content type\n");
    for (const auto& type : summary.byType)
        text += QStringLiteral("  %1\t%2\n").arg(TypeName(type.type)).arg(type.records);
    text += QStringLiteral("Response time\n");
    // Without a timed page there is nothing to take a median of, so the figures are left out
    // rather than shown as a measurement.
    if (summary.timedPages == 0) {
        text += QStringLiteral("  no page timed yet\n");
    } else {
        text += QStringLiteral("  Median\t%1 ms\n  90th percentile\t%2 ms\nSlowest pages\n")
                    .arg(summary.medianMs)
                    .arg(summary.p90Ms);
        // The URL goes in last: a further arg call would take an escape in it, such as %20, for a
        // place marker.
        for (const auto& page : summary.slowest)
            text += QStringLiteral("  %1 ms\t%2\n").arg(page.ms).arg(CliField(page.url));
    }
    text += QStringLiteral("Broken links\n");
    // The three strings go in with one arg call, which replaces the markers in a single pass, so a
    // %2F in the URL stays as it is. The count is worded: 1 gives "1 page", 3 gives "3 pages".
    for (const auto& failed : summary.failed)
        text += QStringLiteral("  %1\t%2\t%3\n")
                    .arg(CliField(failed.url), CliField(failed.meaning),
                         failed.linkingPages == 1 ? QStringLiteral("1 page")
                                                  : QStringLiteral("%1 pages").arg(failed.linkingPages));
    return text;
}

QJsonObject Json(const QString& name, const SiteSummary& summary)
{
    // QJsonObject keeps its members sorted by key, so the order of ShownClasses does not survive
    // here, only its choice of classes. The lists below are arrays and do keep the summary's
    // order.
    QJsonObject classes;
    for (const auto statusClass : ShownClasses(summary))
        classes.insert(QString::fromLatin1(SiteSummary::ClassName(statusClass)), qint64(summary.Count(statusClass)));
    QJsonArray depths;
    for (const auto& depth : summary.byDepth)
        depths.append(
            QJsonObject{{QStringLiteral("depth"), depth.depth}, {QStringLiteral("records"), qint64(depth.records)}});
    QJsonArray types;
    for (const auto& type : summary.byType)
        types.append(QJsonObject{{QStringLiteral("type"), DisplayText(type.type)},
                                 {QStringLiteral("records"), qint64(type.records)}});
    QJsonArray slowest;
    for (const auto& page : summary.slowest)
        slowest.append(QJsonObject{{QStringLiteral("id"), page.id},
                                   {QStringLiteral("url"), DisplayText(page.url)},
                                   {QStringLiteral("ms"), page.ms}});
    QJsonArray broken;
    // Carries the record's id, status and code as well, which the text form leaves out, and the
    // linking pages as a plain number.
    for (const auto& failed : summary.failed)
        broken.append(QJsonObject{{QStringLiteral("id"), failed.id},
                                  {QStringLiteral("url"), DisplayText(failed.url)},
                                  {QStringLiteral("status"), failed.status},
                                  {QStringLiteral("code"), failed.code},
                                  {QStringLiteral("meaning"), DisplayText(failed.meaning)},
                                  {QStringLiteral("pages"), qint64(failed.linkingPages)}});
    // The response times are written even when no page was timed; a reader has to look at "timed"
    // first, where 0 means that the median and p90 rest on nothing.
    return QJsonObject{
        {QStringLiteral("search"), name},
        {QStringLiteral("records"), qint64(summary.records)},
        {QStringLiteral("status"), classes},
        {QStringLiteral("depth"), depths},
        {QStringLiteral("content_types"), types},
        {QStringLiteral("response_ms"), QJsonObject{{QStringLiteral("timed"), qint64(summary.timedPages)},
                                                    {QStringLiteral("median"), summary.medianMs},
                                                    {QStringLiteral("p90"), summary.p90Ms}}},
        {QStringLiteral("slowest"), slowest},
        {QStringLiteral("broken"), broken}};
}

} // namespace

int RunSummaryCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sums up a search: its records by status class (2xx, 3xx, 4xx, 5xx, no answer, not yet fetched), "
        "by depth and by content type; the median and 90th percentile of the response times and the ten "
        "slowest pages; and the records that failed, each with the number of pages that link to it. SEARCH "
        "is a search's name or #N, its position from 0."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON object instead."));
    parser.addOption(json);
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    const QStringList positional = parser.positionalArguments();
    // The command's name counts as positional[0], so "summary News" has 2 and the search is
    // positional[1]. A name with spaces must be quoted in the shell, or it counts as several.
    if (positional.size() != 2)
        return UsageError(QStringLiteral("summary takes one SEARCH"));

    CliDocument session(context, CliDocument::Access::Read);
    const CQueryItem* search = session.Find(positional[1]);
    // A search that is not found ends with the failure status, not the usage one: the arguments
    // themselves were well formed.
    if (!search)
        return CliExit::Failure;
    const SiteSummary summary = SiteSummary::Of(*search);
    const QString name = DisplayText(search->Name);
    // The name is prepared in two ways: the JSON writer escapes control characters itself, so
    // DisplayText is enough there, while the text form takes CliField as its other fields do.
    PrintOut(parser.isSet(json) ? QString::fromUtf8(QJsonDocument(Json(name, summary)).toJson(QJsonDocument::Indented))
                                : Text(CliField(search->Name), summary));
    return session.ReadExit();
}
