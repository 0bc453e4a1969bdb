/*
 * Shares the link commands and context-menu handling of the result views. The link functions skip
 * records that are null or have no URL, then hand the work to the OpenLink helpers and pass back
 * their result. Menus are built afresh on each call from the shared CommandActions, so no state is
 * kept here between calls.
 */
#include "views/ViewCommands.h"

#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "records/CURLItem.h"
#include "widgets/OpenLink.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeView>

namespace ViewCommands
{

bool IsURLCommand(int id)
{
    switch (id) {
    case Command::OpenURL:
    case Command::CopyLink:
    case Command::DeleteURL:
    case Command::DeleteSelected:
        return true;
    default:
        return false;
    }
}

bool RunLinkCommand(int id, const CURLItem* record, Prompter& prompter)
{
    if (!record || record->URL.empty())
        return false;
    if (id == Command::OpenURL)
        return OpenLink(record->URL, prompter);
    if (id == Command::CopyLink)
        return CopyLink(record->URL, prompter);
    return false;
}

bool CopyLinks(const std::vector<CURLItem*>& records, Prompter& prompter)
{
    std::vector<std::string> urls;
    for (const CURLItem* record : records) {
        if (record && !record->URL.empty())
            urls.push_back(record->URL);
    }
    // The leading :: names the helper outside this namespace that takes strings. With no URL left
    // after the filtering, && stops before that helper is called.
    return !urls.empty() && ::CopyLinks(urls, prompter);
}

void ShowMenu(QWidget* owner, CommandActions& actions, std::initializer_list<int> ids, const QPoint& at,
              const QString& objectName, bool defaultLast)
{
    QMenu menu(owner);
    menu.setObjectName(objectName);
    for (int id : ids) {
        if (id == 0) {
            menu.addSeparator();
        } else if (QAction* action = actions.Action(id)) {
            actions.Update(action);
            menu.addAction(action);
        }
    }
    // A menu with a single entry gets no default, even when defaultLast is set.
    if (defaultLast && menu.actions().size() > 1)
        menu.setDefaultAction(menu.actions().last());
    menu.exec(at);
}

QPoint TreeMenuPoint(const QContextMenuEvent* event, const QTreeView* tree)
{
    if (event->reason() != QContextMenuEvent::Keyboard)
        return event->globalPos();
    // visualRect answers in viewport coordinates, hence the mapping through the viewport. Without
    // a current item the rectangle is invalid and the menu opens at the viewport's top left
    // corner.
    const QRect item = tree->visualRect(tree->selectionModel()->currentIndex());
    return tree->viewport()->mapToGlobal(item.isValid() ? item.bottomLeft() : QPoint(0, 0));
}

} // namespace ViewCommands
