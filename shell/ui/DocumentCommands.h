#pragma once

#include "platform/CommandTarget.h"

class CBrenvaleDoc;

// The document's link of the command route: Save All.
class DocumentCommands : public CommandTarget
{
public:
    explicit DocumentCommands(CBrenvaleDoc& document) : m_document(document) {}

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;

private:
    CBrenvaleDoc& m_document;
};
