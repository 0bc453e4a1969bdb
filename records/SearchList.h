#pragma once

#include "records/CQueryItem.h"

#include <list>
#include <memory>

// The document's searches in display and file order. List positions stay valid while their search
// stays, so views and hints may hold them.
using SearchList = std::list<std::unique_ptr<CQueryItem>>;
using SearchPosition = SearchList::iterator;
using URLPosition = CQueryItem::URLList::iterator;
