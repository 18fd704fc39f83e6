#include "pattern/label_layout.h"

#include "pattern/number_glyphs.h"

#include <algorithm>
#include <cstdlib>

namespace pigmenta {

namespace {

class Layout {
public:
    Layout(const AreaMap& areas, const std::vector<float>& distance)
        : mAreas(areas), mDistance(distance), mTaken(areas.label.size(), 0)
    {
    }

    // True when the ink centred on `p` lies wholly in one area, off its edge
    // pixels and off every taken pixel; that area goes to `area`.
    bool fits(Point p, const InkBox& ink, int32_t& area) const
    {
        const int W = mAreas.width, H = mAreas.height;
        if (p.x + ink.left < 0 || p.x + ink.right >= W || p.y + ink.bottom < 0 || p.y + ink.top >= H)
            return false;
        area = mAreas.label[index(p)];
        for (int y = p.y + ink.bottom; y <= p.y + ink.top; ++y)
            for (int x = p.x + ink.left; x <= p.x + ink.right; ++x) {
                const size_t i = index(Point{x, y});
                if (mAreas.label[i] != area || mDistance[i] < 1.0f || mTaken[i]) return false;
            }
        return true;
    }

    // The ink and a pixel of paper around it are taken.
    void takeInk(Point p, const InkBox& ink)
    {
        const int x0 = std::max(p.x + ink.left - 1, 0), x1 = std::min(p.x + ink.right + 1, mAreas.width - 1);
        const int y0 = std::max(p.y + ink.bottom - 1, 0), y1 = std::min(p.y + ink.top + 1, mAreas.height - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                mTaken[index(Point{x, y})] = 1;
    }
    void takePixel(Point p) { mTaken[index(p)] = 1; }

    // The free spot nearest to `from` (by square rings, then by distance
    // within a ring) where the ink fits in any area; false when none is
    // within reach. An edge pixel closer than the ink's smallest half-extent
    // would lie under the ink, so such pixels are passed over at once.
    bool nearestSpot(Point from, const InkBox& ink, Point& spot, int32_t& area) const
    {
        const float clearance = float(std::min({-ink.left, ink.right, -ink.bottom, ink.top}));
        for (int r = 1; r <= kLeaderReach; ++r) {
            long best = -1;
            auto consider = [&](int dx, int dy) {
                const Point p{from.x + dx, from.y + dy};
                if (p.x < 0 || p.y < 0 || p.x >= mAreas.width || p.y >= mAreas.height) return;
                if (mDistance[index(p)] <= clearance) return;
                const long d = long(dx) * dx + long(dy) * dy;
                int32_t a = 0;
                if ((best < 0 || d < best) && fits(p, ink, a)) {
                    best = d;
                    spot = p;
                    area = a;
                }
            };
            for (int d = -r; d <= r; ++d) {
                consider(d, -r);
                consider(d, r);
            }
            for (int d = -r + 1; d < r; ++d) {
                consider(-r, d);
                consider(r, d);
            }
            if (best >= 0) return true;
        }
        return false;
    }

private:
    size_t index(Point p) const { return size_t(p.y) * size_t(mAreas.width) + size_t(p.x); }

    const AreaMap& mAreas;
    const std::vector<float>& mDistance;
    std::vector<uint8_t> mTaken;
};

} // namespace

InkBox numberInk(int number)
{
    const NumberStamp stamp = numberStamp(number);
    InkBox box{kNumberGlyphSize, kNumberGlyphSize, -kNumberGlyphSize, -kNumberGlyphSize};
    for (int j = 0; j < kNumberGlyphSize; ++j)
        for (int i = 0; i < stamp.width; ++i)
            if (stamp.pixels[size_t(j) * size_t(stamp.width) + size_t(i)] < 128) {
                const int x = i - stamp.width / 2, y = j - kNumberGlyphSize / 2;
                box = InkBox{std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x),
                             std::max(box.top, y)};
            }
    return box.left > box.right ? InkBox{} : box;
}

std::vector<LabelSpot> layoutLabels(const AreaMap& areas, const std::vector<float>& distance,
                                    const std::vector<AreaLabelPlace>& places,
                                    const std::function<InkBox(uint8_t position)>& inkOf)
{
    std::vector<LabelSpot> spots;
    if (areas.label.empty()) return spots;
    Layout layout(areas, distance);
    // Places[i] is its area's pole when it is the first of that area.
    std::vector<char> isPole(places.size(), 0), seen(size_t(areas.count()), 0);
    for (size_t i = 0; i < places.size(); ++i) {
        isPole[i] = !seen[size_t(places[i].area)];
        seen[size_t(places[i].area)] = 1;
    }
    auto placeWhereItIs = [&](const AreaLabelPlace& p) {
        const InkBox ink = inkOf(p.position);
        int32_t area = 0;
        if (!layout.fits(p.at, ink, area)) return false;
        layout.takeInk(p.at, ink);
        spots.push_back(LabelSpot{p.area, p.position, p.at, false, p.at});
        return true;
    };
    std::vector<size_t> homeless;
    for (size_t i = 0; i < places.size(); ++i)
        if (isPole[i] && !placeWhereItIs(places[i])) homeless.push_back(i);
    // Every area's own number before any repeat takes the room.
    for (const size_t i : homeless) {
        const AreaLabelPlace& p = places[i];
        const InkBox ink = inkOf(p.position);
        LabelSpot spot{p.area, p.position, p.at, false, p.at};
        int32_t area = 0;
        if (layout.nearestSpot(p.at, ink, spot.at, area)) {
            spot.leader = area != p.area;
            layout.takeInk(spot.at, ink);
            for (const Point& dot : leaderDots(spot, ink))
                layout.takePixel(dot);
        }
        spots.push_back(spot);
    }
    for (size_t i = 0; i < places.size(); ++i)
        if (!isPole[i]) placeWhereItIs(places[i]);
    return spots;
}

std::vector<Point> leaderDots(const LabelSpot& spot, const InkBox& ink)
{
    std::vector<Point> dots;
    if (!spot.leader) return dots;
    const int bx0 = spot.at.x + ink.left - 1, bx1 = spot.at.x + ink.right + 1;
    const int by0 = spot.at.y + ink.bottom - 1, by1 = spot.at.y + ink.top + 1;
    const Point end{std::clamp(spot.anchor.x, bx0, bx1), std::clamp(spot.anchor.y, by0, by1)};
    // Bresenham from the anchor to the paper around the ink.
    int x = spot.anchor.x, y = spot.anchor.y;
    const int dx = std::abs(end.x - x), dy = -std::abs(end.y - y);
    const int sx = x < end.x ? 1 : -1, sy = y < end.y ? 1 : -1;
    int err = dx + dy;
    for (int step = 0;; ++step) {
        if (x >= bx0 && x <= bx1 && y >= by0 && y <= by1) break;
        if (step % 2 == 0) dots.push_back(Point{x, y});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return dots;
}

NumberCoverage numberCoverage(const AreaMap& areas, const std::vector<float>& distance,
                              const std::vector<LabelSpot>& spots,
                              const std::function<InkBox(uint8_t position)>& inkOf)
{
    NumberCoverage c;
    c.areas = areas.count();
    std::vector<char> counted(size_t(areas.count()), 0);
    const Layout free(areas, distance); // nothing taken: does the ink fit where it is?
    for (const LabelSpot& s : spots) {
        if (counted[size_t(s.area)]) continue; // a repeat
        counted[size_t(s.area)] = 1;
        int32_t host = 0;
        if (s.leader) ++c.leaders;
        else if (free.fits(s.at, inkOf(s.position), host) && host == s.area) ++c.inside;
        else ++c.withoutRoom;
    }
    return c;
}

} // namespace pigmenta
