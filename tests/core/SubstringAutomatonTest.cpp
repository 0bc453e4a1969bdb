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

// Strings that nest, overlap and share their ends, over a few bytes (one of them above 127), with
// texts in both cases; with the full table and with children and fail links only.
TEST(SubstringAutomatonTest, FindsEveryOccurrenceAsANaiveSearchDoes)
{
    const std::string alphabet = "ab.B\xe9/";
    std::mt19937 random(7);
    const auto text = [&](int most) {
        std::string t;
        for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
            t += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return t;
    };
    for (const std::size_t tableLimit : {SubstringAutomaton::DefaultTableLimit, std::size_t(0)}) {
        for (int round = 0; round < 300; ++round) {
            std::vector<std::string> strings;
            for (int n = std::uniform_int_distribution<int>(0, 30)(random); n > 0; --n)
                strings.push_back(text(5));
            SubstringAutomaton automaton;
            automaton.Build(strings, tableLimit);
            for (int i = 0; i < 50; ++i) {
                const std::string t = text(40);
                ASSERT_EQ(Found(automaton, t), Expected(strings, t)) << t << " with limit " << tableLimit;
            }
        }
    }
}

} // namespace
