// Printing into PDF as a user runs it: pigmenta-cli print, the PDF rendered
// back to pixels with pdftoppm and read with pdftotext.

#include "cli_run.h"
#include "ppm_image.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

using pigmenta::test::readAll;
using pigmenta::test::TempDir;

namespace {

// Located through PIGMENTA_SOURCE_DIR, so the tests do not depend on the working directory.
const std::string kPhoto = std::string(PIGMENTA_SOURCE_DIR) + "/tests/data/chelsea.png";

// Quadrants of the test picture, named by where they lie on the picture.
enum Quadrant { LowerLeft, LowerRight, UpperLeft, UpperRight, None };
// Listed in the order of Quadrant, so that (upper ? 2 : 0) + (right ? 1 : 0) picks a quadrant's
// colour.
const PpmImage::Pixel kQuadrantColor[] = {
    {220, 30, 30}, {30, 170, 30}, {30, 30, 220}, {230, 220, 30}};

// A pixel belongs to the first quadrant whose colour lies within a summed channel difference below
// 60; (215, 35, 30) is 10 from red and counts as LowerLeft, while the page map's grey (64, 64, 64)
// is far from all four and gives None.
Quadrant classify(PpmImage::Pixel p)
{
    for (int q = 0; q < 4; ++q) {
        const PpmImage::Pixel c = kQuadrantColor[q];
        if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 60)
            return Quadrant(q);
    }
    return None;
}

// Wraps a path in single quotes, so that spaces survive the shell.
std::string sh(const std::string& s)
{
    return "'" + s + "'";
}

// Output and errors are discarded; the result is std::system's status, 0 when the tool succeeded.
int run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Reads the command's whole standard output in 4 KiB pieces; if popen fails, the result is empty.
std::string output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Page `page` of a PDF at `dpi`, without anti-aliasing, so every pixel is a
// colour that was drawn.
PpmImage renderPage(const TempDir& dir, const std::string& pdf, int page, int dpi)
{
    // With -singlefile, pdftoppm writes exactly base + ".ppm". The file is removed after reading,
    // so every call can reuse the same name.
    const std::string base = dir.file("render");
    const std::string p = std::to_string(page);
    EXPECT_EQ(run("pdftoppm -aa no -aaVector no -r " + std::to_string(dpi) + " -f " + p + " -l " +
                  p + " -singlefile " + sh(pdf) + " " + sh(base)),
              0);
    PpmImage img = readPpm(base + ".ppm");
    std::filesystem::remove(base + ".ppm");
    return img;
}

std::string pdfText(const TempDir& dir, const std::string& pdf)
{
    const std::string txt = dir.file("text.txt");
    // -layout keeps text in its place on the page, so captions such as "Page No 1 from 4" stay on
    // one line.
    EXPECT_EQ(run("pdftotext -layout " + sh(pdf) + " " + sh(txt)), 0);
    const std::string text = readAll(txt);
    std::filesystem::remove(txt);
    return text;
}

// Takes the page count from the "Pages:" line of pdfinfo, or gives -1 when the output has none,
// for example when the file is not a PDF.
int pdfPages(const TempDir& dir, const std::string& pdf)
{
    (void)dir;
    const std::string text = output("pdfinfo " + sh(pdf));
    std::smatch m;
    return std::regex_search(text, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// Bounding box of the points added to it. It starts inverted (left and top at 2^30, right and
// bottom at -1), so the first add sets all four edges; while count is 0, cx and cy mean nothing.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++count;
    }
    // Centre of the box; left 10 and right 20 give 15.
    double cx() const { return (left + right) / 2.0; }
    double cy() const { return (top + bottom) / 2.0; }
};

// A project whose picture has four coloured quadrants, prepared small.
class QuadrantProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 200 x 140 picture splits at x = 100 and y = 70.
        PpmImage pic;
        pic.width = 200;
        pic.height = 140;
        pic.rgb.resize(size_t(pic.width) * pic.height * 3);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const bool right = x >= pic.width / 2, upper = y < pic.height / 2;
                // The pixel (150, 10) is right and upper, so its index is 2 + 1 = 3, the yellow
                // UpperRight colour.
                pic.set(x, y, kQuadrantColor[(upper ? 2 : 0) + (right ? 1 : 0)]);
            }
        const std::string picture = dir.file("quadrants.ppm");
        writePpm(picture, pic);
        project = dir.file("quadrants.mop");
        const CliRun made =
            cli("prepare " + sh(picture) + " -o " + sh(project) + " --paper a5 --dpi 150");
        ASSERT_EQ(made.status, 0) << made.out;
    }

    TempDir dir;
    std::string project;
};

} // namespace

