#pragma once

#include "records/SearchFields.h"
#include "records/SearchList.h"
#include "records/URLFields.h"

#include <cstddef>
#include <string>
#include <vector>

class CBrenvaleDoc;
class DocumentObserver;

// The user's edits of searches and records, as operations on the document: each changes the
// records, tells the views (all but the sender, which has already shown the change itself) and sets
// the modified flag. Questions stay with the caller, which only calls once the user has agreed.
class DocumentEdits
{
public:
    explicit DocumentEdits(CBrenvaleDoc& document) : m_document(document) {}

    // Deletes the record and everything found from it, as the URL tree shows them: a record goes
    // with the record it was found on when that one came before it in the list. A record that
    // stays keeps no pointer to a deleted one, and the links from and to them go. Then the modified flag, then
    // Hint::ListRebuild. Returns how many records went; 0 (and nothing changes) when the record is not one of the
    // search's.
    size_t DeleteSubtree(CQueryItem& search, const CURLItem& top, DocumentObserver* sender);
    // Marks the search's records deleted (they stay in the list), drops the links from and to
    // them and sets the modified flag; no hint.
    void MarkDeleted(CQueryItem& search, const std::vector<CURLItem*>& records);
    // Renames the search, sends Hint::SearchChanged for it, then sets the modified flag. A search
    // without a name could be neither seen nor picked: an empty name, or a search not in the
    // document, changes nothing (false).
    bool RenameSearch(CQueryItem& search, const std::string& name, DocumentObserver* sender);
    // The search takes the fields, Hint::SearchChanged goes out for it, then the modified flag is
    // set. False, and nothing changes, for a search not in the document.
    bool ApplySearchFields(CQueryItem& search, const SearchFields& fields, DocumentObserver* sender = nullptr);
    // The record takes the fields and the modified flag is set. No hint: the views read their
    // cells from the records and are repainted by the caller.
    void ApplyURLFields(CURLItem& record, const URLFields& fields);

private:
    void SearchChanged(SearchPosition position, DocumentObserver* sender);

    CBrenvaleDoc& m_document;
};
