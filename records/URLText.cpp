/*
 * Cleans, resolves, compares and splits the text of URLs and page fragments, byte by byte.
 * Resolution runs as a pipeline: SplitReference cuts link and base into views, ResolveURL takes
 * each part from one or the other, MergePaths and RemoveDotSegments build the path, and the parts
 * are joined again. The comparisons that ignore case and the hash share LowerChar, so texts that
 * compare equal also hash alike. AppendDelimitedViews does the splitting with views into the
 * caller's text, and SplitDelimited copies those into strings. Nothing is kept between calls, so
 * they may come in any order.
 */
#include "records/URLText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace
{

constexpr auto npos = std::string::npos;

// Positions as signed numbers, -1 for "not found", so that the resolution rules read as written.
long Pos(std::size_t p)
{
    return p == npos ? -1 : long(p);
}

// Bytes of 128 and above fall outside the range whether char is signed or not, so UTF-8 sequences
// pass unchanged and no locale has a say.
char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int ReplaceAll(std::string& text, const std::string& what, const std::string& by)
{
    // An empty pattern would match at every position without moving from forward, and the loop
    // would not end.
    if (what.empty())
        return 0;
    std::size_t found = text.find(what);
    if (found == npos)
        return 0;
    // Built in a second string, so inserted text is not searched again: "aaa" with "aa" replaced
    // by "a" gives "aa" and a count of 1.
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    int count = 0;
    for (; found != npos; found = text.find(what, from)) {
        result.append(text, from, found - from);
        result += by;
        from = found + what.size();
        ++count;
    }
    result.append(text, from, npos);
    text = std::move(result);
    return count;
}

void DecodeEscapes(std::string& text)
{
    // The order matters: "&amp;lt;" becomes "<" because "&amp;" goes first.
    static const std::array<std::pair<const char*, const char*>, 11> steps{{
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"%3A", ":"},
        {"%3F", "?"},
        {"%2F", "/"},
        {"%22", "\""},
        {"%27", "'"},
        {"&nbsp;", " "},
        {"%40", "@"},
        {"%2E", "."},
    }};
    // Every escape in the table starts with '&' or '%', so text with neither needs no passes. An
    // entry starting with another character would need this test widened.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '&' || c == '%'; }))
        return;
    // Matching is byte for byte, so a lower-case "%3a" stays as it is.
    for (const auto& [what, by] : steps)
        ReplaceAll(text, what, by);
}

namespace
{

// The five parts of a reference (RFC 3986 appendix B), each with whether it is present: an empty
// query ("x?") is not the same as no query.
struct URLParts {
    // The parts are views into the text that was split, which must outlive them.
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the scheme the text starts with (a letter, then letters, digits, '+', '-' or '.',
// then ':'), or 0 when it does not start with one.
std::size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsAlpha(text[0]))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return i;
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

URLParts SplitReference(std::string_view text)
{
    URLParts parts;
    if (const std::size_t length = SchemeLength(text)) {
        parts.scheme = text.substr(0, length);
        parts.hasScheme = true;
        text.remove_prefix(length + 1);
    }
    // The fragment is cut before the query because a '?' after the '#' belongs to it: "a#b?c" has
    // fragment "b?c" and no query.
    if (const std::size_t hash = text.find('#'); hash != npos) {
        parts.fragment = text.substr(hash + 1);
        parts.hasFragment = true;
        text = text.substr(0, hash);
    }
    // The query is cut before the authority, so in "//h?x/y" the authority is "h" and the '/'
    // stays in the query "x/y".
    if (const std::size_t question = text.find('?'); question != npos) {
        parts.query = text.substr(question + 1);
        parts.hasQuery = true;
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        // npos is the largest size_t, so without a '/' the minimum is the whole rest and the path
        // is left empty.
        const std::size_t slash = std::min(text.find('/'), text.size());
        parts.authority = text.substr(0, slash);
        parts.hasAuthority = true;
        text.remove_prefix(slash);
    }
    parts.path = text;
    return parts;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input)
{
    std::string output;
    output.reserve(input.size());
    // Removes the last segment together with its '/'. On empty output it does nothing, so "/../a"
    // gives "/a" and cannot climb above the root.
    const auto dropLastSegment = [&output] {
        const std::size_t slash = output.rfind('/');
        output.erase(slash == npos ? 0 : slash);
    };
    // Each round shortens input, which ends the loop. "/a/b/../c" puts out "/a" and "/b", drops
    // "/b" at "/../", then adds "/c" for "/a/c".
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == "/..") {
            // The '/' is put back as input, so a path ending in ".." still names a directory:
            // "/a/b/.." becomes "/a/".
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // The first segment, with its leading '/', up to the next '/'.
            const std::size_t next = std::min(input.find('/', 1), input.size());
            output.append(input.substr(0, next));
            input.remove_prefix(next);
        }
    }
    return output;
}

