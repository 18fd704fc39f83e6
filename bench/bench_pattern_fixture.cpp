/*
 * Builds the synthetic index maps the render and tool benchmarks draw on, and a document fixture
 * around one. blobbyIndexMap gives each pixel a position 0..31 taken from the hash of its nearest
 * seed point, using large cells except where a small cell's hash is divisible by 9, which leaves
 * small islands inside the large areas. Coordinates are shifted by sine waves before the lookup,
 * so area edges come out wavy. indexMapOf keeps one map per size for the whole process, and
 * RenderFixture puts that map into a document with 32 default paints.
 */
#include "bench_pattern_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pigmenta::bench {

namespace {

// Mixes a cell's column and row with the salt, so the two Cells grids with salts 1 and 2 place
// their seeds independently.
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

    // Only the 3 x 3 cells around (x, y) are searched, because each seed lies inside its own cell.
    // The result is the winning seed's hash rather than its coordinates, and callers draw the
    // position from its high bits.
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
    // For w = 4000 the large cells are 80 pixels and the small ones 16; the minimums of 8 and 4
    // keep cells nonzero on narrow maps.
    const Cells big{std::max(8, w / 50), 1}, small{std::max(4, w / 250), 2};
    const double wave = w / 400.0;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = map.rowWrite(y);
        for (int x = 0; x < w; ++x) {
            // wave * sin + wave runs from 0 to 2 * wave, so the shifted coordinates never go
            // negative. For w = 4000, wave is 10 and pixels move by up to 20.
            const int wx = x + int(wave * std::sin(y * 0.05) + wave);
            const int wy = y + int(wave * std::sin(x * 0.043) + wave);
            const uint32_t island = small.nearest(wx, wy);
            const uint32_t area = island % 9 == 0 ? island : big.nearest(wx, wy);
            row[x] = uint8_t((area >> 20) % 32);
        }
    }
    return map;
}

} // namespace

const WA& indexMapOf(int w, int h)
{
    static std::map<std::pair<int, int>, WA> maps;
    WA& map = maps[{w, h}];
    // The first request for a size inserts a null WA, which is then built. std::map nodes do not
    // move, so references already returned stay valid when other sizes are added.
    if (map.isNull()) map = blobbyIndexMap(w, h);
    return map;
}

RenderFixture::RenderFixture(const WA& index, int method)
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
    // The truecolor and 256-palette images are created blank at the index map's size, and the
    // renderer fills them.
    doc.setPatternImages(WA::create(WA_TRUECOLOR, w, h), index, WA::create(WA_PAL256, w, h));
}

} // namespace pigmenta::bench
