/*
 * Counts and cuts texts in characters by counting the bytes that start a UTF-8 character. Text
 * that is not valid UTF-8 is measured in bytes instead, and counting and cutting make the same
 * choice, so a text cut to a limit also passes the check against it.
 */
#include "records/RecordText.h"

#include "platform/DisplayText.h"

namespace
{

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

size_t CharacterCount(const std::string& text)
{
    if (!IsValidUtf8(text))
        return text.size();
    size_t count = 0;
    for (char c : text)
        count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

std::string FirstCharacters(std::string text, size_t maxChars)
{
    // Fewer bytes than the limit means fewer characters too.
    if (text.size() <= maxChars)
        return text;
    if (!IsValidUtf8(text)) {
        text.resize(maxChars);
        return text;
    }
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i]))
            continue;
        // The cut waits for the next character's first byte, so the last one kept is whole: "añb"
        // cut to 2 stops at byte 3 and leaves "añ".
        if (characters == maxChars) {
            text.resize(i);
            return text;
        }
        ++characters;
    }
    return text;
}

std::string CutRecordText(std::string text)
{
    return FirstCharacters(std::move(text), MaxRecordText);
}

bool FitsRecordText(std::string_view text)
{
    // A character takes at least a byte: short texts need no count.
    return text.size() <= MaxRecordText || CharacterCount(std::string(text)) <= MaxRecordText;
}

std::string LineBreaksToSpaces(const std::string& text)
{
    if (text.find_first_of("\r\n") == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += ' ';
        } else {
            result += c;
        }
    }
    return result;
}
