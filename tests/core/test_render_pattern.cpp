/*
 * Tests RenderPattern, which turns an index map of paint positions into a 256-colour pattern of
 * outlines, textures, shades and number glyphs. The RenderTest fixture drives it through a
 * CTessel20Doc, with ProgressHost recording passes and row steps and cancelling on request. The
 * RenderImages tests call it on bare images with RenderParams and a sink, and check the
 * RenderResult it returns. Expectations come from helpers: expectedOutline rebuilds the outline
 * rule pixel by pixel, stamp draws a glyph, and difference reports the first mismatching pixel.
 * Tests reload their images first, because load refills the pattern with kUntouched so that pixels
 * no pass wrote stay recognisable.
 */
#include "counting_sink.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc_fixture.h"
#include "pattern/number_glyphs.h"
#include "pattern/render_passes.h"
#include "pattern/render_pattern.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <sstream>

using namespace pigmenta;
using namespace pigmenta::test;

namespace {

constexpr uint8_t kUntouched = 77; // what the pattern holds before a render

// Counts passes and row steps; answers "cancelled" at step number cancelAt.
struct ProgressHost : ScriptedHost {
    int passes = 0;
    std::vector<std::pair<int, int>> steps; // (done, total) in order
    int cancelAt = -1;

    void progressPass() override { ++passes; }
    // Steps are counted across all passes of one render, starting at 1. Only the cancelAt-th step
    // answers true, so the default -1 never cancels.
    bool progressStep(int done, int total) override
    {
        steps.emplace_back(done, total);
        // Returns true only once, exactly at the step numbered cancelAt.
        return int(steps.size()) == cancelAt;
    }
};

using IndexFn = std::function<int(int x, int y)>;

WA indexMap(int w, int h, const IndexFn& index)
{
    WA map = WA::create(WA_GREY, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            map.rowWrite(y)[x] = uint8_t(index(x, y));
    return map;
}

// Areas of four positions with ragged edges and stray pixels.
WA raggedMap(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(0, 11);
    return indexMap(w, h, [&](int x, int y) {
        const int n = noise(rng);
        // Blocks of 5 columns by 4 rows get positions mixed modulo 4. About 2 of 12 pixels (n is 0
        // or 1) are shifted by 1 or 2 to make stray pixels. With x = 7, y = 5 and n = 5 the
        // position is (1 + 3) % 4 = 0.
        return (x / 5 + (y / 4) * 3 + (n == 0 ? 1 : 0) + (n == 1 ? 2 : 0)) % 4;
    });
}

Rect workRect(const Rect& request, const WA& image)
{
    // Grows the request by two pixels on every side and clips the result to the image, so a
    // request partly or wholly outside shrinks or becomes empty.
    return Rect::fromEdges(request.left() - 2, request.bottom() - 2, request.right() + 2,
                           request.top() + 2)
        .intersected(image.rect());
}

// The outline rule checked pixel by pixel: the frame is ink; inside the work
// rectangle a pixel whose position differs from its left or lower neighbour is
// ink, any other is paper (or `before`'s pixel when paper is false); outside
// the work rectangle `before` stays.
WA expectedOutline(const WA& index, const WA& before, const Rect& work, bool paper)
{
    WA out = before;
    const int w = index.width(), h = index.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& p = out.rowWrite(y)[x];
            const int v = index.row(y)[x];
            // The frame test comes first, so frame pixels are ink even outside the work rectangle.
            // Skipping the frame also guarantees that x - 1 and y - 1 exist for interior pixels.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) p = kPatternInk;
            else if (!work.contains(x, y)) continue;
            else if (v != index.row(y)[x - 1] || v != index.row(y - 1)[x]) p = kPatternInk;
            else if (paper) p = kPatternPaper;
        }
    return out;
}

// Ink of the glyph of `number` centred on (px, py), clipped to the image.
void stamp(WA& pattern, int number, int px, int py)
{
    // Number n uses glyph n - 1. The 16 x 16 box starts 8 pixels left of and below the point,
    // clamped at 0, so a point at (0, 0) puts the box at (0, 0) instead of centring it. Glyph
    // bytes below 128 are ink, and pixels past the right or top edge are dropped.
    const uint8_t* glyph = NumberGlyph(number - 1);
    const int gx = std::max(0, px - 8), gy = std::max(0, py - 8);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            if (glyph[16 * j + i] < 128 && gx + i < pattern.width() && gy + j < pattern.height())
                pattern.rowWrite(gy + j)[gx + i] = kPatternInk;
}

// Empty when equal, else where they first differ.
std::string difference(const WA& got, const WA& want)
{
    // An empty string means the images are equal.
    if (got.width() != want.width() || got.height() != want.height()) return "sizes differ";
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.row(y)[x] != want.row(y)[x]) {
                std::ostringstream s;
                s << "at (" << x << ", " << y << "): " << int(got.row(y)[x]) << ", want "
                  << int(want.row(y)[x]);
                return s.str();
            }
    return {};
}

