#include "store/StorageWriter.h"

#include "platform/FileFunctions.h"
#include "platform/LogCategories.h"
#include "platform/Prompter.h"
#include "records/RecordText.h"
#include "store/StorageFormat.h"
#include "store/URLListColumns.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr const char* Caption = "Brenvale";
constexpr size_t ChunkSize = 1 << 20;
constexpr const char* PendingSuffix = ".new";
constexpr const char* CommitMarkerName = "SaveCommitted.txt";
// The list files a save writes and commits, each as "<name>.new" renamed to "<name>" in the data
// folder: the only renames a commit marker may ask for.
constexpr std::array SavedListNames = {StorageFormat::SearchListName, StorageFormat::URLListName,
                                       StorageFormat::LinkListName};
// Far more than the marker of a save ever holds; a larger file is not one.
constexpr off_t MaxMarkerSize = 4096;

// The steps of a save, in order.
enum class SaveStep {
    SearchListWritten = 1,
    URLListWritten,
    LinkListWritten,
    Committed,
    SearchListReplaced,
    URLListReplaced,
    LinkListReplaced,
    Finished
};

// A text column: its double quotes removed, line breaks as spaces, cut as every record text is,
// enclosed in double quotes.
void AppendText(std::string& out, std::string_view text)
{
    if (text.size() <= MaxRecordText && text.find_first_of("\"\r\n") == std::string::npos) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            clean += c;
    }
    out += '"';
    out += CutRecordText(LineBreaksToSpaces(clean));
    out += '"';
}

void AppendNumber(std::string& out, int64_t number)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

std::string ErrorText(const std::string& action, const std::string& path, const QString& reason)
{
    return action + " \"" + path + "\": " + reason.toStdString() + ".";
}

// Set in tests only: the save ends the process with SIGKILL right after this step, to show that a
// crash at any instant leaves a whole pair of list files.
void StepDone(SaveStep step)
{
    static const int killAfter = qEnvironmentVariableIntValue("BRENVALE_TEST_KILL_SAVE_AFTER_STEP");
    if (killAfter == int(step))
        raise(SIGKILL);
}

// Makes the renames and removals in the folder durable.
void SyncFolder(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What is wrong with a list file's name in the folder for a save to replace it: empty when nothing
// is there or it is a regular file. A symbolic link is not followed, so nothing outside the folder
// is ever replaced.
std::string NotAListFile(const std::string& path)
{
    struct stat status = {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link, and a list file must be a regular file in the data folder";
    return S_ISREG(status.st_mode) ? std::string() : "not a regular file";
}

// One file of a save: written whole to "<file>.new" beside the file it replaces, and on disk
// before the save commits.
class PendingFile
{
public:
    explicit PendingFile(const std::string& path) : m_target(path), m_file(QString::fromStdString(path + PendingSuffix))
    {
    }

    const std::string& Target() const { return m_target; }
    std::string PendingPath() const { return m_target + PendingSuffix; }

    bool Open()
    {
        m_error = NotAListFile(m_target);
        if (!m_error.empty())
            return false;
        // A fresh file: a link planted under the pending name is not followed (what a save left
        // there is removed before).
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The new file keeps the old one's permissions.
            const QFileInfo old(QString::fromStdString(m_target));
            if (old.exists())
                m_file.setPermissions(old.permissions());
            return true;
        }
        m_error = m_file.errorString().toStdString();
        return false;
    }
    bool Write(std::string& buffer, bool force)
    {
        if (!force && buffer.size() < ChunkSize)
            return true;
        const bool written = m_file.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
        buffer.clear();
        return written;
    }
    // Every byte flushed and synced to the disk, and the file closed without an error.
    bool Finish()
    {
        const bool written = m_file.flush() && ::fsync(m_file.handle()) == 0;
        if (!written)
            m_error =
                m_file.error() != QFileDevice::NoError ? m_file.errorString().toStdString() : std::strerror(errno);
        m_file.close();
        return written && m_file.error() == QFileDevice::NoError;
    }
    void Discard()
    {
        m_file.close();
        QFile::remove(QString::fromStdString(PendingPath()));
    }
    std::string Error(const char* action) const
    {
        return ErrorText(action, m_target, m_error.empty() ? m_file.errorString() : QString::fromStdString(m_error));
    }

private:
    std::string m_target;
    QFile m_file;
    std::string m_error;
};

std::string CommitMarkerPath(const std::string& directory)
{
    return directory + CommitMarkerName;
}

// The marker names the files by their names in the folder, so that a folder moved after a crash
// still finds its files.
struct CommitPair {
    std::string pending;
    std::string target;
};

// What the marker in the folder asks for, read without trusting it: the marker must be a regular
// file (a link is not followed, a FIFO not waited on) of a marker's size, naming only pairs a save
// writes, each once. error says why it is refused; notFound when there is none.
struct MarkerReading {
    bool notFound = false;
    std::vector<CommitPair> pairs;
    std::string error;
};

MarkerReading ReadCommitMarker(const std::string& directory)
{
    MarkerReading reading;
    const int fd = ::open(CommitMarkerPath(directory).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reading.notFound = errno == ENOENT;
        reading.error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return reading;
    }
    struct stat status = {};
    std::string text;
    if (::fstat(fd, &status) != 0) {
        reading.error = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        reading.error = "it is not a regular file";
    } else if (status.st_size > MaxMarkerSize) {
        reading.error = "it is larger than a save's marker can be";
    } else {
        text.resize(size_t(status.st_size));
        const ssize_t length = ::pread(fd, text.data(), text.size(), 0);
        if (length != ssize_t(text.size()))
            reading.error = length < 0 ? std::strerror(errno) : "it could not be read whole";
    }
    ::close(fd);
    if (!reading.error.empty())
        return reading;

    const QList<QByteArray> lines = QByteArray::fromStdString(text).split('\n');
    // Each name ends with a line feed: the text splits into pairs and one empty rest.
    if (lines.size() < 3 || lines.size() % 2 == 0 || !lines.back().isEmpty()) {
        reading.error = "it is not in the form a save writes";
        return reading;
    }
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        CommitPair pair{lines[i].toStdString(), lines[i + 1].toStdString()};
        const bool saved = std::any_of(SavedListNames.begin(), SavedListNames.end(), [&](const char* name) {
            return pair.target == name && pair.pending == pair.target + PendingSuffix;
        });
        const bool repeated = std::any_of(reading.pairs.begin(), reading.pairs.end(),
                                          [&](const CommitPair& earlier) { return earlier.target == pair.target; });
        if (!saved || repeated) {
            reading.error = "it names files that a save does not replace";
            reading.pairs.clear();
            return reading;
        }
        reading.pairs.push_back(std::move(pair));
    }
    return reading;
}

