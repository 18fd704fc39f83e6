#include "palette/paint_brand.h"
#include "doc/image_block.h"
#include "doc/project_preview.h"
#include "doc/strings.h"
#include "doc_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <random>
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

// After a failed open the document is an empty, untitled project: Save must
// not write it over the project that was open before.
TEST_F(DocTest, AFailedOpenForgetsThePreviousProject)
{
    prepared();
    const std::string kept = dir.file("kept.mop");
    ASSERT_TRUE(doc->OnSaveDocument(kept));
    const std::string before = readAll(kept);
    doc->setModified(true);
    host.answers = {MsgAnswer::No};
    ASSERT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->OnOpenDocument(dir.write("broken.mop", "KVHUE20 not really")));
    EXPECT_TRUE(doc->pathName().empty());
    EXPECT_EQ(doc->title(), "Untitled");
    EXPECT_FALSE(doc->isModified());
    EXPECT_TRUE(doc->originPath().empty());

    // Saving now asks for a name instead of replacing kept.mop.
    host.savePath = std::nullopt;
    host.suggestedPaths.clear();
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(host.suggestedPaths, std::vector<std::string>{"Untitled.mop"});
    EXPECT_EQ(readAll(kept), before);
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

namespace {

// The old layout written independently of the project writer. Compressed
// rows follow the old writer: one deflate stream per image, each stored row
// fed with Z_PARTIAL_FLUSH and its output written as int32 n plus n bytes.
void writeBlockByHand(ArchiveWriter& w, const WA& image, bool compressed)
{
    if (image.isNull()) {
        for (int i = 0; i < 3; ++i) w.writeInt32(-1);
        return;
    }
    w.writeInt32(image.width());
    w.writeInt32(image.height());
    w.writeInt32(int32_t(image.type()));
    if (image.type() == WA_PAL256)
        for (const PALETTEENTRY& e : image.palette()) {
            w.writeUInt8(e.peRed);
            w.writeUInt8(e.peGreen);
            w.writeUInt8(e.peBlue);
            w.writeUInt8(e.peFlags);
        }
    const size_t rowBytes = size_t(image.bytesPerRow());
    if (!compressed) {
        for (int y = 0; y < image.height(); ++y) w.writeBytes(image.row(y), rowBytes);
        return;
    }
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
    std::vector<uint8_t> out(4 * rowBytes + 256);
    for (int y = 0; y < image.height(); ++y) {
        z.next_in = const_cast<Bytef*>(image.row(y));
        z.avail_in = uInt(rowBytes);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        ASSERT_EQ(deflate(&z, Z_PARTIAL_FLUSH), Z_OK);
        ASSERT_EQ(z.avail_in, 0u);
        ASSERT_GT(z.avail_out, 0u);
        const size_t n = out.size() - z.avail_out;
        w.writeInt32(int32_t(n));
        w.writeBytes(out.data(), n);
    }
    deflateEnd(&z);
}

struct LegacyProject {
    bool compressed = false;
    WA initial, converted, pattern, indexMap;
    int32_t catalogNumber = -1; // of the first colour
    std::string brandName = "basic kit 24";
};

// Two colours, the first with `catalogNumber`, the second with a number no
// brand has; method 2, 4 dots per pattern pixel.
std::vector<uint8_t> legacyProjectBytes(const LegacyProject& p)
{
    ArchiveWriter w;
    w.writeInt32(p.compressed ? 7 : 0);
    for (const WA* image : {&p.initial, &p.converted, &p.pattern, &p.indexMap})
        writeBlockByHand(w, *image, p.compressed);
    w.writeInt32(0); // unused
    std::vector<uint8_t> block(1164, 0);
    const auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) block[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    };
    put32(0, 2);
    block[4] = 10, block[5] = 20, block[6] = 30;
    block[8] = 40, block[9] = 50, block[10] = 60;
    put32(1028, p.catalogNumber);
    put32(1032, 987654);
    put32(1156, 2);
    put32(1160, 4);
    w.writeBytes(block.data(), block.size());
    w.writeString("C:\\pictures\\cat.bmp");
    w.writeString(p.brandName);
    return w.bytes();
}

// Pattern-size images of distinct kinds and contents, so that a reader that
// mixes up their order is caught.
LegacyProject withPattern(LegacyProject p, int w, int h)
{
    p.converted = quarters(w, h);
    WaPalette palette{};
    for (int i = 0; i < 256; ++i) palette[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), 7, 0};
    p.pattern = WA::create(WA_PAL256, w, h, palette.data());
    p.indexMap = WA::create(WA_GREY, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.pattern.SetPixel(x, y, uint8_t(200 + x));
            p.indexMap.SetPixel(x, y, uint8_t((x + y) % 2));
        }
    return p;
}

