/*
 * Checks the standard image tools registered on a ToolSite against brute-force reference versions
 * written here, or against simple expected properties. The helpers build seeded random or uniform
 * images, read and write stored channel bytes, and evaluate filter windows with edge pixels
 * repeated. Each test uses the Tools fixture: SetUp registers the tools, and then inPlace or toNew
 * runs one tool through the site and expects status 1. The reference filters share forWindow, so
 * their window placement, with rows counting upwards, must match the tools' placement for the
 * tests to pass exactly.
 */
#include "pattern/imaging/fragment.h"
#include "pattern/imaging/tool_host.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/tool_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace pigmenta;

namespace {

// True colour stores 3 bytes per pixel and every other type is treated as 1 byte, so px and setPx
// only address pixels correctly for grey, 256-entry palette and true colour images, which are the
// only types these tests pass them.
int channelsOf(const WA& img)
{
    return img.type() == WA_TRUECOLOR ? 3 : 1;
}

// Channel c of pixel (x, y) as stored (true colour: 0 blue, 1 green, 2 red).
int px(const WA& img, int x, int y, int c = 0)
{
    // A pixel's bytes start at x * channels in its row, and c picks the byte within it.
    return img.row(y)[x * channelsOf(img) + c];
}

void setPx(WA& img, int x, int y, int c, int v)
{
    // rowWrite is the writing accessor, so a copy that shares pixels detaches here, as the WA copy
    // tests show.
    img.rowWrite(y)[x * channelsOf(img) + c] = uint8_t(v);
}

// Random pixels: 8-bit values below `values`, or any colour.
WA randomImage(uint32_t type, int w, int h, int values, unsigned seed)
{
    // Values must be at least 1: values 5 gives bytes 0..4. A fixed seed makes every run produce
    // the same image.
    WA img = WA::create(type, w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channelsOf(img); ++c)
                setPx(img, x, y, c, int(rng() % unsigned(values)));
    return img;
}

// For single-channel types only r is stored as the level, so uniformImage(WA_GREY, ..., 3, 0, 0)
// fills with level 3.
WA uniformImage(uint32_t type, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    WA img = WA::create(type, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, r, g, b);
    return img;
}

// The image with each pixel replaced by f(x, y, channel).
WA mapped(const WA& img, const std::function<int(int, int, int)>& f)
{
    // The palette is copied so that a mapped palette image keeps the colours of its source.
    WA out = WA::create(img.type(), img.width(), img.height(), img.palette().data());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            for (int c = 0; c < channelsOf(img); ++c)
                setPx(out, x, y, c, f(x, y, c));
    return out;
}

// Pixel (x, y) with coordinates clamped to the image (edge pixels repeat).
int clampedPx(const WA& img, int x, int y, int c)
{
    // For example, (-2, 5) in a 10 x 4 image reads (0, 3).
    return px(img, std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1), c);
}

// Largest channel difference between two images of one size.
int maxDifference(const WA& a, const WA& b)
{
    // Iterates over the size of a, so b must be at least as large; 0 means identical pixels.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < channelsOf(a); ++c)
                worst = std::max(worst, std::abs(px(a, x, y, c) - px(b, x, y, c)));
    return worst;
}

std::string window(int kw, int kh)
{
    // The two extra zeros fill the last two integers that kWindowFormat expects.
    return std::to_string(kw) + "," + std::to_string(kh) + ",0,0";
}
const char* const kWindowFormat = "%d,%d,%d,%d";

// Window of a kw x kh filter around (x, y): columns x - kw/2 .. x + (kw-1)/2;
// as seen, kh/2 rows above and (kh-1)/2 below (rows count upwards).
template <class F> void forWindow(int x, int y, int kw, int kh, F f)
{
    // For kw = kh = 4, dx runs from -2 to 1 and dy from -1 to 2. With rows counting upwards, dy =
    // 2 is two rows above as seen.
    for (int dy = -(kh - 1) / 2; dy <= kh / 2; ++dy)
        for (int dx = -kw / 2; dx <= (kw - 1) / 2; ++dx)
            f(x + dx, y + dy);
}

// Filters each channel on its own, so a true colour result may combine channels from different
// pixels.
WA referenceMedian(const WA& img, int kw, int kh)
{
    return mapped(img, [&](int x, int y, int c) {
        std::vector<int> v;
        forWindow(x, y, kw, kh, [&](int wx, int wy) { v.push_back(clampedPx(img, wx, wy, c)); });
        std::sort(v.begin(), v.end());
        // For an even window such as 4 x 4, the 16 sorted values give index 7, the lower of the
        // two middle values.
        return v[(v.size() - 1) / 2]; // the lower median
    });
}