// Whether an entry of that name is in the folder, a link or anything else; not followed.
bool EntryExists(const std::string& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Why the marker may not be obeyed: what is wrong with it, or with a file it names, which must be
// a regular file in the folder (or gone from its pending name, moved by an earlier, interrupted
// completion); empty when it may.
std::string WhyRefused(const std::string& directory, const MarkerReading& marker)
{
    if (!marker.error.empty())
        return marker.error;
    for (const CommitPair& pair : marker.pairs) {
        for (const std::string& name : {pair.pending, pair.target}) {
            const std::string problem = NotAListFile(directory + name);
            if (!problem.empty())
                return "\"" + name + "\": " + problem;
        }
    }
    return {};
}

std::string RefusedMarkerText(const std::string& directory, const std::string& why)
{
    return "The save marker \"" + CommitMarkerPath(directory) + "\" was refused (" + why +
           "): nothing it names was renamed.";
}

// The commit point of a save: the marker names each complete pending file and the file it
// replaces. It is written to its own temporary name and renamed, so it is there whole or not at all.
bool WriteCommitMarker(const std::string& directory, const std::vector<PendingFile*>& files)
{
    std::string text;
    for (const PendingFile* file : files)
        text += FileNameOf(file->PendingPath()) + '\n' + FileNameOf(file->Target()) + '\n';
    const std::string marker = CommitMarkerPath(directory);
    // A fresh file, as for the list files: whatever is under the name is removed, not written through.
    ::unlink((marker + PendingSuffix).c_str());
    QFile file(QString::fromStdString(marker + PendingSuffix));
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.flush() &&
                         ::fsync(file.handle()) == 0;
    file.close();
    if (!written || file.error() != QFileDevice::NoError ||
        std::rename((marker + PendingSuffix).c_str(), marker.c_str()) != 0) {
        QFile::remove(QString::fromStdString(marker + PendingSuffix));
        return false;
    }
    SyncFolder(directory);
    return true;
}

// One attempt at a save; returns the error text, empty on success.
std::string TrySave(const SearchList& searches, const std::string& searchListPath)
{
    const std::string directory = DirectoryOf(searchListPath);
    // An earlier save that committed but did not finish is finished first: its pending files must
    // not be overwritten while the marker still names them.
    std::string error = StorageWriter::CompleteInterruptedSave(directory);
    if (!error.empty())
        return error;

    PendingFile searchFile(searchListPath);
    PendingFile urlFile(directory + StorageFormat::URLListName);
    PendingFile linkFile(directory + StorageFormat::LinkListName);
    const std::array<PendingFile*, 3> files = {&searchFile, &urlFile, &linkFile};
    auto discardAll = [&] {
        for (PendingFile* file : files)
            file->Discard();
    };
    auto fail = [&](const PendingFile& file, const char* action) {
        std::string text = file.Error(action);
        discardAll();
        return text;
    };
    if (!searchFile.Open())
        return fail(searchFile, "Cannot save the searches to");
    if (!urlFile.Open())
        return fail(urlFile, "Cannot save the search results to");
    if (!linkFile.Open())
        return fail(linkFile, "Cannot save the links to");

    std::string searchText = StorageFormat::SearchListHeader;
    std::string urlText = StorageFormat::URLListHeader;
    std::string linkText = StorageFormat::LinkListHeader;
    int32_t queryID = 0;
    for (const auto& search : searches) {
        StorageWriter::AppendSearchRow(searchText, queryID, *search);
        for (const auto& item : search->URLItems) {
            StorageWriter::AppendURLRow(urlText, *item, queryID);
            if (!urlFile.Write(urlText, false))
                return fail(urlFile, "Cannot save the search results to");
        }
        for (const SearchLink& link : search->Links.All()) {
            StorageWriter::AppendLinkRow(linkText, queryID, link, search->Links.Text(link));
            if (!linkFile.Write(linkText, false))
                return fail(linkFile, "Cannot save the links to");
        }
        ++queryID;
    }
    if (!searchFile.Write(searchText, true) || !searchFile.Finish())
        return fail(searchFile, "Cannot save the searches to");
    qCDebug(lcStore, "save: wrote %s", searchFile.PendingPath().c_str());
    StepDone(SaveStep::SearchListWritten);
    if (!urlFile.Write(urlText, true) || !urlFile.Finish())
        return fail(urlFile, "Cannot save the search results to");
    qCDebug(lcStore, "save: wrote %s", urlFile.PendingPath().c_str());
    StepDone(SaveStep::URLListWritten);
    if (!linkFile.Write(linkText, true) || !linkFile.Finish())
        return fail(linkFile, "Cannot save the links to");
    qCDebug(lcStore, "save: wrote %s", linkFile.PendingPath().c_str());
    StepDone(SaveStep::LinkListWritten);

    // Every file is complete and on disk. From the marker on, the new set is the saved one: a crash
    // before the marker leaves the old set, one after it is finished at the next load.
    if (!WriteCommitMarker(directory, {files.begin(), files.end()})) {
        const std::string text =
            ErrorText("Cannot save the searches to", searchListPath, QString::fromLocal8Bit(std::strerror(errno)));
        discardAll();
        return text;
    }
    qCDebug(lcStore, "save: committed with the marker %s", CommitMarkerPath(directory).c_str());
    StepDone(SaveStep::Committed);
    return StorageWriter::CompleteInterruptedSave(directory);
}

bool CreateFile(const std::string& path, const char* text, Prompter& prompter)
{
    for (;;) {
        const QFileInfo info(QString::fromStdString(path));
        if (info.exists() && (info.size() > 0 || !info.isFile()))
            return true;
        QSaveFile file(QString::fromStdString(path));
        const qint64 length = qint64(std::char_traits<char>::length(text));
        if (file.open(QIODevice::WriteOnly) && file.write(text, length) == length && CommitSaveFile(file))
            return true;
        const std::string message = ErrorText("Cannot create the file", path, file.errorString());
        if (prompter.Ask(message, Caption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return false;
    }
}

} // namespace

std::string StorageWriter::CompleteInterruptedSave(const std::string& directory)
{
    const MarkerReading marker = ReadCommitMarker(directory);
    if (marker.notFound) {
        // Pending files without a marker are what a save left that never committed. Removing a
        // name never follows a link.
        for (const char* name : SavedListNames) {
            if (::unlink((directory + name + PendingSuffix).c_str()) == 0)
                qCDebug(lcStore, "save: removed %s%s%s, left by a save that never committed", directory.c_str(), name,
                        PendingSuffix);
        }
        return {};
    }
    const std::string why = WhyRefused(directory, marker);
    const std::string markerPath = CommitMarkerPath(directory);
    if (!why.empty()) {
        // Kept aside, so that it is neither obeyed nor lost, and the next save is not held up.
        const std::string aside = NameAside(markerPath, "refused");
        if (std::rename(markerPath.c_str(), aside.c_str()) != 0)
            return RefusedMarkerText(directory, why) + " It could not be kept aside as \"" + aside +
                   "\": " + std::strerror(errno) + ".";
        SyncFolder(directory);
        qCDebug(lcStore, "save: refused the marker %s (%s), kept aside as %s", markerPath.c_str(), why.c_str(),
                aside.c_str());
        return RefusedMarkerText(directory, why) + " It is kept as \"" + FileNameOf(aside) + "\".";
    }

    SaveStep step = SaveStep::Committed;
    for (const CommitPair& pair : marker.pairs) {
        const std::string pending = directory + pair.pending;
        const std::string target = directory + pair.target;
        if (EntryExists(pending)) {
            if (std::rename(pending.c_str(), target.c_str()) != 0)
                return ErrorText("Cannot save the list file", target, QString::fromLocal8Bit(std::strerror(errno)));
            qCDebug(lcStore, "save: renamed %s to %s", pending.c_str(), target.c_str());
        }
        step = SaveStep(int(step) + 1);
        StepDone(step);
    }
    SyncFolder(directory);
    if (::unlink(markerPath.c_str()) != 0)
        return ErrorText("Cannot complete the last save in", markerPath, QString::fromLocal8Bit(std::strerror(errno)));
    qCDebug(lcStore, "save: finished, removed the marker %s", markerPath.c_str());
    StepDone(SaveStep::Finished);
    return {};
}

bool StorageWriter::ListFilesWhole(const std::string& directory, std::string& note)
{
    note.clear();
    const MarkerReading marker = ReadCommitMarker(directory);
    if (marker.notFound)
        return true;
    const std::string why = WhyRefused(directory, marker);
    if (!why.empty()) {
        note = RefusedMarkerText(directory, why);
        return true;
    }
    size_t pending = 0;
    for (const CommitPair& pair : marker.pairs)
        pending += EntryExists(directory + pair.pending) ? 1 : 0;
    // None left: the new files are all in place; all left: the old ones are.
    if (pending == 0)
        return true;
    if (pending == marker.pairs.size()) {
        note = "A save in \"" + directory +
               "\" was interrupted before its files replaced the old ones: this shows the searches as they were "
               "before it. The next program that changes the folder finishes that save.";
        return true;
    }
    note = "A save in \"" + directory +
           "\" was interrupted while its files replaced the old ones, so the list files are not from one save "
           "and are not read. The next program that changes the folder finishes that save.";
    return false;
}

bool StorageWriter::CreateMissingFiles(const std::string& directory, Prompter& prompter)
{
    return CreateFile(directory + StorageFormat::SearchListName, StorageFormat::SearchListHeader, prompter) &&
           CreateFile(directory + StorageFormat::URLListName, StorageFormat::URLListHeader, prompter) &&
           CreateFile(directory + StorageFormat::SchemaName, StorageFormat::SchemaText, prompter);
}

bool StorageWriter::Save(const SearchList& searches, const std::string& searchListPath, Prompter& prompter)
{
    for (;;) {
        qCDebug(lcStore, "save: %zu searches to %s", searches.size(), searchListPath.c_str());
        const std::string error = TrySave(searches, searchListPath);
        if (error.empty())
            return true;
        qCDebug(lcStore, "save failed: %s", error.c_str());
        if (prompter.Ask(error, Caption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return false;
    }
}

void StorageWriter::AppendSearchRow(std::string& out, int32_t id, const CQueryItem& search)
{
    AppendNumber(out, id);
    out += ';';
    AppendText(out, search.Name);
    out += ';';
    AppendText(out, search.URL);
    out += ';';
    AppendNumber(out, search.MaxDepthLevel);
    out += ';';
    AppendNumber(out, search.MaxPages);
    out += ';';
    AppendNumber(out, search.MaxKBytes);
    out += "\r\n";
}

void StorageWriter::AppendURLRow(std::string& out, const CURLItem& item, int32_t queryID)
{
    bool first = true;
    for (const URLListColumn& column : URLListColumns::Columns) {
        if (!first)
            out += ';';
        first = false;
        if (column.text)
            AppendText(out, item.*column.text);
        else
            AppendNumber(out, column.number(item, queryID));
    }
    out += "\r\n";
}

void StorageWriter::AppendLinkRow(std::string& out, int32_t queryID, const SearchLink& link, std::string_view text)
{
    AppendNumber(out, queryID);
    out += ';';
    AppendNumber(out, link.From);
    out += ';';
    AppendNumber(out, link.To);
    out += ';';
    AppendText(out, text);
    out += "\r\n";
}
