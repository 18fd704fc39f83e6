/*
 * Checks the palette file round trip and its atomic save. savePaletteFile must write exactly the
 * bytes that writePaletteBlock puts into an ArchiveWriter, and loadPaletteFile must read them
 * back. A load replaces the caller's list, sets the fixed flag after loading entries, and leaves
 * the flag as it was for an empty palette. Truncated, malformed or unopenable files fail without
 * setting the flag. Failed saves are forced with a folder in the way, a missing folder, a lowered
 * file-size limit and a read-only folder, and each must leave the old target and the folder
 * listing unchanged. AtomicFile is also driven directly: its temporary file disappears without
 * commit and replaces the target only on commit.
 */
#include "palette/atomic_file.h"
#include "palette/palette_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pigmenta;
using pigmenta::test::readAll;
using pigmenta::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Five entries that exercise every field: empty and long strings (one- and
// three-byte length prefixes), catalogue -1 and large, palette indices that
// are not their positions, extreme colours.
std::vector<CFlossColor> fiveColors()
{
    std::vector<CFlossColor> out;
    // The empty name and the name holding a byte above 127 check that strings are stored as raw
    // bytes of any length, zero included.
    const char* names[] = {"Titanium White", "", "Rose \xE9 Pink", "Black", "N"};
    for (int i = 0; i < 5; ++i) {
        CFlossColor c;
        // Entry 3's 300-byte brand is too long for a one-byte length prefix; entry 1 has an empty
        // brandSource.
        c.brand = i == 3 ? std::string(300, 'b') : "Artist Acrylics";
        c.brandSource = i == 1 ? "" : "/usr/share/pigmenta/brands/Artist Acrylics.dat";
        c.name = names[i];
        // Catalogue numbers come out as 7, -1, 2007, 3007 and 4007.
        c.catalogNumber = i == 1 ? -1 : 1000 * i + 7;
        // Palette indices are 10, 9, 8, 7 and -1, none equal to the entry's position.
        c.paletteIndex = i == 4 ? -1 : 10 - i;
        // Red runs 255, 50, 100, 150, 200, green 0, 199, 198, 197, 196, and blue 0, 63, 126, 189,
        // 252, so both ends of the byte range appear.
        c.red = uint8_t(i == 0 ? 255 : i * 50);
        c.green = uint8_t(i == 0 ? 0 : 200 - i);
        c.blue = uint8_t(i * 63);
        out.push_back(c);
    }
    return out;
}

void expectSameEntries(const std::vector<CFlossColor>& got, const std::vector<CFlossColor>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << "entry " << i;
        // paletteIndex gets its own comparison besides the whole-entry one.
        EXPECT_EQ(got[i].paletteIndex, want[i].paletteIndex) << "entry " << i;
    }
}

// Serialises the list in memory with the same block writer the save uses, giving the bytes a file
// should hold.
std::vector<uint8_t> blockBytes(const std::vector<CFlossColor>& colors)
{
    ArchiveWriter w;
    writePaletteBlock(w, colors);
    return w.bytes();
}

std::string asString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Lowers the largest file this process may write, so that a write fails part
// way as on a full disk; restored on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        // SIGXFSZ would end the process when a write passes the limit; ignoring it makes the write
        // fail with an error instead, as on a full disk.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = mOld;
        lim.rlim_cur = bytes;
        // Only the soft limit is lowered and the hard limit stays, so the destructor can raise it
        // back.
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int);
};

} // namespace

TEST(PaletteFile, FiveColoursRoundTripEveryField)
{
    TempDir dir;
    const std::vector<CFlossColor> saved = fiveColors();
    const std::string path = dir.file("five.PAL");
    ASSERT_TRUE(savePaletteFile(path, saved));
    // The file is the palette block and nothing else.
    EXPECT_EQ(readAll(path), asString(blockBytes(saved)));

    // Two placeholder entries show that a load replaces the list rather than appending to it.
    std::vector<CFlossColor> loaded = {CFlossColor(), CFlossColor()}; // emptied first
    bool fixed = false;
    ASSERT_TRUE(loadPaletteFile(path, loaded, fixed));
    expectSameEntries(loaded, saved);
    EXPECT_TRUE(fixed);
}

TEST(PaletteFile, ByteLayoutOfOneColour)
{
    TempDir dir;
    CFlossColor c;
    c.brand = "K";
    c.name = "Ab";
    c.catalogNumber = 258;
    c.paletteIndex = -1;
    c.red = 1;
    c.green = 2;
    c.blue = 3;
    ASSERT_TRUE(savePaletteFile(dir.file("one.PAL"), {c}));
    // Count 1 as a little-endian int32; brand length 1, then K; the empty brandSource as length 0;
    // name length 2, then Ab; catalogue 258 as 2, 1, 0, 0; palette index -1 as four 0xff bytes;
    // then red, green and blue.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 'K', 0, 2, 'A', 'b', 2, 1, 0, 0,
                                           0xff, 0xff, 0xff, 0xff, 1, 2, 3};
    EXPECT_EQ(readAll(dir.file("one.PAL")), asString(expected));
}

