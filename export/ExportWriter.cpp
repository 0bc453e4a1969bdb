/*
 * Turns records into delimited text and writes it to disk. Export first settles whether the target
 * may be written, then makes attempts until one succeeds or the user gives up. In an attempt
 * WriteRecords appends lines to a buffer owned by Export, and a callback passes the buffer to the
 * file and empties it whenever it has grown large enough. What remains goes out with one last call
 * before the commit. A failure at any step comes back as false and leads to the same retry
 * question.
 */
#include "export/ExportWriter.h"

#include "platform/FileFunctions.h"
#include "platform/Prompter.h"
#include "records/LinkRows.h"
#include "records/RecordStatusText.h"
#include "records/RecordText.h"
#include "records/URLCodeMeaning.h"
#include "store/CBrenvaleDoc.h"
#include "store/StorageFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace
{

constexpr const char* Caption = "Brenvale";
// 1 << 20 is 1,048,576 bytes. The size is checked after each line is appended, so the buffer holds
// about this much plus at most one line, however many records there are.
constexpr size_t ChunkSize = 1 << 20;

// The path with links and "." / ".." resolved; for a file that does not exist yet, its folder's.
QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so the folder is resolved and the name put
    // back. If the folder is missing too, the plain absolute path has to do.
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// Turns say "hi" into "say ""hi""". A delimiter inside the value needs no treatment because the
// quotes enclose it, and replacing line breaks keeps a record on one line.
void AppendQuoted(std::string& out, std::string_view value)
{
    out += '"';
    for (char c : LineBreaksToSpaces(std::string(value))) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// "[name]" for each name, each followed by the delimiter, with every trailing character that occurs
// in the delimiter removed.
std::string BracketedNames(const std::vector<const char*>& names, const std::string& delimiter)
{
    std::string text;
    for (const char* name : names)
        text += std::string("[") + name + "]" + delimiter;
    // Trims character by character, not by whole delimiter: with ", " the text "[URL], [Name], "
    // loses the space, then the comma. An empty delimiter matches no character, so nothing is
    // trimmed.
    while (!text.empty() && delimiter.find(text.back()) != std::string::npos)
        text.pop_back();
    return text;
}

// Returns false only when a write failed, and stops at that line. On true, the last lines may
// still be in the buffer, so the caller has to call write once more.
template <typename Write>
bool WriteRecords(const CBrenvaleDoc& document, const ExportChoices& choices, const std::vector<const CURLItem*>* shown,
                  std::string& buffer, Write write)
{
    auto writeSearch = [&](const CQueryItem& search) {
        if (choices.brokenLinks) {
            for (const LinkRow& row : LinkRowsOf(search, {nullptr, true})) {
                ExportWriter::AppendBrokenLinkLine(buffer, *row.page, row.text, *row.target, choices.delimiter);
                if (buffer.size() >= ChunkSize && !write())
                    return false;
            }
            return true;
        }
        for (const auto& item : search.URLItems) {
            // Only the value 1 leaves a record out. The same test stands in the loop over the
            // shown rows below and must stay in step with it.
            if (item->Deleted == 1)
                continue;
            ExportWriter::AppendLine(buffer, *item, search, choices);
            if (buffer.size() >= ChunkSize && !write())
                return false;
        }
        return true;
    };
    // Broken links are gathered from whole searches, so the shown rows are ignored for them and
    // the code below takes over.
    if (shown && !choices.brokenLinks) {
        const CQueryItem* search = document.GetActiveSearch();
        // Without an active search the loop runs over an empty list, so the null search is never
        // dereferenced in the body.
        for (const CURLItem* item : search ? *shown : std::vector<const CURLItem*>()) {
            if (item->Deleted == 1)
                continue;
            ExportWriter::AppendLine(buffer, *item, *search, choices);
            if (buffer.size() >= ChunkSize && !write())
                return false;
        }
        return true;
    }
    // Having no active search counts as success: the file is then written with nothing but the
    // header, if one is wanted.
    if (!choices.allSearches)
        return !document.GetActiveSearch() || writeSearch(*document.GetActiveSearch());
    for (const auto& search : document.GetSearchList()) {
        if (!writeSearch(*search))
            return false;
    }
    return true;
}

} // namespace

std::string ExportWriter::DefaultFileName(const CBrenvaleDoc& document, bool allSearches)
{
    if (allSearches || !document.GetActiveSearch())
        return "BRV_URLs.txt";
    std::string name = document.GetActiveSearch()->Name;
    // A slash would be read as a folder separator: a search named "a/b" gives "BRV_a_b_URLs.txt".
    std::replace(name.begin(), name.end(), '/', '_');
    return "BRV_" + name + "_URLs.txt";
}

std::string ExportWriter::FileExtensionFor(const std::string& delimiter)
{
    if (delimiter == ",")
        return "csv";
    return delimiter == "\t" ? "tsv" : "txt";
}

std::string ExportWriter::CompletedQuestion(const std::string& path)
{
    return "Export is completed successfully:\n\n" + path + "\n\nDo you want to open the file?";
}

std::string ExportWriter::DefaultHeaderText(const std::vector<ExportField>& fields, const std::string& delimiter)
{
    std::vector<const char*> names;
    for (ExportField field : fields)
        names.push_back(ExportFieldName(field));
    return BracketedNames(names, delimiter);
}

bool ExportWriter::IsStorageFile(const std::string& fileName, const std::string& programDirectory)
{
    // Both sides go through CanonicalPath, so a relative name, a path with ".." or a symbolic link
    // to a storage file is recognised as that file.
    const QString target = CanonicalPath(QString::fromStdString(fileName));
    for (const char* name : {StorageFormat::SearchListName, StorageFormat::URLListName, StorageFormat::LinkListName,
                             StorageFormat::SchemaName}) {
        // Folder and name are joined as they are, so programDirectory must end with a separator.
        if (target == CanonicalPath(QString::fromStdString(programDirectory + name)))
            return true;
    }
    return false;
}

std::string ExportWriter::BrokenLinksHeaderText(const std::string& delimiter)
{
    // The two pointers select the vector's iterator-range constructor, which copies the array's
    // names in order.
    return BracketedNames({std::begin(BrokenLinkFields), std::end(BrokenLinkFields)}, delimiter);
}

// The five values must stay in the order of BrokenLinkFields, because the header is made from that
// array and nothing else ties the columns together.
void ExportWriter::AppendBrokenLinkLine(std::string& out, const CURLItem& page, std::string_view text,
                                        const CURLItem& target, const std::string& delimiter)
{
    AppendQuoted(out, page.URL);
    out += delimiter;
    AppendQuoted(out, text);
    out += delimiter;
    AppendQuoted(out, target.URL);
    out += delimiter;
    out += std::to_string(target.Status);
    out += delimiter;
    AppendQuoted(out, RecordStatusText::FailureMeaning(target));
    out += "\r\n";
}

void ExportWriter::AppendLine(std::string& out, const CURLItem& item, const CQueryItem& search,
                              const ExportChoices& choices)
{
    bool first = true;
    for (ExportField field : choices.fields) {
        // The delimiter goes before every value but the first, so none trails the line. With no
        // fields the line is just CR LF.
        if (!first)
            out += choices.delimiter;
        first = false;
        // There is no default case, which lets a compiler warn when a field is added to the enum
        // without a case here.
        switch (field) {
        case ExportField::ID:
            // Widening comes before the addition, so a narrower ID at its highest value cannot
            // wrap. ID 0 is written as 1.
            out += std::to_string(int64_t(item.ID) + 1);
            break;
        case ExportField::URL:
            AppendQuoted(out, item.URL);
            break;
        case ExportField::Name:
            AppendQuoted(out, item.Name);
            break;
        case ExportField::Title:
            AppendQuoted(out, item.Title);
            break;
        case ExportField::Keywords:
            AppendQuoted(out, item.Keywords);
            break;
        case ExportField::Description:
            AppendQuoted(out, item.Description);
            break;
        case ExportField::ReffererURL:
            // A record without a parent still gets an empty pair of quotes, which keeps the later
            // columns in place.
            AppendQuoted(out, item.Parent ? item.Parent->URL : std::string());
            break;
        case ExportField::SearchName:
            AppendQuoted(out, search.Name);
            break;
        case ExportField::Status: // the HTTP status, a bare number like ID
            out += std::to_string(item.Status);
            break;
        case ExportField::Result: // the status in words, or what went wrong
            AppendQuoted(out, URLResultText(item));
            break;
        case ExportField::Redirect: // the first redirect's status, a bare number too
            out += std::to_string(item.Redirect);
            break;
        case ExportField::FinalURL:
            AppendQuoted(out, item.FinalURL);
            break;
        case ExportField::DepthLevel: // numbers bare, texts quoted, as above
            out += std::to_string(item.DepthLevel);
            break;
        case ExportField::Length:
            out += std::to_string(item.Length);
            break;
        case ExportField::ContentType:
            AppendQuoted(out, item.ContentType);
            break;
        case ExportField::ResponseMs:
            out += std::to_string(item.ResponseMs);
            break;
        case ExportField::Fetched:
            AppendQuoted(out, item.Fetched);
            break;
        }
    }
    out += "\r\n";
}

ExportResult ExportWriter::Export(const CBrenvaleDoc& document, const ExportChoices& choices, Prompter& prompter,
                                  const std::vector<const CURLItem*>* shown)
{
    const std::string& name = choices.fileName;
    // This comes before the overwrite question, so no answer there can lead to replacing a storage
    // file.
    if (IsStorageFile(name, document.ProgramDirectory())) {
        prompter.Ask("File \"" + name + "\" is used Brenvale", Caption, PromptButtons::Ok, PromptIcon::None);
        return ExportResult::Refused;
    }
    // A symbolic link is an existing name even when it points nowhere: writing would create its target.
    const QFileInfo existing(QString::fromStdString(name));
    if ((existing.exists() || existing.isSymLink()) &&
        prompter.Ask("File \"" + name + "\" already exists. Overwrite it?", Caption, PromptButtons::YesNoCancel,
                     PromptIcon::Question) != PromptAnswer::Yes)
        return ExportResult::Declined;

    // Each attempt has a new file object and a new buffer, so a retry writes the whole export
    // again from the header on.
    for (;;) {
        // The old file stays until the new one is complete; a file in a folder that allows no new
        // files is written in place.
        QSaveFile file(QString::fromStdString(name));
        file.setDirectWriteFallback(true);
        std::string buffer;
        auto write = [&] {
            // A short write counts as a failure, not only an error result. Clearing the buffer
            // lets WriteRecords go on appending to it for the next chunk.
            const bool written = file.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
            buffer.clear();
            return written;
        };
        if (choices.headerWanted)
            buffer = choices.headerText + "\r\n";
        // The order matters: the header is already in the buffer, the records follow, the extra
        // write sends what stayed below ChunkSize, and the commit is reached only if all of that
        // succeeded.
        if (file.open(QIODevice::WriteOnly) && WriteRecords(document, choices, shown, buffer, write) && write() &&
            CommitSaveFile(file))
            return ExportResult::Written;
        // The error text is read before cancelWriting, which sets an error of its own and would
        // hide the real reason.
        const std::string message = "Cannot write the file \"" + name + "\": " + file.errorString().toStdString() + ".";
        file.cancelWriting();
        if (prompter.Ask(message, Caption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return ExportResult::Failed;
    }
}
