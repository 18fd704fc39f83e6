#include "pattern/choose_colors.h"

#include "palette/paint_brand.h"
#include "pattern/color_correction.h"
#include "pattern/color_octree.h"
#include "pattern/imaging/true_color.h"
#include "pattern/perceptual_color.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>
#include <semaphore>
#include <system_error>
#include <thread>

namespace pigmenta {

namespace {

// Larger than any sum of channel differences (3 x 255), so the first paint
// always becomes the first candidate.
constexpr int kNoDistance = 195075;

// Hue runs over six sectors of this many units.
constexpr int kHueSector = 256;
constexpr int kHueTurn = 6 * kHueSector;

// Rows corrected in one piece, and how many pieces may be ready at once:
// small enough for the cache, large enough that handing a piece to the other
// core costs little.
constexpr int kBlockRows = 16;
constexpr int kRingBlocks = 4;

int manhattan(const Rgb& c, const CFlossColor& paint)
{
    return std::abs(c.red - paint.red) + std::abs(c.green - paint.green) +
           std::abs(c.blue - paint.blue);
}

// The paint that looks closest (OKLab), for paintable patterns.
Rgb nearestPaintOklab(const Rgb& c, const CPaintBrand& brand)
{
    const Lab lab = toOklab(c);
    double best = std::numeric_limits<double>::infinity();
    Rgb found = c;
    for (const auto& paint : brand.paints) {
        const Rgb p{paint->red, paint->green, paint->blue};
        const double d = distanceOklab(lab, toOklab(p));
        if (d < best) {
            best = d;
            found = p;
        }
    }
    return found;
}

Rgb nearestPaint(const Rgb& c, const CPaintBrand& brand)
{
    int best = kNoDistance;
    Rgb found = c;
    for (const auto& paint : brand.paints) {
        const int d = manhattan(c, *paint);
        if (d < best) {
            best = d;
            found = Rgb{paint->red, paint->green, paint->blue};
        }
    }
    return found;
}

// Blocks of rows of a 24-bit picture, corrected into a ring of buffers.
class CorrectedBlocks {
public:
    CorrectedBlocks(const WA& picture, int percent)
        : mPicture(picture), mStride(size_t(picture.width()) * 3),
          mRing(mStride * kBlockRows * kRingBlocks), mCorrection(percent)
    {
    }
    int count() const { return (mPicture.height() + kBlockRows - 1) / kBlockRows; }
    int rows(int block) const
    {
        return std::min(kBlockRows, mPicture.height() - block * kBlockRows);
    }
    uint8_t* buffer(int block)
    {
        return mRing.data() + mStride * kBlockRows * size_t(block % kRingBlocks);
    }
    void correct(int block)
    {
        uint8_t* out = buffer(block);
        for (int r = 0; r < rows(block); ++r, out += mStride)
            mCorrection.correctRow(mPicture.row(block * kBlockRows + r), out, mPicture.width());
    }
    void feed(int block, ColorOctree& octree)
    {
        const uint8_t* in = buffer(block);
        for (int r = 0; r < rows(block); ++r, in += mStride)
            octree.addRow(in, mPicture.width());
    }

private:
    const WA& mPicture;
    size_t mStride;
    std::vector<uint8_t> mRing;
    ColorCorrection mCorrection; // used by one thread at a time
};

// Feeds every row of a 24-bit picture, corrected, to the octree in row
// order. A worker thread corrects blocks of rows ahead while this thread
// feeds the blocks already corrected; the octree sees exactly the sequence a
// single thread would give it. The worker lives for the whole picture, so its
// memo stays in one core's cache. Without a second core (or thread) it all
// runs here.
void feedCorrected(ColorOctree& octree, const WA& picture, int percent)
{
    CorrectedBlocks blocks(picture, percent);
    const int count = blocks.count();
    std::counting_semaphore<> empty(kRingBlocks), filled(0);
    std::atomic<bool> stop{false};
    std::thread worker;
    if (std::thread::hardware_concurrency() > 1 && count > 1) {
        try {
            worker = std::thread([&] {
                for (int block = 0; block < count; ++block) {
                    empty.acquire();
                    if (stop.load(std::memory_order_relaxed)) return;
                    blocks.correct(block);
                    filled.release();
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: everything runs on this one.
        }
    }
    if (!worker.joinable()) {
        for (int block = 0; block < count; ++block) {
            blocks.correct(block);
            blocks.feed(block, octree);
        }
        return;
    }
    try {
        for (int block = 0; block < count; ++block) {
            filled.acquire();
            blocks.feed(block, octree);
            empty.release();
        }
    } catch (...) {
        stop = true;
        empty.release(); // wakes the worker if it waits; it then sees `stop`
        worker.join();
        throw;
    }
    worker.join();
}

struct HueRecord {
    int hue;
    int position; // in the brand
};

// One paint from each of `wanted` equal hue bands (brand has more paints than
// wanted). A band takes at least one paint, even past its limit, and then
// every following paint up to its limit; the last one taken stands for it.
std::vector<int> hueBandChoice(const CPaintBrand& brand, int wanted)
{
    std::vector<HueRecord> records;
    records.reserve(size_t(brand.size()));
    for (int i = 0; i < brand.size(); ++i) {
        const CFlossColor& p = *brand.paints[size_t(i)];
        records.push_back({paintHue(Rgb{p.red, p.green, p.blue}).hue, i});
    }
    // Stable: paints of equal hue stay in brand order, so the same brand
    // always gives the same palette.
    std::stable_sort(records.begin(), records.end(),
                     [](const HueRecord& a, const HueRecord& b) { return a.hue < b.hue; });
    std::vector<int> positions;
    size_t i = 0;
    for (int k = 0; k < wanted && i < records.size(); ++k) {
        const int64_t limit = int64_t(kHueTurn) * (k + 1) / wanted;
        ++i;
        while (i < records.size() && records[i].hue <= limit)
            ++i;
        positions.push_back(records[i - 1].position);
    }
    return positions;
}

} // namespace

PaintHue paintHue(Rgb color)
{
    const int r = color.red, g = color.green, b = color.blue;
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    PaintHue out;
    out.value = max;
    out.saturation = max == 0 ? 0 : (max - min) * kHueSector / max;
    if (out.saturation == 0) return out;
    const int d = max - min;
    const int rc = (max - r) * kHueSector / d, gc = (max - g) * kHueSector / d,
              bc = (max - b) * kHueSector / d;
    if (r == max)
        out.hue = bc - gc;
    else if (g == max)
        out.hue = 2 * kHueSector + rc - bc;
    else
        out.hue = 4 * kHueSector + gc - rc;
    if (out.hue < 0) out.hue += kHueTurn;
    return out;
}

std::vector<Rgb> dominantColors(int wanted, const WA& picture, int percent)
{
    ColorOctree octree(wanted);
    if (!picture.isNull()) {
        const WA bgr = toTrueColor(picture);
        if (bgr.isNull()) throw std::bad_alloc();
        feedCorrected(octree, bgr, percent);
    }
    return octree.colors();
}

std::vector<int> nearestBrandPaints(const CPaintBrand& brand, std::vector<Rgb> colors, bool oklab)
{
    // Stable, so colours of equal brightness keep the octree's order (least
    // populous first) and the palette order does not depend on the library.
    std::stable_sort(colors.begin(), colors.end(), [](const Rgb& a, const Rgb& b) {
        return a.red + a.green + a.blue < b.red + b.green + b.blue;
    });
    colors.resize(std::min(colors.size(), size_t(brand.size())));
    std::vector<Rgb> unique;
    for (const Rgb& c : colors) {
        const Rgb paint = oklab ? nearestPaintOklab(c, brand) : nearestPaint(c, brand);
        if (std::find(unique.begin(), unique.end(), paint) == unique.end()) unique.push_back(paint);
    }
    std::vector<int> positions;
    positions.reserve(unique.size());
    for (const Rgb& c : unique)
        positions.push_back(brand.FindByColor(c.red, c.green, c.blue));
    return positions;
}

std::vector<int> brandPaintChoice(const CPaintBrand& brand, int wanted)
{
    if (brand.size() > wanted) return hueBandChoice(brand, wanted);
    std::vector<int> positions(size_t(brand.size()));
    std::iota(positions.begin(), positions.end(), 0);
    return positions;
}

} // namespace pigmenta
