// The memory a search's links take: the links of a crawl of the crawl benchmark's generated site
// (16 children a page, each page's links up to 25 with "Up", "Home" and the section pages), kept
// as the crawl keeps them, and the resident memory they added.
//
//     build-release/bench/LinkStoreBench [PAGES]

#include "records/SearchLinks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

constexpr int32_t Branching = 16;

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv)
{
    const int32_t pages = argc > 1 ? std::atoi(argv[1]) : 100000;
    const long before = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    SearchLinks links;
    size_t offered = 0;
    auto add = [&](int32_t from, int32_t to, const std::string& text) {
        ++offered;
        links.Add(from, to, text);
    };
    for (int32_t page = 0; page < pages; ++page) {
        links.StartPage(page);
        int n = 1;
        const int32_t first = Branching * page + 1;
        int32_t k = 0;
        for (; k < Branching && first + k < pages; ++k, ++n)
            add(page, first + k, "Child " + std::to_string(first + k));
        if (k > 0) {
            add(page, first, "Child again");
            add(page, first + (k > 1), "Same child");
            n += 2;
        }
        if (page > 0) {
            add(page, (page - 1) / Branching, "Up");
            add(page, 0, "Home");
            n += 2;
        }
        for (int32_t section = 1; n < 25 && section <= Branching && section < pages; ++section, ++n)
            add(page, section, "Section " + std::to_string(section));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long resident = ResidentBytes() - before;
    std::printf("pages %d, links offered %zu, kept %zu\n", pages, offered, links.Count());
    std::printf("held by the store: %zu bytes, %.1f bytes a link\n", links.MemoryBytes(),
                double(links.MemoryBytes()) / double(links.Count()));
    std::printf("resident memory added: %ld bytes, %.1f bytes a link\n", resident,
                double(resident) / double(links.Count()));
    std::printf("%.0f ns a link offered\n", seconds * 1e9 / double(offered));
    return 0;
}