// RFC 3986 section 5.2.3.
std::string MergePaths(const URLParts& base, std::string_view path)
{
    // Appended rather than added with operator+, which GCC 12 warns of wrongly (-Wrestrict) when inlined.
    std::string merged;
    if (base.hasAuthority && base.path.empty()) {
        merged = "/";
    } else {
        const std::size_t slash = base.path.rfind('/');
        if (slash != npos)
            merged = base.path.substr(0, slash + 1);
    }
    merged.append(path);
    return merged;
}

} // namespace

std::string ResolveURL(const std::string& link, const std::string& base)
{
    // RFC 3986 section 5.2.2, on the bytes as they stand.
    const URLParts r = SplitReference(link);
    const URLParts b = SplitReference(base);
    // t holds only views into link and base. The path may be newly built text, so it lives in its
    // own string and t.path is not used for the result.
    URLParts t;
    std::string path;
    if (r.hasScheme) {
        t = r;
        path = RemoveDotSegments(r.path);
    } else {
        t.scheme = b.scheme;
        t.hasScheme = b.hasScheme;
        if (r.hasAuthority) {
            t.authority = r.authority;
            t.hasAuthority = true;
            path = RemoveDotSegments(r.path);
            t.query = r.query;
            t.hasQuery = r.hasQuery;
        } else {
            t.authority = b.authority;
            t.hasAuthority = b.hasAuthority;
            // A link without a path stays on the base page. "#top" keeps the base's path and
            // query, "?p=2" replaces the query, and the base's own fragment is dropped in either
            // case.
            if (r.path.empty()) {
                path = b.path;
                t.query = r.hasQuery ? r.query : b.query;
                t.hasQuery = r.hasQuery || b.hasQuery;
            } else {
                path = RemoveDotSegments(r.path.starts_with('/') ? std::string(r.path) : MergePaths(b, r.path));
                t.query = r.query;
                t.hasQuery = r.hasQuery;
            }
        }
        t.fragment = r.fragment;
        t.hasFragment = r.hasFragment;
    }

    // RFC 3986 section 5.3.
    std::string result;
    result.reserve(link.size() + base.size());
    // Only the exact "HTTP" taken from the base is rewritten; "Http", "HTTPS" or a scheme in the
    // link itself stays as written.
    if (t.hasScheme) {
        // A base written "HTTP://" gives "http://" addresses, which the crawl follows.
        result += !r.hasScheme && t.scheme == "HTTP" ? std::string_view("http") : t.scheme;
        result += ':';
    }
    if (t.hasAuthority) {
        result += "//";
        result += t.authority;
    }
    result += path;
    // The flag is tested rather than the text, so a link ending in a bare '?' keeps it.
    if (t.hasQuery) {
        result += '?';
        result += t.query;
    }
    if (t.hasFragment) {
        result += '#';
        result += t.fragment;
    }
    return result;
}

void StripTags(std::string& text)
{
    std::size_t out = 0;
    bool inTag = false;
    // Compacts in place: out never passes the character being read. A '>' outside a tag is kept,
    // so "a<b>c>" becomes "ac>".
    for (const char c : text) {
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
}

bool IsEmailChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' || c == '.' ||
           c == '@' || c == '~' || c == '/';
}

bool IsEmailAddress(const std::string& text)
{
    const std::string e = LowerCase(text);
    if (e.size() < 7 || e.size() > 50)
        return false;
    // The '@' needs a character before it and a '.' somewhere after it. A missing '.' gives -1,
    // which also fails the comparison.
    const long a = Pos(e.find('@'));
    if (a < 1 || Pos(e.rfind('.')) < a)
        return false;
    // A '/' or '~' is allowed only after the '@'.
    const long slash = Pos(e.find('/'));
    const long tilde = Pos(e.find('~'));
    if ((slash != -1 && slash <= a) || (tilde != -1 && tilde <= a))
        return false;
    // First and last '@' must coincide, so a second one is refused even in the query.
    if (Pos(e.rfind('@')) != a)
        return false;
    if (e.find("//") != npos)
        return false;
    // Only the part before a query is examined: "a@b.cd?anything" passes.
    const std::size_t end = std::min(text.find('?'), text.size());
    int digits = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (!IsEmailChar(text[i]))
            return false;
        // Six digits pass and the seventh fails.
        if (IsDigit(text[i]) && ++digits > 6)
            return false;
    }
    return true;
}

