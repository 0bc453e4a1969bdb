/*
 * Gathers the URL display filter's rules from the two list files and the settings store, and tells
 * whether a rule is set. A list file that does not exist counts as an empty list, which leaves its
 * rule unset.
 */
#include "store/CFilterSettings.h"

#include "platform/FileFunctions.h"
#include "platform/ListFilePaths.h"
#include "platform/Settings.h"

// Read casts the stored number straight to RecordProblem. A kind added to the enum without raising
// the setting's maximum stops the build here.
static_assert(Settings::ShownProblem.maximum == LastRecordProblem, "every kind of problem can be stored");

namespace
{

std::string ReadListFile(const std::string& path, Prompter& prompter)
{
    return FileExists(path) ? ReadWholeFile(path, prompter) : std::string();
}

} // namespace

bool CFilterSettings::HasAnyRule() const
{
    return !m_strShowList.empty() || !m_strHideList.empty() || m_bOnlySameDomain || m_bOnlyOneFromDomain ||
           m_bHideDeletedURL || m_problem != RecordProblem::All;
}

CFilterSettings CFilterSettings::Read(const SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter)
{
    CFilterSettings filter;
    filter.m_strShowList = ReadListFile(lists.showListPath, prompter);
    filter.m_strHideList = ReadListFile(lists.hideListPath, prompter);
    filter.m_bHideDeletedURL = settings.Get(Settings::HideDeletedURL) != 0;
    filter.m_bOnlySameDomain = settings.Get(Settings::OnlySameDomain) != 0;
    filter.m_bOnlyOneFromDomain = settings.Get(Settings::OnlyOneFromDomain) != 0;
    filter.m_problem = RecordProblem(settings.Get(Settings::ShownProblem));
    return filter;
}
