#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The program's own pictures, drawn as SVG in the resource file and rendered at the screen's
// density, so they stay crisp on high-density screens.
namespace Artwork
{

QIcon Icon(const QString& resourcePath);
QIcon ProgramIcon();
// The picture at its own size in logical pixels, rendered at devicePixelRatio; a null image when
// the resource is missing or does not render.
QImage LoadPictureResource(const QString& resourcePath, qreal devicePixelRatio = 1.0);

} // namespace Artwork
