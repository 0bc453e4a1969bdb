// Parses every file under a folder as the crawl would, with the default download filter, and
// either prints what each parse yields (to compare two builds of the parser) or only counts it
// (to profile parsing alone).
//
//   ParsePages DIR BASE [ROUNDS] [--print]
//
// Each file's base URL is BASE followed by its path under DIR. Files are taken in name order.

#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Page {
    std::string url;
    std::string text;
};

std::vector<Page> ReadPages(const std::filesystem::path& dir, const std::string& base)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Page> pages;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        pages.push_back({base + std::filesystem::relative(file, dir).generic_string(), text.str()});
    }
    return pages;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ParsePages DIR BASE [ROUNDS] [--print]\n");
        return 2;
    }
    const bool print = std::string(argv[argc - 1]) == "--print";
    const int rounds = argc > 3 && std::string(argv[3]) != "--print" ? std::atoi(argv[3]) : 1;
    const std::vector<Page> pages = ReadPages(argv[1], argv[2]);

    std::string include;
    std::string exclude;
    AddFilterDefaults(include, exclude);
    CPageParser parser;
    parser.Configure(include, SkipRulesText(), exclude, CPageParser::CrawlMask);

    std::size_t links = 0;
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (const Page& page : pages) {
            CPageResult result;
            parser.Parse(page.text, result, page.url);
            links += result.Links.size();
            bytes += page.text.size();
            if (!print || round > 0)
                continue;
            std::printf("page %s\ntitle [%s]\nkeywords [%s]\ndescription [%s]\n", page.url.c_str(),
                        result.Title.c_str(), result.Keywords.c_str(), result.Description.c_str());
            for (const CPageLink& link : result.Links)
                std::printf("link [%s] [%s]\n", link.Text.c_str(), link.URL.c_str());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%zu pages, %zu rounds, %zu links, %.1f MB in %.3f s: %.1f MB/s\n", pages.size(),
                 std::size_t(rounds), links, double(bytes) / 1e6, seconds, double(bytes) / 1e6 / seconds);
    return 0;
}
