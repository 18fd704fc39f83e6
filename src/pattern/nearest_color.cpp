#include "pattern/nearest_color.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace pigmenta {

namespace {

constexpr int kCellBits = 5;
constexpr int kCellSide = 1 << (8 - kCellBits); // colours a cell spans per channel

// Squared distances from a value to the nearest and the farthest end of the
// range [lo, lo + kCellSide - 1].
inline int nearSquared(int v, int lo)
{
    const int hi = lo + kCellSide - 1;
    const int d = v < lo ? lo - v : v > hi ? v - hi : 0;
    return d * d;
}

inline int farSquared(int v, int lo)
{
    const int d = std::max(std::abs(v - lo), std::abs(v - (lo + kCellSide - 1)));
    return d * d;
}

} // namespace

NearestColor::NearestColor(std::vector<Rgb> palette) : mPalette(std::move(palette))
{
    assert(!mPalette.empty() && mPalette.size() <= 65536);
    if (size() < kCellsFrom) return;
    mMemo.resize(size_t(1) << kMemoBits);
    mCells.resize(size_t(1) << (3 * kCellBits));
}

int NearestColor::search(uint8_t red, uint8_t green, uint8_t blue) const
{
    int best = 0, bestDist = distance(mPalette[0], red, green, blue);
    for (int i = 1; i < size(); ++i) {
        const int d = distance(mPalette[size_t(i)], red, green, blue);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// An entry farther from every colour of the cell than some other entry is
// from all of them can be neither nearest nor tied, so the list keeps every
// entry whose nearest distance to the cell does not exceed the smallest
// farthest distance. Positions go in ascending order, so the first of equals
// still wins.
void NearestColor::buildCell(Cell& cell, int red, int green, int blue)
{
    const int mask = ~(kCellSide - 1);
    const int r0 = red & mask, g0 = green & mask, b0 = blue & mask;
    int bound = 1 << 30;
    for (const Rgb& c : mPalette)
        bound = std::min(bound, farSquared(c.red, r0) + farSquared(c.green, g0) +
                                    farSquared(c.blue, b0));
    cell.begin = uint32_t(mCandidates.size());
    for (int i = 0; i < size(); ++i) {
        const Rgb& c = mPalette[size_t(i)];
        if (nearSquared(c.red, r0) + nearSquared(c.green, g0) + nearSquared(c.blue, b0) <= bound)
            mCandidates.push_back(uint16_t(i));
    }
    cell.count = uint32_t(mCandidates.size()) - cell.begin;
}

} // namespace pigmenta
