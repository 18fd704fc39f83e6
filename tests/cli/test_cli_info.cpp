#include "doc/tessel20_doc.h"
#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>


using namespace pigmenta;
using pigmenta::test::TempDir;

namespace {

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
    EXPECT_EQ(cli("info").status, 2);
}