double windowMean(const WA& img, int x, int y, int c, int kw, int kh)
{
    double sum = 0;
    forWindow(x, y, kw, kh, [&](int wx, int wy) { sum += clampedPx(img, wx, wy, c); });
    // Clamped edge pixels count once for every time they repeat, so the divisor is always kw * kh.
    return sum / (kw * kh);
}

// Kuwahara by its definition: the mean of the first of the quadrants
// (upper-left, upper-right, lower-left, lower-right as seen) whose summed
// channel variance is least.
WA referenceKuwahara(const WA& img, int kw, int kh)
{
    // Each quadrant is qx by qy and includes the centre row and column. Both kw = 4 and kw = 5
    // give qx = 3, and n is the number of samples per channel in one quadrant.
    const int qx = kw / 2 + 1, qy = kh / 2 + 1, n = qx * qy, ch = channelsOf(img);
    WA out = WA::create(img.type(), img.width(), img.height(), img.palette().data());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Left quadrants end at x and right quadrants start at x, so neighbouring quadrants
            // overlap along the centre column.
            const int x0s[4] = {x - qx + 1, x, x - qx + 1, x};
            const int y0s[4] = {y, y, y - qy + 1, y - qy + 1}; // upper quadrants reach upwards
            long long bestSpread = -1;
            std::vector<long long> bestSum;
            for (int q = 0; q < 4; ++q) {
                std::vector<long long> sum(size_t(ch), 0);
                long long squares = 0;
                for (int j = 0; j < qy; ++j)
                    for (int i = 0; i < qx; ++i)
                        for (int c = 0; c < ch; ++c) {
                            const int v = clampedPx(img, x0s[q] + i, y0s[q] + j, c);
                            sum[size_t(c)] += v;
                            squares += v * v;
                        }
                // spread equals n squared times the variance summed over channels. It is kept in
                // integers so that ties compare exactly. For example, grey values 1, 1, 3, 3 with
                // n = 4 give 4 * 20 - 8 * 8 = 16, which is 16 times the variance of 1.
                long long spread = n * squares;
                for (long long s : sum)
                    spread -= s * s;
                // The strict comparison keeps the earliest quadrant on a tie, in the order
                // upper-left, upper-right, lower-left, lower-right.
                if (bestSpread < 0 || spread < bestSpread) {
                    bestSpread = spread;
                    bestSum = sum;
                }
            }
            for (int c = 0; c < ch; ++c)
                setPx(out, x, y, c, int((bestSum[size_t(c)] + n / 2) / n));
        }
    return out;
}

// A test image paired with a label that appears in failure messages.
struct Sample {
    const char* what;
    WA image;
};

class Tools : public ::testing::Test {
protected:
    // Runs before every test, so each test starts with a fresh site that has all the standard
    // tools registered.
    void SetUp() override { registerStandardTools(site); }

    // img is taken by value, so the caller's image keeps its pixels and can serve as the input for
    // further runs. Without a fragment the whole image is filtered. On failure the message
    // includes the site's last tool status.
    WA inPlace(const char* tool, WA img, const std::string& values, Fragment* fragment = nullptr)
    {
        EXPECT_EQ(RunToolInPlace(site, tool, img, values, kWindowFormat, fragment), 1)
            << tool << " " << values << ": status " << site.lastToolStatus();
        return img;
    }
    // out starts as a default WA, which the refusal test shows is null.
    WA toNew(const char* tool, const WA& img, const std::string& values, const char* format)
    {
        WA out;
        EXPECT_EQ(RunToolToNewImage(site, tool, img, out, values, format), 1)
            << tool << " " << values << ": status " << site.lastToolStatus();
        return out;
    }

    // Every sample through every window must equal the reference exactly.
    template <size_t N>
    void expectEqualsReference(const char* tool, const Sample (&samples)[N],
                               std::initializer_list<std::pair<int, int>> windows,
                               WA (*reference)(const WA&, int, int))
    {
        // Every sample is run through every window, and any channel that differs by even one level
        // fails the test.
        for (const Sample& s : samples)
            for (auto [kw, kh] : windows)
                EXPECT_EQ(maxDifference(inPlace(tool, s.image, window(kw, kh)),
                                        reference(s.image, kw, kh)),
                          0)
                    << s.what << " window " << kw << "x" << kh;
    }

