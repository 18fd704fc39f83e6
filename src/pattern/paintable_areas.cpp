#include "pattern/paintable_areas.h"

#include "pattern/perceptual_color.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <numeric>
#include <queue>
#include <unordered_map>

namespace pigmenta {

namespace {

// Union-find over run or area ids; the smaller id becomes the root, so the
// result does not depend on the order of the unions.
class DisjointSets {
public:
    explicit DisjointSets(size_t n = 0) : mParent(n)
    {
        std::iota(mParent.begin(), mParent.end(), 0);
    }
    int32_t add()
    {
        mParent.push_back(int32_t(mParent.size()));
        return mParent.back();
    }
    int32_t find(int32_t x)
    {
        while (mParent[size_t(x)] != x) {
            mParent[size_t(x)] = mParent[size_t(mParent[size_t(x)])];
            x = mParent[size_t(x)];
        }
        return x;
    }
    void unite(int32_t a, int32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b) return;
        if (b < a) std::swap(a, b);
        mParent[size_t(b)] = a;
    }
    // Makes `root` the root of x's set (x and root must be roots).
    void attach(int32_t x, int32_t root) { mParent[size_t(x)] = root; }

private:
    std::vector<int32_t> mParent;
};

struct Run {
    int x0, x1; // [x0, x1)
    int32_t id;
    uint8_t value;
};

using Borders = std::unordered_map<int32_t, int32_t>; // neighbour area -> shared edge length

} // namespace

AreaMap labelAreas(const WA& indexMap)
{
    assert(!indexMap.isNull() && WA::bitsPerPixel(indexMap.type()) == 8);
    AreaMap m;
    m.width = indexMap.width();
    m.height = indexMap.height();
    const int W = m.width, H = m.height;
    std::vector<Run> runs;
    std::vector<size_t> rowStart(size_t(H) + 1, 0);
    DisjointSets sets;
    for (int y = 0; y < H; ++y) {
        rowStart[size_t(y)] = runs.size();
        const uint8_t* row = indexMap.row(y);
        for (int x = 0; x < W;) {
            int e = x + 1;
            while (e < W && row[e] == row[x])
                ++e;
            runs.push_back(Run{x, e, sets.add(), row[x]});
            x = e;
        }
        if (y == 0) continue;
        // Join with the runs of the row below that touch and share the value.
        size_t j = rowStart[size_t(y - 1)];
        const size_t belowEnd = rowStart[size_t(y)];
        for (size_t r = rowStart[size_t(y)]; r < runs.size(); ++r) {
            while (j < belowEnd && runs[j].x1 <= runs[r].x0)
                ++j;
            for (size_t k = j; k < belowEnd && runs[k].x0 < runs[r].x1; ++k)
                if (runs[k].value == runs[r].value) sets.unite(runs[r].id, runs[k].id);
        }
    }
    rowStart[size_t(H)] = runs.size();

    std::vector<int32_t> areaOfRoot(runs.size(), -1);
    m.label.resize(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) {
        int32_t* out = m.label.data() + size_t(y) * size_t(W);
        for (size_t r = rowStart[size_t(y)]; r < rowStart[size_t(y) + 1]; ++r) {
            const Run& run = runs[r];
            const int32_t root = sets.find(run.id);
            int32_t& area = areaOfRoot[size_t(root)];
            if (area < 0) {
                area = int32_t(m.position.size());
                m.position.push_back(run.value);
                m.pixels.push_back(0);
            }
            m.pixels[size_t(area)] += run.x1 - run.x0;
            std::fill(out + run.x0, out + run.x1, area);
        }
    }
    return m;
}

namespace {

// Distances to area edges over the window `r` of the map, as a W x H matrix
// of the window's size. Edges are judged against the whole map, so inside
// the window the values are those of the whole map's transform wherever the
// nearest edge lies in the window too.
void distanceInWindow(const AreaMap& areas, const Rect& r, cv::Mat& distance)
{
    const int W = areas.width, H = areas.height;
    cv::Mat inside(r.height, r.width, CV_8U);
    for (int y = r.y; y < r.y + r.height; ++y) {
        const int32_t* row = areas.label.data() + size_t(y) * size_t(W);
        const int32_t* below = y > 0 ? row - W : nullptr;
        const int32_t* above = y + 1 < H ? row + W : nullptr;
        uint8_t* out = inside.ptr<uint8_t>(y - r.y);
        for (int x = r.x; x < r.x + r.width; ++x) {
            const int32_t a = row[x];
            const bool edge = !below || !above || x == 0 || x + 1 == W || row[x - 1] != a ||
                              row[x + 1] != a || below[x] != a || above[x] != a;
            out[x - r.x] = edge ? 0 : 1;
        }
    }
    cv::distanceTransform(inside, distance, cv::DIST_L2, cv::DIST_MASK_5, CV_32F);
}

} // namespace

