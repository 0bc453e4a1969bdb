/*
 * Helpers for the text of web and mail addresses and of delimited lines, which keep no state
 * between calls. ResolveURL and DecodeEscapes do their replacing through ReplaceAll, and
 * SplitDelimited cleans its fields through Trim. Letter case is changed by LowerChar alone, which
 * touches only ASCII letters, so the other bytes of UTF-8 text pass unchanged and lengths stay the
 * same.
 */
#include "engine/URLText.h"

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
    // An empty what would be found at every position without moving from forward, and the loop
    // would not end.
    if (what.empty())
        return 0;
    std::size_t found = text.find(what);
    if (found == npos)
        return 0;
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    int count = 0;
    // The search goes on in the old text, so inserted text is not replaced again: "a" by "aa"
    // turns "aba" into "aabaa" and returns 2.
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
    // Every pattern begins with '&' or '%', so a text without either is left alone after one pass.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '&' || c == '%'; }))
        return;
    for (const auto& [what, by] : steps)
        ReplaceAll(text, what, by);
}

std::string ResolveURL(const std::string& link, const std::string& base)
{
    const long c = Pos(link.find(':'));
    const long s = Pos(link.find('/'));
    const long d = Pos(link.find("../"));
    const long q = Pos(link.find('?'));
    if (c != -1 && s != 0 && d != 0 && (q == -1 || c < q))
        return link;

    std::string b = base;
    std::string l = link;
    ReplaceAll(b, "HTTP", "http");

    if (c == -1 || (q != -1 && c > q)) {
        // The query goes first, since a '/' inside it would be taken for the last slash of the
        // path.
        const std::size_t question = b.find('?');
        if (question != npos)
            b.erase(question);
        // Drop the page's own file name, but never the slashes of "http://" nor the slash right
        // after a one-character host.
        const long h = Pos(b.find("http://"));
        const long r = Pos(b.rfind('/'));
        if (r > h + 8)
            b.erase(std::size_t(r));
    }
    if (s == 0) {
        // Keep scheme and host only. The host starts after "http://"; for another scheme
        // ("https://") it starts after its "://", not inside it.
        long hostStart = Pos(b.find("http://")) + 7;
        if (hostStart == 6) {
            const long scheme = Pos(b.find("://"));
            if (scheme != -1)
                hostStart = scheme + 3;
        }
        const std::size_t slash = b.find('/', std::size_t(hostStart));
        if (slash != npos)
            b.erase(slash);
        l.erase(0, l.find_first_not_of('/'));
    }
    if (d == 0 && ReplaceAll(l, "../", "") > 0) {
        // One segment is cut however many "../" the link held, but never the slashes of the
        // scheme: "../x" on "http://host/page" stays on host.
        const std::size_t scheme = b.find("://");
        const std::size_t hostStart = scheme == npos ? 0 : scheme + 3;
        const std::size_t slash = b.rfind('/');
        if (slash != npos && slash >= hostStart)
            b.erase(slash);
    }
    return b + "/" + l;
}

// Works in place: out never passes the character being read. A '<' with no '>' after it drops the
// rest of the text, while a '>' outside a tag is kept.
void StripTags(std::string& text)
{
    std::size_t out = 0;
    bool inTag = false;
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
    const long a = Pos(e.find('@'));
    // Rejects a text with no '@' or one at the very start, and requires the last dot to come after
    // the '@'.
    if (a < 1 || Pos(e.rfind('.')) < a)
        return false;
    const long slash = Pos(e.find('/'));
    const long tilde = Pos(e.find('~'));
    if ((slash != -1 && slash <= a) || (tilde != -1 && tilde <= a))
        return false;
    // First and last '@' must be the same one; this looks at the whole text, query included.
    if (Pos(e.rfind('@')) != a)
        return false;
    if (e.find("//") != npos)
        return false;
    // Only the part before a query is examined: "a@b.cd?anything" passes.
    const std::size_t end = std::min(text.find('?'), text.size());
    // Up to six digits pass; the seventh rejects the address.
    int digits = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (!IsEmailChar(text[i]))
            return false;
        if (IsDigit(text[i]) && ++digits > 6)
            return false;
    }
    return true;
}

std::string StripFragment(const std::string& url)
{
    const std::size_t hash = url.rfind('#');
    if (hash == npos || url.find('?') != npos)
        return url;
    return url.substr(0, hash);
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
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    }
    return true;
}

bool IsHostBoundary(char c)
{
    return c == '/' || c == '?' || c == '#';
}

bool BeginsWithHostPrefix(std::string_view url, std::string_view hostPrefix)
{
    return url.starts_with(hostPrefix) && (url.size() == hostPrefix.size() || IsHostBoundary(url[hostPrefix.size()]));
}

// Splits at delimiters outside quotes and returns the number of fields. An empty text has no
// fields, but "a," has two, "a" and an empty one.
int SplitDelimited(std::vector<std::string>& fields, const std::string& text, char delimiter)
{
    fields.clear();
    if (text.empty())
        return 0;
    bool quoting = false;
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the last field as a
    // delimiter would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        if (quoting) {
            if (atEnd)
                break; // the text ended inside quotes: the last field is dropped
            const char c = text[i];
            if (c == '"') {
                // A doubled quote does not end the quoting, and both its characters stay in the
                // field unless they lie at its edge.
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
        // Trimmed before the quotes are removed, so spaces inside the quotes survive.
        std::string field = Trim(text.substr(start, i - start));
        const std::size_t first = field.find_first_not_of('"');
        // A field of nothing but quotes becomes empty; substr would throw if given npos as its
        // start.
        field = first == npos ? std::string() : field.substr(first, field.find_last_not_of('"') - first + 1);
        fields.push_back(std::move(field));
        start = i + 1;
    }
    return int(fields.size());
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = LowerChar(c);
    return text;
}

bool IsTrimSpace(char c)
{
    // A fixed set, so unlike std::isspace it does not depend on the locale and accepts negative
    // char values.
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
    // The right end goes first, which leaves fewer characters for the erase at the front to shift.
    return TrimLeft(TrimRight(std::move(text)));
}
