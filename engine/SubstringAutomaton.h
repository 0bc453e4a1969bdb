#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finds which of many fixed strings occur in a text in one pass over the text (Aho-Corasick), so
// the cost of a search does not grow with the number of strings. The text is read with ASCII
// letters lower-cased, so a string with an upper-case letter never matches. Small automata keep a
// full transition table over the bytes the strings use; large ones keep only each node's children
// and follow fail links. A node of a large one costs about ten bytes (a list of 200,000 entries of
// 20 bytes has about two million nodes), so a long filter list is cheap to hold and to build.
class SubstringAutomaton
{
public:
    // A full table of this many entries (4 bytes each) at most.
    static constexpr std::size_t DefaultTableLimit = std::size_t(1) << 20;

    // Builds the automaton over the strings; a string's index is its id. Equal strings are reported
    // under the lowest of their ids; empty strings and strings with an upper-case letter never
    // match. Returns, for each string, the id it is reported under, or -1 when it never matches.
    // The strings need not outlive the call.
    std::vector<int32_t> Build(const std::vector<std::string_view>& strings,
                               std::size_t tableLimit = DefaultTableLimit);
    std::vector<int32_t> Build(const std::vector<std::string>& strings, std::size_t tableLimit = DefaultTableLimit);

    // Calls found(id) for every occurrence of a string in text, ending positions left to right;
    // a string that occurs several times is reported several times.
    template <typename Found> void ForEachMatch(std::string_view text, Found found) const;

private:
    int32_t NodeCount() const { return int32_t(m_label.size()); }
    int32_t Child(int32_t node, uint8_t byte) const;
    int32_t Next(int32_t node, uint8_t byte) const;
    static bool Bit(const std::vector<uint64_t>& bits, int32_t node)
    {
        return (bits[std::size_t(node) / 64] >> (std::size_t(node) % 64)) & 1;
    }
    // The id of the string that ends at node, which must end one.
    int32_t EndingString(int32_t node) const;
    void BuildTable(std::size_t tableLimit);
    // Reports the strings that end at node, which has the report bit, and along its fail links.
    template <typename Found> void Report(int32_t node, Found& found) const;

    // The nodes in breadth-first order, the root first. The children of node n are the nodes
    // m_childBegin[n] up to m_childBegin[n + 1], in ascending byte order; so a node's fail target
    // always has a smaller number than the node.
    std::vector<uint8_t> m_label;       // the byte leading to the node from its parent
    std::vector<int32_t> m_childBegin;  // one more than the nodes
    std::vector<int32_t> m_fail;        // the longest proper suffix that is also a node
    std::vector<uint64_t> m_ends;       // a bit per node: a string ends there
    std::vector<uint64_t> m_reports;    // a bit per node: a string ends there or along its fail links
    std::vector<uint32_t> m_endsBefore; // per 8 nodes: the end bits before them
    std::vector<int32_t> m_endStrings;  // per end bit, in node order: the id of the string
    std::vector<int32_t> m_rootNext;    // one entry per byte: the root's child, or 0
    // The full table, when small enough. Class 0 stands for every byte no string uses; an upper-case
    // letter has its lower-case letter's class. An entry of row r (node r / m_classCount) at
    // r + m_classOf[byte] is the next node's row, or, when a string ends at the next node, the
    // complement of that row: one lookup per byte, and a test of the sign for a match.
    std::vector<uint16_t> m_classOf;
    std::size_t m_classCount = 0;
    std::vector<int32_t> m_table;
};

inline int32_t SubstringAutomaton::Child(int32_t node, uint8_t byte) const
{
    // The labels of a node's children lie side by side: most nodes have one child, the busy ones
    // near the root stay in the cache.
    int32_t lo = m_childBegin[std::size_t(node)];
    int32_t hi = m_childBegin[std::size_t(node) + 1];
    while (hi - lo > 8) {
        const int32_t mid = (lo + hi) / 2;
        const uint8_t label = m_label[std::size_t(mid)];
        if (label == byte)
            return mid;
        if (label < byte)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (; lo < hi; ++lo) {
        if (m_label[std::size_t(lo)] == byte)
            return lo;
    }
    return -1;
}

inline int32_t SubstringAutomaton::Next(int32_t node, uint8_t byte) const
{
    while (node != 0) {
        const int32_t child = Child(node, byte);
        if (child >= 0)
            return child;
        node = m_fail[std::size_t(node)];
    }
    return m_rootNext[byte];
}

inline int32_t SubstringAutomaton::EndingString(int32_t node) const
{
    // The end bits before node in its group of eight, counted by a table: std::popcount is a call
    // into the runtime library where the processor is not assumed to count bits.
    static constexpr auto bitCount = [] {
        std::array<uint8_t, 256> counts{};
        for (std::size_t byte = 1; byte < counts.size(); ++byte)
            counts[byte] = uint8_t(counts[byte / 2] + byte % 2);
        return counts;
    }();
    const std::size_t n = std::size_t(node);
    const std::size_t group = (m_ends[n / 64] >> (n % 64 / 8 * 8)) & ((std::size_t(1) << (n % 8)) - 1);
    return m_endStrings[m_endsBefore[n / 8] + bitCount[group]];
}

template <typename Found> void SubstringAutomaton::Report(int32_t node, Found& found) const
{
    // node has the report bit; a node without it has nothing left along its fail links.
    do {
        if (Bit(m_ends, node))
            found(EndingString(node));
        node = m_fail[std::size_t(node)];
    } while (node != 0 && Bit(m_reports, node));
}

template <typename Found> void SubstringAutomaton::ForEachMatch(std::string_view text, Found found) const
{
    if (NodeCount() <= 1)
        return;
    if (!m_table.empty()) {
        std::size_t row = 0;
        for (const char c : text) {
            const int32_t entry = m_table[row + m_classOf[uint8_t(c)]];
            if (entry >= 0) {
                row = std::size_t(entry);
                continue;
            }
            row = std::size_t(~entry);
            Report(int32_t(row / m_classCount), found);
        }
        return;
    }
    int32_t node = 0;
    for (const char c : text) {
        const uint8_t byte = (c >= 'A' && c <= 'Z') ? uint8_t(c - 'A' + 'a') : uint8_t(c);
        node = Next(node, byte);
        if (Bit(m_reports, node))
            Report(node, found);
    }
}
