// The headless road as a user runs it: a real picture in, a project and
// picture files out, and clear refusals of bad input that leave no file.

#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using pigmenta::test::TempDir;

namespace {
// Found through PIGMENTA_SOURCE_DIR, so the test does not depend on the working directory.
const std::string kPhoto = std::string(PIGMENTA_SOURCE_DIR) + "/tests/data/chelsea.png";
}

TEST(CliPrepare, PictureToProjectToPictures)
{
    TempDir dir;
    const std::string project = dir.file("cat.mop");
    // --timings makes prepare print its step times, among them the mapping step checked below.
    const CliRun made = cli("prepare '" + kPhoto + "' -o '" + project +
                            "' --colors 12 --brand 'basic kit 24' --paper a5 --dpi 150 --timings");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_NE(made.out.find("mapping"), std::string::npos) << made.out; // --timings

    const CliRun info = cli("info '" + project + "'");
    ASSERT_EQ(info.status, 0) << info.out;
    // A5 portrait at 150 dpi: 874 x 1240 dots, 218 x 310 pattern pixels; a
    // landscape photo fits the width: 218 x 145.
    EXPECT_NE(info.out.find("\"width\": 218"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"height\": 145"), std::string::npos) << info.out;
    // The brand is given in lower case and reported in the brand's own spelling, so the lookup
    // does not depend on case.
    EXPECT_NE(info.out.find("\"brand\": \"Basic Kit 24\""), std::string::npos);
    // A freshly prepared project is at stage 1.
    EXPECT_NE(info.out.find("\"stage\": 1"), std::string::npos);

    // The pattern is asked for as PNG and the converted picture as TIFF, each by the extension of
    // its file name.
    const CliRun out = cli("export '" + project + "' --pattern '" + dir.file("p.png") +
                           "' --converted '" + dir.file("c.tif") + "'");
    ASSERT_EQ(out.status, 0) << out.out;
    // More than 100 bytes only shows that a real picture file was written, not an empty one.
    EXPECT_GT(std::filesystem::file_size(dir.file("p.png")), 100u);
    EXPECT_GT(std::filesystem::file_size(dir.file("c.tif")), 100u);
}

TEST(CliPrepare, BadInputIsRefusedAndLeavesNoFile)
{
    TempDir dir;
    const std::string out = dir.file("x.mop");
    const std::string photo = "'" + kPhoto + "'";
    // Each case pairs the arguments after "prepare" with a piece of text the error message must
    // contain: missing or unreadable input, bad option values, a wrong extension, a missing folder
    // and no output at all.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"'" + dir.file("none.png") + "' -o '" + out + "'", "does not exist"},
        {"'" + dir.write("junk.png", "not a picture") + "' -o '" + out + "'", "Cannot read"},
        {photo + " -o '" + out + "' --brand Nope", "unknown brand"},
        {photo + " -o '" + out + "' --colors 1", "--colors"},
        {photo + " -o '" + out + "' --pages 11", "--pages"},
        {photo + " -o '" + out + "' --dpi 72", "--dpi"},
        {photo + " -o '" + out + "' --paper a3", "--paper"},
        {photo + " -o '" + out + "' --type dots", "--type"},
        {photo + " -o '" + dir.file("x.png") + "'", ".mop"},
        {photo + " -o '" + dir.file("no/such/x.mop") + "'", "does not exist"},
        {photo, "no project file"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli("prepare " + c.args);
        // Any non-zero status is accepted here; the option-value cases are not all required to
        // give status 2.
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    // Only the junk picture the test itself wrote may remain: no project, not even a partial one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"junk.png"});
}

TEST(CliExport, RefusesWhatIsNotThere)
{
    TempDir dir;
    const std::string project = dir.file("p.mop");
    ASSERT_EQ(cli("prepare '" + kPhoto + "' -o '" + project + "' --dpi 150 --paper a5").status, 0);
    // An extension the exporter does not know is refused rather than guessed.
    const CliRun unknown = cli("export '" + project + "' --pattern '" + dir.file("p.xyz") + "'");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.out.find("unknown picture format"), std::string::npos) << unknown.out;
    // An unknown option gives status 2, the same as a bad option value.
    const CliRun option = cli("export '" + project + "' --everything x.png");
    EXPECT_EQ(option.status, 2);
    // Neither p.xyz nor x.png was created; only the project remains.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.mop"});
}
