#include "pattern/color_quantizer.h"
#include "pattern/nearest_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace pigmenta;

namespace {

int distance2(const Rgb& a, const Rgb& b)
{
    const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

// The rule written the plain way: smallest squared distance, first entry on ties.
int bruteNearest(const std::vector<Rgb>& palette, const Rgb& c)
{
    int best = 0;
    for (int i = 1; i < int(palette.size()); ++i)
        if (distance2(palette[size_t(i)], c) < distance2(palette[size_t(best)], c)) best = i;
    return best;
}

std::vector<Rgb> randomPalette(std::mt19937& rng, int n, int spread)
{
    std::vector<Rgb> p;
    for (int i = 0; i < n; ++i)
        p.push_back(Rgb{uint8_t(rng() % spread), uint8_t(rng() % spread), uint8_t(rng() % spread)});
    return p;
}

// Rows of 3-byte pixels in blue, green, red order.
void addPixels(ColorQuantizer& q, const std::vector<Rgb>& pixels)
{
    std::vector<uint8_t> row;
    for (const Rgb& c : pixels) {
        row.push_back(c.blue);
        row.push_back(c.green);
        row.push_back(c.red);
    }
    q.addRow(row.data(), int(pixels.size()));
}

} // namespace

TEST(NearestColor, AgreesWithThePlainSearch)
{
    std::mt19937 rng(5);
    // Narrow spreads make many exact ties and duplicate entries; sizes on both
    // sides of the threshold for cells.
    for (int n : {1, 2, 5, NearestColor::kCellsFrom, 33, 256})
        for (int spread : {4, 40, 256}) {
            const std::vector<Rgb> palette = randomPalette(rng, n, spread);
            NearestColor nearest(palette);
            for (int k = 0; k < 4000; ++k) {
                const Rgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
                const int want = bruteNearest(palette, c);
                ASSERT_EQ(nearest.search(c.red, c.green, c.blue), want)
                    << n << " entries, spread " << spread;
                ASSERT_EQ(nearest.find(c.red, c.green, c.blue), want)
                    << n << " entries, spread " << spread;
            }
        }
}

TEST(NearestColor, MemoSlotsSharedByManyColoursKeepAnswersRight)
{
    // Far more colours than memo slots, asked twice: every slot is overwritten
    // many times and must never answer for another colour.
    std::mt19937 rng(17);
    const std::vector<Rgb> palette = randomPalette(rng, 40, 256);
    NearestColor nearest(palette);
    std::vector<Rgb> colors;
    for (int k = 0; k < 600000; ++k)
        colors.push_back(Rgb{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    for (int pass = 0; pass < 2; ++pass)
        for (const Rgb& c : colors)
            ASSERT_EQ(nearest.find(c.red, c.green, c.blue), nearest.search(c.red, c.green, c.blue))
                << "pass " << pass;
}

TEST(NearestColor, FirstEntryWinsTies)
{
    // (5,0,0) lies 5 from both (10,0,0) and (0,0,0), (15,0,0) from (10,0,0)
    // and (20,0,0); the duplicate (10,0,0) at 3 never wins. Enough far
    // entries that find() goes through its cells.
    NearestColor nearest({{10, 0, 0}, {0, 0, 0}, {20, 0, 0}, {10, 0, 0}, {255, 255, 255},
                          {200, 200, 200}, {255, 0, 255}, {0, 255, 255}});
    ASSERT_GE(nearest.size(), NearestColor::kCellsFrom);
    const std::vector<std::pair<Rgb, int>> cases = {
        {{5, 0, 0}, 0}, {{15, 0, 0}, 0}, {{10, 0, 0}, 0}, {{0, 0, 1}, 1}, {{16, 0, 0}, 2}};
    for (const auto& [c, want] : cases) {
        EXPECT_EQ(nearest.search(c.red, c.green, c.blue), want) << int(c.red);
        EXPECT_EQ(nearest.find(c.red, c.green, c.blue), want) << int(c.red);
    }
}

TEST(ColorQuantizer, FewColoursComeBackExactly)
{
    std::vector<Rgb> colors = {{0, 0, 0}, {255, 255, 255}, {12, 200, 77}, {250, 8, 130}};
    ColorQuantizer q;
    for (int rep = 0; rep < 3; ++rep)
        addPixels(q, colors);
    std::vector<Rgb> got = q.palette(16);
    const auto byValue = [](const Rgb& a, const Rgb& b) {
        return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
    };
    std::sort(got.begin(), got.end(), byValue);
    std::sort(colors.begin(), colors.end(), byValue);
    EXPECT_EQ(got, colors);
    EXPECT_TRUE(ColorQuantizer().palette(16).empty());
}

TEST(ColorQuantizer, FindsTheCentresOfSeparateClusters)
{
    // 24 tight clusters of different sizes; asked for 24 colours, each
    // cluster must get one within a few units of its mean.
    std::mt19937 rng(9);
    const int k = 24;
    std::vector<Rgb> centres;
    for (int i = 0; i < k; ++i)
        centres.push_back(Rgb{uint8_t(20 + (i % 4) * 70), uint8_t(20 + ((i / 4) % 3) * 100),
                              uint8_t(30 + (i / 12) * 180)});
    ColorQuantizer q;
    for (int i = 0; i < k; ++i) {
        std::vector<Rgb> pixels;
        const int size = 200 + 150 * i; // unequal weights
        for (int n = 0; n < size; ++n) {
            const auto jitter = [&rng](uint8_t v) { return uint8_t(v + int(rng() % 7) - 3); };
            pixels.push_back(Rgb{jitter(centres[size_t(i)].red), jitter(centres[size_t(i)].green),
                                 jitter(centres[size_t(i)].blue)});
        }
        addPixels(q, pixels);
    }
    const std::vector<Rgb> palette = q.palette(k);
    ASSERT_EQ(int(palette.size()), k);
    for (const Rgb& c : centres) {
        int best = 1 << 30;
        for (const Rgb& p : palette)
            best = std::min(best, distance2(p, c));
        EXPECT_LE(best, 3 * 2 * 2) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    }
}

TEST(ColorQuantizer, GreyRampErrorStaysSmall)
{
    // 256 equally common greys in 16 colours: the best palette is off by at
    // most 8 per channel; allow a little slack for the bin grid.
    ColorQuantizer q;
    std::vector<Rgb> ramp;
    for (int v = 0; v < 256; ++v)
        ramp.push_back(Rgb{uint8_t(v), uint8_t(v), uint8_t(v)});
    addPixels(q, ramp);
    const std::vector<Rgb> palette = q.palette(16);
    ASSERT_EQ(palette.size(), 16u);
    NearestColor nearest(palette);
    for (const Rgb& c : ramp) {
        const Rgb& p = nearest.color(nearest.find(c.red, c.green, c.blue));
        EXPECT_LE(std::abs(int(p.red) - int(c.red)), 12) << int(c.red);
    }
}
