/*
 * Fills the settings dialog with its pages and hands each one the data and the prompter it works
 * with.
 */
#include "shell/ui/CSettingsPropSheet.h"

#include "shell/ui/CSetFilterPropPage.h"
#include "shell/ui/CSetGenPropPage.h"
#include "shell/ui/CSetIntPropPage.h"
#include "widgets/UserGuide.h"

CSettingsPropSheet::CSettingsPropSheet(SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter,
                                       QWidget* parent)
    : PropertySheetDialog(tr("Settings"), parent)
{
    setObjectName(QStringLiteral("settingsSheet"));
    AddPage(new CSetGenPropPage(settings, prompter));
    AddPage(new CSetFilterPropPage(lists, prompter));
    AddPage(new CSetIntPropPage(settings, prompter));
    // The prompter is captured by reference, so it must outlive the sheet.
    SetHelpHandler([&prompter] { OpenUserGuide(prompter); });
}
