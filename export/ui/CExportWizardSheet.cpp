/*
 * Runs the two export pages as one modal wizard and gathers their answers into an ExportChoices.
 * Run stores the finish action and validateCurrentPage calls it on the file page, so the action
 * runs before the dialog closes.
 */
#include "export/ui/CExportWizardSheet.h"

#include "export/ui/CExportPropPage.h"
#include "export/ui/CExportPropPage2.h"
#include "widgets/WizardLook.h"

// The file page takes a reference to the fields page, so m_fieldsPage must stay declared before
// m_filePage.
CExportWizardSheet::CExportWizardSheet(QWidget* parent)
    : QWizard(parent), m_fieldsPage(new CExportPropPage(DefaultAvailableFields(), DefaultSelectedFields(), this)),
      m_filePage(new CExportPropPage2(*m_fieldsPage, this))
{
    setObjectName(QStringLiteral("exportWizard"));
    setWindowTitle(tr("Export Search Results"));
    ApplyWizardLook(*this);
    addPage(m_fieldsPage);
    addPage(m_filePage);
}

void CExportWizardSheet::SetFileName(const std::string& fileName)
{
    m_filePage->SetFileName(fileName);
}

int CExportWizardSheet::Run(FinishAction finish)
{
    m_finish = std::move(finish);
    restart();
    // Shown again after a finished export, the wizard would come back smaller than it first
    // opened: it keeps the size it had, its first or the user's.
    if (m_keptSize.isValid())
        resize(m_keptSize);
    const int result = exec();
    m_keptSize = size();
    // Dropped so that nothing the action captured is held past this run.
    m_finish = nullptr;
    return result;
}

bool CExportWizardSheet::validateCurrentPage()
{
    // The base call runs the page's validatePage, which may still add an extension, so the action
    // has to come after it to see the final name.
    if (!QWizard::validateCurrentPage())
        return false;
    return currentPage() != m_filePage || !m_finish || m_finish();
}

ExportChoices CExportWizardSheet::Choices(bool allSearches) const
{
    ExportChoices choices;
    choices.allSearches = allSearches;
    choices.fileName = m_filePage->FileName();
    choices.delimiter = m_fieldsPage->Delimiter();
    choices.fields = m_fieldsPage->Fields();
    choices.brokenLinks = m_fieldsPage->BrokenLinks();
    choices.headerWanted = m_filePage->HeaderWanted();
    choices.headerText = m_filePage->HeaderText();
    return choices;
}
