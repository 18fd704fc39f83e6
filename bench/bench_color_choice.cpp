// Choosing paint colours for the 12-megapixel photo (bench_photo.h).
//
// Goal on a 2-core machine: ChooseColorsForPicture for 32 colours (colour
// correction, octree, match to the first shipped brand) well under 300 ms;
// it is one stage of turning an 18-megapixel photo into a pattern in 0.8 s.
// The other two entries split that time into its parts.

#include "bench_photo.h"
#include "doc/settings.h"
#include "doc/tessel_params.h"
#include "pattern/color_correction.h"
#include "pattern/color_octree.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace pigmenta;

namespace {

void BM_ChooseColorsForPicture32Photo12MP(benchmark::State& state)
{
    const WA& photo = benchPhoto();
    if (photo.isNull()) return state.SkipWithError("no photo: run bench/fetch-photos.sh");
    CTesselParams params(MemorySettings(), std::string(PIGMENTA_SOURCE_DIR) + "/data/brands");
    for (auto _ : state) {
        if (!params.ChooseColorsForPicture(32, photo, 100))
            return state.SkipWithError("no palette");
        benchmark::DoNotOptimize(params.colors().data());
    }
    state.counters["colours"] = params.colorCount();
}
BENCHMARK(BM_ChooseColorsForPicture32Photo12MP)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Every pixel, one thread, with a fresh memo each time (as each run has).
void BM_ColorCorrectionPhoto12MP(benchmark::State& state)
{
    const WA& photo = benchPhoto();
    if (photo.isNull()) return state.SkipWithError("no photo: run bench/fetch-photos.sh");
    std::vector<uint8_t> row(size_t(photo.width()) * 3);
    for (auto _ : state) {
        ColorCorrection correction(100);
        for (int y = 0; y < photo.height(); ++y)
            correction.correctRow(photo.row(y), row.data(), photo.width());
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.width()) * photo.height());
}
BENCHMARK(BM_ColorCorrectionPhoto12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The octree alone on the uncorrected photo, one thread.
void BM_ColorOctree32Photo12MP(benchmark::State& state)
{
    const WA& photo = benchPhoto();
    if (photo.isNull()) return state.SkipWithError("no photo: run bench/fetch-photos.sh");
    for (auto _ : state) {
        ColorOctree octree(32);
        for (int y = 0; y < photo.height(); ++y)
            octree.addRow(photo.row(y), photo.width());
        benchmark::DoNotOptimize(octree.colors());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.width()) * photo.height());
}
BENCHMARK(BM_ColorOctree32Photo12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
