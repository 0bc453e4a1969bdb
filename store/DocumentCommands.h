#pragma once

#include "platform/CommandTarget.h"

class CBrenvaleDoc;

// The document's link of the command route: Save All, for the menu, the autosave timer and the
// crawl's own requests, in the window as without one. It has no enabling rule of its own.
class DocumentCommands : public CommandTarget
{
public:
    explicit DocumentCommands(CBrenvaleDoc& document) : m_document(document) {}

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    bool OnUpdateCommand(CommandState& state) override;

    // Saves the document to its path, modified or not; a failure has been reported to the user and
    // leaves the modified flag set (false).
    bool SaveAll();
    int SaveCount() const { return m_saves; }
    int SaveFailures() const { return m_saveFailures; }

private:
    CBrenvaleDoc& m_document;
    int m_saves = 0;
    int m_saveFailures = 0;
};
