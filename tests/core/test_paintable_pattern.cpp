// Paintable-pattern options in the project and on the pattern: stored only
// when on, read back, skipped when foreign; catalogue numbers drawn as the
// paints' own numbers.

#include "doc/doc_pattern_pipeline.h"
#include "doc_fixture.h"
#include "palette/paint_brand.h"
#include "pattern/number_glyphs.h"
#include "pattern/render_pattern.h"

#include <gtest/gtest.h>

namespace pigmenta::test {
namespace {

class PaintableProject : public DocTest {};

TEST_F(PaintableProject, OptionsTravelInTheProjectOnlyWhenOn)
{
    prepared();
    const std::string plain = dir.file("plain.mop");
    ASSERT_TRUE(doc->OnSaveDocument(plain));
    EXPECT_EQ(readAll(plain).find(PaintableParams::kBlockTag), std::string::npos);

    PaintableParams on;
    on.minAreaMm2 = 4;
    on.minWidthMm = 1.25;
    on.labelEveryArea = true;
    on.labelRepeatMm = 60;
    on.oklab = true;
    on.catalogueNumbers = true;
    doc->paintable() = on;
    const std::string with = dir.file("with.mop");
    ASSERT_TRUE(doc->OnSaveDocument(with));
    // Everything before the block is the plain file, byte for byte.
    const std::string a = readAll(plain), b = readAll(with);
    ASSERT_GT(b.size(), a.size());
    EXPECT_EQ(b.compare(0, a.size(), a), 0);

    ASSERT_TRUE(doc->OnOpenDocument(plain));
    EXPECT_TRUE(doc->paintable().isDefault());
    ASSERT_TRUE(doc->OnOpenDocument(with));
    EXPECT_EQ(doc->paintable(), on);

    // Bytes after the origin path that are no options block are left alone.
    const std::string junk = dir.write("junk.mop", a + "\x03xyz and more");
    std::string error;
    ASSERT_TRUE(doc->OnOpenDocument(junk, &error)) << error;
    EXPECT_TRUE(doc->paintable().isDefault());
}

TEST_F(PaintableProject, NewProjectsTakeTheOptionsFromTheSettings)
{
    settings.setInt("SETTINGS", "MINAREA", 400);
    settings.setInt("SETTINGS", "LABELALL", 1);
    doc->OnNewDocument();
    EXPECT_DOUBLE_EQ(doc->paintable().minAreaMm2, 4.0);
    EXPECT_TRUE(doc->paintable().labelEveryArea);
    EXPECT_FALSE(doc->paintable().oklab);

    // Defaults never add keys to a user's settings.
    MemorySettings untouched;
    PaintableParams{}.writeSettings(untouched);
    EXPECT_EQ(untouched.getInt("SETTINGS", "MINAREA", -1), -1);
}

// New options make the pattern again when areas or matching change, draw it
// again when only the numbers do, and are taken back when the user keeps the
// old pattern.
TEST_F(PaintableProject, NewOptionsMakeOrDrawThePatternAgain)
{
    prepared();
    const int creates = pipeline.creates, renders = pipeline.renders;

    PaintableParams numbers;
    numbers.labelEveryArea = true;
    doc->SetPaintable(numbers);
    EXPECT_EQ(pipeline.creates, creates);
    EXPECT_EQ(pipeline.renders, renders + 1);
    EXPECT_EQ(settings.getInt("SETTINGS", "LABELALL", 0), 1);

    PaintableParams areas = numbers;
    areas.minAreaMm2 = 4;
    doc->SetPaintable(areas); // "reconverted?" answered Yes
    EXPECT_EQ(pipeline.creates, creates + 1);
    EXPECT_EQ(doc->paintable(), areas);

    PaintableParams larger = areas;
    larger.minAreaMm2 = 9;
    host.answers.push_back(MsgAnswer::No);
    doc->SetPaintable(larger);
    EXPECT_EQ(pipeline.creates, creates + 1);
    EXPECT_EQ(doc->paintable(), areas);
    EXPECT_EQ(settings.getInt("SETTINGS", "MINAREA", 0), 400);

    // Undo goes back to the pattern and the options it was made with.
    doc->Undo();
    EXPECT_EQ(doc->paintable(), numbers);
    doc->Undo();
    EXPECT_TRUE(doc->paintable().isDefault());
}

TEST(NumberStamps, AnyNumberUpToFourDigits)
{
    const auto inkColumns = [](const NumberStamp& s) {
        std::vector<int> columns;
        for (int x = 0; x < s.width; ++x)
            for (int y = 0; y < kNumberGlyphSize; ++y)
                if (s.pixels[size_t(y) * size_t(s.width) + size_t(x)] < 128) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    // The shipped glyphs up to 35.
    const NumberStamp seven = numberStamp(7);
    ASSERT_EQ(seven.width, kNumberGlyphSize);
    EXPECT_TRUE(std::equal(seven.pixels.begin(), seven.pixels.end(), NumberGlyph(6)));
    // 36 ... 999 in 16 columns, 1000 ... 9999 in 20, ink centred.
    struct Case {
        int number, width, inked;
    } const cases[] = {{36, 16, 9}, {123, 16, 14}, {999, 16, 14}, {1000, 20, 19}, {9023, 20, 19}};
    for (const Case& c : cases) {
        const NumberStamp s = numberStamp(c.number);
        ASSERT_EQ(s.width, c.width) << c.number;
        const std::vector<int> columns = inkColumns(s);
        ASSERT_FALSE(columns.empty());
        EXPECT_LE(columns.back() - columns.front() + 1, c.inked) << c.number;
        EXPECT_LE(std::abs(columns.front() - (c.width - 1 - columns.back())), 1) << c.number;
    }
    // The digits are those of the shipped two-digit glyphs: "3" of 123 is the "3" of 13.
    const NumberStamp s = numberStamp(123);
    for (int y = 0; y < kNumberGlyphSize; ++y)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.pixels[size_t(y) * 16 + size_t(11 + i)], NumberGlyph(12)[y * 16 + 9 + i]);
    EXPECT_TRUE(numberStamp(0).empty());
    EXPECT_TRUE(numberStamp(10000).empty());
}

// Stable numbers: the catalogue number where the brand gives one the pattern
// can draw, else the paint's place in its brand file, else its palette place.
TEST(StableNumbers, CatalogueNumberElseBrandFilePositionElsePalettePosition)
{
    TempDir dir;
    const std::string brandFile = dir.write("Mix.dat", "PAINT=Mix\n"
                                                       "Red,12,200,0,0,\n"
                                                       "Umber,,120,80,40,\n"
                                                       "Sky,,120,180,240,\n"
                                                       "Huge,123456,10,10,10,\n");
    std::vector<CFlossColor> colors;
    for (const auto& p : CPaintBrand::Load(brandFile).paints)
        colors.push_back(*p);
    CFlossColor stray = colors[1]; // a paint its brand file no longer has
    stray.name = "Gone";
    colors.push_back(stray);
    std::swap(colors[0], colors[2]); // palette order differs from the file's

    PaintableParams options;
    EXPECT_TRUE(shownNumbers(options, colors).empty());
    options.catalogueNumbers = true;
    // Sky (file 3), Umber (file 2), Red (12), Huge (file 4: 123456 is too wide), Gone (palette 5).
    EXPECT_EQ(shownNumbers(options, colors), (std::vector<int>{3, 2, 12, 4, 5}));

    // An edited brand file moves its paints; the numbers follow the file.
    dir.write("Mix.dat", "PAINT=Mix\nSky,,120,180,240,\nRed,12,200,0,0,\nUmber,,120,80,40,\n");
    EXPECT_EQ(shownNumbers(options, colors), (std::vector<int>{1, 3, 12, 4, 5}));
    std::filesystem::remove(brandFile);
    EXPECT_EQ(shownNumbers(options, colors), (std::vector<int>{1, 2, 12, 4, 5}));
}

} // namespace
} // namespace pigmenta::test