TEST(PaletteFile, CountZeroIsAnEmptyPaletteAndKeepsTheFixedFlag)
{
    TempDir dir;
    const std::string path = dir.file("empty.PAL");
    ASSERT_TRUE(savePaletteFile(path, {}));
    // An empty palette is just the int32 count 0.
    EXPECT_EQ(readAll(path), std::string(4, '\0'));
    // The load runs with the flag false and then true, and an empty load must leave it as it was
    // both times.
    for (bool before : {false, true}) {
        std::vector<CFlossColor> colors = fiveColors();
        bool fixed = before;
        EXPECT_TRUE(loadPaletteFile(path, colors, fixed));
        EXPECT_TRUE(colors.empty());
        EXPECT_EQ(fixed, before);
    }
}

// Every proper prefix of a file fails; the list then holds at most the whole
// records before the cut, each intact, and the fixed flag is untouched.
TEST(PaletteFile, TruncatedAtEveryLengthFails)
{
    TempDir dir;
    const std::vector<CFlossColor> saved = fiveColors();
    const std::vector<uint8_t> full = blockBytes(saved);
    // Every cut from 0 bytes up to one byte short of the full block.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        const std::string path =
            dir.write("cut.PAL", std::vector<uint8_t>(full.begin(), full.begin() + long(cut)));
        std::vector<CFlossColor> colors = {CFlossColor()};
        bool fixed = false;
        EXPECT_FALSE(loadPaletteFile(path, colors, fixed)) << "cut at " << cut;
        EXPECT_FALSE(fixed) << "cut at " << cut;
        // At least the last record is incomplete, so fewer entries than were saved can be present.
        ASSERT_LT(colors.size(), saved.size()) << "cut at " << cut;
        for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i], saved[i]);
    }
}

TEST(PaletteFile, MalformedFilesFail)
{
    TempDir dir;
    // A one-entry block: offset 0 holds the count and offset 4 the length of the first string, the
    // brand.
    const std::vector<uint8_t> one = blockBytes({fiveColors()[0]});
    auto with = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), b.begin() + long(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative count", with(one, 0, {0xff, 0xff, 0xff, 0xff})},
        {"count far beyond the data", with(one, 0, {0x00, 0x00, 0x00, 0x40})},
        {"count one above the records", with(one, 0, {2, 0, 0, 0})},
        {"wide-character string marker", with(one, 4, {0xff, 0xfe, 0xff})},
        {"string length beyond the data", with(one, 4, {0xff, 0xff, 0x7f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CFlossColor> colors;
        bool fixed = false;
        EXPECT_FALSE(loadPaletteFile(dir.write("bad.PAL", c.bytes), colors, fixed));
        EXPECT_FALSE(fixed);
    }

    // Overwriting any single byte of the block must never crash or over-read
    // (in memory: the reader is the one the file load uses).
    const std::vector<uint8_t> five = blockBytes(fiveColors());
    // Each offset is set to 0x00, 0x7f and 0xff in turn, so every field sees zero, large and
    // high-bit values.
    for (size_t at = 0; at < five.size(); ++at) {
        for (uint8_t v : {uint8_t(0x00), uint8_t(0x7f), uint8_t(0xff)}) {
            const std::vector<uint8_t> bytes = with(five, at, {v});
            // A heap buffer of exactly the block's size, so any read past its end leaves the
            // allocation where a memory checker can see it.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), exact.get());
            ArchiveReader r(std::span<const uint8_t>(exact.get(), bytes.size()));
            std::vector<CFlossColor> colors;
            try {
                // Either the block reads, with the returned count matching the entries produced,
                // or ArchiveError is thrown; any other exception fails the test.
                const int32_t count = readPaletteBlock(r, colors);
                EXPECT_EQ(size_t(count), colors.size());
            } catch (const ArchiveError&) {
            }
            // Whichever way the read ends, the reader's position stays within the data.
            EXPECT_LE(r.position(), bytes.size());
        }
    }
}

TEST(PaletteFile, UnopenableFileFailsAndKeepsTheList)
{
    TempDir dir;
    // A folder named like a palette file exists but cannot be opened for reading as one.
    fs::create_directory(dir.file("folder.PAL"));
    for (const std::string& path : {dir.file("missing.PAL"), dir.file("folder.PAL")}) {
        std::vector<CFlossColor> colors = fiveColors();
        bool fixed = false;
        EXPECT_FALSE(loadPaletteFile(path, colors, fixed)) << path;
        // A failed open leaves the caller's list as it was.
        expectSameEntries(colors, fiveColors());
    }
}

TEST(PaletteFile, BytesAfterTheLastRecordAreIgnored)
{
    TempDir dir;
    std::vector<uint8_t> bytes = blockBytes({fiveColors()[2]});
    // Four extra bytes after the one record.
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    std::vector<CFlossColor> colors;
    bool fixed = false;
    EXPECT_TRUE(loadPaletteFile(dir.write("tail.PAL", bytes), colors, fixed));
    expectSameEntries(colors, {fiveColors()[2]});
}

// A failed save never harms the file it was to replace and leaves no
// temporary file behind.
TEST(PaletteFileAtomic, FailedSavesLeaveTheOldFileAndNoTemporary)
{
    // Entry 3 carries the 300-byte brand, so 400 copies are more than the 64 KiB limit of the
    // third case.
    const std::vector<CFlossColor> big(400, fiveColors()[3]); // about 130 KB
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> prepare; // returns the target
        std::function<void()> during;                       // runs around the save
    };
    // Kept outside the table so that the third case's during lambda can install it.
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"a folder in the way",
         [](const TempDir& d) {
             fs::create_directory(d.file("target.PAL"));
             // The target is a non-empty folder, so no file can take its place.
             d.write("target.PAL/keep", "kept");
             return d.file("target.PAL");
         },
         nullptr},
        {"the target's folder is missing",
         [](const TempDir& d) { return d.file("missing/target.PAL"); }, nullptr},
        {"the disk fills up part way",
         [](const TempDir& d) { return d.write("target.PAL", "old palette"); },
         [&] { limit = std::make_unique<FileSizeLimit>(64 * 1024); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = c.prepare(dir);
        // An equal listing after the save shows that no temporary file was left.
        const std::vector<std::string> before = dir.entries();
        // Only a regular target has old bytes to protect; the folder and missing-folder cases have
        // none.
        const std::string oldBytes = fs::is_regular_file(target) ? readAll(target) : "";
        if (c.during) c.during();
        const bool saved = savePaletteFile(target, big);
        // The limit is dropped before any check, so reading the target and removing the folder are
        // not limited.
        limit.reset();
        EXPECT_FALSE(saved);
        EXPECT_EQ(dir.entries(), before);
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(readAll(target), oldBytes);
        }
    }
}

