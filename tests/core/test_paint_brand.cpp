/*
 * Checks how brand files of paints are read: CPaintBrand::Parse on texts built in memory,
 * CPaintBrand::Load on the shipped and temporary files, colour and catalogue lookup, and the
 * brand-file listing and case-blind name search. Each parsed brand is turned by paintsOf into
 * plain Paint values in file order, so whole lists compare with one EXPECT_EQ. expectOwnership
 * then checks the path and brand fields copied into every paint. The cases before "Outside the
 * format" follow the file layout; the later ones fix behaviour for input the layout does not
 * cover.
 */
#include "palette/paint_brand.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace pigmenta;
using pigmenta::test::TempDir;
using namespace std::string_literals;

namespace {

// Plain copy of the compared paint fields; the defaulted == makes vectors of paints comparable in
// a single expectation.
struct Paint {
    std::string name;
    int32_t catalog;
    int red, green, blue;
    bool operator==(const Paint&) const = default;
};

// Lets gtest print a failing paint as name, number and colour instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Paint& p)
{
    return os << '"' << p.name << "\" #" << p.catalog << " (" << p.red << ',' << p.green << ','
              << p.blue << ')';
}

// Never opened: Parse only records it, and expectOwnership expects it back in filePath and in each
// paint's brandSource.
const std::string kPath = "/brands/Test.dat";

// Parses from a heap block of exactly the text's size, so that a read past
// the end shows under AddressSanitizer (a std::string keeps a NUL behind it).
CPaintBrand parseExact(const std::string& text)
{
    std::unique_ptr<char[]> block(new char[text.size() + 1]);
    std::memcpy(block.get(), text.data(), text.size());
    // The view spans only the copied bytes, so Parse cannot rely on a terminator behind the text.
    return CPaintBrand::Parse(std::string_view(block.get(), text.size()), kPath);
}

// Copies through the stored paint pointers in their stored order, so a comparison also checks the
// order of the paints.
std::vector<Paint> paintsOf(const CPaintBrand& brand)
{
    std::vector<Paint> out;
    for (const auto& p : brand.paints)
        out.push_back({p->name, p->catalogNumber, p->red, p->green, p->blue});
    return out;
}

// Every paint carries the brand's name and file and is in no palette.
void expectOwnership(const CPaintBrand& brand, const std::string& path)
{
    EXPECT_EQ(brand.filePath, path);
    for (const auto& p : brand.paints) {
        EXPECT_EQ(p->brand, brand.brandName);
        EXPECT_EQ(p->brandSource, path);
        EXPECT_EQ(p->paletteIndex, -1);
    }
}

// what labels the case in SCOPED_TRACE; text is parsed with parseExact; brandName and paints are
// the expected results.
struct BrandCase {
    const char* what;
    std::string text;
    std::string brandName;
    std::vector<Paint> paints;
};

// Worked colour numbers, kept to their low 8 bits: 300 gives 44, -1 gives 255, 1000000 (0xF4240)
// gives 0x40 = 64. Huge values first saturate, so 4294967296 becomes INT32_MAX and keeps 255, and
// -99999999999999999999 becomes INT32_MIN and keeps 0.
const BrandCase kCases[] = {
    {"well-formed, names keep their spaces",
     "PAINT=Kit\r\nWarm White,1,253,235,210,\r\n Deep Red ,22,146,23,22,\r\n",
     "Kit",
     {{"Warm White", 1, 253, 235, 210}, {" Deep Red ", 22, 146, 23, 22}}},
    {"one blank line after the header",
     "PAINT=Kit\r\n\r\nA,1,1,2,3,\r\nB,2,4,5,6,\r\n",
     "Kit",
     {{"A", 1, 1, 2, 3}, {"B", 2, 4, 5, 6}}},
    {"brand name is everything after the first '=' up to CR LF",
     "PAINT= My = Brand \r\nA,1,1,2,3,\r\n",
     " My = Brand ",
     {{"A", 1, 1, 2, 3}}},
    {"empty catalogue field gives -1, a blank one 0",
     "PAINT=K\r\nA,,1,2,3,\r\nB, ,4,5,6,\r\n",
     "K",
     {{"A", -1, 1, 2, 3}, {"B", 0, 4, 5, 6}}},
    {"last line without comma after blue is dropped",
     "PAINT=K\r\nA,1,1,2,3,\r\nB,2,4,5,6,\r\nC,3,7,8,9",
     "K",
     {{"A", 1, 1, 2, 3}, {"B", 2, 4, 5, 6}}},
    {"last line without CR LF but with its comma is read",
     "PAINT=K\r\nA,1,1,2,3,\r\nC,3,7,8,9,",
     "K",
     {{"A", 1, 1, 2, 3}, {"C", 3, 7, 8, 9}}},
    {"comma after blue borrowed from the next line; blue read from its own line",
     "PAINT=K\r\nA,1,1,2,3\r\nB,2,4,5,6,\r\n",
     "K",
     {{"A", 1, 1, 2, 3}, {"B", 2, 4, 5, 6}}},
    {"empty blue is 0 even when the next line starts with digits",
     "PAINT=K\r\nA,1,1,2,\r\n7up,2,4,5,6,\r\n",
     "K",
     {{"A", 1, 1, 2, 0}, {"7up", 2, 4, 5, 6}}},
    {"text after the fifth comma is ignored",
     "PAINT=K\r\nA,1,1,2,3,99,extra,,\r\nB,2,4,5,6,note\r\n",
     "K",
     {{"A", 1, 1, 2, 3}, {"B", 2, 4, 5, 6}}},
    {"colours keep their low 8 bits",
     "PAINT=K\r\nA,1,256,300,-1,\r\nB,2,511,-256,1000000,\r\n",
     "K",
     {{"A", 1, 0, 44, 255}, {"B", 2, 255, 0, 64}}},
    {"numbers convert like atoi",
     "PAINT=K\r\nA,  12,\t7,+8,9x,\r\nB,-3,abc,1 2,-0,\r\n",
     "K",
     {{"A", 12, 7, 8, 9}, {"B", -3, 0, 1, 0}}},
    {"huge numbers saturate instead of overflowing",
     "PAINT=K\r\nA,99999999999999999999,4294967296,-99999999999999999999,2147483648,\r\n"
     "B,-2147483648,0,0,0,\r\n",
     "K",
     {{"A", INT32_MAX, 255, 0, 255}, {"B", INT32_MIN, 0, 0, 0}}},
    {"empty name", "PAINT=K\r\n,5,1,2,3,\r\n", "K", {{"", 5, 1, 2, 3}}},
    {"parsing ends at the first line without a break",
     "PAINT=K\r\nA,1,1,2,3,",
     "K",
     {{"A", 1, 1, 2, 3}}},
    {"header only, with and without break", "PAINT=Lonely", "Lonely", {}},
    {"header and break only", "PAINT=Lonely\r\n", "Lonely", {}},
    {"empty file", "", "", {}},
    // Outside the format: our choices.
    {"LF-only lines read like CR LF lines",
     "PAINT=Unix\n\nA,1,1,2,3,\nB,,4,5,6\nC,3,7,8,9,\n",
     "Unix",
     {{"A", 1, 1, 2, 3}, {"B", -1, 4, 5, 6}, {"C", 3, 7, 8, 9}}},
    {"blank lines among paints add nothing",
     "PAINT=K\r\n\r\n\r\nA,1,1,2,3,\r\n\r\nB,2,4,5,6,\r\n\r\n",
     "K",
     {{"A", 1, 1, 2, 3}, {"B", 2, 4, 5, 6}}},
    {"a line lacking one of its first four commas adds nothing",
     "PAINT=K\r\nA,1,1\r\nB,2,4,5,6,\r\nno commas\r\nC,3,7,8,9,\r\n",
     "K",
     {{"B", 2, 4, 5, 6}, {"C", 3, 7, 8, 9}}},
    {"header without '=': no brand name, the line is no paint",
     "Just a title,1,2,3,4,\r\nA,1,1,2,3,\r\n",
     "",
     {{"A", 1, 1, 2, 3}}},
    {"other key than PAINT is accepted", "COLOR=Other\r\nA,1,1,2,3,\r\n", "Other", {{"A", 1, 1, 2, 3}}},
    {"lone CR is text; NUL is text",
     "PAINT=K\r\nA\rB,1,1,2,3,\r\nC\0D,2,4,5,6,\r\n"s,
     "K",
     {{"A\rB", 1, 1, 2, 3}, {"C\0D"s, 2, 4, 5, 6}}},
};

// The shipped files: brand name, count, first and last paint.
struct ShippedCase {
    const char* file;
    const char* brandName;
    // Compared with brand.size(), which returns an int.
    int count;
    Paint first, last;
};

// Expected values are the contents of the files under brandsDir(); editing a shipped file means
// editing its row here.
const ShippedCase kShipped[] = {
    {"Artist Acrylics.dat", "Artist Acrylics", 50, {"Titanium White", 1, 249, 250, 249},
     {"Bone Black", 50, 29, 30, 32}},
    {"Basic Kit 24.dat", "Basic Kit 24", 24, {"White", 1, 247, 246, 244}, {"Black", 24, 31, 31, 31}},
    {"RAL Classic.dat", "RAL Classic", 213, {"Green beige", 1000, 201, 187, 136},
     {"Pearl dark grey", 9023, 121, 123, 123}},
    {"Web 216.dat", "Web 216", 216, {"#000000", 1, 0, 0, 0}, {"#FFFFFF", 216, 255, 255, 255}},
};

// The directory comes from the PIGMENTA_BRANDS_DIR definition given to this build.
std::string brandsDir() { return PIGMENTA_BRANDS_DIR; }

} // namespace

