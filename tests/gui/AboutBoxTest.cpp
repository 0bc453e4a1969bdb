/*
 * Drives the about dialog as a user would: shows it, checks its text, size and shape, follows the
 * guide link and closes it. The steps build on each other, since the link and button are clicked
 * on the window shown at the start.
 */
#include "platform/ScriptedPrompter.h"
#include "shell/ui/CAboutDlg.h"
#include "support/DialogTestSupport.h"
#include "widgets/CHyperLink.h"
#include "widgets/UserGuide.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class AboutBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsVersionAndGuideLinkOnTheShapedPicture()
    {
        ScriptedPrompter prompter;
        CAboutDlg about(prompter);
        about.show();
        // Waits for the window to be on screen before its size, mask and child positions are read.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(Child<QLabel>(&about, "versionText")->text(), QStringLiteral("Brenvale Version 2.0"));
        QVERIFY(about.HasPicture());
        QCOMPARE(about.size(), QSize(400, 260));
        // The white around the card is cut away; the card and the controls on it are not.
        QVERIFY(!about.mask().contains(QPoint(1, 1)));
        for (const char* name : {"versionText", "guideLink", "closeButton"}) {
            const QWidget* control = Child<QWidget>(&about, name);
            QVERIFY2(about.mask().contains(control->geometry()), name);
        }
        QVERIFY(SaveScreenshot(&about, QStringLiteral("about-box")));

        // Must exist before the click, so that the address opened by it lands in the list.
        OpenedUrls opened;
        QTest::mouseClick(about.GuideLink(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(opened.urls, QList<QUrl>{UserGuideUrl()});
        QVERIFY(about.GuideLink()->IsVisited());
        QVERIFY(prompter.Questions().empty());

        // click() runs the connected slots before it returns, so the result can be checked at
        // once.
        Child<QPushButton>(&about, "closeButton")->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
