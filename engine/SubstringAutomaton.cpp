#include "engine/SubstringAutomaton.h"

#include <algorithm>
#include <bit>

std::vector<int32_t> SubstringAutomaton::Build(const std::vector<std::string>& strings, std::size_t tableLimit)
{
    return Build(std::vector<std::string_view>(strings.begin(), strings.end()), tableLimit);
}

std::vector<int32_t> SubstringAutomaton::Build(const std::vector<std::string_view>& strings, std::size_t tableLimit)
{
    // Sorted, the strings below a node form one range, and its children split that range into
    // consecutive ranges in byte order. Creating nodes level by level from these ranges gives every
    // node its children side by side, in breadth-first order.
    std::vector<int32_t> reportedAs(strings.size(), -1);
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
    // The sorted strings side by side in one buffer, read below by their place in the order: each
    // level reads them from first to last, so a long list is read without a cache miss per byte.
    std::string packed;
    packed.reserve(totalSize);
    std::vector<uint32_t> starts;
    starts.reserve(order.size() + 1);
    for (const int32_t id : order) {
        starts.push_back(uint32_t(packed.size()));
        packed += strings[std::size_t(id)];
    }
    starts.push_back(uint32_t(packed.size()));
    const auto sizeAt = [&](uint32_t place) { return starts[place + 1] - starts[place]; };
    const auto byteAt = [&](uint32_t place, std::size_t depth) { return uint8_t(packed[starts[place] + depth]); };
    const auto textAt = [&](uint32_t place) { return std::string_view(packed).substr(starts[place], sizeAt(place)); };

    // A node for every distinct prefix: each sorted string adds the bytes it does not share with
    // the one before. Counted first, the node arrays are allocated once at their size.
    std::size_t nodeCount = 1;
    for (uint32_t place = 0; place < order.size(); ++place) {
        const std::string_view text = textAt(place);
        const std::string_view before = place > 0 ? textAt(place - 1) : std::string_view();
        const auto common = std::mismatch(text.begin(), text.end(), before.begin(), before.end()).first;
        nodeCount += std::size_t(text.end() - common);
    }
    m_label.assign(nodeCount, 0);
    m_childBegin.assign(nodeCount + 1, 0);
    m_fail.assign(nodeCount, 0);
    const std::size_t blocks = (nodeCount + 63) / 64;
    m_ends.assign(blocks, 0);
    m_reports.assign(blocks, 0);
    m_endsBefore.assign((nodeCount + 7) / 8, 0);
    m_endStrings.clear();

    struct Range {
        uint32_t begin, end;
    };
    // The ranges of one level's nodes, in node order, and those of the next level: no level has
    // more nodes than there are strings.
    std::vector<Range> level;
    std::vector<Range> nextLevel;
    level.reserve(order.size() + 1);
    nextLevel.reserve(order.size() + 1);
    level.push_back({0, uint32_t(order.size())});
    std::size_t node = 0;
    int32_t created = 1;
    for (std::size_t depth = 0; !level.empty(); ++depth) {
        nextLevel.clear();
        for (Range range : level) {
            // The one string that ends here sorts first; equal strings after it are reported under
            // its id.
            if (range.begin < range.end && sizeAt(range.begin) == depth) {
                const int32_t id = order[range.begin];
                m_ends[node / 64] |= uint64_t(1) << (node % 64);
                m_endStrings.push_back(id);
                while (range.begin < range.end && sizeAt(range.begin) == depth)
                    reportedAs[std::size_t(order[range.begin++])] = id;
            }
            m_childBegin[node] = created;
            for (uint32_t first = range.begin; first < range.end;) {
                const uint8_t byte = byteAt(first, depth);
                uint32_t last = first + 1;
                while (last < range.end && byteAt(last, depth) == byte)
                    ++last;
                m_label[std::size_t(created++)] = byte;
                nextLevel.push_back({first, last});
                first = last;
            }
            ++node;
        }
        std::swap(level, nextLevel);
    }
    m_childBegin[nodeCount] = created;
    m_endStrings.shrink_to_fit();
    uint32_t endsSoFar = 0;
    for (std::size_t group = 0; group < m_endsBefore.size(); ++group) {
        m_endsBefore[group] = endsSoFar;
        endsSoFar += uint32_t(std::popcount((m_ends[group / 8] >> (group % 8 * 8)) & 0xff));
    }

    m_rootNext.assign(256, 0);
    for (int32_t child = m_childBegin[0]; child < m_childBegin[1]; ++child)
        m_rootNext[m_label[std::size_t(child)]] = child;
    // Parents in breadth-first order: a child's fail target is nearer the root than the child, so
    // its fail link and report bit are already known.
    for (int32_t parent = 0; parent < NodeCount(); ++parent) {
        for (int32_t child = m_childBegin[std::size_t(parent)]; child < m_childBegin[std::size_t(parent) + 1];
             ++child) {
            const int32_t fail = parent == 0 ? 0 : Next(m_fail[std::size_t(parent)], m_label[std::size_t(child)]);
            m_fail[std::size_t(child)] = fail;
            if (Bit(m_ends, child) || Bit(m_reports, fail))
                m_reports[std::size_t(child) / 64] |= uint64_t(1) << (std::size_t(child) % 64);
        }
    }
    BuildTable(tableLimit);
    return reportedAs;
}

void SubstringAutomaton::BuildTable(std::size_t tableLimit)
{
    m_table.clear();
    m_classOf.assign(256, 0);
    std::vector<uint8_t> classBytes{0}; // the byte standing for each class; class 0 has none
    for (std::size_t node = 1; node < m_label.size(); ++node) {
        const uint8_t byte = m_label[node];
        if (m_classOf[byte] == 0) {
            m_classOf[byte] = uint16_t(classBytes.size());
            classBytes.push_back(byte);
        }
    }
    for (int c = 'A'; c <= 'Z'; ++c)
        m_classOf[std::size_t(c)] = m_classOf[std::size_t(c - 'A' + 'a')];
    m_classCount = classBytes.size();

    // Beyond the limit the children and fail links serve.
    const std::size_t nodes = m_label.size();
    if (nodes * m_classCount > tableLimit)
        return;
    m_table.assign(nodes * m_classCount, 0);
    for (std::size_t node = 0; node < nodes; ++node) {
        int32_t* row = &m_table[node * m_classCount];
        const int32_t* failRow = &m_table[std::size_t(m_fail[node]) * m_classCount];
        for (std::size_t k = 1; k < m_classCount; ++k) {
            const int32_t child = Child(int32_t(node), classBytes[k]);
            // Breadth-first order: the fail target's row is complete.
            row[k] = child >= 0 ? child : (node == 0 ? 0 : failRow[k]);
        }
    }
    for (int32_t& entry : m_table) {
        const int32_t row = entry * int32_t(m_classCount);
        entry = Bit(m_reports, entry) ? ~row : row;
    }
}
