#pragma once

#include "platform/ListFilePaths.h"
#include "widgets/PropertySheetDialog.h"

class Prompter;
class SettingsStore;

// "Settings": the General, Download Filter and Internet pages. OK writes what the shown pages hold
// into the settings store and the list files; Help opens the user guide.
class CSettingsPropSheet : public PropertySheetDialog
{
    Q_OBJECT
public:
    CSettingsPropSheet(SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter,
                       QWidget* parent = nullptr);
};
