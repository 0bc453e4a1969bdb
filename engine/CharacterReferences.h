#pragma once

#include <string>

// Where a text stands in the page: HTML reads a named reference without its ';' differently there.
enum class ReferencePlace {
    Text,      // element content: "&copy2024" reads "©2024"
    Attribute, // an attribute value: "&copy2024" and "&copy=1" stay as written
};

// Replaces every HTML character reference in the UTF-8 text by the text it stands for, read as a
// browser reads it: decimal and hexadecimal numbers, with or without their ';', and the named
// references of HTML (the longest name that matches; without a ';' only the legacy names such as
// "&amp" and "&eacute"). A number for NUL, a control character, a surrogate or no character at all
// (above U+10FFFF) gives U+FFFD; except that 128 to 159 are read as windows-1252 ("&#150;" is an en
// dash), and tab, line feed, form feed and carriage return give a space, as the page's own white
// space does. A '&' that starts no reference stays as it is.
void DecodeCharacterReferences(std::string& text, ReferencePlace place);