class RenderTest : public ::testing::Test {
protected:
    MemorySettings settings;
    ProgressHost host;
    std::unique_ptr<CTessel20Doc> doc;

    void SetUp() override
    {
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        // Eight colours by default; tests that need another count call usePalette again.
        usePalette(8);
    }
    void usePalette(int n)
    {
        CTesselParams& params = doc->params();
        params.clearColors();
        for (int i = 0; i < n; ++i) {
            CFlossColor c;
            c.name = "paint " + std::to_string(i);
            c.paletteIndex = i;
            // Each colour gets a distinct red and its own palette index; the palette is then
            // marked fixed.
            c.red = uint8_t(8 * i);
            params.appendColor(c);
        }
        params.setPaletteFixed(true);
    }
    // The three pattern images; the pattern starts as kUntouched everywhere.
    void load(WA index)
    {
        const int w = index.width(), h = index.height();
        WA pattern = WA::create(WA_PAL256, w, h);
        for (int y = 0; y < h; ++y)
            std::fill_n(pattern.rowWrite(y), w, kUntouched);
        // The converted picture is a fresh truecolour image of the same size. The index map and
        // the pattern are moved into the document.
        doc->setPatternImages(WA::create(WA_TRUECOLOR, w, h), std::move(index), std::move(pattern));
    }
    bool render(int method, const Rect& rect, bool keepNumbers = false)
    {
        // The method is stored in the document's parameters, where RenderPattern reads it.
        doc->params().setTesselMethod(method);
        return RenderPattern(*doc, rect, keepNumbers);
    }
    bool renderAll(int method, bool keepNumbers = false)
    {
        return render(method, doc->indexMap().rect(), keepNumbers);
    }
    const WA& index() const { return doc->indexMap(); }
    const WA& pattern() const { return doc->paintingPattern(); }
    // Puts the pattern back to kUntouched.
    void resetPattern() { load(WA(index())); }
};

} // namespace

TEST(RenderTables, TextureTablesArePermutations)
{
    // Each texture table must hold the 64 values 0..63 once each, which sorting checks.
    for (int t = 0; t < kTextureTableCount; ++t) {
        const uint8_t* table = textureTable(t);
        ASSERT_NE(table, nullptr);
        std::vector<int> values(table, table + 64);
        std::sort(values.begin(), values.end());
        for (int v = 0; v < 64; ++v)
            ASSERT_EQ(values[size_t(v)], v) << "table " << t;
    }
    // Indices outside 0..kTextureTableCount - 1 give nullptr.
    EXPECT_EQ(textureTable(-1), nullptr);
    EXPECT_EQ(textureTable(kTextureTableCount), nullptr);
}

