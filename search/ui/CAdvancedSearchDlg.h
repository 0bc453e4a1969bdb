#pragma once

#include <QDialog>

class CAdvancedSearchOptions;
class QComboBox;
class QLineEdit;

// The "Advanced Search" dialog: moves the options between its controls and the options object it
// edits. OK cleans the word fields, shows the cleaned texts and stores everything; Cancel leaves
// the options as they were.
class CAdvancedSearchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAdvancedSearchDlg(CAdvancedSearchOptions& options, QWidget* parent = nullptr);

    void accept() override;

private:
    void FillControls();

    CAdvancedSearchOptions& m_options;
    QLineEdit* m_allWords;
    QLineEdit* m_exactPhrase;
    QLineEdit* m_anyWords;
    QLineEdit* m_withoutWords;
    QComboBox* m_language;
    QComboBox* m_domain;
    QComboBox* m_results;
    QComboBox* m_googleCategory;
    QComboBox* m_yahooCategory;
    QComboBox* m_country;
};
