/*
 * Reads and writes the archive over either memory or a file. The reader keeps mPos against a total
 * mSize, measured once at open by seeking to the end, and every read goes through fill, which
 * calls require first so a short stream throws before anything is copied; file reads are served
 * from a 64 KiB buffer refilled by fread. The writer appends to a vector or a buffered stdio file,
 * asks the system to start writeback after each further 8 MiB, and close flushes, fsyncs and
 * closes, reporting failure as ArchiveError. Strings use the same three-tier length prefix on both
 * sides.
 */
#include "palette/archive.h"

#include "palette/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pigmenta {

namespace {
// Size of the reader's file buffer and of the writer's stdio buffer.
constexpr size_t kFileBuffer = 64 * 1024;
// A file being written is handed to the disk in steps of this size while the
// writing goes on, so that close() (which syncs) waits for the last step
// only rather than for the whole file.
constexpr uint64_t kWritebackStep = uint64_t(8) << 20;

// Names the source in error messages; a memory reader has no name and shows as "archive".
std::string describe(const std::string& name)
{
    return name.empty() ? std::string("archive") : name;
}
} // namespace

// --- reader ---------------------------------------------------------------------

ArchiveReader::ArchiveReader(std::span<const uint8_t> data) : mMem(data), mSize(data.size()) {}

ArchiveReader::ArchiveReader(const std::string& path) : mName(path)
{
    // A FIFO or a device would block or never end; only regular files are
    // archives (a folder, too, would open and claim a size).
    std::string why;
    const int fd = openRegularFile(path, &why);
    if (fd < 0) throw ArchiveError(ArchiveError::FileError, path + ": " + why);
    // Until fdopen succeeds the descriptor belongs to this code and is closed here; errno is saved
    // first because close may change it.
    mFile = ::fdopen(fd, "rb");
    if (!mFile) {
        const int err = errno;
        ::close(fd);
        throw ArchiveError(ArchiveError::FileError, path + ": " + std::strerror(err));
    }
    // The FILE is closed before each throw, since the destructor does not run for an object whose
    // constructor threw.
    if (std::fseek(mFile, 0, SEEK_END) != 0) {
        std::fclose(mFile);
        mFile = nullptr;
        throw ArchiveError(ArchiveError::FileError, path + ": cannot seek");
    }
    const long end = std::ftell(mFile);
    std::rewind(mFile);
    if (end < 0) {
        std::fclose(mFile);
        mFile = nullptr;
        throw ArchiveError(ArchiveError::FileError, path + ": cannot tell size");
    }
    mSize = uint64_t(end);
    // Only file readers get a buffer; a memory reader leaves mBuf empty.
    mBuf.resize(kFileBuffer);
}

ArchiveReader::~ArchiveReader()
{
    if (mFile) std::fclose(mFile);
}

void ArchiveReader::rewind()
{
    mPos = 0;
    if (mFile) {
        std::rewind(mFile);
        // The buffered bytes belong to the old position and are discarded with it.
        mBufPos = mBufLen = 0;
    }
}

void ArchiveReader::require(uint64_t n) const
{
    // Comparing with remaining() rather than computing mPos + n keeps a huge n from the stream
    // from overflowing; with mSize 10 and mPos 8, n of 3 throws naming byte 8.
    if (n > remaining())
        throw ArchiveError(ArchiveError::EndOfFile, describe(mName) +
                                                        ": unexpected end of data at byte " +
                                                        std::to_string(mPos));
}

void ArchiveReader::fill(void* dst, size_t n)
{
    require(n);
    if (n == 0) return; // an empty stream may have no data pointer at all
    if (!mFile) {
        std::memcpy(dst, mMem.data() + mPos, n);
        mPos += n;
        return;
    }
    auto* out = static_cast<uint8_t*>(dst);
    // mPos advances with each copied piece, so a later error names the byte reached. A zero-byte
    // fread after require passed means the file ended or failed early, reported as FileError.
    while (n > 0) {
        if (mBufPos == mBufLen) {
            mBufLen = std::fread(mBuf.data(), 1, mBuf.size(), mFile);
            mBufPos = 0;
            if (mBufLen == 0)
                throw ArchiveError(ArchiveError::FileError, describe(mName) + ": read failed");
        }
        const size_t take = std::min(n, mBufLen - mBufPos);
        std::memcpy(out, mBuf.data() + mBufPos, take);
        mBufPos += take;
        out += take;
        n -= take;
        mPos += take;
    }
}

uint8_t ArchiveReader::readUInt8()
{
    uint8_t b;
    fill(&b, 1);
    return b;
}

