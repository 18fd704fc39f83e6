// Choosing paint colours: the colour correction, the octree quantiser, the
// match to a brand's paints and the brand's hue bands. Expected values are
// worked out by hand in the comments; the octree cases are traced node by
// node.

#include "doc/settings.h"
#include "doc/tessel_params.h"
#include "palette/paint_brand.h"
#include "pattern/choose_colors.h"
#include "pattern/color_correction.h"
#include "pattern/color_octree.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pigmenta;
using pigmenta::test::TempDir;

namespace {

using Colors = std::vector<Rgb>;

std::string text(const Rgb& c)
{
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

std::string text(const Colors& colors)
{
    std::string s;
    for (const Rgb& c : colors)
        s += text(c) + " ";
    return s;
}

// ---- colour correction, written out the plain way ----

// The hexcone model straight from its definition: no shortcut for greys, no
// memo, truncate first and clamp afterwards.
Rgb referenceCorrection(Rgb c, int percent)
{
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        if (l <= 0.5)
            s = d / (mx + mn);
        else
            s = d / (2 - mx - mn);
        const double rc = (mx - r) / d, gc = (mx - g) / d, bc = (mx - b) / d;
        if (r == mx)
            h = bc - gc;
        else if (g == mx)
            h = 2 + rc - bc;
        else
            h = 4 + gc - rc;
        h = h * 60;
        if (h < 0) h = h + 360;
    }
    const int hue = int(h * 255), sat = int(s * 255);
    long long light = (long long)(l * 255);
    light = light * percent / 100;
    if (light > 255) light = 255;

    const double H = hue / 255.0, L = light / 255.0, S = sat / 255.0;
    const double m2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
    const double m1 = 2 * L - m2;
    auto value = [&](double x) {
        if (x > 360)
            x -= 360;
        else if (x < 0)
            x += 360;
        double v;
        if (x < 60)
            v = m1 + (m2 - m1) * x / 60;
        else if (x < 180)
            v = m2;
        else if (x < 240)
            v = m1 + (m2 - m1) * (240 - x) / 60;
        else
            v = m1;
        const double scaled = std::trunc(v * 255);
        return uint8_t(std::clamp(scaled, 0.0, 255.0));
    };
    return {value(H + 120), value(H), value(H - 120)};
}

// Corrects `colors` as one row through ColorCorrection and returns them.
Colors correctAsRow(ColorCorrection& cc, const Colors& colors)
{
    std::vector<uint8_t> row;
    for (const Rgb& c : colors)
        row.insert(row.end(), {c.blue, c.green, c.red});
    cc.correctRow(row.data(), row.data(), int(colors.size()));
    Colors out;
    for (size_t i = 0; i < row.size(); i += 3)
        out.push_back(Rgb{row[i + 2], row[i + 1], row[i]});
    return out;
}

// ---- the octree, written out the plain way ----

// Every node on a pixel's path counts it at once; nodes are allocated one by
// one; the read-out sorts a collection of leaf-limit places with the empty
// ones first. ColorOctree must give the same colours, leaf count and depth
// limit after any sequence of pixels.
class PlainOctree {
public:
    explicit PlainOctree(int wanted) : mWanted(wanted), mLimit(ColorOctree::leafLimitFor(wanted))
    {
        mRoot = make(0);
    }

    void add(const Rgb& c)
    {
        Node* n = mRoot.get();
        count(n, c);
        while (!n->leaf && n->level < mDepth) {
            const int s = 7 - n->level;
            const int slot =
                ((c.red >> s) & 1) * 4 + ((c.green >> s) & 1) * 2 + ((c.blue >> s) & 1);
            if (!n->child[slot]) {
                n->child[slot] = make(n->level + 1);
                if (++n->children > 1 && !n->inList) pushFront(n);
            }
            n = n->child[slot].get();
            count(n, c);
        }
        if (mLeaves > mLimit) reduce();
    }

    Colors colors() const
    {
        std::vector<const Node*> places;
        collect(mRoot.get(), places);
        places.resize(size_t(mLimit), nullptr);
        std::stable_sort(places.begin(), places.end(), [](const Node* a, const Node* b) {
            const long long ka = a ? (long long)a->count : -1, kb = b ? (long long)b->count : -1;
            return ka < kb;
        });
        Colors out;
        for (size_t i = places.size() - size_t(mWanted); i < places.size(); ++i)
            if (const Node* n = places[i])
                out.push_back(Rgb{uint8_t(n->sum[0] / n->count), uint8_t(n->sum[1] / n->count),
                                  uint8_t(n->sum[2] / n->count)});
        return out;
    }
    int leaves() const { return mLeaves; }
    int depth() const { return mDepth; }

private:
    struct Node {
        int level = 0, children = 0;
        bool leaf = false, inList = false;
        unsigned long long count = 0, sum[3] = {0, 0, 0};
        std::unique_ptr<Node> child[8];
        Node *prev = nullptr, *next = nullptr;
    };

