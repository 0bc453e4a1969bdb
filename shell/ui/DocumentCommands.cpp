/*
 * Takes SaveAll from the command route and saves the document at once; other ids are ignored, and
 * no command state is set here.
 */
#include "shell/ui/DocumentCommands.h"

#include "platform/CommandIds.h"
#include "store/CBrenvaleDoc.h"

bool DocumentCommands::HasCommand(Command id) const
{
    return id == Command::SaveAll;
}

void DocumentCommands::OnCommand(Command id)
{
    if (id == Command::SaveAll)
        m_document.DoFileSave();
}

bool DocumentCommands::OnUpdateCommand(CommandState&)
{
    return false;
}
