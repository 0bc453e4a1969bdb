/*
 * Passes a copy of a stored search's values through a modal sheet with a single page. EditSearch
 * fills the page's members before exec() runs, and the page's AcceptableChanged signal switches
 * the OK button.
 */
#include "search/ui/CSearchPropSheet.h"

#include "records/CQueryItem.h"
#include "search/ui/CSearchPropPage.h"

#include <QPushButton>

CSearchPropSheet::CSearchPropSheet(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : PropertySheetDialog(tr("Search Properties"), parent), m_page(new CSearchPropPage(settings, prompter))
{
    setObjectName(QStringLiteral("searchPropertiesSheet"));
    AddPage(m_page);
    connect(m_page, &CSearchPropPage::AcceptableChanged, OkButton(), &QPushButton::setEnabled);
}

std::optional<SearchFields> CSearchPropSheet::EditSearch(const CQueryItem& search)
{
    setWindowTitle(tr("%1 Properties").arg(tr("Search")));
    m_page->m_fields = SearchFields::Of(search);
    // With 3 pages visited and 10 URL items the text reads "3 of 10".
    m_page->m_strPagesVisited = std::to_string(search.PagesVisited()) + " of " + std::to_string(search.URLItems.size());
    m_page->m_nDownloadedKBytes = search.DownloadedKBytes();

    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_page->m_fields;
}
