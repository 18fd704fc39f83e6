// Paintable areas: labelling as the renderer outlines, merging areas too
// small or thin for a brush into the closest neighbour, number positions in
// every area; and the perceptual colour distances behind them.

#include "pattern/label_layout.h"
#include "pattern/paintable_areas.h"
#include "pattern/perceptual_color.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pigmenta {
namespace {

// An index map from rows of digits, the first string the TOP row.
WA mapOf(const std::vector<std::string>& rows)
{
    const int h = int(rows.size()), w = int(rows[0].size());
    WA m = WA::create(WA_GREY, w, h);
    for (int r = 0; r < h; ++r) {
        uint8_t* out = m.rowWrite(h - 1 - r);
        for (int x = 0; x < w; ++x)
            out[x] = uint8_t(rows[size_t(r)][size_t(x)] - '0');
    }
    return m;
}

std::vector<std::string> rowsOf(const WA& m)
{
    std::vector<std::string> rows;
    for (int r = 0; r < m.height(); ++r) {
        std::string s;
        for (int x = 0; x < m.width(); ++x)
            s += char('0' + m.row(m.height() - 1 - r)[x]);
        rows.push_back(s);
    }
    return rows;
}

const Rgb kRed{200, 30, 30}, kDarkRed{150, 20, 25}, kBlue{30, 40, 200}, kYellow{240, 220, 40};

TEST(PaintableAreas, AreasAreFourConnected)
{
    const WA m = mapOf({
        "0011",
        "0101", // pixels touching only at corners belong to different areas
        "1100",
    });
    const AreaMap a = labelAreas(m);
    EXPECT_EQ(a.count(), 4);
    int64_t total = 0;
    for (int64_t p : a.pixels)
        total += p;
    EXPECT_EQ(total, 12);
    // A ring and its hole: two areas, the ring one area although it bends.
    const AreaMap ring = labelAreas(mapOf({"00000", "01110", "01010", "01110", "00000"}));
    EXPECT_EQ(ring.count(), 3);
}

TEST(PaintableAreas, SmallAreaTakesTheClosestNeighboursPaint)
{
    // Paint 2 (dark red) in a 3-pixel area touching red and blue: it becomes red.
    WA m = mapOf({
        "0000111111",
        "0000211111",
        "0000221111",
        "0000111111",
    });
    const MergeReport report = mergeSmallAreas(m, {kRed, kBlue, kDarkRed}, PaintableOptions{4, 0});
    EXPECT_EQ(report.merged, 1);
    EXPECT_EQ(rowsOf(m),
              (std::vector<std::string>{"0000111111", "0000011111", "0000001111", "0000111111"}));
}

TEST(PaintableAreas, EqualPaintsGoToTheLongestSharedBorder)
{
    // Paints 0 and 1 are the same colour; the speck of 2 shares three edges
    // with the 1s and one with the 0s.
    WA m = mapOf({
        "0001111",
        "0002111",
        "0001111",
    });
    mergeSmallAreas(m, {kRed, kRed, kYellow}, PaintableOptions{2, 0});
    EXPECT_EQ(m.row(1)[3], 1);
}

TEST(PaintableAreas, AMergedSpeckJoinsTheAreasOfThatPaintItSeparated)
{
    // The 2s split the 0s into two areas; once red, the 0s are one area.
    WA m = mapOf({
        "000111",
        "222111",
        "000111",
    });
    mergeSmallAreas(m, {kRed, kBlue, kDarkRed}, PaintableOptions{4, 0});
    const AreaMap a = labelAreas(m);
    EXPECT_EQ(a.count(), 2);
    for (int64_t p : a.pixels)
        EXPECT_EQ(p, 9);
}

TEST(PaintableAreas, ThinStripsDissolveEvenWhenLarge)
{
    // A one-pixel line of blue across red: large enough, but too thin.
    std::vector<std::string> rows(12, std::string(30, '0'));
    rows[6] = std::string(30, '1');
    WA m = mapOf(rows);
    const MergeReport report = mergeSmallAreas(m, {kRed, kBlue}, PaintableOptions{4, 3});
    EXPECT_GE(report.merged, 1);
    EXPECT_EQ(labelAreas(m).count(), 1);
    // Without a minimum width the line stays.
    WA kept = mapOf(rows);
    mergeSmallAreas(kept, {kRed, kBlue}, PaintableOptions{4, 0});
    EXPECT_EQ(labelAreas(kept).count(), 3);
}

TEST(PaintableAreas, ThinAreasJoinedTogetherAreMeasuredAgain)
{
    // Two one-pixel lines side by side, dark red beside red, in two places
    // of a blue field; each line is thin, and so are the two together. The
    // dark red joins the red first (closest paint), and the pair, still too
    // thin, must go in a later round. A wide red square stays.
    std::vector<std::string> rows(40, std::string(60, '0'));
    for (int x = 5; x < 55; ++x) {
        rows[8][size_t(x)] = '1';
        rows[9][size_t(x)] = '2';
        rows[30][size_t(x)] = '2';
        rows[31][size_t(x)] = '1';
    }
    for (int y = 15; y < 25; ++y)
        for (int x = 20; x < 30; ++x)
            rows[size_t(y)][size_t(x)] = '1';
    WA m = mapOf(rows);
    const MergeReport report = mergeSmallAreas(m, {kBlue, kRed, kDarkRed}, PaintableOptions{4, 5});
    EXPECT_GE(report.rounds, 2);
    const AreaMap a = labelAreas(m);
    ASSERT_EQ(a.count(), 2) << "the lines are gone, the square stays";
    const std::vector<float> distance = distanceToAreaEdges(a);
    std::vector<float> widest(2, 0.0f);
    for (size_t i = 0; i < distance.size(); ++i)
        widest[size_t(a.label[i])] = std::max(widest[size_t(a.label[i])], distance[i]);
    for (float w : widest)
        EXPECT_GE(2.0 * w + 1.0, 5.0);
}

TEST(PaintableAreas, NoMinimumLeavesTheMapUntouched)
{
    WA m = mapOf({"0120", "2101", "0012"});
    const WA before = m;
    const MergeReport report = mergeSmallAreas(m, {kRed, kBlue, kYellow}, PaintableOptions{});
    EXPECT_EQ(report.merged, 0);
    EXPECT_TRUE(m.samePixels(before));
    EXPECT_TRUE(m.sharesPixelsWith(before)); // not even copied
}

TEST(PaintableAreas, EveryAreaBelowTheMinimumIsGoneAfterMerging)
{
    // A noisy map: every pixel a pseudo-random paint of four.
    WA m = WA::create(WA_GREY, 97, 61);
    uint32_t seed = 12345;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            m.rowWrite(y)[x] = uint8_t((seed >> 16) % 4);
        }
    const MergeReport report =
        mergeSmallAreas(m, {kRed, kBlue, kDarkRed, kYellow}, PaintableOptions{25, 0});
    EXPECT_GT(report.merged, 100);
    const AreaMap a = labelAreas(m);
    for (int64_t p : a.pixels)
        EXPECT_GE(p, 25);
}

