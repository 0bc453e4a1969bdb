/*
 * Turns a finished drag and a press of Delete into signals; Delete removes nothing here, so the
 * removal is left to whoever is connected.
 */
#include "export/ui/CFieldDragListBox.h"

#include <QKeyEvent>

CFieldDragListBox::CFieldDragListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    connect(model(), &QAbstractItemModel::rowsMoved, this, &CFieldDragListBox::ItemsReordered);
}

void CFieldDragListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT DeletePressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}
