/*
 * Checks how a window region is built from a bitmap's pixels, and which mouse input drags a shaped
 * window. The region test compares the areas built from small hand-made images. The drag test runs
 * once per data row, sending a press and then a move straight to a shown splash window and
 * comparing its position before and after.
 */
#include "shell/ui/CSplashWnd.h"
#include "widgets/CShapedDialog.h"

#include <QtTest>

// The exclusive or holds the points found in just one region, so it is empty only when both cover
// the same points.
static bool SameArea(const QRegion& a, const QRegion& b)
{
    return a.xored(b).isEmpty();
}

// The shaped window: its region, and dragging it (here as the splash).
class ShapedDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regionCutsOutExactlyTheTransparentColour()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(254, 255, 255)); // one unit off: stays part of the window
        image.setPixel(2, 0, qRgb(0, 0, 0));
        image.setPixel(0, 2, qRgb(10, 20, 30));
        image.setPixel(3, 2, qRgb(10, 20, 30));
        const QRegion region = CShapedDialog::CreateRegionFromBitmap(image, qRgb(255, 255, 255), true);
        // Row 0 keeps pixels 1 and 2, which join into one rectangle; row 1 is all white and adds
        // nothing; row 2 keeps its two end pixels.
        QVERIFY(SameArea(region, QRegion(1, 0, 2, 1) + QRegion(0, 2, 1, 1) + QRegion(3, 2, 1, 1)));

        // With false the colour selects instead of cutting out: white (0, 1) is inside, black (2,
        // 0) is not.
        const QRegion kept = CShapedDialog::CreateRegionFromBitmap(image, qRgb(255, 255, 255), false);
        QCOMPARE(kept.rectCount() > 0, true);
        QVERIFY(!kept.contains(QPoint(2, 0)));
        QVERIFY(kept.contains(QPoint(0, 1)));

        QImage solid(5, 5, QImage::Format_RGB32);
        solid.fill(qRgb(1, 2, 3));
        QVERIFY(SameArea(CShapedDialog::CreateRegionFromBitmap(solid, qRgb(255, 255, 255), true), QRegion(0, 0, 5, 5)));
        QVERIFY(CShapedDialog::CreateRegionFromBitmap(QImage(), qRgb(255, 255, 255), true).isEmpty());
    }

    void dragMovesOnlyWithTheLeftButtonAlone_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << true;
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << false;
        QTest::newRow("left with shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }

    void dragMovesOnlyWithTheLeftButtonAlone()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, moves);
        CSplashWnd splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const QPoint before = splash.pos();
        const QPoint grab(118, 128);
        QMouseEvent press(QEvent::MouseButtonPress, grab, splash.mapToGlobal(grab), button, button, modifiers);
        QApplication::sendEvent(&splash, &press);
        const QPoint to = grab + QPoint(30, 20);
        // A move has no button of its own; the held one goes in the buttons argument.
        QMouseEvent move(QEvent::MouseMove, to, splash.mapToGlobal(to), Qt::NoButton, button, modifiers);
        QApplication::sendEvent(&splash, &move);
        QCOMPARE(splash.pos() != before, moves);
    }
};

QTEST_MAIN(ShapedDialogTest)
#include "ShapedDialogTest.moc"
