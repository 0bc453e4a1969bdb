/*
 * Shows a frameless dialog cut to the outline of a picture. SetPicture sizes the window and
 * derives its mask, paintEvent draws the stored picture, and the mouse handlers stand in for the
 * missing title bar by moving the window.
 */
#include "shell/ui/CShapedDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <vector>

CShapedDialog::CShapedDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags | Qt::FramelessWindowHint)
{
}

bool CShapedDialog::SetPicture(const QImage& picture, const QImage& shapeSource, QRgb transparentColour)
{
    // A null picture is stored too: nothing is drawn then, and the size and mask stay.
    m_picture = picture;
    if (m_picture.isNull())
        return true;
    // The picture decides the size; the window keeps its centre.
    const QPoint centre = geometry().center();
    // Physical pixels become logical ones: 600 x 400 at ratio 2 gives a window of 300 x 200.
    const QSize size = (QSizeF(m_picture.size()) / m_picture.devicePixelRatio()).toSize();
    setFixedSize(size);
    move(centre - QPoint(size.width() / 2, size.height() / 2));
    // The mask counts in logical pixels, so shapeSource must match that size, not the physical
    // one.
    const QRegion shape = CreateRegionFromBitmap(shapeSource, transparentColour, true);
    if (!shape.isEmpty())
        setMask(shape);
    return true;
}

QRegion CShapedDialog::CreateRegionFromBitmap(const QImage& bitmap, QRgb colour, bool cutOut)
{
    if (bitmap.isNull())
        return {};
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb key = colour & RGB_MASK;
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            // With cutOut, pixels unlike the key are inside: key, red, red, key gives a run at 1
            // of width 2.
            const auto inside = [&](int at) { return ((row[at] & RGB_MASK) == key) != cutOut; };
            if (!inside(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && inside(x))
                ++x;
            // Top to bottom and left to right, with no runs that overlap or touch in a row, is the
            // order setRects requires.
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

void CShapedDialog::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void CShapedDialog::mousePressEvent(QMouseEvent* event)
{
    m_dragging =
        event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void CShapedDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Only the left button on its own drags; another button or a key held leaves the window.
    if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        // When the platform takes over the move, the offset from the press is no longer used.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_dragging = false;
        } else if (m_dragging) {
            move(event->globalPosition().toPoint() - m_dragOffset);
        }
    }
    QDialog::mouseMoveEvent(event);
}
