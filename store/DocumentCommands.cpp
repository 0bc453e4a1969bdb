/*
 * Answers the Save All command by running the document's file save, and tallies successes and
 * failures separately; any other id is ignored.
 */
#include "store/DocumentCommands.h"

#include "platform/CommandIds.h"
#include "store/CBrenvaleDoc.h"

bool DocumentCommands::HasCommand(int id) const
{
    return id == Command::SaveAll;
}

void DocumentCommands::OnCommand(int id)
{
    if (id == Command::SaveAll)
        SaveAll();
}

bool DocumentCommands::OnUpdateCommand(CommandState&)
{
    return false;
}

bool DocumentCommands::SaveAll()
{
    const bool saved = m_document.DoFileSave();
    ++(saved ? m_saves : m_saveFailures);
    return saved;
}
