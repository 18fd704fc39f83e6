// The road from the initial picture to the pattern, with the real tools.

#include "doc_fixture.h"
#include "pattern/color_correction.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/pattern_generator.h"

#include <random>

using namespace pigmenta;
using namespace pigmenta::test;

TEST(PatternGrid, PageSizesResolutionsAndPages)
{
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
    for (const Case& c : cases) {
        MemorySettings s;
        s.setInt("SETTINGS", "USECURPRN", c.useCurrent);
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
    std::unique_ptr<PatternGenerator> generator;
    void SetUp() override
    {
        registerStandardTools(site);
        // A small page so the tests stay quick: A5 at 150 dpi, 218 x 310 pixels.
        settings.setInt("SETTINGS", "USECURPRN", 0);
        settings.setInt("SETTINGS", "PRNPAGESIZE", 4);
        settings.setInt("SETTINGS", "PRNRES", 0);
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
        generator = std::make_unique<PatternGenerator>(site, settings);
        doc->setPipeline(generator.get());
    }
    static WA noisyPicture(int w, int h)
    {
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
    for (int y = 0; y < 145; y += 7)
        for (int x = 0; x < 218; x += 5) {
            uint8_t i, g, b, r;
            doc->indexMap().GetPixel(x, y, i, g, b);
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
    EXPECT_EQ(generator->timings().resize, 0.0);
    // Map the picture again, unfiltered, and check each pixel by brute force.
    WA again = doc->initialPicture();
    doc->convertedPicture() = again;
    ASSERT_TRUE(generator->MapToPalette(*doc, doc->convertedPicture().rect()));
    const auto& colors = doc->params().colors();
    for (int y = 0; y < 145; y += 3)
        for (int x = 0; x < 218; x += 3) {
            uint8_t r, g, b, i;
            again.GetPixel(x, y, r, g, b);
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
    bool progressStep(int, int) override { return --stepsBeforeCancel < 0; }
};

TEST_F(GeneratorTest, CancelRestoresThePreviousPattern)
{
    CancellingHost cancelling;
    doc = std::make_unique<CTessel20Doc>(cancelling, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
    doc->setPipeline(generator.get());
    ASSERT_TRUE(doc->ReplacePicture(noisyPicture(300, 200), ORIGIN_FILE, "p.png"));
    doc->OnCommand(cmd::Prepare);
    ASSERT_TRUE(doc->hasConverted());
    const WA converted = doc->convertedPicture(), pattern = doc->paintingPattern();
    const int undo = doc->projectHistory().undoStack().size();
    cancelling.answers = {MsgAnswer::Yes};
    cancelling.stepsBeforeCancel = 20; // somewhere in the mapping
    doc->OnCommand(cmd::Prepare);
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
    EXPECT_FALSE(doc->indexMap().sharesPixelsWith(index));
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 2);
    doc->OnCommand(cmd::Undo);
    EXPECT_TRUE(doc->indexMap().sharesPixelsWith(index));
}

TEST_F(GeneratorTest, PalettePicturesAreWidenedFirst)
{
    PALETTEENTRY pal[256] = {};
    for (int i = 0; i < 256; ++i) pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), 40, 0};
    WA indexed = WA::create(WA_PAL256, 120, 80, pal);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) indexed.SetPixel(x, y, uint8_t(x * 2));
    loadPicture(indexed);
    doc->OnCommand(cmd::Prepare);
    EXPECT_TRUE(doc->hasConverted());
}
