#pragma once

#include <map>
#include <string>

// The agents a fetch may send when no agent is set, with the number of the ten slots each fills.
inline const std::map<std::string, int> AgentSlots = {
    {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", 3},
    {"Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)", 2},
    {"Mozilla/4.0 (compatible; MSIE 5.0; Windows 98; DigExt)", 1},
    {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; Q312461)", 1},
    {"Mozilla/4.0 (compatible; MSIE 5.5; Windows 98; Win 9x 4.90)", 1},
    {"Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)", 1},
    {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)", 1},
};