TEST_F(QuadrantProject, FourPagesShowTheQuartersWithCaptionAndPageMap)
{
    const std::string pdf = dir.file("pages.pdf");
    const CliRun r = cli("print " + sh(project) + " -o " + sh(pdf) +
                         " --subject picture --pages 2 --paper a5 --dpi 300");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(pdfPages(dir, pdf), 4);

    const std::string text = pdfText(dir, pdf);
    for (int p = 1; p <= 4; ++p)
        EXPECT_NE(text.find("Page No " + std::to_string(p) + " from 4"), std::string::npos) << text;

    // Page p shows quadrant p - 1 only (pages count from the lower left),
    // filling the printable width; the map's dark square moves with the page.
    Box dark[4];
    for (int p = 1; p <= 4; ++p) {
        // Rendered at 100 dpi, enough for colour counts and the position of the map square.
        const PpmImage img = renderPage(dir, pdf, p, 100);
        ASSERT_GT(img.width, 0);
        // Indexed by Quadrant, with the last slot counting None.
        long count[5] = {};
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const PpmImage::Pixel px = img.at(x, y);
                ++count[classify(px)];
                // Only exact (64, 64, 64) pixels are taken as the map's current square, which
                // works because renderPage turns anti-aliasing off.
                if (px.r == 64 && px.g == 64 && px.b == 64) dark[p - 1].add(x, y);
            }
        for (int q = 0; q < 4; ++q) {
            if (q == p - 1) {
                // More than 35 % of the page must be the page's own quadrant colour.
                EXPECT_GT(count[q], long(img.width) * img.height * 35 / 100) << "page " << p;
            } else {
                EXPECT_EQ(count[q], 0) << "page " << p << " shows quadrant " << q;
            }
        }
        ASSERT_GT(dark[p - 1].count, 0) << "page " << p << " has no current square in its map";
        // The square must end within the top tenth of the page, next to the caption.
        EXPECT_LT(dark[p - 1].bottom, img.height / 10) << "the page map lies beside the caption";
    }
    // Page 1 lower-left in the map, page 2 lower-right, page 3 upper-left.
    EXPECT_NEAR(dark[0].cx(), dark[2].cx(), 1);
    // Image x grows to the right, so page 2's square lies right of page 1's.
    EXPECT_LT(dark[0].cx(), dark[1].cx());
    EXPECT_NEAR(dark[0].cy(), dark[1].cy(), 1);
    // Image y grows downwards, so the lower-left square of page 1 has a larger centre y than the
    // upper-left square of page 3.
    EXPECT_GT(dark[0].cy(), dark[2].cy());
    EXPECT_NEAR(dark[3].cx(), dark[1].cx(), 1);
    EXPECT_NEAR(dark[3].cy(), dark[2].cy(), 1);
}

TEST_F(QuadrantProject, OnePagePrintsJustThatPart)
{
    const std::string pdf = dir.file("one.pdf");
    // Row 1 is the top row: row 1, column 2 is the upper-right part, page 4.
    const CliRun r =
        cli("print " + sh(project) + " -o " + sh(pdf) + " --subject picture --pages 2 --page 1,2");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(pdfPages(dir, pdf), 1);
    EXPECT_NE(pdfText(dir, pdf).find("Page No 4 from 4"), std::string::npos);
    // 50 dpi is enough to count quadrant pixels.
    const PpmImage img = renderPage(dir, pdf, 1, 50);
    long count[5] = {};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            ++count[classify(img.at(x, y))];
    // More than 1000 pixels at 50 dpi means the part is really drawn, not just a stray mark.
    EXPECT_GT(count[UpperRight], 1000);
    EXPECT_EQ(count[LowerLeft] + count[LowerRight] + count[UpperLeft], 0);
}