    ToolSite site;
};

// --- median_filt -----------------------------------------------------------------------

TEST_F(Tools, MedianEqualsBruteForceForOddEvenAndOblongWindows)
{
    // The samples mix few-valued index maps, full-range palette and true colour images, and tall
    // narrow images whose height far exceeds the larger windows.
    const Sample samples[] = {
        {"index map of 5 positions", randomImage(WA_GREY, 23, 17, 5, 1)},
        {"index map of 32 positions", randomImage(WA_GREY, 19, 14, 32, 2)},
        {"palette image, 256 values", randomImage(WA_PAL256, 21, 11, 256, 3)},
        {"true colour", randomImage(WA_TRUECOLOR, 17, 13, 256, 4)},
        {"tall index map (several bands)", randomImage(WA_GREY, 7, 230, 7, 5)},
        {"tall grey picture (several bands)", randomImage(WA_GREY, 5, 200, 256, 6)},
    };
    // The windows cover 1 x 1, even squares, odd squares, oblong shapes and 15 x 15. A width or
    // height of 16 is refused, as the refusal test shows.
    expectEqualsReference("median_filt", samples,
                          {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 3}, {2, 7}, {8, 8}, {15, 15}},
                          referenceMedian);
}

TEST_F(Tools, MedianRemovesSpotsFromAnIndexMap)
{
    // A field of position 3 with single-pixel spots of 7: a 3 x 3 median takes them all.
    WA img = uniformImage(WA_GREY, 30, 20, 3, 0, 0);
    // The spots sit in columns 2, 4, ... 24. Spots in neighbouring columns differ by 7 or 11 rows,
    // so no 3 x 3 window holds more than one 7 among its nine values, and the median is always 3.
    for (int i = 0; i < 12; ++i)
        img.SetPixel(2 + 2 * i, 1 + (i * 7) % 18, 7);
    const WA got = inPlace("median_filt", img, window(3, 3));
    EXPECT_EQ(maxDifference(got, uniformImage(WA_GREY, 30, 20, 3, 0, 0)), 0);
}

// --- graham_filt -------------------------------------------------------------------------

TEST_F(Tools, GrahamEqualsKuwaharaByDefinition)
{
    // The grey palette image is accepted here, while the refusal test shows a palette with a
    // non-grey entry is refused with TOOL_WRONG_KIND.
    const Sample samples[] = {
        {"true colour", randomImage(WA_TRUECOLOR, 19, 13, 256, 11)},
        {"grey", randomImage(WA_GREY, 17, 11, 256, 12)},
        {"grey palette image", randomImage(WA_PAL256, 9, 9, 256, 13)},
        {"tall true colour (several bands)", randomImage(WA_TRUECOLOR, 6, 300, 256, 14)},
    };
    // The 64-wide window is refused, as the refusal test shows; 15 x 15 is the largest window
    // tried here.
    expectEqualsReference("graham_filt", samples, {{3, 3}, {4, 4}, {5, 9}, {15, 15}},
                          referenceKuwahara);
}

TEST_F(Tools, GrahamKeepsStraightBordersAndFlattensTexture)
{
    // Two areas of equal brightness but different colour, each with a fine
    // texture; their border runs down the picture at x = 17.
    std::mt19937 rng(5);
    WA img = WA::create(WA_TRUECOLOR, 40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // t runs from -4 to 4, giving the red level on the left and the green level on the
            // right a spread of 146..154.
            const int t = int(rng() % 9) - 4;
            if (x < 17)
                img.SetPixel(x, y, uint8_t(150 + t), 60, 60);
            else
                img.SetPixel(x, y, 60, uint8_t(150 + t), 60);
        }
    const WA got = inPlace("graham_filt", img, window(15, 15));
    // Standard deviation of the red channel over the left area.
    auto deviation = [](const WA& im) {
        double sum = 0, squares = 0, n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < 16; ++x, ++n)
                sum += px(im, x, y, 2), squares += px(im, x, y, 2) * px(im, x, y, 2);
        return std::sqrt(squares / n - (sum / n) * (sum / n));
    };
    for (int y = 0; y < 30; ++y) {
        // Column 16 is the last column on the left and column 17 the first on the right. A value
        // above 70 would mean colour had leaked across the border, since either side alone holds
        // 60 in that channel.
        EXPECT_LE(px(got, 16, y, 1), 70) << "left of the border, row " << y;  // green stays low
        EXPECT_LE(px(got, 17, y, 2), 70) << "right of the border, row " << y; // red stays low
    }
    // The texture of +-4 shrinks to less than half.
    EXPECT_LT(2 * deviation(got), deviation(img)) << deviation(got) << " " << deviation(img);

    // Flat areas on both sides of a straight border come out unchanged.
    for (bool vertical : {true, false}) {
        const WA step = mapped(WA::create(WA_TRUECOLOR, 40, 30), [&](int x, int y, int c) {
            // The horizontal split puts y < 11, the lower rows as seen, at 20 + c. At every pixel
            // one quadrant lies wholly on that pixel's own side, so its spread is 0 and its mean
            // equals the pixel, and the first such quadrant wins the tie.
            return (vertical ? x < 17 : y < 11) ? 20 + c : 200 - c;
        });
        EXPECT_EQ(maxDifference(inPlace("graham_filt", step, window(15, 15)), step), 0) << vertical;
    }
}

