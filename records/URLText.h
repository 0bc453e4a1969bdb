#pragma once

#include <string>
#include <string_view>
#include <vector>

// Stateless text operations on URLs and page fragments, shared by the parser, the download filter,
// the crawl and the stores. Strings are bytes; letter case means ASCII letters only.

// Replaces a fixed set of entities and percent escapes ("&amp;", "&lt;", "&gt;", "%3A", "%3F",
// "%2F", "%22", "%27", "&nbsp;", "%40", "%2E"), one replace-all pass each, in that order.
void DecodeEscapes(std::string& text);

// The address the link names on a page at base: reference resolution with dot-segment removal
// (RFC 3986 section 5.2), on the bytes as they stand. Nothing is escaped, unescaped or changed in
// case, except that a base written with the scheme "HTTP" gives "http".
std::string ResolveURL(const std::string& link, const std::string& base);

// Drops everything from a '<' through the next '>'; a '<' without a later '>' drops the rest.
void StripTags(std::string& text);

bool IsEmailChar(char c);
bool IsEmailAddress(const std::string& text);

// The URL up to its first '#': the address without its fragment.
std::string StripFragment(const std::string& url);

// The scheme and host (with port) of the URL: the text before the first '/' after "//".
std::string GetHostPrefix(const std::string& url);

// Equal in full, ignoring letter case.
bool SameURL(const std::string& a, const std::string& b);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// A hash that ignores letter case: texts EqualNoCase hash alike.
size_t HashNoCase(std::string_view text);

// The URL begins with the host prefix (letter case as written) and the prefix ends at a host
// boundary: the next character is '/', '?', '#' or the end. So "http://ab" is not a prefix of
// "http://abc/".
bool BeginsWithHostPrefix(std::string_view url, std::string_view hostPrefix);
bool IsHostBoundary(char c);

// Splits text at delimiter into fields, honouring double quotes; each field is trimmed of white
// space and then of surrounding double quotes. A text that ends inside quotes loses its last field.
// Returns the number of fields; fields is emptied first.
int SplitDelimited(std::vector<std::string>& fields, const std::string& text, char delimiter);
// The same fields, each a view into text (a field is a piece of the text), appended to fields: a
// list of many entries costs no string of its own per entry. Returns the number appended.
std::size_t AppendDelimitedViews(std::vector<std::string_view>& fields, std::string_view text, char delimiter);

// ASCII lower case, bytes of 128 and above unchanged.
std::string LowerCase(std::string text);

// Replaces every non-overlapping occurrence, left to right, without rescanning inserted text.
// Returns the number of replacements.
int ReplaceAll(std::string& text, const std::string& what, const std::string& by);

// The white space the parser and filters trim: space, tab, line feed, vertical tab, form feed,
// carriage return.
bool IsTrimSpace(char c);
std::string TrimLeft(std::string text);
std::string TrimRight(std::string text);
std::string Trim(std::string text);
