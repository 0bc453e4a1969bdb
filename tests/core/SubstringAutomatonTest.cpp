#include "engine/SubstringAutomaton.h"
#include "records/URLText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace
{

// The id of every occurrence, once per occurrence, sorted.
using Occurrences = std::vector<int32_t>;

Occurrences Found(const SubstringAutomaton& automaton, const std::string& text)
{
    Occurrences found;
    automaton.ForEachMatch(text, [&](int32_t id) { found.push_back(id); });
    std::sort(found.begin(), found.end());
    return found;
}

Occurrences Expected(const std::vector<std::string>& strings, const std::string& text)
{
    const std::string lower = LowerCase(text);
    Occurrences expected;
    std::vector<std::string> seen;
    for (std::size_t id = 0; id < strings.size(); ++id) {
        const std::string& s = strings[id];
        const bool upper = std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        // Empty strings, strings with capitals and repeats of an earlier string are never reported.
        if (s.empty() || upper || std::find(seen.begin(), seen.end(), s) != seen.end())
            continue;
        seen.push_back(s);
        for (std::size_t at = lower.find(s); at != std::string::npos; at = lower.find(s, at + 1))
            expected.push_back(int32_t(id));
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

// The id each string is reported under: the first of the equal strings; -1 for an empty string
// or one with a capital.
std::vector<int32_t> ExpectedIds(const std::vector<std::string>& strings)
{
    std::vector<int32_t> ids;
    for (const std::string& s : strings) {
        const bool upper = std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        const auto first = std::find(strings.begin(), strings.end(), s);
        ids.push_back(s.empty() || upper ? -1 : int32_t(first - strings.begin()));
    }
    return ids;
}

// Random strings and texts over an alphabet, with the full table and with children and fail
// links only:
// - a few bytes (one of them above 127, one a capital): strings that nest, overlap and share
//   their ends;
// - many bytes, so that nodes have more children than a glance over them finds;
// - two bytes and long strings: deep nodes with long chains of fail links.
TEST(SubstringAutomatonTest, FindsEveryOccurrenceAsANaiveSearchDoes)
{
    std::string wide;
    for (int c = 0x21; c < 0x7f; c += 2)
        wide += char(c);
    wide += "\x80\xff";
    const struct {
        std::string alphabet;
        int strings;    // at most this many
        int stringSize; // of at most this many bytes
        int textSize;
    } cases[] = {
        {"ab.B\xe9/", 30, 5, 40},
        {wide, 200, 3, 60},
        {"ab", 20, 12, 80},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        const auto text = [&](int most) {
            std::string t;
            for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
                t += c.alphabet[std::uniform_int_distribution<std::size_t>(0, c.alphabet.size() - 1)(random)];
            return t;
        };
        for (const std::size_t tableLimit : {SubstringAutomaton::DefaultTableLimit, std::size_t(0)}) {
            for (int round = 0; round < 300; ++round) {
                std::vector<std::string> strings;
                for (int n = std::uniform_int_distribution<int>(0, c.strings)(random); n > 0; --n)
                    strings.push_back(text(c.stringSize));
                SubstringAutomaton automaton;
                ASSERT_EQ(automaton.Build(strings, tableLimit), ExpectedIds(strings)) << "with limit " << tableLimit;
                for (int i = 0; i < 50; ++i) {
                    const std::string t = text(c.textSize);
                    ASSERT_EQ(Found(automaton, t), Expected(strings, t)) << t << " with limit " << tableLimit;
                }
            }
        }
    }
}

} // namespace