TEST(RenderTables, NumberGlyphsStayInTheirBox)
{
    std::set<std::vector<uint8_t>> distinct;
    for (int k = 0; k < kNumberGlyphCount; ++k) {
        const uint8_t* glyph = NumberGlyph(k);
        ASSERT_NE(glyph, nullptr);
        // Glyph k is also the resource numbered kFirstNumberGlyphResource + k, with the same
        // pointer.
        EXPECT_EQ(LoadGlyphResource(kFirstNumberGlyphResource + k), glyph);
        int ink = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const uint8_t v = glyph[16 * j + i];
                // Glyph bytes are either 10 (ink) or 255 (paper).
                ASSERT_TRUE(v == 10 || v == 255) << "glyph " << k + 1;
                if (v != 10) continue;
                ++ink;
                // Ink must stay within rows 4..10 and columns 4..12 of the 16 x 16 box.
                EXPECT_TRUE(j >= 4 && j <= 10 && i >= 4 && i <= 12)
                    << "glyph " << k + 1 << " inks row " << j << " column " << i;
            }
        EXPECT_GT(ink, 5) << "glyph " << k + 1;
        distinct.insert(std::vector<uint8_t>(glyph, glyph + 256));
    }
    // No two numbers may share a glyph.
    EXPECT_EQ(distinct.size(), size_t(kNumberGlyphCount));
    EXPECT_EQ(NumberGlyph(-1), nullptr);
    EXPECT_EQ(NumberGlyph(kNumberGlyphCount), nullptr);
    EXPECT_EQ(LoadGlyphResource(kFirstNumberGlyphResource - 1), nullptr);
    EXPECT_EQ(LoadGlyphResource(kFirstNumberGlyphResource + kNumberGlyphCount), nullptr);
}

// Methods 0 and 5 (numbers kept) against the rule checked pixel by pixel, over
// requests inside, across and outside the image.
TEST_F(RenderTest, OutlinesMatchTheNeighbourRule)
{
    // On a 53 x 41 map: the whole image, an interior patch, a single pixel, a patch over the
    // top-right corner, one wholly outside, an empty one, and a thin strip.
    const Rect requests[] = {{0, 0, 53, 41}, {10, 7, 20, 12}, {0, 0, 1, 1},   {50, 38, 10, 10},
                             {-9, -9, 3, 3}, {20, 20, 0, 0},  {1, 30, 51, 2}};
    for (const int method : {PATTERN_BORDERS, PATTERN_NUMBERS})
        for (const Rect& request : requests) {
            SCOPED_TRACE(::testing::Message() << "method " << method << " request " << request.x
                                              << "," << request.y << " " << request.width << "x"
                                              << request.height);
            // The map's seed follows request.x, so each request sees a different ragged map.
            load(raggedMap(53, 41, unsigned(request.x + 100)));
            const WA before = pattern();
            // PATTERN_NUMBERS is run with numbers kept, and this test expects it to give the same
            // outlines as PATTERN_BORDERS.
            ASSERT_TRUE(render(method, request, method == PATTERN_NUMBERS));
            EXPECT_EQ(difference(pattern(), expectedOutline(index(), before,
                                                            workRect(request, before), true)),
                      "");
        }
}

// With outlines, a textured or shaded pattern keeps its fill inside the areas.
TEST_F(RenderTest, OutlinedFillIsTheFillWithBorders)
{
    const std::pair<int, int> methods[] = {{PATTERN_TEXTURE, PATTERN_TEXTURE_BORDERS},
                                           {PATTERN_SHADES, PATTERN_SHADES_BORDERS}};
    for (const auto& [plain, outlined] : methods)
        for (const Rect& request : {Rect{0, 0, 37, 29}, Rect{6, 9, 13, 8}}) {
            SCOPED_TRACE(::testing::Message() << "method " << outlined << " request at "
                                              << request.x);
            load(raggedMap(37, 29, 3));
            // The plain fill result is kept, then the outlined method renders over a reset
            // pattern. With paper false, the outline goes on top of the saved fill.
            ASSERT_TRUE(render(plain, request));
            const WA filled = pattern();
            resetPattern();
            ASSERT_TRUE(render(outlined, request));
            EXPECT_EQ(difference(pattern(), expectedOutline(index(), filled,
                                                            workRect(request, filled), false)),
                      "");
        }
}

