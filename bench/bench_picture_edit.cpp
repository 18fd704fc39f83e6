// Picture editing on a 12-megapixel picture: the real photo of
// bench_photo.h when it is there (bench/fetch-photos.sh), otherwise a
// synthetic one of smooth colour waves with a little grain, which gives
// photo-like numbers of distinct colours (about a million) and slow gradients.

#include "bench_photo.h"
#include "doc/picture_edit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace pigmenta;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Swings around 127.5 by 110, giving 17.5..237.5 before grain. For example, phase 0 with grain -3
// gives 128 - 3 = 125. The clamp keeps the sum within a byte.
uint8_t wave(double phase, int grain)
{
    return uint8_t(std::clamp(int(std::lround(127.5 + 110 * std::sin(phase))) + grain, 0, 255));
}

WA synthetic()
{
    WA img = WA::create(WA_TRUECOLOR, kWidth, kHeight);
    // The fixed seed makes every run build the same picture.
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* px = img.rowWrite(y);
        for (int x = 0; x < kWidth; ++x, px += 3) {
            seed = seed * 1664525u + 1013904223u; // grain of +-3 levels
            // The top three bits of the seed give 0..7, which is then lowered by 3.
            const int grain = int(seed >> 29) - 3;
            px[0] = wave(x / 700.0 + y / 1100.0, grain);
            px[1] = wave(x / 450.0 - y / 800.0 + 1.0, grain);
            // The third byte depends on the distance from (1500, 1200), which draws rings, while
            // the first two bytes follow straight diagonal waves.
            px[2] = wave(std::hypot(x - 1500.0, y - 1200.0) / 600.0, grain);
        }
    }
    return img;
}

const WA& photo()
{
    // The choice is made once per process, and every benchmark here then measures the same
    // picture.
    static const WA picture = benchPhoto().isNull() ? synthetic() : benchPhoto();
    return picture;
}

void BM_ReduceColors(benchmark::State& state)
{
    const WA& pic = photo();
    // The argument is the target colour count, run as 32, 8 and 256. The items counter reports
    // pixels per second over the whole picture.
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reduceColors(pic, nullptr, count));
    state.SetItemsProcessed(state.iterations() * int64_t(pic.width()) * pic.height());
}
BENCHMARK(BM_ReduceColors)->Arg(32)->Arg(8)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_ReduceColorsInEllipse(benchmark::State& state)
{
    const WA& pic = photo();
    // On the 4000 x 3000 picture the selection is built from the rectangle at 300, 200 of 3400 x
    // 2600, which leaves a margin on each side.
    const FragmentPtr sel = CreateEllipticFrg(Rect{300, 200, pic.width() - 600, pic.height() - 400});
    for (auto _ : state)
        benchmark::DoNotOptimize(reduceColors(pic, sel.get(), 32));
}
BENCHMARK(BM_ReduceColorsInEllipse)->Unit(benchmark::kMillisecond);

void BM_RotateRight90(benchmark::State& state)
{
    const WA& pic = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(rotateRight90(pic));
}
BENCHMARK(BM_RotateRight90)->Unit(benchmark::kMillisecond);

void BM_MakeLighter(benchmark::State& state)
{
    const WA& pic = photo();
    // Passing nullptr as the selection covers the whole picture, as in BM_ReduceColors.
    for (auto _ : state)
        benchmark::DoNotOptimize(makeLighter(pic, nullptr));
}
BENCHMARK(BM_MakeLighter)->Unit(benchmark::kMillisecond);

} // namespace