TEST(PaintableAreas, LabelsSitInsideTheirOwnAreaAwayFromHoles)
{
    // A thick ring of 1 around a hole of 2, on a field of 0.
    std::vector<std::string> rows(21, std::string(21, '0'));
    for (int y = 3; y < 18; ++y)
        for (int x = 3; x < 18; ++x)
            rows[size_t(y)][size_t(x)] = (y >= 7 && y < 14 && x >= 7 && x < 14) ? '2' : '1';
    const WA m = mapOf(rows);
    const AreaMap a = labelAreas(m);
    ASSERT_EQ(a.count(), 3);
    const std::vector<float> distance = distanceToAreaEdges(a);
    const std::vector<AreaLabelPlace> labels = placeAreaLabels(a, distance, 0, 0);
    ASSERT_EQ(labels.size(), 3u); // one each
    std::set<int32_t> areas;
    for (const AreaLabelPlace& l : labels) {
        areas.insert(l.area);
        const size_t i = size_t(l.at.y) * size_t(a.width) + size_t(l.at.x);
        EXPECT_EQ(a.label[i], l.area) << "label outside its own area";
        EXPECT_EQ(m.row(l.at.y)[l.at.x], l.position);
        EXPECT_GT(l.room, 0.0f);
    }
    EXPECT_EQ(areas.size(), 3u);
}