TEST(BrandParse, TableOfBrandTexts)
{
    for (const BrandCase& c : kCases) {
        // Tags every failure inside this iteration with the case description, so the failing row
        // is named.
        SCOPED_TRACE(c.what);
        const CPaintBrand brand = parseExact(c.text);
        EXPECT_EQ(brand.brandName, c.brandName);
        EXPECT_EQ(paintsOf(brand), c.paints);
        expectOwnership(brand, kPath);
    }
}

// Cutting a well-formed file anywhere after its header gives exactly the paints
// whose closing comma lies before the cut, each complete: a paint is never
// half read.
TEST(BrandParse, EveryPrefixOfAWellFormedFile)
{
    const std::string full = pigmenta::test::readAll(brandsDir() + "/Basic Kit 24.dat");
    const CPaintBrand whole = parseExact(full);
    const std::vector<Paint> all = paintsOf(whole);
    // Guards the prefix test below: its expected paints come from this full parse.
    ASSERT_EQ(all.size(), 24u);

    // Cuts start one past the header's CR LF, so every prefix keeps the full brand name line.
    const size_t bodyStart = full.find("\r\n") + 2;
    for (size_t cut = bodyStart; cut <= full.size(); ++cut) {
        const std::string prefix = full.substr(0, cut);
        // For example, a cut just after the first paint's fifth comma gives complete = 1, as in
        // the "last line without CR LF but with its comma" case.
        size_t complete = 0; // lines whose fifth comma is inside the prefix
        for (size_t pos = bodyStart; pos < cut;) {
            size_t p = pos;
            int commas = 0;
            // The scan does not stop at the line's CR LF. In this file each line's five commas
            // come before its break, so the count stays within the line.
            while (p < cut && commas < 5)
                if (prefix[p++] == ',') ++commas;
            if (commas == 5) ++complete;
            const size_t eol = prefix.find("\r\n", pos);
            // No further break inside the prefix: the last, possibly partial, line has already
            // been counted.
            if (eol == std::string::npos) break;
            pos = eol + 2;
        }
        const std::vector<Paint> got = paintsOf(parseExact(prefix));
        ASSERT_EQ(got.size(), complete) << "cut at " << cut;
        // got must equal the first got.size() paints of the full parse, so no paint is shortened
        // or shifted.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << "cut at " << cut;
    }
}

