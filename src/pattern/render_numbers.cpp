// Number pass of the pattern renderer: one number per area, placed on a grid
// of every 8th pixel from the work rectangle's corner.

#include "pattern/imaging/fragment.h"
#include "pattern/number_glyphs.h"
#include "pattern/region_mask.h"
#include "pattern/render_passes.h"
#include "pattern/render_pattern.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

namespace pigmenta {

namespace {

constexpr int kGridStep = 8;

// The work rectangle seen every kGridStep pixels: cell (c, r) holds the colour
// position at (x0 + 8c, y0 + 8r). Each cell carries the label of the region
// that claimed it (0: not visited yet).
struct NumberGrid {
    WA cells;
    std::vector<int> labels; // row-major, bottom row first

    int columns() const { return cells.width(); }
    int* labelRow(int r) { return labels.data() + size_t(r) * size_t(cells.width()); }
};

// Null grid cells when the work rectangle is smaller than one step either way.
// Throws std::bad_alloc.
NumberGrid sampleGrid(const WA& index, const Rect& work)
{
    NumberGrid grid;
    const int columns = work.width / kGridStep, rows = work.height / kGridStep;
    if (columns == 0 || rows == 0) return grid;
    grid.cells = WA::create(WA_GREY, columns, rows);
    if (grid.cells.isNull()) throw std::bad_alloc();
    for (int r = 0; r < rows; ++r) {
        const uint8_t* src = index.row(work.y + kGridStep * r) + work.x;
        uint8_t* dst = grid.cells.rowWrite(r);
        for (int c = 0; c < columns; ++c)
            dst[c] = src[kGridStep * c];
    }
    grid.labels.assign(size_t(columns) * size_t(rows), 0);
    return grid;
}

// Labels every cell of the region around (c, r) with `label` and returns the
// cell where its number goes: among the cells whose distances to the left and
// right edge differ by less than 2, the one farthest from the left edge, the
// last found on a tie (i.e. the middle of the widest run, highest row first).
// Nothing when the region has no mask or no such cell. Throws std::bad_alloc.
std::optional<Point> claimRegion(NumberGrid& grid, int c, int r, int label)
{
    FragmentPtr mask = BuildRegionMask(grid.cells, RegionOptions{}, c, r);
    if (!mask) return std::nullopt;
    const Rect bound = GetFragmentBoundRect(mask.get());
    EdgeDistancePtr context = InitSmoothEdge(mask.get(), 1);
    if (!context) return std::nullopt;
    const size_t width = size_t(bound.width);
    std::vector<int> distances(4 * width);
    int* left = distances.data();
    int* bottom = left + width;
    int* right = bottom + width;
    int* top = right + width;

    std::optional<Point> cell;
    int best = 0;
    for (int y = bound.bottom(); y < bound.top(); ++y) {
        if (!GetDistanceToEdges(left, bottom, right, top, y, bound.x, bound.width, context.get()))
            continue;
        int* labels = grid.labelRow(y) + bound.x;
        for (int i = 0; i < bound.width; ++i) {
            if (left[i] == -1) continue;
            labels[i] = label;
            if (std::abs(left[i] - right[i]) < 2 && left[i] >= best) {
                best = left[i];
                cell = Point{bound.x + i, y};
            }
        }
    }
    EndSmoothEdge(context);
    return cell;
}

// Writes the glyph's ink centred on (px, py): its stored row j, column i lands
// on (max(0, px - 8) + i, max(0, py - 8) + j). The box is clipped to the
// image: near a corner of a picture 8 ... 15 pixels wide or high it would
// otherwise run past the edge.
void drawGlyph(WA& pattern, const uint8_t* glyph, int px, int py)
{
    const int gx = std::max(0, px - kNumberGlyphSize / 2);
    const int gy = std::max(0, py - kNumberGlyphSize / 2);
    const int columns = std::min(kNumberGlyphSize, pattern.width() - gx);
    const int rows = std::min(kNumberGlyphSize, pattern.height() - gy);
    for (int j = 0; j < rows; ++j) {
        const uint8_t* src = glyph + j * kNumberGlyphSize;
        uint8_t* out = pattern.rowWrite(gy + j) + gx;
        for (int i = 0; i < columns; ++i)
            if (src[i] < 128) out[i] = kPatternInk;
    }
}

} // namespace

PassResult numberPass(const RenderJob& job)
{
    try {
        NumberGrid grid = sampleGrid(job.index, job.work);
        if (grid.cells.isNull()) return PassResult::Done; // no grid point, no number
        const uint8_t* glyph = nullptr; // a missing glyph keeps the one loaded before
        int label = 0;
        const int rows = grid.cells.height();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < grid.columns(); ++c) {
                if (grid.labelRow(r)[c] != 0) continue;
                const std::optional<Point> cell = claimRegion(grid, c, r, ++label);
                if (!cell) continue;
                const int k = grid.cells.row(cell->y)[cell->x];
                if (job.numbers && !job.numbers->shown.empty()) {
                    drawNumber(job.pattern, job.numbers->numberOf(k),
                               job.work.x + kGridStep * cell->x, job.work.y + kGridStep * cell->y);
                    continue;
                }
                if (const uint8_t* loaded = LoadGlyphResource(kFirstNumberGlyphResource + k))
                    glyph = loaded;
                if (glyph)
                    drawGlyph(job.pattern, glyph, job.work.x + kGridStep * cell->x,
                              job.work.y + kGridStep * cell->y);
            }
            if (job.progress.step(r + 1, rows)) return PassResult::Cancelled;
        }
    } catch (const std::bad_alloc&) {
        return PassResult::Failed;
    }
    return PassResult::Done;
}

} // namespace pigmenta