TEST_F(RenderTest, TexturePositionsKAndKPlus16ShareTheTableNotTheBand)
{
    // Thirty-two colours give positions 0 to 31, so k and k + 16 both have colours.
    usePalette(32);
    for (const int k : {3, 0, 15}) {
        SCOPED_TRACE(::testing::Message() << "positions " << k << " and " << k + 16);
        // k left, k + 16 right; columns x and x + 16 share the texture's column.
        load(indexMap(32, 16, [k](int x, int) { return x < 16 ? k : k + 16; }));
        ASSERT_TRUE(renderAll(PATTERN_TEXTURE_BORDERS));
        std::set<int> lightBlock;
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x) {
                const int light = pattern().row(y)[x], dark = pattern().row(y)[x + 16];
                // The left half must be light (192 and up), and the pixel 16 columns right must be
                // exactly 64 darker, so the two halves use the same table in bands 64 apart.
                ASSERT_GE(light, 192) << x << "," << y;
                ASSERT_EQ(light - dark, 64) << x << "," << y;
                // Columns and rows 1..8 form one full 8 x 8 repeat of the texture.
                if (x < 9 && y < 9) lightBlock.insert(light);
            }
        EXPECT_EQ(lightBlock.size(), 64u) << "one 8 x 8 repeat holds every level of its band";
    }
}

TEST_F(RenderTest, ShadesAreOneLevelPerPosition)
{
    struct Case {
        int colors;
        std::vector<int> levels; // of positions 0, 1, ...
    };
    // The listed levels step by 12, 64 and 2 from 192, which fits 64 / colours rounded down for 5,
    // 1 and 32 colours.
    const Case cases[] = {
        {5, {192, 204, 216, 228, 240}},
        {1, {192, 0, 64, 128}}, // 192 + 64k wraps modulo 256
        {32, {192, 194, 196}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colors << " colours");
        usePalette(c.colors);
        const int bands = int(c.levels.size());
        // Bands of 8 columns, one per position, and a last band of position 40 (no tile).
        load(indexMap(8 * (bands + 1), 12, [&](int x, int) { return x / 8 < bands ? x / 8 : 40; }));
        ASSERT_TRUE(renderAll(PATTERN_SHADES));
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < pattern().width() - 1; ++x) {
                // Position 40's band must stay kUntouched: no shade is written there.
                const int want = x / 8 < bands ? c.levels[size_t(x / 8)] : kUntouched;
                ASSERT_EQ(pattern().row(y)[x], want) << x << "," << y;
            }
    }
}

