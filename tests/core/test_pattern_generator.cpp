// The road from the initial picture to the pattern, with the real tools.

#include "counting_sink.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc_fixture.h"
#include "pattern/color_correction.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/true_color.h"
#include "pattern/paintable_areas.h"
#include "pattern/pattern_generator.h"
#include "pattern/progress_sink.h"
#include "pattern/render_pattern.h"

#include <random>

using namespace pigmenta;
using namespace pigmenta::test;

TEST(PatternGrid, PageSizesResolutionsAndPages)
{
    // These are the raw values stored under the keys set in the loop; printer is the default
    // printer's page in pixels, when there is one.
    struct Case {
        int useCurrent, pages, paper, res, orient;
        std::optional<std::pair<int, int>> printer;
        GridSize want;
    } cases[] = {
        {0, 0, 3, 2, 0, std::nullopt, {4960, 7015}},   // A4 at 600 dpi
        {0, 1, 3, 2, 0, std::nullopt, {9921, 14031}},  // two pages each way: the grid doubles
        {0, 0, 0, 0, 1, std::nullopt, {1650, 1275}},   // letter landscape at 150 dpi
        {0, 0, 4, 9, 0, std::nullopt, {1748, 2480}},   // A5, unknown resolution: 300 dpi
        {1, 0, 3, 2, 0, std::pair{4800, 6800}, {4800, 6800}}, // the default printer's page
        {1, 2, 3, 2, 0, std::pair{100, 200}, {300, 600}},
        {1, 0, 1, 1, 0, std::nullopt, {2550, 4200}},   // no printer: the custom settings (legal)
    };
    // From the cases: paper 0 is letter, 1 legal, 3 A4 and 4 A5; res 0, 1 and 2 give 150, 300 and
    // 600 dpi. Letter landscape at 150 dpi is 11 x 150 by 8.5 x 150 = 1650 x 1275, and legal at
    // 300 dpi is 2550 x 4200.
    for (const Case& c : cases) {
        MemorySettings s;
        s.setInt("SETTINGS", "USECURPRN", c.useCurrent);
        // NUMPAGES n gives n + 1 pages each way: the 100 x 200 printer page with 2 becomes 300 x
        // 600, while A4 with 1 becomes 9921 x 14031, one more than twice 4960 x 7015.
        s.setInt("SETTINGS", "NUMPAGES", c.pages);
        s.setInt("SETTINGS", "PRNPAGESIZE", c.paper);
        s.setInt("SETTINGS", "PRNRES", c.res);
        s.setInt("SETTINGS", "PRNORIENT", c.orient);
        EXPECT_EQ(PatternGridSize(s, c.printer), c.want) << c.paper << " " << c.res;
    }
    // Defaults: the default printer when there is one, else A4 at 600 dpi.
    EXPECT_EQ(PatternGridSize(MemorySettings{}, std::nullopt), (GridSize{4960, 7015}));
}

TEST(PatternGrid, FilterWindows)
{
    // The pairs sit on either side of a multiple: 420 and 421 around 14 x 30 for smoothing, 1120
    // and 1121 around 14 x 80 for spots. 391 still gives 14, so a partial step rounds up, and 90
    // gives 3 for both.
    EXPECT_EQ(smoothingWindow(90), 3);
    EXPECT_EQ(smoothingWindow(420), 14);
    EXPECT_EQ(smoothingWindow(421), 15);
    EXPECT_EQ(smoothingWindow(391), 14);
    EXPECT_EQ(spotWindow(90), 3);
    EXPECT_EQ(spotWindow(1120), 14);
    EXPECT_EQ(spotWindow(1121), 15);
}

