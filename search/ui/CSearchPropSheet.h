#pragma once

#include "records/SearchFields.h"
#include "widgets/PropertySheetDialog.h"

#include <optional>

class CSearchPropPage;
class Prompter;
class SettingsStore;

// "Search Properties": edits a stored search's name, start URL and limits and shows its results.
// The caller hands an accepted change to the document, which announces it.
class CSearchPropSheet : public PropertySheetDialog
{
    Q_OBJECT
public:
    CSearchPropSheet(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    CSearchPropPage* Page() const { return m_page; }

    // Runs the sheet for the search: the new values on OK, none on Cancel. The search itself is
    // left as it is.
    std::optional<SearchFields> EditSearch(const CQueryItem& search);

private:
    CSearchPropPage* m_page;
};
