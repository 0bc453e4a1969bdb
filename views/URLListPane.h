#pragma once

#include <QWidget>

class CURLListView;
class QLineEdit;

// The URL list with its find box above it. Ctrl+F anywhere in the window goes to the box, Escape
// empties it; each change of the text narrows the list at once.
class URLListPane : public QWidget
{
    Q_OBJECT

public:
    URLListPane(CURLListView* list, QWidget* parent = nullptr);

    QLineEdit* FindBox() const { return m_find; }
    CURLListView* List() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CURLListView* m_list;
    QLineEdit* m_find;
};
