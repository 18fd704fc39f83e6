// The document against hostile project files, and the data a user could lose
// without being asked.

#include "doc/image_block.h"
#include "doc/strings.h"
#include "doc_fixture.h"
#include "pattern/resource_limits.h"

#include <sys/stat.h>

using namespace pigmenta;
using namespace pigmenta::test;

namespace {

// The head of a project whose initial picture claims this size, followed by
// as many bytes as such a picture could compress to: enough for the reader
// to believe the data and reach the size check.
std::vector<uint8_t> projectClaiming(int width, int height)
{
    ArchiveWriter w;
    w.writeString("KVHUE20");
    w.writeInt32(width);
    w.writeInt32(height);
    w.writeInt32(WA_TRUECOLOR);
    const std::vector<uint8_t> filler(size_t(width) * 3 * height / 1000, 0);
    w.writeBytes(filler.data(), filler.size());
    return w.bytes();
}

} // namespace

TEST(ResourceLimits, PicturesAndPatternsUpToTheLimitAreTaken)
{
    const struct {
        int64_t width, height;
        bool refused;
    } cases[] = {
        {1, 1, false},
        {14142, 14142, false},       // just under 200 megapixels
        {20000, 10001, true},        // just over
        {1, kMaxImagePixels, false}, // a line of the whole budget
        {2, kMaxImagePixels, true},
        {int64_t(1) << 40, int64_t(1) << 40, true}, // no overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureSizeProblem(c.width, c.height).has_value(), c.refused) << c.width;
        EXPECT_EQ(patternSizeProblem(c.width, c.height).has_value(), c.refused) << c.width;
    }
    EXPECT_EQ(*patternSizeProblem(29760, 42090),
              "The pattern would be 29760 \xC3\x97 42090 pixels (6.3 GB). Choose fewer pages or a "
              "lower resolution.");
}

TEST_F(DocTest, AProjectWithAPictureTooLargeIsRefusedBySize)
{
    // 20000 x 10050 true colour is 600 MB; the reader refuses it by its size
    // before allocating, and says so rather than calling the file damaged.
    const std::string path = dir.write("big.mop", projectClaiming(20000, 10050));
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(path, &error));
    EXPECT_NE(error.find("20000 \xC3\x97 10050 pixels"), std::string::npos) << error;
    EXPECT_FALSE(doc->hasInitial());
    // Within the limit, the same claim is only a damaged file.
    EXPECT_FALSE(doc->OnOpenDocument(dir.write("small.mop", projectClaiming(2000, 1000)), &error));
    EXPECT_EQ(error, LoadString(str::UnexpectedFormat));
}

