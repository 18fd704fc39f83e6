/*
 * Checks BuildRegionMask, which turns an 8-bit image and a seed pixel into a Fragment mask of the
 * seed's area, and the chunked Stack of coordinate pairs. Random blob pictures are compared pixel
 * by pixel with referenceRegion. That reference first matches every pixel against the seed value
 * and then, for contiguous regions, scanline-fills from the seed. Hand-drawn pictures pin down the
 * fill's edge cases. Helpers turn digit art, written top row first, into images whose row 0 is the
 * bottom, and read a mask back through rasterize or contains.
 */
#include "pattern/region_mask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pigmenta;

namespace {

// An 8-bit image from rows of digits, the TOP row first (as it would be drawn).
WA imageFromArt(const std::vector<std::string>& art)
{
    // Every row is taken to be as wide as the first. Art row j lands in image row h - 1 - j; with
    // 3 rows, the top row j = 0 becomes image row 2.
    const int h = int(art.size()), w = int(art[0].size());
    WA image = WA::create(WA_GREY, w, h);
    for (int j = 0; j < h; ++j)
        for (int x = 0; x < w; ++x)
            image.rowWrite(h - 1 - j)[x] = uint8_t(art[size_t(j)][size_t(x)] - '0');
    return image;
}

// Inside-ness of every image pixel, bottom row first.
std::vector<uint8_t> coverage(const Fragment& mask, const WA& image)
{
    std::vector<uint8_t> out(size_t(image.width()) * size_t(image.height()));
    // Coverage over the whole image rectangle, one byte per pixel with the image width as stride,
    // so index y * w + x matches referenceRegion's layout.
    mask.rasterize(image.rect(), out.data(), image.width());
    return out;
}

// The region as first matching every pixel and then scanline-filling a work
// copy of the match from the seed; the mask keeps what the fill cleared.
std::vector<uint8_t> referenceRegion(const WA& image, const RegionOptions& options, int sx, int sy)
{
    const int w = image.width(), h = image.height();
    const int seed = image.row(sy)[sx];
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[size_t(y * w + x)] = std::abs(image.row(y)[x] - seed) < options.tolerance ? 255 : 0;
    // Without contiguity, the region is every matching pixel anywhere in the image.
    if (!options.contiguous) return mask;

    // The fill clears pixels in the work copy; whatever stays set there afterwards was matched but
    // never reached from the seed.
    std::vector<uint8_t> work = mask;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        uint8_t* row = &work[size_t(py * w)];
        row[px] = 0;
        // Grows the run both ways while neighbours are still set, clearing each one, so no pixel
        // is filled twice.
        int right = px, left = px;
        while (right + 1 < w && row[right + 1])
            row[++right] = 0;
        while (left - 1 >= 0 && row[left - 1])
            row[--left] = 0;
        // Only the rows directly below and above are visited, so areas that meet only at a corner
        // stay separate.
        for (const int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            const uint8_t* next = &work[size_t(ny * w)];
            for (int x = left; x <= right; ++x)
                if (next[x] && (x == right || !next[x + 1])) stack.emplace_back(x, ny);
        }
    }
    // Subtracts the unreached pixels, leaving the matched pixels connected to the seed.
    for (size_t i = 0; i < mask.size(); ++i)
        if (work[i]) mask[i] = 0;
    return mask;
}

// Bounding box of the set entries of a whole-image coverage.
Rect boxOf(const std::vector<uint8_t>& cells, int w, int h)
{
    // When no entry is set, the box stays the default Rect; the caller tests that case with
    // isEmpty.
    Rect box;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cells[size_t(y * w + x)]) box = box.united(Rect{x, y, 1, 1});
    return box;
}

// Random pictures: blobs of a few values (a coarse random field upscaled with
// jitter), so that areas have holes, bays and diagonal contacts.
WA randomPicture(std::mt19937& rng, int w, int h, int values, int blob)
{
    WA image = WA::create(WA_GREY, w, h);
    std::uniform_int_distribution<int> value(0, values - 1), jitter(0, 9);
    // The coarse grid is two cells larger than w / blob and h / blob in each direction, so every x
    // / blob and y / blob index fits.
    const int cw = w / blob + 2;
    std::vector<int> coarse(size_t(cw) * size_t(h / blob + 2));
    for (int& v : coarse)
        v = value(rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rowWrite(y)[x] = uint8_t(jitter(rng) == 0 ? value(rng)
                                                            : coarse[size_t((y / blob) * cw + x / blob)]);
    return image;
}

} // namespace

TEST(Stack, PopsInReverseAcrossChunksAndKeepsChunks)
{
    Stack stack;
    int x0, y0;
    // Popping an empty stack throws Stack::Range.
    EXPECT_THROW(stack.pop(x0, y0), Stack::Range);
    for (const int n : {1, 32, 33, 64, 100}) {
        for (int i = 0; i < n; ++i)
            stack.push(i, -i);
        const int chunks = stack.chunkCount();
        // The same stack is reused for growing n, so the count must be the ceiling of n over
        // kChunkPairs.
        EXPECT_EQ(chunks, (n + Stack::kChunkPairs - 1) / Stack::kChunkPairs) << n;
        for (int i = n - 1; i >= 0; --i) {
            int x = -1, y = -1;
            stack.pop(x, y);
            ASSERT_EQ(x, i);
            ASSERT_EQ(y, -i);
        }
        EXPECT_TRUE(stack.isEmpty());
        // Emptying the stack does not free chunks, so the next, larger n reuses them.
        EXPECT_EQ(stack.chunkCount(), chunks) << "chunks are kept until destruction";
        int x, y;
        EXPECT_THROW(stack.pop(x, y), Stack::Range) << n;
    }
}

