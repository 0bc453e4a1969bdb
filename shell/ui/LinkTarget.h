#pragma once

#include <string>

class Prompter;
class QUrl;

// Links open only web pages (http, https), e-mail addresses (mailto) and the program's own user
// guide. Anything else a page or a record may hold (file:, javascript:, custom schemes) is refused.
enum class LinkOpenResult { Opened, NotAllowed, Failed };

// The target as a URL when it may be opened; an invalid URL otherwise.
QUrl OpenableLinkUrl(const std::string& target);
bool IsOpenableLink(const std::string& target);

// Opens an allowed target with the desktop's handler (the browser, the mail program).
LinkOpenResult OpenLinkTarget(const std::string& target);

// "Unable to open hyperlink:" and the reason, with a warning icon. detail replaces the standard
// reason when given.
void ShowOpenError(LinkOpenResult result, Prompter& prompter, const std::string& detail = {});
std::string OpenErrorText(LinkOpenResult result);
