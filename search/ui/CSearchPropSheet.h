#pragma once

#include "widgets/PropertySheetDialog.h"

struct CQueryItem;
class CSearchPropPage;
class Prompter;

// "Search Properties": edits a stored search's name, start URL and limits and shows its results.
// The caller announces an accepted change (hint 7) and marks the document modified.
class CSearchPropSheet : public PropertySheetDialog
{
    Q_OBJECT
public:
    explicit CSearchPropSheet(Prompter& prompter, QWidget* parent = nullptr);

    CSearchPropPage* Page() const { return m_page; }

    // Runs the sheet for the search; on OK the search has taken the new values and the result is
    // QDialog::Accepted. On Cancel the search is untouched.
    int EditSearch(CQueryItem& search);

private:
    CSearchPropPage* m_page;
};
