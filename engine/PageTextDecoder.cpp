/*
 * Converts short page texts to UTF-8 in two steps, first the charset's bytes and then the
 * character references. Use builds the decoder and works out two flags, m_utf8 and m_asciiAsIs,
 * which let Decode leave many texts as they are. SetCharset and copying both go through Use, so
 * the flags always match the decoder.
 */
#include "engine/PageTextDecoder.h"

#include "engine/PageCharset.h"
#include "records/URLText.h"

#include <algorithm>
#include <array>

namespace
{

// The labels the Encoding Standard gives windows-1252: what browsers read as windows-1252.
constexpr std::array<std::string_view, 17> Windows1252Labels = {
    "ansi_x3.4-1968", "ascii",        "cp1252",   "cp819",      "csisolatin1",     "ibm819", "iso-8859-1",
    "iso-ir-100",     "iso8859-1",    "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1",     "latin1",
    "us-ascii",       "windows-1252", "x-cp1252",
};

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

PageTextDecoder::PageTextDecoder()
{
    Use("UTF-8");
    m_label = "utf-8";
}

PageTextDecoder::PageTextDecoder(const PageTextDecoder& other)
{
    *this = other;
}

PageTextDecoder& PageTextDecoder::operator=(const PageTextDecoder& other)
{
    // The decoder cannot be copied, so a new one is made from the other's charset name.
    if (this != &other && Use(other.m_charset))
        m_label = other.m_label;
    return *this;
}

bool PageTextDecoder::SetCharset(std::string_view label)
{
    const std::string wanted = LowerCase(::Trim(std::string(label)));
    if (wanted.empty())
        return false;
    // Spares building and testing a decoder again when the same label is repeated.
    if (wanted == m_label)
        return true;
    const bool windows1252 =
        std::find(Windows1252Labels.begin(), Windows1252Labels.end(), wanted) != Windows1252Labels.end();
    if (!Use(windows1252 ? "windows-1252" : wanted))
        return false;
    m_label = wanted;
    return true;
}

// Members are assigned only after the decoder has proved usable, so a failed call leaves the
// previous charset working.
bool PageTextDecoder::Use(const std::string& name)
{
    QStringDecoder decoder(name.c_str(), QStringDecoder::Flag::Stateless);
    // Some of ICU's decoders (LMBCS-6) give no name: they count as unknown.
    if (!decoder.isValid() || !decoder.name())
        return false;
    m_charset = decoder.name();
    m_utf8 = m_charset == "UTF-8";
    // Charsets such as UTF-7 or ISO-2022-JP give some ASCII bytes another meaning: their texts are
    // decoded even when they hold nothing but ASCII.
    std::string ascii;
    // Tests the 95 printable characters from space to '~'; control characters are not tried.
    for (char c = ' '; c < 0x7F; ++c)
        ascii += c;
    m_asciiAsIs =
        QString(decoder.decode(QByteArrayView(ascii.data(), qsizetype(ascii.size())))).toStdString() == ascii &&
        !decoder.hasError();
    m_decoder = std::move(decoder);
    return true;
}

void PageTextDecoder::Decode(std::string& text, ReferencePlace place)
{
    const bool asIs = m_asciiAsIs && IsAscii(text);
    if (!asIs && !(m_utf8 && IsUtf8(text))) {
        m_decoder.resetState();
        text = QString(m_decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())))).toStdString();
    }
    // References come last because they produce UTF-8: "&eacute;" gives the bytes C3 A9, which a
    // windows-1252 decoder would then read as two characters.
    DecodeCharacterReferences(text, place);
}

void PageTextDecoder::Trim(std::string& text)
{
    constexpr std::string_view noBreakSpace = "\xC2\xA0";
    std::string_view kept(text);
    // Takes one space or no-break space per turn, so any mixture of the two is removed.
    while (true) {
        if (!kept.empty() && IsTrimSpace(kept.front()))
            kept.remove_prefix(1);
        else if (kept.starts_with(noBreakSpace))
            kept.remove_prefix(noBreakSpace.size());
        else if (!kept.empty() && IsTrimSpace(kept.back()))
            kept.remove_suffix(1);
        else if (kept.ends_with(noBreakSpace))
            kept.remove_suffix(noBreakSpace.size());
        else
            break;
    }
    // In place, so that the text keeps its buffer.
    const std::size_t first = std::size_t(kept.data() - text.data());
    // The tail is cut first, while the offset still fits the text. For a no-break space, a space,
    // "Next" and a no-break space, 9 bytes become 7, then the first 3 go. A text of nothing but
    // spaces ends up empty.
    text.resize(first + kept.size());
    text.erase(0, first);
}