TEST(PaintableAreas, LongAreasRepeatTheirNumber)
{
    // A band 9 pixels high and 200 long between two fields.
    std::vector<std::string> rows(29, std::string(200, '0'));
    for (int y = 10; y < 19; ++y)
        rows[size_t(y)] = std::string(200, '1');
    const AreaMap a = labelAreas(mapOf(rows));
    const std::vector<AreaLabelPlace> labels = placeAreaLabels(a, distanceToAreaEdges(a), 40, 3);
    std::vector<Point> band;
    for (const AreaLabelPlace& l : labels)
        if (l.position == 1) band.push_back(l.at);
    EXPECT_GE(band.size(), 4u);
    for (size_t i = 0; i < band.size(); ++i)
        for (size_t j = i + 1; j < band.size(); ++j) {
            const double dx = band[i].x - band[j].x, dy = band[i].y - band[j].y;
            EXPECT_GE(dx * dx + dy * dy, 40.0 * 40.0);
        }
}

// Number layout: a two-digit number's ink, 9 x 7 pixels around its centre.
const InkBox kInk{-4, -3, 4, 3};

struct LaidOut {
    AreaMap areas;
    std::vector<LabelSpot> spots;
};
LaidOut layOut(const std::vector<std::string>& rows, double repeat = 0)
{
    LaidOut out{labelAreas(mapOf(rows)), {}};
    const std::vector<float> distance = distanceToAreaEdges(out.areas);
    out.spots = layoutLabels(out.areas, distance, placeAreaLabels(out.areas, distance, repeat, 5.0),
                             [](uint8_t) { return kInk; });
    return out;
}

bool inBox(Point p, Point centre, const InkBox& ink, int margin = 0)
{
    return p.x >= centre.x + ink.left - margin && p.x <= centre.x + ink.right + margin &&
           p.y >= centre.y + ink.bottom - margin && p.y <= centre.y + ink.top + margin;
}

TEST(LabelLayout, EveryAreaGetsOneNumberThatFitsOrALeader)
{
    // Two fields split down the middle, with specks of 1 and 2 x 2 pixels
    // and a strip 2 pixels high: too small for any number.
    std::vector<std::string> rows(40, std::string(30, '0') + std::string(30, '1'));
    rows[10][8] = '2';
    rows[20][40] = rows[20][41] = rows[21][40] = rows[21][41] = '3';
    for (int x = 5; x < 25; ++x)
        rows[32][size_t(x)] = rows[33][size_t(x)] = '4';
    const LaidOut l = layOut(rows);
    const std::vector<float> distance = distanceToAreaEdges(l.areas);
    std::vector<int> perArea(size_t(l.areas.count()), 0);
    for (const LabelSpot& s : l.spots) {
        ++perArea[size_t(s.area)];
        const size_t at = size_t(s.at.y) * size_t(l.areas.width) + size_t(s.at.x);
        const bool small = l.areas.pixels[size_t(s.area)] <= 40;
        EXPECT_EQ(s.leader, small) << "area of " << l.areas.pixels[size_t(s.area)] << " pixels";
        // The ink lies in one area, off its edge: the number's own area
        // without a leader, another one with it.
        const int32_t host = l.areas.label[at];
        EXPECT_EQ(host == s.area, !s.leader);
        for (int y = s.at.y + kInk.bottom; y <= s.at.y + kInk.top; ++y)
            for (int x = s.at.x + kInk.left; x <= s.at.x + kInk.right; ++x) {
                const size_t i = size_t(y) * size_t(l.areas.width) + size_t(x);
                ASSERT_EQ(l.areas.label[i], host);
                ASSERT_GE(distance[i], 1.0f);
            }
        if (!s.leader) continue;
        // The line starts on the area and is dotted up to the number's paper.
        const std::vector<Point> dots = leaderDots(s, kInk);
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(l.areas.label[size_t(dots[0].y) * size_t(l.areas.width) + size_t(dots[0].x)], s.area);
        EXPECT_LE(std::max(std::abs(s.at.x - s.anchor.x), std::abs(s.at.y - s.anchor.y)), kLeaderReach);
        for (size_t k = 0; k < dots.size(); ++k) {
            EXPECT_FALSE(inBox(dots[k], s.at, kInk, 1));
            if (k > 0) {
                const int gap = std::max(std::abs(dots[k].x - dots[k - 1].x), std::abs(dots[k].y - dots[k - 1].y));
                EXPECT_EQ(gap, 2);
            }
        }
    }
    for (int n : perArea)
        EXPECT_EQ(n, 1);
}

