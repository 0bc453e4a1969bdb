#pragma once

#include <string>
#include <string_view>

// Where a page says which charset its bytes are in. Each gives the charset's label as written
// (trimmed), or "" when it names none; whether a decoder knows the label is PageTextDecoder's
// question.

// The charset parameter of a Content-Type value: "text/html; charset=ISO-8859-1" gives "ISO-8859-1".
std::string CharsetFromContentType(std::string_view contentType);

// The charset a byte-order mark at the start of the page stands for: "UTF-8", "UTF-16LE" or "UTF-16BE".
std::string CharsetFromByteOrderMark(std::string_view page);

// The charset one <meta> tag names, the tag as the parser's working copy holds it (from "<meta "
// through its '>'): <meta charset=X>, or <meta http-equiv=content-type content="text/html;
// charset=X">. A page that names UTF-16 there is read as UTF-8, as browsers do: a page read byte by
// byte up to its first zero cannot be in UTF-16.
std::string CharsetFromMetaTag(std::string_view tag);

// The bytes are valid UTF-8.
bool IsUtf8(std::string_view bytes);
