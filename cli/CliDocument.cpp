#include "cli/CliDocument.h"

#include "platform/DisplayText.h"
#include "store/LinkListReader.h"
#include "store/StorageFormat.h"
#include "store/StorageWriter.h"
#include "store/TextDriverReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Set in tests only: before the records' file is opened, says "paused" on stderr and waits for a
// line on stdin, so that a test can save the folder in between.
void PauseBeforeRecordsForTest()
{
    if (!qEnvironmentVariableIsSet("BRENVALE_TEST_PAUSE_BEFORE_RECORDS"))
        return;
    std::fputs("paused\n", stderr);
    std::fflush(stderr);
    // The end of the input lets it go on as well.
    char line[16];
    while (std::fgets(line, sizeof line, stdin) && !std::strchr(line, '\n')) {
    }
}

} // namespace

CliDocument::CliDocument(CliContext& context, Access access, bool force, Records records)
    : m_document(std::make_unique<CBrenvaleDoc>(context.prompter, context.settings, context.dataDir)),
      m_lock(context.dataDir), m_prompter(context.prompter), m_directory(context.dataDir),
      m_searchListPath(context.dataDir + StorageFormat::SearchListName)
{
    if (access == Access::Read) {
        // A reader changes nothing in the folder and takes no lock, so it never keeps a writer out.
        m_document->SetReadOnly(true);
        m_document->OnNewDocument();
        Read(records);
        return;
    }

    if (!m_lock.TryLock("brenvale-cli")) {
        Failure(QString::fromStdString(m_lock.RefusalText()));
        m_ready = false;
        return;
    }
    m_document->OnNewDocument();
    m_document->OnOpenDocument(m_searchListPath);
    if (!m_document->LoadWasIncomplete())
        return;
    if (!force) {
        Failure(QStringLiteral("not every search or result could be read from the storage files, so nothing was "
                               "changed; --force saves what was read, keeping the files as they were beside it"));
        m_ready = false;
        return;
    }
    std::string kept;
    m_ready = m_document->KeepUnreadFiles(kept);
    Failure(QString::fromStdString(kept));
}

CliDocument::~CliDocument()
{
    ReleaseListFiles();
}

void CliDocument::ReleaseListFiles()
{
    for (const HeldFile& held : m_held) {
        if (held.fd >= 0)
            ::close(held.fd);
    }
    m_held.clear();
}

void CliDocument::Read(Records records)
{
    // A save may replace the files between the reads of the two; then the reading starts over.
    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        HoldListFiles();
        m_streamed = false;
        std::string note;
        // Files that a full load would not read whole go the full way, which reports what is wrong.
        if (records == Records::Streamed && StorageWriter::ListFilesWhole(m_directory, note)) {
            if (!note.empty())
                m_prompter.Ask(note, "Brenvale", PromptButtons::Ok, PromptIcon::Warning);
            m_streamed = TextDriverReader::LoadSearchesOnly(m_searchListPath, m_document->GetSearchList());
        }
        if (!m_streamed)
            m_document->OnOpenDocument(m_searchListPath);
        if (ListFilesUnchanged())
            return;
        m_document->DeleteContents();
        if (attempt == Attempts) {
            m_unsteady = true;
            return;
        }
    }
}

