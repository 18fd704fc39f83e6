/*
 * Tests the picture editing operations: flips and quarter turns, tone curves limited to a
 * selection, crop, colour reduction, and the operations that run through a tool site. The helpers
 * build true-colour WA pictures from a colour function and address pixels top-down by mapping each
 * y through height - 1 - y. The geometry tests compare results against grids of letters, where
 * each letter stands for its own colour. Tests that call GetPixel directly use WA's bottom-up
 * rows, as selections do. The tool tests use a fixture that registers the standard tools in two
 * sites, so that a tool in one site can be swapped for a wrapper that takes the real tool from the
 * other and logs its parameters.
 */
#include "doc/picture_edit.h"
#include "pattern/imaging/tools/standard_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>

using namespace pigmenta;

namespace {

// Pixels are addressed as the picture is seen: x from the left, y from the
// top. WA rows count from the bottom, so every access goes through these.
Rgb pixelAt(const WA& img, int x, int yTop)
{
    // Default-constructed; if GetPixel fails, the EXPECT records a failure but this colour is
    // still returned, so the caller's comparison also reports.
    Rgb c;
    // Turns a top-down row into a WA row: in a picture 3 high, yTop 0 reads row 2 and yTop 2 reads
    // row 0.
    EXPECT_TRUE(img.GetPixel(x, img.height() - 1 - yTop, c.red, c.green, c.blue));
    return c;
}

void setPixelAt(WA& img, int x, int yTop, Rgb c)
{
    // An ASSERT inside a void helper returns from the helper only, so the test keeps running after
    // a failed write.
    ASSERT_TRUE(img.SetPixel(x, img.height() - 1 - yTop, c.red, c.green, c.blue));
}

// Calls color(x, y) once per pixel, row by row from the top and left to right within a row;
// noise() depends on this order.
WA pictureOf(int width, int height, const std::function<Rgb(int, int)>& color)
{
    // Made true-colour so that every Rgb given by the function is stored exactly, with no palette
    // or grey step.
    WA img = WA::create(WA_TRUECOLOR, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixelAt(img, x, y, color(x, y));
    return img;
}

WA filled(int width, int height, Rgb c)
{
    // The lambda ignores its position and copies the one colour into every pixel.
    return pictureOf(width, height, [c](int, int) { return c; });
}

// Every pixel distinct, so that any misplaced pixel shows.
WA numbered(int width, int height)
{
    return pictureOf(width, height, [](int x, int y) {
        // Red and green are the coordinates, so pixels differ while both sides stay under 256;
        // pixel (2, 1) becomes (2, 1, 27), with blue 2 * 7 + 1 * 13.
        return Rgb{uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13)};
    });
}

WA noise(int width, int height, unsigned seed)
{
    // A fixed seed gives the same picture on every run, so a failure can be reproduced; the
    // generator is captured by reference and advances across the pixels.
    std::mt19937 rng(seed);
    return pictureOf(width, height, [&rng](int, int) {
        // Each rng() call yields 32 bits and the cast keeps the low byte; a braced list evaluates
        // its elements left to right, so red, green and blue always take the draws in that order.
        return Rgb{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    });
}

std::string str(Rgb c)
{
    // Used only to print failing palette entries in a readable form.
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

// Letters as colours: a 3 x 2 picture reads "ABC" over "DEF".
Rgb letter(char ch)
{
    // Three consecutive byte values, so 'A' becomes (65, 66, 67); different letters always give
    // different colours.
    return Rgb{uint8_t(ch), uint8_t(ch + 1), uint8_t(ch + 2)};
}

WA lettersPicture(const std::vector<std::string>& rows)
{
    // The width comes from the first string, so every row must have the same length; row 0 of the
    // list is the top of the picture.
    return pictureOf(int(rows[0].size()), int(rows.size()),
                     [&rows](int x, int y) { return letter(rows[size_t(y)][size_t(x)]); });
}

// Checks that the picture is non-null and true-colour and that its size matches the grid before
// any pixel is read; `what` names the case in every failure message.
void expectLetters(const WA& img, const std::vector<std::string>& rows, const std::string& what)
{
    // These ASSERTs return before the loop indexes rows, so a picture of the wrong size cannot
    // read past the strings.
    ASSERT_FALSE(img.isNull()) << what;
    ASSERT_EQ(img.type(), uint32_t(WA_TRUECOLOR)) << what;
    ASSERT_EQ(img.height(), int(rows.size())) << what;
    ASSERT_EQ(img.width(), int(rows[0].size())) << what;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            EXPECT_EQ(pixelAt(img, x, y), letter(rows[size_t(y)][size_t(x)]))
                << what << " at (" << x << ", " << y << ")";
}

} // namespace

// --- Flips and quarter turns ------------------------------------------------------

TEST(PictureEditGeometry, EveryOperationMovesPixelsAsSeen)
{
    const WA abc = lettersPicture({"ABC", "DEF"});
    // Each case holds a name, the operation and the letter rows expected afterwards; the 3 x 2
    // input becomes 2 x 3 under a quarter turn.
    const std::vector<std::tuple<std::string, std::function<WA(const WA&)>,
                                 std::vector<std::string>>>
        cases = {
            {"right 90 (clockwise)", rotateRight90, {"DA", "EB", "FC"}},
            {"left 90 (anticlockwise)", rotateLeft90, {"CF", "BE", "AD"}},
            {"flip horizontal", flipHorizontal, {"CBA", "FED"}},
            {"flip vertical", flipVertical, {"DEF", "ABC"}},
            {"flip both", flipBoth, {"FED", "CBA"}},
        };
    // Every operation gets the same unchanged input, which also shows that an operation does not
    // change its argument.
    for (const auto& [what, op, want] : cases)
        expectLetters(op(abc), want, what);
}

TEST(PictureEditGeometry, CompositionsThatAreTheIdentityOrAgree)
{
    // Odd sizes give row padding, and a width over the turn's band of rows
    // with a remainder.
    const WA pic = numbered(37, 23);
    // `twice` takes an operation by value and returns a lambda that applies it twice, so
    // twice(twice(op)) applies it four times.
    const auto twice = [](auto op) { return [op](const WA& p) { return op(op(p)); }; };
    // Each case pairs a result with the picture it must equal pixel for pixel.
    const std::vector<std::tuple<std::string, WA, WA>> cases = {
        {"right four times", twice(twice(rotateRight90))(pic), pic},
        {"left four times", twice(twice(rotateLeft90))(pic), pic},
        {"right then left", rotateLeft90(rotateRight90(pic)), pic},
        {"left then right", rotateRight90(rotateLeft90(pic)), pic},
        {"horizontal twice", twice(flipHorizontal)(pic), pic},
        {"vertical twice", twice(flipVertical)(pic), pic},
        {"both twice", twice(flipBoth)(pic), pic},
        {"both = horizontal then vertical", flipBoth(pic), flipVertical(flipHorizontal(pic))},
        {"both = half turn", flipBoth(pic), twice(rotateRight90)(pic)},
        {"left = right three times", rotateLeft90(pic), rotateRight90(twice(rotateRight90)(pic))},
    };
    // Only pixels are compared, so the cases do not depend on resolution or on any sharing of
    // buffers between results.
    for (const auto& [what, got, want] : cases)
        EXPECT_TRUE(got.samePixels(want)) << what;
}

TEST(PictureEditGeometry, LeavesTheInputAloneAndKeepsResolution)
{
    WA pic = numbered(5, 3);
    // The packed value holds the vertical dpi in its high 16 bits and the horizontal dpi in its
    // low 16 bits.
    pic.setResolution((200u << 16) | 100u); // 100 dpi across, 200 down
    // A copy taken before the operations; sharesPixelsWith checks that pic still uses the same
    // pixel store afterwards, so neither operation wrote into it.
    const WA before = pic;
    const WA turned = rotateRight90(pic);
    const WA flipped = flipHorizontal(pic);
    EXPECT_TRUE(pic.samePixels(numbered(5, 3)));
    EXPECT_TRUE(pic.sharesPixelsWith(before));
    // A quarter turn swaps the two resolutions: 200 down becomes 200 across.
    EXPECT_EQ(turned.xDpi(), 200);
    EXPECT_EQ(turned.yDpi(), 100);
    // A flip keeps the packed resolution exactly as it was.
    EXPECT_EQ(flipped.resolution(), pic.resolution());
    // A null picture gives a null result rather than an empty picture.
    EXPECT_TRUE(flipHorizontal(WA()).isNull());
    EXPECT_TRUE(rotateLeft90(WA()).isNull());
}

TEST(PictureEditGeometry, NarrowerPicturesAreWidenedFirst)
{
    // 8-bit without palette: three equal channels; palette types: their colours.
    WA grey = WA::create(WA_GREY, 2, 1);
    // A grey picture takes one value per pixel.
    grey.SetPixel(0, 0, 10);
    grey.SetPixel(1, 0, 200);
    WA pal = WA::create(WA_PAL256, 2, 1);
    const PALETTEENTRY e[2] = {{1, 2, 3, 0}, {40, 50, 60, 0}};
    // Sets entries 7 and 8, so the pixel indexes 7 and 8 below refer to the colours (1, 2, 3) and
    // (40, 50, 60).
    pal.SetPaletteEntries(7, 2, e);
    pal.SetPixel(0, 0, 7);
    pal.SetPixel(1, 0, 8);
    // Pixel 0 keeps whatever value create gives it; only pixel 1 is set to index 1.
    WA bilevel = WA::create(WA_BILEVEL, 2, 1); // black and white palette
    bilevel.SetPixel(1, 0, 1);
    const std::vector<std::tuple<std::string, WA, Rgb, Rgb>> cases = {
        {"grey", grey, Rgb{10, 10, 10}, Rgb{200, 200, 200}},
        {"palette", pal, Rgb{1, 2, 3}, Rgb{40, 50, 60}},
        {"bilevel", bilevel, Rgb{0, 0, 0}, Rgb{255, 255, 255}},
    };
    // Flipping swaps the two pixels, so the output's left pixel must hold the input's right colour
    // and the other way round.
    for (const auto& [what, img, left, right] : cases) {
        const WA out = flipHorizontal(img);
        ASSERT_EQ(out.type(), uint32_t(WA_TRUECOLOR)) << what;
        EXPECT_EQ(pixelAt(out, 0, 0), right) << what;
        EXPECT_EQ(pixelAt(out, 1, 0), left) << what;
    }
}

// --- Selection scope, through the tone operations ---------------------------------

TEST(PictureEditTone, LighterAndDarkerClampAtTheEnds)
{
    // Each case holds a name, the operation, an input grey level and the level expected. The pairs
    // show lighter adding 15 and stopping at 255 (239 gives 254, 240 gives 255) and darker taking
    // 15 and stopping at 0 (16 gives 1, 15 gives 0).
    const std::vector<std::tuple<std::string, std::function<WA(const WA&, const Fragment*)>,
                                 uint8_t, uint8_t>>
        cases = {
            {"lighter 250", makeLighter, 250, 255}, {"lighter 0", makeLighter, 0, 15},
            {"lighter 240", makeLighter, 240, 255}, {"lighter 239", makeLighter, 239, 254},
            {"darker 10", makeDarker, 10, 0},       {"darker 255", makeDarker, 255, 240},
            {"darker 15", makeDarker, 15, 0},       {"darker 16", makeDarker, 16, 1},
        };
    for (const auto& [what, op, in, want] : cases) {
        // A null selection applies the operation to the whole picture.
        const WA out = op(filled(3, 2, Rgb{in, in, in}), nullptr);
        // (2, 1) is the bottom-right pixel of the 3 x 2 picture; every pixel is equal, so one is
        // enough.
        EXPECT_EQ(pixelAt(out, 2, 1), (Rgb{want, want, want})) << what;
    }
}

TEST(PictureEditTone, OnlyPixelsOfTheSelectionChange)
{
    const int w = 30, h = 20;
    const WA pic = noise(w, h, 7);
    // The whole picture lightened, used as the reference for each pixel inside a selection.
    const WA all = makeLighter(pic, nullptr);
    const Point poly[] = {{3, 2}, {25, 5}, {12, 18}};
    // The list is built in an immediately called lambda so that the inverted fragments can be set
    // up before they are moved in.
    const std::vector<std::pair<std::string, FragmentPtr>> selections = [&] {
        std::vector<std::pair<std::string, FragmentPtr>> s;
        s.emplace_back("rectangle", CreateRectFrg(Rect{4, 3, 10, 6}));
        FragmentPtr inv = CreateRectFrg(Rect{4, 3, 10, 6});
        // An inverted fragment selects the pixels outside its shape.
        inv->setInverted(true);
        s.emplace_back("inverted rectangle", std::move(inv));
        // Parts of the ellipse lie outside the picture, which checks that the selection is clipped
        // to the picture's edges.
        s.emplace_back("ellipse past the left and top edges", CreateEllipticFrg(Rect{-6, 8, 20, 16}));
        s.emplace_back("polygon", CreatePolygonFrg(poly, 3));
        // Lies wholly outside the 30 x 20 picture, so no pixel may change.
        s.emplace_back("outside the picture", CreateRectFrg(Rect{40, 40, 5, 5}));
        // With argument 1 this stands for "Select All", as in the crop tests.
        s.emplace_back("select all", CreateEmptyFrg(1));
        FragmentPtr invEllipse = CreateEllipticFrg(Rect{-10, -10, 25, 25});
        invEllipse->setInverted(true);
        s.emplace_back("inverted ellipse past the corner", std::move(invEllipse));
        return s;
    }();
    for (const auto& [what, sel] : selections) {
        const WA out = makeLighter(pic, sel.get());
        ASSERT_FALSE(out.isNull()) << what;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Both the selection and GetPixel below use WA's bottom-up rows, so no conversion
                // is needed here.
                const WA& want = sel->contains(x, y) ? all : pic; // y counts rows from the bottom
                uint8_t r, g, b, wr, wg, wb;
                out.GetPixel(x, y, r, g, b);
                want.GetPixel(x, y, wr, wg, wb);
                // std::tie compares the three channels at once; the ASSERT stops at the first
                // mismatch instead of reporting all 600 pixels.
                ASSERT_EQ(std::tie(r, g, b), std::tie(wr, wg, wb))
                    << what << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(PictureEditTone, ContrastTablesMatchReferenceValues)
{
    // Worked out independently from the formula in double precision.
    const std::vector<std::pair<int, uint8_t>> more = {
        {0, 0},     {1, 0},     {32, 21},   {64, 48},   {100, 87},  {127, 126},
        {128, 127}, {129, 129}, {160, 172}, {200, 213}, {254, 253}, {255, 254}};
    const std::vector<std::pair<int, uint8_t>> less = {
        {0, 0},     {1, 2},     {32, 59},   {64, 92},   {100, 115}, {127, 126},
        {128, 127}, {129, 127}, {160, 141}, {200, 169}, {254, 251}, {255, 254}};
    // +1 raises the contrast and -1 lowers it; in both tables entries 128 and 255 come out as 127
    // and 254.
    const ToneCurve up = contrastCurve(+1), down = contrastCurve(-1);
    for (const auto& [i, want] : more)
        EXPECT_EQ(up[size_t(i)], want) << "more contrast, entry " << i;
    for (const auto& [i, want] : less)
        EXPECT_EQ(down[size_t(i)], want) << "less contrast, entry " << i;
    // The command applies the same table to each channel.
    const WA out = changeContrast(filled(2, 2, Rgb{32, 160, 200}), nullptr, +1);
    EXPECT_EQ(pixelAt(out, 1, 1), (Rgb{21, 172, 213}));
}

TEST(PictureEditTone, SmartTuneMethodsInListOrder)
{
    // Each pair holds a string id and the display name; the position in the list matters, since
    // the curve index used below is the method's position.
    const std::vector<std::pair<int, std::string>> want = {
        {61588, "Auto"},         {61581, "Light Shadow"},    {61582, "Inside Flash"},
        {61583, "Inside Room"},  {61584, "Heavy Shadow"},    {61585, "Daylight Bright"},
        {61586, "Faded"},        {61587, "Daylight Cloudly"}};
    const auto& methods = smartTuneMethods();
    ASSERT_EQ(methods.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(methods[i].stringId, want[i].first) << i;
        EXPECT_EQ(methods[i].name, want[i].second) << i;
    }
}

TEST(PictureEditTone, SmartTunePresetCurves)
{
    // A one-pixel picture; the cases below use only methods 1 to 7, and the picture feeds only
    // entry 0, "Auto".
    const auto curves = smartTuneCurves(filled(1, 1, Rgb{1, 2, 3}));
    // Entries worked out by hand from the points; entry 1 of "Light Shadow" is
    // 72 + (-4536 / 64) = 72 - 70 = 2 with division truncating toward zero (1
    // with flooring), likewise entry 200 of "Daylight Cloudly" is
    // 300 + (-3304 / 64) = 249; entries past 255 clamp.
    const std::vector<std::tuple<size_t, int, uint8_t>> cases = {
        {1, 0, 0},     {1, 1, 2},     {1, 63, 71},   {1, 64, 72},   {1, 128, 140},
        {1, 192, 196}, {1, 255, 255}, {2, 64, 49},   {2, 192, 161}, {3, 0, 15},
        {3, 128, 145}, {3, 255, 255}, {4, 0, 21},    {4, 64, 94},   {4, 250, 255},
        {5, 0, 5},     {5, 128, 116}, {6, 64, 42},   {6, 192, 176}, {7, 0, 22},
        {7, 128, 180}, {7, 192, 241}, {7, 200, 249}, {7, 204, 253}, {7, 255, 255},
    };
    for (const auto& [method, i, want] : cases)
        EXPECT_EQ(curves[method][size_t(i)], want)
            << smartTuneMethods()[method].name << " entry " << i;
    // The presets never fall as the input rises.
    for (size_t m = 1; m < curves.size(); ++m)
        for (int i = 1; i < 256; ++i)
            ASSERT_LE(curves[m][size_t(i - 1)], curves[m][size_t(i)]) << m << " " << i;
}

TEST(PictureEditTone, SmartTuneAutoStretchesByTheWholePicture)
{
    // Bytes span 0 ... 127: every value v maps to v * 255 / 127.
    const WA pic = pictureOf(16, 8, [](int x, int y) {
        // The 16 x 8 picture has 128 pixels, so v takes each value 0 ... 127 once; green runs the
        // other way and blue stays within 0 ... 63.
        const uint8_t v = uint8_t((y * 16 + x) & 127);
        return Rgb{v, uint8_t(127 - v), uint8_t(v / 2)};
    });
    const ToneCurve automatic = smartTuneCurves(pic)[0];
    for (int v = 0; v <= 127; ++v)
        EXPECT_EQ(automatic[size_t(v)], v * 255 / 127) << v;
    EXPECT_EQ(automatic[127], 255);
    // Entries above the highest byte found clamp to 255.
    EXPECT_EQ(automatic[200], 255);

    // The range comes from the whole picture, even when only a dark corner
    // is selected.
    const FragmentPtr corner = CreateRectFrg(Rect{0, 0, 2, 1});
    // The curve was computed from the whole picture, so the two selected pixels are stretched by 0
    // ... 127 and not by their own darker range.
    const WA out = smartTune(pic, corner.get(), automatic);
    uint8_t r, g, b;
    // Pixel (1, 0) lies inside the corner selection, so it must change by the whole-picture curve.
    pic.GetPixel(1, 0, r, g, b);
    const uint8_t wantR = uint8_t(r * 255 / 127), wantG = uint8_t(g * 255 / 127),
                  wantB = uint8_t(b * 255 / 127);
    out.GetPixel(1, 0, r, g, b);
    EXPECT_EQ(std::tie(r, g, b), std::tie(wantR, wantG, wantB));

    // A range that does not start at 0 is stretched from its minimum: 50 ... 100
    // becomes 0 ... 255, not white.
    const WA mid = pictureOf(2, 1, [](int x, int) {
        const uint8_t v = x ? 100 : 50;
        return Rgb{v, v, v};
    });
    const ToneCurve stretch = smartTuneCurves(mid)[0];
    // 50 maps to 0, and 75 maps to (75 - 50) * 255 / 50 = 127.5, truncated to 127.
    EXPECT_EQ(stretch[50], 0);
    EXPECT_EQ(stretch[75], 127);
    EXPECT_EQ(stretch[100], 255);
    // Values below the minimum clamp to 0.
    EXPECT_EQ(stretch[20], 0);

    // A single colour counts as the range 0 ... 255 and stays as it is.
    const WA flat = filled(4, 3, Rgb{90, 90, 90});
    // When the minimum equals the maximum, the curve is the identity, so the picture comes out
    // unchanged.
    EXPECT_TRUE(smartTune(flat, nullptr, smartTuneCurves(flat)[0]).samePixels(flat));
    // So does a greyscale picture of one value, which has one byte a pixel.
    WA grey = WA::create(WA_GREY, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            grey.SetPixel(x, y, 60);
    // Entry 60 stays 60: one grey value is treated like one flat colour.
    EXPECT_EQ(smartTuneCurves(grey)[0][60], 60);
}

TEST(PictureEditTone, PosterizeLevels)
{
    // The level count and pairs of (table index, value expected) for it.
    struct Case {
        int levels;
        std::vector<std::pair<int, uint8_t>> entries;
    };
    // The entries sit on either side of each step; in every case entry 255 maps to 255, and 256
    // levels shifts the other entries up by one.
    const std::vector<Case> cases = {
        {4, {{0, 0}, {62, 0}, {63, 64}, {126, 64}, {127, 128}, {190, 128}, {191, 192},
             {254, 192}, {255, 255}}},
        {1, {{0, 0}, {128, 0}, {254, 0}, {255, 255}}},
        {256, {{0, 1}, {100, 101}, {254, 255}, {255, 255}}},
        {3, {{0, 0}, {83, 0}, {84, 85}, {168, 85}, {169, 170}, {254, 255}, {255, 255}}},
    };
    for (const Case& c : cases) {
        const ToneCurve t = posterizeCurve(c.levels);
        for (const auto& [k, want] : c.entries)
            EXPECT_EQ(t[size_t(k)], want) << c.levels << " levels, entry " << k;
    }
    // Each channel uses its own level count.
    const WA out = posterize(filled(2, 1, Rgb{100, 100, 100}), nullptr, 1, 4, 256);
    EXPECT_EQ(pixelAt(out, 0, 0), (Rgb{0, 64, 101}));
    // The same three tables without a picture, for showing a preview of the result.
    const ColorTables preview = posterizeTables(1, 4, 256);
    EXPECT_EQ(preview.red[100], 0);
    EXPECT_EQ(preview.green[100], 64);
    EXPECT_EQ(preview.blue[100], 101);
}

// --- Crop ---------------------------------------------------------------------------

TEST(PictureEditCrop, RectangleTakesExactlyTheSelectedPixels)
{
    const WA pic = numbered(20, 10);
    // Image coordinates: y counts rows from the bottom.
    const std::vector<std::pair<std::string, Rect>> cases = {
        {"inside", Rect{3, 2, 5, 4}},
        {"past the left and bottom edges", Rect{-4, -3, 9, 7}},
        {"past the right and top edges", Rect{15, 6, 10, 10}},
        {"larger than the picture", Rect{-5, -5, 40, 40}},
    };
    for (const auto& [what, r] : cases) {
        FragmentPtr sel = CreateRectFrg(r);
        // A plain rectangle never needs a background colour, whether it lies inside the picture or
        // past its edges.
        EXPECT_FALSE(cropNeedsBackground(sel.get())) << what;
        // The expected area is the selection clipped to the picture; cropRect must return exactly
        // this.
        const Rect kept = r.intersected(pic.rect());
        EXPECT_EQ(cropRect(pic, sel.get()), kept) << what;
        // The background is left at its default because a rectangle does not use it.
        const WA out = cropToSelection(pic, sel.get(), Rgb{});
        ASSERT_EQ(out.width(), kept.width) << what;
        ASSERT_EQ(out.height(), kept.height) << what;
        for (int j = 0; j < kept.height; ++j)
            for (int i = 0; i < kept.width; ++i) {
                uint8_t r0, g0, b0, r1, g1, b1;
                // Output row j is picture row kept.y + j; both count from the bottom.
                pic.GetPixel(kept.x + i, kept.y + j, r0, g0, b0);
                out.GetPixel(i, j, r1, g1, b1);
                ASSERT_EQ(std::tie(r0, g0, b0), std::tie(r1, g1, b1))
                    << what << " at (" << i << ", " << j << ")";
            }
        // The document then moves its selection so that it keeps covering the
        // same pixels, now counted from the cropped picture's corner.
        SetFragmentOriginPoint(sel.get(), cropSelectionOrigin(sel.get()));
        EXPECT_EQ(GetFragmentBoundRect(sel.get()), r.translated(-kept.x, -kept.y)) << what;
    }
}

TEST(PictureEditCrop, ShapesPaintOutsidePixelsWithTheBackground)
{
    const WA pic = noise(24, 16, 3);
    // An unusual colour, so painted pixels cannot be confused with picture pixels.
    const Rgb bg{1, 2, 3};
    struct Case {
        std::string what;
        FragmentPtr sel;
    };
    std::vector<Case> cases;
    cases.push_back({"ellipse", CreateEllipticFrg(Rect{2, 3, 15, 9})});
    cases.push_back({"ellipse past the corner", CreateEllipticFrg(Rect{-7, -5, 18, 14})});
    FragmentPtr inv = CreateEllipticFrg(Rect{5, 4, 10, 8});
    inv->setInverted(true);
    cases.push_back({"inverted ellipse", std::move(inv)});
    for (const Case& c : cases) {
        // Ellipses, including inverted ones, need a background colour for the pixels outside the
        // shape.
        EXPECT_TRUE(cropNeedsBackground(c.sel.get())) << c.what;
        const Rect area = cropRect(pic, c.sel.get());
        // Output pixel (i, j) corresponds to picture pixel (area.x + i, area.y + j).
        const WA out = cropToSelection(pic, c.sel.get(), bg);
        ASSERT_EQ(out.width(), area.width) << c.what;
        ASSERT_EQ(out.height(), area.height) << c.what;
        int kept = 0, painted = 0;
        for (int j = 0; j < area.height; ++j)
            for (int i = 0; i < area.width; ++i) {
                Rgb want = bg;
                // Selected pixels keep the picture's colour; every other pixel of the area must be
                // the background.
                if (c.sel->contains(area.x + i, area.y + j)) {
                    pic.GetPixel(area.x + i, area.y + j, want.red, want.green, want.blue);
                    ++kept;
                } else {
                    ++painted;
                }
                Rgb got;
                out.GetPixel(i, j, got.red, got.green, got.blue);
                ASSERT_EQ(got, want) << c.what << " at (" << i << ", " << j << ")";
            }
        // Both counts must be positive, so each case really exercises both branches.
        EXPECT_GT(kept, 0) << c.what;
        EXPECT_GT(painted, 0) << c.what;
    }
}

TEST(PictureEditCrop, InvertedRectangleKeepsTheSizeAndPaintsItBlack)
{
    const WA pic = filled(10, 8, Rgb{200, 150, 100});
    FragmentPtr sel = CreateRectFrg(Rect{2, 1, 4, 3});
    sel->setInverted(true);
    // An inverted rectangle needs no background either, since it always paints black.
    ASSERT_FALSE(cropNeedsBackground(sel.get())); // a rectangle: black, no question
    const WA out = cropToSelection(pic, sel.get(), Rgb{});
    ASSERT_EQ(out.width(), 10);
    ASSERT_EQ(out.height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            uint8_t r, g, b;
            out.GetPixel(x, y, r, g, b);
            const bool inRect = Rect{2, 1, 4, 3}.contains(x, y);
            // Only red is checked: 200 outside the rectangle, 0 inside, and the picture keeps its
            // full 10 x 8 size.
            EXPECT_EQ(r, inRect ? 0 : 200) << x << "," << y;
        }
    // The inverted selection stays where it is.
    EXPECT_EQ(cropSelectionOrigin(sel.get()), (Point{2, 1}));
}

TEST(PictureEditCrop, NothingToCrop)
{
    const WA pic = numbered(10, 10);
    const FragmentPtr outside = CreateRectFrg(Rect{12, 3, 4, 4});
    const FragmentPtr empty = CreateEmptyFrg(0);
    // A null selection, a selection wholly outside the picture, an empty fragment and a null
    // picture each give a null result.
    EXPECT_TRUE(cropToSelection(pic, nullptr, Rgb{}).isNull());
    EXPECT_FALSE(cropNeedsBackground(nullptr));
    EXPECT_TRUE(cropToSelection(pic, outside.get(), Rgb{}).isNull());
    EXPECT_TRUE(cropToSelection(pic, empty.get(), Rgb{}).isNull());
    EXPECT_TRUE(cropToSelection(WA(), outside.get(), Rgb{}).isNull());
    // "Select All" keeps the whole picture.
    const FragmentPtr all = CreateEmptyFrg(1);
    // The background colour is ignored here because no pixel falls outside the selection.
    EXPECT_TRUE(cropToSelection(pic, all.get(), Rgb{9, 9, 9}).samePixels(pic));
}

// --- Reduce Colors --------------------------------------------------------------------

TEST(PictureEditReduce, TwoColoursRoundDownToMultiplesOf16)
{
    const WA pic = pictureOf(9, 5, [](int x, int y) {
        // The first colour wherever (x + y) is not a multiple of 3, otherwise the second.
        return (x + y) % 3 ? Rgb{200, 100, 50} : Rgb{17, 33, 250};
    });
    const WA out = reduceColors(pic, nullptr, 2);
    ASSERT_FALSE(out.isNull());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(pixelAt(out, x, y), ((x + y) % 3 ? Rgb{192, 96, 48} : Rgb{16, 32, 240}))
                << x << "," << y;
}

TEST(PictureEditReduce, PopularityCountsStopAt65535AndTiesGoByBinOrder)
{
    // Counts 70000, 66000 and 66000 all stop at 65535 and tie, so the two
    // earliest bins win; 16-bit counters that wrapped would pick the blue
    // colour (20000) first, and ties going to the last bin would pick white.
    // Bins: red (15) < green (240) < blue (3840) < white (4095).
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    // The runs add up to 222000 pixels, which fills 370 rows of 600 exactly.
    const int width = 600;
    const std::vector<std::pair<Rgb, int>> runs = {
        {white, 66000}, {blue, 20000}, {green, 66000}, {red, 70000}};
    int total = 0;
    for (const auto& run : runs)
        total += run.second;
    WA pic = WA::create(WA_TRUECOLOR, width, total / width);
    ASSERT_EQ(total % width, 0);
    int n = 0;
    for (const auto& [c, count] : runs)
        for (int k = 0; k < count; ++k, ++n)
            pic.SetPixel(n % width, n / width, c.red, c.green, c.blue);
    // The palette lists the bins by the counts they win, most popular first.
    const std::vector<Rgb> palette = reduceColorsPalette(pic, 2);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0], (Rgb{240, 0, 0})) << str(palette[0]);
    EXPECT_EQ(palette[1], (Rgb{0, 240, 0})) << str(palette[1]);
}

TEST(PictureEditReduce, PopularityFillsUpWithTheFirstBin)
{
    // Two colours, four wanted: the two used bins by count, then every further
    // pick finds all counts 0 and takes bin 0 (black) again; the repeated
    // entry never wins a pixel, as the first of equals does.
    const WA pic = pictureOf(4, 4, [](int x, int) {
        return x == 0 ? Rgb{100, 100, 100} : Rgb{50, 200, 30};
    });
    // The green-ish colour covers 12 of the 16 pixels and goes first, the grey covers 4; both
    // appear as their rounded-down bin colours.
    const std::vector<Rgb> want = {{48, 192, 16}, {96, 96, 96}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(reduceColorsPalette(pic, 4), want);
}

TEST(PictureEditReduce, PicturesWithFewColoursKeepThemFromSixteenUp)
{
    // 20 colours far apart: with 32 wanted, the quantiser keeps them exactly.
    const WA pic = pictureOf(40, 10, [](int x, int) {
        // Each k takes two neighbouring columns, so the 40 columns hold the 20 colours twice each.
        const int k = (x / 2) % 20;
        return Rgb{uint8_t(k * 12), uint8_t(255 - k * 11), uint8_t(k * 97 % 256)};
    });
    const WA out = reduceColors(pic, nullptr, 32);
    // No pixel may change, because each of the 20 colours is kept exactly.
    EXPECT_TRUE(out.samePixels(pic));
}

TEST(PictureEditReduce, EveryChangedPixelTakesItsNearestPaletteColour)
{
    const WA pic = noise(64, 48, 11);
    FragmentPtr sel = CreateEllipticFrg(Rect{5, 5, 40, 30});
    // The counts cover both ends of the range and the values just around 16.
    for (int count : {2, 7, 15, 16, 32, 256}) {
        const std::vector<Rgb> palette = reduceColorsPalette(pic, count);
        ASSERT_FALSE(palette.empty()) << count;
        // The palette may hold fewer colours than asked for, but never more.
        ASSERT_LE(int(palette.size()), count);
        const WA out = reduceColors(pic, sel.get(), count);
        ASSERT_FALSE(out.isNull()) << count;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                Rgb in, got;
                pic.GetPixel(x, y, in.red, in.green, in.blue);
                out.GetPixel(x, y, got.red, got.green, got.blue);
                // Pixels outside the ellipse must come through unchanged.
                if (!sel->contains(x, y)) {
                    ASSERT_EQ(got, in) << count << " outside at " << x << "," << y;
                    continue;
                }
                // Brute force: smallest squared distance, first entry on ties.
                size_t best = 0;
                int bestDist = 1 << 30;
                for (size_t i = 0; i < palette.size(); ++i) {
                    const int dr = palette[i].red - in.red, dg = palette[i].green - in.green,
                              db = palette[i].blue - in.blue;
                    // The strict comparison keeps the earliest entry when two distances are equal,
                    // as the comment above requires.
                    if (dr * dr + dg * dg + db * db < bestDist) {
                        bestDist = dr * dr + dg * dg + db * db;
                        best = i;
                    }
                }
                ASSERT_EQ(got, palette[best]) << count << " at " << x << "," << y;
            }
    }
}

TEST(PictureEditReduce, CountOutsideTheRangeGivesNoResult)
{
    const WA pic = noise(8, 8, 1);
    // Counts of 1 and 257 lie outside the accepted range, and a null picture gives null even with
    // a valid count.
    EXPECT_TRUE(reduceColors(pic, nullptr, 1).isNull());
    EXPECT_TRUE(reduceColors(pic, nullptr, 257).isNull());
    EXPECT_TRUE(reduceColors(WA(), nullptr, 32).isNull());
}

TEST(PictureEditReduce, GreyPicturesAreWidenedBeforeCounting)
{
    WA grey = WA::create(WA_GREY, 6, 2);
    // Row 0 is all 37 and row 1 has 37 in its first two pixels and 250 in the rest, so 37 covers 8
    // pixels and 250 covers 4.
    for (int x = 0; x < 6; ++x) {
        grey.SetPixel(x, 0, 37);
        grey.SetPixel(x, 1, x < 2 ? 37 : 250);
    }
    const WA out = reduceColors(grey, nullptr, 2);
    ASSERT_EQ(out.type(), uint32_t(WA_TRUECOLOR));
    // Top-down row 0 is WA row 1: its first pixel is 37, which rounds to 32, and its last is 250,
    // which rounds to 240.
    EXPECT_EQ(pixelAt(out, 0, 0), (Rgb{32, 32, 32}));
    EXPECT_EQ(pixelAt(out, 5, 0), (Rgb{240, 240, 240}));
    // Top-down row 1 is WA row 0, all 37, so it comes out as 32.
    EXPECT_EQ(pixelAt(out, 5, 1), (Rgb{32, 32, 32}));
}

// --- Through the tool runner ------------------------------------------------------------

namespace {

// Wraps a standard tool and logs the tool's own parameters as the runner sets
// them, so a test sees the texts the operations pass.
class RecordingTool : public Tool {
public:
    // The log is borrowed, not owned; it must outlive the wrapper, which the fixture ensures by
    // holding both.
    RecordingTool(ToolPtr inner, std::vector<std::pair<int, ParamValue>>* log)
        : mInner(std::move(inner)), mLog(log)
    {
    }
    int capsFlags(int kind) const override { return mInner->capsFlags(kind); }
    // Runs the real tool, then copies its TP_IMAGE result into the wrapper's own parameters, so a
    // caller reading the result from the wrapper finds it.
    int execute(int mode, int flags) override
    {
        const int status = mInner->execute(mode, flags);
        ParamValue image;
        // The image is copied only when both the run and the read succeed.
        if (status == TOOL_OK && mInner->getParameter(TP_IMAGE, 0, image) == TOOL_OK)
            Tool::setParameter(TP_IMAGE, 0, image);
        return status;
    }
    FragmentPtr outFragment() const override { return mInner->outFragment(); }
    int setParameter(int id, int index, const ParamValue& value) override
    {
        // Logged before forwarding, so values the inner tool rejects still appear; ids below 0 are
        // not logged.
        if (id >= 0) mLog->emplace_back(id, value);
        const int status = mInner->setParameter(id, index, value);
        // The base class stores the value only when the inner tool accepts it; otherwise the inner
        // tool's status is returned.
        return status != TOOL_OK ? status : Tool::setParameter(id, index, value);
    }

private:
    ToolPtr mInner;
    std::vector<std::pair<int, ParamValue>>* mLog;
};

struct ToolFixture {
    ToolSite site;
    // Kept apart from `site`, so a wrapper always finds the real tool and never finds itself.
    ToolSite standard; // where the recording wrappers take the real tools from
    std::vector<std::pair<int, ParamValue>> log;

    ToolFixture()
    {
        // Both sites get the same set of standard tools.
        registerStandardTools(site);
        registerStandardTools(standard);
    }
    // Replaces `name` in the site with a recording wrapper around the real tool.
    std::vector<std::pair<int, ParamValue>>& record(const std::string& name)
    {
        // The factory runs each time the site makes this tool and wraps a fresh real tool from
        // `standard`; it captures `this`, so it must not be used after the fixture is gone.
        site.registerTool(name, [this, name] {
            return std::make_unique<RecordingTool>(standard.makeTool(name), &log);
        });
        // Every recorded tool writes to this one log, so tests clear it between operations.
        return log;
    }
};

} // namespace

TEST(PictureEditTools, AngleRuleAndBackgroundQuestion)
{
    // Each case holds the degrees entered, the direction, the angle expected and whether a
    // background is needed.
    const std::vector<std::tuple<int, bool, int, bool>> cases = {
        // degrees, right, angle, needs a background
        {90, true, 90, false},   {90, false, 270, false}, {0, true, 0, false},
        {0, false, 360, false},  {360, true, 360, false}, {30, true, 30, true},
        {30, false, 330, true},  {1, false, 359, true},   {180, false, 180, false},
    };
    for (const auto& [degrees, right, angle, ask] : cases) {
        EXPECT_EQ(rotateAngle(degrees, right), angle) << degrees << (right ? " right" : " left");
        EXPECT_EQ(rotateNeedsBackground(angle), ask) << angle;
    }
}

TEST(PictureEditTools, RotateByRightAnglesAgreesWithTheQuarterTurns)
{
    ToolFixture fx;
    const WA pic = numbered(13, 7);
    // A right turn of 180 must equal flipBoth, and 0 in either direction must leave the picture as
    // it is.
    const std::vector<std::tuple<std::string, int, WA>> cases = {
        {"right 90", rotateAngle(90, true), rotateRight90(pic)},
        {"left 90", rotateAngle(90, false), rotateLeft90(pic)},
        {"right 180", rotateAngle(180, true), flipBoth(pic)},
        {"right 0", rotateAngle(0, true), pic},
        {"left 0", rotateAngle(0, false), pic},
    };
    for (const auto& [what, angle, want] : cases)
        EXPECT_TRUE(rotateByDegree(fx.site, pic, angle, Rgb{}).samePixels(want)) << what;
}

TEST(PictureEditTools, ToolsGetTheirParameterTexts)
{
    ToolFixture fx;
    auto& log = fx.record("ImageRotate");
    // 45 degrees with a background colour exercises both parameters that the rotate tool logs.
    const WA turned = rotateByDegree(fx.site, numbered(9, 5), 45, Rgb{10, 20, 30});
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(turned.width(), 9); // the canvas grows to hold the turned corners
    ASSERT_EQ(log.size(), 2u);
    // The angle is passed as hundredths of a degree: 45 becomes 4500.
    EXPECT_EQ(std::get<int>(log[0].second), 4500);
    // The colour is packed as red + 256 * green + 65536 * blue, which here is 10 + 5120 + 1966080
    // = 1971210.
    EXPECT_EQ(std::get<PackedColor>(log[1].second), (PackedColor{10 + 256 * 20 + 65536 * 30}));

    log.clear();
    // The same log is returned again, so the returned reference is not needed.
    fx.record("Change_Size");
    WA pic = numbered(40, 30);
    pic.setResolution((300u << 16) | 150u); // 150 dpi across, 300 down
    const WA resized = resizePicture(fx.site, pic, 20, 45);
    ASSERT_EQ(resized.width(), 20);
    ASSERT_EQ(resized.height(), 45);
    EXPECT_EQ(resized.xDpi(), 150);
    EXPECT_EQ(resized.yDpi(), 150); // the horizontal resolution both ways
    ASSERT_EQ(log.size(), 4u);
    // The first logged parameter is the new size, and the second is 0.
    EXPECT_EQ(std::get<Point>(log[0].second), (Point{20, 45}));
    EXPECT_EQ(std::get<int>(log[1].second), 0);

    for (const char* name : {"sharp_filt", "smooth_simp"}) {
        log.clear();
        fx.record(name);
        // Picks the operation that uses the tool just recorded.
        const WA out = std::string(name) == "sharp_filt" ? sharpenPicture(fx.site, pic, nullptr)
                                                         : smoothPicture(fx.site, pic, nullptr);
        ASSERT_FALSE(out.isNull()) << name;
        ASSERT_EQ(log.size(), 4u) << name;
        // Both filters must log the same four integers in this order.
        const int want[4] = {3, 3, 0, 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::get<int>(log[size_t(i)].second), want[i]) << name << " " << i;
    }
}

TEST(PictureEditTools, FiltersStayInsideTheSelection)
{
    ToolFixture fx;
    const WA pic = noise(30, 20, 5);
    FragmentPtr sel = CreateEllipticFrg(Rect{4, 3, 18, 12});
    // Saved so the test can check that the filters leave the selection where it was.
    const Rect before = GetFragmentBoundRect(sel.get());
    // Both operations have the same signature, so their function pointers form one initializer
    // list.
    for (const auto& op : {sharpenPicture, smoothPicture}) {
        const WA out = op(fx.site, pic, sel.get());
        ASSERT_FALSE(out.isNull());
        int changed = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                Rgb a, b;
                pic.GetPixel(x, y, a.red, a.green, a.blue);
                out.GetPixel(x, y, b.red, b.green, b.blue);
                // Outside the ellipse every pixel must match; inside, the bool adds 1 for each
                // pixel that changed.
                if (!sel->contains(x, y)) ASSERT_EQ(a, b) << x << "," << y;
                else changed += a != b;
            }
        // Random noise makes most selected pixels change, so more than 100 shows the filter was
        // actually applied.
        EXPECT_GT(changed, 100);
        EXPECT_EQ(GetFragmentBoundRect(sel.get()), before); // the selection is not moved
    }
    // A flat picture stays flat under both.
    const WA flat = filled(8, 8, Rgb{70, 80, 90});
    EXPECT_TRUE(sharpenPicture(fx.site, flat, nullptr).samePixels(flat));
    EXPECT_TRUE(smoothPicture(fx.site, flat, nullptr).samePixels(flat));
}

TEST(PictureEditTools, MissingToolsGiveNoResult)
{
    // A site with no tools registered: every operation that needs a tool returns null.
    ToolSite empty;
    const WA pic = numbered(6, 4);
    EXPECT_TRUE(rotateByDegree(empty, pic, 45, Rgb{}).isNull());
    EXPECT_TRUE(sharpenPicture(empty, pic, nullptr).isNull());
    EXPECT_TRUE(smoothPicture(empty, pic, nullptr).isNull());
    EXPECT_TRUE(resizePicture(empty, pic, 3, 2).isNull());
}

TEST(PictureEditTools, ResizeDialogKeepsTheStartingAspect)
{
    // Each case holds the side typed, the starting width and height, and the other side expected.
    const std::vector<std::tuple<int, int, int, int>> cases = {
        // side typed, start width, start height, other side
        {300, 600, 400, 200}, {301, 600, 400, 200}, {1, 600, 400, 0},
        {50000, 20000, 90000, 225000}, // the product does not fit in 32 bits
    };
    for (const auto& [side, w, h, want] : cases) {
        EXPECT_EQ(resizeHeightForWidth(side, w, h), want) << side << " " << w << "x" << h;
        // The same numbers with height and width swapped must give the same answer through the
        // other direction.
        EXPECT_EQ(resizeWidthForHeight(side, h, w), want) << side << " " << h << "x" << w;
    }
}
