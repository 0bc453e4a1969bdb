#pragma once

#include "platform/CommandIds.h"

#include <QPoint>
#include <QString>
#include <initializer_list>
#include <vector>

class CommandActions;
class Prompter;
class QContextMenuEvent;
class QTreeView;
class QWidget;
struct CURLItem;

// What the result views share of their commands and context menus.
namespace ViewCommands
{

// Open, Copy Link and the two Delete commands, which both URL views take.
bool IsURLCommand(Command id);
// Runs Open or Copy Link on the record; false for any other command or no record.
bool RunLinkCommand(Command id, const CURLItem* record, Prompter& prompter);

// Copies the records' URLs to the clipboard, one a line; false with no record.
bool CopyLinks(const std::vector<CURLItem*>& records, Prompter& prompter);

// Where a tree view's context menu opens: at the mouse, or below the current item when the
// menu key asked for it.
QPoint TreeMenuPoint(const QContextMenuEvent* event, const QTreeView* tree);

// Pops up the shared command actions (Command::None is a separator) at a screen point, their states
// refreshed first; with defaultLast the last item is the bold default one.
void ShowMenu(QWidget* owner, CommandActions& actions, std::initializer_list<Command> ids, const QPoint& at,
              const QString& objectName, bool defaultLast = false);

} // namespace ViewCommands
