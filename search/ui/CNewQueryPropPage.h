#pragma once

#include "records/SearchFields.h"
#include "search/NewSearchForm.h"

#include <QWizardPage>
#include <string>

class NumberSpinEdit;
class Prompter;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The page of the new search wizard: the new-search form's boxes (a name, a start URL typed in or
// built for a search service from keywords or the advanced options, and the three limits). Finish
// is offered once the form misses nothing, and reads the form before the wizard closes. A typed URL
// without its scheme gets "http://" as the box is left; an https start URL while https pages are
// off offers to turn them on.
class CNewQueryPropPage : public QWizardPage
{
    Q_OBJECT
public:
    CNewQueryPropPage(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    bool isComplete() const override;
    bool validatePage() override;

    // The selected service; None in custom mode's absence of a choice.
    SearchService SelectedService() const;
    const CAdvancedSearchOptions& AdvancedOptions() const { return m_form.advanced; }

    // The new search, read at a Finish that passed its checks.
    const SearchFields& Results() const { return m_results; }

private:
    // The form as the boxes show it now.
    NewSearchForm Typed() const;
    void OnURLModeChanged();
    void UpdateFinishButton();
    void RebuildSearchURL();
    void OnAdvanced();
    // Puts "http://" in front of a typed URL that has no scheme, in the box.
    void CompleteCustomURL();

    SettingsStore& m_settings;
    Prompter& m_prompter;
    // The page's first values and the accepted advanced options.
    NewSearchForm m_form;
    SearchFields m_results;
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