TEST(CliPrint, KitListsEveryPaintOfAThirtyTwoColourPattern)
{
    // 36 blocks of web colours: the web brand matches each exactly, so the
    // 32 colours asked for are 32 different paints.
    TempDir dir;
    PpmImage pic;
    pic.width = 320;
    pic.height = 240;
    pic.rgb.resize(size_t(pic.width) * pic.height * 3);
    // 3 x 4 x 3 = 36 colour combinations.
    const int red[] = {0, 153, 255}, green[] = {0, 102, 204, 255}, blue[] = {0, 153, 255};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // 40-pixel blocks, 8 across and 6 down, numbered modulo 36. The block in row 1, column
            // 2 is k = 10: red[0] = 0, green[3] = 255, blue[1] = 153.
            const int k = ((y / 40) * 8 + x / 40) % 36;
            pic.set(x, y, {red[k / 12], green[(k / 3) % 4], blue[k % 3]});
        }
    const std::string picture = dir.file("blocks.ppm");
    writePpm(picture, pic);
    const std::string project = dir.file("blocks.mop");
    const CliRun made = cli("prepare " + sh(picture) + " -o " + sh(project) +
                            " --colors 32 --brand 'Web 216' --paper a5 --dpi 150");
    ASSERT_EQ(made.status, 0) << made.out;
    const CliRun info = cli("info " + sh(project));
    ASSERT_EQ(info.status, 0);

    const std::string pdf = dir.file("kit.pdf");
    const CliRun r =
        cli("print " + sh(project) + " -o " + sh(pdf) + " --subject all --pages 2 --paper a4");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(pdfPages(dir, pdf), 5); // four pattern pages and the key

    // Every paint's name and "catalogue, brand" line, as the project lists them.
    const std::string text = pdfText(dir, pdf);
    // Reads each paint's name and catalogue number from the info report, where the name comes
    // right before the catalogue.
    const std::regex paint("\"name\": \"([^\"]+)\",\\s*\"catalogue\": (-?\\d+)");
    int paints = 0;
    for (auto it = std::sregex_iterator(info.out.begin(), info.out.end(), paint);
         it != std::sregex_iterator(); ++it, ++paints) {
        const std::string name = (*it)[1], number = (*it)[2];
        EXPECT_NE(text.find(name), std::string::npos) << name;
        // A catalogue number of -1 means the paint has none, so there is no "number, brand" line
        // to look for.
        if (number != "-1") {
            EXPECT_NE(text.find(number + ", Web 216"), std::string::npos) << name;
        }
    }
    // All 32 requested colours must appear as separate paints.
    EXPECT_EQ(paints, 32) << info.out;
}

TEST(CliPrint, BadInputIsRefusedAndLeavesNoFile)
{
    TempDir dir;
    const std::string project = dir.file("p.mop");
    ASSERT_EQ(cli("prepare " + sh(kPhoto) + " -o " + sh(project) + " --paper a5 --dpi 150").status,
              0);
    const std::string out = sh(dir.file("out.pdf"));
    const std::string p = sh(project);
    // Bad values of --pages, --page, --subject, --dpi and --paper, an unknown option, a missing or
    // unwritable output, and a missing or unreadable project, each with a piece of the message it
    // must produce.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {p + " -o " + out + " --pages 11", "--pages"},
        {p + " -o " + out + " --pages 0", "--pages"},
        {p + " -o " + out + " --pages 2 --page 3,1", "outside"},
        {p + " -o " + out + " --page 1", "--page"},
        {p + " -o " + out + " --subject key --pages 2 --page 1,1", "color key"},
        {p + " -o " + out + " --subject everything", "--subject"},
        {p + " -o " + out + " --dpi 72", "--dpi"},
        {p + " -o " + out + " --paper a3", "--paper"},
        {p + " -o " + out + " --colour red", "unknown option"},
        {p, "no output file"},
        {p + " -o " + sh(dir.file("no/such/out.pdf")), "does not exist"},
        {p + " -o " + sh(dir.path()), "Cannot write"},
        {sh(dir.file("none.mop")) + " -o " + out, "none.mop"},
        {sh(dir.write("junk.mop", "KVHUE20 but nothing else")) + " -o " + out, "junk.mop"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli("print " + c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        // Every error message starts with the program's name prefix.
        EXPECT_EQ(r.out.rfind("pigmenta-cli: ", 0), 0u) << r.out;
    }
    // Only the test's own files remain: the broken project it wrote and the valid one; no PDF was
    // created.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"junk.mop", "p.mop"}));
}

// Text in an SVG and the printed captions need fonts, which the command line
// has without a display.
TEST(CliPrint, SvgWithTextPreparesAndPrints)
{
    TempDir dir;
    // A blue-filled SVG with the word "Hi" drawn as text, so both reading the SVG and printing
    // need fonts.
    const std::string svg = dir.write("sign.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='120'>"
                                                  "<rect width='240' height='120' fill='#8ad'/>"
                                                  "<text x='20' y='80' font-size='60'>Hi</text></svg>");
    const std::string project = dir.file("sign.mop");
    const CliRun made = cli("prepare " + sh(svg) + " -o " + sh(project) + " --paper a5 --dpi 150");
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string pdf = dir.file("sign.pdf");
    const CliRun printed = cli("print " + sh(project) + " -o " + sh(pdf) + " --subject all");
    ASSERT_EQ(printed.status, 0) << printed.out;
    // --subject all gives the single pattern page and the colour key.
    EXPECT_EQ(pdfPages(dir, pdf), 2);
    EXPECT_NE(pdfText(dir, pdf).find("Page No 1 from 1"), std::string::npos);
}
