/*
 * Shows a summary of the document's active search in charts, labels and lists and keeps it
 * current. Refresh takes a new summary into m_summary, and the Show methods turn it into names and
 * counts that ShowBars puts on a chart. Document hints reach OnUpdate, which starts a single-shot
 * timer that ends in Refresh, so a burst of hints costs one pass. Clicks on status bars are looked
 * up in m_shownClasses, which must keep the order of the bars. The window observes the document
 * until its destructor, so the document has to outlive it.
 */
#include "views/SummaryWindow.h"

#include "platform/DisplayText.h"
#include "records/CQueryItem.h"
#include "store/CBrenvaleDoc.h"
#include "store/CUpdateHint.h"
#include "views/FailedRecordsModel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QTreeView>
#include <QTreeWidget>
#include <QValueAxis>
#include <algorithm>

namespace
{

// The content-type chart names this many types; the rest share one bar.
constexpr size_t ShownTypes = 8;

// Plain pointers into one chart. The view owns the chart, which owns the series and axes, and the
// series owns the bar set, so they stay valid as long as the view does.
struct BarChart {
    QChartView* view;
    QAbstractBarSeries* series;
    QBarSet* bars;
    QBarCategoryAxis* categories;
    QValueAxis* values;
};

// Makes an empty chart with a single bar set, to be filled by ShowBars. The caller's parent widget
// owns the view and, through it, the rest.
BarChart MakeBarChart(const QString& title, const QString& objectName, bool horizontal, QWidget* parent)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    auto* bars = new QBarSet(QStringLiteral("Records"));
    series->append(bars);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    // The category axis lies along the foot of the bars: at the left for horizontal ones, at the
    // bottom for upright ones.
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // An axis can be attached only when both it and the series are already in the chart.
    series->attachAxis(categories);
    series->attachAxis(values);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 220);
    return {view, series, bars, categories, values};
}

// Puts the counts on the chart's bars, under their names.
void ShowBars(QBarSet& bars, QBarCategoryAxis& categories, QValueAxis& values, const QStringList& names,
              const QList<qreal>& counts)
{
    // Bars and categories are matched by index, so both are emptied before refilling, and names
    // and counts must have the same length.
    if (bars.count() > 0)
        bars.remove(0, bars.count());
    categories.clear();
    categories.append(names);
    bars.append(counts);
    // An empty list has no largest element to read, so it counts as 0.
    const qreal most = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // Leaves a tenth of room above the longest bar: 50 gives 55. With nothing but zeros the range
    // is still 0 to 1.1 and not empty. The axis then widens this to round numbers.
    values.setRange(0, std::max<qreal>(most, 1) * 1.1);
    values.applyNiceNumbers();
}

} // namespace