void expectProjectInvariants(const CTessel20Doc& d)
{
    const WA& c = d.convertedPicture();
    EXPECT_EQ(d.indexMap().isNull(), c.isNull());
    EXPECT_EQ(d.paintingPattern().isNull(), c.isNull());
    if (!c.isNull()) {
        EXPECT_EQ(d.indexMap().rect(), c.rect());
        EXPECT_EQ(d.paintingPattern().rect(), c.rect());
    } else {
        EXPECT_EQ(d.stage(), 0);
    }
}

} // namespace

TEST_F(DocTest, LegacyProjectsRebuildTheirColoursFromTheBrand)
{
    const CPaintBrand brand = CPaintBrand::Load(PIGMENTA_BRANDS_DIR "/Basic Kit 24.dat");
    const CFlossColor& paint = *brand.paints[2];
    LegacyProject picture;
    picture.initial = quarters(4, 2);
    picture.catalogNumber = paint.catalogNumber;
    const struct {
        const char* name;
        LegacyProject project;
    } cases[] = {
        {"raw picture", picture},
        {"compressed picture", [&] { LegacyProject p = picture; p.compressed = true; return p; }()},
        {"raw pattern", withPattern(picture, 5, 3)},
        {"compressed pattern", [&] { LegacyProject p = withPattern(picture, 37, 9); p.compressed = true; return p; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LegacyProject& p = c.project;
        std::string error;
        ASSERT_TRUE(doc->OnOpenDocument(dir.write("old.mop", legacyProjectBytes(p)), &error)) << error;
        EXPECT_TRUE(doc->initialPicture().samePixels(p.initial));
        EXPECT_TRUE(doc->convertedPicture().samePixels(p.converted));
        EXPECT_TRUE(doc->paintingPattern().samePixels(p.pattern));
        EXPECT_TRUE(doc->indexMap().samePixels(p.indexMap));
        expectProjectInvariants(*doc);
        EXPECT_EQ(doc->params().tesselMethod(), 2);
        ASSERT_EQ(doc->params().colorCount(), 2);
        EXPECT_EQ(doc->params().colors()[0].name, paint.name);
        EXPECT_EQ(doc->params().colors()[0].catalogNumber, paint.catalogNumber);
        EXPECT_EQ(doc->params().colors()[0].red, 10);
        EXPECT_EQ(doc->params().colors()[1].blue, 60);
        EXPECT_EQ(doc->params().colors()[1].name, "");
        EXPECT_EQ(doc->params().colors()[1].brand, "Basic Kit 24"); // the file's case, not the project's
        EXPECT_EQ(doc->originPath(), "C:\\pictures\\cat.bmp");
    }
}

TEST_F(DocTest, SavedProjectsSaveAgainByteForByte)
{
    for (const bool prepare : {false, true}) {
        SCOPED_TRACE(prepare ? "prepared" : "picture only");
        doc->OnNewDocument();
        if (prepare) {
            prepared();
            doc->OnCommand(cmd::ViewPattern);
        } else {
            loadPicture(quarters(13, 5)); // rows with padding
        }
        doc->params().setBorderColor(0x123456);
        const std::string first = dir.file("first.mop"), second = dir.file("second.mop");
        ASSERT_TRUE(doc->OnSaveDocument(first));
        CTessel20Doc other(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        std::string error;
        ASSERT_TRUE(other.OnOpenDocument(first, &error)) << error;
        EXPECT_EQ(other.stage(), doc->stage());
        ASSERT_TRUE(other.OnSaveDocument(second, &error)) << error;
        EXPECT_EQ(readAll(second), readAll(first));
    }
}

TEST_F(DocTest, ThePictureCompressedAheadSavesTheSameFile)
{
    loadPicture(twoChunkPhoto());
    const std::string plain = dir.file("plain.mop"), ahead = dir.file("ahead.mop");
    ASSERT_TRUE(doc->OnSaveDocument(plain));
    doc->compressInitialPictureAhead();
    ASSERT_TRUE(doc->OnSaveDocument(ahead));
    EXPECT_EQ(readAll(ahead), readAll(plain));
    // Emptying the document or giving it another picture drops the work.
    doc->compressInitialPictureAhead();
    loadPicture(quarters(13, 5));
    ASSERT_TRUE(doc->OnSaveDocument(ahead));
    CTessel20Doc other(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    std::string error;
    ASSERT_TRUE(other.OnOpenDocument(ahead, &error)) << error;
    EXPECT_TRUE(other.initialPicture().samePixels(quarters(13, 5)));
    doc->compressInitialPictureAhead();
    doc->OnNewDocument();
}

TEST_F(DocTest, FailedOpenKeepsTheParameters)
{
    prepared();
    doc->params().setBorderColor(0x123456);
    // A record unlike the document's, stored in files that break after it.
    CTesselParams stored(doc->params());
    stored.setBorderColor(0x010203);
    stored.clearColors();
    const auto currentLayout = [&](const WA& indexMap) {
        ArchiveWriter w;
        w.writeString(CTessel20Doc::kMagic);
        writeImageBlock(w, doc->initialPicture());
        writeImageBlock(w, doc->convertedPicture());
        writeImageBlock(w, indexMap);
        writeImageBlock(w, doc->paintingPattern());
        w.writeInt32(ORIGIN_FILE);
        w.writeInt32(1);
        stored.serialize(w);
        w.writeString("/pictures/a.png");
        return w.bytes();
    };
    std::vector<uint8_t> cutInPath = currentLayout(doc->indexMap());
    cutInPath.resize(cutInPath.size() - 3);
    LegacyProject unknownBrand = withPattern(LegacyProject{}, 3, 2);
    unknownBrand.initial = quarters(3, 2);
    unknownBrand.brandName = "No Such Brand";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"index map missing", currentLayout(WA())},
        {"cut in the origin path", cutInPath},
        {"legacy, unknown brand", legacyProjectBytes(unknownBrand)},
    };
    const CTesselParams before(doc->params());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(doc->OnOpenDocument(dir.write("bad.mop", c.bytes), &error));
        EXPECT_EQ(error, LoadString(str::UnexpectedFormat));
        EXPECT_FALSE(doc->hasInitial());
        EXPECT_TRUE(doc->params() == before);
    }
}

TEST_F(DocTest, BitFlippedProjectsOpenOrFailCleanly)
{
    prepared();
    doc->OnCommand(cmd::ViewPattern);
    const std::string good = dir.file("good.mop");
    ASSERT_TRUE(doc->OnSaveDocument(good));
    const std::string bytes = readAll(good);
    std::mt19937 rng(1234567);
    int opened = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string flipped = bytes;
        for (int i = 0; i <= round % 4; ++i)
            flipped[rng() % flipped.size()] ^= char(1 << (rng() % 8));
        const std::string path = dir.write("flipped.mop", flipped);
        std::string error;
        if (doc->OnOpenDocument(path, &error)) {
            ++opened;
            expectProjectInvariants(*doc);
            continue;
        }
        ++refused;
        EXPECT_EQ(error, LoadString(str::UnexpectedFormat)) << round;
        EXPECT_FALSE(doc->hasInitial()) << round;
        EXPECT_FALSE(doc->hasConverted()) << round;
        EXPECT_TRUE(doc->indexMap().isNull() && doc->paintingPattern().isNull()) << round;
        EXPECT_EQ(doc->stage(), 0) << round;
        EXPECT_EQ(doc->selection(), nullptr) << round;
    }
    // Flips land in both pixel data and values the reader checks.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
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
    // The message names the project, not the hidden file written first.
    EXPECT_NE(error.find(dir.file("no/such/folder/x.mop")), std::string::npos) << error;
    EXPECT_EQ(error.find(".tmp"), std::string::npos) << error;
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
    // The user cancelled that Save: later intervals leave the project alone
    // rather than stopping the work with the same question again.
    doc->Autosave();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.posted.size(), 1u);
    // A new untitled project is asked once again.
    host.answers = {MsgAnswer::No};
    ASSERT_TRUE(doc->ReplacePicture(quarters(), ORIGIN_CLIPBOARD, ""));
    host.messages.clear();
    host.posted.clear();
    doc->setModified(true);
    doc->Autosave();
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

// The save dialog offers a name: the picture's for a new project made from
// a file, "Untitled" for a pasted one, the project's own once it has one.
TEST_F(DocTest, SaveDialogSuggestsThePictureName)
{
    ASSERT_TRUE(doc->ReplacePicture(quarters(), ORIGIN_FILE, dir.file("holiday photo.jpeg")));
    host.savePath = std::nullopt; // cancel: nothing is saved
    EXPECT_FALSE(doc->DoFileSave());
    host.answers = {MsgAnswer::No}; // do not save the first picture
    ASSERT_TRUE(doc->ReplacePicture(quarters(), ORIGIN_CLIPBOARD, ""));
    EXPECT_FALSE(doc->DoFileSave());
    host.savePath = dir.file("kept.mop");
    ASSERT_TRUE(doc->DoFileSave());
    host.savePath = std::nullopt;
    EXPECT_FALSE(doc->DoSaveAs());
    EXPECT_EQ(host.suggestedPaths,
              (std::vector<std::string>{"holiday photo.mop", "Untitled.mop", "Untitled.mop",
                                        dir.file("kept.mop")}));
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