TEST(RegionMask, EqualsMatchThenFillOnRandomPictures)
{
    // A fixed generator seed keeps every run and failure reproducible.
    std::mt19937 rng(7);
    struct Size {
        int w, h, values, blob;
    };
    // Single pixel, single column and single row pictures put the seed on the image edges.
    const Size sizes[] = {{1, 1, 2, 1}, {1, 23, 2, 2}, {29, 1, 3, 2}, {17, 13, 2, 1},
                          {40, 31, 3, 3}, {64, 48, 4, 5}, {33, 70, 2, 4}};
    const RegionOptions optionSets[] = {{1, 1, 0, 7}, {1, 2, 0, 7}, {0, 1, 0, 7}, {0, 3, 0, 7},
                                        {1, 0, 0, 7}};
    for (const Size& s : sizes) {
        const WA image = randomPicture(rng, s.w, s.h, s.values, s.blob);
        std::uniform_int_distribution<int> px(0, s.w - 1), py(0, s.h - 1);
        for (const RegionOptions& options : optionSets)
            for (int trial = 0; trial < 12; ++trial) {
                const int x = px(rng), y = py(rng);
                SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " seed (" << x << ", "
                                                  << y << ") contiguous " << options.contiguous
                                                  << " tolerance " << options.tolerance);
                FragmentPtr mask = BuildRegionMask(image, options, x, y);
                ASSERT_TRUE(mask);
                const std::vector<uint8_t> want = referenceRegion(image, options, x, y);
                ASSERT_EQ(coverage(*mask, image), want);
                // The mask lies over the area's bounding box only.
                const Rect box = boxOf(want, s.w, s.h);
                // An empty reference region has no box to compare.
                if (!box.isEmpty()) {
                    // The mask's rectangle must equal the tight box of the area, not the whole
                    // image.
                    EXPECT_EQ(GetMaskRect(mask.get()), box);
                }
            }
    }
}

TEST(RegionMask, EdgeCases)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture; // top row first
        int x, y;                         // seed, y counted from the bottom
        std::vector<std::string> want;    // '#' inside
    };
    const Case cases[] = {
        {"one-pixel area", {"000", "010", "000"}, 1, 1, {"...", ".#.", "..."}},
        {"reaches the next row only through a run's last column",
         {"11100", "00100", "00111", "11001"},
         0, 3,
         {"###..", "..#..", "..###", "....#"}},
        {"next row touched only at the last column of a long run",
         {"000001", "111111"},
         0, 0,
         {".....#", "######"}},
        {"diagonal neighbours are separate", {"100", "010", "001"}, 1, 1, {"...", ".#.", "..."}},
        {"seed on the first column fills to the edge",
         {"1120", "1111", "2211"},
         0, 2,
         {"##..", "####", "..##"}},
        {"seed on the last column fills to the edge and no further",
         {"0111", "1001", "1111"},
         3, 0,
         {".###", "#..#", "####"}},
        {"a hole stays out", {"1111", "1001", "1111"}, 2, 0, {"####", "#..#", "####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WA image = imageFromArt(c.picture);
        // With default options, each case expects exactly the edge-connected area of the seed's
        // own value.
        FragmentPtr mask = BuildRegionMask(image, RegionOptions{}, c.x, c.y);
        ASSERT_TRUE(mask);
        const int h = image.height();
        for (int j = 0; j < h; ++j)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(mask->contains(x, h - 1 - j), c.want[size_t(j)][size_t(x)] == '#')
                    << "at (" << x << ", " << h - 1 - j << ")";
    }
}

TEST(RegionMask, RefusesWhatIsNotAnEightBitImageOrASeedOutside)
{
    const WA grey = imageFromArt({"01", "10"});
    // An empty image and a truecolour image are refused, as is a seed one step outside each edge
    // of the 2 x 2 picture.
    EXPECT_FALSE(BuildRegionMask(WA(), RegionOptions{}, 0, 0));
    EXPECT_FALSE(BuildRegionMask(WA::create(WA_TRUECOLOR, 4, 4), RegionOptions{}, 0, 0));
    for (const Point seed : {Point{-1, 0}, Point{2, 0}, Point{0, 2}, Point{0, -1}})
        EXPECT_FALSE(BuildRegionMask(grey, RegionOptions{}, seed.x, seed.y));
    // Palette images of 256 colours hold one byte a pixel too.
    WA palette = WA::create(WA_PAL256, 3, 1);
    // Column 2 differs from the value at the seed, so the area ends at width 2.
    palette.rowWrite(0)[2] = 9;
    FragmentPtr mask = BuildRegionMask(palette, RegionOptions{}, 0, 0);
    ASSERT_TRUE(mask);
    EXPECT_EQ(GetFragmentBoundRect(mask.get()), (Rect{0, 0, 2, 1}));
}

TEST(RegionMask, SmallAreaOfAHugeImageGetsASmallMask)
{
    // In a 4000 x 3000 image, only a 5 x 3 block at (2000..2004, 1500..1502) holds value 3.
    WA image = WA::create(WA_GREY, 4000, 3000);
    for (int y = 1500; y < 1503; ++y)
        for (int x = 2000; x < 2005; ++x)
            image.rowWrite(y)[x] = 3;
    FragmentPtr mask = BuildRegionMask(image, RegionOptions{}, 2002, 1501);
    ASSERT_TRUE(mask);
    EXPECT_EQ(GetMaskRect(mask.get()), (Rect{2000, 1500, 5, 3}));
    // The mask image is 5 wide, the area's width, not the picture's.
    EXPECT_EQ(GetMaskWA(mask.get())->width(), 5);
}
