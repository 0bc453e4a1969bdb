#include "support/DialogTestSupport.h"
#include "support/ProgramFixture.h"
#include "support/URLListSteps.h"

#include "RawTcpServer.h"
#include "TestSite.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "records/RecordStatusText.h"
#include "shell/ui/CMainFrame.h"
#include "store/RecordProblem.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/URLListModel.h"
#include "views/URLTreeModel.h"
#include "widgets/StatusBarPanes.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace URLListSteps;

namespace
{

// An address on 127.0.0.1 whose port nobody listens on.
std::string RefusedAddress(const std::string& path)
{
    std::string url;
    {
        RawTcpServer closed; // its port is free again once it is gone
        url = closed.Url();
    }
    return url.substr(0, url.rfind('/')) + path;
}

QImage Picture(const QVariant& icon)
{
    return icon.value<QIcon>().pixmap(16, 16).toImage();
}

QImage Picture(const char* resource)
{
    return QIcon(QString::fromLatin1(resource)).pixmap(16, 16).toImage();
}

int RowOf(const URLListModel& model, const std::string& url)
{
    return int(Column(model, URLListModel::ColumnURL).indexOf(QString::fromStdString(url)));
}

QString MessageText(CMainFrame& frame)
{
    frame.RunIdleUpdate();
    return frame.StatusPanes()->MessageText();
}

// The end message's counts, without the bytes received that follow them when pages came (their
// form is CrawlTest's).
QString Outcome(CMainFrame& frame)
{
    return MessageText(frame).section(u"; "_s, 0, 0);
}

} // namespace