    std::unique_ptr<Node> make(int level)
    {
        auto n = std::make_unique<Node>();
        n->level = level;
        if (level >= mDepth) {
            n->leaf = true;
            ++mLeaves;
        }
        return n;
    }
    static void count(Node* n, const Rgb& c)
    {
        ++n->count;
        n->sum[0] += c.red;
        n->sum[1] += c.green;
        n->sum[2] += c.blue;
    }
    void pushFront(Node* n)
    {
        n->next = mLists[n->level];
        if (n->next) n->next->prev = n;
        mLists[n->level] = n;
        n->inList = true;
    }
    void unlink(Node* n)
    {
        (n->prev ? n->prev->next : mLists[n->level]) = n->next;
        if (n->next) n->next->prev = n->prev;
        n->prev = n->next = nullptr;
        n->inList = false;
    }
    void drop(Node* n)
    {
        for (auto& c : n->child)
            if (c) drop(c.get());
        if (n->leaf) --mLeaves;
        if (n->inList) unlink(n);
    }
    void reduce()
    {
        int level = mDepth - 1;
        while (level >= 0 && !mLists[level])
            --level;
        ASSERT_GE(level, 0);
        Node* best = mLists[level];
        for (Node* n = best->next; n; n = n->next)
            if (n->count < best->count) best = n;
        unlink(best);
        for (auto& c : best->child)
            if (c) {
                drop(c.get());
                c.reset();
            }
        best->children = 0;
        best->leaf = true;
        ++mLeaves;
        if (level < mDepth - 1) mDepth = level + 1;
    }
    void collect(const Node* n, std::vector<const Node*>& out) const
    {
        if (n->leaf || n->level == mDepth) {
            out.push_back(n);
            return;
        }
        for (const auto& c : n->child)
            if (c) collect(c.get(), out);
    }

    int mWanted, mLimit, mLeaves = 0, mDepth = 8;
    Node* mLists[8] = {};
    std::unique_ptr<Node> mRoot;
};

// ---- pictures and brands ----

// A 24-bit picture from rows given bottom row first (row 0 of the image).
WA pictureFromRows(const std::vector<Colors>& bottomUp)
{
    WA pic = WA::create(WA_TRUECOLOR, int(bottomUp[0].size()), int(bottomUp.size()));
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const Rgb& c = bottomUp[size_t(y)][size_t(x)];
            pic.SetPixel(x, y, c.red, c.green, c.blue);
        }
    return pic;
}

// One row holding each colour `count` times, in the order given.
WA pictureOfCounts(const std::vector<std::pair<Rgb, int>>& counts)
{
    Colors row;
    for (const auto& [c, n] : counts)
        row.insert(row.end(), size_t(n), c);
    return pictureFromRows({row});
}

void feed(ColorOctree& octree, const std::vector<std::pair<Rgb, int>>& counts)
{
    for (const auto& [c, n] : counts)
        for (int i = 0; i < n; ++i)
            octree.addPixel(c.blue, c.green, c.red);
}

struct Paint {
    const char* name;
    Rgb color;
};

std::string brandFile(const std::vector<Paint>& paints)
{
    std::string s = "PAINT=Test Paints\r\n";
    for (size_t i = 0; i < paints.size(); ++i)
        s += std::string(paints[i].name) + "," + std::to_string(i + 1) + "," +
             std::to_string(paints[i].color.red) + "," + std::to_string(paints[i].color.green) +
             "," + std::to_string(paints[i].color.blue) + ",\r\n";
    return s;
}

// Brand positions 0 ... 5; "Red Twin" repeats the colour of "Red".
const std::vector<Paint> kMixed = {
    {"Black", {0, 0, 0}},      {"Navy", {0, 0, 128}}, {"Red", {200, 0, 0}},
    {"Red Twin", {200, 0, 0}}, {"Leaf", {0, 160, 0}}, {"White", {255, 255, 255}},
};

// Hues (paintHue): Blue 1024, Red 0, Orange 129, Magenta 1280, Violet 1153.
const std::vector<Paint> kWheel = {
    {"Blue", {0, 0, 255}},      {"Red", {255, 0, 0}},      {"Orange", {255, 128, 0}},
    {"Magenta", {255, 0, 255}}, {"Violet", {128, 0, 255}},
};

// A record whose brand folder holds one brand file made of `paints`.
class ColorChoiceTest : public ::testing::Test {
protected:
    CTesselParams params(const std::vector<Paint>& paints)
    {
        dir.write("Test.dat", brandFile(paints));
        return CTesselParams(MemorySettings(), dir.path());
    }
    static std::vector<std::string> names(const CTesselParams& p)
    {
        std::vector<std::string> out;
        for (const CFlossColor& c : p.colors())
            out.push_back(c.name);
        return out;
    }
    // The palette holds the paints `expected`, in that order, each with its
    // position as palette index, and is marked usable.
    static void expectPalette(const CTesselParams& p, const std::vector<std::string>& expected)
    {
        EXPECT_TRUE(p.paletteFixed());
        EXPECT_EQ(names(p), expected);
        for (int i = 0; i < p.colorCount(); ++i)
            EXPECT_EQ(p.colors()[size_t(i)].paletteIndex, i);
    }

