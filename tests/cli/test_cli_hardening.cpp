// The command line against hostile input and a hostile system: pictures and
// patterns too large to hold, FIFOs, damaged files, full disks, closed
// output, links, names that are not UTF-8 and text that is not safe to print.

#include "cli_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using pigmenta::test::readAll;
using pigmenta::test::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kPhoto = std::string(PIGMENTA_SOURCE_DIR) + "/tests/data/coffee.png";
const std::string kCli = std::string("'") + PIGMENTA_CLI + "'";

// Runs a shell command line verbatim (for redirections of the tool's own
// stdout); stderr is captured.
CliRun shell(const std::string& command)
{
    CliRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string q(const std::string& path)
{
    return "'" + path + "'";
}

size_t lines(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

void appendChunk(std::string& png, const char* type, const std::string& data)
{
    const auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            png += char((v >> s) & 0xff);
    };
    be32(uint32_t(data.size()));
    const std::string body = type + data;
    png += body;
    be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A true-colour PNG of the given size, every pixel black: about 1 KB of file
// per megapixel, so a few megabytes describe a picture of gigabytes.
std::string blackPng(uint32_t width, uint32_t height)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    const std::string row(size_t(width) * 3 + 1, '\0');
    std::string out(1 << 16, '\0'), idat;
    for (uint32_t y = 0; y <= height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            idat.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string header;
    for (uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            header += char((v >> s) & 0xff);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", "");
    return png;
}

// The photo prepared into x.mop of `dir` with these options.
CliRun prepareInto(const TempDir& dir, const std::string& options)
{
    return cli("prepare " + q(kPhoto) + " -o " + q(dir.file("x.mop")) + " " + options);
}

std::string preparedProject(const TempDir& dir)
{
    const std::string project = dir.file("p.mop");
    const CliRun made = cli("prepare " + q(kPhoto) + " -o " + q(project) + " --paper a5 --dpi 150");
    EXPECT_EQ(made.status, 0) << made.out;
    return project;
}

} // namespace

// Each is refused quickly, with its size or its nature in the message, and
// leaves no project behind. (Before, these asked for gigabytes or hung.)
TEST(CliHostile, PicturesAreRefusedBeforeTheyCostMemoryOrTime)
{
    TempDir dir;
    ::mkfifo(dir.file("fifo.png").c_str(), 0600);
    fs::create_directory(dir.file("folder.png"));
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" "
                            "height=\"20000\"><rect width=\"20000\" height=\"20000\"/></svg>";
    const struct {
        std::string picture;
        std::string message;
    } cases[] = {
        {dir.write("big.svg", svg), "20000 \xC3\x97 20000 pixels"},
        {dir.write("svg-named.png", svg), "20000 \xC3\x97 20000 pixels"},
        {dir.write("black.png", blackPng(20000, 10050)), "20000 \xC3\x97 10050 pixels"},
        {dir.file("fifo.png"), "not a regular file"},
        {dir.file("folder.png"), "not a regular file"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli("prepare " + q(c.picture) + " -o " + q(dir.file("x.mop")));
        EXPECT_EQ(r.status, 1) << c.picture;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(lines(r.out), 1u) << r.out; // no decoder chatter around it
        EXPECT_FALSE(fs::exists(dir.file("x.mop")));
    }
}

TEST(CliHostile, APatternTooLargeIsRefusedWithWhatToChange)
{
    TempDir dir;
    const CliRun r = prepareInto(dir, "--pages 3 --dpi 4800");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("The pattern would be "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GB). Choose fewer pages or a lower resolution."), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("tool status"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("x.mop")));
}

TEST(CliHostile, AFifoAsProjectFailsAtOnce)
{
    TempDir dir;
    const std::string fifo = dir.file("fifo.mop");
    ::mkfifo(fifo.c_str(), 0600);
    for (const std::string& args :
         {"info " + q(fifo), "export " + q(fifo) + " --pattern " + q(dir.file("p.png"))}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << r.out;
    }
}

// A truncated JPEG still reads (its lower part grey); the user is told in one
// line and the command carries on. A picture that reads well says nothing.
TEST(CliHostile, ADamagedPictureGivesOneWarningLine)
{
    TempDir dir;
    const std::string project = preparedProject(dir);
    ASSERT_EQ(cli("export " + q(project) + " --picture " + q(dir.file("whole.jpg"))).status, 0);
    const std::string jpeg = readAll(dir.file("whole.jpg"));
    const std::string cut = dir.write("cut.jpg", jpeg.substr(0, jpeg.size() * 2 / 3));

    const CliRun damaged = cli("prepare " + q(cut) + " -o " + q(dir.file("cut.mop")));
    EXPECT_EQ(damaged.status, 0) << damaged.out;
    EXPECT_EQ(lines(damaged.out), 1u) << damaged.out;
    EXPECT_NE(damaged.out.find("pigmenta-cli: warning: The picture"), std::string::npos);
    EXPECT_NE(damaged.out.find("seems damaged"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("cut.mop")));

    const CliRun whole = cli("prepare " + q(dir.file("whole.jpg")) + " -o " + q(dir.file("w.mop")));
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.out, "");
}

// Output that did not reach its file is a failure with the system's reason.
TEST(CliOutput, StdoutThatCannotBeWrittenFails)
{
    TempDir dir;
    const std::string project = preparedProject(dir);
    const struct {
        std::string command;
        std::string reason;
    } cases[] = {
        {kCli + " info " + q(project) + " 2>&1 >/dev/full", "No space left on device"},
        {kCli + " brands 2>&1 >/dev/full", "No space left on device"},
        {kCli + " info " + q(project) + " 2>&1 >&-", "cannot write the output"},
        {kCli + " --version 2>&1 >/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        const CliRun r = shell(c.command);
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.command << ": " << r.out;
    }
}

// Several targets are all written or none is: a file-size limit that the
// second target exceeds leaves the first one untouched too.
TEST(CliOutput, ExportIsAllOrNothing)
{
    TempDir dir;
    const std::string project = preparedProject(dir);
    const std::string pattern = dir.write("pattern.png", "old pattern");
    // 100 blocks of 512 bytes: enough for the PNG pattern, not for the BMP.
    const CliRun r =
        shell("trap '' XFSZ; ulimit -f 100; " + kCli + " export " + q(project) + " --pattern " +
              q(pattern) + " --converted " + q(dir.file("c.bmp")) + " 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("c.bmp: File too large"), std::string::npos) << r.out;
    EXPECT_TRUE(readAll(pattern) == "old pattern");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"p.mop", "pattern.png"}));
}

// Every writer follows a link and replaces its target; the link stays.
TEST(CliOutput, LinksAreFollowedAndKept)
{
    TempDir dir;
    const std::string project = preparedProject(dir);
    fs::create_directory(dir.file("real"));
    dir.write("real/q.mop", "old");
    dir.write("real/q.png", "old");
    fs::create_symlink("real/q.mop", dir.file("link.mop"));
    fs::create_symlink("real/q.png", dir.file("link.png"));
    ASSERT_EQ(cli("prepare " + q(kPhoto) + " -o " + q(dir.file("link.mop")) + " --dpi 150").status,
              0);
    ASSERT_EQ(cli("export " + q(project) + " --pattern " + q(dir.file("link.png"))).status, 0);
    for (const char* link : {"link.mop", "link.png"})
        EXPECT_TRUE(fs::is_symlink(dir.file(link)));
    EXPECT_EQ(cli("info " + q(dir.file("real/q.mop"))).status, 0);
    EXPECT_GT(fs::file_size(dir.file("real/q.png")), 100u);
}

// Names are the system's bytes from the command line to the system call.
TEST(CliOutput, NamesThatAreNotUtf8OrVeryLong)
{
    TempDir dir;
    fs::copy_file(kPhoto, dir.file("caf\xE9.png"));
    const std::string longName = std::string(246, 'n') + ".mop"; // 250 bytes
    const CliRun r = cli("prepare " + q(dir.file("caf\xE9.png")) + " -o " +
                         q(dir.file("r\xE9sum\xE9.mop")) + " --dpi 150");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(cli("info " + q(dir.file("r\xE9sum\xE9.mop"))).status, 0);
    ASSERT_EQ(cli("prepare " + q(kPhoto) + " -o " + q(dir.file(longName)) + " --dpi 150").status,
              0);
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"caf\xE9.png", longName, "r\xE9sum\xE9.mop"}));
    // A missing one is named in the message, its stray byte escaped.
    const CliRun missing = cli("info " + q(dir.file("gon\xE9.mop")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("gon\\xE9.mop"), std::string::npos) << missing.out;
}

