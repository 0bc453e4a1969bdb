#pragma once

#include "records/SearchFields.h"
#include "records/SearchList.h"
#include "store/CFilterSettings.h"
#include "store/CUpdateHint.h"
#include "store/DocumentObserver.h"
#include "store/URLDisplayFilter.h"

#include <string>
#include <vector>

class Prompter;
class SettingsStore;

// The program's one document: every search in display and file order with its records, the active
// search, the modified flag and the URL display filter. Parts that change searches or records work
// on the lists directly, then set the modified flag and announce the change with UpdateAllViews.
// Persistence lives in the storage writer and the two readers; the document runs them.
class CBrenvaleDoc
{
public:
    // programDirectory ends with '/' and holds the storage files. Reads the filter's in-use flag.
    CBrenvaleDoc(Prompter& prompter, SettingsStore& settings, std::string programDirectory);
    // Writes the filter's in-use flag back.
    ~CBrenvaleDoc();
    CBrenvaleDoc(const CBrenvaleDoc&) = delete;
    CBrenvaleDoc& operator=(const CBrenvaleDoc&) = delete;

    SearchList& GetSearchList() { return m_searchList; }
    const SearchList& GetSearchList() const { return m_searchList; }
    // The position of a search in the list, compared by identity; end() when it is not there.
    SearchPosition FindSearch(const CQueryItem* search);

    CQueryItem* GetActiveSearch() const { return m_pActiveSearch; }
    // Stores the search (null for none) and sets the title to its name.
    void SetActiveSearch(CQueryItem* search);
    const std::string& GetTitle() const { return m_title; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    void AddObserver(DocumentObserver* observer);
    void RemoveObserver(DocumentObserver* observer);
    // Calls OnUpdate of every observer but the sender, in registration order.
    void UpdateAllViews(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject = nullptr);

    // Appends a new search with the fields, the next ID and an empty record list, makes it active,
    // sends Hint::SearchAdded, sets the modified flag.
    SearchPosition AddSearch(const SearchFields& fields);
    // Deletes the search and its records; no search is active afterwards. When none is left,
    // Hint::ActiveSearchChanged goes to every observer but the sender.
    void DeleteSearch(SearchPosition position, DocumentObserver* sender);
    // Deletes every record of the search (the search stays), sends Hint::ResultsCleared, sets the
    // modified flag.
    void ClearSearchResults(CQueryItem& search);
    // The confirmations of the two commands above: true only for Yes.
    bool ConfirmDeleteSearch();
    bool ConfirmClearResults();

    // The URL display filter.
    void GetFilter(CFilterSettings& settings) const { settings = m_filter.Settings(); }
    CFilterSettings GetFilter() const { return m_filter.Settings(); }
    void SetFilter(const CFilterSettings& settings);
    bool IsFilterUsed() const { return m_bFilterUsed; }
    void EnableFilter();
    void DisableFilter();
    const std::vector<std::string>& ShowWords() const { return m_filter.ShowWords(); }
    const std::vector<std::string>& HideWords() const { return m_filter.HideWords(); }
    // Both false while the filter is not in use. The record is one of the active search's.
    bool IsHiddenByRules(const CURLItem& item) const;
    bool IsHidden(const CURLItem& item) const;
    // The active search's other pages with the record's title, when the filter in use shows
    // duplicate titles; none otherwise.
    std::vector<CURLItem*> OthersWithTitle(const CURLItem& item) const;

    // Creates missing storage files, then empties the document.
    bool OnNewDocument();
    // Empties the document, loads the storage files (the driver, else the text reader) and
    // restores the last active search.
    bool OnOpenDocument(const std::string& path);
    // Writes the storage files; a failure is reported and leaves the modified flag set. After a load
    // that could not read everything, a schema.ini that does not describe the saved files is
    // written afresh, so that the folder reads whole again. A read-only document says that it saves
    // nothing.
    bool OnSaveDocument(const std::string& path);
    // Save All: saves to the document's path.
    bool DoFileSave();
    // Stores the active search's name as "Last Active Search", then empties the document.
    void OnCloseDocument();
    void DeleteContents();
    // When modified, asks whether to save: Yes saves (false when that fails), No discards, Cancel
    // keeps the program open (false). A read-only document asks whether to close without saving.
    bool CanCloseFrame();

    // Whether the last OnOpenDocument could not read every row or file (the driver path failed): the
    // storage files then hold more than the document, and a save would lose the rest.
    bool LoadWasIncomplete() const { return m_loadIncomplete; }
    // After such a load, copies the storage files aside once, under names that say why and when,
    // beside the originals (what is not a regular file is moved aside); a file with such a copy of
    // the same content already is not copied again. The first save does it too. message names the
    // copies, or says why they could not be made (false). A read-only document copies nothing.
    bool KeepUnreadFiles(std::string& message);
    // A read-only document neither finishes an interrupted save at load nor saves: for readers
    // that do not hold the data folder. It loads nothing from list files that an interrupted save
    // left from two saves.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    bool LoadWithDriver(const std::string& path);
    bool LoadAsText(const std::string& path);

    // The search list file this document is read from and saved to.
    const std::string& GetPathName() const { return m_pathName; }
    const std::string& ProgramDirectory() const { return m_programDirectory; }

private:
    void RestoreActiveSearch();
    bool Confirm(const char* question);
    void RewriteUnreadableSchema(const std::string& searchListPath);

    Prompter& m_prompter;
    SettingsStore& m_settings;
    std::string m_programDirectory;
    std::string m_pathName;
    std::string m_title;
    SearchList m_searchList;
    CQueryItem* m_pActiveSearch = nullptr;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_loadIncomplete = false;
    bool m_unreadKept = false;
    bool m_schemaChecked = false;
    bool m_bFilterUsed = false;
    URLDisplayFilter m_filter;
    std::vector<DocumentObserver*> m_observers;
};