SummaryWindow::SummaryWindow(CBrenvaleDoc& document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document)
{
    setObjectName(QStringLiteral("summaryWindow"));
    setWindowTitle(QStringLiteral("Summary"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("summaryHeading"));
    // The heading holds the search's name, which must not be read as markup.
    m_heading->setTextFormat(Qt::PlainText);

    const BarChart status = MakeBarChart(QStringLiteral("Status"), QStringLiteral("statusChart"), true, this);
    m_statusChart = status.view;
    m_statusBars = status.bars;
    m_statusAxis = status.categories;
    m_statusValues = status.values;
    connect(status.series, &QAbstractBarSeries::clicked, this, [this](int index, QBarSet*) {
        // The index is the bar's category, counted from the bottom, as in m_shownClasses.
        if (index < 0 || index >= m_shownClasses.size())
            return;
        // A bar that stands for no problem ignores the click.
        if (const auto problem = ProblemOf(m_shownClasses[index]))
            Q_EMIT filterRequested(*problem);
    });
    const BarChart depth = MakeBarChart(QStringLiteral("Depth"), QStringLiteral("depthChart"), false, this);
    m_depthChart = depth.view;
    m_depthBars = depth.bars;
    m_depthAxis = depth.categories;
    m_depthValues = depth.values;
    const BarChart type = MakeBarChart(QStringLiteral("Content type"), QStringLiteral("typeChart"), true, this);
    m_typeChart = type.view;
    m_typeBars = type.bars;
    m_typeAxis = type.categories;
    m_typeValues = type.values;

    m_times = new QLabel(this);
    m_times->setObjectName(QStringLiteral("responseTimes"));
    m_times->setTextFormat(Qt::PlainText);
    m_slowest = new QTreeWidget(this);
    m_slowest->setObjectName(QStringLiteral("slowestPages"));
    m_slowest->setRootIsDecorated(false);
    m_slowest->setHeaderLabels({QStringLiteral("Time (ms)"), QStringLiteral("URL")});
    m_slowest->header()->resizeSection(0, 80);

    m_failedModel = new FailedRecordsModel(this);
    m_failed = new QTreeView(this);
    m_failed->setObjectName(QStringLiteral("brokenLinks"));
    m_failed->setRootIsDecorated(false);
    // Lets the view measure one row and not the whole list, which matters with many broken links.
    m_failed->setUniformRowHeights(true);
    // Set before the widths below, because the header has no sections to resize until it has a
    // model.
    m_failed->setModel(m_failedModel);
    m_failed->header()->resizeSection(FailedRecordsModel::ColumnURL, 320);
    m_failed->header()->resizeSection(FailedRecordsModel::ColumnResult, 220);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_heading, 0, 0, 1, 3);
    layout->addWidget(m_statusChart, 1, 0);
    layout->addWidget(m_depthChart, 1, 1);
    layout->addWidget(m_typeChart, 1, 2);
    layout->addWidget(m_times, 2, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Slowest pages"), this), 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Broken links"), this), 3, 1, 1, 2);
    layout->addWidget(m_slowest, 4, 0);
    layout->addWidget(m_failed, 4, 1, 1, 2);
    // The charts and the lists share the spare height three to two; the label rows keep their own.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(4, 2);
    resize(1000, 640);

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, &SummaryWindow::Refresh);
    // Registered once the widgets and the timer are ready, since hints can arrive from here on.
    m_document.AddObserver(this);
    Refresh();
}

SummaryWindow::~SummaryWindow()
{
    // Keeps the document from sending hints to a window that is gone.
    m_document.RemoveObserver(this);
}

std::optional<SummaryWindow::Problem> SummaryWindow::ProblemOf(SiteSummary::StatusClass statusClass)
{
    switch (statusClass) {
    // Client and server errors share one problem, so a click on either bar requests the same
    // filter.
    case SiteSummary::StatusClass::ClientError:
    case SiteSummary::StatusClass::ServerError:
        return Problem::Broken;
    case SiteSummary::StatusClass::NoAnswer:
        return Problem::NoAnswer;
    case SiteSummary::StatusClass::Redirect:
        return Problem::Redirects;
    default:
        return std::nullopt;
    }
}

