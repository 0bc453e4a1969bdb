#pragma once

#include "platform/CommandRoute.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

class QAction;
class QIcon;
class QMenu;
class QShortcut;
class QWidget;

// One QAction per command number, shared by menus, toolbar and keys. Every way of issuing a
// command goes through Execute, which runs the enabling rule first; the actions' shown states are
// refreshed before a menu opens (WatchMenu) and on idle (UpdateAll).
class CommandActions : public QObject
{
    Q_OBJECT

public:
    CommandActions(CommandRoute route, QObject* parent = nullptr);

    // prompt is "status-bar prompt\ntooltip". menuText may carry "\tKeys" for the menu.
    QAction* Add(Command id, const QString& menuText, const QString& prompt, const QIcon& icon, bool checkable = false);
    QAction* Action(Command id) const;
    Command IdOf(const QAction* action) const;

    CommandState Query(Command id) const { return m_route.Query(id); }
    bool Execute(Command id);

    void Update(QAction* action);
    void UpdateAll();
    // Refreshes a menu's actions each time it is about to open.
    void WatchMenu(QMenu* menu);
    // A key of the accelerator table: runs the command when the window has the focus. Keys that an
    // inline text editor needs (Enter, Escape, Insert, Delete) go to that editor instead.
    void AddKey(QWidget* window, const QKeySequence& keys, Command id);

Q_SIGNALS:
    void executed(Command id);

private:
    CommandRoute m_route;
    QHash<int, QAction*> m_actions;
    QList<QShortcut*> m_editorKeys;
};