TEST(PaletteFileAtomic, ReadOnlyFolder)
{
    // root is not bound by the folder's permission bits, so the save could succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string target = dir.write("target.PAL", "old");
    // Read and search but no write on the folder: no temporary file can be created next to the
    // target.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(savePaletteFile(target, fiveColors()));
    // Write permission comes back before the checks, so the folder can be read and removed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"target.PAL"});
}

TEST(PaletteFileAtomic, SaveReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string target = dir.write("p.PAL", std::string(5000, 'x'));
    // Mode 0640 is used so the check shows that the replacement carries the old file's
    // permissions.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(savePaletteFile(target, fiveColors()));
    EXPECT_EQ(readAll(target), asString(blockBytes(fiveColors())));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"p.PAL"});
}

TEST(PaletteFileAtomic, UncommittedFileVanishesAndCommitReplaces)
{
    TempDir dir;
    const std::string target = dir.write("t.bin", "old");
    std::string temp;
    // The writer leaves by exception without commit, so AtomicFile's destructor must remove the
    // temporary file.
    try {
        AtomicFile file(target);
        temp = file.tempPath();
        ArchiveWriter w(file.tempPath());
        w.writeInt32(42);
        // While writing, the folder shows at most one hidden extra name (none
        // where the file can stay unnamed until commit).
        for (const std::string& name : dir.entries())
            EXPECT_TRUE(name == "t.bin" || name.front() == '.') << name;
        throw std::runtime_error("writing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.bin"});
    EXPECT_EQ(readAll(target), "old");

    {
        AtomicFile file(target);
        {
            ArchiveWriter w(file.tempPath());
            w.writeInt32(42);
            // The writer is closed, so its bytes are in the temporary file before commit.
            w.close();
        }
        EXPECT_EQ(readAll(target), "old"); // nothing changes before commit
        file.commit();
        EXPECT_TRUE(file.committed());
    }
    // 42 is 0x2a, stored as a little-endian int32.
    EXPECT_EQ(readAll(target), std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.bin"});

    // Two files for one target at once get different temporary names.
    AtomicFile a(target), b(target);
    // The names must differ or the two files would write into one temporary path.
    EXPECT_NE(a.tempPath(), b.tempPath());
}
