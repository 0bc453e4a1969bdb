#pragma once

#include "search/SearchFieldChecks.h"

#include <string>
#include <vector>

class Prompter;
class QWidget;

// A text box of a search dialog: its field, the box, and the text it stands for.
struct SearchTextBox {
    SearchField field;
    QWidget* box;
    std::string text;
};

// A search dialog's check of its boxes: the limits as their boxes show them and the given texts
// go through ValidateSearchFields; a failure shows the standard message and puts the focus on the
// failed box.
bool CheckSearchBoxes(QWidget* kbytes, QWidget* depth, QWidget* pages, const std::vector<SearchTextBox>& texts,
                      Prompter& prompter, SearchLimits& limits);
