// Label pass of the pattern renderer: a number in every area, at the point
// of the area farthest from its edge, repeated along long areas; an area
// that cannot hold its number gets it nearby with a dotted leader line.
// Replaces the grid pass when the pattern asks for a number in every area.

#include "pattern/label_layout.h"
#include "pattern/number_glyphs.h"
#include "pattern/paintable_areas.h"
#include "pattern/render_passes.h"
#include "pattern/render_pattern.h"

#include <algorithm>
#include <new>
#include <optional>

namespace pigmenta {

void drawNumber(WA& pattern, int number, int px, int py)
{
    const NumberStamp stamp = numberStamp(number);
    if (stamp.empty()) return;
    const int x0 = px - stamp.width / 2, y0 = py - kNumberGlyphSize / 2;
    for (int j = 0; j < kNumberGlyphSize; ++j) {
        const int y = y0 + j;
        if (y < 0 || y >= pattern.height()) continue;
        const uint8_t* src = stamp.pixels.data() + size_t(j) * size_t(stamp.width);
        uint8_t* out = pattern.rowWrite(y);
        for (int i = 0; i < stamp.width; ++i) {
            const int x = x0 + i;
            if (x >= 0 && x < pattern.width() && src[i] < 128) out[x] = kPatternInk;
        }
    }
}

PassResult labelPass(const RenderJob& job)
{
    try {
        // The areas of the work rectangle: a partial render labels the parts
        // of areas it redraws.
        const Rect& w = job.work;
        WA part = WA::create(WA_GREY, w.width, w.height);
        if (part.isNull()) return PassResult::Failed;
        WA::Copy(part, Point{0, 0}, job.index, Point{w.x, w.y}, w.width, w.height);
        const AreaMap areas = labelAreas(part);
        const std::vector<float> distance = distanceToAreaEdges(areas);
        const double repeat = job.numbers ? job.numbers->repeatPixels : 0;
        // Repeats only where a number fits well inside (digits are 7 high).
        const std::vector<AreaLabelPlace> places = placeAreaLabels(areas, distance, repeat, 5.0);
        auto numberOf = [&](uint8_t position) {
            return job.numbers ? job.numbers->numberOf(position) : position + 1;
        };
        std::vector<std::optional<InkBox>> inks(256);
        auto inkOf = [&](uint8_t position) {
            std::optional<InkBox>& ink = inks[position];
            if (!ink) ink = numberInk(numberOf(position));
            return *ink;
        };
        const std::vector<LabelSpot> spots = layoutLabels(areas, distance, places, inkOf);
        const int total = int(spots.size());
        for (int i = 0; i < total; ++i) {
            const LabelSpot& s = spots[size_t(i)];
            drawNumber(job.pattern, numberOf(s.position), w.x + s.at.x, w.y + s.at.y);
            for (const Point& dot : leaderDots(s, inkOf(s.position)))
                job.pattern.rowWrite(w.y + dot.y)[w.x + dot.x] = kPatternInk;
            if ((i & 255) == 255 && job.progress.step(i + 1, total))
                return PassResult::Cancelled;
        }
    } catch (const std::bad_alloc&) {
        return PassResult::Failed;
    }
    return PassResult::Done;
}

} // namespace pigmenta
