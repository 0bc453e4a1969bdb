#pragma once

#include "store/DocumentObserver.h"
#include "store/SiteSummary.h"

#include <QTimer>
#include <QWidget>
#include <optional>

class CBrenvaleDoc;
class FailedRecordsModel;
class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QLabel;
class QTreeView;
class QTreeWidget;
class QValueAxis;

// The active search at a glance, in a window of its own beside the main window: bar charts of the
// records by status class, by depth and by content type, the response times with the ten slowest
// pages, and the records that failed with the number of pages linking to them. It follows the
// document's hints while a crawl runs, summing up again at most every RefreshInterval (longer when
// a summary takes long), never once per record. A click on a status bar asks for the display
// filter that shows those records.
class SummaryWindow : public QWidget, public DocumentObserver
{
    Q_OBJECT

public:
    // The kinds of problem a status bar stands for.
    enum class Problem { Broken, NoAnswer, Redirects };
    Q_ENUM(Problem)

    static constexpr int RefreshInterval = 500; // ms

    explicit SummaryWindow(CBrenvaleDoc& document, QWidget* parent = nullptr);
    ~SummaryWindow() override;

    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

    const SiteSummary& Summary() const { return m_summary; }
    // How many times the window summed up the search since it was made.
    int RefreshCount() const { return m_refreshes; }
    // The problem a bar of the status chart stands for; none for 2xx, not yet fetched and other.
    static std::optional<Problem> ProblemOf(SiteSummary::StatusClass statusClass);

Q_SIGNALS:
    void filterRequested(SummaryWindow::Problem problem);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    void ShowStatusClasses();
    void ShowDepths();
    void ShowTypes();

    CBrenvaleDoc& m_document;
    SiteSummary m_summary;
    QTimer m_refreshTimer;
    int m_refreshes = 0;
    QList<SiteSummary::StatusClass> m_shownClasses; // the status chart's bars, by their category index

    QLabel* m_heading = nullptr;
    QChartView* m_statusChart = nullptr;
    QBarSet* m_statusBars = nullptr;
    QBarCategoryAxis* m_statusAxis = nullptr;
    QValueAxis* m_statusValues = nullptr;
    QChartView* m_depthChart = nullptr;
    QBarSet* m_depthBars = nullptr;
    QBarCategoryAxis* m_depthAxis = nullptr;
    QValueAxis* m_depthValues = nullptr;
    QChartView* m_typeChart = nullptr;
    QBarSet* m_typeBars = nullptr;
    QBarCategoryAxis* m_typeAxis = nullptr;
    QValueAxis* m_typeValues = nullptr;
    QLabel* m_times = nullptr;
    QTreeWidget* m_slowest = nullptr;
    QTreeView* m_failed = nullptr;
    FailedRecordsModel* m_failedModel = nullptr;
};
