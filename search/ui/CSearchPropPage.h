#pragma once

#include "records/SearchFields.h"
#include "widgets/PropertyPage.h"
#include "widgets/StoredTextField.h"

#include <cstdint>
#include <string>

class NumberSpinEdit;
class Prompter;
class QLineEdit;
class QPlainTextEdit;
class SettingsStore;

// The "General" page of the search properties: name, start URL and limits to edit, and how far
// the search got (pages visited, kilobytes downloaded) to read. At OK a URL without its scheme gets
// "http://", and an https URL while https pages are off offers to turn them on.
class CSearchPropPage : public PropertyPage
{
    Q_OBJECT
public:
    CSearchPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    // OK is allowed while the name and the URL are both filled in.
    bool CanAccept() const;

    bool Validate() override;
    bool Save() override { return true; }

    // The search's name, start URL and limits to show; the edited ones after OK.
    SearchFields m_fields;
    int64_t m_nDownloadedKBytes = 0;
    std::string m_strPagesVisited;

Q_SIGNALS:
    void AcceptableChanged(bool acceptable);

protected:
    void Load() override;

private:
    SettingsStore& m_settings;
    Prompter& m_prompter;
    StoredTextField m_nameField;
    StoredTextField m_urlField;
    QLineEdit* m_name;
    QPlainTextEdit* m_url;
    NumberSpinEdit* m_depth;
    NumberSpinEdit* m_pages;
    NumberSpinEdit* m_kbytes;
    QLineEdit* m_pagesVisited;
    QLineEdit* m_downloaded;
};
