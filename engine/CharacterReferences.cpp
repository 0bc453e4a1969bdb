#include "engine/CharacterReferences.h"

#include "engine/NamedCharacterReferences.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace
{

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool IsAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void AppendUtf8(std::string& out, char32_t c)
{
    const QByteArray bytes = QStringView(QChar::fromUcs4(c)).toUtf8();
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

// What numbers 128 to 159 stand for: the characters windows-1252 has at those bytes, as HTML reads
// them; U+FFFD where it has none.
const std::array<char32_t, 32>& C1Characters()
{
    static const std::array<char32_t, 32> characters = [] {
        std::array<char32_t, 32> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
            const char byte = char(0x80 + i);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            const bool mapped = decoder.isValid() && !decoder.hasError() && text.size() == 1 &&
                                (text[0].unicode() < 0x80 || text[0].unicode() > 0x9F);
            table[i] = mapped ? text[0].unicode() : ReplacementCharacter;
        }
        return table;
    }();
    return characters;
}

// The character a numeric reference stands for; value is above LastCodePoint for any larger number.
char32_t NumberedCharacter(char32_t value)
{
    if (value == '\t' || value == '\n' || value == '\f' || value == '\r')
        return ' ';
    if (value < 0x20 || value == 0x7F || value > LastCodePoint || (value >= 0xD800 && value <= 0xDFFF))
        return ReplacementCharacter;
    if (value >= 0x80 && value <= 0x9F)
        return C1Characters()[value - 0x80];
    return value;
}

std::optional<std::string_view> NamedText(std::string_view name)
{
    const std::span<const NamedCharacterReference> references = NamedCharacterReferences();
    const auto found =
        std::lower_bound(references.begin(), references.end(), name,
                         [](const NamedCharacterReference& r, std::string_view n) { return r.name < n; });
    if (found == references.end() || found->name != name)
        return std::nullopt;
    return found->text;
}

// The longest name of a reference without ';' (the legacy ones), and the longest of all.
std::size_t LongestLegacyName()
{
    static const std::size_t longest = [] {
        std::size_t length = 0;
        for (const NamedCharacterReference& r : NamedCharacterReferences())
            length = r.name.ends_with(';') ? length : std::max(length, r.name.size());
        return length;
    }();
    return longest;
}

std::size_t LongestName()
{
    static const std::size_t longest = [] {
        std::size_t length = 0;
        for (const NamedCharacterReference& r : NamedCharacterReferences())
            length = std::max(length, r.name.size());
        return length;
    }();
    return longest;
}

// Reads the numeric reference at text[at] ("&#"); appends its character to out and returns the
// position after it, or at when no digit follows.
std::size_t DecodeNumber(std::string_view text, std::size_t at, std::string& out)
{
    std::size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const char* const digits = text.data() + i;
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits, text.data() + text.size(), value, hex ? 16 : 10);
    if (stop == digits)
        return at;
    i = std::size_t(stop - text.data());
    if (i < text.size() && text[i] == ';')
        ++i;
    // A number too large for 64 bits names no character, like any other above U+10FFFF.
    AppendUtf8(out,
               NumberedCharacter(error == std::errc() && value <= LastCodePoint ? char32_t(value) : LastCodePoint + 1));
    return i;
}

// Reads the named reference at text[at] ('&' and a letter or digit); appends its text to out and
// returns the position after it, or at when it names nothing.
std::size_t DecodeName(std::string_view text, std::size_t at, ReferencePlace place, std::string& out)
{
    const std::size_t start = at + 1;
    std::size_t end = start;
    while (end < text.size() && end - start < LongestName() && IsAlphanumeric(text[end]))
        ++end;
    if (end < text.size() && text[end] == ';') {
        if (const auto found = NamedText(text.substr(start, end + 1 - start))) {
            out += *found;
            return end + 1;
        }
    }
    // Without a ';', the longest legacy name the text begins with.
    for (std::size_t length = std::min(end - start, LongestLegacyName()); length > 0; --length) {
        const auto found = NamedText(text.substr(start, length));
        if (!found)
            continue;
        const std::size_t after = start + length;
        // In an attribute value "&not=1" or "&copy2024" is no reference (so that query strings
        // in values survive).
        if (place == ReferencePlace::Attribute && after < text.size() &&
            (text[after] == '=' || IsAlphanumeric(text[after])))
            return at;
        out += *found;
        return after;
    }
    return at;
}

} // namespace

void DecodeCharacterReferences(std::string& text, ReferencePlace place)
{
    std::size_t amp = text.find('&');
    if (amp == std::string::npos)
        return;
    std::string out(text, 0, amp);
    out.reserve(text.size());
    const std::string_view in(text);
    std::size_t i = amp;
    while (i < in.size()) {
        if (in[i] != '&') {
            const std::size_t next = std::min(in.find('&', i), in.size());
            out.append(in.substr(i, next - i));
            i = next;
            continue;
        }
        std::size_t after = i;
        if (i + 1 < in.size() && in[i + 1] == '#')
            after = DecodeNumber(in, i, out);
        else if (i + 1 < in.size() && IsAlphanumeric(in[i + 1]))
            after = DecodeName(in, i, place, out);
        if (after == i) {
            out += '&';
            ++i;
        } else {
            i = after;
        }
    }
    text = std::move(out);
}
