#include "export/ui/CExportWizardSheet.h"

#include "export/ui/CExportPropPage.h"
#include "export/ui/CExportPropPage2.h"
#include "shell/ui/WizardLook.h"

CExportWizardSheet::CExportWizardSheet(QWidget* parent)
    : QWizard(parent), m_fieldsPage(new CExportPropPage(InitialAvailableFields(), InitialSelectedFields(), this)),
      m_filePage(new CExportPropPage2(*m_fieldsPage, this))
{
    setObjectName(QStringLiteral("exportWizard"));
    setWindowTitle(tr("Export Search Results"));
    ApplyWizardLook(*this);
    addPage(m_fieldsPage);
    addPage(m_filePage);
}

std::vector<std::string> CExportWizardSheet::InitialAvailableFields()
{
    return {"ID", "ReffererURL", "SearchName"};
}

std::vector<std::string> CExportWizardSheet::InitialSelectedFields()
{
    return {"URL", "Name", "Title", "Keywords", "Description"};
}

void CExportWizardSheet::SetFileName(const std::string& fileName)
{
    m_filePage->SetFileName(fileName);
}

int CExportWizardSheet::Run()
{
    restart();
    return exec();
}

std::string CExportWizardSheet::Delimiter() const
{
    return m_fieldsPage->Delimiter();
}

std::vector<std::string> CExportWizardSheet::Fields() const
{
    return m_fieldsPage->SelectedFields();
}

std::string CExportWizardSheet::FileName() const
{
    return m_filePage->FileName();
}

bool CExportWizardSheet::HeaderWanted() const
{
    return m_filePage->HeaderWanted();
}

std::string CExportWizardSheet::HeaderText() const
{
    return m_filePage->HeaderText();
}
