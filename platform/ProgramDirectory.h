#pragma once

#include <string>

// The folder that holds the storage and list files, with a trailing '/':
// $BRENVALE_HOME when set; else the executable's folder when it is writable and not a folder the
// system's programs share (/usr/..., /bin, /sbin); else
// $XDG_DATA_HOME/Brenvale (created when missing).
std::string ProgramDirectory(const std::string& executableDirectory);