TEST(BrandFile, ShippedBrandsLoadWithTheirCounts)
{
    for (const ShippedCase& c : kShipped) {
        SCOPED_TRACE(c.file);
        const std::string path = brandsDir() + "/" + c.file;
        const CPaintBrand brand = CPaintBrand::Load(path);
        EXPECT_EQ(brand.brandName, c.brandName);
        // ASSERT stops this test before front() and back() can run on an empty list.
        ASSERT_EQ(brand.size(), c.count);
        const std::vector<Paint> paints = paintsOf(brand);
        EXPECT_EQ(paints.front(), c.first);
        EXPECT_EQ(paints.back(), c.last);
        expectOwnership(brand, path);
        // Every shipped paint has a catalogue number.
        for (const Paint& p : paints) EXPECT_GE(p.catalog, 1) << p;
    }
}

TEST(BrandFile, LoadReadsTheFileAsParseReadsItsBytes)
{
    TempDir dir;
    // The blank line adds nothing, A's empty catalogue field gives -1, and B lacks the comma after
    // blue, so only A is expected.
    const std::string text = "PAINT=Disk\r\n\r\nA,,1,2,3,\r\nB,2,4,5,6";
    const std::string path = dir.write("Disk.dat", text);
    const CPaintBrand loaded = CPaintBrand::Load(path);
    EXPECT_EQ(loaded.brandName, "Disk");
    EXPECT_EQ(paintsOf(loaded), (std::vector<Paint>{{"A", -1, 1, 2, 3}}));
    expectOwnership(loaded, path);
}

