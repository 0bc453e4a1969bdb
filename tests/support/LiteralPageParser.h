/*
 * Turns a page's raw text into the links, title, keywords and description of a CPageResult. Parse
 * is the entry: it normalises the page first, so that plain searches for "<a " or "</title>" need
 * only one spelling, then picks one PageTextDecoder that serves the link texts, the title and the
 * meta fields. Attribute reads single values out of a tag, and Link turns one whole anchor into a
 * CPageLink if the filter accepts its address.
 */
#pragma once

// A slow, word-for-word reading of the page parsing rules: every replacement repeated until it no
// longer applies, every position searched for afresh. The fast parser must give the same results;
// the tests and the fuzz target compare the two on small pages.

#include "engine/CDownloadFilter.h"
#include "engine/CPageResult.h"
#include "engine/PageCharset.h"
#include "engine/PageTextDecoder.h"
#include "platform/DisplayText.h"
#include "records/URLText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace literal
{

// Lower-cases tag names and unquoted attribute text, then tidies white space; quoted values and
// page text keep their case. Either quote sign flips inQuotes, and '>' ends the tag even inside
// quotes, so an unclosed quote cannot reach into the next tag.
inline std::string Normalise(std::string p)
{
    bool inTag = false;
    bool inQuotes = false;
    for (char& c : p) {
        if (!inTag) {
            if (c == '<') {
                inTag = true;
                inQuotes = false;
            }
        } else if (c == '>') {
            inTag = false;
            inQuotes = false;
        } else if (c == '"' || c == '\'') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    // The order matters: line breaks and tabs must be spaces before runs shrink to one space, and
    // only then can the space before '>' go. "<A HREF=x\r\n>" becomes "<a href=x  >", then "<a
    // href=x >", then "<a href=x>".
    const char* steps[][2] = {{"\r", " "}, {"\n", " "}, {"\t", " "}, {"  ", " "}, {" >", ">"}, {"</ ", "</"}};
    for (const auto& step : steps) {
        while (p.find(step[0]) != std::string::npos)
            ReplaceAll(p, step[0], step[1]);
    }
    return p;
}

// Gives the value after the first n in the tag t, or nullopt when no '=' or no closing delimiter
// follows; an empty quoted value gives "". For "<a href = 'p.html'>" the rest after "href" trims
// to "= 'p.html'>", then to "'p.html'>", and the quote as delimiter leaves p.html.
inline std::optional<std::string> Attribute(std::string t, const std::string& n)
{
    if (t.find('>') != std::string::npos)
        t.erase(t.find('>') + 1);
    const std::size_t f = t.find(n);
    if (f == std::string::npos)
        return std::nullopt;
    t = TrimLeft(t.substr(f + n.size()));
    if (t.empty() || t[0] != '=')
        return std::nullopt;
    t = TrimLeft(t.substr(1));
    if (t.empty())
        return std::nullopt;
    // An unquoted value ends at a space, comma or '>', a quoted one only at the same quote sign.
    // Since t was cut after its first '>', href="a>b" has no closing quote left and gives nullopt.
    std::string delimiters = " ,>";
    if (t[0] == '"' || t[0] == '\'') {
        delimiters = t.substr(0, 1);
        t.erase(0, 1);
    }
    const std::size_t end = t.find_first_of(delimiters);
    if (end == std::string::npos)
        return std::nullopt;
    return t.substr(0, end);
}

// The charset the page's texts are read in: the first of the header's, a byte-order mark's and the
// first "<meta " tag's (up to its '>', with no "<meta" before that) that a decoder knows; else
// UTF-8 for a valid UTF-8 page, else windows-1252.
inline PageTextDecoder TextDecoder(const std::string& p, const std::string& contentType)
{
    PageTextDecoder decoder;
    if (decoder.SetCharset(CharsetFromContentType(contentType)) || decoder.SetCharset(CharsetFromByteOrderMark(p)))
        return decoder;
    // Only the first search asks for the space; later rounds start at whatever begins with
    // "<meta".
    for (std::size_t m = p.find("<meta "); m != std::string::npos;) {
        const std::size_t g = p.find('>', m);
        const std::size_t n = p.find("<meta", m + 1);
        if (g == std::string::npos)
            break;
        if ((g < n || n == std::string::npos) && decoder.SetCharset(CharsetFromMetaTag(p.substr(m, g + 1 - m))))
            return decoder;
        m = n;
    }
    decoder.SetCharset(IsValidUtf8(p) ? "UTF-8" : "windows-1252");
    return decoder;
}

inline std::optional<CPageLink> Link(const std::string& a, const std::string& base, const CDownloadFilter& filter,
                                     PageTextDecoder& decoder)
{
    std::string text = a;
    StripTags(text);
    decoder.Decode(text, ReferencePlace::Text);
    // White space and no-break spaces off both ends, one character at a time.
    for (bool trimmed = true; trimmed;) {
        const std::string before = text;
        text = Trim(text);
        while (text.starts_with("\xC2\xA0"))
            text.erase(0, 2);
        while (text.ends_with("\xC2\xA0"))
            text.erase(text.size() - 2);
        trimmed = text != before;
    }
    std::optional<std::string> href = Attribute(a, "href");
    if (!href)
        return std::nullopt;
    std::string address = *href;
    DecodeEscapes(address);
    // The last "http://" or "https://", in any case, after the first character.
    const std::string lower = LowerCase(address);
    const std::size_t http = lower.rfind("http://");
    const std::size_t https = lower.rfind("https://");
    // npos is the largest size_t, so std::max may decide only when both were found.
    const std::size_t p = http == std::string::npos ? https : https == std::string::npos ? http : std::max(http, https);
    if (p != std::string::npos && p > 0) {
        address.erase(0, p);
        const std::size_t cut = address.find_first_of(" \"'");
        if (cut != std::string::npos)
            address.erase(cut);
    }
    address = Trim(address);
    if (address.empty())
        return std::nullopt;
    // Resolved before the filter sees it, so that its rules judge the full address and not the
    // relative form.
    address = ResolveURL(address, base);
    if (!filter.AcceptLink(address))
        return std::nullopt;
    return CPageLink{text, address};
}

inline void Parse(const std::string& page, CPageResult& r, const std::string& base, const CDownloadFilter& filter,
                  int32_t mask, const std::string& contentType = "")
{
    const std::string p = Normalise(page.substr(0, page.find('\0')));
    PageTextDecoder decoder = TextDecoder(p, contentType);
    constexpr auto npos = std::string::npos;
    // Bit 1 asks for everything; 2 adds the links, 16 the title and 32 the meta fields. A mask of
    // 18 thus reads links and title, and what is not asked for keeps its old value in r.
    if (mask & 3) {
        r.Links.clear();
        // The first "<base " tag, up to its '>' and with no "<base" before that, that gives an
        // address is the base of the links, resolved against the page's address.
        std::string linkBase = base;
        for (std::size_t b = p.find("<base "); b != npos; b = p.find("<base", b + 1)) {
            const std::size_t g = p.find('>', b);
            const std::size_t n = p.find("<base", b + 1);
            if (g == npos)
                break;
            if (g < n || n == npos) {
                if (auto href = Attribute(p.substr(b, g + 1 - b), "href")) {
                    DecodeEscapes(*href);
                    // An empty href does not settle the base; the search goes on to the next tag.
                    if (!Trim(*href).empty()) {
                        linkBase = ResolveURL(Trim(*href), base);
                        break;
                    }
                }
            }
        }
        for (std::size_t b = p.find("<a "); b != npos;) {
            const std::size_t d = p.find("</a>", b);
            const std::size_t e = p.find("<a", b + 1);
            if (d == npos)
                break;
            // An anchor counts only if it closes before the next "<a". In "<a href=x><a
            // href=y>t</a>" the first is passed over and only y gives a link.
            if (d < e || e == npos) {
                if (auto link = Link(p.substr(b, d + 4 - b), linkBase, filter, decoder))
                    r.Links.push_back(*link);
            }
            b = e;
        }
    }
    if (mask & 17) {
        r.Title = "";
        const std::size_t t = p.find("<title>");
        if (t != npos && p.find("</title>", t) != npos) {
            std::string title = p.substr(t, p.find("</title>", t) + 8 - t);
            StripTags(title);
            decoder.Decode(title, ReferencePlace::Text);
            r.Title = title;
        }
    }
    if (mask & 33) {
        r.Keywords = r.Description = "";
        std::string keywords;
        std::string description;
        for (std::size_t m = p.find("<meta "); m != npos;) {
            const std::size_t g = p.find('>', m);
            const std::size_t n = p.find("<meta", m + 1);
            if (g == npos)
                break;
            if (g < n || n == npos) {
                const std::string tag = p.substr(m, g + 1 - m);
                const auto name = Attribute(tag, "name");
                const auto content = Attribute(tag, "content");
                // The first non-empty keywords win, so an empty content leaves room for a later
                // tag. The name must match exactly, and quoted values kept their case in
                // Normalise: name="Keywords" is not taken, while the unquoted form is.
                if (keywords.empty() && name && *name == "keywords" && content) {
                    keywords = *content;
                    decoder.Decode(keywords, ReferencePlace::Attribute);
                    r.Keywords = keywords;
                }
                if (description.empty() && name && *name == "description" && content) {
                    description = *content;
                    decoder.Decode(description, ReferencePlace::Attribute);
                    r.Description = description;
                }
            }
            m = n;
        }
    }
}

} // namespace literal
