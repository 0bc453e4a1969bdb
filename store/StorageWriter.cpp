#include "store/StorageWriter.h"

#include "platform/FileFunctions.h"
#include "platform/Prompter.h"
#include "records/RecordText.h"
#include "store/StorageFormat.h"
#include "store/URLListColumns.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr const char* Caption = "Brenvale";
constexpr size_t ChunkSize = 1 << 20;
constexpr const char* PendingSuffix = ".new";
constexpr const char* CommitMarkerName = "SaveCommitted.txt";

// The steps of a save, in order.
enum class SaveStep { SearchListWritten = 1, URLListWritten, Committed, SearchListReplaced, URLListReplaced, Finished };

// A text column: its double quotes removed, line breaks as spaces, cut as every record text is,
// enclosed in double quotes.
void AppendText(std::string& out, const std::string& text)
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

// A link is followed, so a list file kept elsewhere through a symbolic link is replaced there.
std::string ResolvedPath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return info.isSymLink() && info.exists() ? info.canonicalFilePath().toStdString() : path;
}

// One file of a save: written whole to "<file>.new" beside the file it replaces, and on disk
// before the save commits.
class PendingFile
{
public:
    explicit PendingFile(const std::string& path)
        : m_target(ResolvedPath(path)), m_file(QString::fromStdString(m_target + PendingSuffix))
    {
    }

    const std::string& Target() const { return m_target; }
    std::string PendingPath() const { return m_target + PendingSuffix; }

    bool Open()
    {
        if (!NotARegularFileError(m_target).empty()) {
            m_error = "not a regular file";
            return false;
        }
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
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

// A file in the folder is named relative to it, so that a folder moved after a crash still finds
// its files.
std::string NameInMarker(const std::string& directory, const std::string& path)
{
    return path.starts_with(directory) ? path.substr(directory.size()) : path;
}

std::string PathFromMarker(const std::string& directory, const std::string& name)
{
    return name.starts_with('/') ? name : directory + name;
}

// The commit point of a save: the marker names each complete pending file and the file it
// replaces. It is written to its own temporary name and renamed, so it is there whole or not at all.
bool WriteCommitMarker(const std::string& directory, const std::vector<const PendingFile*>& files)
{
    std::string text;
    for (const PendingFile* file : files)
        text += NameInMarker(directory, file->PendingPath()) + '\n' + NameInMarker(directory, file->Target()) + '\n';
    const std::string marker = CommitMarkerPath(directory);
    QFile file(QString::fromStdString(marker + PendingSuffix));
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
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
    std::string error = StorageWriter::CompleteInterruptedSave(directory, searchListPath);
    if (!error.empty())
        return error;

    PendingFile searchFile(searchListPath);
    PendingFile urlFile(directory + StorageFormat::URLListName);
    auto fail = [&](const PendingFile& file, const char* action) {
        std::string text = file.Error(action);
        searchFile.Discard();
        urlFile.Discard();
        return text;
    };
    if (!searchFile.Open())
        return fail(searchFile, "Cannot save the searches to");
    if (!urlFile.Open())
        return fail(urlFile, "Cannot save the search results to");

    std::string searchText = StorageFormat::SearchListHeader;
    std::string urlText = StorageFormat::URLListHeader;
    int32_t queryID = 0;
    for (const auto& search : searches) {
        StorageWriter::AppendSearchRow(searchText, queryID, *search);
        for (const auto& item : search->URLItems) {
            StorageWriter::AppendURLRow(urlText, *item, queryID);
            if (!urlFile.Write(urlText, false))
                return fail(urlFile, "Cannot save the search results to");
        }
        ++queryID;
    }
    if (!searchFile.Write(searchText, true) || !searchFile.Finish())
        return fail(searchFile, "Cannot save the searches to");
    StepDone(SaveStep::SearchListWritten);
    if (!urlFile.Write(urlText, true) || !urlFile.Finish())
        return fail(urlFile, "Cannot save the search results to");
    StepDone(SaveStep::URLListWritten);

    // Both files are complete and on disk. From the marker on, the new pair is the saved one: a crash
    // before the marker leaves the old pair, one after it is finished at the next load.
    if (!WriteCommitMarker(directory, {&searchFile, &urlFile})) {
        const std::string text =
            ErrorText("Cannot save the searches to", searchListPath, QString::fromLocal8Bit(std::strerror(errno)));
        searchFile.Discard();
        urlFile.Discard();
        return text;
    }
    StepDone(SaveStep::Committed);
    return StorageWriter::CompleteInterruptedSave(directory, searchListPath);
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

bool StorageWriter::HasInterruptedSave(const std::string& directory)
{
    return QFileInfo::exists(QString::fromStdString(CommitMarkerPath(directory)));
}

std::string StorageWriter::CompleteInterruptedSave(const std::string& directory, const std::string& searchListPath)
{
    const std::string marker = CommitMarkerPath(directory);
    QFile file(QString::fromStdString(marker));
    if (!file.exists()) {
        // Pending files without a marker are what a save left that never committed.
        QFile::remove(QString::fromStdString(ResolvedPath(searchListPath) + PendingSuffix));
        QFile::remove(QString::fromStdString(ResolvedPath(directory + StorageFormat::URLListName) + PendingSuffix));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return ErrorText("Cannot complete the last save in", marker, file.errorString());
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    SaveStep step = SaveStep::Committed;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const std::string pending = PathFromMarker(directory, lines[i].toStdString());
        const std::string target = PathFromMarker(directory, lines[i + 1].toStdString());
        // A file already moved by an earlier, interrupted completion is gone from its pending name.
        if (QFileInfo::exists(QString::fromStdString(pending)) && std::rename(pending.c_str(), target.c_str()) != 0)
            return ErrorText("Cannot save the list file", target, QString::fromLocal8Bit(std::strerror(errno)));
        step = SaveStep(int(step) + 1);
        StepDone(step);
    }
    SyncFolder(directory);
    if (!file.remove())
        return ErrorText("Cannot complete the last save in", marker, file.errorString());
    StepDone(SaveStep::Finished);
    return {};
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
        const std::string error = TrySave(searches, searchListPath);
        if (error.empty())
            return true;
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
