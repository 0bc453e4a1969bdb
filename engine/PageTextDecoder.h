#pragma once

#include "engine/CharacterReferences.h"

#include <QStringDecoder>

#include <string>
#include <string_view>

// Turns the bytes of a page's texts (title, link texts, meta fields) into UTF-8, read in the page's
// charset, with their character references decoded. Only those texts are decoded, not the page.
// Bytes that the charset does not allow become U+FFFD, so what comes out is always valid UTF-8.
class PageTextDecoder
{
public:
    PageTextDecoder();
    // A copy reads the same charset with a decoder of its own.
    PageTextDecoder(const PageTextDecoder& other);
    PageTextDecoder& operator=(const PageTextDecoder& other);

    // Reads texts in the charset with this label from now on (letter case and white space around
    // it do not matter). Labels of Latin-1 and ASCII mean windows-1252, as in browsers: pages that
    // say so use its quotes and dashes at 0x80 to 0x9F. False, and the charset stays, when no
    // decoder knows the label.
    bool SetCharset(std::string_view label);
    // The charset's name as its decoder gives it ("UTF-8", "windows-1252", "Shift_JIS").
    const std::string& Charset() const { return m_charset; }

    void Decode(std::string& text, ReferencePlace place);

    // Removes the white space and the no-break spaces (U+00A0, "&nbsp;") at both ends of a decoded
    // text: a link written "Next&nbsp;" reads "Next".
    static void Trim(std::string& text);

private:
    bool Use(const std::string& name);

    std::string m_label;   // the label last set, lower-cased
    std::string m_charset; // the decoder's name
    bool m_utf8 = true;
    bool m_asciiAsIs = true; // ASCII bytes stand for themselves in the charset
    QStringDecoder m_decoder;
};
