#pragma once

#include "export/ui/SaveFileChooser.h"

#include <QWizardPage>
#include <string>

class CExportPropPage;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The second export page: the target file and an optional first line, which starts as the
// selected field names in brackets each time the page is shown. The name's extension follows the
// delimiter while it is the one the page proposed, and a name without one gets it on Finish.
class CExportPropPage2 : public QWizardPage
{
    Q_OBJECT
public:
    explicit CExportPropPage2(const CExportPropPage& fieldsPage, QWidget* parent = nullptr);

    void SetFileName(const std::string& fileName);
    std::string FileName() const;
    bool HeaderWanted() const;
    std::string HeaderText() const;
    const std::string& SampleText() const { return m_strSample; }

    void SetSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }

    void initializePage() override;
    bool isComplete() const override;
    bool validatePage() override;

private:
    void OnBrowse();
    void RebuildSample();
    QString DelimiterExtension() const;
    // Puts a name into the box whose extension, when it has one, the page owns.
    void ProposeFileName(const QString& name);

    const CExportPropPage& m_fieldsPage;
    SaveFileChooser m_chooseFile = ChooseTextFileToSave;
    std::string m_strSample;
    QString m_proposedExtension; // the extension the page put into the name
    QLineEdit* m_fileName;
    QPushButton* m_browse;
    QCheckBox* m_headerWanted;
    QLineEdit* m_header;
    QPlainTextEdit* m_sample;
};
