// Replacing files in one step: links, long names, and what an interrupted
// save leaves behind.

#include "palette/archive.h"
#include "palette/atomic_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace pigmenta {
namespace {

namespace fs = std::filesystem;
using test::readAll;
using test::TempDir;

void save(const std::string& path, const std::string& text, bool allowUnnamed = true)
{
    AtomicFile file(path, allowUnnamed);
    ArchiveWriter w(file.tempPath());
    w.writeBytes(text.data(), text.size());
    w.close();
    file.commit();
}

// Both ways of writing aside must behave alike for the user.
class AtomicFileTest : public ::testing::TestWithParam<bool> {};

TEST_P(AtomicFileTest, ALinkIsFollowedAndStaysALink)
{
    TempDir dir;
    fs::create_directory(dir.file("real"));
    const std::string real = dir.write("real/p.mop", "old");
    struct Case {
        const char* link;
        std::string to;
    } cases[] = {{"abs.mop", real}, {"rel.mop", "real/p.mop"}, {"chain.mop", "abs.mop"}};
    for (const Case& c : cases) {
        fs::create_symlink(c.to, dir.file(c.link));
        save(dir.file(c.link), std::string("via ") + c.link, GetParam());
        EXPECT_TRUE(fs::is_symlink(dir.file(c.link))) << c.link;
        EXPECT_EQ(readAll(real), std::string("via ") + c.link);
    }
    // A dangling link makes the file it points to.
    fs::create_symlink("real/new.mop", dir.file("dangling.mop"));
    save(dir.file("dangling.mop"), "new", GetParam());
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.mop")));
    EXPECT_EQ(readAll(dir.file("real/new.mop")), "new");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"abs.mop", "chain.mop", "dangling.mop",
                                                       "real", "rel.mop"}));
}

TEST_P(AtomicFileTest, LongestValidNamesSave)
{
    TempDir dir;
    for (const size_t length : {250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".mop";
        save(dir.file(name), "data", GetParam());
        EXPECT_EQ(readAll(dir.file(name)), "data") << length;
        save(dir.file(name), "again", GetParam()); // replacing works too
        EXPECT_EQ(readAll(dir.file(name)), "again") << length;
        fs::remove(dir.file(name));
    }
    EXPECT_TRUE(dir.entries().empty());
}

// A process interrupted while writing leaves the old file and nothing else:
// by its handler for the polite signals, and without any name at all when
// the file is unnamed (which also survives SIGKILL).
TEST_P(AtomicFileTest, SignalsDuringASaveLeaveNoTemporaryFile)
{
    TempDir dir;
    const std::string target = dir.write("p.mop", "old");
    std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP};
    if (GetParam()) signals.push_back(SIGKILL);
    for (const int sig : signals) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile::removeTempFilesOnSignals();
            AtomicFile file(target, GetParam());
            ArchiveWriter w(file.tempPath());
            w.writeBytes(std::string(100000, 'x').data(), 100000);
            ::kill(::getpid(), sig);
            ::_exit(0); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.mop"}) << sig;
        EXPECT_EQ(readAll(target), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, AtomicFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST(AtomicFile, UnnamedWhereTheSystemAllows)
{
    TempDir dir;
    AtomicFile file(dir.file("p.mop"));
    // The build machines run Linux with /proc: the unnamed way is the one used.
    EXPECT_TRUE(file.unnamed());
    EXPECT_TRUE(dir.entries().empty());
}

} // namespace
} // namespace pigmenta
