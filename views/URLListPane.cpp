/*
 * Stacks a find box over the URL list and links them by one signal: each text change goes straight
 * to the list's SetFindText, so clearing the box takes the same route as typing.
 */
#include "views/URLListPane.h"

#include "views/CURLListView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

URLListPane::URLListPane(CURLListView* list, QWidget* parent)
    : QWidget(parent), m_list(list), m_find(new QLineEdit(this))
{
    setObjectName(QStringLiteral("urlListPane"));
    m_find->setObjectName(QStringLiteral("urlFindBox"));
    m_find->setPlaceholderText(tr("Find in URL, name, title, keywords and description (Ctrl+F)"));
    m_find->setClearButtonEnabled(true);
    m_find->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_find);
    // Adding the list to the layout makes this pane its parent, so the list is deleted with the
    // pane.
    layout->addWidget(m_list);
    connect(m_find, &QLineEdit::textChanged, m_list, &CURLListView::SetFindText);

    auto* findKey = new QShortcut(QKeySequence::Find, this);
    findKey->setContext(Qt::WindowShortcut);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
}

bool URLListPane::eventFilter(QObject* watched, QEvent* event)
{
    // Escape is consumed only while there is text to clear; with an empty box it passes on to the
    // line edit as usual.
    if (watched == m_find && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_find->text().isEmpty()) {
        m_find->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
