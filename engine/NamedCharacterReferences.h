#pragma once

#include <span>
#include <string_view>

// One named character reference of HTML: the name as written after '&' (with its ';', or without
// it for the legacy forms HTML also reads that way) and the text it stands for, in UTF-8.
struct NamedCharacterReference {
    std::string_view name;
    std::string_view text;
};

// Every named character reference of HTML, sorted by the bytes of the name. The table is generated
// (scripts/gen-named-references.py) from the one the HTML standard publishes.
std::span<const NamedCharacterReference> NamedCharacterReferences();