// A running timer is left alone: restarting it would put the refresh off for as long as hints keep
// coming faster than the interval. A hidden window skips the work, and showEvent catches up.
void SummaryWindow::OnUpdate(DocumentObserver*, Hint, CUpdateHint*)
{
    // Every hint may change a count; a crawl sends several per record, so they only start the timer.
    if (isVisible() && !m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void SummaryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hints that came while the window was hidden started no timer, so the numbers may be old.
    Refresh();
}

void SummaryWindow::Refresh()
{
    // This pass covers what a pending one would do, for instance when showEvent calls while the
    // timer runs.
    m_refreshTimer.stop();
    // Times the summary and the update of the widgets together. 200 ms of work makes the next wait
    // 2000 ms; up to 50 ms leaves it at RefreshInterval.
    QElapsedTimer clock;
    clock.start();
    const CQueryItem* search = m_document.GetActiveSearch();
    // Without an active search an empty summary takes over, so the charts and lists below drop the
    // numbers of the previous search.
    m_summary = search ? SiteSummary::Of(*search) : SiteSummary();
    ++m_refreshes;

    m_heading->setText(search
                           ? QStringLiteral("\"%1\": %2 records").arg(DisplayText(search->Name)).arg(m_summary.records)
                           : QStringLiteral("No search is active."));
    setWindowTitle(search ? QStringLiteral("Summary - %1").arg(DisplayText(search->Name)) : QStringLiteral("Summary"));
    ShowStatusClasses();
    ShowDepths();
    ShowTypes();
    m_times->setText(m_summary.timedPages == 0
                         ? QStringLiteral("Response time: no page timed yet")
                         : QStringLiteral("Response time of %1 pages: median %2 ms, 90th percentile %3 ms")
                               .arg(m_summary.timedPages)
                               .arg(m_summary.medianMs)
                               .arg(m_summary.p90Ms));
    m_slowest->clear();
    for (const auto& page : m_summary.slowest) {
        // Constructing the item with the tree as its parent adds it at the end, which keeps the
        // summary's order.
        auto* item = new QTreeWidgetItem(m_slowest, {QString::number(page.ms), DisplayText(page.url)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Passed by value: the model gets its own copy, and m_summary stays whole for Summary().
    m_failedModel->SetRecords(m_summary.failed);

    // A summary of a huge search takes a while: sum up no more than a tenth of the time.
    m_refreshTimer.setInterval(std::max<int>(RefreshInterval, int(clock.elapsed() * 10)));
}

void SummaryWindow::ShowStatusClasses()
{
    m_shownClasses.clear();
    QStringList names;
    QList<qreal> counts;
    // Relies on the class values running from 0 to StatusClassCount - 1 without gaps.
    for (int i = 0; i < SiteSummary::StatusClassCount; ++i) {
        const auto statusClass = SiteSummary::StatusClass(i);
        // Other gets a bar only when it has records, while the remaining classes keep theirs even
        // at 0. A bar's index is therefore no class value, and the click handler needs
        // m_shownClasses.
        if (statusClass == SiteSummary::StatusClass::Other && m_summary.Count(statusClass) == 0)
            continue;
        m_shownClasses.append(statusClass);
        names.append(QString::fromLatin1(SiteSummary::ClassName(statusClass)));
        counts.append(qreal(m_summary.Count(statusClass)));
    }
    // Horizontal bars, for the long names: the first category is drawn at the bottom.
    std::reverse(m_shownClasses.begin(), m_shownClasses.end());
    // The three lists are reversed together, or bars would get the wrong name or a click the wrong
    // class.
    std::reverse(names.begin(), names.end());
    std::reverse(counts.begin(), counts.end());
    ShowBars(*m_statusBars, *m_statusAxis, *m_statusValues, names, counts);
}

void SummaryWindow::ShowDepths()
{
    QStringList names;
    QList<qreal> counts;
    // These bars stand upright and run from left to right, so the order of byDepth is kept.
    for (const auto& depth : m_summary.byDepth) {
        names.append(QString::number(depth.depth));
        counts.append(qreal(depth.records));
    }
    ShowBars(*m_depthBars, *m_depthAxis, *m_depthValues, names, counts);
}

void SummaryWindow::ShowTypes()
{
    QStringList names;
    QList<qreal> counts;
    int64_t rest = 0;
    for (size_t i = 0; i < m_summary.byType.size(); ++i) {
        const auto& type = m_summary.byType[i];
        // The first eight entries get bars of their own, so byType has to come with the most
        // frequent first. Of eleven types, the last three are added up in rest.
        if (i >= ShownTypes) {
            rest += type.records;
            continue;
        }
        // A record without a type would otherwise leave its bar without a label.
        names.append(type.type.empty() ? QStringLiteral("(none)") : DisplayText(type.type));
        counts.append(qreal(type.records));
    }
    // Added last, so the reversal below puts this bar at the bottom, however large its sum is.
    if (rest > 0) {
        names.append(QStringLiteral("(other types)"));
        counts.append(qreal(rest));
    }
    // The horizontal chart draws its first category at the bottom; the most frequent go on top.
    std::reverse(names.begin(), names.end());
    std::reverse(counts.begin(), counts.end());
    ShowBars(*m_typeBars, *m_typeAxis, *m_typeValues, names, counts);
}
