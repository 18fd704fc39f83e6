// The application settings table and the progress arithmetic: no windows.
#include "app/app_settings.h"
#include "app/progress_window.h"
#include "doc/settings.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pigmenta;
using pigmenta::test::TempDir;

// Reading all three sections from an empty store gives the defaults. readPaths takes the temporary
// folder as its base and creates the Projects folder under it on disk.
TEST(AppSettings, EmptySettingsGiveTheDefaultsAndCreateTheExportFolders)
{
    TempDir dir;
    MemorySettings store;
    AppSettings s;
    s.readPaths(store, dir.path());
    s.readInterfaceAndOptions(store);
    s.readLateSections(store);

    const std::string projects = dir.path() + "/Projects";
    EXPECT_EQ(s.projects, projects);
    // The three export folders are the projects folder with a trailing "/", while projects itself
    // has none. Any comparison against a folder path has to allow for that difference.
    EXPECT_EQ(s.images, projects + "/");
    EXPECT_EQ(s.converted, projects + "/");
    EXPECT_EQ(s.patterns, projects + "/");
    EXPECT_TRUE(std::filesystem::is_directory(projects));
    EXPECT_EQ(s.winInterface, -1); // not chosen: the start-up asks
    EXPECT_EQ(s.menu, 1);
    EXPECT_EQ(s.graph, 1);
    EXPECT_EQ(s.animation, 1);
    EXPECT_EQ(s.percent, 100);
    EXPECT_EQ(s.printerPageSize, 3);
    EXPECT_EQ(s.printerResolution, 2);
    EXPECT_EQ(s.fit, 1);
    EXPECT_EQ(s.markEach, 10);
    EXPECT_EQ(s.selectorX, 10);
    EXPECT_EQ(s.navigatorWindow, 1);
}

// Each case stores one key alone and reads it through both reading steps. FIT 0 becomes 1 and
// MARKEACH 0 becomes 10, while 2 and 5 are kept. GRAPH 0 alone stays 0 because MENU keeps its
// default of 1.
TEST(AppSettings, StoredValuesThatCannotStandAreCorrected)
{
    struct Case {
        const char* section;
        const char* key;
        int stored;
        // Member pointer applied with .* at the check, so one table can test several int fields of
        // AppSettings.
        int AppSettings::*field;
        int expected;
    };
    const Case cases[] = {
        {"PRINT", "FIT", 0, &AppSettings::fit, 1},
        {"PRINT", "FIT", 2, &AppSettings::fit, 2},
        {"PRINT", "MARKEACH", 0, &AppSettings::markEach, 10},
        {"PRINT", "MARKEACH", 5, &AppSettings::markEach, 5},
        {"INTERFACE", "GRAPH", 0, &AppSettings::graph, 0}, // alone it stays off
    };
    for (const Case& c : cases) {
        MemorySettings store;
        store.setInt(c.section, c.key, c.stored);
        AppSettings s;
        s.readInterfaceAndOptions(store);
        s.readLateSections(store);
        // The streamed text names the failing case, for example "PRINT/MARKEACH=0".
        EXPECT_EQ(s.*c.field, c.expected) << c.section << "/" << c.key << "=" << c.stored;
    }

    // Menu and graphic bars both off would leave no way to give a command.
    MemorySettings store;
    store.setInt("INTERFACE", "MENU", 0);
    store.setInt("INTERFACE", "GRAPH", 0);
    AppSettings s;
    s.readInterfaceAndOptions(store);
    // When both are stored as 0, the menu is the one switched back on and the graphic bars stay
    // off.
    EXPECT_EQ(s.menu, 1);
    EXPECT_EQ(s.graph, 0);
}

