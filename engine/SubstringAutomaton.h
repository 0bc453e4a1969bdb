#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finds which of many fixed strings occur in a text in one pass over the text (Aho-Corasick), so
// the cost of a search does not grow with the number of strings. The text is read with ASCII
// letters lower-cased, so a string with an upper-case letter never matches. Small automata keep a
// full transition table over the bytes the strings use; large ones keep only each node's children
// and follow fail links, which needs far less memory for 200,000 strings.
class SubstringAutomaton
{
public:
    // A full table of this many entries (4 bytes each) at most.
    static constexpr std::size_t DefaultTableLimit = std::size_t(1) << 20;

    // Builds the automaton over the strings; a string's index is its id. Empty strings never match.
    // The strings need not outlive the call.
    void Build(const std::vector<std::string_view>& strings, std::size_t tableLimit = DefaultTableLimit);
    void Build(const std::vector<std::string>& strings, std::size_t tableLimit = DefaultTableLimit);

    // Calls found(id) for every occurrence of a string in text, ending positions left to right;
    // a string that occurs several times is reported several times.
    template <typename Found> void ForEachMatch(std::string_view text, Found found) const;

private:
    struct Node {
        int32_t childBegin = 0; // children are contiguous, in ascending byte order
        int32_t fail = 0;       // the longest proper suffix that is also a node
        int32_t output = -1;    // the nearest node along the fail links that ends a string
        int32_t string = -1;    // the id of the string ending here
        uint16_t childCount = 0;
        uint8_t label = 0; // the byte leading here from the parent
    };

    int32_t Child(int32_t node, uint8_t byte) const;
    int32_t Next(int32_t node, uint8_t byte) const;
    void BuildTable(std::size_t tableLimit);
    template <typename Found> void Report(int32_t node, Found& found) const;

    std::vector<Node> m_nodes;
    std::vector<int32_t> m_rootNext; // one entry per byte: the root's child, or 0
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
    const Node& n = m_nodes[std::size_t(node)];
    int32_t lo = n.childBegin;
    int32_t hi = n.childBegin + n.childCount;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        const uint8_t label = m_nodes[std::size_t(mid)].label;
        if (label == byte)
            return mid;
        if (label < byte)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

inline int32_t SubstringAutomaton::Next(int32_t node, uint8_t byte) const
{
    while (node != 0) {
        const int32_t child = Child(node, byte);
        if (child >= 0)
            return child;
        node = m_nodes[std::size_t(node)].fail;
    }
    return m_rootNext[byte];
}

template <typename Found> void SubstringAutomaton::Report(int32_t node, Found& found) const
{
    const Node& here = m_nodes[std::size_t(node)];
    for (int32_t match = here.string >= 0 ? node : here.output; match >= 0; match = m_nodes[std::size_t(match)].output)
        found(m_nodes[std::size_t(match)].string);
}

template <typename Found> void SubstringAutomaton::ForEachMatch(std::string_view text, Found found) const
{
    if (m_nodes.size() <= 1)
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
        Report(node, found);
    }
}
