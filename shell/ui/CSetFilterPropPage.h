#pragma once

#include "platform/ListFilePaths.h"
#include "widgets/PropertyPage.h"
#include "widgets/StoredTextField.h"

class Prompter;
class QPlainTextEdit;
class QPushButton;

// The "Download Filter" settings page: the include and exclude lists that decide which links a
// crawl follows, kept in "InclURLList.txt" and "ExclURLList.txt". The running crawl takes them
// when the Settings command applies the sheet.
class CSetFilterPropPage : public PropertyPage
{
    Q_OBJECT
public:
    CSetFilterPropPage(const ListFilePaths& lists, Prompter& prompter, QWidget* parent = nullptr);

    bool Validate() override;
    bool Save() override;

protected:
    void Load() override;

private:
    void OnAddDefaults();

    ListFilePaths m_lists;
    Prompter& m_prompter;
    StoredTextField m_includeField;
    StoredTextField m_excludeField;
    std::string m_strInclude;
    std::string m_strExclude;
    QPlainTextEdit* m_include;
    QPlainTextEdit* m_exclude;
    QPushButton* m_addDefaults;
};