TEST(CliMessages, BrandFilesAreCheckedAndTheirTextEscaped)
{
    TempDir dir;
    fs::create_directory(dir.file("brands"));
    dir.write("brands/esc.dat", "PAINT=\x1b[31mRed\x1b[0m\r\nRed,1,255,0,0,\r\n");
    fs::copy_file("/bin/true", dir.file("brands/program.dat"));
    dir.write("brands/utf16.dat", std::string("\xFF\xFEP\0A\0I\0N\0T\0=\0X\0", 16));
    dir.write("brands/empty.dat", "PAINT=Nothing\r\n\r\n");
    const CliRun r = cli("brands " + q(dir.file("brands")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\\x1B[31mRed"), std::string::npos) << r.out;
    for (const char* refused : {"program.dat", "utf16.dat", "empty.dat"})
        EXPECT_NE(r.out.find(std::string(refused) + "\" is not a brand file"), std::string::npos)
            << refused << ": " << r.out;

    const CliRun prepare = cli("prepare " + q(kPhoto) + " -o " + q(dir.file("x.mop")) +
                               " --brand " + q(dir.file("brands/program.dat")));
    EXPECT_EQ(prepare.status, 1);
    EXPECT_NE(prepare.out.find("is not a brand file"), std::string::npos) << prepare.out;
}

TEST(CliMessages, OptionsHelpAndVersion)
{
    TempDir dir;
    const CliRun unknown = prepareInto(dir, "--unknown");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown option --unknown"), std::string::npos) << unknown.out;
    for (const char* command : {"prepare", "export", "info", "brands", "tool"}) {
        const CliRun help = cli(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("usage: pigmenta-cli ") + command, 0), 0u) << help.out;
    }
    const CliRun version = cli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("pigmenta-cli 2.", 0), 0u) << version.out;
}
