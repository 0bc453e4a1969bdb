// Parser throughput on an ordinary 1 MiB page and on pathological 1 MiB pages. The parser is
// linear, so no pathological page should cost much more per byte than the ordinary one. The
// ordinary page also runs against a download filter of 200,000 exclude entries, whose cost per
// link must not grow with the entries; configuring that filter is measured on its own, and so is
// the filter's decision on single links, with the default lists and with the long one.

#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"
#include "tests/support/SamplePages.h"

#include <benchmark/benchmark.h>

namespace
{

void ParsePage(benchmark::State& state, const std::string& page, const std::string& extraExclude = {},
               int32_t mask = CPageParser::CrawlMask)
{
    std::string include;
    std::string exclude = extraExclude;
    AddFilterDefaults(include, exclude);
    CPageParser parser;
    parser.Configure(include, SkipRulesText(), exclude, mask);
    std::size_t links = 0;
    for (auto _ : state) {
        CPageResult result;
        parser.Parse(page, result, "http://host.com/d/x.html");
        links = result.Links.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
    state.counters["links"] = double(links);
}

void Ordinary(benchmark::State& state)
{
    ParsePage(state, samples::OrdinaryPage());
}
void OrdinaryLongFilter(benchmark::State& state)
{
    static const std::string exclude = samples::LongExcludeList();
    ParsePage(state, samples::OrdinaryPage(), exclude);
}
void ConfigureLongFilter(benchmark::State& state)
{
    std::string include;
    std::string exclude = samples::LongExcludeList();
    AddFilterDefaults(include, exclude);
    for (auto _ : state) {
        CPageParser parser;
        parser.Configure(include, SkipRulesText(), exclude, CPageParser::CrawlMask);
        benchmark::DoNotOptimize(parser);
    }
}
// Links as a crawl meets them: pages of the site, other hosts, queries, and some that an entry of
// the long list or of the default list names.
std::vector<std::string> FilterLinks()
{
    std::vector<std::string> links;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            links.push_back("http://host.com/docs/section" + n + "/page.html");
            break;
        case 1:
            links.push_back("http://www.example" + n + ".com/a/b/c?x=1&y=" + n);
            break;
        case 2:
            links.push_back("https://cdn" + n + ".adserve.io/pixel?id=" + n);
            break;
        case 3:
            links.push_back("http://host.com/images/photo" + n + ".jpg");
            break;
        default:
            links.push_back("http://news.site.org/2024/05/article-" + n + "-about-something-long.html#comments");
            break;
        }
    }
    return links;
}
void AcceptLinks(benchmark::State& state, const std::string& extraExclude)
{
    std::string include;
    std::string exclude = extraExclude;
    AddFilterDefaults(include, exclude);
    CPageParser parser;
    parser.Configure(include, SkipRulesText(), exclude, CPageParser::CrawlMask, true);
    const std::vector<std::string> links = FilterLinks();
    std::size_t accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (const std::string& link : links)
            accepted += parser.AcceptLink(link) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(links.size()));
    state.counters["accepted"] = double(accepted);
}
void AcceptLinkDefaultFilter(benchmark::State& state)
{
    AcceptLinks(state, {});
}
void AcceptLinkLongFilter(benchmark::State& state)
{
    static const std::string exclude = samples::LongExcludeList();
    AcceptLinks(state, exclude);
}
// With the images, scripts and style sheets asked for as well.
void OrdinaryResources(benchmark::State& state)
{
    ParsePage(state, samples::OrdinaryPage(), {}, CPageParser::CrawlMask | CPageParser::MaskResources);
}
void ResourceOpeners(benchmark::State& state)
{
    ParsePage(state, samples::ResourceOpenersPage(), {}, CPageParser::CrawlMask | CPageParser::MaskResources);
}
void AnchorOpeners(benchmark::State& state)
{
    ParsePage(state, samples::AnchorOpenersPage());
}
void Spaces(benchmark::State& state)
{
    ParsePage(state, samples::SpacesPage());
}
void UnclosedTags(benchmark::State& state)
{
    ParsePage(state, samples::UnclosedTagsPage());
}
void LessThanSigns(benchmark::State& state)
{
    ParsePage(state, samples::LessThanPage());
}
void MetaOpeners(benchmark::State& state)
{
    ParsePage(state, samples::MetaOpenersPage());
}

} // namespace

BENCHMARK(Ordinary)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdinaryLongFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigureLongFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(AcceptLinkDefaultFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcceptLinkLongFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrdinaryResources)->Unit(benchmark::kMillisecond);
BENCHMARK(ResourceOpeners)->Unit(benchmark::kMillisecond);
BENCHMARK(AnchorOpeners)->Unit(benchmark::kMillisecond);
BENCHMARK(Spaces)->Unit(benchmark::kMillisecond);
BENCHMARK(UnclosedTags)->Unit(benchmark::kMillisecond);
BENCHMARK(LessThanSigns)->Unit(benchmark::kMillisecond);
BENCHMARK(MetaOpeners)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