// --- smooth_simp and sharp_filt ------------------------------------------------------------

TEST_F(Tools, SmoothAndSharpenAgainstWindowMeans)
{
    const Sample samples[] = {
        {"true colour", randomImage(WA_TRUECOLOR, 15, 12, 256, 21)},
        {"grey", randomImage(WA_GREY, 13, 9, 256, 22)},
    };
    // Smoothing is expected to give the rounded window mean, and sharpening to give p + (p - mean)
    // clamped to 0..255. The tolerance of 1 allows for a different rounding. The 4 x 2 window
    // checks that even widths and heights are placed as forWindow places them.
    for (const Sample& s : samples)
        for (auto [kw, kh] : {std::pair{3, 3}, std::pair{4, 2}}) {
            const WA smooth = mapped(s.image, [&](int x, int y, int c) {
                return int(std::lround(windowMean(s.image, x, y, c, kw, kh)));
            });
            const WA sharp = mapped(s.image, [&](int x, int y, int c) {
                return std::clamp(int(std::lround(2 * px(s.image, x, y, c) -
                                                  windowMean(s.image, x, y, c, kw, kh))),
                                  0, 255);
            });
            EXPECT_LE(maxDifference(inPlace("smooth_simp", s.image, window(kw, kh)), smooth), 1)
                << s.what << kw;
            EXPECT_LE(maxDifference(inPlace("sharp_filt", s.image, window(kw, kh)), sharp), 1)
                << s.what << kw;
        }
}

// --- All in-place filters -------------------------------------------------------------------

TEST_F(Tools, InPlaceFiltersChangeOnlyTheFragmentAndReadAroundIt)
{
    // Every filter is checked with every fragment: an ellipse, a rectangle, and the same rectangle
    // inverted so that it selects everything outside it.
    const char* const tools[] = {"median_filt", "graham_filt", "smooth_simp", "sharp_filt"};
    const WA img = randomImage(WA_TRUECOLOR, 24, 18, 256, 31);
    FragmentPtr ellipse = CreateEllipticFrg(Rect{3, 2, 14, 11});
    FragmentPtr box = CreateRectFrg(Rect{5, 4, 10, 9});
    FragmentPtr hole = CreateRectFrg(Rect{5, 4, 10, 9});
    SetFrgInversion(hole.get(), true);
    for (const char* tool : tools)
        for (Fragment* frg : {ellipse.get(), box.get(), hole.get()}) {
            // Pixels inside the fragment must equal the whole-image result. This means the filter
            // read neighbours outside the fragment from the unchanged input. Pixels outside must
            // equal the input.
            const WA whole = inPlace(tool, img, window(5, 5));
            const WA part = inPlace(tool, img, window(5, 5), frg);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(px(part, x, y, c), px(frg->contains(x, y) ? whole : img, x, y, c))
                            << tool << " fragment type " << GetFragmentType(frg)
                            << (IsFrgInverted(frg) ? " inverted" : "") << " at " << x << "," << y;
        }
}