uint16_t ArchiveReader::readUInt16()
{
    uint8_t b[2];
    fill(b, 2);
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t ArchiveReader::readUInt32()
{
    uint8_t b[4];
    fill(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int32_t ArchiveReader::readInt32()
{
    // The bits are reinterpreted: 0xFFFFFFFF becomes -1.
    return int32_t(readUInt32());
}

void ArchiveReader::readBytes(void* dst, size_t n)
{
    fill(dst, n);
}

void ArchiveReader::skip(uint64_t n)
{
    require(n);
    if (!mFile) {
        mPos += n;
        return;
    }
    // A file's bytes must pass through the buffer to keep buffer and stream in step; memory only
    // moves the position.
    uint8_t scratch[4096];
    while (n > 0) {
        const size_t take = size_t(std::min<uint64_t>(n, sizeof scratch));
        fill(scratch, take);
        n -= take;
    }
}

std::string ArchiveReader::readString()
{
    // Bytes 0x05 give five characters; 0xFF 0x2C 0x01 give 300; 0xFF 0xFF 0xFF then a uint32 give
    // longer lengths.
    uint64_t len = readUInt8();
    if (len == 0xff) {
        len = readUInt16();
        if (len == 0xfffe)
            throw ArchiveError(ArchiveError::BadFormat,
                               describe(mName) + ": wide-character string marker");
        if (len == 0xffff) len = readUInt32();
    }
    // Checked before the string is allocated, so a forged length cannot allocate beyond the data
    // left.
    require(len);
    std::string s(size_t(len), '\0');
    fill(s.data(), size_t(len));
    return s;
}

int32_t ArchiveReader::readCount(uint64_t minRecordBytes)
{
    const int32_t n = readInt32();
    if (n < 0) throw ArchiveError(ArchiveError::BadFormat, describe(mName) + ": negative count");
    // Dividing instead of multiplying n by the record size avoids overflow: 100 bytes left with
    // 12-byte records allow at most 8. A minRecordBytes of 0 skips the check.
    if (minRecordBytes > 0 && uint64_t(n) > remaining() / minRecordBytes)
        throw ArchiveError(ArchiveError::EndOfFile, describe(mName) + ": count " +
                                                        std::to_string(n) +
                                                        " exceeds the data left");
    return n;
}

// --- writer ---------------------------------------------------------------------

ArchiveWriter::ArchiveWriter() = default;

ArchiveWriter::ArchiveWriter(const std::string& path) : mName(path)
{
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) throw ArchiveError(ArchiveError::FileError, path + ": " + std::strerror(errno));
    // With no buffer given, the C library ignores the size and uses one of
    // the file system's block size (4 KiB: one system call per 4 KiB).
    mBuffer = std::make_unique<char[]>(kFileBuffer);
    // setvbuf must come before any I/O on the stream; the destructor closes mFile in its body,
    // before the mBuffer member is released.
    std::setvbuf(mFile, mBuffer.get(), _IOFBF, kFileBuffer);
}

ArchiveWriter::~ArchiveWriter()
{
    if (mFile) std::fclose(mFile);
}

void ArchiveWriter::put(const void* src, size_t n)
{
    if (n == 0) return;
    if (!mFile) {
        const auto* p = static_cast<const uint8_t*>(src);
        mMem.insert(mMem.end(), p, p + n);
        return;
    }
    if (std::fwrite(src, 1, n, mFile) != n)
        throw ArchiveError(ArchiveError::FileError, mName + ": " + std::strerror(errno));
    mWritten += n;
    // mWritten counts bytes accepted by stdio; once 8 MiB have gathered past mWrittenBack a
    // writeback step starts.
    if (mWritten - mWrittenBack >= kWritebackStep) startWriteback();
}

// Asks the system to start writing what the file holds so far, without
// waiting; a failure here is no failure of the save (close() syncs anyway).
void ArchiveWriter::startWriteback()
{
    // The flush comes first because sync_file_range sees only bytes already handed to the system,
    // not those still in the stdio buffer.
    if (std::fflush(mFile) != 0)
        throw ArchiveError(ArchiveError::FileError, mName + ": " + std::strerror(errno));
    ::sync_file_range(fileno(mFile), off64_t(mWrittenBack), off64_t(mWritten - mWrittenBack),
                      SYNC_FILE_RANGE_WRITE);
    // The next step's range starts where this one ended.
    mWrittenBack = mWritten;
}

void ArchiveWriter::writeUInt8(uint8_t v)
{
    put(&v, 1);
}

void ArchiveWriter::writeUInt16(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(b, 2);
}

void ArchiveWriter::writeUInt32(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
}

void ArchiveWriter::writeInt32(int32_t v)
{
    writeUInt32(uint32_t(v));
}

void ArchiveWriter::writeBytes(const void* src, size_t n)
{
    put(src, n);
}

void ArchiveWriter::writeString(const std::string& s)
{
    const size_t len = s.size();
    // Mirrors readString: lengths 0 to 254 take one byte, 255 to 65533 take 0xFF and a uint16,
    // longer ones 0xFF, 0xFFFF and a uint32; 255 itself needs three bytes because 0xFF is the
    // marker.
    if (len < 0xff) {
        writeUInt8(uint8_t(len));
    } else if (len < 0xfffe) {
        writeUInt8(0xff);
        writeUInt16(uint16_t(len));
    } else {
        writeUInt8(0xff);
        writeUInt16(0xffff);
        writeUInt32(uint32_t(len));
    }
    put(s.data(), len);
}

void ArchiveWriter::close()
{
    if (!mFile) return;
    std::FILE* f = mFile;
    mFile = nullptr;
    // Both results are taken before any throw, so the file is closed even when flush or fsync
    // failed; mFile was cleared first, so neither the destructor nor a second close() touches it
    // again.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed)
        throw ArchiveError(ArchiveError::FileError, mName + ": " + std::strerror(errno));
}

size_t frameworkStringSize(size_t length)
{
    // Length 10 gives 11, 300 gives 303, 70000 gives 70007, the same tiers writeString uses.
    if (length < 0xff) return 1 + length;
    if (length < 0xfffe) return 3 + length;
    return 7 + length;
}

} // namespace pigmenta
