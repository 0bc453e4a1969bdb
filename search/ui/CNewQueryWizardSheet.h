#pragma once

#include <QWizard>
#include <string>

class CNewQueryPropPage;
class Prompter;
class SettingsStore;
struct SearchHosts;

// The one-page wizard that defines a new search. When it closes it holds the page's results: the
// name, the start URL (built or typed, as chosen) and the three limits.
class CNewQueryWizardSheet : public QWizard
{
    Q_OBJECT
public:
    CNewQueryWizardSheet(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter,
                         QWidget* parent = nullptr);

    CNewQueryPropPage* Page() const { return m_page; }

    std::string m_strName;
    std::string m_strURL;
    int m_nDepth = 0;
    int m_nPages = 0;
    int m_nKBytes = 0;

private:
    void CopyResults();

    CNewQueryPropPage* m_page;
};