    TempDir dir;
};

using Names = std::vector<std::string>;

} // namespace

// ---------------------------------------------------------------------------
// Colour correction

TEST(ColorCorrection, HandComputedColors)
{
    struct Case {
        Rgb in;
        int percent;
        Rgb out;
    };
    const Case cases[] = {
        // Pure colours have lightness 127.5, carried as 127: m2 = 254/255.
        {{255, 0, 0}, 100, {254, 0, 0}},
        {{0, 255, 0}, 100, {0, 254, 0}},
        {{0, 0, 255}, 100, {0, 0, 254}},
        {{255, 255, 0}, 100, {254, 254, 0}},
        {{0, 255, 255}, 100, {0, 254, 254}},
        {{255, 0, 255}, 100, {254, 0, 254}},
        // 127 x 50 / 100 = 63: m2 = 126/255.
        {{255, 0, 0}, 50, {126, 0, 0}},
        {{0, 255, 255}, 50, {0, 126, 126}},
        // 127 x 150 / 100 = 190 > 127.5: m2 = 1, m1 = 2 x 190/255 - 1 = 125/255.
        {{255, 0, 0}, 150, {255, 125, 125}},
        {{255, 255, 0}, 150, {255, 255, 125}},
        // Greys keep hue and saturation 0 and only scale.
        {{128, 128, 128}, 100, {128, 128, 128}},
        {{128, 128, 128}, 50, {64, 64, 64}},
        {{128, 128, 128}, 150, {192, 192, 192}},
        {{255, 255, 255}, 100, {255, 255, 255}},
        {{255, 255, 255}, 50, {127, 127, 127}},  // 255 x 50 / 100 = 127
        {{255, 255, 255}, 150, {255, 255, 255}}, // capped at 255
        {{0, 0, 0}, 100, {0, 0, 0}},
        {{200, 100, 50}, 0, {0, 0, 0}},
        // Hue 20 degrees, S 0.6 (153), L 125. Blue is m1 = 2L - m2, exactly
        // 50/255, but the double lies just below it and truncates to 49.
        {{200, 100, 50}, 100, {200, 100, 49}},
        {{100, 150, 200}, 100, {100, 150, 199}},
        // Lightness 125 x 50 / 100 = 62.
        {{200, 100, 50}, 50, {99, 49, 24}},
        // Far-out percentages: the product does not overflow, channels clamp.
        {{100, 150, 200}, -30, {0, 0, 0}},
        {{100, 150, 200}, INT_MIN, {0, 0, 0}},
        {{100, 150, 200}, INT_MAX, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.in) + " at " + std::to_string(c.percent) + "%");
        EXPECT_EQ(correctColor(c.in, c.percent), c.out);
        ColorCorrection cc(c.percent);
        EXPECT_EQ(cc.correct(c.in), c.out);
        EXPECT_EQ(referenceCorrection(c.in, c.percent), c.out);
    }
}

// The row path with its memo must give the plain arithmetic's answer for
// every one of the 2^24 colours at the default 100 %.
TEST(ColorCorrection, EveryColorMatchesThePlainArithmeticAt100)
{
    ColorCorrection cc(100);
    std::vector<uint8_t> row(65536 * 3), out(row.size());
    long mismatches = 0;
    std::string first;
    for (int r = 0; r < 256; ++r) {
        for (int i = 0; i < 65536; ++i) {
            row[size_t(3 * i)] = uint8_t(i);          // blue
            row[size_t(3 * i + 1)] = uint8_t(i >> 8); // green
            row[size_t(3 * i + 2)] = uint8_t(r);
        }
        cc.correctRow(row.data(), out.data(), 65536);
        for (int i = 0; i < 65536; ++i) {
            const Rgb in{uint8_t(r), uint8_t(i >> 8), uint8_t(i)};
            const Rgb got{out[size_t(3 * i + 2)], out[size_t(3 * i + 1)], out[size_t(3 * i)]};
            if (got == referenceCorrection(in, 100)) continue;
            if (mismatches++ == 0) first = text(in) + " -> " + text(got);
        }
    }
    EXPECT_EQ(mismatches, 0) << "first: " << first;
}

TEST(ColorCorrection, RandomColorsMatchThePlainArithmeticAtOtherPercentages)
{
    std::mt19937 rng(7);
    for (int percent : {0, 1, 50, 99, 101, 137, 250, -40}) {
        SCOPED_TRACE(percent);
        ColorCorrection cc(percent);
        // Runs of equal colours go through the row's last-colour shortcut,
        // repeats through memo hits, and 100000 random colours collide in
        // the memo's slots.
        Colors colors;
        for (int i = 0; i < 100000; ++i) {
            const Rgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
            colors.insert(colors.end(), 1 + rng() % 3, c);
            if (i % 5 == 0 && !colors.empty()) colors.push_back(colors[rng() % colors.size()]);
        }
        const Colors got = correctAsRow(cc, colors);
        for (size_t i = 0; i < colors.size(); ++i)
            ASSERT_EQ(got[i], referenceCorrection(colors[i], percent)) << text(colors[i]);
    }
}