class GeneratorTest : public DocTest {
protected:
    ToolSite site;
    std::unique_ptr<DocPatternPipeline> generator;
    void SetUp() override
    {
        // The tools go into the site before the document and the pipeline are built, since both
        // are handed the site.
        registerStandardTools(site);
        // A small page so the tests stay quick: A5 at 150 dpi, 218 x 310 pixels.
        settings.setInt("SETTINGS", "USECURPRN", 0);
        settings.setInt("SETTINGS", "PRNPAGESIZE", 4);
        settings.setInt("SETTINGS", "PRNRES", 0);
        // The document gets the site and the brands folder; the pipeline is attached after it, so
        // Prepare runs through it.
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
        generator = std::make_unique<DocPatternPipeline>(site, settings);
        doc->setPipeline(generator.get());
    }
    static WA noisyPicture(int w, int h)
    {
        // Red rises with x and green with y, while blue is random from a fixed seed, so every run
        // sees the same picture.
        WA img = WA::create(WA_TRUECOLOR, w, h);
        std::mt19937 rng(3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.SetPixel(x, y, uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(rng() % 256));
        return img;
    }
};

TEST_F(GeneratorTest, PrepareMakesConsistentImagesOfTheFittedSize)
{
    loadPicture(noisyPicture(300, 200));
    doc->OnCommand(cmd::Prepare);
    ASSERT_TRUE(doc->hasConverted());
    // 218 x 310 fitted to 3:2 gives 218 x 145.
    EXPECT_EQ(doc->convertedPicture().width(), 218);
    EXPECT_EQ(doc->convertedPicture().height(), 145);
    EXPECT_EQ(doc->indexMap().type(), uint32_t(WA_GREY));
    EXPECT_EQ(doc->paintingPattern().type(), uint32_t(WA_PAL256));
    EXPECT_TRUE(doc->params().paletteFixed());
    // Every pixel of the converted picture is the paint its index names.
    const auto& colors = doc->params().colors();
    // A sample every 7th row and every 5th column keeps the check quick.
    for (int y = 0; y < 145; y += 7)
        for (int x = 0; x < 218; x += 5) {
            uint8_t i, g, b, r;
            doc->indexMap().GetPixel(x, y, i, g, b);
            // The index must name an existing paint before its colour is looked up.
            ASSERT_LT(i, colors.size());
            doc->convertedPicture().GetPixel(x, y, r, g, b);
            EXPECT_EQ(r, colors[i].red);
            EXPECT_EQ(g, colors[i].green);
            EXPECT_EQ(b, colors[i].blue);
        }
    EXPECT_EQ(doc->paintingPattern().palette()[32].peRed, 0x80); // ink: the border colour
}

TEST_F(GeneratorTest, MappingTakesTheNearestPaintOfTheCorrectedColour)
{
    loadPicture(noisyPicture(218, 145)); // already the grid size: not resized
    doc->OnCommand(cmd::Prepare);
    ASSERT_TRUE(doc->hasConverted());
    // A resize time of zero shows the resize step was skipped.
    EXPECT_EQ(generator->timings().resize, 0.0);
    // Map the picture again, unfiltered, and check each pixel by brute force.
    WA again = doc->initialPicture();
    // The converted picture is reset to the untouched initial picture, so the brute-force check
    // below sees the same input as the mapping, with no smoothing.
    doc->convertedPicture() = again;
    ASSERT_TRUE(generator->MapToPalette(*doc, doc->convertedPicture().rect()));
    const auto& colors = doc->params().colors();
    for (int y = 0; y < 145; y += 3)
        for (int x = 0; x < 218; x += 3) {
            uint8_t r, g, b, i;
            again.GetPixel(x, y, r, g, b);
            // The colour is corrected with 100 before comparing, and the smallest squared RGB
            // distance wins; the strict < keeps the lowest index on ties.
            const Rgb c = correctColor(Rgb{r, g, b}, 100);
            int best = 0, bestD = 1 << 30;
            for (size_t k = 0; k < colors.size(); ++k) {
                const int d = (c.red - colors[k].red) * (c.red - colors[k].red) +
                              (c.green - colors[k].green) * (c.green - colors[k].green) +
                              (c.blue - colors[k].blue) * (c.blue - colors[k].blue);
                if (d < bestD) bestD = d, best = int(k);
            }
            doc->indexMap().GetPixel(x, y, i, g, b);
            ASSERT_EQ(i, best) << x << "," << y;
        }
}

struct CancellingHost : ScriptedHost {
    int stepsBeforeCancel = 1 << 30;
    // Returns true, meaning cancel, once the counter falls below zero; the default is large enough
    // never to cancel.
    bool progressStep(int, int) override { return --stepsBeforeCancel < 0; }
};

// Prepare announces one pass more when the picture is resized to the
// pattern, and makes at least the passes it
// announces (the numbered pattern's last pass runs past the count, and
// the progress window shows "Generating template" meanwhile).
struct PassCountingHost : ScriptedHost {
    int announced = -1, passes = 0;
    // A new announcement restarts the pass count.
    void progressBegin(int n) override { announced = n, passes = 0; }
    void progressPass() override { ++passes; }
};

TEST_F(GeneratorTest, PrepareAnnouncesTheResizePass)
{
    const struct {
        const char* name;
        int width, height, method, announced;
    } cases[] = {
        {"resized, numbers", 300, 200, 5, 6},
        {"resized, outlined textures", 300, 200, 2, 7},
        {"already the pattern's size", 218, 145, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassCountingHost counting;
        // A fresh document on the counting host for each case, sharing the fixture's settings,
        // site and pipeline.
        doc = std::make_unique<CTessel20Doc>(counting, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
        doc->setPipeline(generator.get());
        ASSERT_TRUE(doc->ReplacePicture(noisyPicture(c.width, c.height), ORIGIN_FILE, "p.png"));
        doc->params().setTesselMethod(c.method);
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());
        EXPECT_EQ(counting.announced, c.announced);
        EXPECT_GE(counting.passes, counting.announced);
    }
}

TEST_F(GeneratorTest, CancelRestoresThePreviousPattern)
{
    CancellingHost cancelling;
    doc = std::make_unique<CTessel20Doc>(cancelling, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
    doc->setPipeline(generator.get());
    ASSERT_TRUE(doc->ReplacePicture(noisyPicture(300, 200), ORIGIN_FILE, "p.png"));
    doc->OnCommand(cmd::Prepare);
    ASSERT_TRUE(doc->hasConverted());
    const WA converted = doc->convertedPicture(), pattern = doc->paintingPattern();
    // The undo depth after the first Prepare, which a cancelled Prepare must not change.
    const int undo = doc->projectHistory().undoStack().size();
    // The scripted host's next answer is Yes.
    cancelling.answers = {MsgAnswer::Yes};
    cancelling.stepsBeforeCancel = 20; // somewhere in the mapping
    doc->OnCommand(cmd::Prepare);
    // sharesPixelsWith, not equal pixels: the previous images themselves are put back.
    EXPECT_TRUE(doc->convertedPicture().sharesPixelsWith(converted));
    EXPECT_TRUE(doc->paintingPattern().sharesPixelsWith(pattern));
    EXPECT_EQ(doc->projectHistory().undoStack().size(), undo);
}

TEST_F(GeneratorTest, RemoveSpotsFiltersTheIndexMapAgain)
{
    loadPicture(noisyPicture(300, 200));
    doc->OnCommand(cmd::Prepare);
    const WA index = doc->indexMap();
    doc->OnCommand(cmd::RemoveSpots);
    // RemoveSpots gives the index map new pixels and one undo step of its own; Undo puts the
    // earlier buffer back.
    EXPECT_FALSE(doc->indexMap().sharesPixelsWith(index));
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 2);
    doc->OnCommand(cmd::Undo);
    EXPECT_TRUE(doc->indexMap().sharesPixelsWith(index));
}

TEST_F(GeneratorTest, PalettePicturesAreWidenedFirst)
{
    PALETTEENTRY pal[256] = {};
    // Red rises and green falls with the index; the pixels take the values 0 to 238 from x * 2.
    for (int i = 0; i < 256; ++i) pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), 40, 0};
    WA indexed = WA::create(WA_PAL256, 120, 80, pal);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) indexed.SetPixel(x, y, uint8_t(x * 2));
    loadPicture(indexed);
    doc->OnCommand(cmd::Prepare);
    EXPECT_TRUE(doc->hasConverted());
}

