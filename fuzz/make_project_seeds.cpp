// Writes small real projects as seeds for fuzz_project: a picture-only
// project, a prepared one, and the old layout with raw and with compressed
// image blocks. Usage: make_project_seeds <folder>

#include "doc/image_block.h"
#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace pigmenta;

namespace {

struct NoHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

WA gradient(int w, int h)
{
    WA img = WA::create(WA_TRUECOLOR, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, uint8_t(40 * x), uint8_t(60 * y), 128);
    return img;
}

// Converted picture, index map and pattern of a two-colour split.
void prepare(CTessel20Doc& doc, const CPaintBrand& brand)
{
    CTesselParams& params = doc.params();
    params.clearColors();
    for (int i = 0; i < 2; ++i) {
        CFlossColor c = *brand.paints[size_t(i)];
        c.paletteIndex = i;
        params.appendColor(c);
    }
    params.setPaletteFixed(true);
    const WA& picture = doc.initialPicture();
    const int w = picture.width(), h = picture.height();
    WA converted = WA::create(WA_TRUECOLOR, w, h);
    WA index = WA::create(WA_GREY, w, h);
    WA pattern = WA::create(WA_PAL256, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = x < w / 2 ? 0 : 1;
            const CFlossColor& c = params.colors()[size_t(i)];
            converted.SetPixel(x, y, c.red, c.green, c.blue);
            index.SetPixel(x, y, uint8_t(i));
            pattern.SetPixel(x, y, uint8_t(x == w / 2 ? 32 : 255));
        }
    doc.setPatternImages(converted, index, pattern);
    doc.setStage(2);
}

void writeRawBlock(ArchiveWriter& w, const WA& image)
{
    w.writeInt32(image.width());
    w.writeInt32(image.height());
    w.writeInt32(int32_t(image.type()));
    for (int y = 0; y < image.height(); ++y) w.writeBytes(image.row(y), size_t(image.bytesPerRow()));
}

// Old layout: a picture and no pattern, two colours of which the first has a
// catalogue number of the brand.
std::vector<uint8_t> legacyProject(bool compressed, const CPaintBrand& brand)
{
    ArchiveWriter w;
    w.writeInt32(compressed ? 1 : 0);
    const WA picture = gradient(5, 3);
    if (compressed)
        writeImageBlock(w, picture);
    else
        writeRawBlock(w, picture);
    for (int i = 0; i < 9; ++i) w.writeInt32(-1); // converted, pattern, index map
    w.writeInt32(0);                               // unused
    // The 1164-byte parameter block: count, 256 colours, 32 catalogue
    // numbers, method, dots per pattern pixel.
    w.writeInt32(2);
    w.writeUInt32(0x0a0ac8);
    w.writeUInt32(0x0ac80a);
    for (int i = 2; i < 256; ++i) w.writeUInt32(0);
    for (int i = 0; i < 32; ++i) w.writeInt32(i == 0 ? brand.paints[0]->catalogNumber : -1);
    w.writeInt32(2);
    w.writeInt32(4);
    w.writeString("/pictures/old.bmp");
    w.writeString("Basic Kit 24");
    return w.bytes();
}

// A seed the reader refuses would only teach the fuzzer the error paths.
bool store(CTessel20Doc& reader, const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    ArchiveReader r(bytes);
    try {
        reader.Deserialize(r);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s does not read back: %s\n", file.string().c_str(), e.what());
        return false;
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
    std::printf("%s: %zu bytes\n", file.string().c_str(), bytes.size());
    return true;
}

std::vector<uint8_t> saved(const CTessel20Doc& doc)
{
    ArchiveWriter w;
    doc.Serialize(w);
    return w.bytes();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const CPaintBrand brand = CPaintBrand::Load(PIGMENTA_BRANDS_DIR "/Basic Kit 24.dat");
    NoHost host;
    MemorySettings settings;
    CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    if (!doc.ReplacePicture(gradient(6, 4), ORIGIN_FILE, "/pictures/small.png")) return 1;
    CTessel20Doc reader(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    bool ok = store(reader, folder / "picture_only.mop", saved(doc));
    prepare(doc, brand);
    ok &= store(reader, folder / "prepared.mop", saved(doc));
    ok &= store(reader, folder / "legacy_raw.mop", legacyProject(false, brand));
    ok &= store(reader, folder / "legacy_compressed.mop", legacyProject(true, brand));
    return ok ? 0 : 1;
}