// ---------------------------------------------------------------------------
// Octree

TEST(ColorOctree, LeafLimit)
{
    const std::pair<int, int> cases[] = {{2, 8},   {7, 8},   {8, 8},   {9, 15},
                                         {15, 15}, {16, 22}, {32, 36}, {256, 260}};
    for (const auto& [wanted, limit] : cases) {
        EXPECT_EQ(ColorOctree(wanted).leafLimit(), limit) << wanted;
        EXPECT_EQ(ColorOctree::leafLimitFor(wanted), limit) << wanted;
    }
}

TEST(ColorOctree, FewerThanTwoWantedEndsLikeOutOfMemory)
{
    for (int wanted : {1, 0, -3}) {
        EXPECT_THROW(ColorOctree{wanted}, TooFewColorsError) << wanted;
        EXPECT_THROW(ColorOctree{wanted}, std::bad_alloc) << wanted;
    }
    EXPECT_NO_THROW(ColorOctree{2});
}

TEST(ColorOctree, FewColorsComeBackExactlyLeastPopulousFirst)
{
    ColorOctree octree(4);
    // Tree order (slot order): black (slot 0 all the way), blue (root slot 1),
    // red (4), white (7). Blue and red tie at 2 and keep tree order.
    feed(octree, {{{255, 0, 0}, 2}, {{255, 255, 255}, 5}, {{0, 0, 255}, 2}, {{0, 0, 0}, 3}});
    EXPECT_EQ(octree.leafCount(), 4);
    EXPECT_EQ(octree.colors(), (Colors{{0, 0, 255}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}}));

    ColorOctree two(2);
    feed(two, {{{255, 0, 0}, 2}, {{255, 255, 255}, 5}, {{0, 0, 255}, 2}, {{0, 0, 0}, 3}});
    EXPECT_EQ(two.colors(), (Colors{{0, 0, 0}, {255, 255, 255}})); // the 2 most populous

    ColorOctree empty(3);
    EXPECT_TRUE(empty.colors().empty());
}

