#include "widgets/CProgressBar.h"
#include "widgets/StatusBarPanes.h"

#include <QtTest>

// The status-bar progress bar.
class ProgressBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressBarPlacement()
    {
        // A 600-pixel pane, a 100-pixel message and a 4-pixel space put the bar from 116 to 454.
        const QRect pane(0, 0, 600, 20);
        const QRect bar = CProgressBar::PlaceInPane(pane, 100, 4, 70);
        QCOMPARE(bar.left(), 116);
        QCOMPARE(bar.left() + bar.width(), 454);
        QCOMPARE(bar.top(), 2);
        QCOMPARE(bar.top() + bar.height(), 18);
        // A message wider than the pane leaves a bar of no width.
        QCOMPARE(CProgressBar::PlaceInPane(pane, 700, 4, 70).width(), 0);
    }

    void progressBarLivesAsLongAsTheOperation()
    {
        CProgressBar orphan(nullptr);
        QVERIFY(!orphan.CreateInStatusBar(QStringLiteral("Reading log:"), 70, 10, false));
        QCOMPARE(orphan.ShowAndStep(), 0);

        StatusBarPanes status;
        status.resize(900, 24);
        status.show();
        {
            CProgressBar bar(&status);
            QVERIFY(bar.CreateInStatusBar(QStringLiteral("Reading log:"), 70, 70000, false));
            QCOMPARE(status.MessageText(), QStringLiteral("Reading log:"));
            QCOMPARE(bar.maximum(), 70000); // kept whole, not cut to 16 bits
            QCOMPARE(bar.ShowAndStep(), 0);
            QCOMPARE(bar.ShowAndStep(), 1);
            QVERIFY(bar.isVisible());
            QVERIFY(bar.geometry().left() > 0);
        }
        QCOMPARE(status.MessageText(), QStringLiteral("Ready"));
    }
};

QTEST_MAIN(ProgressBarTest)
#include "ProgressBarTest.moc"