// How failures show: the list's pictures and tooltips, what the end of a crawl says in the status
// bar, the message when the start URL itself fails, and a cancelled page that is no failure.
class CrawlFailuresTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failuresShowInTheListAndTheEndOfTheCrawlCountsThem()
    {
        const std::string refused = RefusedAddress("/offline.html");
        TestSite site;
        site.Add("/", "<title>Start</title><a href=\"/a.html\">A</a><a href=\"/gone.html\">Gone</a><a href=\"" +
                          refused + "\">Offline</a>");
        site.Add("/a.html", "<title>A</title>");
        site.Add("/gone.html", TestSite::Page{"<title>Gone</title>", "text/html", 404});
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        program.AddSearch("Failures", site.Url("/"));
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 20000);
        QCOMPARE(Outcome(frame), u"Done: 2 pages, 1 broken link, 1 without an answer"_s);
        QVERIFY(program.Prompts().Questions().empty()); // the start URL was fetched

        // The page without an answer has the tree's failure picture in the list too, the broken link
        // its own, the good pages the globe.
        URLListModel& list = *frame.URLList()->Model();
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const struct {
            std::string url;
            const char* picture;
            QString tooltip;
        } rows[] = {
            {site.Url("/a.html"), ":/icons/url.svg", QString()},
            {site.Url("/gone.html"), ":/states/broken.svg", u"404 Not Found"_s},
            {refused, ":/states/error.svg", u"12029: the connection to the server could not be made"_s},
        };
        URLTreeModel& tree = *frame.URLTree()->Model();
        const QModelIndex start = tree.index(0, 0);
        for (const auto& row : rows) {
            const int at = RowOf(list, row.url);
            QVERIFY2(at >= 0, row.url.c_str());
            const QModelIndex cell = list.index(at, URLListModel::ColumnID);
            QVERIFY2(Picture(cell.data(Qt::DecorationRole)) == Picture(row.picture), row.url.c_str());
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), row.tooltip);
            if (row.picture != std::string(":/icons/url.svg")) {
                // The same picture as the tree's item of the record.
                QModelIndex item;
                for (int i = 0; i < tree.rowCount(start); ++i) {
                    if (tree.index(i, 0, start).data().toString() == QString::fromStdString(row.url))
                        item = tree.index(i, 0, start);
                }
                QVERIFY2(Picture(item.data(Qt::DecorationRole)) == Picture(row.picture), row.url.c_str());
            }
        }
        // Wide enough for the Status column and the counters beside the summary.
        frame.resize(1400, 640);
        frame.URLTree()->Tree()->expandAll();
        program.Screenshot(u"brenvale-failures"_s);

        // Saving, as autosave does, leaves the text; the user's next command takes it away.
        QVERIFY(frame.Actions().Execute(Command::SaveAll));
        QCOMPARE(Outcome(frame), u"Done: 2 pages, 1 broken link, 1 without an answer"_s);
        QVERIFY(frame.Actions().Execute(Command::NextPane));
        QCOMPARE(MessageText(frame), u"Ready"_s);
    }

    void aStartURLThatFailsSaysWhy_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("why");
        const QString refused = QString::fromStdString(RefusedAddress("/"));
        QTest::newRow("refused") << refused << u"12029: the connection to the server could not be made"_s;
        QTest::newRow("https while off") << u"https://127.0.0.1:1/"_s
                                         << u"12005: the address is not an http address the program fetches\n"_s +
                                                QString::fromUtf8(RecordStatusText::HttpsOffHint);
    }

    void aStartURLThatFailsSaysWhy()
    {
        QFETCH(QString, url);
        QFETCH(QString, why);
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        program.AddSearch("Nowhere", url.toStdString());
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 20000);
        QTRY_COMPARE(program.Prompts().Questions().size(), size_t(1));
        const ScriptedPrompter::Question asked = program.Prompts().Questions()[0];
        QCOMPARE(QString::fromStdString(asked.text), u"The start URL could not be fetched:\n"_s + url + u"\n"_s + why);
        QCOMPARE(int(asked.buttons), int(PromptButtons::Ok));
        QCOMPARE(int(asked.icon), int(PromptIcon::Warning));
        QCOMPARE(MessageText(frame), u"Done: 0 pages, 0 broken links, 1 without an answer"_s);
    }

    void aStoppedPageWaitsForTheNextStartAndIsNoFailure()
    {
        TestSite site;
        site.Add("/", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, std::chrono::seconds(60)});
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        program.App().Settings().Set(Settings::ShownProblem, int(RecordProblem::NoAnswer));
        CQueryItem& search = program.AddSearch("Stopped", site.Url("/"));
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_COMPARE(int(search.URLItems.front()->State), int(URLState::Loading));
        QVERIFY(frame.Actions().Execute(Command::Stop));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 10000);
        const CURLItem& page = *search.URLItems.front();
        QCOMPARE(int(page.Code), int(URLCode::Cancelled));
        QVERIFY(program.Prompts().Questions().empty()); // a stopped crawl asks nothing
        QCOMPARE(MessageText(frame),
                 u"Done: 0 pages, 0 broken links, 0 without an answer, 1 waiting for the next Start"_s);
        URLListModel& list = *frame.URLList()->Model();
        QCOMPARE(list.index(0, URLListModel::ColumnID).data(Qt::ToolTipRole).toString(),
                 u"12017: the download was cancelled; the next Start fetches it again"_s);

        // Pages without an answer: the cancelled page is not among them.
        WhenModal([](QWidget* dialog) {
            QCOMPARE(Child<QComboBox>(dialog, "problemCombo")->currentIndex(), int(RecordProblem::NoAnswer));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(frame.Actions().Execute(Command::EditFilter));
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(frame.Actions().Execute(Command::ApplyFilter)); // off again
        QCOMPARE(list.rowCount(), 1);

        // The next Start fetches it again.
        site.Add("/", "<title>Now fast</title>");
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(page.Code == URLCode::Ok && CrawlEnded(frame), 20000);
        QCOMPARE(page.Title, std::string("Now fast"));
        QCOMPARE(Outcome(frame), u"Done: 1 page, 0 broken links, 0 without an answer"_s);
    }
};

QTEST_MAIN(CrawlFailuresTest)
#include "CrawlFailuresTest.moc"