// The paths are read with "/nowhere" as the base, yet the stored paths are the ones that come
// back. Stored values take precedence over defaults built from the base folder.
TEST(AppSettings, WrittenValuesReadBackUnchanged)
{
    TempDir dir;
    MemorySettings store;
    AppSettings s;
    s.projects = dir.file("P");
    s.images = dir.file("I");
    s.converted = dir.file("C");
    s.patterns = dir.file("T");
    s.winInterface = 1;
    s.animation = 0;
    s.autosave = 1;
    s.percent = 80;
    s.scanner = "test:0";
    s.markEach = 5;
    s.navigatorWindow = 0;
    s.write(store);

    AppSettings back;
    back.readPaths(store, "/nowhere");
    back.readInterfaceAndOptions(store);
    back.readLateSections(store);
    EXPECT_EQ(back.projects, s.projects);
    EXPECT_EQ(back.images, s.images);
    EXPECT_EQ(back.patterns, s.patterns);
    EXPECT_EQ(back.winInterface, 1);
    EXPECT_EQ(back.animation, 0);
    EXPECT_EQ(back.autosave, 1);
    EXPECT_EQ(back.percent, 80);
    EXPECT_EQ(back.scanner, "test:0");
    EXPECT_EQ(back.markEach, 5);
    EXPECT_EQ(back.navigatorWindow, 0);
}

// The folder is the text before the last slash. A file in the root keeps "/" and a bare name gives
// the empty string.
TEST(AppSettings, FolderOfAPath)
{
    EXPECT_EQ(folderOf("/home/ann/pictures/cat.png"), "/home/ann/pictures");
    EXPECT_EQ(folderOf("/cat.png"), "/");
    EXPECT_EQ(folderOf("cat.png"), "");
}

// In every row, percent = (pass·total + done)·100 / (passes·total + 1). The +1 keeps a finished
// run at 99, never 100. Only the row at 99 sets generating, and it is also the only row where
// cancelling is withdrawn.
TEST(ProgressModel, PercentAndTheLastStretch)
{
    struct Case {
        int passes, pass, done, total;
        int percent;
        bool generating;
    };
    const Case cases[] = {
        {1, 0, 0, 100, 0, false},
        {1, 0, 50, 100, 49, false},  // 5000 / 101
        {1, 0, 99, 100, 98, false},  // 9900 / 101 = 98: still cancellable
        {1, 0, 100, 100, 99, true},  // 10000 / 101 = 99: "Generating template"
        {3, 1, 0, 10, 32, false},    // (0 + 10)·100 / 31
        {3, 2, 10, 10, 96, false},   // 3000 / 31
    };
    for (const Case& c : cases) {
        ProgressModel m;
        m.begin(c.passes);
        // nextPass runs pass + 1 times, because the first call already starts pass 0. For pass =
        // 1, two calls bring the model into the second pass.
        for (int i = 0; i <= c.pass; ++i) m.nextPass();
        const ProgressModel::Display d = m.step(c.done, c.total);
        EXPECT_EQ(d.percent, c.percent) << c.passes << " " << c.pass << " " << c.done;
        EXPECT_EQ(d.generating, c.generating) << c.done;
        EXPECT_EQ(m.cancelAllowed(), !c.generating);
    }
}

TEST(ProgressModel, CancellingIsOfferedOnlyOnceAPercentageShows)
{
    ProgressModel m;
    EXPECT_TRUE(m.begin(2));
    EXPECT_FALSE(m.cancelAllowed());
    m.nextPass();
    // (0·10 + 1)·100 / (2·10 + 1) = 4. It is the first percentage shown, and from then on
    // cancelling is offered.
    m.step(1, 10);
    EXPECT_TRUE(m.cancelAllowed());
    m.nextPass();
    m.step(10, 10); // 2000 / 21 = 95
    EXPECT_TRUE(m.cancelAllowed());
    EXPECT_TRUE(m.end());
    // begin still returns false for zero passes, but end is called to close the operation anyway.
    EXPECT_FALSE(m.begin(0)); // a plain wait: no window
    m.end();

    // Passes counted outside any operation (a redraw after an edit) do not
    // keep the next operation's window shut.
    m.nextPass();
    m.nextPass();
    // begin restarts the pass count. Without that, the two stray passes would make the first step
    // of this operation count as the third pass.
    EXPECT_TRUE(m.begin(3));
    m.nextPass();
    EXPECT_EQ(m.step(5, 10).percent, 16); // 500 / 31: counted from the first pass
}
