#include "search/ui/CNewQueryWizardSheet.h"

#include "search/ui/CNewQueryPropPage.h"
#include "widgets/WizardLook.h"

CNewQueryWizardSheet::CNewQueryWizardSheet(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter,
                                           QWidget* parent)
    : QWizard(parent), m_page(new CNewQueryPropPage(hosts, settings, prompter, this))
{
    setObjectName(QStringLiteral("newSearchWizard"));
    setWindowTitle(tr("New Search Wizard"));
    ApplyWizardLook(*this);
    addPage(m_page);
    connect(this, &QDialog::finished, this, &CNewQueryWizardSheet::CopyResults);
}

void CNewQueryWizardSheet::CopyResults()
{
    m_strName = m_page->m_strName;
    m_strURL = m_page->m_bSearchEngineURL ? m_page->m_strSearchURL : m_page->m_strCustomURL;
    m_nDepth = m_page->m_nDepth;
    m_nPages = m_page->m_nPages;
    m_nKBytes = m_page->m_nKBytes;
}
