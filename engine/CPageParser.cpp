#include "engine/CPageParser.h"

#include "engine/URLText.h"

namespace
{

constexpr auto npos = std::string::npos;

char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EndsWithCloseTagStart(const std::string& text)
{
    const std::size_t n = text.size();
    return n >= 2 && text[n - 2] == '<' && text[n - 1] == '/';
}

void SkipSpace(std::string_view& text)
{
    while (!text.empty() && IsTrimSpace(text.front()))
        text.remove_prefix(1);
}

// Calls take(element) for every element that runs from an `open` through the next `close`, with no
// `next` (the start of another element) before that `close`; the scan goes on from that `next`.
// The position of `close` is searched for again only once the scan has passed it, so a page with
// one "</a>" after 100,000 "<a " is searched once, not 100,000 times.
template <typename Take>
void ForEachElement(const std::string& text, std::string_view open, std::string_view next, std::string_view close,
                    Take take)
{
    std::size_t end = npos;
    bool endKnown = false;
    for (std::size_t b = text.find(open); b != npos;) {
        if (!endKnown || (end != npos && end < b)) {
            end = text.find(close, b);
            endKnown = true;
        }
        const std::size_t e = text.find(next, b + 1);
        if (end == npos)
            return;
        if (e == npos || end < e)
            take(std::string_view(text.data() + b, end + close.size() - b));
        b = e;
    }
}

} // namespace

void CPageParser::Configure(const std::string& includeText, const std::string& skipText, const std::string& excludeText,
                            int32_t extractionMask)
{
    m_configuration = {LowerCase(includeText), LowerCase(skipText), LowerCase(excludeText), extractionMask};
    m_filter.Configure(m_configuration.IncludeText, m_configuration.SkipText, m_configuration.ExcludeText);
}

int CPageParser::Parse(std::string_view page, CPageResult& result, const std::string& baseURL)
{
    // The page is a C string to the parser: a zero byte ends it.
    page = page.substr(0, page.find('\0'));
    m_pResult = &result;
    Normalise(page);

    const int32_t mask = m_configuration.ExtractionMask;
    if (mask & (MaskAll | MaskLinks)) {
        result.Links.clear();
        ExtractLinks(LinkBase(baseURL));
    }
    if (mask & (MaskAll | MaskTitle)) {
        result.Title.clear();
        ExtractTitle();
    }
    if (mask & (MaskAll | MaskMeta)) {
        result.Keywords.clear();
        result.Description.clear();
        ExtractMeta();
    }
    m_pResult = nullptr;
    return 0;
}

