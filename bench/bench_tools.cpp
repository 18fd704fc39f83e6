// The image tools on a real photograph (bench_photo.h): a 12-megapixel crop
// of a photo of a bird on tree bark, with smooth background blur.
//
// Goals on a 2-core machine: "graham_filt" 15 x 15 on the 12 MP photo
// <= 400 ms; "median_filt" 15 x 15 on a 2000 x 3000 index map of 32 values
// <= 100 ms and on any 8-bit image <= 250 ms; "Change_Size" 12 MP to
// 1240 x 930 <= 60 ms.

#include "bench_photo.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/tool_runner.h"

#include <benchmark/benchmark.h>

using namespace pigmenta;

namespace {

const WA& photo() { return benchPhoto(); }

ToolSite& site()
{
    static ToolSite s = [] {
        ToolSite made;
        registerStandardTools(made);
        return made;
    }();
    return s;
}

// The photo resized to 2000 x 3000 and turned into 8-bit pixels by `value`.
template <class F> WA eightBitFromPhoto(F value)
{
    WA sized;
    if (photo().isNull() || !RunToolToNewImage(site(), "Change_Size", photo(), sized,
                                               "{2000,3000},0,0,0", "%p,%d,%d,%d"))
        return WA();
    WA out = WA::create(WA_GREY, 2000, 3000);
    for (int y = 0; y < 3000; ++y) {
        const uint8_t* from = sized.row(y);
        uint8_t* to = out.rowWrite(y);
        for (int x = 0; x < 2000; ++x)
            to[x] = value(from[3 * x + 2], from[3 * x + 1], from[3 * x]);
    }
    return out;
}

// Positions 0..31 as a colour reduction would leave them: areas that follow the picture.
const WA& indexMap()
{
    static const WA map = eightBitFromPhoto(
        [](int r, int g, int b) { return uint8_t((r >> 6) << 3 | (g >> 6) << 1 | (b >> 7)); });
    return map;
}

// A grey picture with all 256 levels.
const WA& greyPicture()
{
    static const WA grey = eightBitFromPhoto(
        [](int r, int g, int b) { return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000); });
    return grey;
}

// Runs an in-place tool on a fresh copy of the image each iteration (the copy is not timed).
void BM_InPlaceTool(benchmark::State& state, const WA& (*image)(), const char* tool)
{
    const WA& source = image();
    if (source.isNull()) return state.SkipWithError("no photo: run bench/fetch-photos.sh");
    for (auto _ : state) {
        state.PauseTiming();
        WA work = source;
        work.detach();
        state.ResumeTiming();
        if (!RunToolInPlace(site(), tool, work, "15,15,0,0", "%d,%d,%d,%d"))
            return state.SkipWithError("tool failed");
        benchmark::DoNotOptimize(work.bits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(source.width()) * source.height());
}
BENCHMARK_CAPTURE(BM_InPlaceTool, GrahamFilt15Photo12MP, photo, "graham_filt")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_InPlaceTool, MedianFilt15IndexMap32, indexMap, "median_filt")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_InPlaceTool, MedianFilt15Grey256, greyPicture, "median_filt")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_InPlaceTool, MedianFilt15Photo12MP, photo, "median_filt")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ChangeSizePhoto12MPTo1240x930(benchmark::State& state)
{
    if (photo().isNull()) return state.SkipWithError("no photo: run bench/fetch-photos.sh");
    for (auto _ : state) {
        WA out;
        if (!RunToolToNewImage(site(), "Change_Size", photo(), out, "{1240,930},0,300,300",
                               "%p,%d,%d,%d"))
            return state.SkipWithError("tool failed");
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_ChangeSizePhoto12MPTo1240x930)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
