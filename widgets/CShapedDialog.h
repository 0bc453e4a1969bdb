#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRegion>

// A borderless window cut to the shape of its picture: every pixel of the transparent colour is
// left out of the window. The user drags it by any point of the picture with the left button.
class CShapedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CShapedDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Dialog);

    // picture is drawn as it is (it may be rendered for a high-density screen); shapeSource is the
    // same picture in logical pixels, from which the outline is taken.
    bool SetPicture(const QImage& picture, const QImage& shapeSource, QRgb transparentColour);
    bool HasPicture() const { return !m_picture.isNull(); }

    // The area of the pixels that differ from colour (cutOut) or equal it (!cutOut), as one
    // rectangle per run per row. Colours compare exactly on red, green and blue.
    static QRegion CreateRegionFromBitmap(const QImage& bitmap, QRgb colour, bool cutOut);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
