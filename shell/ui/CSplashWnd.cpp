/*
 * Prepares the start-up picture as a shaped window and forces its first paint.
 */
#include "shell/ui/CSplashWnd.h"

#include "widgets/Artwork.h"

#include <QGuiApplication>
#include <QScreen>

CSplashWnd::CSplashWnd() : CShapedDialog(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Brenvale"));
    // Without a picture the window keeps the template's size, 164 x 126 dialog units.
    resize(246, 205);
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // Centred before the picture is set, because SetPicture keeps the centre when it resizes.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    const QString path = QStringLiteral(":/pictures/splash.svg");
    // The first image is loaded for the screen's ratio; the second, loaded without it, shapes the
    // mask.
    SetPicture(Artwork::LoadPictureResource(path, ratio), Artwork::LoadPictureResource(path), qRgb(255, 255, 255));
}

void CSplashWnd::ShowNow()
{
    show();
    raise();
    repaint();
}
