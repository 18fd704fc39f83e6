#include "palette/paint_brand.h"
#include "doc/image_block.h"
#include "doc/project_preview.h"
#include "doc/strings.h"
#include "doc_fixture.h"

#include <filesystem>
#include <sys/stat.h>

using namespace pigmenta;
using namespace pigmenta::test;

TEST_F(DocTest, ProjectRoundTripReopensAtTheSavedStage)
{
    prepared();
    doc->OnCommand(cmd::ViewPattern);
    doc->params().setBorderColor(0x123456);
    const std::string path = dir.file("work.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(settings.getString("WIZARD", "LASTPROJECT", ""), path);

    const WA initial = doc->initialPicture(), converted = doc->convertedPicture();
    const WA index = doc->indexMap(), pattern = doc->paintingPattern();
    CTessel20Doc other(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    std::string error;
    ASSERT_TRUE(other.OnOpenDocument(path, &error)) << error;
    EXPECT_EQ(other.stage(), 2);
    EXPECT_TRUE(other.initialPicture().samePixels(initial));
    EXPECT_TRUE(other.convertedPicture().samePixels(converted));
    EXPECT_TRUE(other.indexMap().samePixels(index));
    EXPECT_TRUE(other.paintingPattern().samePixels(pattern));
    EXPECT_EQ(other.originPath(), doc->originPath());
    EXPECT_TRUE(other.params() == doc->params());
    EXPECT_EQ(other.pathName(), path);
    EXPECT_FALSE(other.isModified());
}

TEST_F(DocTest, ProjectBeforePrepareHasThreeAbsentImages)
{
    loadPicture();
    const std::string path = dir.file("picture.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    // Layout: magic, initial block, then three absent blocks of -1, -1, -1.
    ArchiveWriter expectStart;
    expectStart.writeString("KVHUE20");
    writeImageBlock(expectStart, doc->initialPicture());
    const std::string bytes = readAll(path);
    const size_t at = expectStart.bytes().size();
    ASSERT_GT(bytes.size(), at + 36);
    EXPECT_EQ(bytes.substr(0, at), std::string(expectStart.bytes().begin(), expectStart.bytes().end()));
    EXPECT_EQ(bytes.substr(at, 36), std::string(36, '\xff'));
}

TEST_F(DocTest, OpeningChecksTheExtensionAndAcceptsEmptyFiles)
{
    prepared();
    EXPECT_FALSE(doc->OnOpenDocument(dir.write("x.png", "abc")));
    EXPECT_FALSE(doc->hasInitial()); // emptied all the same
    prepared();
    EXPECT_TRUE(doc->OnOpenDocument(dir.write("EMPTY.MOP", "")));
    EXPECT_FALSE(doc->hasInitial());
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_EQ(doc->stage(), 0);
}

TEST_F(DocTest, CorruptProjectsFailCleanlyAndLeaveTheDocumentEmpty)
{
    prepared();
    const std::string good = dir.file("good.mop");
    ASSERT_TRUE(doc->OnSaveDocument(good));
    const std::string bytes = readAll(good);
    // Every cut of the file, in steps that hit each part of it.
    for (size_t len = 1; len < bytes.size(); len += 1 + len / 16) {
        const std::string cut = dir.write("cut.mop", bytes.substr(0, len));
        prepared();
        std::string error;
        EXPECT_FALSE(doc->OnOpenDocument(cut, &error)) << len;
        EXPECT_EQ(error, LoadString(str::UnexpectedFormat)) << len;
        EXPECT_FALSE(doc->hasInitial());
        EXPECT_FALSE(doc->hasConverted());
    }
    // A hostile header: a 2-gigapixel picture in a few bytes.
    ArchiveWriter w;
    w.writeString("KVHUE20");
    w.writeInt32(50000);
    w.writeInt32(50000);
    w.writeInt32(16);
    for (int i = 0; i < 100; ++i) w.writeInt32(1);
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(dir.write("huge.mop", w.bytes()), &error));
    EXPECT_EQ(error, LoadString(str::UnexpectedFormat));
}

TEST_F(DocTest, MagicInOtherCaseIsReadAsTheOldLayout)
{
    // "kvhue20" is not the magic: the file is read as the old layout, whose
    // first int32 is then garbage for it, and fails as a bad file.
    ArchiveWriter w;
    w.writeString("kvhue20");
    for (int i = 0; i < 8; ++i) w.writeInt32(-1);
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(dir.write("case.mop", w.bytes()), &error));
    EXPECT_EQ(error, LoadString(str::UnexpectedFormat));
}

TEST_F(DocTest, LegacyProjectRebuildsItsColoursFromTheBrand)
{
    // Old layout: raw image blocks, the 1164-byte parameter block, origin path
    // and brand name. Two colours: one with a catalogue number of the brand.
    const CPaintBrand brand = CPaintBrand::Load(PIGMENTA_BRANDS_DIR "/Basic Kit 24.dat");
    const CFlossColor& paint = *brand.paints[2];
    ArchiveWriter w;
    w.writeInt32(0); // raw rows
    WA initial = quarters(4, 2);
    w.writeInt32(4);
    w.writeInt32(2);
    w.writeInt32(16);
    for (int y = 0; y < 2; ++y) w.writeBytes(initial.row(y), size_t(initial.bytesPerRow()));
    for (int i = 0; i < 9; ++i) w.writeInt32(-1); // converted, pattern, index map absent
    w.writeInt32(0);                               // unused
    std::vector<uint8_t> block(1164, 0);
    const auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) block[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    };
    put32(0, 2);
    block[4] = 10, block[5] = 20, block[6] = 30;
    block[8] = 40, block[9] = 50, block[10] = 60;
    put32(1028, paint.catalogNumber);
    put32(1032, 987654); // not in the brand
    put32(1156, 2);
    put32(1160, 4);
    w.writeBytes(block.data(), block.size());
    w.writeString("C:\\pictures\\cat.bmp");
    w.writeString("basic kit 24"); // case differs from the file
    std::string error;
    ASSERT_TRUE(doc->OnOpenDocument(dir.write("old.mop", w.bytes()), &error)) << error;
    EXPECT_TRUE(doc->initialPicture().samePixels(initial));
    EXPECT_EQ(doc->params().tesselMethod(), 2);
    ASSERT_EQ(doc->params().colorCount(), 2);
    EXPECT_EQ(doc->params().colors()[0].name, paint.name);
    EXPECT_EQ(doc->params().colors()[0].red, 10);
    EXPECT_EQ(doc->params().colors()[1].name, "");
    EXPECT_EQ(doc->params().colors()[1].brand, "Basic Kit 24");
    EXPECT_EQ(doc->originPath(), "C:\\pictures\\cat.bmp");
}