TEST_F(DocTest, AFifoAsProjectFailsInsteadOfWaiting)
{
    const std::string fifo = dir.file("fifo.mop");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(fifo, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The index map holds positions in the chosen colours. A file whose map
// points past its paints is refused as malformed: nothing that looks a paint
// up by position then has to guard against it.
TEST_F(DocTest, AnIndexMapBeyondThePaintsIsRefused)
{
    prepared();
    const int count = doc->params().colorCount();
    ASSERT_LT(count, 255);
    const std::string good = dir.file("good.mop");
    ASSERT_TRUE(doc->OnSaveDocument(good));
    for (const uint8_t position : {uint8_t(count - 1), uint8_t(count), uint8_t(255)}) {
        ASSERT_TRUE(doc->OnOpenDocument(good));
        doc->indexMap().detach();
        doc->indexMap().SetPixel(3, 2, position);
        const std::string path = dir.file("p" + std::to_string(position) + ".mop");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        std::string error;
        EXPECT_EQ(doc->OnOpenDocument(path, &error), position < count) << int(position);
        if (position >= count) {
            EXPECT_EQ(error, LoadString(str::UnexpectedFormat));
        }
    }
}

// A picture that exists nowhere else on disk counts as a change: replacing
// it or quitting asks first.
TEST_F(DocTest, APastedOrEditedPictureIsNotLostWithoutAQuestion)
{
    ASSERT_TRUE(doc->ReplacePicture(quarters(), ORIGIN_CLIPBOARD, ""));
    EXPECT_TRUE(doc->isModified());
    host.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(doc->ReplacePicture(quarters(4, 4), ORIGIN_CLIPBOARD, ""));
    EXPECT_EQ(host.messages, std::vector<int>{str::SaveChanges});
    EXPECT_EQ(doc->initialPicture().width(), 8); // kept

    // A loaded picture is on disk; once edited, it is not.
    host.answers = {MsgAnswer::No};
    ASSERT_TRUE(doc->ReplacePicture(quarters(), ORIGIN_FILE, dir.file("p.png")));
    EXPECT_FALSE(doc->isModified());
    doc->OnCommand(cmd::StartEditing);
    doc->OnCommand(cmd::FlipHorizontal);
    EXPECT_TRUE(doc->isModified());
    host.messages.clear();
    host.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(host.messages, std::vector<int>{str::SaveChanges});
}

// Saving from the question keeps the edits still open on the picture.
TEST_F(DocTest, SavingFromTheQuestionKeepsOpenPictureEdits)
{
    loadPicture(quarters());
    doc->OnCommand(cmd::StartEditing);
    doc->OnCommand(cmd::FlipHorizontal);
    const WA edited = doc->editedPicture();
    host.savePath = dir.file("kept.mop");
    host.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(doc->SaveModified());
    CTessel20Doc other(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    ASSERT_TRUE(other.OnOpenDocument(dir.file("kept.mop")));
    EXPECT_TRUE(other.initialPicture().samePixels(edited));
}

// The paints of an opened project belong to it: a new project chooses its
// own again, unless the user chose the palette in the colours dialog.
TEST_F(DocTest, AnOpenedProjectsPaintsDoNotStickToTheNextProject)
{
    prepared();
    const std::vector<CFlossColor> startup =
        CTessel20Doc(host, settings, DocPaths{PIGMENTA_BRANDS_DIR}).params().colors();
    CTesselParams twenty(doc->params());
    twenty.clearColors();
    for (int i = 0; i < 20; ++i) {
        CFlossColor c;
        c.red = uint8_t(i * 12);
        c.paletteIndex = i;
        twenty.appendColor(c);
    }
    twenty.setPaletteFixed(true);
    doc->params().copyFrom(twenty);
    doc->OnCommand(cmd::Prepare);
    const std::string path = dir.file("twenty.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));

    for (const bool chosenInDialog : {false, true}) {
        ASSERT_TRUE(doc->OnOpenDocument(path));
        ASSERT_EQ(doc->params().colorCount(), 20);
        if (chosenInDialog) {
            CTesselParams mine(doc->params());
            mine.removeColorAt(19);
            host.colorsDialog.push_back(mine);
            doc->OnCommand(cmd::Colors);
            ASSERT_EQ(doc->params().colorCount(), 19);
        }
        host.answers = {MsgAnswer::No};
        doc->OnNewDocument();
        EXPECT_EQ(doc->params().paletteFixed(), chosenInDialog);
        if (chosenInDialog)
            EXPECT_EQ(doc->params().colorCount(), 19);
        else
            EXPECT_TRUE(doc->params().colors() == startup);
    }
}

// F5 right after loading, with the picture still open for editing, finishes
// the edits and makes the pattern of the edited picture.
TEST_F(DocTest, PrepareWhileEditingFinishesTheEditsFirst)
{
    loadPicture(quarters());
    doc->OnCommand(cmd::StartEditing);
    doc->OnCommand(cmd::FlipHorizontal);
    const WA edited = doc->editedPicture();
    ASSERT_TRUE(enabled(cmd::Prepare));
    doc->OnCommand(cmd::Prepare);
    EXPECT_FALSE(doc->isEditing());
    EXPECT_TRUE(doc->hasConverted());
    EXPECT_TRUE(doc->initialPicture().samePixels(edited));
}
