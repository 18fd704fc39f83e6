#pragma once
// Where the numbers of a "number in every area" pattern go. A number sits at
// its area's pole when its ink fits inside the area there, clear of the
// area's edge and of every number placed before it. An area too small or too
// thin for that gets its number in a free spot of a neighbouring area nearby
// and a dotted leader line from the number to the area. Nothing here draws:
// the renderer stamps the numbers and dots this layout returns.
//
// Cost: one occupancy byte per pixel; a fitting number checks its ink box
// (about 10 x 7 pixels); a leader searches square rings around its area's
// pole out to a fixed radius, testing an ink box only where the distance to
// an edge already allows one.

#include "pattern/imaging/geometry.h"
#include "pattern/paintable_areas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pigmenta {

// The ink of a number drawn centred on a point, as inclusive offsets from
// that point (y grows upwards, like image rows).
struct InkBox {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const InkBox&) const = default;
};

struct LabelSpot {
    int32_t area = 0;
    uint8_t position = 0;
    Point at;            // where the number is centred
    bool leader = false; // the number lies outside its area
    Point anchor;        // with a leader: the area's pole, where the line ends
};

// Where the renderer's drawNumber puts the ink of `number` (1 ... 9999),
// relative to the point it centres the number on; all zero for others.
InkBox numberInk(int number);

// How far from an area's pole a leader's number may go, in pixels (Chebyshev).
inline constexpr int kLeaderReach = 24;

// Lays out `places` (from placeAreaLabels: each area's pole first, then any
// repeats) as numbers whose ink is `inkOf(position)`. First the poles
// where the number fits, in order; then every other pole, in order: its
// number goes to the nearest free spot within kLeaderReach (in its own area
// without a leader, in another with one), or, when there is none, stays on
// the pole; last the repeats that fit where they are (the others are dropped).
std::vector<LabelSpot> layoutLabels(const AreaMap& areas, const std::vector<float>& distance,
                                    const std::vector<AreaLabelPlace>& places,
                                    const std::function<InkBox(uint8_t position)>& inkOf);

// The pixels of a dotted leader from `spot.anchor` towards the number: every
// other pixel of the straight line, the anchor included, stopping a pixel
// short of the number's ink box.
std::vector<Point> leaderDots(const LabelSpot& spot, const InkBox& ink);

// How the numbers of a layout sit: per area, its own number inside it, or
// outside with a leader, or on its pole without room (overlapping the edge).
struct NumberCoverage {
    int areas = 0;
    int inside = 0;
    int leaders = 0;
    int withoutRoom = 0;
};
NumberCoverage numberCoverage(const AreaMap& areas, const std::vector<float>& distance,
                              const std::vector<LabelSpot>& spots,
                              const std::function<InkBox(uint8_t position)>& inkOf);

} // namespace pigmenta
