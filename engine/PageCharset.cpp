#include "engine/PageCharset.h"

#include "records/URLText.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace
{

constexpr auto npos = std::string_view::npos;

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsTrimSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls take(name, value) for each attribute of the tag, read as HTML reads a tag: a name, then
// optionally '=' and a value in quotes or up to the next space or '>'. A name found inside a quoted
// value is no attribute.
template <typename Take> void ForEachAttribute(std::string_view tag, Take take)
{
    const auto isSpace = [&](std::size_t i) { return IsTrimSpace(tag[i]) || tag[i] == '/'; };
    std::size_t i = 1;
    while (i < tag.size() && !isSpace(i) && tag[i] != '>')
        ++i; // the tag's own name
    while (true) {
        while (i < tag.size() && isSpace(i))
            ++i;
        if (i >= tag.size() || tag[i] == '>')
            return;
        const std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(i) && tag[i] != '=' && tag[i] != '>')
            ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsTrimSpace(tag[i]))
            ++i;
        std::string_view value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsTrimSpace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const std::size_t end = std::min(tag.find(tag[i], i + 1), tag.size());
                value = tag.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < tag.size() && !IsTrimSpace(tag[i]) && tag[i] != '>')
                    ++i;
                value = tag.substr(valueStart, i - valueStart);
            }
        }
        take(name, value);
    }
}

} // namespace

std::string CharsetFromContentType(std::string_view contentType)
{
    // Each "charset" in turn, until one is followed by '=' (white space allowed around it).
    for (std::size_t at = 0; at + 7 <= contentType.size(); ++at) {
        if (!StartsWithNoCase(contentType.substr(at), "charset"))
            continue;
        std::string_view rest = contentType.substr(at + 7);
        while (!rest.empty() && IsTrimSpace(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '=')
            continue;
        rest = TrimView(rest.substr(1));
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            const std::size_t close = rest.find(rest.front(), 1);
            return close == npos ? std::string() : std::string(TrimView(rest.substr(1, close - 1)));
        }
        std::size_t end = 0;
        while (end < rest.size() && !IsTrimSpace(rest[end]) && rest[end] != ';')
            ++end;
        return std::string(rest.substr(0, end));
    }
    return {};
}

std::string CharsetFromByteOrderMark(std::string_view page)
{
    if (page.starts_with("\xEF\xBB\xBF"))
        return "UTF-8";
    if (page.starts_with("\xFF\xFE"))
        return "UTF-16LE";
    if (page.starts_with("\xFE\xFF"))
        return "UTF-16BE";
    return {};
}

std::string CharsetFromMetaTag(std::string_view tag)
{
    // The first of each attribute counts; a charset attribute beats the http-equiv form.
    std::optional<std::string_view> charset;
    std::optional<std::string_view> httpEquiv;
    std::optional<std::string_view> content;
    ForEachAttribute(tag, [&](std::string_view name, std::string_view value) {
        if (EqualNoCase(name, "charset") && !charset)
            charset = value;
        else if (EqualNoCase(name, "http-equiv") && !httpEquiv)
            httpEquiv = value;
        else if (EqualNoCase(name, "content") && !content)
            content = value;
    });
    std::string label;
    if (charset)
        label = TrimView(*charset);
    else if (httpEquiv && content && EqualNoCase(TrimView(*httpEquiv), "content-type"))
        label = CharsetFromContentType(*content);
    if (StartsWithNoCase(label, "utf-16"))
        return "UTF-8";
    return label;
}

bool IsUtf8(std::string_view bytes)
{
    // Qt's decoder checks the bytes, in pieces that end between characters so that each piece is
    // checked on its own, into one small buffer: a large page needs no copy of its size.
    std::array<QChar, 4096> buffer;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (!bytes.empty()) {
        std::size_t size = std::min(bytes.size(), buffer.size());
        // Back to the start of a character; a piece of nothing but continuation bytes is invalid
        // anyway and is checked as it is.
        while (size < bytes.size() && size > buffer.size() - 4 &&
               (static_cast<unsigned char>(bytes[size]) & 0xC0) == 0x80)
            --size;
        decoder.appendToBuffer(buffer.data(), QByteArrayView(bytes.data(), qsizetype(size)));
        if (decoder.hasError())
            return false;
        bytes.remove_prefix(size);
    }
    return true;
}
