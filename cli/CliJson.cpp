/*
 * Turns stored bytes into JSON string literals. AppendJsonString writes the quotes and chooses
 * between the bytes as they stand and their decoded form, AppendEscaped then escapes that text
 * byte by byte, and JsonString wraps the same path for callers that want a QString.
 */
#include "cli/CliJson.h"

#include "platform/DisplayText.h"

#include <algorithm>

namespace
{

void AppendEscaped(std::string& out, const char* text, size_t size)
{
    static constexpr char Hex[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += Hex[(c >> 4) & 0xF];
                out += Hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
}

} // namespace

void AppendJsonString(std::string& out, const std::string& bytes)
{
    out += '"';
    // ASCII and other valid UTF-8 is written as it stands; other bytes (and a leading byte-order
    // mark, which decoding drops) go through DisplayText.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || (!bytes.starts_with("\xEF\xBB\xBF") && IsValidUtf8(bytes))) {
        AppendEscaped(out, bytes.data(), bytes.size());
    } else {
        const QByteArray utf8 = DisplayText(bytes).toUtf8();
        AppendEscaped(out, utf8.constData(), size_t(utf8.size()));
    }
    out += '"';
}

QString JsonString(const std::string& bytes)
{
    std::string out;
    AppendJsonString(out, bytes);
    return QString::fromStdString(out);
}
