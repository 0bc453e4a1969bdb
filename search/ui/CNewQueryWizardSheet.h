#pragma once

#include "records/SearchFields.h"

#include <QWizard>

class CNewQueryPropPage;
class Prompter;
class SettingsStore;
struct SearchHosts;

// The one-page wizard that defines a new search. Once it closes with Finish, Results holds the new
// search's name, start URL (built or typed, as chosen) and three limits.
class CNewQueryWizardSheet : public QWizard
{
    Q_OBJECT
public:
    CNewQueryWizardSheet(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter,
                         QWidget* parent = nullptr);

    CNewQueryPropPage* Page() const { return m_page; }
    const SearchFields& Results() const;

private:
    CNewQueryPropPage* m_page;
};