// The eight corners of {0, 128}^3 fill the root's slots 0...7 (count =
// slot + 1) and take the leaf limit of 8. Then:
// - (64,0,0) splits the level-1 node under slot 0 (bit 6 of red): 9 leaves,
//   reduce. The deepest list below level 8 is level 1 (the root is in level
//   0), holding only that node: it becomes a leaf of 2 pixels, red sum 64;
//   its level 1 < 7, so the depth limit becomes 2. The other corners' level-2
//   nodes now count as leaves although their chains go on below.
// - (0,0,0) again lands on that leaf: 3 pixels, red 64 / 3 = 21.
// - (128,64,0) makes a new level-2 leaf beside the (128,0,0) chain under
//   slot 4: 9 leaves; the level-1 node there is the only reducible one below
//   the limit and folds to 6 pixels, red 768 / 6 = 128, green 64 / 6 = 10.
TEST(ColorOctree, HandTracedReductionsLowerTheDepthLimit)
{
    const std::vector<std::pair<Rgb, int>> corners = {
        {{0, 0, 0}, 1},   {{0, 0, 128}, 2},   {{0, 128, 0}, 3},   {{0, 128, 128}, 4},
        {{128, 0, 0}, 5}, {{128, 0, 128}, 6}, {{128, 128, 0}, 7}, {{128, 128, 128}, 8}};
    ColorOctree octree(8);
    feed(octree, corners);
    EXPECT_EQ(octree.leafCount(), 8);
    EXPECT_EQ(octree.depthLimit(), 8);

    feed(octree, {{{64, 0, 0}, 1}});
    EXPECT_EQ(octree.leafCount(), 8);
    EXPECT_EQ(octree.depthLimit(), 2);
    feed(octree, {{{0, 0, 0}, 1}});
    // Counts 3 (merged), 2, 3, 4, ... 8: the merged leaf comes first in tree
    // order among the two of count 3.
    const Colors merged = {{0, 0, 128}, {21, 0, 0},    {0, 128, 0},   {0, 128, 128},
                           {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {128, 128, 128}};
    EXPECT_EQ(octree.colors(), merged) << text(octree.colors());

    feed(octree, {{{128, 64, 0}, 1}});
    EXPECT_EQ(octree.leafCount(), 8);
    EXPECT_EQ(octree.depthLimit(), 2);
    const Colors mergedTwice = {{0, 0, 128},  {21, 0, 0},    {0, 128, 0},   {0, 128, 128},
                                {128, 10, 0}, {128, 0, 128}, {128, 128, 0}, {128, 128, 128}};
    EXPECT_EQ(octree.colors(), mergedTwice) << text(octree.colors());
}

// Two level-6 nodes can be reduced: P over (0,0,0)/(0,0,2) and Q over
// (0,0,4)/(0,0,6) (they differ in bit 1). Q enters the level-6 list after P
// and so stands before it. Five more root slots make the ninth leaf.
TEST(ColorOctree, ReductionTakesTheSmallestCountFirstInListOrder)
{
    struct Case {
        const char* what;
        int q4, q6; // pixels of (0,0,4) and (0,0,6)
        Colors expected;
    };
    // clang-format off
    const Case cases[] = {
        {"equal counts: Q, nearer the front, folds to (0,0,5)", 1, 1,
         {{0, 0, 0}, {0, 0, 2}, {0, 0, 128}, {0, 128, 0}, {128, 0, 0}, {128, 0, 128},
          {128, 128, 0}, {0, 0, 5}}},
        {"Q heavier: P folds to (0,0,1)", 2, 1,
         {{0, 0, 6}, {0, 0, 128}, {0, 128, 0}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0},
          {0, 0, 1}, {0, 0, 4}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorOctree octree(8);
        feed(octree, {{{0, 0, 0}, 1},
                      {{0, 0, 2}, 1},
                      {{0, 0, 4}, c.q4},
                      {{0, 0, 6}, c.q6},
                      {{128, 0, 0}, 1},
                      {{0, 128, 0}, 1},
                      {{0, 0, 128}, 1},
                      {{128, 128, 0}, 1},
                      {{128, 0, 128}, 1}});
        EXPECT_EQ(octree.leafCount(), 8);
        EXPECT_EQ(octree.depthLimit(), 7); // reduced at level 6 < 7
        EXPECT_EQ(octree.colors(), c.expected) << text(octree.colors());
    }
}

// Pictures of many kinds, pixel by pixel against the plain octree: uniform
// noise (early, shallow reductions), a few tight clusters (deep trees and
// reductions near the bottom), and smooth ramps (long runs of neighbours).
TEST(ColorOctree, AgreesWithThePlainOctree)
{
    std::mt19937 rng(11);
    auto noise = [&](int) { return Rgb{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())}; };
    const Rgb bases[] = {{12, 200, 31}, {240, 17, 99}, {128, 128, 128}, {3, 3, 250}, {77, 160, 5}};
    auto clusters = [&](int) {
        const Rgb& b = bases[rng() % 5];
        const int spread = 1 << (rng() % 5);
        auto jitter = [&](int v) { return uint8_t(std::clamp(v + int(rng() % spread), 0, 255)); };
        return Rgb{jitter(b.red), jitter(b.green), jitter(b.blue)};
    };
    auto ramp = [&](int i) {
        return Rgb{uint8_t(i / 97), uint8_t((i / 13) * 7), uint8_t(255 - (i / 251) % 256)};
    };
    const std::pair<const char*, std::function<Rgb(int)>> pictures[] = {
        {"noise", noise}, {"clusters", clusters}, {"ramp", ramp}};
    for (const auto& [name, pixel] : pictures)
        for (int wanted : {2, 3, 8, 9, 16, 32, 100, 256}) {
            SCOPED_TRACE(std::string(name) + ", wanted " + std::to_string(wanted));
            // One octree fed pixel by pixel, one by rows of 37 (which sums
            // runs of pixels that end in the same node).
            ColorOctree byPixel(wanted), byRow(wanted);
            PlainOctree plain(wanted);
            std::vector<uint8_t> row;
            for (int i = 1; i <= 60000; ++i) {
                const Rgb c = pixel(i);
                byPixel.addPixel(c.blue, c.green, c.red);
                plain.add(c);
                row.insert(row.end(), {c.blue, c.green, c.red});
                if (i % 37 == 0) {
                    byRow.addRow(row.data(), 37);
                    row.clear();
                }
                if (i % (37 * 211) == 0) {
                    ASSERT_EQ(byPixel.colors(), plain.colors()) << "pixel " << i;
                    ASSERT_EQ(byRow.colors(), plain.colors()) << "pixel " << i;
                }
            }
            byRow.addRow(row.data(), int(row.size() / 3));
            for (const ColorOctree* octree : {&byPixel, &byRow}) {
                EXPECT_EQ(octree->colors(), plain.colors());
                EXPECT_EQ(octree->leafCount(), plain.leaves());
                EXPECT_EQ(octree->depthLimit(), plain.depth());
            }
        }
}

// 20 million white pixels: every node on the path sums 5.1e9 per channel,
// past what 32 bits hold.
TEST(ColorOctree, SumsOfABigBrightPictureDoNotOverflow)
{
    WA white = WA::create(WA_TRUECOLOR, 20000, 1000);
    ASSERT_FALSE(white.isNull());
    std::fill(white.bitsWrite(), white.bitsWrite() + white.byteCount(), uint8_t(255));
    EXPECT_EQ(dominantColors(2, white, 100), (Colors{{255, 255, 255}}));
}

// ---------------------------------------------------------------------------
// Picture colours

// Four distinct colours (after correction) fit both the leaf limit and the
// wanted number, so they come back exactly, least populous first.
TEST(ColorChoice, FewPictureColorsComeBackCorrected)
{
    const WA pic = pictureOfCounts(
        {{{200, 100, 50}, 3}, {{255, 0, 0}, 1}, {{128, 128, 128}, 4}, {{0, 0, 255}, 2}});
    EXPECT_EQ(dominantColors(4, pic, 100),
              (Colors{{254, 0, 0}, {0, 0, 254}, {200, 100, 49}, {128, 128, 128}}));
    EXPECT_EQ(dominantColors(4, pic, 50),
              (Colors{{126, 0, 0}, {0, 0, 126}, {99, 49, 24}, {64, 64, 64}}));
    EXPECT_TRUE(dominantColors(4, WA(), 100).empty());
    EXPECT_THROW(dominantColors(1, pic, 100), TooFewColorsError);
}

TEST(ColorChoice, PalettePicturesGoThroughTheirColors)
{
    const Rgb colors[] = {{200, 100, 50}, {255, 0, 0}, {128, 128, 128}, {0, 0, 255}};
    PALETTEENTRY palette[256] = {};
    for (int i = 0; i < 4; ++i)
        palette[i] = {colors[i].red, colors[i].green, colors[i].blue, 0};
    WA pic = WA::create(WA_PAL256, 10, 1, palette);
    const uint8_t positions[10] = {0, 0, 0, 1, 2, 2, 2, 2, 3, 3};
    std::copy(std::begin(positions), std::end(positions), pic.rowWrite(0));
    EXPECT_EQ(dominantColors(4, pic, 100),
              (Colors{{254, 0, 0}, {0, 0, 254}, {200, 100, 49}, {128, 128, 128}}));
}

// The picture is fed bottom row first. The same rows stacked the other way
// up reach the ninth leaf with P, not Q, at the front of the level-6 list
// (see ReductionTakesTheSmallestCountFirstInListOrder), so the two orders
// give different colours.
TEST(ColorChoice, PictureRowsGoBottomRowFirst)
{
    // All fixed points of the correction at 100 % (even pure channels).
    const std::vector<Colors> bottomUp = {
        {{0, 0, 0}, {0, 0, 2}},         // row 0, the bottom row
        {{0, 0, 4}, {0, 0, 6}},         //
        {{128, 0, 0}, {0, 128, 0}},     //
        {{0, 0, 128}, {128, 128, 0}},   //
        {{128, 0, 128}, {128, 0, 128}}, // the top row
    };
    const std::vector<Colors> topDown(bottomUp.rbegin(), bottomUp.rend());
    const Colors foldsQ = {{0, 0, 0},   {0, 0, 2},     {0, 0, 128}, {0, 128, 0},
                           {128, 0, 0}, {128, 128, 0}, {0, 0, 5},   {128, 0, 128}};
    const Colors foldsP = {{0, 0, 4},   {0, 0, 6},     {0, 0, 128}, {0, 128, 0},
                           {128, 0, 0}, {128, 128, 0}, {0, 0, 1},   {128, 0, 128}};
    EXPECT_EQ(dominantColors(8, pictureFromRows(bottomUp), 100), foldsQ);
    EXPECT_EQ(dominantColors(8, pictureFromRows(topDown), 100), foldsP);
}

// ---------------------------------------------------------------------------
// Matching to the brand

TEST_F(ColorChoiceTest, MatchToBrandCases)
{
    struct Case {
        const char* what;
        Colors colors; // as the quantiser gives them
        Names expected;
    };
    const Case cases[] = {
        {"sorted darkest first",
         {{255, 255, 255}, {0, 0, 0}, {190, 0, 5}},
         {"Black", "Red", "White"}},
        {"two colours nearest the same paint give one",
         {{190, 10, 0}, {210, 0, 5}, {250, 250, 250}},
         {"Red", "White"}},
        {"equal distances go to the first paint", {{0, 0, 64}, {200, 0, 0}}, {"Black", "Red"}},
        {"equal brightness keeps the given order", {{0, 160, 0}, {0, 0, 160}}, {"Leaf", "Navy"}},
        {"equal brightness keeps the given order (swapped)",
         {{0, 0, 160}, {0, 160, 0}},
         {"Navy", "Leaf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTesselParams p = params(kMixed);
        EXPECT_TRUE(MatchToBrand(p, c.colors));
        expectPalette(p, c.expected);
        EXPECT_EQ(p.colors()[0].brand, "Test Paints");
        EXPECT_EQ(p.colors()[0].brandSource, p.brandFile());
    }
}

// A mid blue is nearer a dark navy by RGB sums but looks closer to a
// greyish blue: the perceptual match takes the one that looks closer.
TEST_F(ColorChoiceTest, PerceptualMatchTakesThePaintThatLooksClosest)
{
    const std::vector<Paint> paints = {{"Navy", {0, 0, 60}},
                                       {"Slate", {60, 60, 200}}};
    CTesselParams byRgb = params(paints);
    EXPECT_TRUE(MatchToBrand(byRgb, {{0, 0, 160}}));
    EXPECT_EQ(names(byRgb), Names{"Navy"});
    CTesselParams byLook = params(paints);
    EXPECT_TRUE(MatchToBrand(byLook, {{0, 0, 160}}, true));
    EXPECT_EQ(names(byLook), Names{"Slate"});
}

TEST_F(ColorChoiceTest, ABrandWithFewerPaintsUsesOnlyTheDarkestColors)
{
    CTesselParams p = params({{"Dark", {10, 10, 10}}, {"Light", {240, 240, 240}}});
    // Darkest two are (20,20,20) and (30,30,30), both nearest "Dark"; the light
    // colours that would give "Light" are never looked at.
    EXPECT_TRUE(MatchToBrand(p, {{250, 250, 250}, {20, 20, 20}, {200, 200, 200}, {30, 30, 30}}));
    EXPECT_EQ(names(p), Names{"Dark"});
}

TEST_F(ColorChoiceTest, NoColorsOrNoPaintsLeaveNoUsablePalette)
{
    CTesselParams p = params(kMixed);
    p.setPaletteFixed(true);
    EXPECT_FALSE(MatchToBrand(p, {}));
    EXPECT_FALSE(p.paletteFixed());
    EXPECT_EQ(p.colorCount(), 0);

    // A brand file that yields no paint is not a brand file: refused, and
    // the record stays as it was.
    CTesselParams empty = params({});
    empty.setPaletteFixed(true);
    const int count = empty.colorCount();
    EXPECT_THROW(empty.ChooseColorsForPicture(4, pictureOfCounts({{{1, 2, 3}, 5}}), 100),
                 BrandFileError);
    EXPECT_THROW(empty.ChooseColorsForBrand(4), BrandFileError);
    EXPECT_TRUE(empty.paletteFixed());
    EXPECT_EQ(empty.colorCount(), count);
}

// Red (254,0,0) x 2, black and white once each; wanted 2 keeps white and red
// (black loses the tie of count 1 by tree order). Red is nearest to "Red" and
// "Red Twin" alike; the first wins.
TEST_F(ColorChoiceTest, ChooseColorsForPictureEndToEnd)
{
    CTesselParams p = params(kMixed);
    const WA pic =
        pictureOfCounts({{{255, 0, 0}, 1}, {{0, 0, 0}, 1}, {{255, 255, 255}, 1}, {{255, 0, 0}, 1}});
    EXPECT_TRUE(p.ChooseColorsForPicture(2, pic, 100));
    expectPalette(p, {"Red", "White"});
}

TEST_F(ColorChoiceTest, FailuresLeaveTheRecordAsItWas)
{
    CTesselParams p = params(kMixed);
    const CTesselParams before(p);
    const WA pic = pictureOfCounts({{{255, 0, 0}, 3}});
    EXPECT_THROW(p.ChooseColorsForPicture(1, pic, 100), TooFewColorsError);
    EXPECT_TRUE(p == before);

    p.setBrandFile(dir.file("missing.dat"));
    const CTesselParams pointingNowhere(p);
    EXPECT_THROW(p.ChooseColorsForPicture(4, pic, 100), BrandFileError);
    EXPECT_THROW(p.ChooseColorsForBrand(4), BrandFileError);
    EXPECT_TRUE(p == pointingNowhere);
    EXPECT_FALSE(p.paletteFixed());
}

// The builders keep the current colour on the same paint (by brand position)
// wherever it lands in the new palette.
TEST_F(ColorChoiceTest, ReanchoringThroughMatchToBrand)
{
    struct Case {
        int curColor, curBrandColor;
        int expectColor, expectBrandColor;
    };
    // The palette becomes Red (brand position 2), White (5).
    const Case cases[] = {
        {0, 5, 1, 5},  // White moved to palette position 1
        {1, 3, 0, 2},  // Red Twin is not in the palette: position 0, Red
        {1, -1, 1, 5}, // no paint was current: position kept, its paint taken
        {7, -1, 0, 2}, // out of range: position 0
    };
    for (const Case& c : cases) {
        CTesselParams p = params(kMixed);
        p.setCurColor(c.curColor);
        p.setCurBrandColor(c.curBrandColor);
        MatchToBrand(p, {{255, 255, 255}, {200, 0, 0}});
        EXPECT_EQ(p.curColor(), c.expectColor) << c.curColor << "/" << c.curBrandColor;
        EXPECT_EQ(p.curBrandColor(), c.expectBrandColor) << c.curColor << "/" << c.curBrandColor;
    }
}

// ---------------------------------------------------------------------------
// Brand alone

TEST(ColorChoice, PaintHueOfTheWheelAndGreys)
{
    struct Case {
        Rgb color;
        PaintHue hsv;
    };
    const Case cases[] = {
        {{255, 0, 0}, {0, 255, 256}},
        {{255, 255, 0}, {256, 255, 256}},
        {{0, 255, 0}, {512, 255, 256}},
        {{0, 255, 255}, {768, 255, 256}},
        {{0, 0, 255}, {1024, 255, 256}},
        {{255, 0, 255}, {1280, 255, 256}},
        {{128, 128, 128}, {0, 128, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255}, {0, 255, 0}},
        // d = 150: saturation 150 x 256 / 200 = 192; green 100 x 256 / 150 =
        // 170 (truncated), blue 256: hue 256 - 170.
        {{200, 100, 50}, {86, 200, 192}},
        // Orange: 256 - 127 x 256 / 255 (127); violet 1024 + 256 - 127.
        {{255, 128, 0}, {129, 255, 256}},
        {{128, 0, 255}, {1153, 255, 256}},
        // Red with a touch of blue: blue 254 x 256 / 255 = 254, green 256,
        // hue -2 wraps to 1534.
        {{255, 0, 1}, {1534, 255, 256}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paintHue(c.color), c.hsv) << text(c.color);
}

TEST_F(ColorChoiceTest, BrandHueBands)
{
    struct Case {
        const char* what;
        std::vector<Paint> paints;
        int wanted;
        Names expected;
    };
    const Case cases[] = {
        // Sorted: Red 0, Orange 129, Blue 1024, Violet 1153, Magenta 1280.
        // Limits 512, 1024, 1536.
        {"three bands", kWheel, 3, {"Orange", "Blue", "Magenta"}},
        // Limits 384, 768, 1152, 1536: band 1 holds no paint and takes Blue
        // (1024) all the same; band 2 takes Violet, 1 past its limit.
        {"a band without a paint of its hue takes the next",
         kWheel,
         4,
         {"Orange", "Blue", "Violet", "Magenta"}},
        // Limits 512, 1024, 1536: Green (512) and Blue (1024) lie on the
        // limits of the first two bands and belong to them.
        {"a hue on a band's limit belongs to that band",
         {{"Red", {255, 0, 0}},
          {"Green", {0, 255, 0}},
          {"Blue", {0, 0, 255}},
          {"Magenta", {255, 0, 255}}},
         3,
         {"Green", "Blue", "Magenta"}},
        // All hues within the first band's limit (768): it takes them all and
        // keeps the last; nothing is left for the second band.
        {"clustered hues give fewer colours",
         {{"Red", {255, 0, 0}},
          {"Red 20", {255, 20, 0}},
          {"Red 40", {255, 40, 0}},
          {"Dark Red", {200, 0, 0}},
          {"Red 60", {255, 60, 0}}},
         2,
         {"Red 60"}},
        {"as many paints as wanted: all, brand order",
         kWheel,
         5,
         {"Blue", "Red", "Orange", "Magenta", "Violet"}},
        {"fewer paints than wanted: all, brand order",
         kWheel,
         9,
         {"Blue", "Red", "Orange", "Magenta", "Violet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTesselParams p = params(c.paints);
        EXPECT_TRUE(p.ChooseColorsForBrand(c.wanted));
        expectPalette(p, c.expected);
    }
}

// Paints of equal hue have no order among themselves: the band's paint is one
// of them.
TEST_F(ColorChoiceTest, BrandBandOfEqualHues)
{
    CTesselParams p =
        params({{"Red", {255, 0, 0}}, {"Dark Red", {128, 0, 0}}, {"Blue", {0, 0, 255}}});
    EXPECT_TRUE(p.ChooseColorsForBrand(2)); // limits 768, 1536
    ASSERT_EQ(p.colorCount(), 2);
    EXPECT_TRUE(p.colors()[0].name == "Red" || p.colors()[0].name == "Dark Red");
    EXPECT_EQ(p.colors()[1].name, "Blue");
}

TEST_F(ColorChoiceTest, ReanchoringThroughChooseColorsForBrand)
{
    // Three bands of the wheel: Orange (brand position 2), Blue (0), Magenta (3).
    struct Case {
        int curColor, curBrandColor;
        int expectColor, expectBrandColor;
    };
    const Case cases[] = {
        {0, 3, 2, 3},  // Magenta is palette position 2
        {2, 4, 0, 2},  // Violet was not chosen: position 0, Orange
        {1, -1, 1, 0}, // position 1 kept; it holds Blue
    };
    for (const Case& c : cases) {
        CTesselParams p = params(kWheel);
        p.setCurColor(c.curColor);
        p.setCurBrandColor(c.curBrandColor);
        p.ChooseColorsForBrand(3);
        EXPECT_EQ(p.curColor(), c.expectColor) << c.curColor << "/" << c.curBrandColor;
        EXPECT_EQ(p.curBrandColor(), c.expectBrandColor) << c.curColor << "/" << c.curBrandColor;
    }
}
