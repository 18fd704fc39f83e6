#pragma once
// Image blocks of project files.
//
// Block: int32 width, int32 height, int32 kind (the WA type), for kind 4 the
// 256 palette entries as red, green, blue, flags (1024 bytes), then the rows
// from row 0 (the bottom row) upwards. An absent image is width = height =
// kind = -1 and nothing else.
//
// Compressed rows: one deflate stream per image at the default level; each
// stored row (bytesPerRow bytes, padding included) is fed with
// Z_PARTIAL_FLUSH and the bytes produced for it are written as int32 n plus n
// bytes. The stream is never finished. For speed the rows are compressed in
// chunks on two threads (see writeImageBlock); readers see one stream either
// way. Raw rows (legacy files only): each row's
// bytesPerRow bytes as they are.
//
// Reading checks every size against the bytes left before allocating and
// raises ArchiveError on anything malformed, so a hostile file can neither
// crash the reader nor make it allocate more than the file could describe.

#include "palette/archive.h"
#include "pattern/imaging/wa.h"

#include <memory>

namespace pigmenta {

// Rows are deflated in chunks of about this many input bytes, in parallel;
// a smaller image is one chunk and one plain zlib stream.
inline constexpr size_t kImageChunkBytes = size_t(4) << 20;

// Writes `image` (null: the absent form) in the compressed form. Chunks after
// the first are raw deflate streams primed with the 32 KiB of input before
// them, so the rows' bytes concatenated inflate as one zlib stream. The bytes
// depend on chunkBytes (tests make it small) but never on threads or timing.
void writeImageBlock(ArchiveWriter& ar, const WA& image, size_t chunkBytes = kImageChunkBytes);

class ChunkWork;

// The start of an image's block, compressed ahead of the save on a thread of
// its own while the program does other work (the command-line tool starts it
// when the picture is decoded and Prepare runs meanwhile). The thread
// compresses the first chunk (about 3 MB held for a photograph) and waits. The next writeImageBlock of the same image takes
// them and compresses the rest, with this thread helping; the bytes are
// exactly those it would have written anyway. One save uses it up.
//
// It holds a copy of the image, which shares the pixels: any write to the
// caller's image copies them first, so the image no longer shares them and
// covers() says no. (A row pointer taken for writing before this object was
// made would slip past that; do not keep one.) Destroying the object stops
// the thread within a row.
class ImageBlockAhead {
public:
    explicit ImageBlockAhead(const WA& image, size_t chunkBytes = kImageChunkBytes);
    ~ImageBlockAhead();
    ImageBlockAhead(const ImageBlockAhead&) = delete;
    ImageBlockAhead& operator=(const ImageBlockAhead&) = delete;

    // True when a block of `image` in chunks of `chunkBytes` is what this
    // compresses (the same pixels, never written since) and no save has
    // taken it yet.
    bool covers(const WA& image, size_t chunkBytes = kImageChunkBytes) const;

private:
    friend void writeImageBlock(ArchiveWriter&, const WA&, ImageBlockAhead*, size_t);
    size_t mChunkBytes;
    bool mSpent = false;
    std::unique_ptr<ChunkWork> mWork; // null for a null image
};

// Same, taking the rows from `ahead` when it covers `image` (null: none).
void writeImageBlock(ArchiveWriter& ar, const WA& image, ImageBlockAhead* ahead,
                     size_t chunkBytes = kImageChunkBytes);
// Reads one block; returns a null WA for the absent form.
WA readImageBlock(ArchiveReader& ar, bool compressed);

// Largest expansion of deflate data (a stored run of zeros compresses about
// 1032:1); a block claiming more pixels than this allows is corrupt.
inline constexpr uint64_t kMaxDeflateRatio = 1040;

} // namespace pigmenta
