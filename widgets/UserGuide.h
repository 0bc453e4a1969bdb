#pragma once

#include <QString>
#include <QUrl>

class Prompter;

// The HTML user guide that ships with the program: beside the executable in a build tree, in the
// documentation folder once installed.
inline constexpr const char* UserGuideFileName = "BrenvaleGuide.html";

// The guide's full path, or "" when it cannot be found.
QString UserGuidePath();
// The guide as a file URL; empty when it cannot be found.
QUrl UserGuideUrl();
// Opens the guide in the browser; says so when it is missing or cannot be opened.
bool OpenUserGuide(Prompter& prompter);