TEST_F(Tools, InPlaceToolsRefuseWhatTheyCannotDoAndLeaveTheImage)
{
    // Positions 0..3 with entry 1 set to red, so the palette is no longer a grey ramp.
    WA positions = randomImage(WA_PAL256, 8, 8, 4, 3);
    const PALETTEENTRY red{255, 0, 0, 0};
    positions.SetPaletteEntries(1, 1, &red);
    const WA grey = randomImage(WA_GREY, 8, 8, 4, 9);
    const struct {
        const char* tool;
        const WA* image;
        std::string values;
        int wantStatus;
    } cases[] = {
        {"median_filt", &grey, window(0, 3), TOOL_BAD_PARAMETER},
        {"median_filt", &grey, window(3, 16), TOOL_BAD_PARAMETER},
        {"median_filt", &grey, window(16, 16), TOOL_BAD_PARAMETER},
        {"median_filt", &grey, window(-1, 3), TOOL_BAD_PARAMETER},
        {"graham_filt", &grey, window(64, 3), TOOL_BAD_PARAMETER},
        // Palette positions are no levels to average.
        {"graham_filt", &positions, window(3, 3), TOOL_WRONG_KIND},
        {"smooth_simp", &positions, window(3, 3), TOOL_WRONG_KIND},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, compared afterwards with the case's own image.
        WA img = *c.image;
        // A refusal shows as a return of 0, with the reason read back from lastToolStatus.
        EXPECT_EQ(RunToolInPlace(site, c.tool, img, c.values, kWindowFormat), 0)
            << c.tool << " " << c.values;
        EXPECT_EQ(site.lastToolStatus(), c.wantStatus) << c.tool << " " << c.values;
        // A refused run must leave every pixel as it was.
        EXPECT_TRUE(img.samePixels(*c.image)) << c.tool << " " << c.values;
    }
}

TEST_F(Tools, ConstantImagesStayConstant)
{
    const WA colour = uniformImage(WA_TRUECOLOR, 31, 17, 200, 120, 40);
    const WA grey = uniformImage(WA_GREY, 12, 20, 77, 0, 0);
    // Window sizes 3, 4 and 15 cover an odd size, an even size and the largest accepted size.
    for (const char* tool : {"median_filt", "graham_filt", "smooth_simp", "sharp_filt"})
        for (const WA* img : {&colour, &grey})
            for (int k : {3, 4, 15})
                EXPECT_EQ(maxDifference(inPlace(tool, *img, window(k, k)), *img), 0)
                    << tool << " k " << k;
    // Resizing a uniform picture keeps it uniform, shrinking and growing.
    for (const char* size : {"{9,5},0,0,0", "{70,40},0,0,0", "{40,8},0,0,0"}) {
        const WA out = toNew("Change_Size", colour, size, "%p,%d,%d,%d");
        EXPECT_EQ(
            maxDifference(out, uniformImage(WA_TRUECOLOR, out.width(), out.height(), 200, 120, 40)),
            0)
            << size;
    }
}

// --- Change_Size ---------------------------------------------------------------------------

TEST_F(Tools, ChangeSizeAveragesWhenShrinking)
{
    const WA img = randomImage(WA_TRUECOLOR, 20, 12, 256, 41);
    // The value string sets a 10 x 6 size and then 300 and 200, which the test checks as the x and
    // y resolution.
    const WA out = toNew("Change_Size", img, "{10,6},0,300,200", "%p,%d,%d,%d");
    ASSERT_EQ(out.width(), 10);
    ASSERT_EQ(out.height(), 6);
    EXPECT_EQ(out.xDpi(), 300);
    EXPECT_EQ(out.yDpi(), 200);
    // Halving both sides makes each output pixel the rounded mean of one 2 x 2 block: a sum of 5
    // gives (5 + 2) / 4 = 1.
    const WA blocks = mapped(out, [&](int x, int y, int c) {
        const int sum = px(img, 2 * x, 2 * y, c) + px(img, 2 * x + 1, 2 * y, c) +
                        px(img, 2 * x, 2 * y + 1, c) + px(img, 2 * x + 1, 2 * y + 1, c);
        return (sum + 2) / 4;
    });
    EXPECT_LE(maxDifference(out, blocks), 1);
}

