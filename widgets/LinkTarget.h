#pragma once

#include <string>

class Prompter;
class QUrl;

// Opening a link with the desktop's handler, for every link of the program: what may be opened is
// decided by OpenableLink (records/LinkPolicy.h).
enum class LinkOpenResult { Opened, NotAllowed, Failed };

// The target as a URL when it may be opened, the installed user guide included; an invalid URL
// otherwise.
QUrl HyperLinkUrl(const std::string& target);

// Opens an allowed target with the desktop's handler (the browser, the mail program).
LinkOpenResult OpenLinkTarget(const std::string& target);

// "Unable to open hyperlink:" and the reason, with a warning icon. detail replaces the standard
// reason when given.
void ShowOpenError(LinkOpenResult result, Prompter& prompter, const std::string& detail = {});
