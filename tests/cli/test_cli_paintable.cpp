// Paintable patterns from the command line: no area under the minimum on
// paper, the per-paint report, and refusals of bad option values.

#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

using pigmenta::test::TempDir;

namespace {

// The path is built on PIGMENTA_SOURCE_DIR, so the photo is found whatever the working directory
// of the test is.
const std::string kPhoto = std::string(PIGMENTA_SOURCE_DIR) + "/tests/data/coffee.png";

// Collects, in order of appearance, every number written as "key": value; for example {"areas": 3,
// "areas": 4.5} gives 3 and 4.5. Only numeric values match, so a key followed by a string or an
// object adds nothing.
std::vector<double> numbersAfter(const std::string& text, const std::string& key)
{
    std::vector<double> values;
    const std::regex re("\"" + key + "\": (-?[0-9.]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        values.push_back(std::stod((*it)[1]));
    return values;
}

} // namespace

TEST(CliPaintable, NoAreaBelowTheMinimumAndFarFewerAreas)
{
    TempDir dir;
    const std::string plain = dir.file("plain.mop"), paintable = dir.file("paintable.mop");
    // The plain project, made without any paintable option, is the baseline the merged areas and
    // colour distances are compared against.
    ASSERT_EQ(cli("prepare '" + kPhoto + "' -o '" + plain + "' --paper a4 --dpi 600").status, 0);
    const CliRun made =
        cli("prepare '" + kPhoto + "' -o '" + paintable +
            "' --paper a4 --dpi 600 --min-area 4 --min-width 1 --label-every-area --match oklab");
    ASSERT_EQ(made.status, 0) << made.out;

    const CliRun before = cli("info '" + plain + "'");
    // This report is the one read for area sizes in mm², the number placement and the per-paint
    // colour differences.
    const CliRun after = cli("info '" + paintable + "' --dpi 600 --dots 4");
    ASSERT_EQ(after.status, 0) << after.out;
    double areasBefore = 0, areasAfter = 0;
    // Each "areas" value is one paint's count, so their sum is the project's total number of
    // areas.
    for (double a : numbersAfter(before.out, "areas"))
        areasBefore += a;
    // Per paint, then once more for the numbers: every area holds its own
    // number or has it on a leader line.
    std::vector<double> areas = numbersAfter(after.out, "areas");
    // At least one paint plus the trailing numbers entry, which is taken off the end before
    // summing.
    ASSERT_GE(areas.size(), 2u);
    const double numbered = areas.back();
    areas.pop_back();
    for (double a : areas)
        areasAfter += a;
    // Merging must cut the number of areas by more than five times; for example, 10000 areas
    // before allows at most 1999 after.
    EXPECT_GT(areasBefore, 5 * areasAfter);
    EXPECT_EQ(numbered, areasAfter);
    const double inside = numbersAfter(after.out, "inside").at(0);
    const double leaders = numbersAfter(after.out, "with_leader").at(0);
    // An area without room for its number would be neither inside nor on a leader line.
    EXPECT_EQ(numbersAfter(after.out, "without_room").at(0), 0) << after.out;
    EXPECT_EQ(inside + leaders, numbered);
    EXPECT_GT(inside, leaders);
    const std::vector<double> smallest = numbersAfter(after.out, "smallest_area_mm2");
    std::vector<double> pixels = numbersAfter(after.out, "pixels");
    ASSERT_EQ(smallest.size(), pixels.size());
    // Only paints that still cover pixels are checked; a paint with no pixels left has no smallest
    // area to hold to the 4 mm² minimum.
    for (size_t i = 0; i < smallest.size(); ++i) {
        if (pixels[i] > 0) {
            EXPECT_GE(smallest[i], 4.0) << after.out;
        }
    }
    // Colour differences are reported per paint; merging costs little of
    // the likeness to the photo (CIE76, weighted by pixels).
    EXPECT_EQ(numbersAfter(after.out, "delta_e_2000_mean").size(), pixels.size());
    // Pixel-weighted mean of the CIE76 distances; a paint of 100 pixels at 2.0 and one of 300
    // pixels at 4.0 give (200 + 1200) / 400 = 3.5. The loop stops at the shorter of the two lists.
    const auto meanDistance = [](const std::string& out) {
        const std::vector<double> px = numbersAfter(out, "pixels"), e = numbersAfter(out, "delta_e_76_mean");
        double sum = 0, total = 0;
        for (size_t i = 0; i < px.size() && i < e.size(); ++i) {
            sum += px[i] * e[i];
            total += px[i];
        }
        return sum / total;
    };
    // The paintable pattern may be at most 10 % further from the photo than the plain one.
    EXPECT_LE(meanDistance(after.out), 1.10 * meanDistance(before.out));
    EXPECT_EQ(before.out.find("\"numbers\""), std::string::npos) << "no count without the option";
}

TEST(CliPaintable, BadValuesAreRefused)
{
    TempDir dir;
    // Every case adds one bad option to this otherwise valid command.
    const std::string base = "prepare '" + kPhoto + "' -o '" + dir.file("x.mop") + "' ";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--min-area -1", "--min-area"},
        {"--min-width wide", "--min-width"},
        {"--match lab", "--match"},
        {"--numbers roman", "--numbers"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(base + c.args);
        // Status 2 marks a refused option value, as distinct from other failures.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    // A refused command must not leave even a partial project behind.
    EXPECT_TRUE(dir.entries().empty());
}
