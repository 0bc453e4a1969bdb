#pragma once

#include <string>

class Prompter;
class QUrl;

// What a hyperlink may open: the web and mail addresses that OpenLink hands on (http, https,
// mailto) and the program's own user guide. Anything else a page or a record may hold (file:,
// javascript:, custom schemes) is refused.
enum class LinkOpenResult { Opened, NotAllowed, Failed };

// The target as a URL when it may be opened; an invalid URL otherwise.
QUrl HyperLinkUrl(const std::string& target);

// Opens an allowed target with the desktop's handler (the browser, the mail program).
LinkOpenResult OpenLinkTarget(const std::string& target);

// "Unable to open hyperlink:" and the reason, with a warning icon. detail replaces the standard
// reason when given.
void ShowOpenError(LinkOpenResult result, Prompter& prompter, const std::string& detail = {});
std::string OpenErrorText(LinkOpenResult result);
