#pragma once

#include "cli/CliContext.h"
#include "store/CBrenvaleDoc.h"

#include <QString>
#include <memory>

// The document of the data folder as the program opens it at start-up: missing storage files are
// created, the searches loaded and the last active search restored.
class CliDocument
{
public:
    explicit CliDocument(CliContext& context);

    CBrenvaleDoc& Document() { return *m_document; }

    // A search named by the SEARCH argument: its name (first match) or "#N", its 0-based position.
    // Null after printing what is wrong.
    CQueryItem* Find(const QString& argument);

    // Saves as Save All does and closes the document as the program does when it ends, so the
    // active search is remembered. False after a failed save.
    bool SaveAndClose();

private:
    std::unique_ptr<CBrenvaleDoc> m_document;
};
