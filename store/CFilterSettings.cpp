#include "store/CFilterSettings.h"

#include "platform/FileFunctions.h"
#include "platform/ListFilePaths.h"
#include "platform/Settings.h"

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
           m_bHideDeletedURL || m_bOnlyFailed;
}

CFilterSettings CFilterSettings::Read(const SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter)
{
    CFilterSettings filter;
    filter.m_strShowList = ReadListFile(lists.showListPath, prompter);
    filter.m_strHideList = ReadListFile(lists.hideListPath, prompter);
    filter.m_bHideDeletedURL = settings.Get(Settings::HideDeletedURL) != 0;
    filter.m_bOnlySameDomain = settings.Get(Settings::OnlySameDomain) != 0;
    filter.m_bOnlyOneFromDomain = settings.Get(Settings::OnlyOneFromDomain) != 0;
    filter.m_bOnlyFailed = settings.Get(Settings::OnlyFailedURL) != 0;
    return filter;
}