// Numbered patterns: the outline of a keep-numbers render plus the glyphs
// expected at their number points.
TEST_F(RenderTest, NumbersGoToTheMiddleOfTheWidestRun)
{
    struct Number {
        int number, px, py;
    };
    struct Case {
        const char* name;
        int w, h;
        IndexFn index;
        std::vector<Number> numbers;
    };
    const Case cases[] = {
        {"one colour: a single 1, in the highest of equal runs", 40, 30,
         [](int, int) { return 0; }, {{1, 16, 16}}},
        {"separate areas of one colour each get a number; a thin one none", 80, 24,
         [](int x, int) { return x >= 10 && x < 14 ? 2 : x < 24 || x >= 56 ? 1 : 0; },
         {{2, 8, 16}, {1, 40, 16}, {2, 64, 16}}},
        {"the widest run wins over higher rows", 64, 48,
         [](int x, int y) {
             // A 40-pixel bar over rows 8..15 and a 16-pixel stem over rows 16..39 form area 1;
             // the rest is position 0.
             const bool bar = y >= 8 && y < 16 && x >= 8 && x < 48;
             const bool stem = y >= 16 && y < 40 && x >= 16 && x < 32;
             return bar || stem ? 1 : 0;
         },
         {{1, 32, 40}, {2, 24, 8}}},
        {"a glyph near the corner of a small picture is clipped", 12, 10,
         [](int, int) { return 0; }, {{1, 0, 0}}},
        {"a position without a glyph repeats the glyph before", 48, 16,
         [](int x, int) { return x < 24 ? 0 : 40; }, {{1, 8, 8}, {1, 32, 8}}},
        {"no glyph yet: nothing", 16, 16, [](int, int) { return 40; }, {}},
        {"narrow picture: no numbers", 7, 20, [](int x, int y) { return (x + y) / 3 % 3; }, {}},
        {"low picture: no numbers", 20, 7, [](int x, int y) { return (x + y) / 3 % 3; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(indexMap(c.w, c.h, c.index));
        const WA before = pattern();
        // With numbers kept, the render must be the bare outline; that result becomes the base for
        // the expected glyphs.
        ASSERT_TRUE(renderAll(PATTERN_NUMBERS, true));
        WA want = pattern();
        ASSERT_EQ(difference(want, expectedOutline(index(), before, index().rect(), true)), "");
        for (const Number& n : c.numbers)
            stamp(want, n.number, n.px, n.py);
        resetPattern();
        // A full render without keeping numbers must equal that outline with the listed glyphs
        // stamped on.
        ASSERT_TRUE(renderAll(PATTERN_NUMBERS));
        EXPECT_EQ(difference(pattern(), want), "");
    }
}

TEST_F(RenderTest, OneColourPictureIsPaperFrameAndOne)
{
    load(indexMap(40, 30, [](int, int) { return 0; }));
    // As the palette check below shows, the border colour's low byte becomes the first field of
    // entry 32: 0x102030 gives {0x30, 0x20, 0x10}.
    doc->params().setBorderColor(0x102030);
    ASSERT_TRUE(renderAll(PATTERN_NUMBERS));
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const int v = pattern().row(y)[x];
            ASSERT_TRUE(v == kPatternPaper || v == kPatternInk) << x << "," << y;
            const bool frame = x == 0 || y == 0 || x == 39 || y == 29;
            if (frame) ASSERT_EQ(v, kPatternInk);
            else ink += v == kPatternInk;
        }
    // Interior ink must be exactly glyph 1's ink, so a one-colour picture gets a single number and
    // no outline inside.
    EXPECT_EQ(ink, int(std::count(NumberGlyph(0), NumberGlyph(0) + 256, 10)));
    EXPECT_EQ(pattern().palette()[32], (PALETTEENTRY{0x30, 0x20, 0x10, 0}));
}

TEST_F(RenderTest, KeepNumbersRepaintsPaperAndBordersOnly)
{
    load(indexMap(40, 30, [](int x, int y) { return x > 30 && y < 5 ? 1 : 0; }));
    ASSERT_TRUE(renderAll(PATTERN_NUMBERS));
    const WA numbered = pattern();
    const Rect request{10, 10, 4, 4}; // over the "1" at (8 ... 23, 8 ... 23)
    ASSERT_TRUE(render(PATTERN_NUMBERS, request, true));
    EXPECT_EQ(difference(pattern(), expectedOutline(index(), numbered,
                                                    workRect(request, numbered), true)),
              "");
    // Keeping numbers still repaints paper over the work rectangle, so the part of the glyph under
    // it is gone.
    EXPECT_FALSE(pattern().samePixels(numbered)) << "part of the glyph was erased";
}

TEST_F(RenderTest, MethodSixLeavesThePatternAsItWas)
{
    load(raggedMap(30, 20, 5));
    const PALETTEENTRY odd{1, 2, 3, 0};
    // An unusual entry 32 and a white border colour show whether PATTERN_NONE touches the palette.
    doc->paintingPattern().SetPaletteEntries(32, 1, &odd);
    const WA before = pattern();
    doc->params().setBorderColor(0xffffff);
    EXPECT_TRUE(renderAll(PATTERN_NONE));
    EXPECT_TRUE(pattern().samePixels(before)); // palette included
    // Besides equal pixels, the pattern still shares its pixel storage with the copy taken before
    // the render.
    EXPECT_TRUE(pattern().sharesPixelsWith(before));
    EXPECT_EQ(host.passes, 0);
}

TEST_F(RenderTest, BorderColourChangesOnlyPaletteEntry32)
{
    // Each colour value is paired with its expected entry; 0x00ff8040 gives {0x40, 0x80, 0xff}.
    const std::pair<int32_t, PALETTEENTRY> colors[] = {{0x808080, {128, 128, 128, 0}},
                                                       {0x00ff8040, {0x40, 0x80, 0xff, 0}},
                                                       {0x123456, {0x56, 0x34, 0x12, 0}}};
    load(raggedMap(33, 25, 9));
    ASSERT_TRUE(renderAll(PATTERN_NUMBERS));
    const WA first = pattern();
    for (const auto& [colorRef, entry] : colors) {
        resetPattern();
        doc->params().setBorderColor(colorRef);
        ASSERT_TRUE(renderAll(PATTERN_NUMBERS));
        // Changing the border colour leaves every pixel as in the first render.
        EXPECT_EQ(difference(pattern(), first), "");
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(pattern().palette()[size_t(i)],
                      i == 32 ? entry : first.palette()[size_t(i)])
                << "entry " << i;
    }
}

// 40 x 30 pixels: the fill pass reports 30 rows, the border pass 28, the
// number pass 3 grid rows.
TEST_F(RenderTest, ProgressCountsPassesAndRows)
{
    struct Case {
        int method;
        std::vector<int> rows; // steps of each pass
    };
    // PATTERN_SHADES_BORDERS runs its fill pass before its border pass; PATTERN_NUMBERS runs
    // borders, then numbers.
    const Case cases[] = {{PATTERN_BORDERS, {28}},      {PATTERN_TEXTURE, {30}},
                          {PATTERN_SHADES_BORDERS, {30, 28}}, {PATTERN_NUMBERS, {28, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method);
        load(raggedMap(40, 30, 1));
        host.passes = 0;
        host.steps.clear();
        ASSERT_TRUE(renderAll(c.method));
        EXPECT_EQ(host.passes, int(c.rows.size()));
        std::vector<std::pair<int, int>> want;
        for (const int total : c.rows)
            for (int done = 1; done <= total; ++done)
                want.emplace_back(done, total);
        // Each pass reports steps 1..total, in the pass order.
        EXPECT_EQ(host.steps, want);
    }
}

TEST_F(RenderTest, CancelRollsTheDocumentBack)
{
    struct Case {
        int method;
        int cancelAt; // step that answers "cancelled"
        const char* pass;
    };
    // Steps count across passes: after the 30 fill rows, step 33 is the third border row. After
    // the 28 border rows, step 29 is the first number row.
    const Case cases[] = {{PATTERN_TEXTURE_BORDERS, 5, "fill"},
                          {PATTERN_TEXTURE_BORDERS, 33, "border"},
                          {PATTERN_BORDERS, 1, "border"},
                          {PATTERN_NUMBERS, 29, "number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << ", " << c.pass << " pass");
        load(raggedMap(40, 30, 2));
        // The undo snapshot pushed before the render is what a cancel must pop again.
        doc->PushProjectUndo();
        const WA snapshotPattern = pattern();
        host.steps.clear();
        host.cancelAt = c.cancelAt;
        EXPECT_FALSE(renderAll(c.method));
        EXPECT_EQ(int(host.steps.size()), c.cancelAt) << "nothing reported after the cancel";
        EXPECT_TRUE(pattern().samePixels(snapshotPattern));
        EXPECT_FALSE(doc->projectHistory().canUndo()) << "the snapshot was taken back";
        host.cancelAt = -1;
    }
}

TEST_F(RenderTest, RefusesImagesThatDoNotFit)
{
    load(raggedMap(20, 10, 4));
    // An index map one row taller than the 20 x 10 pattern is refused, leaving the pattern as it
    // was.
    doc->setPatternImages(doc->convertedPicture(), WA::create(WA_GREY, 20, 11),
                          doc->paintingPattern());
    const WA before = pattern();
    EXPECT_FALSE(renderAll(PATTERN_NUMBERS));
    EXPECT_TRUE(pattern().samePixels(before));
    // A truecolour pattern is refused, as is rendering after the images are released.
    doc->setPatternImages(doc->convertedPicture(), WA::create(WA_GREY, 20, 10),
                          WA::create(WA_TRUECOLOR, 20, 10));
    EXPECT_FALSE(renderAll(PATTERN_BORDERS));
    doc->releasePatternImages();
    EXPECT_FALSE(renderAll(PATTERN_BORDERS));
}

// --- the renderer on images and parameters alone, no document ------------------------

namespace {

WA untouchedPattern(int w, int h)
{
    WA pattern = WA::create(WA_PAL256, w, h);
    for (int y = 0; y < h; ++y)
        std::fill_n(pattern.rowWrite(y), w, kUntouched);
    return pattern;
}

// Three areas: position 1 left and right, 0 between, and a thin 2 inside the
// left one (too narrow for a grid number).
WA threeAreas()
{
    // Columns 0..23 and 56..79 are position 1, columns 24..55 position 0, and columns 10..13 a
    // 4-wide strip of position 2.
    return indexMap(80, 24, [](int x, int) {
        return x >= 10 && x < 14 ? 2 : x < 24 || x >= 56 ? 1 : 0;
    });
}

} // namespace

TEST(RenderImages, OutlinesNumbersAndInkFromParametersAlone)
{
    const WA index = threeAreas();
    const WA indexBefore = index;
    WA pattern = untouchedPattern(80, 24);
    RenderParams params;
    params.method = PATTERN_NUMBERS;
    params.borderColor = 0x123456;
    params.colorCount = 3;
    CountingSink sink;
    ASSERT_EQ(RenderPattern(index, pattern, index.rect(), false, params, sink), RenderResult::Done);

    // Position 1 gets 2 at (8, 16) and (64, 16), position 0 gets 1 at (40, 16), and the 4-wide
    // strip gets none.
    WA want = expectedOutline(index, untouchedPattern(80, 24), index.rect(), true);
    stamp(want, 2, 8, 16);
    stamp(want, 1, 40, 16);
    stamp(want, 2, 64, 16);
    EXPECT_EQ(difference(pattern, want), "");
    // Border colour 0x123456 becomes the ink entry {0x56, 0x34, 0x12}.
    EXPECT_EQ(pattern.palette()[kPatternInk], (PALETTEENTRY{0x56, 0x34, 0x12, 0}));
    EXPECT_EQ(sink.passes, 2); // borders, numbers
    EXPECT_TRUE(index.sharesPixelsWith(indexBefore)) << "the index map is only read";

    // The numbers the parameters name, in place of position + 1.
    params.numbers.shown = {7, 3, 9};
    pattern = untouchedPattern(80, 24);
    ASSERT_EQ(RenderPattern(index, pattern, index.rect(), false, params, sink), RenderResult::Done);
    WA shown = expectedOutline(index, untouchedPattern(80, 24), index.rect(), true);
    for (const int px : {8, 64}) drawNumber(shown, 3, px, 16);
    drawNumber(shown, 7, 40, 16);
    EXPECT_EQ(difference(pattern, shown), "");
}

// With a number in every area, redrawing after an edit gives exactly the
// pattern a full render of the edited map gives: no extra number for the
// piece of a large area the edit's rectangle cuts, none lost outside it.
TEST(RenderImages, EveryAreaNumbersAfterAnEditAreThoseOfAFullRender)
{
    // Position 0 fills the lower-left block, position 1 the upper-left block (y counted from the
    // bottom), and position 2 columns 70..119.
    WA index = indexMap(120, 60, [](int x, int y) { return x < 70 ? (y < 30 ? 0 : 1) : 2; });
    RenderParams params;
    params.method = PATTERN_NUMBERS;
    params.colorCount = 4;
    // Every separate area gets a number, not only the widest run of each position.
    params.numbers.everyArea = true;
    ProgressSink quiet;
    WA pattern = untouchedPattern(120, 60);
    ASSERT_EQ(RenderPattern(index, pattern, index.rect(), false, params, quiet), RenderResult::Done);

    // A speck of paint 3 painted into area 2, far from where its number sits.
    const Rect edit{100, 4, 3, 3};
    for (int y = edit.y; y < edit.y + edit.height; ++y)
        for (int x = edit.x; x < edit.x + edit.width; ++x)
            index.rowWrite(y)[x] = 3;
    // First a render that keeps numbers, as while dragging, then one that redraws them, as on
    // release, both over the edit's rectangle.
    ASSERT_EQ(RenderPattern(index, pattern, edit, true, params, quiet), RenderResult::Done); // dragging
    ASSERT_EQ(RenderPattern(index, pattern, edit, false, params, quiet), RenderResult::Done); // released

    WA full = untouchedPattern(120, 60);
    ASSERT_EQ(RenderPattern(index, full, index.rect(), false, params, quiet), RenderResult::Done);
    // Both edited renders together must match a fresh full render of the edited map.
    EXPECT_EQ(difference(pattern, full), "");
}

// What a render that does not finish leaves: the index map as it was, and
// neither frame nor ink colour.
TEST(RenderImages, CancelAndRefusalThroughTheSink)
{
    struct Case {
        const char* name;
        int method;
        int patternHeight;
        int cancelAt;
        RenderResult result;
        int passes;
        bool framed;
    };
    // The border pass of 80 x 24 reports 22 rows; the number pass follows.
    const Case cases[] = {
        {"finished", PATTERN_NUMBERS, 24, -1, RenderResult::Done, 2, true},
        {"cancelled in the border pass", PATTERN_NUMBERS, 24, 1, RenderResult::Cancelled, 1, false},
        {"cancelled in the number pass", PATTERN_NUMBERS, 24, 23, RenderResult::Cancelled, 2, false},
        {"cancelled in the fill pass", PATTERN_SHADES_BORDERS, 24, 5, RenderResult::Cancelled, 1,
         false},
        {"a pattern of another size", PATTERN_NUMBERS, 23, -1, RenderResult::Failed, 0, false},
        {"method 6", PATTERN_NONE, 24, -1, RenderResult::Done, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WA index = threeAreas();
        const WA indexBefore = index;
        WA pattern = untouchedPattern(80, c.patternHeight);
        RenderParams params;
        params.method = c.method;
        params.borderColor = 0x0000ff;
        params.colorCount = 3;
        CountingSink sink;
        sink.cancelAt = c.cancelAt;
        EXPECT_EQ(RenderPattern(index, pattern, index.rect(), false, params, sink), c.result);
        EXPECT_EQ(sink.passes, c.passes);
        // Only cancelled cases check that the step count stopped at the cancelling step.
        if (c.cancelAt > 0) {
            EXPECT_EQ(sink.steps, c.cancelAt) << "nothing reported after the cancel";
        }
        EXPECT_TRUE(index.sharesPixelsWith(indexBefore));
        // Row h - 1, column 0 is a frame corner, ink only when the render finished.
        const uint8_t corner = pattern.row(c.patternHeight - 1)[0];
        EXPECT_EQ(corner == kPatternInk, c.framed);
        // Border colour 0x0000ff becomes entry {0xff, 0, 0}, expected only in the finished case.
        EXPECT_EQ(pattern.palette()[kPatternInk] == (PALETTEENTRY{0xff, 0, 0, 0}), c.framed);
    }
}
