#pragma once

#include "widgets/PropertyPage.h"

class NumberSpinEdit;
class PoliteCrawlingGroup;
class Prompter;
class QCheckBox;
class QRadioButton;
class SettingsStore;

// The "General" settings page: download workers, pages per domain, links to other sites, the
// check of images, scripts and style sheets, autosave and polite crawling.
class CSetGenPropPage : public PropertyPage
{
    Q_OBJECT
public:
    CSetGenPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    bool Validate() override;
    bool Save() override;

protected:
    void Load() override;

private:
    void OnAutoSaveClicked();
    // The first choice of "Links to other sites" names the pages-per-site number as typed.
    void ShowFollowText();

    SettingsStore& m_settings;
    Prompter& m_prompter;
    int m_nThreads = 1;
    int m_nPages = 1;
    NumberSpinEdit* m_threads;
    NumberSpinEdit* m_pages;
    QCheckBox* m_autoSave;
    NumberSpinEdit* m_minutes;
    QRadioButton* m_follow;
    QRadioButton* m_check;
    QRadioButton* m_skip;
    QCheckBox* m_resources;
    PoliteCrawlingGroup* m_polite;
};