TEST_F(Tools, ChangeSizeKeepsTopAndBottomAndTheResolution)
{
    // Red above, blue below, as seen.
    WA img = mapped(WA::create(WA_TRUECOLOR, 16, 16), [](int, int y, int c) {
        // Rows 8..15, the upper half as seen, get red in byte 2, and the lower half gets blue in
        // byte 0.
        return y >= 8 ? (c == 2 ? 255 : 0) : (c == 0 ? 255 : 0);
    });
    // Two 16-bit values packed into one word; the result is compared only as a whole.
    img.setResolution((150u << 16) | 72u);
    for (const char* size : {"{4,4},0,0,0", "{50,60},0,0,0"}) {
        const WA out = toNew("Change_Size", img, size, "%p,%d,%d,%d");
        // Exactly 255 at the extreme rows means the top and bottom were not blended with the other
        // half, whether shrinking to 4 x 4 or growing to 50 x 60.
        EXPECT_EQ(px(out, 0, out.height() - 1, 2), 255) << size; // top row red
        EXPECT_EQ(px(out, 0, 0, 0), 255) << size;                // bottom row blue
        EXPECT_EQ(out.resolution(), img.resolution()) << size;
    }
}

TEST_F(Tools, ChangeSizeOfPalettePositionsAddsNoNewPositions)
{
    // Values 0 and 1 multiplied by 9 give positions 0 and 9, so a resize that averaged positions
    // would produce values such as 4 or 5 in between.
    WA img = randomImage(WA_PAL256, 30, 20, 2, 42);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            img.SetPixel(x, y, uint8_t(px(img, x, y) * 9)); // positions 0 and 9
    PALETTEENTRY green{0, 255, 0, 0};
    img.SetPaletteEntries(9, 1, &green);
    for (const char* size : {"{7,5},0,0,0", "{77,51},0,0,0"}) {
        const WA out = toNew("Change_Size", img, size, "%p,%d,%d,%d");
        // The palette must come through unchanged, and every output pixel must be one of the two
        // positions in use.
        EXPECT_EQ(out.palette(), img.palette());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_TRUE(px(out, x, y) == 0 || px(out, x, y) == 9) << size;
    }
}

TEST_F(Tools, ChangeSizeRefusesMissingOrEmptySizes)
{
    const WA img = randomImage(WA_GREY, 5, 5, 9, 43);
    // The cases are a zero width, a negative height, and a value with no braced size for %p. Each
    // must fail and leave out null.
    for (const char* values : {"{0,5},0,0,0", "{5,-1},0,0,0", "5,5,0,0"}) {
        WA out;
        EXPECT_EQ(RunToolToNewImage(site, "Change_Size", img, out, values, "%p,%d,%d,%d"), 0)
            << values;
        EXPECT_TRUE(out.isNull());
    }
}

// --- ImageRotate ---------------------------------------------------------------------------

// One quarter turn clockwise as seen: the top-left pixel goes to the top right.
WA quarterTurnByHand(const WA& img)
{
    // The output swaps width and height. Input (x, y) goes to (y, width - 1 - x). For a 7 x 4
    // input, the top-left pixel (0, 3) lands at (3, 6), which is the top right of the 4 x 7
    // output.
    WA out = WA::create(img.type(), img.height(), img.width(), img.palette().data());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            for (int c = 0; c < channelsOf(img); ++c)
                setPx(out, y, img.width() - 1 - x, c, px(img, x, y, c));
    return out;
}

TEST_F(Tools, RotateByQuarterTurnsMovesPixelsExactly)
{
    const WA img = randomImage(WA_TRUECOLOR, 7, 4, 256, 51);
    const struct {
        const char* angle;
        int quarters;
    } cases[] = {{"0", 0},     {"9000", 1},  {"18000", 2}, {"27000", 3},
                 {"36000", 0}, {"-9000", 3}, {"45000", 1}};
    for (const auto& c : cases) {
        WA want = img;
        for (int q = 0; q < c.quarters; ++q)
            want = quarterTurnByHand(want);
        // The braced triple after the angle is the fill colour, read through %c.
        const WA out = toNew("ImageRotate", img, std::string(c.angle) + ",{255,255,255}", "%d,%c");
        ASSERT_EQ(out.width(), want.width()) << c.angle;
        ASSERT_EQ(out.height(), want.height()) << c.angle;
        EXPECT_TRUE(out.samePixels(want)) << c.angle;
    }
}

TEST_F(Tools, RotateByOtherAnglesGrowsTheCanvasAndFillsCorners)
{
    const WA img = uniformImage(WA_TRUECOLOR, 40, 20, 10, 20, 30);
    const WA out = toNew("ImageRotate", img, "4500,{255,0,128}", "%d,%c");
    // 40 cos 45 + 20 sin 45 = 42.43
    EXPECT_EQ(out.width(), 43);
    EXPECT_EQ(out.height(), 43);
    uint8_t r, g, b;
    out.GetPixel(0, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 128}));
    out.GetPixel(21, 21, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
}

