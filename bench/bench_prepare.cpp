// Prepare on the real photo, stage by stage: one A4 page (a pattern about
// 1240 wide) and 3 x 3 pages (about 3720 wide), with the document's own
// pipeline and the standard tools, classic and paintable (second argument 1:
// minimum area and width, a number in every area, OKLab mapping). Stage
// times are reported as counters (ms).

#include "bench_photo.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc/tessel20_doc.h"
#include "pattern/imaging/tools/standard_tools.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pigmenta;

struct SilentHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::Yes; }
};

void BM_Prepare(benchmark::State& state)
{
    const WA& photo = benchPhoto();
    if (photo.isNull()) {
        state.SkipWithError("no photo: run bench/fetch-photos.sh");
        return;
    }
    MemorySettings settings;
    settings.setInt("SETTINGS", "USECURPRN", 0);
    settings.setInt("SETTINGS", "NUMPAGES", int(state.range(0)) - 1);
    if (state.range(1) != 0) {
        // Paintable patterns: 4 mm², 1 mm, a number in every area, OKLab.
        settings.setInt("SETTINGS", "MINAREA", 400);
        settings.setInt("SETTINGS", "MINWIDTH", 100);
        settings.setInt("SETTINGS", "LABELALL", 1);
        settings.setInt("SETTINGS", "MATCHOKLAB", 1);
    }
    SilentHost host;
    ToolSite site;
    registerStandardTools(site);
    DocPatternPipeline generator(site, settings);
    DocPatternPipeline::Timings sum;
    for (auto _ : state) {
        CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_SOURCE_DIR "/data/brands"}, &site);
        doc.setPipeline(&generator);
        doc.ReplacePicture(photo, ORIGIN_FILE, "photo.jpg");
        doc.OnCommand(cmd::Prepare);
        if (!doc.hasConverted()) state.SkipWithError("Prepare failed");
        const DocPatternPipeline::Timings& t = generator.timings();
        sum.colors += t.colors;
        sum.filter += t.filter;
        sum.resize += t.resize;
        sum.mapping += t.mapping;
        sum.spots += t.spots;
        sum.render += t.render;
        state.counters["width"] = doc.convertedPicture().width();
    }
    const double n = double(state.iterations());
    state.counters["colours_ms"] = sum.colors / n;
    state.counters["filter_ms"] = sum.filter / n;
    state.counters["resize_ms"] = sum.resize / n;
    state.counters["mapping_ms"] = sum.mapping / n;
    state.counters["spots_ms"] = sum.spots / n;
    state.counters["render_ms"] = sum.render / n;
}
BENCHMARK(BM_Prepare)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
