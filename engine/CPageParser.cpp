#include "engine/CPageParser.h"

#include "engine/PageCharset.h"
#include "engine/TextSearch.h"
#include "platform/LogCategories.h"
#include "records/URLText.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr auto npos = std::string::npos;

char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The characters that change the state of the normalisation or are white space it rewrites.
constexpr std::array<bool, 256> SpecialChars = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'\0', '<', '>', '"', '\'', '\r', '\n', '\t', ' '})
        special[c] = true;
    return special;
}();

bool IsSpecial(char c)
{
    return SpecialChars[static_cast<unsigned char>(c)];
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// A space that the normalisation keeps as it stands: not the first character, and not after a
// space or after the '/' that may end "</". A '>' after it takes it back.
bool PlainSpace(char c, const char* out, const char* begin)
{
    return c == ' ' && out != begin && out[-1] != ' ' && out[-1] != '/';
}

#if defined(__SSE2__)
// Copies, 16 at a time, the characters the loop below would copy one by one (ordinary characters
// and spaces PlainSpace keeps), lower-cased when asked, up to the first one it must look at, and
// returns how many it copied.
std::size_t CopyPlainBlocks(const char* p, const char* end, char* o, const char* begin, bool lower)
{
    const char* const start = p;
    const auto eq = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    // The output is never longer than the input read so far, so a whole block fits where it goes;
    // what follows the first character to look at is written again later.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i other =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(eq(v, '\0'), eq(v, '<')), _mm_or_si128(eq(v, '>'), eq(v, '"'))),
                         _mm_or_si128(_mm_or_si128(eq(v, '\''), eq(v, '\r')), _mm_or_si128(eq(v, '\n'), eq(v, '\t'))));
        const unsigned spaces = unsigned(_mm_movemask_epi8(eq(v, ' ')));
        const unsigned slashes = unsigned(_mm_movemask_epi8(eq(v, '/')));
        // A space is kept as it stands unless the character before it is a space or a '/'.
        char* const to = o + (p - start);
        const unsigned first = (to == begin || to[-1] == ' ' || to[-1] == '/') ? 1u : 0u;
        const unsigned stop = unsigned(_mm_movemask_epi8(other)) | (spaces & (((spaces | slashes) << 1) | first));
        __m128i out = v;
        if (lower) {
            // 'A'..'Z' moved to the bottom of the signed range; 0x20 set in those.
            const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(char(0x80 - 'A')));
            const __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(char(0x80 + 26)));
            out = _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), out);
        if (stop != 0) {
            p += __builtin_ctz(stop);
            break;
        }
        p += 16;
    }
    return std::size_t(p - start);
}
#else
std::size_t CopyPlainBlocks(const char*, const char*, char*, const char*, bool)
{
    return 0;
}
#endif

// Removes leading and trailing white space without giving up the string's buffer.
void TrimInPlace(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsTrimSpace(text[end - 1]))
        --end;
    std::size_t first = 0;
    while (first < end && IsTrimSpace(text[first]))
        ++first;
    text.resize(end);
    text.erase(0, first);
}

// Where the last "http://" or "https://" (in any letter case) stands after the start of the href,
// or npos. Only a whole scheme and "//" count: "http" inside a name ("http.client", "#http-client",
// "httpd.apache.org") is part of the address as written.
std::size_t EmbeddedAddressStart(std::string_view href)
{
    const auto schemeAt = [&](std::size_t at, std::string_view scheme) {
        return at >= scheme.size() && StartsWithNoCase(href.substr(at - scheme.size()), scheme);
    };
    for (std::size_t colon = href.rfind("://"); colon != npos && colon > 0; colon = href.rfind("://", colon - 1)) {
        if (schemeAt(colon, "https"))
            return colon > 5 ? colon - 5 : npos;
        if (schemeAt(colon, "http"))
            return colon > 4 ? colon - 4 : npos;
    }
    return npos;
}

void SkipSpace(std::string_view& text)
{
    while (!text.empty() && IsTrimSpace(text.front()))
        text.remove_prefix(1);
}

// Finds a text that starts with '<' in the normalised page by looking only where the page has a
// '<': Normalise sets one bit per byte of the page where it wrote one, so a search skips 64 bytes
// without a '<' at a time, and the marks take an eighth of the page whatever it holds. Each search
// goes on from where the last one stopped, so the positions searched from must never go back.
class TagFinder
{
public:
    TagFinder(std::string_view text, const std::vector<std::uint64_t>& starts, std::string_view what)
        : m_text(text), m_starts(starts), m_what(what), m_bits(starts.empty() ? 0 : starts.front())
    {
    }

