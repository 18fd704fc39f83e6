// Distances from inside cells to the edges of a fragment, for placing numbers.

#include "pattern/imaging/fragment.h"

#include <algorithm>
#include <new>

namespace pigmenta {

namespace {

// Rows of coverage rasterized per call while the runs are built.
constexpr int kBandBytes = 1 << 18;

} // namespace

EdgeDistanceContext::EdgeDistanceContext(const Fragment& fragment)
{
    const Rect bound = fragment.boundRect();
    if (bound.isEmpty() || bound == kUnboundedRect) return;
    mArea = bound;
    const size_t w = size_t(bound.width), cells = w * size_t(bound.height);
    mBelow.resize(cells);
    mAbove.resize(cells);

    // Bottom-up: a cell's count below is one more than its lower neighbour's.
    const int band = std::clamp(kBandBytes / bound.width, 1, bound.height);
    std::vector<uint8_t> coverage(w * size_t(band));
    for (int y0 = 0; y0 < bound.height; y0 += band) {
        const int n = std::min(band, bound.height - y0);
        fragment.rasterize(Rect{bound.x, bound.y + y0, bound.width, n}, coverage.data(),
                           bound.width);
        for (int j = 0; j < n; ++j) {
            const uint8_t* in = coverage.data() + size_t(j) * w;
            int32_t* below = mBelow.data() + size_t(y0 + j) * w;
            const int32_t* under = y0 + j > 0 ? below - w : nullptr;
            for (size_t i = 0; i < w; ++i)
                below[i] = !in[i] ? -1 : (under && under[i] >= 0 ? under[i] + 1 : 0);
        }
    }
    // Top-down for the counts above, reading inside-ness from mBelow.
    for (int j = bound.height - 1; j >= 0; --j) {
        const int32_t* below = mBelow.data() + size_t(j) * w;
        int32_t* above = mAbove.data() + size_t(j) * w;
        const int32_t* over = j + 1 < bound.height ? above + w : nullptr;
        for (size_t i = 0; i < w; ++i)
            above[i] = below[i] < 0 ? -1 : (over && over[i] >= 0 ? over[i] + 1 : 0);
    }
}

bool EdgeDistanceContext::distances(int* left, int* bottom, int* right, int* top, int row,
                                    int firstCol, int width) const
{
    if (mArea.isEmpty() || row < mArea.bottom() || row >= mArea.top()) return false;
    std::fill(left, left + width, -1);
    std::fill(bottom, bottom + width, -1);
    std::fill(right, right + width, -1);
    std::fill(top, top + width, -1);
    // Columns of the context that the query sees: k in [kBegin, kEnd).
    const int w = mArea.width;
    const int kBegin = std::max(firstCol - mArea.x, 0);
    const int kEnd = std::min(firstCol + width - mArea.x, w);
    if (kBegin >= kEnd) return true;
    const int32_t* below = mBelow.data() + size_t(row - mArea.y) * size_t(w);
    const int32_t* above = mAbove.data() + size_t(row - mArea.y) * size_t(w);
    const int shift = mArea.x - firstCol; // output index of context column k is k + shift
    // Horizontal runs may start left of the query or end right of it, so the
    // sweeps begin at the context's own edges.
    int run = -1;
    for (int k = 0; k < kEnd; ++k) {
        run = below[k] < 0 ? -1 : run + 1;
        if (k < kBegin || run < 0) continue;
        left[k + shift] = run;
        bottom[k + shift] = below[k];
        top[k + shift] = above[k];
    }
    run = -1;
    for (int k = w - 1; k >= kBegin; --k) {
        run = below[k] < 0 ? -1 : run + 1;
        if (k < kEnd && run >= 0) right[k + shift] = run;
    }
    return true;
}

EdgeDistancePtr InitSmoothEdge(const Fragment* mask, int)
{
    if (!mask) return nullptr;
    try {
        auto context = std::make_unique<EdgeDistanceContext>(*mask);
        return context->area().isEmpty() ? nullptr : std::move(context);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int GetDistanceToEdges(int* left, int* bottom, int* right, int* top, int row, int firstCol,
                       int width, const EdgeDistanceContext* context)
{
    if (!context || !left || !bottom || !right || !top) return 0;
    return context->distances(left, bottom, right, top, row, firstCol, std::max(width, 0)) ? 1 : 0;
}

} // namespace pigmenta
