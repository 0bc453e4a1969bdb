#pragma once

#include "search/BuildSearchURL.h"
#include "search/CAdvancedSearchOptions.h"

#include <QWizardPage>
#include <string>

class NumberSpinEdit;
class Prompter;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The page of the new search wizard: a name, a start URL typed in or built for a search service
// from keywords (or the advanced options), and the three limits. Finish is offered once the name
// and the chosen kind of URL are filled in, and checks every value before the wizard closes. A
// typed URL without its scheme gets "http://" as the box is left; an https start URL while https
// pages are off offers to turn them on.
class CNewQueryPropPage : public QWizardPage
{
    Q_OBJECT
public:
    CNewQueryPropPage(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    bool isComplete() const override;
    bool validatePage() override;

    // The selected service; None in custom mode's absence of a choice.
    SearchService SelectedService() const;
    const CAdvancedSearchOptions& AdvancedOptions() const { return m_dlgAdvanced; }

    // Results, read at Finish.
    std::string m_strName;
    std::string m_strCustomURL = "http://";
    std::string m_strSearchURL;
    std::string m_strKeywords;
    int m_nDepth = 3;
    int m_nPages = 0;
    int m_nKBytes = 0;
    bool m_bSearchEngineURL = true;

private:
    void OnURLModeChanged();
    void UpdateFinishButton();
    void RebuildSearchURL();
    void OnAdvanced();
    // Puts "http://" in front of a typed URL that has no scheme, in the box.
    void CompleteCustomURL();

    SettingsStore& m_settings;
    Prompter& m_prompter;
    CAdvancedSearchOptions m_dlgAdvanced;
    QLineEdit* m_name;
    QRadioButton* m_searchEngineMode;
    QRadioButton* m_customMode;
    QLineEdit* m_keywords;
    QPushButton* m_advanced;
    QButtonGroup* m_services;
    QLineEdit* m_searchURL;
    QLineEdit* m_customURL;
    NumberSpinEdit* m_depth;
    NumberSpinEdit* m_pages;
    NumberSpinEdit* m_kbytes;
};
