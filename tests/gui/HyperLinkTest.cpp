/*
 * Checks the hyperlink label: how it gets a target from its text, how its tooltip, colour and
 * underline follow its state, and which targets a click opens. Each test has a fresh scripted
 * prompter that answers Ok, and the link reports a refused target through it. Opened addresses are
 * collected in OpenedUrls, so a click is judged by what was opened and what was asked.
 */
#include "platform/ScriptedPrompter.h"
#include "support/DialogTestSupport.h"
#include "widgets/CHyperLink.h"
#include "widgets/LinkTarget.h"
#include "widgets/UserGuide.h"

#include <QEnterEvent>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace
{

// toolTip() returns markup; passing it through a text document gives the words as a reader sees
// them.
QString TooltipShown(const CHyperLink& link)
{
    QTextDocument document;
    document.setHtml(link.toolTip());
    return document.toPlainText();
}

} // namespace

// The hyperlink label on its own.
class HyperLinkTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;

private Q_SLOTS:
    // Runs before every test and data row, so the list of questions starts empty each time.
    void init() { m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Ok); }

    void takesItsTextAsTarget_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("www. in capitals") << "WWW.Example.org" << "http://WWW.Example.org";
        QTest::newRow("full address") << "https://example.org/" << "https://example.org/";
        QTest::newRow("label") << "URL:" << "URL:";
        // clang-format on
    }

    void takesItsTextAsTarget()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        CHyperLink link(text, *m_prompter);
        QCOMPARE(QString::fromStdString(link.LinkTarget()), target);
        QCOMPARE(link.textFormat(), Qt::PlainText);
    }

    void tooltipShowsTheTargetAsTyped()
    {
        CHyperLink link(QStringLiteral("URL:"), *m_prompter);
        link.SetLinkTarget("http://example.org/?a=1&b=<b>2</b>");
        QCOMPARE(TooltipShown(link), QStringLiteral("http://example.org/?a=1&b=<b>2</b>"));
        // The target is escaped for the tooltip. Otherwise <b>2</b> would be read as markup and
        // show as a bold 2 without its tags.
        QVERIFY(link.toolTip().contains(QStringLiteral("a=1&amp;b=&lt;b&gt;")));
        QCOMPARE(link.text(), QStringLiteral("URL:"));
    }

    void hoverUnderlinesAndColours()
    {
        QWidget window;
        // The window owns the link as its child and deletes it, so the test must not.
        auto* link = new CHyperLink(QStringLiteral("www.example.org"), *m_prompter, &window);
        window.resize(200, 60);
        link->move(60, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Parks the pointer at (5, 5), away from the link at (60, 30), so that no real hover
        // changes the colour before the first check.
        QTest::mouseMove(&window, QPoint(5, 5));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->CurrentColour(), QColor(0, 0, 238));
        QVERIFY(!link->font().underline());

        // Sent by hand and handled before sendEvent returns, so the new colour can be checked at
        // once.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->CurrentColour(), QColor(255, 0, 0));
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->CurrentColour(), QColor(0, 0, 238));
        QVERIFY(!link->font().underline());

        link->MarkVisited(true);
        QCOMPARE(link->CurrentColour(), QColor(85, 26, 139));
        link->SetUnderlineMode(CHyperLink::UnderlineAlways);
        QVERIFY(link->font().underline());
    }

    void clickOpensOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opens");
        // clang-format off
        QTest::newRow("http") << "http://example.org/a b" << true;
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("mailto") << "mailto:someone@example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "steam://run/1" << false;
        // The right scheme is not enough: a web address also needs a host.
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty") << "" << false;
        // clang-format on
    }

    void clickOpensOnlyWebAndMailLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, opens);
        // Created before the click so that the address is caught here.
        OpenedUrls opened;
        QWidget window;
        auto* link = new CHyperLink(QStringLiteral("link"), *m_prompter, &window);
        link->SetLinkTarget(target.toStdString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        // A click has one of two outcomes: one address opened and the link marked visited, or one
        // question asked and the link left unvisited.
        QCOMPARE(opened.urls.size(), opens ? 1 : 0);
        QCOMPARE(link->IsVisited(), opens);
        QCOMPARE(m_prompter->Questions().size(), size_t(opens ? 0 : 1));
        if (!opens)
            QVERIFY(m_prompter->Questions()[0].text.starts_with("Unable to open hyperlink:\n\n"));
    }

    void theUserGuideMayBeOpened()
    {
        const QString guide = UserGuidePath();
        QVERIFY2(!guide.isEmpty(), "the user guide is copied beside the test program");
        // The guide is a local file, a kind of target that a click otherwise refuses. The next
        // check shows that the exception is for the guide and not for its whole folder.
        QVERIFY(HyperLinkUrl(UserGuideUrl().toString().toStdString()).isValid());
        // Another local file beside it may not.
        QVERIFY(!HyperLinkUrl(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString().toStdString())
                     .isValid());
        OpenedUrls opened;
        QVERIFY(OpenUserGuide(*m_prompter));
        QCOMPARE(opened.urls, QList<QUrl>{UserGuideUrl()});
    }
};

QTEST_MAIN(HyperLinkTest)
#include "HyperLinkTest.moc"