std::vector<float> distanceToAreaEdges(const AreaMap& areas)
{
    std::vector<float> out(size_t(areas.width) * size_t(areas.height));
    if (out.empty()) return out;
    // The transform writes straight into `out`: a matrix of the right size
    // and type is used as it is.
    cv::Mat distance(areas.height, areas.width, CV_32F, out.data());
    distanceInWindow(areas, Rect{0, 0, areas.width, areas.height}, distance);
    assert(distance.data == reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

namespace {

struct RoundResult {
    int changed = 0; // areas that took a neighbour's paint
    // A pixel of every area made of thin areas joined together: the only
    // areas whose width can still be too small.
    std::vector<size_t> grewThin;
};

// Which areas to measure the width of: all, or those holding given pixels.
struct WidthsToMeasure {
    bool all = true;
    std::vector<size_t> pixels;
};

// The widest distance to an edge within each area listed (others 0). For a
// few areas only their boxes are transformed, grown by a margin so that
// their own edges, which are always nearer than anything beyond, lie inside.
std::vector<float> widestDistances(const AreaMap& m, const WidthsToMeasure& which)
{
    const int n = m.count();
    std::vector<float> widest(size_t(n), 0.0f);
    if (which.all) {
        const std::vector<float> distance = distanceToAreaEdges(m);
        for (size_t i = 0; i < distance.size(); ++i)
            widest[size_t(m.label[i])] = std::max(widest[size_t(m.label[i])], distance[i]);
        return widest;
    }
    if (which.pixels.empty()) return widest;
    const int W = m.width, H = m.height;
    std::vector<int> box(size_t(n), -1); // area -> its slot in `boxes`
    struct Box {
        int32_t area;
        int x0, y0, x1, y1; // inclusive
    };
    std::vector<Box> boxes;
    for (const size_t p : which.pixels) {
        const int32_t a = m.label[p];
        if (box[size_t(a)] >= 0) continue;
        box[size_t(a)] = int(boxes.size());
        boxes.push_back(Box{a, W, H, -1, -1});
    }
    for (int y = 0; y < H; ++y) {
        const int32_t* row = m.label.data() + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) {
            const int k = box[size_t(row[x])];
            if (k < 0) continue;
            Box& b = boxes[size_t(k)];
            b = Box{b.area, std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
    }
    constexpr int kMargin = 3;
    cv::Mat distance;
    for (const Box& b : boxes) {
        const Rect r = Rect::fromEdges(std::max(b.x0 - kMargin, 0), std::max(b.y0 - kMargin, 0),
                                       std::min(b.x1 + 1 + kMargin, W), std::min(b.y1 + 1 + kMargin, H));
        distanceInWindow(m, r, distance);
        float& w = widest[size_t(b.area)];
        for (int y = r.y; y < r.y + r.height; ++y) {
            const int32_t* row = m.label.data() + size_t(y) * size_t(W);
            const float* d = distance.ptr<float>(y - r.y);
            for (int x = r.x; x < r.x + r.width; ++x)
                if (row[x] == b.area) w = std::max(w, d[x - r.x]);
        }
    }
    return widest;
}

// One round of merging. Merging only ever grows an area, so one wide enough
// stays so: after the first round only areas made of thin ones joined
// together are measured again.
RoundResult mergeRound(WA& indexMap, const std::vector<std::vector<double>>& paintDistance,
                       const PaintableOptions& options, const WidthsToMeasure& measure)
{
    const AreaMap m = labelAreas(indexMap);
    const int n = m.count();
    const int W = m.width, H = m.height;

    std::vector<float> widest;
    if (options.minWidthPixels > 0) widest = widestDistances(m, measure);
    std::vector<char> measured(size_t(n), measure.all);
    for (const size_t p : measure.pixels)
        measured[size_t(m.label[p])] = 1;
    // An area of widest distance d is about 2 d + 1 pixels across.
    const auto thin = [&](int a) {
        return !widest.empty() && measured[size_t(a)] &&
               2.0 * widest[size_t(a)] + 1.0 < options.minWidthPixels;
    };
    std::vector<char> offender(size_t(n), 0);
    bool any = false;
    for (int a = 0; a < n; ++a) {
        offender[size_t(a)] = double(m.pixels[size_t(a)]) < options.minAreaPixels || thin(a);
        any = any || offender[size_t(a)];
    }
    if (!any) return RoundResult{};

    // Shared edge lengths, kept only where an offender takes part. Edges along
    // one border come in runs of the same pair: they are counted locally and
    // added to the maps once per run.
    std::vector<Borders> borders(static_cast<size_t>(n));
    int32_t runA = -1, runB = -1, runLength = 0;
    const auto flush = [&] {
        if (runLength == 0) return;
        borders[size_t(runA)][runB] += runLength;
        borders[size_t(runB)][runA] += runLength;
        runLength = 0;
    };
    const auto meet = [&](int32_t a, int32_t b) {
        if (a == b || !(offender[size_t(a)] || offender[size_t(b)])) return;
        if (a != runA || b != runB) {
            flush();
            runA = a;
            runB = b;
        }
        ++runLength;
    };
    for (int y = 0; y < H; ++y) {
        const int32_t* row = m.label.data() + size_t(y) * size_t(W);
        for (int x = 0; x + 1 < W; ++x)
            meet(row[x], row[x + 1]);
        if (y + 1 < H)
            for (int x = 0; x < W; ++x)
                meet(row[x], row[x + W]);
    }
    flush();

    DisjointSets sets(static_cast<size_t>(n));
    std::vector<int> paint(m.position.begin(), m.position.end()); // per root
    std::vector<int64_t> size(m.pixels.begin(), m.pixels.end());  // per root
    std::vector<char> thinRoot(size_t(n), 0);
    for (int a = 0; a < n; ++a)
        thinRoot[size_t(a)] = thin(a);

    using Entry = std::pair<int64_t, int32_t>; // smallest first, then lowest id
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int a = 0; a < n; ++a)
        if (offender[size_t(a)]) queue.push({m.pixels[size_t(a)], a});

    std::vector<char> grewThin(size_t(n), 0); // per root
    const auto join = [&](int32_t from, int32_t into) { // both roots
        sets.attach(from, into);
        size[size_t(into)] += size[size_t(from)];
        // Only a thin area, or one grown from thin ones, can stay too thin
        // when it takes another in.
        grewThin[size_t(into)] = grewThin[size_t(into)] || thinRoot[size_t(into)];
        thinRoot[size_t(into)] = 0; // measured again next round
        Borders& small = borders[size_t(from)];
        Borders& large = borders[size_t(into)];
        if (small.size() > large.size()) std::swap(small, large);
        for (const auto& [k, v] : small)
            large[k] += v;
        Borders().swap(small);
    };

    int changed = 0;
    while (!queue.empty()) {
        const auto [queuedSize, a] = queue.top();
        queue.pop();
        if (sets.find(a) != a || size[size_t(a)] != queuedSize) continue; // stale entry
        if (!(double(size[size_t(a)]) < options.minAreaPixels || thinRoot[size_t(a)])) continue;
        // Neighbours by root, with their total shared edge.
        std::unordered_map<int32_t, int32_t> around;
        for (const auto& [k, v] : borders[size_t(a)]) {
            const int32_t r = sets.find(k);
            if (r != a) around[r] += v;
        }
        int32_t best = -1;
        double bestDistance = 0;
        int32_t bestEdge = 0;
        for (const auto& [r, edge] : around) {
            const double d = paintDistance[size_t(paint[size_t(a)])][size_t(paint[size_t(r)])];
            if (best < 0 || d < bestDistance ||
                (d == bestDistance && (edge > bestEdge || (edge == bestEdge && r < best)))) {
                best = r;
                bestDistance = d;
                bestEdge = edge;
            }
        }
        if (best < 0) continue; // alone in the picture
        const int target = paint[size_t(best)];
        if (paint[size_t(a)] != target) changed += 1;
        join(a, best);
        // Areas of the target's paint that touched `a` now touch `best`: they
        // are one area with it.
        for (const auto& [r, edge] : around)
            if (r != best && sets.find(r) == r && paint[size_t(r)] == target) join(r, best);
        if (double(size[size_t(best)]) < options.minAreaPixels)
            queue.push({size[size_t(best)], best});
    }
    if (changed == 0) return RoundResult{};

    std::vector<int32_t> rootOf(static_cast<size_t>(n));
    std::vector<char> wanted(static_cast<size_t>(n), 0); // a root whose pixel is still to record
    for (int a = 0; a < n; ++a) {
        rootOf[size_t(a)] = sets.find(a);
        wanted[size_t(rootOf[size_t(a)])] = grewThin[size_t(rootOf[size_t(a)])];
    }
    RoundResult result{changed, {}};
    for (int y = 0; y < H; ++y) {
        const int32_t* row = m.label.data() + size_t(y) * size_t(W);
        uint8_t* out = indexMap.rowWrite(y);
        for (int x = 0; x < W; ++x) {
            const int32_t r = rootOf[size_t(row[x])];
            out[x] = uint8_t(paint[size_t(r)]);
            if (wanted[size_t(r)]) {
                wanted[size_t(r)] = 0;
                result.grewThin.push_back(size_t(y) * size_t(W) + size_t(x));
            }
        }
    }
    return result;
}

} // namespace

MergeReport mergeSmallAreas(WA& indexMap, const std::vector<Rgb>& paints,
                            const PaintableOptions& options)
{
    MergeReport report;
    if (indexMap.isNull() || (options.minAreaPixels <= 0 && options.minWidthPixels <= 0))
        return report;
    // Paint distances, for every palette position an index map can hold.
    std::vector<Lab> lab;
    for (const Rgb& p : paints)
        lab.push_back(toOklab(p));
    std::vector<std::vector<double>> distance(256, std::vector<double>(256, 1e9));
    for (size_t i = 0; i < lab.size() && i < 256; ++i)
        for (size_t j = 0; j < lab.size() && j < 256; ++j)
            distance[i][j] = distanceOklab(lab[i], lab[j]);
    WidthsToMeasure measure; // all of them, the first time
    while (report.rounds < kMaxMergeRounds) {
        ++report.rounds;
        RoundResult round = mergeRound(indexMap, distance, options, measure);
        report.merged += round.changed;
        // A round leaves no area below the minimum area (each grows until it
        // is big enough, and areas of one paint that touch afterwards only add
        // up), so another round is needed only for areas grown from thin ones.
        if (round.changed == 0 || round.grewThin.empty()) break;
        measure = WidthsToMeasure{false, std::move(round.grewThin)};
    }
    return report;
}

std::vector<AreaLabelPlace> placeAreaLabels(const AreaMap& areas,
                                            const std::vector<float>& distance, double repeatPixels,
                                            double roomPixels)
{
    const int W = areas.width, n = areas.count();
    std::vector<AreaLabelPlace> poles(static_cast<size_t>(n));
    std::vector<char> seen(size_t(n), 0);
    for (size_t i = 0; i < areas.label.size(); ++i) {
        const int32_t a = areas.label[i];
        if (!seen[size_t(a)] || distance[i] > poles[size_t(a)].room) {
            seen[size_t(a)] = 1;
            poles[size_t(a)] =
                AreaLabelPlace{a, areas.position[size_t(a)],
                               Point{int(i % size_t(W)), int(i / size_t(W))}, distance[i]};
        }
    }
    std::vector<AreaLabelPlace> places(poles.begin(), poles.end());
    if (repeatPixels <= 0) return places;

    // Repeats: candidate points of each area with room for a number, on a
    // coarse grid, taken widest first while far enough from those placed.
    const int step = std::max(1, int(repeatPixels / 4));
    struct Candidate {
        float room;
        int32_t area;
        Point at;
    };
    std::vector<Candidate> candidates;
    for (int y = step / 2; y < areas.height; y += step)
        for (int x = step / 2; x < W; x += step) {
            const size_t i = size_t(y) * size_t(W) + size_t(x);
            const int32_t a = areas.label[i];
            if (distance[i] >= roomPixels &&
                areas.pixels[size_t(a)] > int64_t(repeatPixels * repeatPixels / 4))
                candidates.push_back({distance[i], a, Point{x, y}});
        }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& p, const Candidate& q) { return p.room > q.room; });
    std::unordered_map<int32_t, std::vector<Point>> placed;
    for (const AreaLabelPlace& p : poles)
        placed[p.area].push_back(p.at);
    const double minSquared = repeatPixels * repeatPixels;
    for (const Candidate& c : candidates) {
        std::vector<Point>& mine = placed[c.area];
        const bool farEnough = std::all_of(mine.begin(), mine.end(), [&](const Point& p) {
            const double dx = p.x - c.at.x, dy = p.y - c.at.y;
            return dx * dx + dy * dy >= minSquared;
        });
        if (!farEnough) continue;
        mine.push_back(c.at);
        places.push_back(AreaLabelPlace{c.area, areas.position[size_t(c.area)], c.at, c.room});
    }
    return places;
}

} // namespace pigmenta