    std::size_t operator()(std::size_t from)
    {
        if (m_done)
            return npos;
        if (from > m_at) {
            // Jump to from: the bits of its word at and after it.
            m_word = from / 64;
            if (m_word >= m_starts.size())
                return Finish();
            m_bits = m_starts[m_word] & (~std::uint64_t(0) << (from % 64));
        }
        for (;;) {
            while (m_bits == 0) {
                if (++m_word >= m_starts.size())
                    return Finish();
                m_bits = m_starts[m_word];
            }
            m_at = m_word * 64 + std::size_t(__builtin_ctzll(m_bits));
            // The character after '<' decides most tags at once.
            if (m_at + m_what.size() <= m_text.size() && m_text[m_at + 1] == m_what[1] &&
                m_text.compare(m_at, m_what.size(), m_what) == 0)
                return m_at;
            m_bits &= m_bits - 1;
        }
    }

private:
    std::size_t Finish()
    {
        m_done = true;
        return npos;
    }

    std::string_view m_text;
    const std::vector<std::uint64_t>& m_starts;
    std::string_view m_what;
    std::size_t m_at = 0;   // the last '<' looked at
    std::size_t m_word = 0; // the word of the marks that holds it
    std::uint64_t m_bits = 0;
    bool m_done = false;
};

// Calls take(element) for every element that runs from an `open` through the next `close`, with no
// `next` (the start of another element) before that `close`; the scan goes on from that `next`.
// Each finder gives the first position of its text at or after the one asked for. The position of
// `close` is searched for again only once the scan has passed it, so a page with one "</a>" after
// 100,000 "<a " is searched once, not 100,000 times.
template <typename FindOpen, typename FindNext, typename FindClose, typename Take>
void ForEachElement(std::string_view text, FindOpen findOpen, FindNext findNext, FindClose findClose,
                    std::size_t closeSize, Take take)
{
    std::size_t end = npos;
    bool endKnown = false;
    for (std::size_t b = findOpen(0); b != npos;) {
        if (!endKnown || (end != npos && end < b)) {
            end = findClose(b);
            endKnown = true;
        }
        const std::size_t e = findNext(b + 1);
        if (end == npos)
            return;
        if (e == npos || end < e)
            take(text.substr(b, end + closeSize - b));
        b = e;
    }
}

} // namespace

void CPageParser::Configure(const std::string& includeText, const std::string& skipText, const std::string& excludeText,
                            int32_t extractionMask, bool httpsPages)
{
    Configure(MakeConfiguration(includeText, skipText, excludeText, extractionMask, httpsPages));
}

void CPageParser::Configure(Configuration configuration)
{
    // Building the filter of a long list takes a noticeable time, and every crawl start configures
    // the parser again: unchanged lists keep the filter they have.
    std::shared_ptr<const CDownloadFilter> filter = HasFilterFor(configuration) ? m_filter : BuildFilter(configuration);
    Configure(std::move(configuration), std::move(filter));
}

CPageParser::Configuration CPageParser::MakeConfiguration(std::string includeText, std::string skipText,
                                                          std::string excludeText, int32_t extractionMask,
                                                          bool httpsPages)
{
    return {LowerCase(std::move(includeText)), LowerCase(std::move(skipText)), LowerCase(std::move(excludeText)),
            extractionMask, httpsPages};
}

std::shared_ptr<const CDownloadFilter> CPageParser::BuildFilter(const Configuration& configuration)
{
    auto filter = std::make_shared<CDownloadFilter>();
    filter->Configure(configuration.IncludeText, configuration.SkipText, configuration.ExcludeText,
                      configuration.HttpsPages);
    return filter;
}

void CPageParser::Configure(Configuration configuration, std::shared_ptr<const CDownloadFilter> filter)
{
    // A new filter: copies made before go on with theirs.
    m_configuration = std::move(configuration);
    m_filter = std::move(filter);
}

bool CPageParser::SameLists(const Configuration& a, const Configuration& b)
{
    return a.IncludeText == b.IncludeText && a.SkipText == b.SkipText && a.ExcludeText == b.ExcludeText &&
           a.HttpsPages == b.HttpsPages;
}

