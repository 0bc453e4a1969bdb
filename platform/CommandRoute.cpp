#include "platform/CommandRoute.h"

CommandState CommandRoute::Query(Command id) const
{
    CommandState state;
    state.id = id;
    const std::vector<CommandTarget*> targets = m_chain();
    for (CommandTarget* target : targets) {
        if (target && target->OnUpdateCommand(state))
            return state;
    }
    for (CommandTarget* target : targets) {
        if (target && target->HasCommand(id)) {
            state.enabled = true;
            break;
        }
    }
    return state;
}

bool CommandRoute::Execute(Command id) const
{
    if (!Query(id).enabled)
        return false;
    // The chain is taken again: the enabling rule may not have changed it, but a stale copy must
    // never reach a target that has gone.
    for (CommandTarget* target : m_chain()) {
        if (target && target->HasCommand(id)) {
            target->OnCommand(id);
            return true;
        }
    }
    return false;
}
