/*
 * Loads icons and SVG pictures from the program's Qt resources. Both loading functions register
 * the resources before they touch a path, so callers need no setup of their own.
 */
#include "widgets/Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource file lives in a static library, whose registration the linker would drop.
static void RegisterResources()
{
    // The static's initializer runs on the first call only. The function stays outside the
    // namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool once = [] {
        Q_INIT_RESOURCE(brenvale);
        return true;
    }();
    Q_UNUSED(once);
}

namespace Artwork
{

QIcon Icon(const QString& resourcePath)
{
    RegisterResources();
    return QIcon(resourcePath);
}

QIcon ProgramIcon()
{
    return Icon(QStringLiteral(":/icons/brenvale.svg"));
}

QImage LoadPictureResource(const QString& resourcePath, qreal devicePixelRatio)
{
    RegisterResources();
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid() || devicePixelRatio <= 0)
        return {};
    const QSize logical = renderer.defaultSize();
    QImage image(logical * devicePixelRatio, QImage::Format_RGB32);
    // RGB32 has no transparency and a new QImage is uninitialized, so the white shows wherever the
    // SVG draws nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // A 100 x 50 picture at ratio 2 has 200 x 100 pixels; this tag makes it 100 x 50 again in
    // layouts.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace Artwork
