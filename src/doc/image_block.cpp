#include "doc/image_block.h"

#include "pattern/resource_limits.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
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
// Chunks compressed ahead of a save and held until it (ImageBlockAhead).
// Kept low: the work that runs meanwhile (Prepare) is then at its own peak
// of memory, which for a photograph is about 3.8 times the picture.
constexpr int kAheadChunks = 1;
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

// One chunk's rows as the file stores them: each row's int32 length (little
// endian, as ArchiveWriter writes it) and then its compressed bytes. Built
// whole by the compressing thread, so the writer copies nothing and hands
// the file one large write per chunk.
struct CompressedChunk {
    std::vector<uint8_t> bytes;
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
// the next chunk's first block can start. `cancel`, when set, ends the work
// between two rows (by ChunkCancelled): the result is then of no use.
struct ChunkCancelled {};

CompressedChunk compressChunk(const WA& image, const ChunkPlan& plan, int chunk,
                              const std::atomic<bool>* cancel = nullptr)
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
    out.bytes.reserve(size_t(end - first) * (rowBytes + 4) + rowBytes / 8 + 64); // rarely outgrown
    for (int y = first; y < end; ++y) {
        if (cancel && cancel->load(std::memory_order_relaxed)) throw ChunkCancelled{};
        const int flush = (y == end - 1 && !last) ? Z_SYNC_FLUSH : Z_PARTIAL_FLUSH;
        z.next_in = const_cast<Bytef*>(image.row(y));
        z.avail_in = uInt(rowBytes);
        const size_t lengthAt = out.bytes.size();
        const size_t start = lengthAt + 4;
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
        const uint32_t n = uint32_t(produced - start);
        const uint8_t length[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        std::memcpy(out.bytes.data() + lengthAt, length, 4);
    }
    return out;
}

} // namespace

// The chunks of one image, compressed by worker threads and by the thread
// that writes them, in any order: each chunk depends only on the rows.
// A chunk is open, claimed by one thread, or done. The writer takes the
// chunks in order; a chunk nobody has claimed yet it compresses itself,
// one claimed by a worker it waits for. So the writer never idles while
// there is work, and a worker that gives up (cancelled, out of memory)
// merely leaves its chunk open for the writer.
//
// Memory stays bounded: workers claim only chunks less than `window` past
// the next one to take, and a chunk's bytes are freed once written, so the
// chunks are written once.
class ChunkWork {
public:
    ChunkWork(const WA& image, const ChunkPlan& plan, int window)
        : mImage(image), mPlan(plan), mWindow(window), mState(size_t(plan.count), Open),
          mChunks(size_t(plan.count))
    {
    }
    ~ChunkWork()
    {
        {
            std::lock_guard lock(mMutex); // or a worker about to wait could miss it
            mCancel = true;
        }
        mChanged.notify_all();
        mWorkers.clear(); // joined before the state goes
    }
    ChunkWork(const ChunkWork&) = delete;
    ChunkWork& operator=(const ChunkWork&) = delete;

    // Workers that cannot be started are done without: the writer compresses
    // whatever no worker claims.
    void startWorkers(unsigned count)
    {
        try {
            for (unsigned i = 0; i < count; ++i) mWorkers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
        }
    }

    const WA& image() const { return mImage; }
    const ChunkPlan& plan() const { return mPlan; }

    void setWindow(int window)
    {
        {
            std::lock_guard lock(mMutex);
            mWindow = window;
        }
        mChanged.notify_all();
    }

    // Writes chunk c's rows; the chunks before it must have been written.
    void write(ArchiveWriter& ar, int c)
    {
        const CompressedChunk& chunk = take(c);
        ar.writeBytes(chunk.bytes.data(), chunk.bytes.size());
        std::lock_guard lock(mMutex);
        mChunks[size_t(c)] = CompressedChunk{};
    }

private:
    enum State : uint8_t { Open, Claimed, Done };

    // Waits for chunk c. Meanwhile this thread compresses too: chunk c when
    // it is (or becomes) open, otherwise the first open chunk of the window,
    // so that it never idles while a worker does the chunk it needs.
    const CompressedChunk& take(int c)
    {
        std::unique_lock lock(mMutex);
        while (mState[size_t(c)] != Done) {
            const int next = mState[size_t(c)] == Open ? c : claimable();
            if (next >= 0) {
                mState[size_t(next)] = Claimed;
                lock.unlock();
                compressInto(next, nullptr); // an exception leaves the chunk open
                lock.lock();
            } else {
                mChanged.wait(lock);
            }
        }
        mTaken = std::max(mTaken, c + 1);
        lock.unlock();
        mChanged.notify_all(); // the claim window moved on
        return mChunks[size_t(c)]; // done chunks are not touched by others
    }

