#include "doc/image_block.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace pigmenta {

namespace {

void writePalette(ArchiveWriter& ar, const WA& image)
{
    uint8_t bytes[1024];
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = image.palette()[i];
        bytes[4 * i] = e.peRed;
        bytes[4 * i + 1] = e.peGreen;
        bytes[4 * i + 2] = e.peBlue;
        bytes[4 * i + 3] = e.peFlags;
    }
    ar.writeBytes(bytes, sizeof bytes);
}

// Owns a zlib stream for the length of one image block.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit(&mZ, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw ArchiveError(ArchiveError::FileError, "cannot start compression");
    }
    ~Deflater() { deflateEnd(&mZ); }
    z_stream& z() { return mZ; }

private:
    z_stream mZ{};
};

class Inflater {
public:
    Inflater()
    {
        if (inflateInit(&mZ) != Z_OK)
            throw ArchiveError(ArchiveError::FileError, "cannot start decompression");
    }
    ~Inflater() { inflateEnd(&mZ); }
    z_stream& z() { return mZ; }

private:
    z_stream mZ{};
};

[[noreturn]] void corrupt(const char* what)
{
    throw ArchiveError(ArchiveError::BadFormat, std::string("image block: ") + what);
}

void writeCompressedRows(ArchiveWriter& ar, const WA& image)
{
    Deflater d;
    z_stream& z = d.z();
    const size_t rowBytes = size_t(image.bytesPerRow());
    // Partial flushes add a few bytes per call; twice the row plus a margin
    // holds any row, and the loop below grows the buffer should it not.
    std::vector<uint8_t> out(2 * rowBytes + 64);
    for (int y = 0; y < image.height(); ++y) {
        z.next_in = const_cast<Bytef*>(image.row(y));
        z.avail_in = uInt(rowBytes);
        size_t produced = 0;
        for (;;) {
            z.next_out = out.data() + produced;
            z.avail_out = uInt(out.size() - produced);
            const int rc = deflate(&z, Z_PARTIAL_FLUSH);
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                throw ArchiveError(ArchiveError::FileError, "compression failed");
            produced = out.size() - z.avail_out;
            if (z.avail_in == 0 && z.avail_out != 0) break;
            out.resize(out.size() * 2);
        }
        ar.writeInt32(int32_t(produced));
        ar.writeBytes(out.data(), produced);
    }
}

// The rows' compressed bytes are one stream cut at row boundaries: each row's
// bytes must complete that row. Input left over once a row is full (a writer
// that flushed a little late) is kept for the next row rather than dropped.
void readCompressedRows(ArchiveReader& ar, WA& image)
{
    Inflater inf;
    z_stream& z = inf.z();
    const size_t rowBytes = size_t(image.bytesPerRow());
    std::vector<uint8_t> in;
    size_t pending = 0; // unread bytes at the start of `in`
    WAPIX pix(image, 1);
    for (int y = 0; y < image.height(); ++y) {
        const int32_t n = ar.readInt32();
        if (n < 0) corrupt("negative row length");
        ar.require(uint64_t(n));
        in.resize(pending + size_t(n));
        ar.readBytes(in.data() + pending, size_t(n));
        z.next_in = in.data();
        z.avail_in = uInt(in.size());
        z.next_out = pix.GetWritableRow(y);
        z.avail_out = uInt(rowBytes);
        while (z.avail_out > 0) {
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            if (rc == Z_STREAM_END || rc == Z_BUF_ERROR) break; // no more output possible
            if (rc != Z_OK) corrupt("bad compressed data");
        }
        if (z.avail_out > 0) corrupt("a row's data does not fill the row");
        const size_t left = z.avail_in;
        std::memmove(in.data(), z.next_in, left);
        in.resize(left);
        pending = left;
    }
}

} // namespace

void writeImageBlock(ArchiveWriter& ar, const WA& image)
{
    if (image.isNull()) {
        ar.writeInt32(-1);
        ar.writeInt32(-1);
        ar.writeInt32(-1);
        return;
    }
    ar.writeInt32(image.width());
    ar.writeInt32(image.height());
    ar.writeInt32(int32_t(image.type()));
    if (image.type() == WA_PAL256) writePalette(ar, image);
    writeCompressedRows(ar, image);
}

WA readImageBlock(ArchiveReader& ar, bool compressed)
{
    const int32_t width = ar.readInt32();
    const int32_t height = ar.readInt32();
    const int32_t kind = ar.readInt32();
    if (width == -1) return WA();
    if (width <= 0 || height <= 0) corrupt("bad size");
    const int64_t stride = WA::bytesPerRowFor(uint32_t(kind), width);
    if (stride < 0) corrupt("unknown kind");

    PALETTEENTRY pal[256];
    if (kind == WA_PAL256) {
        uint8_t bytes[1024];
        ar.readBytes(bytes, sizeof bytes);
        for (int i = 0; i < 256; ++i)
            pal[i] = PALETTEENTRY{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
    // Before allocating: the rows must be describable by the bytes left.
    const uint64_t rawBytes = uint64_t(stride) * uint64_t(height);
    if (compressed) {
        ar.require(uint64_t(height) * 4); // one length per row at least
        if (rawBytes / kMaxDeflateRatio > ar.remaining()) corrupt("more pixels than data");
    } else {
        ar.require(rawBytes);
    }
    WA image = WA::create(uint32_t(kind), width, height, kind == WA_PAL256 ? pal : nullptr);
    if (image.isNull()) corrupt("image too large");
    if (compressed) {
        readCompressedRows(ar, image);
    } else {
        WAPIX pix(image, 1);
        for (int y = 0; y < height; ++y) ar.readBytes(pix.GetWritableRow(y), size_t(stride));
    }
    return image;
}

} // namespace pigmenta