TEST_F(DocTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    prepared();
    const std::string path = dir.file("keep.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const std::string before = readAll(path);
    doc->setModified(true);
    ::chmod(dir.path().c_str(), 0500); // no new files in the folder
    std::string error;
    const bool saved = doc->OnSaveDocument(path, &error);
    ::chmod(dir.path().c_str(), 0700);
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(LoadString(str::FailedToSave)), std::string::npos);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.mop"});
}

TEST_F(DocTest, SaveIntoAMissingFolderFails)
{
    loadPicture();
    doc->setModified(true);
    std::string error;
    EXPECT_FALSE(doc->OnSaveDocument(dir.file("no/such/folder/x.mop"), &error));
    EXPECT_TRUE(doc->isModified());
    EXPECT_FALSE(error.empty());
}

TEST_F(DocTest, RecentProjectsListKeepsOrderAndDropsMissingFiles)
{
    loadPicture();
    const std::string a = dir.write("a.mop", "x"), b = dir.write("b.mop", "x");
    const std::string gone = dir.file("gone.mop");
    const std::string d = dir.write("d.mop", "x");
    settings.setString("WIZARD", "LAST0", a);
    settings.setString("WIZARD", "LAST1", gone);
    settings.setString("WIZARD", "LAST2", b);
    settings.setString("WIZARD", "LAST3", d);
    // Saving an entry already listed (other case) keeps it where it is.
    ASSERT_TRUE(doc->OnSaveDocument(b));
    EXPECT_EQ(settings.getString("WIZARD", "LAST0", ""), a);
    EXPECT_EQ(settings.getString("WIZARD", "LAST1", ""), b);
    EXPECT_EQ(settings.getString("WIZARD", "LAST2", ""), d);
    // The stale key behind the new end no longer repeats the tail.
    EXPECT_EQ(settings.getString("WIZARD", "LAST3", "unset"), "");
    // A new project is appended.
    const std::string fresh = dir.file("fresh.mop");
    ASSERT_TRUE(doc->OnSaveDocument(fresh));
    EXPECT_EQ(settings.getString("WIZARD", "LAST3", ""), fresh);
}