TEST_F(Tools, RotateTurnsClockwiseAsSeen)
{
    // A bright block in the upper-left quarter (rows count upwards).
    const WA img = mapped(WA::create(WA_GREY, 40, 40),
                          [](int x, int y, int) { return x < 15 && y >= 25 ? 255 : 0; });
    for (auto [angle, wantDx, wantDy] :
         {std::tuple{"3000", -4.6, 17.1}, std::tuple{"-3000", -17.1, 4.6}}) {
        const WA out = toNew("ImageRotate", img, std::string(angle) + ",{0,0,0}", "%d,%c");
        double sx = 0, sy = 0, sw = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // Each pixel is weighted by its grey level, so the black fill adds nothing to the
                // centroid.
                const double w = px(out, x, y);
                sx += w * x, sy += w * y, sw += w;
            }
        // The block's centre relative to the picture's centre, y upwards.
        EXPECT_NEAR(sx / sw - (out.width() - 1) / 2.0, wantDx, 1.0) << angle;
        EXPECT_NEAR(sy / sw - (out.height() - 1) / 2.0, wantDy, 1.0) << angle;
    }
}

TEST_F(Tools, RotatePalettePositionsUsesOnlyExistingEntries)
{
    // Entry 3 is in the palette but not used by any pixel, and it lies nearest to the requested
    // blue fill. So the corner pixel must take 3, and no pixel may use a position above 3.
    WA img = randomImage(WA_PAL256, 20, 12, 3, 52); // positions 0..2
    const PALETTEENTRY entries[4] = {{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}, {0, 0, 250, 0}};
    img.SetPaletteEntries(0, 4, entries);
    const WA out = toNew("ImageRotate", img, "1000,{0,0,255}", "%d,%c");
    EXPECT_EQ(px(out, 0, 0), 3); // the entry nearest to blue fills the corners
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_LE(px(out, x, y), 3);
}

// --- #Insert_Tool -----------------------------------------------------------------------------

TEST_F(Tools, InsertPastesThroughTheMaskAndClipsToTheImage)
{
    const WA target = randomImage(WA_TRUECOLOR, 8, 6, 256, 61);
    const WA pasted = uniformImage(WA_TRUECOLOR, 4, 3, 1, 2, 3);
    // The mask is 255 where (i + 2j) mod 3 is non-zero and 0 elsewhere, so about a third of the
    // pasted pixels are held back.
    const WA mask = mapped(WA::create(WA_GREY, 4, 3),
                           [](int i, int j, int) { return (i + 2 * j) % 3 ? 255 : 0; });
    // The first corner lies inside the image. The second sticks out on the left and over the top,
    // since rows 4..6 reach past the last row, 5. The third sticks out on the right and below the
    // bottom.
    for (Point corner : {Point{2, 1}, Point{-1, 4}, Point{6, -2}}) {
        WA img = target;
        FragmentPtr place = CreateRectFrg(Rect{corner.x, corner.y, 4, 3});
        ToolPtr tool = QVCreateTool(site, "#Insert_Tool");
        ASSERT_TRUE(tool);
        // The parameters take non-const pointers, so copies are passed and the const originals
        // stay available for the expected values.
        WA pastedCopy = pasted, maskCopy = mask;
        for (auto [id, v] :
             std::initializer_list<std::pair<int, ParamValue>>{{TP_PROCESSING, 1},
                                                               {TP_SOURCE, &img},
                                                               {TP_FRAGMENT, place.get()},
                                                               {0, &pastedCopy},
                                                               {1, &maskCopy}})
            ASSERT_EQ(QVSetParameter(site, tool.get(), id, 0, v), TOOL_OK);
        ASSERT_EQ(QVToolExecute(site, tool.get(), 1, 2), TOOL_OK);
        QVDeleteTool(site, tool);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // The expected pixel comes from the pasted image only inside the placed rectangle
                // where the mask is non-zero, and from the original target everywhere else.
                const int i = x - corner.x, j = y - corner.y;
                const bool in = i >= 0 && i < 4 && j >= 0 && j < 3 && px(mask, i, j) != 0;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(px(img, x, y, c), in ? px(pasted, i, j, c) : px(target, x, y, c))
                        << corner.x << "," << corner.y << " at " << x << "," << y;
            }
    }
}

} // namespace