// --- the steps of Prepare on images and parameters alone, no document ----------------

namespace {

PatternParams fourPaints()
{
    PatternParams params;
    // Near white, near black, red and blue: four colours far apart.
    params.paints = {{250, 250, 250}, {20, 20, 20}, {200, 30, 30}, {30, 30, 200}};
    return params;
}

} // namespace

TEST_F(GeneratorTest, StepsMakeAPatternOfImagesAlone)
{
    const WA picture = noisyPicture(90, 60);
    // A copy that shares the picture's pixels, checked at the end to show the steps never write
    // into the picture.
    const WA pictureBefore = picture;
    // The steps run on images and parameters only, with no document.
    PatternGenerator steps(site);
    PatternParams params = fourPaints();
    ProgressSink quiet;
    // Smoothing and resizing work on a true-colour copy.
    WA converted = toTrueColor(picture);
    ASSERT_TRUE(steps.Smooth(converted));
    ASSERT_TRUE(steps.Resize(converted, 45, 30));
    ASSERT_EQ(converted.width(), 45);
    ASSERT_EQ(converted.height(), 30);
    WA index = WA::create(WA_GREY, 45, 30);
    ASSERT_TRUE(steps.MapToPalette(converted, index, converted.rect(), params, quiet));
    // Areas below 40 pixels take a neighbour's paint.
    params.paintable.minAreaPixels = 40;
    ASSERT_TRUE(steps.RemoveSpots(index, converted, params, quiet));
    EXPECT_TRUE(picture.sharesPixelsWith(pictureBefore)) << "the picture is only read";

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 45; ++x) {
            const int i = index.row(y)[x];
            // Every index names one of the four paints, and the converted pixel holds that paint's
            // exact colour.
            ASSERT_LT(i, 4) << x << "," << y;
            uint8_t r, g, b;
            converted.GetPixel(x, y, r, g, b);
            ASSERT_EQ((Rgb{r, g, b}), params.paints[size_t(i)]) << x << "," << y;
        }
    const AreaMap areas = labelAreas(index);
    // With a single area left there is nothing to compare; otherwise every area has at least 40
    // pixels after RemoveSpots.
    for (int a = 0; a < areas.count() && areas.count() > 1; ++a)
        EXPECT_GE(areas.pixels[size_t(a)], 40) << "area " << a;

    WA pattern = WA::create(WA_PAL256, 45, 30);
    RenderParams render;
    render.method = PATTERN_BORDERS;
    // Rendering borders over the full rectangle must run to completion.
    EXPECT_EQ(RenderPattern(index, pattern, index.rect(), false, render, quiet), RenderResult::Done);
}

