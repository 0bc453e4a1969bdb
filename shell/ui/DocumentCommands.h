#pragma once

#include "platform/CommandTarget.h"

class CBrenvaleDoc;

// The document's link of the command route: Save All.
class DocumentCommands : public CommandTarget
{
public:
    explicit DocumentCommands(CBrenvaleDoc& document) : m_document(document) {}

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    bool OnUpdateCommand(CommandState& state) override;

private:
    CBrenvaleDoc& m_document;
};
