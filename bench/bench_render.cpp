// The pattern renderer on index maps shaped like those Prepare leaves: 32
// positions in blobby areas of many sizes with wavy edges, plus small islands.
// Sizes: 1240 x 930 (one page), 3720 x 2790 and 12400 x 9300 (10 x 10 pages,
// where the number pass must grow with the area, not with regions x grid).
//
// Goal: a whole render (method 5, numbers) of 1240 x 930 well under 100 ms.

#include "bench_pattern_fixture.h"
#include "doc/doc_pattern_pipeline.h"
#include "pattern/region_mask.h"
#include "pattern/render_pattern.h"

#include <benchmark/benchmark.h>

using namespace pigmenta;
using namespace pigmenta::bench;

namespace {

void renderWhole(benchmark::State& state, int method, bool keepNumbers)
{
    const WA& index = indexMapOf(int(state.range(0)), int(state.range(1)));
    RenderFixture f(index, method);
    for (auto _ : state) {
        const bool ok = RenderPattern(f.doc, index.rect(), keepNumbers);
        if (!ok) state.SkipWithError("render failed");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(index.width()) * index.height());
}

void BM_RenderNumbers(benchmark::State& state)
{
    renderWhole(state, PATTERN_NUMBERS, false);
}
BENCHMARK(BM_RenderNumbers)
    ->Args({1240, 930})
    ->Args({3720, 2790})
    ->Args({12400, 9300})
    ->Unit(benchmark::kMillisecond);

// Fill and border passes alone.
void BM_RenderOutlinesOnly(benchmark::State& state)
{
    renderWhole(state, PATTERN_NUMBERS, true);
}
BENCHMARK(BM_RenderOutlinesOnly)->Args({1240, 930})->Unit(benchmark::kMillisecond);

void BM_RenderTextures(benchmark::State& state)
{
    renderWhole(state, PATTERN_TEXTURE_BORDERS, false);
}
BENCHMARK(BM_RenderTextures)->Args({1240, 930})->Unit(benchmark::kMillisecond);

// A tool edit: a 40 x 40 rectangle in the middle of a one-page pattern.
void BM_RenderEditedRect(benchmark::State& state)
{
    const WA& index = indexMapOf(1240, 930);
    RenderFixture f(index, PATTERN_NUMBERS);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderPattern(f.doc, Rect{600, 450, 40, 40}, false));
}
BENCHMARK(BM_RenderEditedRect)->Unit(benchmark::kMicrosecond);

// "Select one area": one click on the index map; cost follows the area.
void BM_BuildRegionMaskOneArea(benchmark::State& state)
{
    const WA& index = indexMapOf(int(state.range(0)), int(state.range(1)));
    const int x = index.width() / 2, y = index.height() / 2;
    int64_t pixels = 0;
    for (auto _ : state) {
        FragmentPtr mask = BuildRegionMask(index, RegionOptions{}, x, y);
        pixels = GetMaskRect(mask.get()).width * int64_t(GetMaskRect(mask.get()).height);
        benchmark::DoNotOptimize(mask);
    }
    state.counters["box_pixels"] = double(pixels);
}
BENCHMARK(BM_BuildRegionMaskOneArea)
    ->Args({1240, 930})
    ->Args({12400, 9300})
    ->Unit(benchmark::kMicrosecond);

} // namespace
