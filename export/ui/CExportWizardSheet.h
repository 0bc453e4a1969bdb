#pragma once

#include "export/ExportWriter.h"

#include <QWizard>
#include <functional>
#include <string>
#include <vector>

class CExportPropPage;
class CExportPropPage2;

// The export wizard: delimiter and fields, then target file and first line. One wizard serves
// every export of a document, so all choices but the file name and the header text stay from one
// export to the next.
class CExportWizardSheet : public QWizard
{
    Q_OBJECT
public:
    explicit CExportWizardSheet(QWidget* parent = nullptr);

    CExportPropPage* FieldsPage() const { return m_fieldsPage; }
    CExportPropPage2* FilePage() const { return m_filePage; }

    // Proposes the target file; the rest of the choices stay as the last export left them.
    void SetFileName(const std::string& fileName);
    // What Finish does while the wizard is still open (the export itself, which tells the user why
    // it could not write); false keeps the wizard open on its file page.
    using FinishAction = std::function<bool()>;
    // Runs the wizard from its first page; QDialog::Accepted on a Finish that the action allowed.
    int Run(FinishAction finish = {});

    // The export request, as the wizard left it.
    ExportChoices Choices(bool allSearches) const;

    bool validateCurrentPage() override;

private:
    CExportPropPage* m_fieldsPage;
    CExportPropPage2* m_filePage;
    QSize m_keptSize;
    FinishAction m_finish;
};
