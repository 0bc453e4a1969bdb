#pragma once

#include "records/SearchList.h"

#include <variant>

// What UpdateAllViews tells the observers. Hints 4 to 7 carry a CUpdateHint naming the position.
namespace Hint
{
inline constexpr int ResultsCleared = 0;      // every record of the active search removed
inline constexpr int ActiveSearchChanged = 1; // another search is active, or the last one was deleted
inline constexpr int ListRebuild = 2;         // display filter changed, or a record subtree removed
// 3 is not used.
inline constexpr int ItemsAppended = 4; // position: the first new record of the active search
inline constexpr int ItemChanged = 5;   // position: the changed record of the active search
inline constexpr int SearchAdded = 6;   // position: the new search in the search list
inline constexpr int SearchChanged = 7; // position: the renamed or edited search
} // namespace Hint

// The list position a hint is about: in the search list (hints 6, 7) or in the active search's
// record list (hints 4, 5).
struct CUpdateHint {
    std::variant<SearchPosition, URLPosition> m_position;

    SearchPosition Search() const { return std::get<SearchPosition>(m_position); }
    URLPosition Item() const { return std::get<URLPosition>(m_position); }
};