    void compressInto(int c, const std::atomic<bool>* cancel)
    {
        CompressedChunk out;
        try {
            out = compressChunk(mImage, mPlan, c, cancel);
        } catch (...) {
            {
                std::lock_guard lock(mMutex);
                mState[size_t(c)] = Open;
            }
            mChanged.notify_all();
            throw;
        }
        {
            std::lock_guard lock(mMutex);
            mChunks[size_t(c)] = std::move(out);
            mState[size_t(c)] = Done;
        }
        mChanged.notify_all();
    }

    // The first open chunk that may be claimed within the window, -1 when
    // none may be claimed now, -2 when no chunk is open at all.
    int claimable() const
    {
        const int limit = std::min(mPlan.count, mTaken + mWindow);
        bool anyOpen = false;
        for (int c = 0; c < mPlan.count; ++c) {
            if (mState[size_t(c)] != Open) continue;
            if (c < limit) return c;
            anyOpen = true;
        }
        return anyOpen ? -1 : -2;
    }

    void work()
    {
        for (;;) {
            int c;
            {
                std::unique_lock lock(mMutex);
                mChanged.wait(lock, [&] { return mCancel || claimable() != -1; });
                c = claimable();
                if (mCancel || c < 0) return;
                mState[size_t(c)] = Claimed;
            }
            try {
                compressInto(c, &mCancel);
            } catch (...) {
                return; // the writer compresses the chunk itself, or stops with its own error
            }
        }
    }

    const WA mImage; // shares the pixels: a later write to the caller's image copies them first
    const ChunkPlan mPlan;
    int mWindow;
    std::mutex mMutex;
    std::condition_variable mChanged; // a chunk changed state or was taken, or cancel
    std::vector<State> mState;
    std::vector<CompressedChunk> mChunks;
    int mTaken = 0; // chunks below this one have been taken by the writer
    std::atomic<bool> mCancel = false;
    std::vector<std::jthread> mWorkers; // last: joined before the state goes
};

namespace {

unsigned workerThreads(int chunks)
{
    return std::min({kMaxThreads, std::thread::hardware_concurrency(), unsigned(chunks)});
}

void writeCompressedRows(ArchiveWriter& ar, const WA& image, size_t chunkBytes)
{
    ChunkWork work(image, planChunks(image, chunkBytes), kInFlight);
    // The writer is one of the compressing threads.
    const unsigned threads = workerThreads(work.plan().count);
    if (threads > 1) work.startWorkers(threads - 1);
    for (int c = 0; c < work.plan().count; ++c) work.write(ar, c);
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

ImageBlockAhead::ImageBlockAhead(const WA& image, size_t chunkBytes) : mChunkBytes(chunkBytes)
{
    if (image.isNull()) return;
    mWork = std::make_unique<ChunkWork>(image, planChunks(image, chunkBytes), kAheadChunks);
    mWork->startWorkers(1);
}

ImageBlockAhead::~ImageBlockAhead() = default;

bool ImageBlockAhead::covers(const WA& image, size_t chunkBytes) const
{
    if (!mWork || mSpent || chunkBytes != mChunkBytes) return false;
    const WA& mine = mWork->image();
    return image.sharesPixelsWith(mine) && image.type() == mine.type() &&
           image.width() == mine.width() && image.height() == mine.height() &&
           image.bytesPerRow() == mine.bytesPerRow();
}

void writeImageBlock(ArchiveWriter& ar, const WA& image, size_t chunkBytes)
{
    writeImageBlock(ar, image, nullptr, chunkBytes);
}

void writeImageBlock(ArchiveWriter& ar, const WA& image, ImageBlockAhead* ahead, size_t chunkBytes)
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
    if (ahead && ahead->covers(image, chunkBytes)) {
        ahead->mSpent = true; // written chunks are freed, so whatever happens here
        ChunkWork& work = *ahead->mWork;
        work.setWindow(kInFlight); // from here on, as any save
        for (int c = 0; c < work.plan().count; ++c) work.write(ar, c);
        return;
    }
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
