#pragma once

#include "platform/Settings.h"

class QHeaderView;
class QMenu;

// A list's column widths, order and shown or hidden columns, and the column it is sorted by, kept
// in the settings store between runs. Values are lists of numbers by column, so a list that gains
// a column keeps the layout of the others, and the new column starts as the list makes it.
namespace ListColumnLayout
{

void Restore(QHeaderView& header, const SettingsStore& settings, const Settings::ColumnLayoutSettings& layout);
void Store(const QHeaderView& header, SettingsStore& settings, const Settings::ColumnLayoutSettings& layout);

// A menu with one check item per column that shows or hides it; the last shown column stays.
void FillColumnMenu(QMenu& menu, QHeaderView& header);

} // namespace ListColumnLayout
