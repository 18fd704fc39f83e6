/*
 * Tests the pattern-parameter record CTesselParams together with the settings store, the brand
 * folder lookup and the binary forms it reads and writes. Each fixture test builds a record from
 * empty MemorySettings and a fresh temporary folder holding one brand file, Acrylic.dat, so brand
 * lookups resolve there. The tests cover the defaults and the startup colour grid, the order of
 * settings keys, which fields copyFrom and operator== take part in, the exact serial byte layout
 * and its failure cases, palette files, re-anchoring of the current colour and the legacy
 * fixed-size parameter block. Helpers at the top record settings traffic, build paint colours and
 * serialize a record to bytes.
 */
#include "doc/tessel_params.h"

#include "palette/paint_brand.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace pigmenta;
using pigmenta::test::TempDir;
namespace fs = std::filesystem;

namespace
{

// Paints with catalogue numbers 11, 12 and 13 (the middle one twice in colour).
const char* const kAcrylicBrand = "PAINT=Acrylic Set\r\n"
                                  "\r\n"
                                  "Crimson,11,200,10,20,\r\n"
                                  "Ochre,12,204,119,34,\r\n"
                                  "Slate,13,90,100,110,\r\n";

// Settings that log every read and write as "SECTION/KEY", in call order.
class RecordingSettings : public MemorySettings
{
public:
    // Mutable because the getters are const overrides yet must still log each read.
    mutable std::vector<std::string> reads;
    std::vector<std::string> writes;

    // Each override logs "SECTION/KEY" before delegating, so a test can compare the exact sequence
    // of keys that a constructor or writeSettings touches.
    int getInt(const std::string& s, const std::string& k, int def) const override
    {
        reads.push_back(s + "/" + k);
        return MemorySettings::getInt(s, k, def);
    }
    std::string getString(const std::string& s, const std::string& k,
                          const std::string& def) const override
    {
        reads.push_back(s + "/" + k);
        return MemorySettings::getString(s, k, def);
    }
    void setInt(const std::string& s, const std::string& k, int v) override
    {
        writes.push_back(s + "/" + k);
        MemorySettings::setInt(s, k, v);
    }
    void setString(const std::string& s, const std::string& k, const std::string& v) override
    {
        writes.push_back(s + "/" + k);
        MemorySettings::setString(s, k, v);
    }
};

class TesselParamsTest : public ::testing::Test
{
protected:
    // Writes the brand file before every test, so make() finds Acrylic.dat as the only brand, and
    // therefore the first, in a folder no other test shares.
    void SetUp() override { dir.write("Acrylic.dat", kAcrylicBrand); }
    // Every value of this record comes from the constructor's defaults, and its brand falls back
    // to the folder's first brand file.
    CTesselParams make() const { return CTesselParams(MemorySettings(), dir.path()); }

