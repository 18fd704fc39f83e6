/*
 * Builds a 32768-bin colour histogram from the rows, then derives a palette from it. addRow() only
 * adds pixels into mBins. palette() reads mBins without changing them and turns each occupied bin
 * into a weighted cell. It splits the cells with median cut into `count` boxes, takes each box's
 * weighted mean as a starting centre, moves the centres by Lloyd rounds and rounds them to bytes.
 * Boxes are index ranges into one cell vector that bestCut() reorders in place, so boxMeans() and
 * refine() must read that same reordered vector.
 */
#include "pattern/color_quantizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace pigmenta {

namespace {

// 1 << 15 bins: 5 bits each of red, green and blue.
constexpr int kBinCount = 1 << 15;
constexpr int kRefineRounds = 3;

// One occupied histogram bin: its pixel count and the mean of its colours.
struct Cell {
    double weight;
    double mean[3]; // red, green, blue
    int bin;
};

// A run of cells that median cut treats as one colour.
struct Box {
    size_t begin;
    size_t end;
    // Equals W times the weighted variance summed over the three channels; a box of one cell has
    // 0.
    double error; // weighted squared distance of the cells from the box mean
};

double squaredLength(const double v[3])
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

// Weighted sum of the cells' means, and their total weight.
void boxSums(const std::vector<Cell>& cells, size_t begin, size_t end, double& weight,
             double sum[3])
{
    weight = 0;
    sum[0] = sum[1] = sum[2] = 0;
    for (size_t i = begin; i < end; ++i) {
        weight += cells[i].weight;
        for (int c = 0; c < 3; ++c)
            sum[c] += cells[i].weight * cells[i].mean[c];
    }
}

Box makeBox(const std::vector<Cell>& cells, size_t begin, size_t end)
{
    double weight, sum[3], squares = 0;
    boxSums(cells, begin, end, weight, sum);
    for (size_t i = begin; i < end; ++i)
        squares += cells[i].weight * squaredLength(cells[i].mean);
    // The error is sum w|m|^2 - |S|^2 / W, clamped at 0 because rounding can leave it slightly
    // negative. For example, two cells of weight 1 at 0 and 10 on one channel give 100 - 10^2 / 2
    // = 50.
    return Box{begin, end, std::max(0.0, squares - squaredLength(sum) / weight)};
}

int widestAxis(const std::vector<Cell>& cells, const Box& box)
{
    double weight, sum[3], squares[3] = {0, 0, 0};
    boxSums(cells, box.begin, box.end, weight, sum);
    for (size_t i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c)
            squares[c] += cells[i].weight * cells[i].mean[c] * cells[i].mean[c];
    int axis = 0;
    double best = -1;
    for (int c = 0; c < 3; ++c) {
        // This is W times the channel's weighted variance. The strict > means a tie keeps the
        // earlier channel, red before green before blue.
        const double variance = squares[c] - sum[c] * sum[c] / weight;
        if (variance > best) {
            best = variance;
            axis = c;
        }
    }
    return axis;
}

// Sorts the box's cells along its widest channel and returns the cut that
// leaves the least squared error in the two halves: the cut that maximises
// |S_left|^2 / W_left + |S_right|^2 / W_right over prefix sums.
size_t bestCut(std::vector<Cell>& cells, const Box& box)
{
    const int axis = widestAxis(cells, box);
    std::sort(cells.begin() + ptrdiff_t(box.begin), cells.begin() + ptrdiff_t(box.end),
              [axis](const Cell& a, const Cell& b) {
                  // Equal means are ordered by bin index, which is unique, so the order (and thus
                  // the palette) is the same on every run despite std::sort not being stable.
                  return a.mean[axis] != b.mean[axis] ? a.mean[axis] < b.mean[axis]
                                                      : a.bin < b.bin;
              });
    double total, totalSum[3];
    boxSums(cells, box.begin, box.end, total, totalSum);
    double weight = 0, sum[3] = {0, 0, 0}, bestScore = -1;
    // The cut is kept between begin + 1 and end - 1, so both halves are non-empty and total -
    // weight stays above 0. Since the sum of w|m|^2 is fixed, the largest score gives the smallest
    // total error.
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        weight += cells[i].weight;
        for (int c = 0; c < 3; ++c)
            sum[c] += cells[i].weight * cells[i].mean[c];
        const double rest[3] = {totalSum[0] - sum[0], totalSum[1] - sum[1], totalSum[2] - sum[2]};
        const double score = squaredLength(sum) / weight + squaredLength(rest) / (total - weight);
        if (score > bestScore) {
            bestScore = score;
            cut = i + 1;
        }
    }
    return cut;
}

