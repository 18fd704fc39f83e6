// A loaded palette meets this machine's brand files: paints are found by
// name and catalogue number in their brand, wherever the palette was saved.
#include "palette/paint_brand.h"
#include "palette/palette_brands.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pigmenta;
using pigmenta::test::TempDir;

TEST(PaletteBrands, EntriesAreFoundInTheirBrandOrLeftOut)
{
    TempDir dir;
    // The brand files go in their own folder, and every call below is given that folder.
    std::filesystem::create_directories(dir.file("brands"));
    const std::string acrylic =
        dir.write("brands/Acrylic.dat", "PAINT=Acrylic\r\nRed,11,200,0,0,\r\nBlue,12,0,0,190,\r\n");
    // The file name and its PAINT= header differ, so the "file gone" case, which names brand Oils
    // with a path that does not exist, can only be matched through the header.
    dir.write("brands/Renamed.dat", "PAINT=Oils\r\nUmber,7,90,60,30,\r\n");
    dir.write("brands/Broken.dat", "PAINT=Broken\r\n");

    const auto entry = [](std::string brand, std::string source, std::string name, int number,
                          int index) {
        CFlossColor c;
        c.brand = std::move(brand);
        c.brandSource = std::move(source);
        c.name = std::move(name);
        c.catalogNumber = number;
        c.paletteIndex = index;
        // Every case stores red 1, while each brand file gives a different red (0, 200 or 90), so
        // the red checked afterwards shows the colour was taken from the brand.
        c.red = 1; // the brand's colour replaces whatever was stored
        return c;
    };
    struct Case {
        const char* what;
        CFlossColor in;
        bool kept;
        uint8_t red; // afterwards, when kept
    };
    const Case cases[] = {
        {"this machine's file", entry("Acrylic", acrylic, "Blue", 12, 4), true, 0},
        {"another machine's path, same file name",
         entry("Acrylic", "C:\\Paints\\ACRYLIC.DAT", "Red", 11, 9), true, 200},
        {"file gone, brand named in a header", entry("Oils", "/old/Oils.dat", "Umber", 7, 2), true,
         90},
        {"paint not in the brand", entry("Acrylic", acrylic, "Green", 13, 1), false, 0},
        {"same name, other number", entry("Acrylic", acrylic, "Red", 99, 1), false, 0},
        {"no such brand anywhere", entry("Pastel", "/x/Pastel.dat", "Red", 11, 1), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<CFlossColor> colors{c.in};
        const PaletteMatch match = matchPaletteToBrands(colors, dir.file("brands"));
        // missing counts the dropped entries: 0 when the case is kept and 1 otherwise.
        EXPECT_EQ(match.missing, c.kept ? 0 : 1) << c.what;
        ASSERT_EQ(colors.size(), c.kept ? 1u : 0u) << c.what;
        if (!c.kept) continue;
        EXPECT_EQ(colors[0].name, c.in.name) << c.what;
        EXPECT_EQ(colors[0].paletteIndex, c.in.paletteIndex) << c.what;
        EXPECT_EQ(colors[0].red, c.red) << c.what;
        // A kept entry's brandSource must name a file that exists here, even when it arrived as a
        // foreign or stale path.
        EXPECT_TRUE(std::filesystem::exists(colors[0].brandSource)) << c.what;
    }

    // Order is kept and every missing entry is counted.
    std::vector<CFlossColor> mixed;
    for (const Case& c : cases)
        mixed.push_back(c.in);
    // Cases four to six have no match, so three of the six entries go and Blue, Red and Umber
    // remain in their first order.
    EXPECT_EQ(matchPaletteToBrands(mixed, dir.file("brands")).missing, 3);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].name, "Blue");
    EXPECT_EQ(mixed[2].name, "Umber");
}