    TempDir dir;
};

CFlossColor paint(const std::string& name, int32_t catalog, int32_t index, uint8_t r, uint8_t g,
                  uint8_t b)
{
    // brandSource is a fixed path outside the temporary folder, so it only has to be carried
    // through unchanged; in the serial form it appears after its one-byte length of 19.
    CFlossColor c;
    c.brand = "Acrylic Set";
    c.brandSource = "/brands/Acrylic.dat";
    c.name = name;
    c.catalogNumber = catalog;
    c.paletteIndex = index;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

// Rebuilds the palette of `p` after `edit` changed a copy of its colours.
void editColors(CTesselParams& p, const std::function<void(std::vector<CFlossColor>&)>& edit)
{
    // The palette is changed here only through clearColors and appendColor, so edits go to a copy
    // that is then appended back in its original order.
    std::vector<CFlossColor> cs = p.colors();
    edit(cs);
    p.clearColors();
    for (const CFlossColor& c : cs)
        p.appendColor(c);
}

std::vector<uint8_t> serialized(const CTesselParams& p)
{
    // Writes the record alone into a fresh archive, so the bytes start with the record's first
    // field, which the byte-level tests rely on.
    ArchiveWriter w;
    p.serialize(w);
    return w.bytes();
}

} // namespace

// --- settings ------------------------------------------------------------------

TEST(Settings, MemorySettingsKeepsValuesBySectionKeyAndType)
{
    MemorySettings s;
    // An unset key returns the caller's default for either type.
    EXPECT_EQ(s.getInt("SETTINGS", "PENWIDTH", 7), 7);
    EXPECT_EQ(s.getString("SETTINGS", "BRAND", "none"), "none");

    s.setInt("SETTINGS", "PENWIDTH", 3);
    s.setInt("PRINT", "PENWIDTH", 9);
    s.setString("SETTINGS", "BRAND", "/b/x.dat");
    s.setInt("SETTINGS", "PENWIDTH", 4); // overwrite
    EXPECT_EQ(s.getInt("SETTINGS", "PENWIDTH", 0), 4);
    EXPECT_EQ(s.getInt("PRINT", "PENWIDTH", 0), 9);
    EXPECT_EQ(s.getString("SETTINGS", "BRAND", ""), "/b/x.dat");
    // Three distinct section and key pairs remain: the second PENWIDTH write in SETTINGS replaced
    // the first, and PENWIDTH in PRINT is a separate entry.
    EXPECT_EQ(s.size(), 3u);

    // Names are exact, and a value of the other type reads as the default.
    EXPECT_EQ(s.getInt("SETTINGS", "penwidth", -5), -5);
    // BRAND holds a string, so reading it as an int yields the default rather than a parsed value.
    EXPECT_EQ(s.getInt("SETTINGS", "BRAND", -5), -5);
    EXPECT_EQ(s.getString("SETTINGS", "PENWIDTH", "d"), "d");
    s.setString("SETTINGS", "PENWIDTH", "wide"); // a key changes type when rewritten
    // After the string rewrite the int stored earlier is gone, so getInt falls back to -1.
    EXPECT_EQ(s.getInt("SETTINGS", "PENWIDTH", -1), -1);
}

// --- construction ----------------------------------------------------------------

TEST_F(TesselParamsTest, FreshRecordHasTheDefaults)
{
    const CTesselParams p = make();
    // 36 is the size of the startup grid checked in the next test, not the needed count of 32.
    EXPECT_EQ(p.colorCount(), 36);
    EXPECT_EQ(p.tesselMethod(), 5);
    EXPECT_EQ(p.borderColor(), 0x808080);
    EXPECT_EQ(p.neededNumColors(), 32);
    EXPECT_EQ(p.curColor(), 0);
    EXPECT_EQ(p.curBrandColor(), -1);
    EXPECT_FALSE(p.paletteFixed());
    EXPECT_EQ(p.dotsPerPatternPixel(), 4);
    EXPECT_EQ(p.penWidth(), 1);
    EXPECT_EQ(p.penShape(), 1);
    EXPECT_EQ(p.secondColor(), (SecondColor{255, 232, 196}));
    // With no BRAND setting the record picks the folder's only brand file.
    EXPECT_EQ(p.brandFile(), dir.file("Acrylic.dat"));
}

TEST_F(TesselParamsTest, StartupGridRunsBlueInnermost)
{
    const CTesselParams p = make();
    // Positions run red outermost, green in the middle and blue innermost over 3 red, 4 green and
    // 3 blue levels, 36 in all: position 11 is 0*12 + 3*3 + 2, giving red 0, green 191, blue 170,
    // and position 30 is 2*12 + 2*3 + 0, giving 170, 127, 0.
    struct Expect {
        int pos;
        uint8_t r, g, b;
    } expect[] = {{0, 0, 0, 0},      {1, 0, 0, 85},      {2, 0, 0, 170},     {3, 0, 63, 0},
                  {11, 0, 191, 170}, {12, 85, 0, 0},     {23, 85, 191, 170}, {24, 170, 0, 0},
                  {30, 170, 127, 0}, {35, 170, 191, 170}};
    for (const Expect& e : expect) {
        const CFlossColor& c = p.colors()[e.pos];
        EXPECT_EQ((std::array{c.red, c.green, c.blue}), (std::array{e.r, e.g, e.b})) << e.pos;
    }
    // Each grid colour carries its own position as palette index, has no paint name or brand, and
    // differs from every earlier entry.
    for (int i = 0; i < p.colorCount(); ++i) {
        const CFlossColor& c = p.colors()[i];
        EXPECT_EQ(c.paletteIndex, i);
        EXPECT_TRUE(c.name.empty() && c.brand.empty() && c.brandSource.empty());
        for (int j = 0; j < i; ++j)
            EXPECT_NE(c, p.colors()[j]) << i << " repeats " << j;
    }
}

TEST(TesselParams, BrandLookupAtConstruction)
{
    // Each case builds its own folder inside the loop, so files of one case never reach the next.
    struct Case {
        const char* what;
        std::vector<std::string> files; // written into the brand folder
        std::string brandSetting;       // "@" + name: a file of the folder
        std::string expected;           // file name in the folder; empty: throws
    } cases[] = {
        {"empty setting takes the first by name",
         {"Beta.dat", "Alpha.DAT", "notes.txt"},
         "",
         "Alpha.DAT"},
        {"missing file takes the first by name",
         {"Zeta.dat", "Mu.dat"},
         "/nowhere/X.dat",
         "Mu.dat"},
        {"an existing file is kept", {"Alpha.dat", "Beta.dat"}, "@Beta.dat", "Beta.dat"},
        {"a folder is not a brand file", {"Alpha.dat"}, "@", "Alpha.dat"},
        {"no brand at all", {"notes.txt"}, "", ""},
        {"empty folder", {}, "", ""},
    };
    // In the first case Alpha.DAT wins over Beta.dat, so the extension matches in any case and
    // files are taken in name order, while notes.txt never counts as a brand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& f : c.files)
            dir.write(f, kAcrylicBrand);
        MemorySettings s;
        std::string setting = c.brandSetting;
        // The "@" prefix is replaced by a path in the case's own folder, which is only known
        // inside the loop; "@" alone yields the folder itself.
        if (!setting.empty() && setting[0] == '@') setting = dir.file(setting.substr(1));
        s.setString("SETTINGS", "BRAND", setting);
        // An empty expectation means the folder holds no brand file, so construction must throw
        // rather than leave the brand empty.
        if (c.expected.empty()) {
            EXPECT_THROW((void)CTesselParams(s, dir.path()), BrandNotFoundError);
        } else {
            EXPECT_EQ(CTesselParams(s, dir.path()).brandFile(), dir.file(c.expected));
        }
    }
    // A brand folder that does not exist fails the same way as one without brand files.
    EXPECT_THROW((void)CTesselParams(MemorySettings(), "/no/such/folder"), BrandNotFoundError);
}