TEST(BrandFile, UnreadableFilesThrowWithThePath)
{
    TempDir dir;
    // A directory with a brand-file name: the path exists, but Load cannot read it as a file.
    std::filesystem::create_directory(dir.file("Folder.dat"));
    for (const std::string& path : {dir.file("Missing.dat"), dir.file("Folder.dat")}) {
        try {
            CPaintBrand::Load(path);
            // Reached only when Load returns without throwing; an exception of another type leaves
            // the loop and fails the test.
            ADD_FAILURE() << path << " loaded";
        } catch (const BrandFileError& e) {
            // The error text must contain the full path that was asked for.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(BrandFile, FindByColorReturnsTheFirstOfEqualColours)
{
    const CPaintBrand brand = parseExact("PAINT=K\r\n"
                                         "A,1,10,20,30,\r\n"
                                         "B,2,40,50,60,\r\n"
                                         "C,3,10,20,30,\r\n"
                                         "D,3,40,50,61,\r\n");
    EXPECT_EQ(brand.FindByColor(10, 20, 30), 0);
    EXPECT_EQ(brand.FindByColor(40, 50, 60), 1);
    // D differs from B only by one in blue, so the lookup wants an exact colour, not the nearest
    // one.
    EXPECT_EQ(brand.FindByColor(40, 50, 61), 3);
    EXPECT_EQ(brand.FindByColor(30, 20, 10), -1);
    // C and D share catalogue number 3; the first of them, index 2, is returned.
    EXPECT_EQ(brand.FindByCatalogNumber(3), 2);
    EXPECT_EQ(brand.FindByCatalogNumber(-1), -1);
    // An empty brand finds nothing and returns -1.
    EXPECT_EQ(CPaintBrand().FindByColor(0, 0, 0), -1);

    // The cube has 216 different colours: each is found at its own place.
    const CPaintBrand web = CPaintBrand::Load(brandsDir() + "/Web 216.dat");
    for (int i = 0; i < web.size(); ++i) {
        // size() is int while paints is indexed with size_t, hence the cast.
        const CFlossColor& p = *web.paints[size_t(i)];
        EXPECT_EQ(web.FindByColor(p.red, p.green, p.blue), i);
    }
}

TEST(BrandFiles, ListingIsSortedAndMatchesDatInAnyCase)
{
    const std::vector<std::string> shipped = ListBrandFiles(brandsDir());
    std::vector<std::string> names;
    for (const std::string& p : shipped) names.push_back(std::filesystem::path(p).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Artist Acrylics.dat", "Basic Kit 24.dat",
                                               "RAL Classic.dat", "Web 216.dat"}));
    // Entries are full paths: the directory, a slash, then the file name.
    EXPECT_EQ(shipped.front(), brandsDir() + "/Artist Acrylics.dat");

    TempDir dir;
    // Only a, b.DAT and c.Dat are expected. The .txt, .dat.bak, edat and bare .dat names are left
    // out, and so is the folder.dat directory.
    for (const char* name : {"b.DAT", "a.dat", "c.Dat", "notes.txt", "d.dat.bak", ".dat", "edat"})
        dir.write(name, "PAINT=x\r\n");
    std::filesystem::create_directory(dir.file("folder.dat"));
    EXPECT_EQ(ListBrandFiles(dir.path()),
              (std::vector<std::string>{dir.file("a.dat"), dir.file("b.DAT"), dir.file("c.Dat")}));
    // A trailing slash on the directory must not change the returned paths.
    EXPECT_EQ(ListBrandFiles(dir.path() + "/"), ListBrandFiles(dir.path()));
    // A missing directory yields an empty list, with no exception.
    EXPECT_TRUE(ListBrandFiles(dir.file("missing")).empty());
}

TEST(BrandFiles, FindFileNoCase)
{
    TempDir dir;
    dir.write("Basic Kit 24.dat", "");
    dir.write("exact.DAT", "");
    dir.write("EXACT.dat", "");
    struct Case {
        const char* asked;
        std::optional<std::string> found;
    } cases[] = {
        {"Basic Kit 24.dat", dir.file("Basic Kit 24.dat")},
        {"BASIC KIT 24.DAT", dir.file("Basic Kit 24.dat")},
        {"exact.DAT", dir.file("exact.DAT")}, // the exact name wins over an earlier match
        {"Exact.dat", dir.file("EXACT.dat")}, // otherwise the first in name order
        {"Basic Kit 25.dat", std::nullopt},
        {"", std::nullopt},
    };
    // The result is the full path of the match in the directory, or nullopt.
    for (const Case& c : cases) EXPECT_EQ(FindFileNoCase(dir.path(), c.asked), c.found) << c.asked;
    // Searching a directory that does not exist finds nothing.
    EXPECT_EQ(FindFileNoCase(dir.file("missing"), "a.dat"), std::nullopt);
}
