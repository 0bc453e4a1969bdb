#pragma once

#include <QIcon>

// The pictures the dialogs show, from the program's resources.
namespace ProgramArtwork
{

// The funnel over a table of the URL filter.
QIcon FilterIcon();

} // namespace ProgramArtwork
