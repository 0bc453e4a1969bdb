/*
 * Holds the searches with their results, the active search and the URL filter, loads and saves the
 * searches as files in one folder, and tells observers of changes. Opening tries the text driver
 * first and the plain text reader second; if the driver failed, m_loadIncomplete makes the next
 * save keep the old files aside before it writes. Edits set the modified flag, which CanCloseFrame
 * turns into a question. The list owns the searches, while the active search and the observers are
 * bare pointers, to be reset or removed before what they point to is used again.
 */
#include "store/CBrenvaleDoc.h"

#include "platform/FileFunctions.h"
#include "platform/LogCategories.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "store/CTextDriverRecordset.h"
#include "store/StorageFormat.h"
#include "store/StorageWriter.h"
#include "store/TextDriverReader.h"
#include "store/TextReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char* Caption = "Brenvale";
constexpr const char* UnreadReason = "not-fully-read";

// Compares the sizes first, which settles most differences without reading, then reads both files
// in step, 1 << 20 bytes (1 MiB) at a time, so that neither is held in memory whole.
bool SameContent(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray chunk = first.read(1 << 20);
        if (chunk != second.read(1 << 20))
            return false;
        if (chunk.isEmpty())
            break;
    }
    // read returns an empty array on an error as well as at the end, so without this test two
    // files that failed at the same point would count as equal.
    return first.error() == QFileDevice::NoError && second.error() == QFileDevice::NoError;
}

// A copy kept aside earlier of the same content, so that a folder opened again and again in the
// same state is not copied each time; empty when there is none.
QString EarlierCopy(const QString& original)
{
    const QFileInfo info(original);
    const QFileInfoList copies =
        info.dir().entryInfoList({info.fileName() + QLatin1Char('.') + QLatin1String(UnreadReason) + QLatin1Char('*')},
                                 QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& copy : copies) {
        // A link is not taken as a copy: it may lead back to the original, which would then match
        // itself.
        if (!copy.isSymLink() && SameContent(original, copy.filePath()))
            return copy.filePath();
    }
    return {};
}

// Whether the text driver reads the files a save writes with the folder's schema.ini as it stands.
bool SchemaReadsSavedLists(const std::string& searchListPath)
{
    CTextDriverDatabase database;
    CTextDriverRecordset set;
    // Runs the real statements against both files and stops at the first that fails.
    return database.OpenEx(TextDriverReader::ConnectString(DirectoryOf(searchListPath))) &&
           set.Open(database, TextDriverReader::SearchStatement(FileNameOf(searchListPath)), true).Ok() &&
           set.Open(database, TextDriverReader::URLStatement(StorageFormat::URLListName), true).Ok();
}

} // namespace

CBrenvaleDoc::CBrenvaleDoc(Prompter& prompter, SettingsStore& settings, std::string programDirectory)
    : m_prompter(prompter), m_settings(settings), m_programDirectory(std::move(programDirectory))
{
    m_bFilterUsed = m_settings.Get(Settings::IsUsed) != 0;
}

CBrenvaleDoc::~CBrenvaleDoc()
{
    // An unchanged value is not written again, so a run that changed nothing leaves the store as it was.
    const int used = m_bFilterUsed ? 1 : 0;
    if (m_settings.Get(Settings::IsUsed) != used)
        m_settings.Set(Settings::IsUsed, used);
}

// Compares addresses, not names or IDs; a pointer that is not in the list gives
// m_searchList.end(), which callers must test for.
SearchPosition CBrenvaleDoc::FindSearch(const CQueryItem* search)
{
    return std::find_if(m_searchList.begin(), m_searchList.end(),
                        [search](const auto& candidate) { return candidate.get() == search; });
}

// The title is a copy of the name, so a later rename has to reach it through UpdateAllViews. No
// hint is sent here: observers learn of the new active search only if the caller tells them.
void CBrenvaleDoc::SetActiveSearch(CQueryItem* search)
{
    m_pActiveSearch = search;
    m_title = search ? search->Name : std::string();
    m_filter.Invalidate();
}

void CBrenvaleDoc::SetModifiedFlag(bool modified)
{
    m_modified = modified;
    // Records may have changed without a hint (marking one deleted sends none).
    m_filter.Invalidate();
}