void CliDocument::HoldListFiles()
{
    ReleaseListFiles();
    for (const char* name : {StorageFormat::SearchListName, StorageFormat::URLListName, StorageFormat::LinkListName}) {
        HeldFile held;
        held.path = m_directory + name;
        // Not waiting on a FIFO; anything but a regular file is refused by the load anyway.
        held.fd = ::open(held.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat status = {};
        if (held.fd >= 0 && (::fstat(held.fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(held.fd);
            held.fd = -1;
        }
        if (held.fd >= 0 || ::stat(held.path.c_str(), &status) == 0) {
            held.found = true;
            held.device = status.st_dev;
            held.inode = status.st_ino;
            held.size = status.st_size;
        }
        m_held.push_back(held);
    }
}

bool CliDocument::ListFilesUnchanged() const
{
    // A file held open keeps its inode number, so a name that leads to it now led to it all along:
    // a save puts new files in place and never brings an old one back.
    for (const HeldFile& held : m_held) {
        struct stat status = {};
        const bool found = ::stat(held.path.c_str(), &status) == 0;
        if (found != held.found)
            return false;
        if (!found)
            continue;
        if (status.st_dev != held.device || status.st_ino != held.inode || status.st_size != held.size)
            return false;
        if (held.fd >= 0 && (::fstat(held.fd, &status) != 0 || status.st_size != held.size))
            return false;
    }
    return true;
}

CQueryItem* CliDocument::Find(const QString& argument)
{
    const std::string name = StoredText(argument);
    for (const auto& search : m_document->GetSearchList()) {
        if (search->Name == name || DisplayText(search->Name) == argument)
            return search.get();
    }
    if (argument.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int position = argument.mid(1).toInt(&ok);
        if (ok && position >= 0 && size_t(position) < m_document->GetSearchList().size())
            return std::next(m_document->GetSearchList().begin(), position)->get();
    }
    Failure(QStringLiteral("no search '%1'; 'brenvale-cli searches' lists them").arg(argument));
    return nullptr;
}

bool CliDocument::SaveAndClose()
{
    if (!m_document->DoFileSave())
        return false;
    m_document->OnCloseDocument();
    return true;
}

bool CliDocument::ForEachRecord(const CQueryItem& search, const std::function<void(const CURLItem&)>& onRecord)
{
    if (!m_streamed) {
        for (const auto& item : search.URLItems)
            onRecord(*item);
        return true;
    }
    PauseBeforeRecordsForTest();
    // The records' file is open once the first record comes: checked then, before anything of it
    // goes out, and at the end for a search without records.
    bool checked = false;
    bool changed = false;
    const bool read = TextDriverReader::ForEachRecord(m_searchListPath, m_document->GetSearchList(), search,
                                                      [&](const CURLItem& item) {
                                                          if (!checked) {
                                                              checked = true;
                                                              changed = !ListFilesUnchanged();
                                                          }
                                                          if (!changed)
                                                              onRecord(item);
                                                      });
    if (!checked)
        changed = !ListFilesUnchanged();
    if (changed) {
        Failure(QStringLiteral("the searches were saved again while their results were listed, so nothing was "
                               "listed; run the command again"));
        return false;
    }
    if (read)
        return true;
    Failure(QStringLiteral("the stored results changed or could not be read while they were listed"));
    return false;
}

bool CliDocument::ReadLinks(const CQueryItem& search, SearchLinks& links)
{
    links.Clear();
    if (!m_streamed) {
        links = search.Links;
        return true;
    }
    // Rows name the first search with their Query_ID.
    const auto firstWithID = std::find_if(m_document->GetSearchList().begin(), m_document->GetSearchList().end(),
                                          [&](const auto& other) { return other->ID == search.ID; });
    if (firstWithID == m_document->GetSearchList().end() || firstWithID->get() != &search)
        return true;
    LinkListReader::Read(m_directory, m_prompter,
                         [&](int32_t queryID, int32_t from, int32_t to, std::string_view text) {
                             if (queryID == search.ID)
                                 links.Add(from, to, text);
                         });
    // The records' pass that prints checks that no save came in between.
    if (links.Count() == 0)
        return true;
    // The links stay between records the search has, the first with each ID not deleted, as a load
    // keeps them: one pass over the records for their IDs, eight bytes a record.
    std::vector<std::pair<int32_t, bool>> records; // ID, deleted; in file order
    if (!ForEachRecord(search, [&](const CURLItem& item) { records.emplace_back(item.ID, item.Deleted != 0); }))
        return false;
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    links.KeepOnly([&](int32_t id) {
        const auto at = std::lower_bound(records.begin(), records.end(), id,
                                         [](const auto& record, int32_t value) { return record.first < value; });
        return at != records.end() && at->first == id && !at->second;
    });
    return true;
}

int CliDocument::ReadExit() const
{
    if (m_unsteady)
        return Failure(QStringLiteral("the searches were saved again each time they were read; the output may "
                                      "mix two saves; run the command again"));
    if (!m_document->LoadWasIncomplete())
        return CliExit::Ok;
    return Failure(QStringLiteral("not every search or result could be read from the storage files; the output "
                                  "holds only what was read"));
}
