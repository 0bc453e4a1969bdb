#include "store/StorageWriter.h"

#include "platform/Prompter.h"
#include "shell/FileFunctions.h"
#include "store/RecordText.h"
#include "store/StorageFormat.h"

#include <QFileInfo>
#include <QSaveFile>
#include <charconv>

namespace
{

constexpr const char* Caption = "Brenvale";
constexpr size_t ChunkSize = 1 << 20;

// A text column: its double quotes removed, line breaks as spaces, cut to the column's length,
// enclosed in double quotes.
void AppendText(std::string& out, const std::string& text)
{
    if (text.size() <= StorageFormat::MaxColumnText && text.find_first_of("\"\r\n") == std::string::npos) {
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
    out += FirstCharacters(LineBreaksToSpaces(clean), StorageFormat::MaxColumnText);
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

// One file of a save, written to its temporary file and renamed over the old one by Commit.
class PendingFile
{
public:
    explicit PendingFile(const std::string& path) : m_path(path), m_file(QString::fromStdString(path)) {}

    bool Open() { return m_file.open(QIODevice::WriteOnly); }
    bool Write(std::string& buffer, bool force)
    {
        if (!force && buffer.size() < ChunkSize)
            return true;
        const bool written = m_file.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
        buffer.clear();
        return written;
    }
    bool Flush() { return m_file.flush(); }
    bool Commit() { return m_file.commit(); }
    void Cancel() { m_file.cancelWriting(); }
    std::string Error(const char* action) const { return ErrorText(action, m_path, m_file.errorString()); }

private:
    std::string m_path;
    QSaveFile m_file;
};

// One attempt at a save; returns the error text, empty on success.
std::string TrySave(const SearchList& searches, const std::string& searchListPath)
{
    PendingFile searchFile(searchListPath);
    PendingFile urlFile(DirectoryOf(searchListPath) + StorageFormat::URLListName);
    if (!searchFile.Open())
        return searchFile.Error("Cannot save the searches to");
    if (!urlFile.Open())
        return urlFile.Error("Cannot save the search results to");

    std::string searchText = StorageFormat::SearchListHeader;
    std::string urlText = StorageFormat::URLListHeader;
    int32_t queryID = 0;
    for (const auto& search : searches) {
        StorageWriter::AppendSearchRow(searchText, queryID, *search);
        for (const auto& item : search->URLItems) {
            StorageWriter::AppendURLRow(urlText, *item, queryID);
            if (!urlFile.Write(urlText, false))
                return urlFile.Error("Cannot save the search results to");
        }
        ++queryID;
    }
    if (!searchFile.Write(searchText, true) || !searchFile.Flush())
        return searchFile.Error("Cannot save the searches to");
    if (!urlFile.Write(urlText, true) || !urlFile.Flush())
        return urlFile.Error("Cannot save the search results to");
    // Both files are complete before either replaces its old version.
    if (!searchFile.Commit())
        return searchFile.Error("Cannot save the searches to");
    if (!urlFile.Commit())
        return urlFile.Error("Cannot save the search results to");
    return {};
}

bool CreateFile(const std::string& path, const char* text, Prompter& prompter)
{
    for (;;) {
        const QFileInfo info(QString::fromStdString(path));
        if (info.exists() && (info.size() > 0 || !info.isFile()))
            return true;
        QSaveFile file(QString::fromStdString(path));
        const qint64 length = qint64(std::char_traits<char>::length(text));
        if (file.open(QIODevice::WriteOnly) && file.write(text, length) == length && file.commit())
            return true;
        const std::string message = ErrorText("Cannot create the file", path, file.errorString());
        if (prompter.Ask(message, Caption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return false;
    }
}

} // namespace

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
    AppendNumber(out, item.ID);
    out += ';';
    AppendNumber(out, queryID);
    out += ';';
    AppendNumber(out, item.ParentID());
    for (const std::string* text : {&item.URL, &item.Name, &item.Title, &item.Keywords, &item.Description}) {
        out += ';';
        AppendText(out, *text);
    }
    for (int32_t number : {item.DepthLevel, item.Length, item.Code, item.State, item.Deleted, item.Status}) {
        out += ';';
        AppendNumber(out, number);
    }
    out += "\r\n";
}
