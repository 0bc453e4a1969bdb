/*
 * Supplies the filter's picture by returning the application's window icon.
 */
#include "shell/ui/ProgramArtwork.h"

#include <QApplication>

namespace ProgramArtwork
{

QIcon FilterIcon()
{
    return QApplication::windowIcon();
}

} // namespace ProgramArtwork
