#include "shell/ui/CSplashWnd.h"

#include <QtTest>

// The splash window.
class SplashWndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashTakesItsPicturesSizeAndShape()
    {
        CSplashWnd splash;
        QVERIFY(splash.HasPicture());
        QCOMPARE(splash.size(), QSize(448, 336));
        QVERIFY(!splash.mask().isEmpty());
        // The corners of the picture are white, so they are not part of the window.
        QVERIFY(!splash.mask().contains(QPoint(0, 0)));
        QVERIFY(splash.mask().contains(QPoint(118, 128)));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
};

QTEST_MAIN(SplashWndTest)
#include "SplashWndTest.moc"