TEST(TesselParams, ShippedBrandsGiveTheFirstByName)
{
    // Uses the brand folder named by the PIGMENTA_BRANDS_DIR macro, so the result depends on the
    // brand files found there.
    const CTesselParams p(MemorySettings(), PIGMENTA_BRANDS_DIR);
    const std::vector<std::string> brands = ListBrandFiles(PIGMENTA_BRANDS_DIR);
    ASSERT_FALSE(brands.empty());
    // The record's choice must equal the first entry of ListBrandFiles, tying construction to the
    // same ordering.
    EXPECT_EQ(p.brandFile(), brands.front());
    EXPECT_EQ(fs::path(p.brandFile()).filename(), "Artist Acrylics.dat");
}

// --- settings of the record ----------------------------------------------------------

TEST_F(TesselParamsTest, SettingsKeysOrderAndRoundTrip)
{
    // Construction reads eleven keys under SETTINGS; the read order puts CURBRANDCOLOR after the
    // pen keys while writeSettings writes it before them, so the two lists below differ only
    // there.
    RecordingSettings s;
    CTesselParams p(s, dir.path());
    const std::vector<std::string> readOrder = {"SETTINGS/TESSELMETHOD",
                                                "SETTINGS/BORDERCOLOR",
                                                "SETTINGS/UGR",
                                                "SETTINGS/UGG",
                                                "SETTINGS/UGB",
                                                "SETTINGS/CURCOLOR",
                                                "SETTINGS/PENWIDTH",
                                                "SETTINGS/PENSHAPE",
                                                "SETTINGS/CURBRANDCOLOR",
                                                "SETTINGS/BRAND",
                                                "SETTINGS/NEEDEDNUMCOLORS"};
    EXPECT_EQ(s.reads, readOrder);

    p.setTesselMethod(2);
    p.setBorderColor(0x0000ff);
    p.setSecondColor({1, 2, 3});
    p.setCurColor(7);
    p.setCurBrandColor(12);
    p.setPenWidth(9);
    p.setPenShape(0);
    p.setNeededNumColors(24);
    p.writeSettings(s);
    const std::vector<std::string> writeOrder = {"SETTINGS/TESSELMETHOD",
                                                 "SETTINGS/BORDERCOLOR",
                                                 "SETTINGS/UGR",
                                                 "SETTINGS/UGG",
                                                 "SETTINGS/UGB",
                                                 "SETTINGS/CURCOLOR",
                                                 "SETTINGS/CURBRANDCOLOR",
                                                 "SETTINGS/PENWIDTH",
                                                 "SETTINGS/PENSHAPE",
                                                 "SETTINGS/BRAND",
                                                 "SETTINGS/NEEDEDNUMCOLORS"};
    EXPECT_EQ(s.writes, writeOrder);
    EXPECT_EQ(s.getInt("SETTINGS", "BORDERCOLOR", 0), 0xff);
    // The second colour is stored as three ints, UGR, UGG and UGB, so blue 3 reads back from UGB.
    EXPECT_EQ(s.getInt("SETTINGS", "UGB", 0), 3);
    // BRAND holds the full path of the resolved brand file, not the base name used in the serial
    // form.
    EXPECT_EQ(s.getString("SETTINGS", "BRAND", ""), dir.file("Acrylic.dat"));

    // A record made from these settings starts where this one left off.
    EXPECT_EQ(CTesselParams(s, dir.path()), p);
}

// --- copy and equality -------------------------------------------------------------

