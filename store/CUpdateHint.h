#pragma once

#include "records/SearchList.h"

#include <variant>

// What UpdateAllViews tells the observers. ItemsAppended, ItemChanged, SearchAdded and
// SearchChanged carry a CUpdateHint naming the position.
enum class Hint : int {
    ResultsCleared = 0,      // every record of the active search removed
    ActiveSearchChanged = 1, // another search is active, or the last one was deleted
    ListRebuild = 2,         // display filter changed, or a record subtree removed
    ItemsAppended = 4,       // position: the first new record of the active search
    ItemChanged = 5,         // position: the changed record of the active search
    SearchAdded = 6,         // position: the new search in the search list
    SearchChanged = 7,       // position: the renamed or edited search
    // The ItemsAppended and ItemChanged hints between these two are one piece of news: every
    // record they name may have changed before the first of them, so a view that places records
    // by their cells places them together at NewsEnds.
    NewsBegins = 8,
    NewsEnds = 9,
};

// The list position a hint is about: in the search list (SearchAdded, SearchChanged) or in the
// active search's record list (ItemsAppended, ItemChanged).
struct CUpdateHint {
    std::variant<SearchPosition, URLPosition> m_position;

    SearchPosition Search() const { return std::get<SearchPosition>(m_position); }
    URLPosition Item() const { return std::get<URLPosition>(m_position); }
};
