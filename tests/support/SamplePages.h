#pragma once

// Pages for the parser's speed checks, shared by the tests and the benchmark. Each is exactly
// `size` bytes (1 MiB unless told otherwise).

#include <algorithm>
#include <cstddef>
#include <string>

namespace samples
{

inline constexpr std::size_t MiB = 1024 * 1024;

// Pads text with filler up to size bytes, then appends tail.
inline std::string Padded(std::string text, std::size_t size, const std::string& tail = {})
{
    text.resize(size - tail.size(), 'x');
    return text + tail;
}

// An ordinary page: head with title and meta fields, then paragraphs with `anchors` links of
// several kinds (relative, rooted, absolute, with entities, some the default filter rejects).
inline std::string OrdinaryPage(std::size_t anchors = 10000, std::size_t size = MiB)
{
    std::string head = "<html>\r\n<head>\r\n<TITLE>A  sample &amp; page</TITLE>\r\n"
                       "<meta name=\"keywords\" content=\"crawler, sample\">\r\n"
                       "<meta name=\"description\" content=\"An ordinary page.\">\r\n</head>\r\n<body>\r\n";
    const std::string tail = "</body>\r\n</html>\r\n";
    const std::size_t blockSize = (size - head.size() - tail.size()) / anchors;
    std::string page = head;
    page.reserve(size);
    for (std::size_t i = 0; i < anchors; ++i) {
        const std::string n = std::to_string(i);
        std::string block;
        switch (i % 5) {
        case 0:
            block = "<p>Item " + n + ": <A HREF=\"page" + n + ".html\" class=nav>Page <b>" + n + "</b></A> ";
            break;
        case 1:
            block = "<li><a href='/section/" + n + "/index.html'>Section &amp; " + n + "</a></li>\n";
            break;
        case 2:
            block = "<a href=\"http://www.example" + n + ".com/a%2Fb?x=1\">Example\t" + n + "</a> | ";
            break;
        case 3:
            block = "<a href=\"../img/photo" + n + ".jpg\"><img src=\"thumb.gif\" alt=\"photo\"></a>\r\n";
            break;
        default:
            block = "<a name=\"n" + n + "\"></a><span>Text without a link, number " + n + ".</span> ";
            break;
        }
        block.resize(blockSize, ' ');
        page += block;
    }
    return Padded(page, size, tail);
}

// 100,000 "<a " and one "</a>" at the very end.
inline std::string AnchorOpenersPage(std::size_t size = MiB)
{
    std::string page;
    page.reserve(size);
    const std::size_t unit = (size - 4) / 100000;
    for (int i = 0; i < 100000; ++i)
        page += std::string("<a ") + std::string(unit - 3, 'y');
    return Padded(page, size, "</a>");
}

// 100,000 "<meta name=keywords " and one '>' at the very end.
inline std::string MetaOpenersPage(std::size_t size = MiB)
{
    std::string page;
    page.reserve(size);
    for (int i = 0; i < 100000; ++i)
        page += "<meta name=keywords ";
    return Padded(page, size, ">");
}

inline std::string SpacesPage(std::size_t size = MiB)
{
    return std::string(size, ' ');
}

// 100,000 image, script and style sheet tags whose attributes never end, and one '>' at the end.
inline std::string ResourceOpenersPage(std::size_t size = MiB)
{
    std::string page;
    page.reserve(size);
    const char* openers[] = {"<img src=a.png ", "<script src=a.js ", "<link href=a.css "};
    for (int i = 0; i < 100000; ++i)
        page += openers[i % 3];
    return Padded(page.substr(0, std::min(page.size(), size - 1)), size, ">");
}

// 200,000 '<' that no '>' ever closes.
inline std::string UnclosedTagsPage(std::size_t size = MiB)
{
    std::string page;
    page.reserve(size);
    for (int i = 0; i < 200000; ++i)
        page += "<p x ";
    return Padded(page, size);
}

inline std::string LessThanPage(std::size_t size = MiB)
{
    return std::string(size, '<');
}

// A long exclude list as a user who collects ad and tracker addresses might keep: host names,
// path fragments and query keys, one per line, none of them in OrdinaryPage's links.
inline std::string LongExcludeList(int entries = 200000)
{
    std::string text;
    text.reserve(std::size_t(entries) * 24);
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            text += "ads" + n + ".tracker-net.com";
            break;
        case 1:
            text += "/banner/" + n + "/";
            break;
        case 2:
            text += "utm_campaign=c" + n;
            break;
        default:
            text += "cdn" + n + ".adserve.io/pixel";
            break;
        }
        text += "\r\n";
    }
    return text;
}

} // namespace samples
