// Paintable patterns from the command line: no area under the minimum on
// paper, the per-paint report, and refusals of bad option values.

#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

using pigmenta::test::TempDir;

namespace {

const std::string kPhoto = std::string(PIGMENTA_SOURCE_DIR) + "/tests/data/coffee.png";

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
    ASSERT_EQ(cli("prepare '" + kPhoto + "' -o '" + plain + "' --paper a4 --dpi 600").status, 0);
    const CliRun made =
        cli("prepare '" + kPhoto + "' -o '" + paintable +
            "' --paper a4 --dpi 600 --min-area 4 --min-width 1 --label-every-area --match oklab");
    ASSERT_EQ(made.status, 0) << made.out;

    const CliRun before = cli("info '" + plain + "'");
    const CliRun after = cli("info '" + paintable + "' --dpi 600 --dots 4");
    ASSERT_EQ(after.status, 0) << after.out;
    double areasBefore = 0, areasAfter = 0;
    for (double a : numbersAfter(before.out, "areas"))
        areasBefore += a;
    for (double a : numbersAfter(after.out, "areas"))
        areasAfter += a;
    EXPECT_GT(areasBefore, 5 * areasAfter);
    const std::vector<double> smallest = numbersAfter(after.out, "smallest_area_mm2");
    std::vector<double> pixels = numbersAfter(after.out, "pixels");
    ASSERT_EQ(smallest.size(), pixels.size());
    for (size_t i = 0; i < smallest.size(); ++i) {
        if (pixels[i] > 0) {
            EXPECT_GE(smallest[i], 4.0) << after.out;
        }
    }
    // Colour differences are reported per paint.
    EXPECT_EQ(numbersAfter(after.out, "delta_e_2000_mean").size(), pixels.size());
}

TEST(CliPaintable, BadValuesAreRefused)
{
    TempDir dir;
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
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    EXPECT_TRUE(dir.entries().empty());
}
