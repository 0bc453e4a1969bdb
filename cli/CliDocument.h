#pragma once

#include "cli/CliContext.h"
#include "platform/DataFolderLock.h"
#include "store/CBrenvaleDoc.h"

#include <QString>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

// The document of the data folder as the program opens it at start-up: missing storage files are
// created, the searches loaded and the last active search restored.
//
// A command that saves is the folder's one writer: it holds the folder's lock for its whole run and
// refuses to work on searches that could not all be read, unless forced (the files are then kept
// aside before the save). A command that only reads takes no lock and changes nothing; it checks
// that no save replaced the list files while it read them (by their identity and size), and starts
// over when one did.
class CliDocument
{
public:
    enum class Access { Read, Write };
    // Streamed: only the searches are loaded (when the files allow it), and a reader runs through the
    // records with ForEachRecord instead, for output of any size.
    enum class Records { Loaded, Streamed };

    CliDocument(CliContext& context, Access access, bool force = false, Records records = Records::Loaded);
    ~CliDocument();
    CliDocument(const CliDocument&) = delete;
    CliDocument& operator=(const CliDocument&) = delete;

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
    // False after printing that the files changed or could not be read; nothing of a URL list that
    // a save put in place after the searches were read is handed out.
    bool ForEachRecord(const CQueryItem& search, const std::function<void(const CURLItem&)>& onRecord);

    // The search's links whose both records it holds, neither deleted, as a load keeps them; read
    // from the link list when the records are streamed (one pass over the records for their IDs).
    // False after printing what went wrong, as ForEachRecord.
    bool ReadLinks(const CQueryItem& search, SearchLinks& links);

    // The exit status of a command that only read: a failure, said on stderr, when not every row
    // could be read, or saves kept replacing the files while they were read, since what it printed
    // is then incomplete.
    int ReadExit() const;

private:
    // A list file as the reading began: held open, so that its identity stays its own.
    struct HeldFile {
        std::string path;
        int fd = -1;
        bool found = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
    };

    void Read(Records records);
    void HoldListFiles();
    void ReleaseListFiles();
    // Whether both names still lead to the held files, at the size they had.
    bool ListFilesUnchanged() const;

    std::unique_ptr<CBrenvaleDoc> m_document;
    DataFolderLock m_lock;
    Prompter& m_prompter;
    std::string m_directory;
    std::string m_searchListPath;
    std::vector<HeldFile> m_held;
    bool m_ready = true;
    bool m_streamed = false;
    bool m_unsteady = false;
};
