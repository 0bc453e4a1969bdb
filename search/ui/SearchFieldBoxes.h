#pragma once

#include "search/SearchFields.h"

#include <utility>
#include <vector>

class Prompter;
class QWidget;

// A search dialog's check of its boxes: ValidateSearchFields, with a failure shown as the standard
// message and the focus put on the failed field's box. boxes gives the box of each field.
bool CheckSearchBoxes(const SearchFieldTexts& texts, const std::vector<std::pair<SearchField, QWidget*>>& boxes,
                      Prompter& prompter, SearchLimits& limits);
