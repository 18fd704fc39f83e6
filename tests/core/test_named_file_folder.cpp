/*
 * Tests NamedFileFolder, which manages a folder of files with one extension under an application
 * directory, and checkNamedFileOk, which judges a typed name against a list of titles. Each test
 * builds the folder inside a fresh TempDir, so tests share no files. Names are matched without
 * regard to case throughout: in listing, in finding a path, in removing and in the name checks.
 */
#include "palette/named_file_folder.h"
#include "palette/palette_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pigmenta;
using pigmenta::test::TempDir;

namespace fs = std::filesystem;

TEST(NamedFileFolder, FolderIsCreatedWhenMissing)
{
    TempDir app;
    const NamedFileFolder palettes(app.path(), "Palettes", "PAL");
    EXPECT_EQ(palettes.folder(), app.file("Palettes"));
    EXPECT_FALSE(fs::exists(palettes.folder())); // nothing happens before it is asked for
    EXPECT_TRUE(palettes.titles().empty());
    EXPECT_TRUE(palettes.ensureExists());
    EXPECT_TRUE(fs::is_directory(palettes.folder()));
    EXPECT_TRUE(palettes.ensureExists()); // existing: fine

    // A plain file already holding the folder's name makes ensureExists report false instead of
    // succeeding.
    app.write("Blocked", "a file where the folder should be");
    EXPECT_FALSE(NamedFileFolder(app.path(), "Blocked", "PAL").ensureExists());
}

TEST(NamedFileFolder, ListsTitlesWhateverTheCaseOfTheExtension)
{
    TempDir app;
    const NamedFileFolder palettes(app.path(), "Palettes", "PAL");
    ASSERT_TRUE(palettes.ensureExists());
    // Only regular files whose extension matches in any case and whose title is not empty are
    // listed. That leaves out "xpal", ".PAL", the ".bak" file, the text file and the directory
    // made below. Titles come back in byte order, so "Y" precedes the lowercase titles.
    for (const char* name : {"x.pal", "Y.PAL", "z.Pal", "two.dots.PAL", "notes.txt", "xpal",
                             ".PAL", "old.PAL.bak"})
        std::ofstream(palettes.folder() + "/" + name) << "data";
    fs::create_directory(palettes.folder() + "/folder.PAL");
    EXPECT_EQ(palettes.titles(), (std::vector<std::string>{"Y", "two.dots", "x", "z"}));
}

TEST(NamedFileFolder, PathForNameFindsTheFileWhateverItsCase)
{
    TempDir app;
    const NamedFileFolder palettes(app.path(), "Palettes", "PAL");
    ASSERT_TRUE(palettes.ensureExists());
    std::ofstream(palettes.folder() + "/sky.pal") << "data";
    // An existing file is found under its own spelling whatever case the name is given in. A name
    // with no file gets the extension exactly as passed to the constructor.
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"sky", palettes.folder() + "/sky.pal"},
        {"SKY", palettes.folder() + "/sky.pal"},
        {"Sea", palettes.folder() + "/Sea.PAL"}, // new files get the extension as given
    };
    for (const Case& c : cases) EXPECT_EQ(palettes.pathFor(c.name), c.path) << c.name;
    // titleOf strips only the last extension, so inner dots stay in the title.
    EXPECT_EQ(NamedFileFolder::titleOf(palettes.folder() + "/Sky.Blue.PAL"), "Sky.Blue");
    EXPECT_EQ(NamedFileFolder::titleOf("Sea.PAL"), "Sea");
}

TEST(NamedFileFolder, SaveListLoadDelete)
{
    TempDir app;
    const NamedFileFolder palettes(app.path(), "Palettes", "PAL");
    ASSERT_TRUE(palettes.ensureExists());
    CFlossColor c;
    c.name = "Only";
    c.paletteIndex = 0;
    ASSERT_TRUE(savePaletteFile(palettes.pathFor("Mine"), {c}));
    EXPECT_EQ(palettes.titles(), std::vector<std::string>{"Mine"});

    std::vector<CFlossColor> loaded;
    bool fixed = false;
    // "MINE" reaches the file saved as "Mine" through the case-blind lookup in pathFor.
    ASSERT_TRUE(loadPaletteFile(palettes.pathFor("MINE"), loaded, fixed));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], c);

    // remove reports false for an unknown name, an empty name, and a file already removed.
    EXPECT_FALSE(palettes.remove("Other"));
    EXPECT_FALSE(palettes.remove(""));
    EXPECT_TRUE(palettes.remove("mine"));
    EXPECT_TRUE(palettes.titles().empty());
    EXPECT_FALSE(palettes.remove("mine"));
}

TEST(NamedFileFolder, OkRules)
{
    const std::vector<std::string> listed = {"Sky", "sea green"};
    // An empty name is always Ignore. When the name must exist, a case-blind exact match is Accept
    // and anything else is NoSuchName. Otherwise a match is AskOverwrite and a new name is Accept.
    struct Case {
        const char* name;
        bool mustExist;
        NamedFileOk result;
    } cases[] = {
        {"", true, NamedFileOk::Ignore},
        {"", false, NamedFileOk::Ignore},
        {"sky", true, NamedFileOk::Accept},
        {"SEA GREEN", true, NamedFileOk::Accept},
        {"Sea", true, NamedFileOk::NoSuchName},
        {"Sky ", true, NamedFileOk::NoSuchName}, // no trimming
        {"SKY", false, NamedFileOk::AskOverwrite},
        {"Sky", false, NamedFileOk::AskOverwrite},
        {"Sunset", false, NamedFileOk::Accept},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkNamedFileOk(c.name, listed, c.mustExist), c.result)
            << '"' << c.name << "\" must exist " << c.mustExist;
    EXPECT_EQ(checkNamedFileOk("x", {}, true), NamedFileOk::NoSuchName);
    EXPECT_EQ(checkNamedFileOk("x", {}, false), NamedFileOk::Accept);
}
