// libFuzzer target for the robots.txt reader. The input is a path and query as a request sends
// it, a 0x01 byte, then the robots.txt body.

#include "engine/RobotsTxt.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace
{

constexpr char Hex[] = "0123456789ABCDEF";

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The same octets with every letter and digit outside an escape written as an escape, as some
// clients send them.
std::string EscapeUnreserved(const std::string& path)
{
    std::string escaped;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const auto octet = static_cast<unsigned char>(c);
        if (c == '%' && i + 2 < path.size() && IsHexDigit(path[i + 1]) && IsHexDigit(path[i + 2])) {
            escaped += path.substr(i, 3);
            i += 2;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            escaped += '%';
            escaped += Hex[octet >> 4];
            escaped += Hex[octet & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void CheckNormalForm(const std::string& text)
{
    for (const bool isPattern : {false, true}) {
        const std::string once = RobotsTxt::Normalize(text, isPattern);
        fuzz::Check(RobotsTxt::Normalize(once, isPattern) == once, "the comparable form is its own form");
        for (const char c : once) {
            const auto octet = static_cast<unsigned char>(c);
            fuzz::Check(octet > 0x20 && octet < 0x7F, "the comparable form is printable ASCII");
        }
    }
    // A path matches itself and every start of itself: its own '*' and '$' are not special.
    const std::string path = RobotsTxt::Normalize(text, false);
    fuzz::Check(RobotsTxt::Matches(path, path), "a path matches itself");
    fuzz::Check(RobotsTxt::Matches(path.substr(0, path.size() / 2), path), "a path's start matches it");
    fuzz::Check(RobotsTxt::Matches(path + "$", path), "a path matches itself anchored");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzz::SplitParts(data, size, 2);
    const std::string& path = parts[0];
    std::string body;
    for (size_t i = 1; i < parts.size(); ++i)
        body += (i > 1 ? "\x01" : "") + parts[i];

    CheckNormalForm(path);

    const RobotsTxt rules = RobotsTxt::Parse(body, "Brenvale");
    fuzz::Check(rules.IsAllowed("/robots.txt"), "robots.txt itself is always allowed");
    if (const auto delay = rules.CrawlDelayMs())
        fuzz::Check(*delay >= 0 && *delay <= 600 * 1000, "a crawl delay is between 0 and 10 minutes");
    // Escaping an unreserved octet names the same octet.
    if (path != "/robots.txt")
        fuzz::Check(rules.IsAllowed(path) == rules.IsAllowed(EscapeUnreserved(path)),
                    "an escaped letter or digit decides as the letter or digit");
    // The product token is matched without regard to letter case.
    const RobotsTxt upper = RobotsTxt::Parse(body, "BRENVALE");
    fuzz::Check(upper.IsAllowed(path) == rules.IsAllowed(path) && upper.CrawlDelayMs() == rules.CrawlDelayMs(),
                "the crawler's name is matched in any letter case");
    // An unreadable robots.txt allows nothing but itself.
    fuzz::Check(path == "/robots.txt" || !RobotsTxt::DisallowAll().IsAllowed(path), "disallow all allows nothing");
    return 0;
}