std::string StripFragment(const std::string& url)
{
    // Without a '#', find returns npos and substr gives the whole URL.
    return url.substr(0, url.find('#'));
}

std::string GetHostPrefix(const std::string& url)
{
    const std::size_t slashes = url.find("//");
    if (slashes == npos)
        return url;
    const std::size_t slash = url.find('/', slashes + 2);
    return slash == npos ? url : url.substr(0, slash);
}

bool SameURL(const std::string& a, const std::string& b)
{
    return EqualNoCase(a, b);
}

size_t HashNoCase(std::string_view text)
{
    // Lower-cased on the stack: a lookup of a URL allocates nothing.
    char lower[1024];
    // The length alone picks the branch, and the standard makes string and string_view hashes of
    // the same characters equal, so both branches agree.
    if (text.size() > sizeof lower)
        return std::hash<std::string>{}(LowerCase(std::string(text)));
    for (std::size_t i = 0; i < text.size(); ++i)
        lower[i] = LowerChar(text[i]);
    return std::hash<std::string_view>{}(std::string_view(lower, text.size()));
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The loop indexes b by the length of a, so equal sizes must be settled first.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsHostBoundary(char c)
{
    return c == '/' || c == '?' || c == '#';
}

bool BeginsWithHostPrefix(std::string_view url, std::string_view hostPrefix)
{
    // The character after the prefix is read only once the URL is known to be longer than the
    // prefix.
    return url.starts_with(hostPrefix) && (url.size() == hostPrefix.size() || IsHostBoundary(url[hostPrefix.size()]));
}

int SplitDelimited(std::vector<std::string>& fields, const std::string& text, char delimiter)
{
    // The views point into text until assign has copied them, so text must not be an element of
    // fields.
    std::vector<std::string_view> views;
    AppendDelimitedViews(views, text, delimiter);
    fields.assign(views.begin(), views.end());
    return int(fields.size());
}

std::size_t AppendDelimitedViews(std::vector<std::string_view>& fields, std::string_view text, char delimiter)
{
    const std::size_t before = fields.size();
    // Empty text has no fields, while a lone delimiter has two empty ones.
    if (text.empty())
        return 0;
    bool quoting = false;
    std::size_t start = 0;
    // Runs one step past the end so that the end closes the last field as a delimiter would. With
    // ',', the text "a,b",c (quotes as shown) gives a,b and c.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (quoting) {
            if (atEnd)
                break; // the text ended inside quotes: the last field is dropped
            const char c = text[i];
            if (c == '"') {
                // A doubled quote inside quotes does not end the quoting. Both characters stay in
                // the field, since a view cannot rewrite the text.
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoting = false;
                continue;
            }
            if (c != '\n')
                continue;
            // A line feed ends the quoting and then counts as an ordinary character.
            quoting = false;
        }
        if (!atEnd && text[i] == '"') {
            quoting = true;
            continue;
        }
        if (!atEnd && text[i] != delimiter)
            continue;
        std::string_view field = text.substr(start, i - start);
        // White space goes before the quotes, so spaces inside the quotes survive.
        while (!field.empty() && IsTrimSpace(field.front()))
            field.remove_prefix(1);
        while (!field.empty() && IsTrimSpace(field.back()))
            field.remove_suffix(1);
        // A field of nothing but quotes becomes empty; otherwise a last non-quote character exists
        // and the length is valid.
        const std::size_t first = field.find_first_not_of('"');
        field = first == npos ? std::string_view() : field.substr(first, field.find_last_not_of('"') - first + 1);
        fields.push_back(field);
        start = i + 1;
    }
    return fields.size() - before;
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = LowerChar(c);
    return text;
}

bool IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string TrimLeft(std::string text)
{
    std::size_t first = 0;
    while (first < text.size() && IsTrimSpace(text[first]))
        ++first;
    text.erase(0, first);
    return text;
}

std::string TrimRight(std::string text)
{
    std::size_t end = text.size();
    while (end > 0 && IsTrimSpace(text[end - 1]))
        --end;
    text.resize(end);
    return text;
}

std::string Trim(std::string text)
{
    // The right end goes first, leaving TrimLeft fewer bytes to shift.
    return TrimLeft(TrimRight(std::move(text)));
}
