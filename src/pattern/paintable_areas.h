#pragma once
// Paintable areas of a pattern: the areas the renderer outlines (4-connected
// pixels of one palette position), merging those too small or too thin for
// a brush into their perceptually closest neighbour, and a number position
// inside every area.
//
// Cost: each round of merging is one labelling pass over the index map (runs
// joined with union-find), one pass collecting the borders of the areas to
// merge and one writing the new paints; merging itself works on the region
// adjacency, never on pixels. With a minimum width the first round adds one
// distance transform of the whole map; later rounds transform only the boxes
// of areas made of thin ones joined together (merging only grows an area,
// so no other can have become thin). A round leaves no area below the
// minimum area; another follows only for areas made of thin ones joined
// together (at most kMaxMergeRounds in all).

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

// The areas of an index map. Pixel (x, y) is at label[y * width + x], rows
// counted from the bottom like the image's.
struct AreaMap {
    int width = 0;
    int height = 0;
    std::vector<int32_t> label;    // per pixel: area 0 ... count - 1
    std::vector<uint8_t> position; // per area: palette position
    std::vector<int64_t> pixels;   // per area: size in pixels
    int count() const { return int(position.size()); }
};
// Precondition: an 8-bit index map.
AreaMap labelAreas(const WA& indexMap);

// Per pixel, the distance in pixels to the nearest pixel on an area's edge
// (a pixel with a 4-neighbour of another area, or on the image's edge); the
// edge pixels themselves are 0. Holes are other areas, so they count as edges.
std::vector<float> distanceToAreaEdges(const AreaMap& areas);

struct PaintableOptions {
    double minAreaPixels = 0;  // smaller areas merge into a neighbour
    double minWidthPixels = 0; // areas nowhere this wide merge likewise
};
inline constexpr int kMaxMergeRounds = 8;

struct MergeReport {
    int merged = 0; // areas that took a neighbour's paint
    int rounds = 0;
};
// Rewrites the index map: every area below the minimum area, or whose widest
// point is narrower than the minimum width, takes the paint of the
// neighbouring area closest to its own (OKLab distance of the paints; a tie
// goes to the longest shared border). `paints` are the palette's colours.
// An area without neighbours (the whole picture) stays.
MergeReport mergeSmallAreas(WA& indexMap, const std::vector<Rgb>& paints,
                            const PaintableOptions& options);

struct AreaLabelPlace {
    int32_t area = 0;
    uint8_t position = 0;
    Point at;       // image coordinates, y from the bottom
    float room = 0; // distance from `at` to the area's edge, in pixels
};
// One number position per area at its pole of inaccessibility (the pixel
// farthest from its edge), and in long areas more, each at least
// `repeatPixels` from the others of its area, wherever the area is at least
// `roomPixels` from its edge. repeatPixels <= 0: one position per area.
std::vector<AreaLabelPlace> placeAreaLabels(const AreaMap& areas,
                                            const std::vector<float>& distance, double repeatPixels,
                                            double roomPixels);

} // namespace pigmenta