int CPageParser::Parse(std::string_view page, CPageResult& result, const std::string& baseURL,
                       std::string_view contentType)
{
    m_pResult = &result;
    // The page is a C string to the parser: a zero byte ends it.
    Normalise(page);

    const int32_t mask = m_configuration.ExtractionMask;
    if (mask & (MaskAll | MaskLinks | MaskTitle | MaskMeta))
        ChooseCharset(contentType);
    if (mask & (MaskAll | MaskLinks | MaskResources)) {
        const std::string base = LinkBase(baseURL);
        if (mask & (MaskAll | MaskLinks)) {
            result.Links.clear();
            ExtractLinks(base);
        }
        if (mask & MaskResources) {
            result.Resources.clear();
            ExtractResources(base);
        }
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

// Lower-cases the tags and normalises white space in one pass, which also ends the page at its
// first zero byte. Neither step adds or removes the characters the other one looks at ('<', '>',
// quotes; white space), so doing both per character gives the same text as doing them one after
// the other. The white-space result equals repeating "\r"/"\n"/"\t" -> " ", "  " -> " ",
// " >" -> ">" and "</ " -> "</" until none applies: every run of white space becomes one space,
// which is dropped before a '>' and right after "</".
void CPageParser::Normalise(std::string_view page)
{
    // Written through a pointer into a buffer of the page's size: the text only ever shrinks, and
    // a character once written is only ever taken back when it is a space.
    std::string& out = m_strPage;
    out.resize(page.size());
    m_tagStarts.assign((page.size() + 63) / 64, 0);
    char* const begin = out.data();
    char* o = begin;
    bool inTag = false;
    bool inQuotes = false;
    bool lower = false; // in a tag and outside quotes
    for (const char *p = page.data(), *end = p + page.size();; ++p) {
        // Runs of ordinary characters and single spaces are copied as they stand, or lower-cased
        // inside a tag; everything else, and a space after a space or a '/', takes the long way.
        if (p != end && !IsSpecial(*p)) {
            const std::size_t run = CopyPlainBlocks(p, end, o, begin, lower);
            p += run;
            o += run;
        }
        if (lower) {
            for (; p != end && (!IsSpecial(*p) || PlainSpace(*p, o, begin)); ++p)
                *o++ = LowerChar(*p);
        } else {
            for (; p != end && (!IsSpecial(*p) || PlainSpace(*p, o, begin)); ++p)
                *o++ = *p;
        }
        if (p == end)
            break;
        char c = *p;
        if (c == '\0')
            break;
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
        }
        lower = inTag && !inQuotes;

        if (IsWhite(c)) {
            // The rest of a run of white space is dropped whatever its first character did, and
            // changes no flag: skip it at once.
            while (p + 1 != end && IsWhite(p[1]))
                ++p;
            if (o != begin && (o[-1] == ' ' || (o - begin >= 2 && o[-2] == '<' && o[-1] == '/')))
                continue;
            c = ' ';
        } else if (c == '>' && o != begin && o[-1] == ' ') {
            --o;
        } else if (c == '<') {
            const std::size_t at = std::size_t(o - begin);
            m_tagStarts[at / 64] |= std::uint64_t(1) << (at % 64);
        }
        *o++ = c;
    }
    out.resize(std::size_t(o - begin));
}

template <typename Take> void CPageParser::ForEachMetaTag(Take take) const
{
    // Found again by each caller rather than kept: a page of short <meta> tags would need twice
    // its size to keep their places.
    const auto findClose = [&](std::size_t from) { return m_strPage.find('>', from); };
    ForEachElement(m_strPage, TagFinder(m_strPage, m_tagStarts, "<meta "), TagFinder(m_strPage, m_tagStarts, "<meta"),
                   findClose, 1, take);
}

void CPageParser::ChooseCharset(std::string_view contentType)
{
    // The first place that names a charset some decoder knows.
    if (m_textDecoder.SetCharset(CharsetFromContentType(contentType)) ||
        m_textDecoder.SetCharset(CharsetFromByteOrderMark(m_strPage)))
        return;
    bool named = false;
    ForEachMetaTag([&](std::string_view tag) { named = named || m_textDecoder.SetCharset(CharsetFromMetaTag(tag)); });
    // Otherwise a page that is not valid UTF-8 is most likely in the charset of older Western
    // pages, in which every byte is some character.
    if (!named)
        m_textDecoder.SetCharset(IsUtf8(m_strPage) ? "UTF-8" : "windows-1252");
}

std::string CPageParser::LinkBase(const std::string& pageURL) const
{
    // The first <base> with an address replaces the page's own address as the base of its links.
    std::optional<std::string> base;
    const auto findClose = [&](std::size_t from) { return m_strPage.find('>', from); };
    ForEachElement(m_strPage, TagFinder(m_strPage, m_tagStarts, "<base "), TagFinder(m_strPage, m_tagStarts, "<base"),
                   findClose, 1, [&](std::string_view tag) {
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
    ForEachElement(m_strPage, TagFinder(m_strPage, m_tagStarts, "<a "), TagFinder(m_strPage, m_tagStarts, "<a"),
                   TagFinder(m_strPage, m_tagStarts, "</a>"), 4, [&](std::string_view anchor) {
                       if (std::optional<CPageLink> link = ExtractLink(anchor, baseURL))
                           m_pResult->Links.push_back(std::move(*link));
                   });
}

std::optional<CPageLink> CPageParser::ExtractLink(std::string_view anchor, const std::string& baseURL)
{
    const std::optional<std::string_view> href = FindAttribute(anchor, "href");
    if (!href)
        return std::nullopt;
    // The working strings keep their buffers from link to link; only the link itself is new.
    std::string& address = m_address;
    address.assign(*href);
    DecodeEscapes(address);
    // Pull the target out of javascript:open('http://...') or a redirector's ...?u=http://...
    const std::size_t http = EmbeddedAddressStart(address);
    if (http != npos) {
        address.erase(0, http);
        const std::size_t tail = FindFirstOf(address, " \"'");
        if (tail != npos)
            address.erase(tail);
    }
    TrimInPlace(address);
    if (address.empty())
        return std::nullopt;
    std::string url = ResolveURL(address, baseURL);
    if (!AcceptLink(url)) {
        qCDebug(lcFilter, "dropped %s: download filter, %s", qUtf8Printable(DecisionLog::SafeURL(url)),
                ExplainLink(url).Reason().c_str());
        return std::nullopt;
    }

    std::string& text = m_text;
    text.assign(anchor);
    StripTags(text);
    m_textDecoder.Decode(text, ReferencePlace::Text);
    PageTextDecoder::Trim(text);
    return CPageLink{text, std::move(url)};
}

void CPageParser::ExtractResources(const std::string& baseURL)
{
    // One pass per kind of tag, each a tag up to its '>': linear like the anchors' pass.
    struct Kind {
        std::string_view open;
        std::string_view next;
        std::string_view attribute;
    };
    static constexpr Kind Kinds[] = {
        {"<img ", "<img", "src"}, {"<script ", "<script", "src"}, {"<link ", "<link", "href"}};
    const auto findClose = [&](std::size_t from) { return m_strPage.find('>', from); };
    for (const Kind& kind : Kinds) {
        ForEachElement(m_strPage, TagFinder(m_strPage, m_tagStarts, kind.open),
                       TagFinder(m_strPage, m_tagStarts, kind.next), findClose, 1, [&](std::string_view tag) {
                           if (std::optional<std::string> url = ResourceAddress(tag, kind.attribute, baseURL))
                               m_pResult->Resources.push_back(std::move(*url));
                       });
    }
}

std::optional<std::string> CPageParser::ResourceAddress(std::string_view tag, std::string_view attribute,
                                                        const std::string& baseURL)
{
    // The attribute's name with the space before it, so that "src" is not found in "data-src".
    char name[8] = " ";
    attribute.copy(name + 1, attribute.size());
    const std::optional<std::string_view> value = FindAttribute(tag, std::string_view(name, attribute.size() + 1));
    if (!value)
        return std::nullopt;
    std::string& address = m_address;
    address.assign(*value);
    DecodeEscapes(address);
    TrimInPlace(address);
    if (address.empty())
        return std::nullopt;
    std::string url = ResolveURL(address, baseURL);
    if (!m_filter->AcceptResource(url)) {
        qCDebug(lcFilter, "dropped resource %s: download filter, %s", qUtf8Printable(DecisionLog::SafeURL(url)),
                ExplainLink(url).Reason().c_str());
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> CPageParser::GetAttribute(std::string_view tag, std::string_view name)
{
    const std::optional<std::string_view> value = FindAttribute(tag, name);
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string_view> CPageParser::FindAttribute(std::string_view tag, std::string_view name)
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
    const std::size_t end = FindFirstOf(rest, delimiters);
    if (end == npos)
        return std::nullopt;
    return rest.substr(0, end);
}

void CPageParser::ExtractTitle()
{
    TagFinder findTitle(m_strPage, m_tagStarts, "<title>");
    const std::size_t t = findTitle(0);
    if (t == npos)
        return;
    const std::size_t e = TagFinder(m_strPage, m_tagStarts, "</title>")(t);
    if (e == npos)
        return;
    std::string title = m_strPage.substr(t, e + 8 - t);
    StripTags(title);
    m_textDecoder.Decode(title, ReferencePlace::Text);
    m_pResult->Title = std::move(title); // not trimmed: a single space may lead or trail
}

void CPageParser::ExtractMeta()
{
    std::string keywords;
    std::string description;
    // The first tag with a non-empty content wins each field.
    const auto take = [this](std::string_view tag, const char* wanted, std::string& field, std::string& out) {
        if (!field.empty())
            return;
        const std::optional<std::string_view> name = FindAttribute(tag, "name");
        if (!name || *name != wanted)
            return;
        const std::optional<std::string_view> content = FindAttribute(tag, "content");
        if (!content)
            return;
        field = *content;
        m_textDecoder.Decode(field, ReferencePlace::Attribute);
        out = field;
    };

    ForEachMetaTag([&](std::string_view tag) {
        take(tag, "keywords", keywords, m_pResult->Keywords);
        take(tag, "description", description, m_pResult->Description);
    });
}