TEST_F(TesselParamsTest, CopyFromLeavesDotsAndPenAlone)
{
    // Every field of src is set away from its default so that each copied or skipped field is
    // visible.
    CTesselParams src = make();
    src.clearColors();
    src.appendColor(paint("Ochre", 12, 0, 204, 119, 34));
    src.setPaletteFixed(true);
    src.setNeededNumColors(12);
    src.setBorderColor(0x102030);
    src.setTesselMethod(0);
    src.setSecondColor({4, 5, 6});
    src.setCurColor(3);
    src.setCurBrandColor(8);
    src.setBrandFile("/other/Other.dat");
    src.setDotsPerPatternPixel(9);
    src.setPenWidth(6);
    src.setPenShape(0);

    CTesselParams dst = make();
    // copyFrom takes the palette, the fixed flag and the other stored fields, but leaves the
    // target's dots per pattern pixel, pen width and pen shape at their defaults of 4, 1 and 1.
    dst.copyFrom(src);
    EXPECT_EQ(dst.colors(), src.colors());
    EXPECT_EQ(dst.colors()[0].paletteIndex, 0);
    EXPECT_TRUE(dst.paletteFixed());
    EXPECT_EQ(dst.neededNumColors(), 12);
    EXPECT_EQ(dst.borderColor(), 0x102030);
    EXPECT_EQ(dst.tesselMethod(), 0);
    EXPECT_EQ(dst.secondColor(), (SecondColor{4, 5, 6}));
    EXPECT_EQ(dst.curColor(), 3);
    EXPECT_EQ(dst.curBrandColor(), 8);
    EXPECT_EQ(dst.brandFile(), "/other/Other.dat");
    EXPECT_EQ(dst.dotsPerPatternPixel(), 4);
    EXPECT_EQ(dst.penWidth(), 1);
    EXPECT_EQ(dst.penShape(), 1);
    EXPECT_NE(dst, src); // the pen takes part in equality

    // The C++ copy is a full twin.
    const CTesselParams twin(src);
    // The copy constructor, unlike copyFrom, also carries dots per pattern pixel and the pen.
    EXPECT_EQ(twin, src);
    EXPECT_EQ(twin.dotsPerPatternPixel(), 9);
    EXPECT_TRUE(twin.paletteFixed());
}

TEST_F(TesselParamsTest, EqualityTakesPartFieldByField)
{
    // Each case changes one field of a copy of the defaults; stillEqual true means operator==
    // ignores that field, and both argument orders are checked so the comparison stays symmetric.
    struct Case {
        const char* what;
        std::function<void(CTesselParams&)> change;
        bool stillEqual;
    } cases[] = {
        {"palette fixed flag", [](CTesselParams& p) { p.setPaletteFixed(true); }, true},
        {"dots per pattern pixel", [](CTesselParams& p) { p.setDotsPerPatternPixel(2); }, true},
        {"a colour's palette index",
         [](CTesselParams& p) { editColors(p, [](auto& cs) { cs[0].paletteIndex = 99; }); }, true},
        {"pen width", [](CTesselParams& p) { p.setPenWidth(2); }, false},
        {"pen shape", [](CTesselParams& p) { p.setPenShape(0); }, false},
        {"needed colours", [](CTesselParams& p) { p.setNeededNumColors(31); }, false},
        {"pattern method", [](CTesselParams& p) { p.setTesselMethod(2); }, false},
        {"border colour", [](CTesselParams& p) { p.setBorderColor(0); }, false},
        {"second colour red",
         [](CTesselParams& p) {
             p.setSecondColor({254, 232, 196});
         },
         false},
        {"second colour green",
         [](CTesselParams& p) {
             p.setSecondColor({255, 0, 196});
         },
         false},
        {"second colour blue",
         [](CTesselParams& p) {
             p.setSecondColor({255, 232, 0});
         },
         false},
        {"current colour", [](CTesselParams& p) { p.setCurColor(1); }, false},
        {"current brand colour", [](CTesselParams& p) { p.setCurBrandColor(0); }, false},
        {"brand file case",
         [](CTesselParams& p) {
             // Upper-cases the last letter of the path, which make() ends with ".dat": the brand
             // file compares with case, although lookups in the folder ignore it.
             std::string f = p.brandFile();
             f.back() = 'T';
             p.setBrandFile(f);
         },
         false},
        {"one colour fewer", [](CTesselParams& p) { p.removeColorAt(35); }, false},
        {"a colour's name",
         [](CTesselParams& p) { editColors(p, [](auto& cs) { cs[5].name = "x"; }); }, false},
        {"a colour's blue",
         [](CTesselParams& p) { editColors(p, [](auto& cs) { cs[35].blue ^= 1; }); }, false},
    };
    // Only the fixed flag, dots per pattern pixel and the colours' palette indices are ignored;
    // pen, counts, method, colours, current positions and the brand file all count.
    const CTesselParams base = make();
    EXPECT_EQ(base, base);
    for (const Case& c : cases) {
        CTesselParams other(base);
        c.change(other);
        EXPECT_EQ(other == base, c.stillEqual) << c.what;
        EXPECT_EQ(base == other, c.stillEqual) << c.what;
    }
}

// --- serial form ---------------------------------------------------------------------

