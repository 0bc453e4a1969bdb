#include "engine/SubstringAutomaton.h"

#include <algorithm>
#include <numeric>

void SubstringAutomaton::Build(const std::vector<std::string>& strings, std::size_t tableLimit)
{
    Build(std::vector<std::string_view>(strings.begin(), strings.end()), tableLimit);
}

void SubstringAutomaton::Build(const std::vector<std::string_view>& strings, std::size_t tableLimit)
{
    m_nodes.assign(1, Node{});
    m_rootNext.assign(256, 0);

    // Sorted, the strings below a node form one range, and its children split that range into
    // consecutive ranges in byte order. Creating nodes breadth first from these ranges gives every
    // node its children side by side and every fail target a smaller number than the node.
    std::vector<int32_t> order;
    std::size_t totalSize = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::string_view s = strings[i];
        if (!s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            order.push_back(int32_t(i));
            totalSize += s.size();
        }
    }
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        // Unsigned bytes, the order the children are searched in; ties keep the lower id first.
        const int c = strings[std::size_t(a)].compare(strings[std::size_t(b)]);
        return c != 0 ? c < 0 : a < b;
    });
    // The sorted strings side by side in one buffer, read below by their place in the order: the
    // strings of a range lie next to each other, so a long list is read without a cache miss per
    // byte.
    std::string packed;
    packed.reserve(totalSize);
    std::vector<std::size_t> starts;
    starts.reserve(order.size() + 1);
    for (const int32_t id : order) {
        starts.push_back(packed.size());
        packed += strings[std::size_t(id)];
    }
    starts.push_back(packed.size());
    const auto sizeAt = [&](uint32_t place) { return starts[place + 1] - starts[place]; };
    const auto byteAt = [&](uint32_t place, std::size_t depth) { return uint8_t(packed[starts[place] + depth]); };

    struct Range {
        uint32_t begin, end, depth;
        int32_t parent;
    };
    // At most one node per byte of the strings, and the root.
    std::vector<Range> ranges;
    ranges.reserve(totalSize + 1);
    m_nodes.reserve(totalSize + 1);
    ranges.push_back({0, uint32_t(order.size()), 0, -1});
    for (std::size_t node = 0; node < m_nodes.size(); ++node) {
        Range range = ranges[node];
        // The one string that ends here sorts first; equal strings after it are never reported.
        while (range.begin < range.end && sizeAt(range.begin) == range.depth) {
            if (m_nodes[node].string < 0)
                m_nodes[node].string = order[range.begin];
            ++range.begin;
        }
        m_nodes[node].childBegin = int32_t(m_nodes.size());
        for (uint32_t first = range.begin; first < range.end;) {
            const uint8_t byte = byteAt(first, range.depth);
            uint32_t last = first + 1;
            while (last < range.end && byteAt(last, range.depth) == byte)
                ++last;
            Node child;
            child.label = byte;
            m_nodes.push_back(child);
            ranges.push_back({first, last, range.depth + 1, int32_t(node)});
            ++m_nodes[node].childCount;
            first = last;
        }
    }

    for (int32_t child = m_nodes[0].childBegin; child < m_nodes[0].childBegin + m_nodes[0].childCount; ++child)
        m_rootNext[m_nodes[std::size_t(child)].label] = child;
    // Breadth-first order: a node's fail target and its parent's are already known.
    for (std::size_t node = 1; node < m_nodes.size(); ++node) {
        const int32_t parent = ranges[node].parent;
        Node& n = m_nodes[node];
        n.fail = parent == 0 ? 0 : Next(m_nodes[std::size_t(parent)].fail, n.label);
        const Node& fail = m_nodes[std::size_t(n.fail)];
        n.output = fail.string >= 0 ? n.fail : fail.output;
    }
    m_nodes.shrink_to_fit(); // reserved for the worst case
    BuildTable(tableLimit);
}

void SubstringAutomaton::BuildTable(std::size_t tableLimit)
{
    m_table.clear();
    m_classOf.assign(256, 0);
    std::vector<uint8_t> classBytes{0}; // the byte standing for each class; class 0 has none
    for (std::size_t node = 1; node < m_nodes.size(); ++node) {
        const uint8_t byte = m_nodes[node].label;
        if (m_classOf[byte] == 0) {
            m_classOf[byte] = uint16_t(classBytes.size());
            classBytes.push_back(byte);
        }
    }
    for (int c = 'A'; c <= 'Z'; ++c)
        m_classOf[std::size_t(c)] = m_classOf[std::size_t(c - 'A' + 'a')];
    m_classCount = classBytes.size();

    // Beyond the limit the children and fail links serve.
    if (m_nodes.size() * m_classCount > tableLimit)
        return;
    m_table.assign(m_nodes.size() * m_classCount, 0);
    for (std::size_t node = 0; node < m_nodes.size(); ++node) {
        int32_t* row = &m_table[node * m_classCount];
        const int32_t* failRow = &m_table[std::size_t(m_nodes[node].fail) * m_classCount];
        for (std::size_t k = 1; k < m_classCount; ++k) {
            const int32_t child = Child(int32_t(node), classBytes[k]);
            // Breadth-first order: the fail target's row is complete.
            row[k] = child >= 0 ? child : (node == 0 ? 0 : failRow[k]);
        }
    }
    for (int32_t& entry : m_table) {
        const Node& next = m_nodes[std::size_t(entry)];
        const int32_t row = entry * int32_t(m_classCount);
        entry = (next.string >= 0 || next.output >= 0) ? ~row : row;
    }
}
