// Parser throughput on an ordinary 1 MiB page and on pathological 1 MiB pages. The parser is
// linear, so no pathological page should cost much more per byte than the ordinary one. The
// ordinary page also runs against a download filter of 200,000 exclude entries, whose cost per
// link must not grow with the entries; configuring that filter is measured on its own.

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
BENCHMARK(OrdinaryResources)->Unit(benchmark::kMillisecond);
BENCHMARK(ResourceOpeners)->Unit(benchmark::kMillisecond);
BENCHMARK(AnchorOpeners)->Unit(benchmark::kMillisecond);
BENCHMARK(Spaces)->Unit(benchmark::kMillisecond);
BENCHMARK(UnclosedTags)->Unit(benchmark::kMillisecond);
BENCHMARK(LessThanSigns)->Unit(benchmark::kMillisecond);
BENCHMARK(MetaOpeners)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