TEST_F(DocTest, ThirtyThirdRecentEntryDropsOutAtTheNextSave)
{
    loadPicture();
    for (int i = 0; i < 32; ++i)
        settings.setString("WIZARD", "LAST" + std::to_string(i),
                           dir.write("p" + std::to_string(i) + ".mop", "x"));
    const std::string extra = dir.file("extra.mop");
    ASSERT_TRUE(doc->OnSaveDocument(extra));
    EXPECT_EQ(settings.getString("WIZARD", "LAST32", ""), extra);
    ASSERT_TRUE(doc->OnSaveDocument(dir.file("another.mop")));
    EXPECT_EQ(settings.getString("WIZARD", "LAST32", ""), dir.file("another.mop"));
}

TEST_F(DocTest, SaveQuestionAndAutosave)
{
    loadPicture();
    // Not modified: autosave does nothing and shows nothing.
    doc->setModified(false);
    doc->Autosave();
    EXPECT_TRUE(host.messages.empty());
    // Modified without a name: the message, then the Save command is queued.
    doc->setModified(true);
    doc->Autosave();
    EXPECT_EQ(host.messages, std::vector<int>{str::AutosaveNoName});
    EXPECT_EQ(host.posted, std::vector<int>{cmd::FileSave});
    // With a name it saves there.
    host.savePath = dir.file("named.mop");
    ASSERT_TRUE(doc->DoFileSave());
    doc->setModified(true);
    doc->Autosave();
    EXPECT_FALSE(doc->isModified());
    // Cancel at the question before the wizard keeps everything.
    doc->setModified(true);
    host.answers = {MsgAnswer::Cancel};
    doc->OnCommand(cmd::Wizard);
    EXPECT_TRUE(doc->hasInitial());
    EXPECT_EQ(doc->title(), "named.mop");
    // No: the wizard starts on an empty, untitled project.
    host.answers = {MsgAnswer::No};
    doc->OnCommand(cmd::Wizard);
    EXPECT_FALSE(doc->hasInitial());
    EXPECT_EQ(doc->title(), "Untitled");
    EXPECT_EQ(host.events.back(), "wizard");
}

TEST_F(DocTest, PreviewNarrowsToTheProportionsAndScalesNearest)
{
    // 8 x 6 picture into 40 x 40: the height shrinks to 30, centred 5 down.
    loadPicture();
    const std::string path = dir.file("preview.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const ProjectPreview p = readProjectPreview(path, PIGMENTA_BRANDS_DIR, Rect{0, 0, 40, 40});
    ASSERT_TRUE(p.hasPicture);
    EXPECT_EQ(p.rect, (Rect{0, 5, 40, 30}));
    ASSERT_EQ(p.pixels.size(), size_t(120 * 30));
    // Output pixel (c, r) is picture pixel (c * 8 / 40, r * 6 / 30).
    for (const auto& [c, r] : {std::pair{0, 0}, {39, 29}, {20, 14}, {19, 15}}) {
        uint8_t red, green, blue;
        doc->initialPicture().GetPixel(c * 8 / 40, r * 6 / 30, red, green, blue);
        const uint8_t* px = p.pixels.data() + size_t(r) * 120 + size_t(3 * c);
        EXPECT_EQ(px[0], blue);
        EXPECT_EQ(px[1], green);
        EXPECT_EQ(px[2], red);
    }
    // A wide target narrows the width instead; an unreadable file is grey.
    EXPECT_EQ(readProjectPreview(path, PIGMENTA_BRANDS_DIR, Rect{0, 0, 100, 30}).rect,
              (Rect{30, 0, 40, 30}));
    const ProjectPreview bad =
        readProjectPreview(dir.write("bad.mop", "junk!"), PIGMENTA_BRANDS_DIR, Rect{0, 0, 5, 2});
    EXPECT_FALSE(bad.hasPicture);
    EXPECT_EQ(bad.pixels, std::vector<uint8_t>(16 * 2, 92));
}
