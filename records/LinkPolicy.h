#pragma once

#include <QString>
#include <QUrl>
#include <string>

// What the program hands to the desktop to open, whoever asks (the URL views, the properties'
// links, the about box, the user guide): http and https addresses with a host, mailto addresses
// with a recipient, and the program's own user guide. Anything else a page or a record may hold
// (file:, javascript:, custom schemes, relative or empty addresses) is refused.

// The target as the URL to open, or an invalid URL when it is refused. userGuidePath is the
// guide's canonical path, "" when it is not installed.
QUrl OpenableLink(const std::string& target, const QString& userGuidePath);

// Why a target was refused.
inline constexpr const char* LinkRefusedText =
    "Only web addresses (http, https) and e-mail addresses (mailto) can be opened.";
