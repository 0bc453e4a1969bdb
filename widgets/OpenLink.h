#pragma once

#include <string>
#include <vector>

class Prompter;

// Hands a record's URL to the desktop's browser or mail program, as a hyperlink does: what the
// link policy refuses (records/LinkPolicy.h), which a page may have planted, gets its message
// instead, and so does a browser that cannot be started.
bool OpenLink(const std::string& url, Prompter& prompter);

// Puts the URL on the clipboard as plain text; a missing clipboard is reported.
bool CopyLink(const std::string& url, Prompter& prompter);
// Several URLs, one a line.
bool CopyLinks(const std::vector<std::string>& urls, Prompter& prompter);