TEST_F(TesselParamsTest, SerialFormBytes)
{
    CTesselParams p = make();
    p.clearColors();
    p.appendColor(paint("Red", 7, 0, 1, 2, 3));
    p.setNeededNumColors(12);
    p.setTesselMethod(2);
    p.setBorderColor(0x0000ff);
    // A Windows-style path: the serial form stores only its base name, Acrylic, dropping both
    // folder and extension.
    p.setBrandFile("C:\\Paints\\Acrylic.dat");
    p.setSecondColor({9, 8, 7});
    p.setCurColor(0);
    // 0x01020304 has four distinct bytes, so the expected 4, 3, 2, 1 at the end pins the byte
    // order.
    p.setCurBrandColor(0x01020304);
    p.setPenWidth(5);        // not stored
    p.setPaletteFixed(true); // not stored

    // Integers appear as four little-endian bytes and strings as a one-byte length followed by the
    // characters, as the expected bytes below show.
    std::vector<uint8_t> expected;
    auto put = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            expected.push_back(uint8_t(b));
    };
    auto text = [&](std::string_view s) { expected.insert(expected.end(), s.begin(), s.end()); };
    put({1, 0, 0, 0, 12, 0, 0, 0});             // count, needed colours
    put({1, 0, 0, 0, 11}), text("Acrylic Set"); // palette block: count, brand
    put({19}), text("/brands/Acrylic.dat");
    put({3}), text("Red");
    put({7, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}); // catalogue number, palette index, colour
    put({2, 0, 0, 0, 0xff, 0, 0, 0});       // method, border colour
    put({7}), text("Acrylic");              // base name only
    put({9, 8, 7, 0, 0, 0, 0, 4, 3, 2, 1}); // second colour, current, current brand
    EXPECT_EQ(serialized(p), expected);
}

TEST_F(TesselParamsTest, SerialFormRoundTripResolvesTheBrandInTheFolder)
{
    CTesselParams p = make();
    p.clearColors();
    for (int i = 0; i < 3; ++i)
        p.appendColor(paint("P" + std::to_string(i), i, i, 10, 20, 30 + i));
    p.setNeededNumColors(3);
    p.setCurColor(2);
    p.setCurBrandColor(5);
    p.setBrandFile("C:\\Paints\\Acrylic.dat");
    const std::vector<uint8_t> bytes = serialized(p);

    // back starts with its own pen width and dots, which deserialize must leave alone because
    // neither is in the stream.
    CTesselParams back = make();
    back.setPenWidth(8);
    back.setDotsPerPatternPixel(2);
    ArchiveReader r(bytes);
    back.deserialize(r);
    EXPECT_EQ(r.remaining(), 0u);
    // Reading a non-empty palette marks it fixed.
    EXPECT_TRUE(back.paletteFixed());
    EXPECT_EQ(back.brandFile(), dir.file("Acrylic.dat")); // found as "Acrylic.DAT" without case
    EXPECT_EQ(back.penWidth(), 8);                        // not in the stream
    EXPECT_EQ(back.dotsPerPatternPixel(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.colors()[i].paletteIndex, i);
    // The brand file and pen width are the only differences that count in equality, so after
    // copying them over everything read back must match.
    back.setBrandFile(p.brandFile());
    back.setPenWidth(p.penWidth());
    EXPECT_EQ(back, p);
}

TEST_F(TesselParamsTest, StoredBrandNameResolution)
{
    // A second brand file with spaces in its name, so the stored name is matched among more than
    // one file.
    dir.write("Basic Kit 24.dat", kAcrylicBrand);
    struct Case {
        std::string stored;
        std::string expected; // path below the brand folder
    } cases[] = {
        {"acrylic", "Acrylic.dat"}, // case differs from the file
        {"Basic Kit 24", "Basic Kit 24.dat"},
        {"Gouache", "Gouache.DAT"},         // missing: kept as the built path
        {"..\\..\\Acrylic", "Acrylic.dat"}, // folders in a stored name are dropped
        {"../../etc/Secret", "Secret.DAT"},
    };
    // A stored name is cut to its last part at either slash, then matched against the folder's
    // files without case; with no match the path is built in the brand folder with a ".DAT"
    // extension, as the Gouache and Secret cases show.
    for (const Case& c : cases) {
        // The serial form of an empty palette naming `stored`, as any writer may have made it.
        ArchiveWriter w;
        // Colour count 0, needed colours 32, palette count 0 with no entries, method 5 and border
        // 0x808080, in the order of SerialFormBytes.
        for (int32_t v : {0, 32, 0, 5, 0x808080})
            w.writeInt32(v);
        w.writeString(c.stored);
        for (int v : {255, 232, 196})
            w.writeUInt8(uint8_t(v));
        // Current colour 0 and current brand colour -1 end the form.
        w.writeInt32(0);
        w.writeInt32(-1);
        CTesselParams p = make();
        ArchiveReader r(w.bytes());
        p.deserialize(r);
        EXPECT_EQ(p.brandFile(), dir.file(c.expected)) << c.stored;
    }
}

TEST_F(TesselParamsTest, EmptyStoredPaletteLeavesTheFixedFlag)
{
    CTesselParams empty = make();
    empty.clearColors();
    const std::vector<uint8_t> bytes = serialized(empty);
    // An empty stored palette gives no colours yet keeps whichever fixed flag the record had,
    // while a non-empty palette sets it.
    for (bool fixed : {false, true}) {
        CTesselParams p = make();
        p.setPaletteFixed(fixed);
        ArchiveReader r(bytes);
        p.deserialize(r);
        EXPECT_EQ(p.colorCount(), 0);
        EXPECT_EQ(p.paletteFixed(), fixed);
    }
}

TEST_F(TesselParamsTest, TruncatedSerialFormFailsAndLeavesTheRecord)
{
    CTesselParams p = make();
    p.setBrandFile("C:\\Paints\\Acrylic.dat");
    p.setCurBrandColor(3);
    const std::vector<uint8_t> bytes = serialized(p);
    const CTesselParams before = make();
    // Every prefix shorter than the full form, including zero bytes, must throw ArchiveError and
    // leave q equal to a fresh record, so no field may change before the whole form has been read.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // An exactly sized heap copy, so that any read past the end is caught.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        CTesselParams q = make();
        ArchiveReader r(cut);
        EXPECT_THROW(q.deserialize(r), ArchiveError) << n << " bytes";
        EXPECT_EQ(q, before) << n << " bytes";
        // Checked apart from equality, because operator== ignores the fixed flag.
        EXPECT_FALSE(q.paletteFixed());
    }
}

