// The CONVERT.INI hand-over: keys land in section "Settings" beside whatever
// the file already holds, and a folder that cannot be written is reported,
// never fatal.

#include "acquire/convert_ini.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pigmenta;
using pigmenta::test::TempDir;
using pigmenta::test::readAll;

namespace {

// This is shorthand for passing the temporary folder's paths to the Qt-based functions.
QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TEST(ImportConvertIni, BothKeysLiveSideBySideAndAreReplacedInPlace)
{
    TempDir dir;
    const QString app = q(dir.path());
    // The first write creates CONVERT.INI in the given folder, with the key under [Settings].
    ASSERT_TRUE(writeConvertIni(app, QStringLiteral("OpenDir"), QStringLiteral("/home/ann/Pictures")));
    ASSERT_TRUE(writeConvertIni(app, QStringLiteral("SaveDir"), QStringLiteral("/home/ann/Projects/")));
    // Writing OpenDir again replaces its line where it stands, so it stays before SaveDir. The "ä"
    // is stored as UTF-8, the bytes C3 A4 in the expected text.
    ASSERT_TRUE(writeConvertIni(app, QStringLiteral("OpenDir"), QStringLiteral("/mnt/photos ä")));
    EXPECT_EQ(readAll(dir.file("CONVERT.INI")),
              "[Settings]\nOpenDir=/mnt/photos \xC3\xA4\nSaveDir=/home/ann/Projects/\n");
    EXPECT_EQ(readConvertIni(app, QStringLiteral("OpenDir")), QStringLiteral("/mnt/photos ä"));
    EXPECT_EQ(readConvertIni(app, QStringLiteral("SaveDir")), QStringLiteral("/home/ann/Projects/"));
    // A key that is not in the file reads as a null QString.
    EXPECT_EQ(readConvertIni(app, QStringLiteral("Other")), QString());
}

TEST(ImportConvertIni, OtherContentAndLineEndsAreKept)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after; // once SaveDir=/x is written
    };
    // The section name matches without regard to case. A new key goes after the section's last key
    // and before its blank line, and CRLF line ends are kept. A matching key in another case, with
    // spaces or quotes, is rewritten in the canonical form. A missing section is added after a
    // blank line, keeping the file's missing final newline. An empty file gets the section with a
    // newline.
    const Case cases[] = {
        {"key in another section only",
         "; written by hand\r\n[Other]\r\nSaveDir=keep\r\n\r\n[settings]\r\nopendir=/o\r\n\r\n[Tail]\r\nA=1\r\n",
         "; written by hand\r\n[Other]\r\nSaveDir=keep\r\n\r\n[settings]\r\nopendir=/o\r\nSaveDir=/x\r\n\r\n[Tail]\r\nA=1\r\n"},
        {"existing key in other case and spacing",
         "[Settings]\n  savedir = \"/old\"\nOpenDir=/o\n",
         "[Settings]\nSaveDir=/x\nOpenDir=/o\n"},
        {"no section yet", "[Other]\nA=1", "[Other]\nA=1\n\n[Settings]\nSaveDir=/x"},
        {"empty file", "", "[Settings]\nSaveDir=/x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folder, so no file carries over between cases.
        TempDir dir;
        dir.write("CONVERT.INI", c.before);
        ASSERT_TRUE(writeConvertIni(q(dir.path()), QStringLiteral("SaveDir"), QStringLiteral("/x")));
        EXPECT_EQ(readAll(dir.file("CONVERT.INI")), c.after);
        EXPECT_EQ(readConvertIni(q(dir.path()), QStringLiteral("SaveDir")), QStringLiteral("/x"));
    }
}

TEST(ImportConvertIni, QuotedValuesAndOtherCaseFileNameAreRead)
{
    TempDir dir;
    // Here the file name is in lower case and the section and key in upper case. The value has
    // spaces and quotes around it. A SaveDir in a later section must not count as belonging to
    // Settings.
    dir.write("convert.ini", "[SETTINGS]\nOPENDIR = \"/a b\" \n[Next]\nSaveDir=/wrong\n");
    EXPECT_EQ(readConvertIni(q(dir.path()), QStringLiteral("OpenDir")), QStringLiteral("/a b"));
    EXPECT_EQ(readConvertIni(q(dir.path()), QStringLiteral("SaveDir")), QString());
    // The file keeps its own spelling; no second file appears.
    ASSERT_TRUE(writeConvertIni(q(dir.path()), QStringLiteral("SaveDir"), QStringLiteral("/s")));
    // The write goes to the existing lower-case file and creates no CONVERT.INI beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"convert.ini"});
    EXPECT_EQ(readConvertIni(q(dir.path()), QStringLiteral("SaveDir")), QStringLiteral("/s"));
}

TEST(ImportConvertIni, UnwritableFolderOrUnsafeValueFailsWithoutHarm)
{
    TempDir dir;
    const std::string file = dir.write("plain-file", "x");
    // A folder that does not exist, a path that is a plain file, and an empty path all make the
    // write fail.
    EXPECT_FALSE(writeConvertIni(q(dir.file("missing")), QStringLiteral("OpenDir"), QStringLiteral("/a")));
    EXPECT_FALSE(writeConvertIni(q(file), QStringLiteral("OpenDir"), QStringLiteral("/a")));
    EXPECT_FALSE(writeConvertIni(QString(), QStringLiteral("OpenDir"), QStringLiteral("/a")));
    // Reading from a missing folder gives an empty result instead of an error.
    EXPECT_EQ(readConvertIni(q(dir.file("missing")), QStringLiteral("OpenDir")), QString());

    // A line break would smuggle a new key or section into the file.
    dir.write("CONVERT.INI", "[Settings]\nOpenDir=/before\n");
    // A value holding a line break is refused as a whole.
    EXPECT_FALSE(writeConvertIni(q(dir.path()), QStringLiteral("OpenDir"),
                                 QStringLiteral("/a\n[Settings]\nSaveDir=/evil")));
    // After the refused write, the file still holds exactly its earlier content.
    EXPECT_EQ(readAll(dir.file("CONVERT.INI")), "[Settings]\nOpenDir=/before\n");
    // The folder holds only the two files it held before, so the refused write left nothing beside
    // them.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CONVERT.INI", "plain-file"}));
}
