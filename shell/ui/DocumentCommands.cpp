#include "shell/ui/DocumentCommands.h"

#include "platform/CommandIds.h"
#include "store/CBrenvaleDoc.h"

bool DocumentCommands::HasCommand(int id) const
{
    return id == Command::SaveAll;
}

void DocumentCommands::OnCommand(int id)
{
    if (id == Command::SaveAll)
        m_document.DoFileSave();
}

bool DocumentCommands::OnUpdateCommand(CommandState&)
{
    return false;
}