// Lower-cases the tags and normalises white space in one pass. Neither step adds or removes the
// characters the other one looks at ('<', '>', quotes; white space), so doing both per character
// gives the same text as doing them one after the other. The white-space result equals repeating
// "\r"/"\n"/"\t" -> " ", "  " -> " ", " >" -> ">" and "</ " -> "</" until none applies: every run
// of white space becomes one space, which is dropped before a '>' and right after "</".
void CPageParser::Normalise(std::string_view page)
{
    std::string& out = m_strPage;
    out.clear();
    out.reserve(page.size());
    bool inTag = false;
    bool inQuotes = false;
    for (char c : page) {
        if (!inTag) {
            if (c == '<') {
                inTag = true;
                inQuotes = false;
            }
        } else if (c == '>') {
            // A '>' ends the tag even inside a quoted value.
            inTag = false;
            inQuotes = false;
        } else if (c == '"' || c == '\'') {
            inQuotes = !inQuotes; // one flag for both kinds of quote
        } else if (!inQuotes) {
            c = LowerChar(c);
        }

        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
        if (c == ' ') {
            if ((!out.empty() && out.back() == ' ') || EndsWithCloseTagStart(out))
                continue;
        } else if (c == '>' && !out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        out.push_back(c);
    }
}

std::string CPageParser::LinkBase(const std::string& pageURL) const
{
    // The first <base> with an address replaces the page's own address as the base of its links.
    std::optional<std::string> base;
    ForEachElement(m_strPage, "<base ", "<base", ">", [&](std::string_view tag) {
        if (!base)
            base = BaseHref(tag);
    });
    return base ? ResolveURL(*base, pageURL) : pageURL;
}

std::optional<std::string> CPageParser::BaseHref(std::string_view tag)
{
    std::optional<std::string> href = GetAttribute(tag, "href");
    if (!href)
        return std::nullopt;
    DecodeEscapes(*href);
    std::string address = Trim(std::move(*href));
    if (address.empty())
        return std::nullopt;
    return address;
}

void CPageParser::ExtractLinks(const std::string& baseURL)
{
    // Any tag whose name begins with "a" (abbr, address) counts as the next anchor.
    ForEachElement(m_strPage, "<a ", "<a", "</a>", [&](std::string_view anchor) {
        if (std::optional<CPageLink> link = ExtractLink(anchor, baseURL))
            m_pResult->Links.push_back(std::move(*link));
    });
}

std::optional<CPageLink> CPageParser::ExtractLink(std::string_view anchor, const std::string& baseURL) const
{
    std::optional<std::string> href = GetAttribute(anchor, "href");
    if (!href)
        return std::nullopt;
    std::string address = std::move(*href);
    DecodeEscapes(address);
    // Pull the target out of javascript:open('http://...') or a redirector's ...?u=http://...
    const std::size_t http = address.rfind("http");
    if (http != npos && http > 0) {
        address.erase(0, http);
        const std::size_t tail = address.find_first_of(" \"'");
        if (tail != npos)
            address.erase(tail);
    }
    address = Trim(std::move(address));
    if (address.empty())
        return std::nullopt;
    address = ResolveURL(address, baseURL);
    if (!AcceptLink(address))
        return std::nullopt;

    std::string text(anchor);
    StripTags(text);
    DecodeEscapes(text);
    return CPageLink{Trim(std::move(text)), std::move(address)};
}

std::optional<std::string> CPageParser::GetAttribute(std::string_view tag, std::string_view name)
{
    const std::size_t close = tag.find('>');
    if (close != npos)
        tag = tag.substr(0, close + 1);
    // A plain substring search: "href" also matches inside data-href or a quoted value.
    const std::size_t found = tag.find(name);
    if (found == npos)
        return std::nullopt;
    std::string_view rest = tag.substr(found + name.size());
    SkipSpace(rest);
    if (rest.empty() || rest.front() != '=')
        return std::nullopt;
    rest.remove_prefix(1);
    SkipSpace(rest);
    if (rest.empty())
        return std::nullopt;
    std::string_view delimiters = " ,>";
    if (rest.front() == '"' || rest.front() == '\'') {
        delimiters = rest.substr(0, 1);
        rest.remove_prefix(1);
    }
    const std::size_t end = rest.find_first_of(delimiters);
    if (end == npos)
        return std::nullopt;
    return std::string(rest.substr(0, end));
}

void CPageParser::ExtractTitle()
{
    const std::size_t t = m_strPage.find("<title>");
    if (t == npos)
        return;
    const std::size_t e = m_strPage.find("</title>", t);
    if (e == npos)
        return;
    std::string title = m_strPage.substr(t, e + 8 - t);
    StripTags(title);
    DecodeEscapes(title);
    m_pResult->Title = std::move(title); // not trimmed: a single space may lead or trail
}

void CPageParser::ExtractMeta()
{
    std::string keywords;
    std::string description;
    // The first tag with a non-empty content wins each field.
    const auto take = [](std::string_view tag, const char* wanted, std::string& field, std::string& out) {
        if (!field.empty())
            return;
        const std::optional<std::string> name = GetAttribute(tag, "name");
        if (!name || *name != wanted)
            return;
        std::optional<std::string> content = GetAttribute(tag, "content");
        if (!content)
            return;
        field = std::move(*content);
        DecodeEscapes(field);
        out = field;
    };

    ForEachElement(m_strPage, "<meta ", "<meta", ">", [&](std::string_view tag) {
        take(tag, "keywords", keywords, m_pResult->Keywords);
        take(tag, "description", description, m_pResult->Description);
    });
}
