#pragma once

#include <QListWidget>

// The "Selected:" list of the export wizard: its items can be dragged into a new order, and the
// Delete key asks for the selected item to be removed.
class CFieldDragListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CFieldDragListBox(QWidget* parent = nullptr);

Q_SIGNALS:
    // An item was dragged to a new position.
    void ItemsReordered();
    void DeletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
