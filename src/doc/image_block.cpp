#include "doc/image_block.h"

#include "pattern/resource_limits.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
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
    enum Kind { ZlibStream, RawStream };
    explicit Deflater(Kind kind)
    {
        // Default level, window and memory: what deflateInit would choose.
        if (deflateInit2(&mZ, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kind == RawStream ? -MAX_WBITS : MAX_WBITS,
                         8, Z_DEFAULT_STRATEGY) != Z_OK)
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

// Chunks are the unit of parallel work and of buffered output: at most
// kInFlight of them are compressed or waiting in memory. Their boundaries
// depend only on the image size, never on thread count or timing.
constexpr unsigned kMaxThreads = 2;
constexpr int kInFlight = 2 * int(kMaxThreads);
// Deflate's history window: a later chunk is primed with this much of the
// input before it, so it may refer back exactly as far as one stream could.
constexpr size_t kWindowBytes = 32768;

struct ChunkPlan {
    int rowsPerChunk;
    int count;
};

ChunkPlan planChunks(const WA& image, size_t chunkBytes)
{
    const size_t rowBytes = size_t(image.bytesPerRow());
    const int rows = int(std::clamp<size_t>(chunkBytes / rowBytes, 1, size_t(image.height())));
    return {rows, (image.height() + rows - 1) / rows};
}

// One chunk's output: every row's compressed bytes back to back.
struct CompressedChunk {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> rowSizes;
};

// The last min(32 KiB, all of it) bytes of the input that precedes `firstRow`.
std::vector<uint8_t> precedingInput(const WA& image, int firstRow)
{
    const size_t rowBytes = size_t(image.bytesPerRow());
    std::vector<uint8_t> dict(std::min(kWindowBytes, size_t(firstRow) * rowBytes));
    size_t at = dict.size();
    for (int y = firstRow - 1; at > 0; --y) {
        const size_t take = std::min(at, rowBytes);
        std::memcpy(dict.data() + at - take, image.row(y) + rowBytes - take, take);
        at -= take;
    }
    return dict;
}

// Chunk 0 opens the zlib stream (header included). Every later chunk is a raw
// deflate stream primed with the input before it, so the chunks concatenated
// are one stream. Rows are flushed with Z_PARTIAL_FLUSH, which may leave up to
// 7 bits of an empty block pending; a chunk that another follows therefore
// ends its last row with Z_SYNC_FLUSH, which stops on a byte boundary where
// the next chunk's first block can start.
CompressedChunk compressChunk(const WA& image, const ChunkPlan& plan, int chunk)
{
    const int first = chunk * plan.rowsPerChunk;
    const int end = std::min(first + plan.rowsPerChunk, image.height());
    const bool last = end == image.height();
    Deflater d(chunk == 0 ? Deflater::ZlibStream : Deflater::RawStream);
    z_stream& z = d.z();
    if (chunk > 0) {
        const std::vector<uint8_t> dict = precedingInput(image, first);
        if (deflateSetDictionary(&z, dict.data(), uInt(dict.size())) != Z_OK)
            throw ArchiveError(ArchiveError::FileError, "cannot start compression");
    }
    const size_t rowBytes = size_t(image.bytesPerRow());
    CompressedChunk out;
    out.rowSizes.reserve(size_t(end - first));
    out.bytes.reserve(size_t(end - first) * rowBytes + rowBytes / 8 + 64); // rarely outgrown
    for (int y = first; y < end; ++y) {
        const int flush = (y == end - 1 && !last) ? Z_SYNC_FLUSH : Z_PARTIAL_FLUSH;
        z.next_in = const_cast<Bytef*>(image.row(y));
        z.avail_in = uInt(rowBytes);
        const size_t start = out.bytes.size();
        size_t produced = start;
        for (;;) {
            // Flushes add a few bytes to a row; the loop grows the buffer if
            // a row ever needs more than it plus a margin.
            out.bytes.resize(std::max(out.bytes.size(), produced + rowBytes + rowBytes / 8 + 64));
            z.next_out = out.bytes.data() + produced;
            z.avail_out = uInt(out.bytes.size() - produced);
            const int rc = deflate(&z, flush);
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                throw ArchiveError(ArchiveError::FileError, "compression failed");
            produced = out.bytes.size() - z.avail_out;
            if (z.avail_in == 0 && z.avail_out != 0) break;
            out.bytes.resize(out.bytes.size() * 2);
        }
        out.bytes.resize(produced);
        out.rowSizes.push_back(uint32_t(produced - start));
    }
    return out;
}

// Compresses the chunks of one image on worker threads while the caller takes
// them in order. A worker claims a chunk only while fewer than kInFlight are
// claimed and not yet taken, which bounds the memory held. The first failure
// stops the workers and is rethrown by take().
class ChunkPipeline {
public:
    ChunkPipeline(const WA& image, const ChunkPlan& plan, unsigned threads)
        : mImage(image), mPlan(plan), mDone(size_t(plan.count))
    {
        try {
            for (unsigned i = 0; i < threads; ++i) mWorkers.emplace_back([this] { work(); });
        } catch (...) {
            stop(); // or the started workers would wait for a taker forever
            throw;
        }
    }
    ~ChunkPipeline() { stop(); } // the jthreads then join

    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // Waits for chunk `c`, which must be the next one not taken.
    CompressedChunk take(int c)
    {
        std::unique_lock lock(mMutex);
        assert(c == mNextToTake);
        mChanged.wait(lock, [&] { return mDone[size_t(c)].has_value() || mError; });
        if (mError) std::rethrow_exception(mError);
        CompressedChunk out = std::move(*mDone[size_t(c)]);
        mDone[size_t(c)].reset();
        ++mNextToTake;
        lock.unlock();
        mChanged.notify_all();
        return out;
    }

private:
    void stop()
    {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mChanged.notify_all();
    }

    void work()
    {
        for (;;) {
            int c;
            {
                std::unique_lock lock(mMutex);
                mChanged.wait(lock, [&] {
                    return mStop || mNextToClaim >= mPlan.count || mNextToClaim < mNextToTake + kInFlight;
                });
                if (mStop || mNextToClaim >= mPlan.count) return;
                c = mNextToClaim++;
            }
            std::optional<CompressedChunk> out;
            std::exception_ptr error;
            try {
                out = compressChunk(mImage, mPlan, c);
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(mMutex);
                if (error) {
                    if (!mError) mError = error;
                    mStop = true;
                } else {
                    mDone[size_t(c)] = std::move(out);
                }
            }
            mChanged.notify_all();
        }
    }

    const WA& mImage;
    const ChunkPlan mPlan;
    std::mutex mMutex;
    std::condition_variable mChanged; // a chunk finished or was taken, or stop
    std::vector<std::optional<CompressedChunk>> mDone; // finished, not yet taken
    int mNextToClaim = 0;
    int mNextToTake = 0;
    bool mStop = false;
    std::exception_ptr mError;
    std::vector<std::jthread> mWorkers; // last: joined before the state goes
};

void writeChunk(ArchiveWriter& ar, const CompressedChunk& chunk)
{
    const uint8_t* at = chunk.bytes.data();
    for (const uint32_t n : chunk.rowSizes) {
        ar.writeInt32(int32_t(n));
        ar.writeBytes(at, n);
        at += n;
    }
}

void writeCompressedRows(ArchiveWriter& ar, const WA& image, size_t chunkBytes)
{
    const ChunkPlan plan = planChunks(image, chunkBytes);
    const unsigned threads = std::min({kMaxThreads, std::thread::hardware_concurrency(), unsigned(plan.count)});
    if (threads < 2) {
        for (int c = 0; c < plan.count; ++c) writeChunk(ar, compressChunk(image, plan, c));
        return;
    }
    ChunkPipeline pipeline(image, plan, threads);
    for (int c = 0; c < plan.count; ++c) writeChunk(ar, pipeline.take(c));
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
    size_t start = 0; // first unread byte of `in`
    WAPIX pix(image, 1);
    for (int y = 0; y < image.height(); ++y) {
        const int32_t n = ar.readInt32();
        if (n < 0) corrupt("negative row length");
        ar.require(uint64_t(n));
        // Read bytes are dropped only once they are the larger part of the
        // buffer: a long leftover then moves a few times in all rather than
        // once per row (a crafted file could make that quadratic).
        if (start > in.size() / 2) {
            in.erase(in.begin(), in.begin() + std::ptrdiff_t(start));
            start = 0;
        }
        const size_t old = in.size();
        in.resize(old + size_t(n));
        ar.readBytes(in.data() + old, size_t(n));
        z.next_in = in.data() + start;
        z.avail_in = uInt(in.size() - start);
        z.next_out = pix.GetWritableRow(y);
        z.avail_out = uInt(rowBytes);
        while (z.avail_out > 0) {
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            if (rc == Z_STREAM_END || rc == Z_BUF_ERROR) break; // no more output possible
            if (rc != Z_OK) corrupt("bad compressed data");
        }
        if (z.avail_out > 0) corrupt("a row's data does not fill the row");
        start = size_t(z.next_in - in.data());
    }
}

} // namespace

void writeImageBlock(ArchiveWriter& ar, const WA& image, size_t chunkBytes)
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
    writeCompressedRows(ar, image, chunkBytes);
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
    // A size the data can describe but the program will not hold: said as
    // such, not as a damaged file.
    if (const auto problem = pictureSizeProblem(width, height))
        throw ArchiveError(ArchiveError::TooLarge, *problem);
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