TEST(LabelLayout, NumbersAndLeadersNeverOverlap)
{
    // A row of single-pixel specks 6 apart across one field, below a long
    // band with repeats: every number wants the same little room.
    std::vector<std::string> rows(50, std::string(80, '0'));
    for (int x = 4; x < 78; x += 6)
        rows[25][size_t(x)] = char('1' + (x / 6) % 2);
    for (int y = 0; y < 10; ++y)
        rows[size_t(y)] = std::string(80, '3');
    const LaidOut l = layOut(rows, 20);
    // A speck's number that found no room stays on the speck and may be
    // overlapped; count them, as there must be few.
    auto stranded = [&](const LabelSpot& s) { return !s.leader && l.areas.pixels[size_t(s.area)] < 40; };
    int strandedCount = 0, leaders = 0;
    for (size_t a = 0; a < l.spots.size(); ++a) {
        const LabelSpot& s = l.spots[a];
        strandedCount += stranded(s);
        leaders += s.leader;
        for (size_t b = 0; b < l.spots.size(); ++b) {
            const LabelSpot& t = l.spots[b];
            if (a == b || stranded(s) || stranded(t)) continue;
            const bool apart = s.at.x + kInk.right < t.at.x + kInk.left || t.at.x + kInk.right < s.at.x + kInk.left ||
                               s.at.y + kInk.top < t.at.y + kInk.bottom || t.at.y + kInk.top < s.at.y + kInk.bottom;
            EXPECT_TRUE(apart) << "numbers at " << s.at.x << "," << s.at.y << " and " << t.at.x << "," << t.at.y;
            for (const Point& dot : leaderDots(t, kInk))
                EXPECT_FALSE(inBox(dot, s.at, kInk)) << "a leader crosses a number";
        }
    }
    EXPECT_EQ(leaders, 13);
    EXPECT_EQ(strandedCount, 0);
}

TEST(LabelLayout, WithoutRoomAnywhereTheNumberStaysOnItsArea)
{
    // A checkerboard of 2-pixel squares: no number fits anywhere.
    std::vector<std::string> rows(12, std::string(12, '0'));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            rows[size_t(y)][size_t(x)] = char('0' + ((x / 2 + y / 2) % 2));
    const LaidOut l = layOut(rows);
    ASSERT_EQ(int(l.spots.size()), l.areas.count());
    for (const LabelSpot& s : l.spots) {
        EXPECT_FALSE(s.leader);
        EXPECT_EQ(l.areas.label[size_t(s.at.y) * size_t(l.areas.width) + size_t(s.at.x)], s.area);
    }
}

TEST(PerceptualColor, OklabAndCiede2000AgainstReferenceValues)
{
    const Lab white = toOklab(Rgb{255, 255, 255});
    EXPECT_NEAR(white.L, 1.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    EXPECT_NEAR(toOklab(Rgb{0, 0, 0}).L, 0.0, 1e-9);
    EXPECT_NEAR(toCieLab(Rgb{255, 255, 255}).L, 100.0, 0.01);
    const Lab red = toCieLab(Rgb{255, 0, 0});
    EXPECT_NEAR(red.L, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.1);
    EXPECT_NEAR(red.b, 67.20, 0.1);

    // Published CIEDE2000 test pairs.
    struct Pair {
        Lab x, y;
        double dE;
    } const pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(deltaE2000(p.x, p.y), p.dE, 1e-4);
        EXPECT_NEAR(deltaE2000(p.y, p.x), p.dE, 1e-4);
    }
}

TEST(PerceptualColor, NearestOklabTakesTheFirstOfEqualEntries)
{
    const NearestOklab nearest({Rgb{0, 0, 0}, Rgb{0, 0, 255}, Rgb{0, 0, 255}});
    EXPECT_EQ(nearest.find(Rgb{0, 0, 230}), 1);
    EXPECT_EQ(nearest.find(Rgb{5, 5, 5}), 0);

    // The memo answers exactly as the search, including after collisions.
    const NearestOklab search({kRed, kBlue, kDarkRed, kYellow, Rgb{128, 128, 128}, Rgb{250, 250, 250}});
    NearestOklabMemo memo(search);
    uint32_t seed = 7;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const Rgb c{uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8)};
        ASSERT_EQ(memo.find(c), search.find(c));
        ASSERT_EQ(memo.find(c), search.find(c));
    }
}

} // namespace
} // namespace pigmenta
