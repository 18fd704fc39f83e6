// The pattern renderer on index maps shaped like those Prepare leaves: 32
// positions in blobby areas of many sizes with wavy edges, plus small islands.
// Sizes: 1240 x 930 (one page), 3720 x 2790 and 12400 x 9300 (10 x 10 pages,
// where the number pass must grow with the area, not with regions x grid).
//
// Goal: a whole render (method 5, numbers) of 1240 x 930 well under 100 ms.

#include "doc/tessel20_doc.h"
#include "pattern/region_mask.h"
#include "pattern/render_pattern.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

using namespace pigmenta;

namespace {

struct QuietHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::Yes; }
};

uint32_t hash(uint32_t a, uint32_t b, uint32_t salt)
{
    uint32_t h = a * 0x9e3779b1u ^ (b + salt) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

// Nearest of jittered seed points, one per cell of `size` pixels: compact
// areas whose bounding boxes stay close to their areas.
struct Cells {
    int size;
    uint32_t salt;

    uint32_t nearest(int x, int y) const
    {
        const int cx = x / size, cy = y / size;
        uint32_t best = 0;
        int64_t bestD = INT64_MAX;
        for (int j = cy - 1; j <= cy + 1; ++j)
            for (int i = cx - 1; i <= cx + 1; ++i) {
                const uint32_t h = hash(uint32_t(i), uint32_t(j), salt);
                const int sx = i * size + int(h % uint32_t(size));
                const int sy = j * size + int((h >> 12) % uint32_t(size));
                const int64_t d = int64_t(x - sx) * (x - sx) + int64_t(y - sy) * (y - sy);
                if (d < bestD) bestD = d, best = h;
            }
        return best;
    }
};

WA blobbyIndexMap(int w, int h)
{
    WA map = WA::create(WA_GREY, w, h);
    const Cells big{std::max(8, w / 50), 1}, small{std::max(4, w / 250), 2};
    const double wave = w / 400.0;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = map.rowWrite(y);
        for (int x = 0; x < w; ++x) {
            const int wx = x + int(wave * std::sin(y * 0.05) + wave);
            const int wy = y + int(wave * std::sin(x * 0.043) + wave);
            const uint32_t island = small.nearest(wx, wy);
            const uint32_t area = island % 9 == 0 ? island : big.nearest(wx, wy);
            row[x] = uint8_t((area >> 20) % 32);
        }
    }
    return map;
}

const WA& indexMapOf(int w, int h)
{
    static std::map<std::pair<int, int>, WA> maps;
    WA& map = maps[{w, h}];
    if (map.isNull()) map = blobbyIndexMap(w, h);
    return map;
}

// A document holding the three pattern images of an index map.
struct RenderFixture {
    MemorySettings settings;
    QuietHost host;
    CTessel20Doc doc{host, settings, DocPaths{PIGMENTA_SOURCE_DIR "/data/brands"}};

    RenderFixture(const WA& index, int method)
    {
        CTesselParams& params = doc.params();
        params.clearColors();
        for (int i = 0; i < 32; ++i) {
            CFlossColor c;
            c.paletteIndex = i;
            params.appendColor(c);
        }
        params.setTesselMethod(method);
        const int w = index.width(), h = index.height();
        doc.setPatternImages(WA::create(WA_TRUECOLOR, w, h), index,
                             WA::create(WA_PAL256, w, h));
    }
};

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
