#pragma once

#include "cli/CliContext.h"
#include "platform/DataFolderLock.h"
#include "store/CBrenvaleDoc.h"

#include <QString>
#include <functional>
#include <memory>

// The document of the data folder as the program opens it at start-up: missing storage files are
// created, the searches loaded and the last active search restored.
//
// A command that saves is the folder's one writer: it holds the folder's lock for its whole run and
// refuses to work on searches that could not all be read, unless forced (the files are then kept
// aside before the save). A command that only reads takes the lock only while it loads, and only
// when it is free, so that it may finish a save that a crash interrupted.
class CliDocument
{
public:
    enum class Access { Read, Write };
    // Streamed: only the searches are loaded (when the files allow it), and a reader runs through the
    // records with ForEachRecord instead, for output of any size.
    enum class Records { Loaded, Streamed };

    CliDocument(CliContext& context, Access access, bool force = false, Records records = Records::Loaded);

    // False after printing why the command cannot go on (the folder is in use, or not every row
    // could be read and the command would save).
    bool Ready() const { return m_ready; }
    CBrenvaleDoc& Document() { return *m_document; }

    // A search named by the SEARCH argument: its name (first match) or "#N", its 0-based position.
    // Null after printing what is wrong.
    CQueryItem* Find(const QString& argument);

    // Saves as Save All does and closes the document as the program does when it ends, so the
    // active search is remembered. False after a failed save.
    bool SaveAndClose();

    // Whether the records were left in the files; then ForEachRecord hands them out one at a time.
    bool RecordsStreamed() const { return m_streamed; }
    // False after printing that the files changed or could not be read.
    bool ForEachRecord(const CQueryItem& search, const std::function<void(const CURLItem&)>& onRecord);

    // The exit status of a command that only read: a failure, said on stderr, when not every row
    // could be read, since what it printed is then incomplete.
    int ReadExit() const;

private:
    std::unique_ptr<CBrenvaleDoc> m_document;
    DataFolderLock m_lock;
    std::string m_searchListPath;
    bool m_ready = true;
    bool m_streamed = false;
};
