#pragma once
// The little-endian archive of project and palette files: fixed-size integers
// without padding, and the framework string (a length prefix, then the bytes of
// single-byte text without terminator; the prefix is one byte below 255,
// otherwise 0xFF and a uint16 below 0xFFFE, otherwise 0xFF, 0xFFFF and a uint32).
//
// Reading is bounds-checked: every read, and every length or count a caller is
// about to allocate for, is checked against the bytes left, and a short or
// malformed stream raises ArchiveError. Nothing ever reads past the data.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pigmenta {

class ArchiveError : public std::runtime_error {
public:
    enum Cause {
        EndOfFile, // the data ended early
        BadFormat, // a value that cannot be (bad length marker, negative count ...)
        FileError, // the file could not be opened, read or written
        TooLarge,  // an image larger than the program agrees to hold; what() says its size
    };
    ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), mCause(cause) {}
    Cause cause() const { return mCause; }

private:
    Cause mCause;
};

class ArchiveReader {
public:
    // Reads from memory; the bytes must outlive the reader.
    explicit ArchiveReader(std::span<const uint8_t> data);
    // Reads from a file (buffered). Throws ArchiveError(FileError) if it cannot be opened.
    explicit ArchiveReader(const std::string& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    uint64_t size() const { return mSize; }
    uint64_t position() const { return mPos; }
    uint64_t remaining() const { return mSize - mPos; }
    // Goes back to byte 0 (a file is re-read from its start).
    void rewind();

    uint8_t readUInt8();
    uint16_t readUInt16();
    int32_t readInt32();
    uint32_t readUInt32();
    void readBytes(void* dst, size_t n);
    void skip(uint64_t n);
    std::string readString();

    // Throws unless at least n more bytes exist. Call before allocating for a
    // length or count read from the stream.
    void require(uint64_t n) const;
    // Reads an int32 count, refusing negative counts and counts whose records
    // (at least minRecordBytes each) cannot fit in the bytes left.
    int32_t readCount(uint64_t minRecordBytes);

private:
    void fill(void* dst, size_t n);

    std::span<const uint8_t> mMem;
    std::FILE* mFile = nullptr;
    std::vector<uint8_t> mBuf; // file buffer
    size_t mBufPos = 0;
    size_t mBufLen = 0;
    uint64_t mSize = 0;
    uint64_t mPos = 0;
    std::string mName;
};

class ArchiveWriter {
public:
    // Writes into memory (see bytes()).
    ArchiveWriter();
    // Writes to a file, created or truncated. Throws ArchiveError(FileError).
    explicit ArchiveWriter(const std::string& path);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    void writeUInt8(uint8_t v);
    void writeUInt16(uint16_t v);
    void writeInt32(int32_t v);
    void writeUInt32(uint32_t v);
    void writeBytes(const void* src, size_t n);
    void writeString(const std::string& s);

    // Flushes and closes a file (fsync included); throws ArchiveError(FileError)
    // when anything written failed to reach the file.
    void close();
    const std::vector<uint8_t>& bytes() const { return mMem; }

private:
    void put(const void* src, size_t n);
    void startWriteback();

    std::vector<uint8_t> mMem;
    std::FILE* mFile = nullptr;
    std::unique_ptr<char[]> mBuffer; // the file's stdio buffer; outlives mFile
    uint64_t mWritten = 0;           // bytes handed to the file so far
    uint64_t mWrittenBack = 0;       // of which the system was asked to write back
    std::string mName;
};

// Encoded size of a framework string of this length.
size_t frameworkStringSize(size_t length);

} // namespace pigmenta
