#include "widgets/CShapedDialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <vector>

CShapedDialog::CShapedDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags | Qt::FramelessWindowHint)
{
}

bool CShapedDialog::SetPicture(const QImage& picture, const QImage& shapeSource, QRgb transparentColour)
{
    m_picture = picture;
    if (m_picture.isNull())
        return true;
    // The picture decides the size; where it shows is decided each time it is shown.
    setFixedSize((QSizeF(m_picture.size()) / m_picture.devicePixelRatio()).toSize());
    const QRegion shape = CreateRegionFromBitmap(shapeSource, transparentColour, true);
    if (!shape.isEmpty())
        setMask(shape);
    return true;
}

void CShapedDialog::showEvent(QShowEvent* event)
{
    // Centred over the window it belongs to, or on the screen without one, whatever its last
    // position was: a picture window has no frame to find it by once it is off-screen.
    if (!event->spontaneous()) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        QRect area = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
        if (area.isEmpty() && screen)
            area = screen->availableGeometry();
        if (!area.isEmpty()) {
            QRect placed(QPoint(), size());
            placed.moveCenter(area.center());
            // Keep it on the screen when the owner lies partly off it.
            if (screen) {
                const QRect visible = screen->availableGeometry();
                placed.moveLeft(
                    qBound(visible.left(), placed.left(), qMax(visible.left(), visible.right() - placed.width() + 1)));
                placed.moveTop(
                    qBound(visible.top(), placed.top(), qMax(visible.top(), visible.bottom() - placed.height() + 1)));
            }
            move(placed.topLeft());
        }
    }
    QDialog::showEvent(event);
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
            const auto inside = [&](int at) { return ((row[at] & RGB_MASK) == key) != cutOut; };
            if (!inside(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && inside(x))
                ++x;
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
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_dragging = false;
        } else if (m_dragging) {
            move(event->globalPosition().toPoint() - m_dragOffset);
        }
    }
    QDialog::mouseMoveEvent(event);
}
