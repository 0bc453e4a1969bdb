/*
 * Ties command numbers to Qt actions and shortcuts, while the route decides what may run and how
 * it shows. A click or a key ends in Execute, which announces a command only once it ran. Shown
 * states flow the other way: Update queries the route by the number kept in the action's data, so
 * that number must match the action's key in m_actions.
 */
#include "platform/ui/CommandActions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

CommandActions::CommandActions(CommandRoute route, QObject* parent) : QObject(parent), m_route(std::move(route)) {}

QAction* CommandActions::Add(Command id, const QString& menuText, const QString& prompt, const QIcon& icon,
                             bool checkable)
{
    auto* action = new QAction(icon, menuText, this);
    // Without a line feed this is -1, and left(-1) is the whole prompt, while the tooltip falls
    // back to the menu text. "Stops the search\nStop" gives the status tip "Stops the search" and
    // the tooltip "Stop".
    const qsizetype lineFeed = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(lineFeed));
    action->setToolTip(lineFeed < 0 ? menuText : prompt.mid(lineFeed + 1));
    action->setCheckable(checkable);
    action->setObjectName(QStringLiteral("command%1").arg(int(id)));
    action->setData(int(id));
    connect(action, &QAction::triggered, this, [this, id, action] {
        Execute(id);
        Update(action); // a checkable action toggled itself; the rule has the last word
    });
    m_actions.insert(int(id), action);
    Update(action);
    return action;
}

QAction* CommandActions::Action(Command id) const
{
    return m_actions.value(int(id), nullptr);
}

Command CommandActions::IdOf(const QAction* action) const
{
    return action ? Command(action->data().toInt()) : Command::None;
}

bool CommandActions::Execute(Command id)
{
    const bool ran = m_route.Execute(id);
    if (ran)
        Q_EMIT executed(id);
    return ran;
}

void CommandActions::Update(QAction* action)
{
    const CommandState state = m_route.Query(IdOf(action));
    action->setEnabled(state.enabled);
    // setChecked emits toggled but not triggered, so refreshing a state cannot run the command.
    if (action->isCheckable())
        action->setChecked(state.checked);
}

void CommandActions::UpdateAll()
{
    for (QAction* action : std::as_const(m_actions))
        Update(action);
}

void CommandActions::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions()) {
            // An action without data reads as number 0, so a known number is not enough: the
            // action must be the very one stored under it.
            if (m_actions.contains(int(IdOf(action))) && m_actions.value(int(IdOf(action))) == action)
                Update(action);
        }
    });
}

namespace
{

bool EditorKey(const QKeySequence& keys)
{
    // Delete counts; Ctrl+Delete, an empty sequence and a two-step one do not.
    if (keys.count() != 1)
        return false;
    const QKeyCombination combination = keys[0];
    if (combination.keyboardModifiers() != Qt::NoModifier)
        return false;
    switch (combination.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

void CommandActions::AddKey(QWidget* window, const QKeySequence& keys, Command id)
{
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this, id] { Execute(id); });
    if (!EditorKey(keys))
        return;
    // While a text editor has the focus these keys are its own: the shortcut steps aside.
    if (m_editorKeys.isEmpty()) {
        // Connected once, with the first such key; the handler walks the list at each focus
        // change, so keys added later are covered. A null widget, when no widget has the focus,
        // enables them again.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            const bool editing = qobject_cast<QLineEdit*>(now) != nullptr;
            for (QShortcut* key : std::as_const(m_editorKeys))
                key->setEnabled(!editing);
        });
    }
    m_editorKeys.append(shortcut);
}