TEST_F(TesselParamsTest, CorruptPaletteCountsFail)
{
    // -1 is negative, 0x7fffffff far exceeds the bytes present, and 37 is one more than the 36
    // entries written, so each value must fail and the record must keep its 36 startup colours.
    for (int32_t count : {-1, 0x7fffffff, 37}) {
        std::vector<uint8_t> bytes = serialized(make());
        // The second count sits after the first count and the needed colours.
        std::memcpy(bytes.data() + 8, &count, 4);
        CTesselParams q = make();
        ArchiveReader r(bytes);
        EXPECT_THROW(q.deserialize(r), ArchiveError) << count;
        EXPECT_EQ(q.colorCount(), 36);
    }
}

// --- palette list ----------------------------------------------------------------------

TEST_F(TesselParamsTest, PaletteListKeepsStoredIndices)
{
    CTesselParams p = make();
    p.clearColors();
    EXPECT_EQ(p.colorCount(), 0);
    const CFlossColor a = paint("Crimson", 11, 0, 200, 10, 20);
    const CFlossColor b = paint("Ochre", 12, 1, 204, 119, 34);
    const CFlossColor c = paint("Slate", 13, 2, 90, 100, 110);
    for (const CFlossColor& x : {a, b, c})
        p.appendColor(x);
    // Removing the first entry shifts the rest down without renumbering their palette indices.
    p.removeColorAt(0);
    ASSERT_EQ(p.colorCount(), 2);
    EXPECT_EQ(p.colors()[0].name, "Ochre");
    EXPECT_EQ(p.colors()[0].paletteIndex, 1); // not renumbered
    EXPECT_EQ(p.colors()[1].paletteIndex, 2);
    EXPECT_FALSE(p.containsColor(a));
    // containsColor ignores the palette index but compares the catalogue number, as the two checks
    // below show.
    CFlossColor again = c;
    again.paletteIndex = 40; // the same paint at another position
    EXPECT_TRUE(p.containsColor(again));
    again.catalogNumber = 14;
    EXPECT_FALSE(p.containsColor(again));

    // paletteEntries gives one entry per remaining colour in list order, with the colour's three
    // bytes and a zero last field.
    const std::vector<PALETTEENTRY> entries = p.paletteEntries();
    EXPECT_EQ(entries, (std::vector<PALETTEENTRY>{{204, 119, 34, 0}, {90, 100, 110, 0}}));
}

TEST_F(TesselParamsTest, PaletteFileRoundTrip)
{
    CTesselParams p = make();
    p.clearColors();
    // Palette indices run backwards from 4 to 0 and colour 2 has catalogue number -1, so the file
    // must keep both as stored.
    for (int i = 0; i < 5; ++i)
        p.appendColor(
            paint("P" + std::to_string(i), i == 2 ? -1 : 10 + i, 4 - i, uint8_t(i), 9, 200));
    const std::string file = dir.file("Mine.PAL");
    ASSERT_TRUE(p.SavePalette(file));

    CTesselParams q = make();
    ASSERT_TRUE(q.LoadPalette(file));
    // Loading a palette file marks the palette fixed.
    EXPECT_TRUE(q.paletteFixed());
    ASSERT_EQ(q.colors(), p.colors());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.colors()[i].paletteIndex, 4 - i);

    CTesselParams r = make();
    // A missing file returns false and leaves the fixed flag unset.
    EXPECT_FALSE(r.LoadPalette(dir.file("Missing.PAL")));
    EXPECT_FALSE(r.paletteFixed());
    // Saving into a folder that does not exist returns false rather than throwing.
    EXPECT_FALSE(p.SavePalette(dir.file("no-such-folder/Mine.PAL")));
}

