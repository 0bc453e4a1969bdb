#pragma once

// The storage files of a made-up crawl, for the benchmarks that load a data folder, and the
// process's resident memory.

#include "store/StorageFormat.h"

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace StoredCrawlFiles
{

inline long ResidentKiB(const char* field = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = field;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::stol(line.substr(name.size()));
    }
    return 0;
}

inline std::string Words(std::mt19937& random, size_t count)
{
    static const char* const words[] = {"garden", "tools",   "rake", "spade",   "seeds", "flowers", "lawn",
                                        "hedge",  "trimmer", "hose", "compost", "soil",  "pots",    "shed"};
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += words[random() % std::size(words)];
    }
    return text;
}

// A crawl-like URL list: breadth first, each page found on an earlier one, typical text lengths.
inline void Write(const std::string& directory, int records)
{
    std::mt19937 random(42);
    std::ofstream(directory + StorageFormat::SearchListName, std::ios::binary)
        << StorageFormat::SearchListHeader
        << "0;\"Garden tools\";\"http://www.google.com/search?q=garden+tools&hl=en&num=100\";5;0;0\r\n";
    std::ofstream urls(directory + StorageFormat::URLListName, std::ios::binary);
    urls << StorageFormat::URLListHeader;
    for (int id = 0; id < records; ++id) {
        const int parent = id == 0 ? -1 : (id - 1) / 30; // each page links some thirty new ones
        const std::string host = "www.host" + std::to_string(random() % 3000) + ".com";
        urls << std::to_string(id) + ";0;" + std::to_string(parent) + ";\"http://" + host + "/" + Words(random, 2) +
                    "/page" + std::to_string(id) + ".html\";\"" + Words(random, 3) + "\";\"" + Words(random, 6) +
                    "\";\"" + Words(random, 8) + "\";\"" + Words(random, 16) + "\";" + std::to_string(id ? 2 : 0) +
                    ";" + std::to_string(random() % 60000) + ";0;3;0\r\n";
    }
    std::ofstream(directory + StorageFormat::SchemaName, std::ios::binary) << StorageFormat::SchemaText;
}

} // namespace StoredCrawlFiles