// A step that stops early says so; with no paints nothing is touched at all.
TEST_F(GeneratorTest, StepsStopWhenTheSinkCancels)
{
    struct Case {
        const char* name;
        bool spots; // RemoveSpots, else MapToPalette
        bool paints;
        int cancelAt;
        int steps; // reported before stopping
        bool ok;
    };
    // cancelAt -1 never cancels. A full run reports 30 steps, one per row of the 30-row picture,
    // and a cancel at report n stops with n reported.
    const Case cases[] = {
        {"mapping runs through", false, true, -1, 30, true},
        {"mapping cancelled at the first report", false, true, 1, 1, false},
        {"mapping without paints", false, false, -1, 0, false},
        {"spots run through", true, true, -1, 30, true},
        {"spots cancelled in the repaint", true, true, 3, 3, false},
    };
    PatternGenerator steps(site);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WA converted = toTrueColor(noisyPicture(45, 30));
        WA index = WA::create(WA_GREY, 45, 30);
        const WA convertedBefore = converted, indexBefore = index;
        const PatternParams params = c.paints ? fourPaints() : PatternParams{};
        CountingSink sink;
        sink.cancelAt = c.cancelAt;
        const bool ok = c.spots ? steps.RemoveSpots(index, converted, params, sink)
                                : steps.MapToPalette(converted, index, converted.rect(), params,
                                                     sink);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(sink.steps, c.steps);
        // RemoveSpots announces two passes even when it is cancelled in the repaint; mapping
        // announces none.
        EXPECT_EQ(sink.passes, c.spots ? 2 : 0);
        if (!c.paints) {
            // With no paints, neither image gets new pixels.
            EXPECT_TRUE(converted.sharesPixelsWith(convertedBefore));
            EXPECT_TRUE(index.sharesPixelsWith(indexBefore));
        }
    }
}
