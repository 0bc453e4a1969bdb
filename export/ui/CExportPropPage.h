#pragma once

#include "export/ExportField.h"

#include <QWizardPage>
#include <string>
#include <vector>

class CFieldDragListBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The first export page: the field delimiter and which fields are written, in what order, with a
// sample of ten lines that follows every change.
class CExportPropPage : public QWizardPage
{
    Q_OBJECT
public:
    // The delimiter choices, by the numbers the choice is kept as.
    static constexpr int Comma = 1076;
    static constexpr int Tab = 1077;
    static constexpr int Semicolon = 1078;
    static constexpr int VerticalBar = 1081;
    static constexpr int Other = 1082;

    CExportPropPage(const std::vector<ExportField>& availableFields, const std::vector<ExportField>& selectedFields,
                    QWidget* parent = nullptr);

    const std::string& Delimiter() const { return m_strDelimiter; }
    int DelimiterChoice() const { return m_nDelimiterChoice; }
    // The "Selected:" list top to bottom: the fields of the export.
    std::vector<std::string> SelectedFields() const;
    std::vector<ExportField> Fields() const;
    std::vector<std::string> AvailableFields() const;
    const std::string& SampleText() const { return m_strSample; }
    // "Broken links": one line per link whose target failed, with fixed fields, instead of the
    // records with the chosen ones.
    bool BrokenLinks() const;

    void initializePage() override;

private:
    void OnDelimiterChanged();
    void UpdateAddButton();
    void UpdateSelectedButtons();
    void AddItems(bool all);
    void RemoveItem();
    void MoveItem(int offset);
    void RebuildSample();

    int m_nDelimiterChoice = 0;
    std::string m_strDelimiter = ",";
    std::string m_strSample;
    QButtonGroup* m_delimiters;
    QLineEdit* m_other;
    QListWidget* m_available;
    CFieldDragListBox* m_selected;
    QPushButton* m_add;
    QPushButton* m_addAll;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
    QPlainTextEdit* m_sample;
    QCheckBox* m_brokenLinks;
};
