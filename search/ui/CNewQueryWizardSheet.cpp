/*
 * Wraps the new-search page in a wizard and passes its outcome on. The wizard owns the page and
 * Results returns a reference into it, so the reference must not outlive the wizard.
 */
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
}

const SearchFields& CNewQueryWizardSheet::Results() const
{
    return m_page->Results();
}
