#pragma once

#include "search/SearchFieldChecks.h"

#include <string>
#include <utility>
#include <vector>

class Prompter;
class QWidget;
struct SearchFields;

// A text box of a search dialog: its field, the box, and the text it stands for.
struct SearchTextBox {
    SearchField field;
    QWidget* box;
    std::string text;
};

// Shows the standard message of a failed check and puts the focus on the failed field's box.
void ShowSearchFieldError(const SearchFieldError& error, const std::vector<std::pair<SearchField, QWidget*>>& boxes,
                          Prompter& prompter);

// A search dialog's check of its boxes: the limits as their boxes show them and the given texts
// go through ValidateSearchFields, which fills the limits of fields; a failure is shown with
// ShowSearchFieldError.
bool CheckSearchBoxes(QWidget* kbytes, QWidget* depth, QWidget* pages, const std::vector<SearchTextBox>& texts,
                      Prompter& prompter, SearchFields& fields);
