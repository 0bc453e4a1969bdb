// libFuzzer target for the page parser and the URL text operations. The input is
// "link or base URL" 0x01 "page"; the parser's results on small pages must equal the literal
// reading of the rules, and the URL operations must keep their simple invariants.

#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"
#include "engine/PageCharset.h"
#include "records/URLText.h"
#include "tests/support/LiteralDownloadFilter.h"
#include "tests/support/LiteralPageParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

void CheckURLText(const std::string& head, const std::string& page)
{
    std::string decoded = head;
    DecodeEscapes(decoded);
    Check(decoded.size() <= head.size(), "DecodeEscapes never lengthens");

    std::string stripped = page;
    StripTags(stripped);
    Check(stripped.find('<') == std::string::npos, "StripTags leaves no '<'");

    Check(StartsWith(head, StripFragment(head)), "StripFragment gives a prefix");
    Check(StripFragment(head).find('#') == std::string::npos, "StripFragment leaves no fragment");
    Check(StartsWith(head, GetHostPrefix(head)), "GetHostPrefix gives a prefix");
    Check(SameURL(head, LowerCase(head)), "SameURL ignores letter case");
    IsEmailAddress(head);
    ResolveURL(head, page.substr(0, 200));
    ResolveURL(page.substr(0, 200), head);
    // A relative path keeps the base's scheme and host and loses its dot segments.
    const std::string link = page.substr(0, 200);
    if (link.find(':') == std::string::npos && !StartsWith(link, "//")) {
        const std::string resolved = ResolveURL(link, "http://host.com/d/x.html");
        Check(StartsWith(resolved, "http://host.com/"), "a relative path stays on the base's host");
        const std::size_t end = std::min(resolved.find_first_of("?#"), resolved.size());
        const std::string path = resolved.substr(15, end - 15); // from the '/' after the host
        Check(path.find("/../") == std::string::npos && path.find("/./") == std::string::npos &&
                  !path.ends_with("/..") && !path.ends_with("/."),
              "no dot segment is left in a resolved path");
    }

    std::vector<std::string> fields;
    for (const char delimiter : {';', '\n', ':'}) {
        const int count = SplitDelimited(fields, page, delimiter);
        Check(count == int(fields.size()), "SplitDelimited counts its fields");
        for (const std::string& field : fields)
            Check(field.size() <= page.size(), "fields come from the text");
    }
}

struct DefaultLists {
    std::string include;
    std::string exclude;

    DefaultLists() { AddFilterDefaults(include, exclude); }
};

struct Parsers {
    DefaultLists lists;
    CPageParser fast;
    CDownloadFilter filter;
    literal::DownloadFilter literalFilter{lists.include, SkipRulesText(), lists.exclude};

    Parsers()
    {
        fast.Configure(lists.include, SkipRulesText(), lists.exclude, CPageParser::CrawlMask);
        filter.Configure(lists.include, SkipRulesText(), lists.exclude);
    }
};

// The filter decides as the literal rules do, for the same reason.
void CheckFilter(const Parsers& parsers, const std::string& link)
{
    const LinkVerdict fast = parsers.filter.Explain(link);
    const LinkVerdict expected = parsers.literalFilter.Explain(link);
    Check(fast.accepted == expected.accepted && fast.rule == expected.rule && fast.detail == expected.detail,
          "the filter decides as the literal rules");
    Check(parsers.filter.AcceptLink(link) == expected.accepted, "AcceptLink agrees with Explain");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Parsers parsers;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x01');
    const std::string head = split == std::string::npos ? std::string() : input.substr(0, split);
    const std::string page = split == std::string::npos ? input : input.substr(split + 1);
    const std::string base = head.empty() ? "http://host.com/d/x.html" : head;

    CheckURLText(head, page);
    CheckFilter(parsers, head);

    // The head doubles as the answer's Content-Type, so that header charsets are tried too.
    CPageResult fast;
    parsers.fast.Parse(page, fast, base, head);
    // The literal reading is quadratic; keep it to pages it finishes quickly.
    if (page.size() <= 4096) {
        CPageResult expected;
        literal::Parse(page, expected, base, parsers.filter, CPageParser::CrawlMask, head);
        Check(fast.Links == expected.Links, "links equal the literal rules");
        Check(fast.Title == expected.Title, "title equals the literal rules");
        Check(fast.Keywords == expected.Keywords, "keywords equal the literal rules");
        Check(fast.Description == expected.Description, "description equals the literal rules");
    }
    for (const CPageLink& link : fast.Links) {
        Check(parsers.fast.ExplainLink(link.URL).accepted, "every reported link passes the filter");
        Check(IsUtf8(link.Text), "link texts are UTF-8");
    }
    Check(IsUtf8(fast.Title) && IsUtf8(fast.Keywords) && IsUtf8(fast.Description), "texts are UTF-8");
    return 0;
}