std::vector<Box> medianCut(std::vector<Cell>& cells, int count)
{
    std::vector<Box> boxes{makeBox(cells, 0, cells.size())};
    // Each step splits the box with the largest error among those holding more than one cell; on
    // equal errors the first such box wins. palette() calls this only with more cells than
    // `count`, so some box can always be split until there are `count` boxes.
    while (int(boxes.size()) < count) {
        // boxes.size() marks "no box picked yet".
        size_t pick = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].end - boxes[i].begin > 1 &&
                (pick == boxes.size() || boxes[i].error > boxes[pick].error))
                pick = i;
        if (pick == boxes.size()) break;
        const Box box = boxes[pick];
        const size_t cut = bestCut(cells, box);
        boxes[pick] = makeBox(cells, box.begin, cut);
        boxes.push_back(makeBox(cells, cut, box.end));
    }
    return boxes;
}

std::vector<std::array<double, 3>> boxMeans(const std::vector<Cell>& cells,
                                            const std::vector<Box>& boxes)
{
    std::vector<std::array<double, 3>> means;
    means.reserve(boxes.size());
    for (const Box& box : boxes) {
        double weight, sum[3];
        boxSums(cells, box.begin, box.end, weight, sum);
        means.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }
    return means;
}

// Lloyd rounds over the cells: each cell goes to its nearest centre (the
// first of equals), each centre moves to the weighted mean of its cells. A
// centre that receives nothing stays where it is.
void refine(const std::vector<Cell>& cells, std::vector<std::array<double, 3>>& centres)
{
    const size_t k = centres.size();
    std::vector<double> weight(k);
    std::vector<std::array<double, 3>> sum(k);
    for (int round = 0; round < kRefineRounds; ++round) {
        std::fill(weight.begin(), weight.end(), 0.0);
        std::fill(sum.begin(), sum.end(), std::array<double, 3>{0, 0, 0});
        for (const Cell& cell : cells) {
            size_t best = 0;
            // Larger than any squared distance between byte-range means (at most 3 x 255^2).
            double bestDist = 1e30;
            for (size_t j = 0; j < k; ++j) {
                const double d0 = cell.mean[0] - centres[j][0], d1 = cell.mean[1] - centres[j][1],
                             d2 = cell.mean[2] - centres[j][2];
                const double dist = d0 * d0 + d1 * d1 + d2 * d2;
                if (dist < bestDist) {
                    bestDist = dist;
                    best = j;
                }
            }
            weight[best] += cell.weight;
            for (int c = 0; c < 3; ++c)
                sum[best][c] += cell.weight * cell.mean[c];
        }
        for (size_t j = 0; j < k; ++j)
            if (weight[j] > 0)
                for (int c = 0; c < 3; ++c)
                    centres[j][c] = sum[j][c] / weight[j];
    }
}

uint8_t toByte(double v)
{
    // Rounds half away from zero, then clamps to 0..255 before narrowing to a byte.
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

ColorQuantizer::ColorQuantizer() : mBins(kBinCount) {}

void ColorQuantizer::addRow(const uint8_t* bgr, int width)
{
    for (int x = 0; x < width; ++x, bgr += 3) {
        const int b = bgr[0], g = bgr[1], r = bgr[2];
        // The top 5 bits of red, green and blue index the bin: r=200, g=100, b=50 gives (25 << 10)
        // | (12 << 5) | 6 = 25990.
        Bin& bin = mBins[size_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))];
        ++bin.count;
        bin.sum[0] += uint64_t(r);
        bin.sum[1] += uint64_t(g);
        bin.sum[2] += uint64_t(b);
    }
}

std::vector<Rgb> ColorQuantizer::palette(int count) const
{
    assert(count >= 1);
    std::vector<Cell> cells;
    // Cells come out in bin order, and their bin field gives the tie-break used in bestCut().
    for (int i = 0; i < kBinCount; ++i) {
        const Bin& bin = mBins[size_t(i)];
        if (bin.count == 0) continue;
        const double n = double(bin.count);
        cells.push_back(Cell{n, {double(bin.sum[0]) / n, double(bin.sum[1]) / n,
                                 double(bin.sum[2]) / n}, i});
    }
    std::vector<std::array<double, 3>> centres;
    // With no more occupied bins than colours, each bin's mean is a colour as it is: no cut and no
    // refinement.
    if (int(cells.size()) <= count) {
        for (const Cell& cell : cells)
            centres.push_back({cell.mean[0], cell.mean[1], cell.mean[2]});
    } else {
        centres = boxMeans(cells, medianCut(cells, count));
        refine(cells, centres);
    }
    std::vector<Rgb> colors;
    colors.reserve(centres.size());
    for (const auto& c : centres)
        colors.push_back(Rgb{toByte(c[0]), toByte(c[1]), toByte(c[2])});
    return colors;
}

} // namespace pigmenta
