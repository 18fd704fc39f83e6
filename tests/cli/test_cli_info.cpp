/*
 * Runs the info command as a separate process and checks its exit status and substrings of its
 * JSON-like output. One project is saved through CTessel20Doc, and another is built byte by byte
 * in the legacy layout with ArchiveWriter. A file that is not a project, a file with the wrong
 * extension and a missing file must all fail with their reason.
 */
#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"
#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

using namespace pigmenta;
using pigmenta::test::TempDir;

namespace {

// Answers No to every message box, so any question the document asks is settled without a user.
struct NoHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

} // namespace

TEST(CliInfo, DescribesAProject)
{
    TempDir dir;
    NoHost host;
    MemorySettings settings;
    CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    WA picture = WA::create(WA_TRUECOLOR, 30, 20);
    ASSERT_TRUE(doc.ReplacePicture(picture, ORIGIN_FILE, "/photos/\"cat\".png"));
    const std::string path = dir.file("cat.mop");
    ASSERT_TRUE(doc.OnSaveDocument(path));

    const CliRun r = cli("info '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"stage\": 0"), std::string::npos) << r.out;
    // The stored path contains quotes, which the output must show escaped with backslashes.
    EXPECT_NE(r.out.find("\"path\": \"/photos/\\\"cat\\\".png\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"initial\": {"), std::string::npos);
    EXPECT_NE(r.out.find("\"width\": 30"), std::string::npos);
    EXPECT_NE(r.out.find("\"kind\": 16"), std::string::npos);
    EXPECT_NE(r.out.find("\"converted\": null"), std::string::npos);
    EXPECT_NE(r.out.find("\"method\": 5"), std::string::npos);
    EXPECT_NE(r.out.find("\"rgb\": ["), std::string::npos);
    EXPECT_NE(r.out.find("\"used_colors\": 0"), std::string::npos);
}

TEST(CliInfo, UnreadableProjectsFailWithTheReason)
{
    TempDir dir;
    const struct {
        std::string file;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"junk.mop", "\x07KVHUE20\x01\x02", "Unexpected file format."},
        {"picture.png", "x", "extension"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli("info '" + dir.write(c.file, c.bytes) + "'");
        EXPECT_NE(r.status, 0) << c.file;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    const CliRun missing = cli("info '" + dir.file("none.mop") + "'");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("No such file"), std::string::npos) << missing.out;
    // Running info without a project exits with status 2.
    EXPECT_EQ(cli("info").status, 2);
}

TEST(CliInfo, ReadsALegacyProject)
{
    // The old layout by hand: raw rows, no pattern yet, one colour that names
    // a paint of the brand by its catalogue number.
    const CPaintBrand brand = CPaintBrand::Load(PIGMENTA_BRANDS_DIR "/Basic Kit 24.dat");
    // The fourth paint of the brand; only its catalogue number goes into the file, and the output
    // must name it.
    const CFlossColor& paint = *brand.paints[3];
    ArchiveWriter w;
    w.writeInt32(0);
    WA picture = WA::create(WA_TRUECOLOR, 3, 2);
    w.writeInt32(3);
    w.writeInt32(2);
    w.writeInt32(WA_TRUECOLOR);
    for (int y = 0; y < 2; ++y) w.writeBytes(picture.row(y), size_t(picture.bytesPerRow()));
    for (int i = 0; i < 9; ++i) w.writeInt32(-1); // converted, pattern, index map
    w.writeInt32(0);
    ArchiveWriter block;
    block.writeInt32(1);
    // Only the first of the 256 colours is set: 0x00302010 is expected back as rgb [16,32,48], so
    // its bytes from the lowest up are read as red, green and blue.
    for (int i = 0; i < 256; ++i) block.writeUInt32(i == 0 ? 0x00302010u : 0u);
    // The first paint slot holds the chosen paint's catalogue number, and -1 fills the other 31.
    for (int i = 0; i < 32; ++i) block.writeInt32(i == 0 ? paint.catalogNumber : -1);
    block.writeInt32(3); // method
    block.writeInt32(4); // dots per pattern pixel
    w.writeBytes(block.bytes().data(), block.bytes().size());
    w.writeString("C:\\old\\dog.bmp");
    // The brand is stored upper-case, while the output is expected to carry it as "Basic Kit 24".
    w.writeString("BASIC KIT 24");
    TempDir dir;
    const CliRun r = cli("info '" + dir.write("old.mop", w.bytes()) + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    // Arrays and objects on one line: what follows a line break is indentation.
    const std::string flat = std::regex_replace(r.out, std::regex("\n *"), "");
    for (const std::string& expected :
         {std::string("\"stage\": 0"), std::string("\"path\": \"C:\\\\old\\\\dog.bmp\""),
          std::string("\"width\": 3"), std::string("\"converted\": null"),
          std::string("\"method\": 3"), "\"name\": \"" + paint.name + "\"",
          "\"catalogue\": " + std::to_string(paint.catalogNumber),
          std::string("\"brand\": \"Basic Kit 24\""), std::string("\"rgb\": [16,32,48]")})
        EXPECT_NE(flat.find(expected), std::string::npos) << expected << "\n" << r.out;
}