TEST(TesselParams, GrowableArrayCapacity)
{
    // The expected capacities add a step of count / 8, held between 4 and 1024, to the count,
    // unless the request is larger or already fits: 16000 / 8 = 2000 is held to 1024, giving
    // 17024.
    struct Case {
        size_t capacity, count, requested, expected;
    } cases[] = {
        {0, 0, 1, 4},                 // the step is at least 4
        {4, 4, 5, 8},                 //
        {32, 32, 33, 36},             // 32 / 8 = 4
        {80, 80, 81, 90},             // 80 / 8 = 10
        {16000, 16000, 16001, 17024}, // the step is at most 1024
        {0, 0, 100, 100},             // a larger request wins
        {10, 3, 5, 10},               // fits: unchanged
        {10, 10, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(growableArrayCapacity(c.capacity, c.count, c.requested), c.expected)
            << c.capacity << " " << c.count << " " << c.requested;
}

TEST(TesselParams, BrandBaseName)
{
    // The base name drops the folders at either slash and only the last extension of the final
    // part: "Vallejo 70.5.dat" keeps ".5", and the dot in "dir.v2" is ignored since it lies in a
    // folder.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Paints\\Acrylic.dat", "Acrylic"},
        {"/usr/share/pigmenta/brands/Basic Kit 24.dat", "Basic Kit 24"},
        {"Acrylic", "Acrylic"},
        {"/a/dir.v2/Name", "Name"},
        {"D:\\x/y\\Mixed.DAT", "Mixed"},
        {"Vallejo 70.5.dat", "Vallejo 70.5"},
        {"", ""},
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(brandBaseName(path), base) << path;
}

// --- re-anchoring ----------------------------------------------------------------------

TEST_F(TesselParamsTest, ReanchorCurrentColor)
{
    // Identities stand for the paint at each of 32 positions, 100 plus the position, except that
    // position 20 repeats the paint at position 3.
    std::vector<int> ids32(32);
    for (int i = 0; i < 32; ++i)
        ids32[i] = 100 + i;
    ids32[20] = 103; // one paint at two positions: the first one wins
    // With curBrand -1 the current position is kept when in range, otherwise reset to 0, and
    // curBrand takes that position's identity; a known curBrand moves cur to the first position
    // holding it, an unknown one resets to position 0, and an empty palette gives cur 0 with
    // curBrand left as it was.
    struct Case {
        const char* what;
        int cur, curBrand;
        std::vector<int> identities;
        int expectCur, expectBrand;
    } cases[] = {
        {"no paint, current colour out of range", 40, -1, ids32, 0, 100},
        {"no paint, current colour in range", 5, -1, ids32, 5, 105},
        {"no paint, last position", 31, -1, ids32, 31, 131},
        {"no paint, negative current colour", -2, -1, ids32, 0, 100},
        {"paint found", 0, 117, ids32, 17, 117},
        {"paint found twice", 25, 103, ids32, 3, 103},
        {"paint gone", 9, 999, ids32, 0, 100},
        {"empty palette", 4, 7, {}, 0, 7},
    };
    for (const Case& c : cases) {
        CTesselParams p = make();
        p.clearColors();
        for (size_t i = 0; i < c.identities.size(); ++i)
            p.appendColor(CFlossColor());
        p.setCurColor(c.cur);
        p.setCurBrandColor(c.curBrand);
        p.reanchorCurrentColor(c.identities);
        EXPECT_EQ(p.curColor(), c.expectCur) << c.what;
        EXPECT_EQ(p.curBrandColor(), c.expectBrand) << c.what;
    }
}

// --- legacy parameter block -----------------------------------------------------------

namespace
{

struct LegacyColor {
    uint8_t r, g, b;
    int32_t catalog; // -1 none; ignored from colour 32 on
};

// Builds a legacy block: the count, 256 four-byte colour entries, one catalogue number for each of
// the first 32 colours, then method and dots, 4 + 1024 + 128 + 8 = 1164 bytes.
std::vector<uint8_t> legacyBlock(int32_t count, const std::vector<LegacyColor>& colors,
                                 int32_t method, int32_t dots)
{
    ArchiveWriter w;
    w.writeInt32(count);
    for (size_t i = 0; i < 256; ++i) {
        const LegacyColor c = i < colors.size() ? colors[i] : LegacyColor{0, 0, 0, -1};
        // The fourth byte of each entry is 0xee so the test can see that parse keeps it.
        w.writeBytes(std::array<uint8_t, 4>{c.r, c.g, c.b, 0xee}.data(), 4);
    }
    for (size_t i = 0; i < 32; ++i)
        w.writeInt32(i < colors.size() ? colors[i].catalog : -1);
    w.writeInt32(method);
    w.writeInt32(dots);
    return w.bytes();
}

} // namespace

TEST(TesselParams, LegacyBlockLayoutAndValidation)
{
    // 40 colours exceed the 32 catalogue slots, so colours 32 to 39 can only report -1.
    std::vector<LegacyColor> colors(40, LegacyColor{1, 2, 3, -1});
    colors[0] = {200, 10, 20, 11};
    colors[31] = {7, 8, 9, 31};
    const std::vector<uint8_t> bytes = legacyBlock(40, colors, 2, 3);
    ASSERT_EQ(bytes.size(), LegacyParamBlock::kSize);
    const LegacyParamBlock b = LegacyParamBlock::parse(bytes);
    EXPECT_EQ(b.colorCount, 40);
    EXPECT_EQ(b.colors[0], (PALETTEENTRY{200, 10, 20, 0xee}));
    EXPECT_EQ(b.colors[31], (PALETTEENTRY{7, 8, 9, 0xee}));
    EXPECT_EQ(b.catalogNumberOf(0), 11);
    EXPECT_EQ(b.catalogNumberOf(31), 31);
    EXPECT_EQ(b.catalogNumberOf(32), -1);
    EXPECT_EQ(b.catalogNumberOf(255), -1);
    EXPECT_EQ(b.tesselMethod, 2);
    EXPECT_EQ(b.dotsPerPatternPixel, 3);

    // 0 and 256 are the bounds of a valid colour count.
    for (int32_t count : {0, 256})
        EXPECT_NO_THROW(LegacyParamBlock::parse(legacyBlock(count, {}, 5, 4))) << count;
    // Counts below 0 or above 256, a dots value of 0, and any size other than kSize, whether one
    // byte short or one byte long, must be rejected.
    const std::vector<uint8_t> corrupt[] = {legacyBlock(-1, {}, 5, 4),
                                            legacyBlock(257, {}, 5, 4),
                                            legacyBlock(INT32_MIN, {}, 5, 4),
                                            legacyBlock(3, {}, 5, 0),
                                            std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
                                            [&] {
                                                std::vector<uint8_t> longer = bytes;
                                                longer.push_back(0);
                                                return longer;
                                            }()};
    for (const std::vector<uint8_t>& c : corrupt)
        EXPECT_THROW(LegacyParamBlock::parse(c), ArchiveError);

    // Read from a stream: takes exactly its bytes and fails on a short one.
    std::vector<uint8_t> stream = bytes;
    stream.push_back(0x5a);
    // read consumes exactly kSize bytes from a longer stream, leaving the trailing byte for the
    // next reader.
    ArchiveReader r(stream);
    EXPECT_EQ(LegacyParamBlock::read(r).colorCount, 40);
    EXPECT_EQ(r.remaining(), 1u);
    const std::vector<uint8_t> shortStream(bytes.begin(), bytes.begin() + 1000);
    ArchiveReader shortReader(shortStream);
    EXPECT_THROW(LegacyParamBlock::read(shortReader), ArchiveError);
}

TEST_F(TesselParamsTest, LegacyChosenColorsLookUpCatalogueNumbers)
{
    // 34 colours: catalogue numbers found (11, 13), none (-1), not in the brand
    // (99), and colours 32 and 33, which have no catalogue slot at all.
    std::vector<LegacyColor> colors(34, LegacyColor{50, 60, 70, -1});
    colors[0] = {1, 2, 3, 13};
    colors[1] = {4, 5, 6, -1};
    colors[2] = {7, 8, 9, 99};
    colors[31] = {10, 11, 12, 11};
    colors[33] = {13, 14, 15, -1};
    const LegacyParamBlock block = LegacyParamBlock::parse(legacyBlock(34, colors, 0, 6));

    CTesselParams p = make();
    // The brand name "ACRYLIC" is matched to Acrylic.dat without case; each catalogue number is
    // looked up in that brand only to fill in the name, while the colour itself comes from the
    // block, so position 0 is named Slate yet keeps 1, 2, 3.
    p.applyLegacyBlock(block, "ACRYLIC");
    EXPECT_EQ(p.tesselMethod(), 0);
    EXPECT_EQ(p.dotsPerPatternPixel(), 6);
    EXPECT_EQ(p.brandFile(), dir.file("Acrylic.dat"));
    // Applying a legacy block leaves the palette unfixed, unlike reading the serial form or a
    // palette file.
    EXPECT_FALSE(p.paletteFixed());
    ASSERT_EQ(p.colorCount(), 34);
    struct Expect {
        int pos;
        const char* name;
        int32_t catalog;
        uint8_t r, g, b;
    } expect[] = {{0, "Slate", 13, 1, 2, 3}, {1, "", -1, 4, 5, 6},
                  {2, "", -1, 7, 8, 9},      {31, "Crimson", 11, 10, 11, 12},
                  {32, "", -1, 50, 60, 70},  {33, "", -1, 13, 14, 15}};
    for (const Expect& e : expect) {
        const CFlossColor& c = p.colors()[e.pos];
        EXPECT_EQ(c.name, e.name) << e.pos;
        EXPECT_EQ(c.catalogNumber, e.catalog) << e.pos;
        EXPECT_EQ((std::array{c.red, c.green, c.blue}), (std::array{e.r, e.g, e.b})) << e.pos;
    }
    for (int i = 0; i < p.colorCount(); ++i) {
        EXPECT_EQ(p.colors()[i].paletteIndex, i);
        EXPECT_EQ(p.colors()[i].brand, "Acrylic Set");
        EXPECT_EQ(p.colors()[i].brandSource, dir.file("Acrylic.dat"));
    }

    // A legacy project naming a brand that is not there cannot rebuild its colours.
    CTesselParams q = make();
    // A brand that cannot be found throws BrandFileError here, not the BrandNotFoundError that
    // construction throws.
    EXPECT_THROW(q.applyLegacyBlock(block, "Gouache"), BrandFileError);
}