void CBrenvaleDoc::AddObserver(DocumentObserver* observer)
{
    // A second registration has no effect, so each notice reaches an observer once.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CBrenvaleDoc::RemoveObserver(DocumentObserver* observer)
{
    std::erase(m_observers, observer);
}

void CBrenvaleDoc::UpdateAllViews(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject)
{
    // Comes before the observers are told, so that those asking the filter in reply do not get an
    // answer from before the change.
    m_filter.Invalidate();
    // The title is the active search's name: a rename, from whatever dialog, renames it too.
    if (hint == Hint::SearchChanged && hintObject && m_pActiveSearch &&
        std::holds_alternative<SearchPosition>(hintObject->m_position) && hintObject->Search() != m_searchList.end() &&
        hintObject->Search()->get() == m_pActiveSearch)
        m_title = m_pActiveSearch->Name;
    // An observer may unregister another one (or itself) while it is being told.
    const std::vector<DocumentObserver*> observers = m_observers;
    // The loop runs over the copy, so changes to m_observers cannot disturb it; the search in the
    // live list skips an observer that was removed, and perhaps destroyed, during this round. One
    // added meanwhile first hears the next notice. The sender is skipped, and a null sender skips
    // nobody.
    for (DocumentObserver* observer : observers) {
        if (observer != sender && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnUpdate(sender, hint, hintObject);
    }
}

SearchPosition CBrenvaleDoc::AddSearch(const SearchFields& fields)
{
    auto search = std::make_unique<CQueryItem>();
    // The ID is the number of searches before this one goes in: with two in the list, the new one
    // gets 2.
    search->ID = int32_t(m_searchList.size());
    fields.ApplyTo(*search);
    const SearchPosition position = m_searchList.insert(m_searchList.end(), std::move(search));
    // The new search is made active before the hint goes out, so observers already find it as the
    // active one.
    SetActiveSearch(position->get());
    CUpdateHint hint{position};
    UpdateAllViews(nullptr, Hint::SearchAdded, &hint);
    SetModifiedFlag();
    return position;
}

// position must point to a search in the list, not to its end, and is invalid afterwards. No other
// search becomes active here; choosing one is left to the caller.
void CBrenvaleDoc::DeleteSearch(SearchPosition position, DocumentObserver* sender)
{
    // Done before the erase, which destroys the object the active pointer may refer to.
    SetActiveSearch(nullptr);
    m_searchList.erase(position);
    SetModifiedFlag();
    // A hint goes out only when the last search is gone; while others remain, the caller has to
    // bring the views up to date.
    if (m_searchList.empty())
        UpdateAllViews(sender, Hint::ActiveSearchChanged);
}

void CBrenvaleDoc::ClearSearchResults(CQueryItem& search)
{
    search.URLItems.clear();
    search.Links.Clear();
    // The records are already gone when observers hear this, so they must drop any pointers to
    // them without reading through them.
    UpdateAllViews(nullptr, Hint::ResultsCleared);
    SetModifiedFlag();
}

bool CBrenvaleDoc::Confirm(const char* question)
{
    // Only Yes counts: No and Cancel both leave things as they are.
    return m_prompter.Ask(question, Caption, PromptButtons::YesNoCancel, PromptIcon::Question) == PromptAnswer::Yes;
}

bool CBrenvaleDoc::ConfirmDeleteSearch()
{
    return Confirm("Are you sure you want to delete selected search?");
}

bool CBrenvaleDoc::ConfirmClearResults()
{
    return Confirm("Are you sure you want to delete all search results?");
}

void CBrenvaleDoc::SetFilter(const CFilterSettings& settings)
{
    m_filter.SetSettings(settings);
}

// Sets the flag and nothing more; the caller has the views rebuilt, as FrameCommands::ToggleFilter
// does. The destructor stores the flag in the settings, so it is no part of the saved document.
void CBrenvaleDoc::EnableFilter()
{
    m_bFilterUsed = true;
}

void CBrenvaleDoc::DisableFilter()
{
    m_bFilterUsed = false;
}

bool CBrenvaleDoc::IsHiddenByRules(const CURLItem& item) const
{
    return m_bFilterUsed && m_filter.IsHiddenByRules(item);
}

// Unlike IsHiddenByRules, this passes the active search to the filter as well, so the answer can
// depend on which search is active.
bool CBrenvaleDoc::IsHidden(const CURLItem& item) const
{
    return m_bFilterUsed && m_filter.IsHidden(item, m_pActiveSearch);
}

std::vector<CURLItem*> CBrenvaleDoc::OthersWithTitle(const CURLItem& item) const
{
    // The list is empty unless the filter is on and looks for duplicate titles.
    if (!m_bFilterUsed || m_filter.Settings().m_problem != RecordProblem::DuplicateTitle)
        return {};
    return m_filter.OthersWithTitle(item, m_pActiveSearch);
}

bool CBrenvaleDoc::OnNewDocument()
{
    StorageWriter::CreateMissingFiles(m_programDirectory, m_prompter);
    DeleteContents();
    // An empty path marks a document without a file yet; DoFileSave then fills in the default name
    // in the program's folder.
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

// Returns whether the driver or the text reader loaded the files. An interrupted save has to be
// dealt with before anything is read, and the modified flag is cleared last, so that opening does
// not count as a change.
bool CBrenvaleDoc::OnOpenDocument(const std::string& path)
{
    DeleteContents();
    m_pathName = path;
    // Both flags belong to one load: the originals are kept aside, and the schema tested, at most
    // once for each document opened.
    m_unreadKept = false;
    m_schemaChecked = false;
    if (m_readOnly) {
        // A reader changes nothing, so it cannot finish an interrupted save; it reads the files only
        // when they are from one save.
        std::string note;
        const bool whole = StorageWriter::ListFilesWhole(DirectoryOf(path), note);
        if (!note.empty())
            m_prompter.Ask(note, Caption, PromptButtons::Ok, whole ? PromptIcon::Warning : PromptIcon::Error);
        // Files from different saves are not read at all in a read-only folder: the document stays
        // empty and the call fails.
        if (!whole) {
            m_loadIncomplete = true;
            RestoreActiveSearch();
            SetModifiedFlag(false);
            return false;
        }
    } else {
        const std::string error = StorageWriter::CompleteInterruptedSave(DirectoryOf(path));
        // The error is only shown; loading goes on with the files as they are.
        if (!error.empty())
            m_prompter.Ask(error, Caption, PromptButtons::Ok, PromptIcon::Error);
    }
    bool loaded = LoadWithDriver(path);
    // Records the driver's result, not the final one: if the driver fails and the text reader
    // succeeds, loaded ends up true and this stays true, so the next save still keeps the
    // originals.
    m_loadIncomplete = !loaded;
    if (!loaded)
        loaded = LoadAsText(path);
    RestoreActiveSearch();
    SetModifiedFlag(false);
    return loaded;
}

// Returns false only if a file could not be kept aside, in which case nothing may be saved.
// message is empty when there was nothing to do; otherwise it tells what was kept or what failed.
bool CBrenvaleDoc::KeepUnreadFiles(std::string& message)
{
    message.clear();
    // Once a save has followed, the files in the folder are the ones it wrote, and keeping those
    // aside again would serve nothing.
    if (!m_loadIncomplete || m_unreadKept)
        return true;
    const std::string directory = DirectoryOf(m_pathName);
    if (m_readOnly) {
        message = "Not every search or result could be read from the storage files in \"" + directory +
                  "\". The folder is open read-only: nothing there is copied or saved.";
        return true;
    }
    std::string kept;
    for (const std::string& name : {FileNameOf(m_pathName), std::string(StorageFormat::URLListName),
                                    std::string(StorageFormat::LinkListName), std::string(StorageFormat::SchemaName)}) {
        const QString original = QString::fromStdString(directory + name);
        const QFileInfo info(original);
        // exists follows links and is false for one that leads nowhere, so isSymLink is needed to
        // notice such a link.
        if (!info.exists() && !info.isSymLink())
            continue;
        // A FIFO or a device is not read again to copy it: it is moved aside as it stands.
        const bool regular = NotARegularFileError(original.toStdString()).empty();
        QString copy = regular ? EarlierCopy(original) : QString();
        if (copy.isEmpty()) {
            copy = QString::fromStdString(NameAside(original.toStdString(), UnreadReason));
            // Neither QFile::copy nor QFile::rename replaces a file that already has the new name,
            // so a copy kept earlier is not overwritten.
            const bool done = regular ? QFile::copy(original, copy) : QFile::rename(original, copy);
            if (!done) {
                qCDebug(lcStore, "save: could not keep %s aside as %s", qUtf8Printable(original), qUtf8Printable(copy));
                message = "Not every search or result could be read from the storage files, and \"" +
                          original.toStdString() + "\" could not be kept aside as \"" + copy.toStdString() +
                          "\". Nothing was saved.";
                // m_unreadKept is still false here, so the next save tries again; regular files
                // copied before the failure are then found by EarlierCopy and not copied twice.
                return false;
            }
            qCDebug(lcStore, "save: kept %s aside as %s", qUtf8Printable(original), qUtf8Printable(copy));
        }
        kept += (kept.empty() ? "\"" : ", \"") + FileNameOf(copy.toStdString()) + "\"";
    }
    m_unreadKept = true;
    message = "Not every search or result could be read from the storage files in \"" + directory +
              "\". They are kept as they were, as " + kept + "; a save writes only what was read.";
    return true;
}

bool CBrenvaleDoc::OnSaveDocument(const std::string& path)
{
    if (m_readOnly) {
        m_prompter.Ask("The data folder \"" + DirectoryOf(path) + "\" is open read-only: nothing was saved.", Caption,
                       PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    std::string kept;
    // Has to come before StorageWriter::Save, which writes files of the same names; a failure here
    // stops the save with the originals in place.
    if (!KeepUnreadFiles(kept)) {
        m_prompter.Ask(kept, Caption, PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    if (!StorageWriter::Save(m_searchList, path, m_prompter))
        return false;
    // Reached only after a successful save, so after a failed one CanCloseFrame still asks about
    // the changes.
    SetModifiedFlag(false);
    if (m_loadIncomplete && !m_schemaChecked)
        RewriteUnreadableSchema(path);
    return true;
}

void CBrenvaleDoc::RewriteUnreadableSchema(const std::string& searchListPath)
{
    // Set before the test, so the schema is tried once for each document opened, whatever the
    // result.
    m_schemaChecked = true;
    if (SchemaReadsSavedLists(searchListPath))
        return;
    // The old one is among the copies kept aside. A link is replaced, not written through.
    const std::string schema = DirectoryOf(searchListPath) + StorageFormat::SchemaName;
    struct stat status = {};
    // lstat describes the link itself, where stat would report the regular file behind it and the
    // link would stay.
    if (::lstat(schema.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        ::unlink(schema.c_str());
    WriteWholeFile(StorageFormat::SchemaText, schema, m_prompter);
}

bool CBrenvaleDoc::DoFileSave()
{
    // The default path is kept in m_pathName, so later saves and the question on closing use it
    // too.
    if (m_pathName.empty())
        m_pathName = m_programDirectory + StorageFormat::SearchListName;
    return OnSaveDocument(m_pathName);
}

void CBrenvaleDoc::OnCloseDocument()
{
    // Must precede DeleteContents, which resets the active search. The name is what
    // RestoreActiveSearch looks for at the next opening.
    m_settings.Set(Settings::LastActiveSearch, m_pActiveSearch ? m_pActiveSearch->Name : std::string());
    DeleteContents();
}

// Leaves the path and the modified flag alone and sends no hint; the callers see to those.
void CBrenvaleDoc::DeleteContents()
{
    m_searchList.clear();
    SetActiveSearch(nullptr);
}

// True means the window may close. After Yes that depends on the save: if it fails, the window
// stays open and the changes are not lost.
bool CBrenvaleDoc::CanCloseFrame()
{
    if (!m_modified)
        return true;
    // The file's name is used once there is a path; before that, the active search's name stands
    // in.
    const std::string name = m_pathName.empty() ? m_title : FileNameOf(m_pathName);
    if (m_readOnly)
        return m_prompter.Ask("The data folder is open read-only, so the changes to " + name +
                                  " cannot be saved. Close without saving them?",
                              Caption, PromptButtons::YesNo, PromptIcon::Warning) == PromptAnswer::Yes;
    switch (m_prompter.Ask("Save changes to " + name + "?", Caption, PromptButtons::YesNoCancel, PromptIcon::Warning)) {
    case PromptAnswer::Yes:
        return DoFileSave();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CBrenvaleDoc::LoadWithDriver(const std::string& path)
{
    return TextDriverReader::Load(path, m_searchList, m_prompter);
}

bool CBrenvaleDoc::LoadAsText(const std::string& path)
{
    return TextReader::Load(path, m_searchList, m_prompter);
}

// Takes the first search with the stored name, or the last in the list if none has it. With
// searches A, B and C, a stored B makes B active, and a stored name since deleted makes C active;
// an empty list leaves none.
void CBrenvaleDoc::RestoreActiveSearch()
{
    const std::string name = m_settings.Get(Settings::LastActiveSearch);
    for (const auto& search : m_searchList) {
        if (search->Name == name) {
            SetActiveSearch(search.get());
            return;
        }
    }
    SetActiveSearch(m_searchList.empty() ? nullptr : m_searchList.back().get());
}
