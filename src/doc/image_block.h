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

namespace pigmenta {

// Rows are deflated in chunks of about this many input bytes, in parallel;
// a smaller image is one chunk and one plain zlib stream.
inline constexpr size_t kImageChunkBytes = size_t(4) << 20;

// Writes `image` (null: the absent form) in the compressed form. Chunks after
// the first are raw deflate streams primed with the 32 KiB of input before
// them, so the rows' bytes concatenated inflate as one zlib stream. The bytes
// depend on chunkBytes (tests make it small) but never on threads or timing.
void writeImageBlock(ArchiveWriter& ar, const WA& image, size_t chunkBytes = kImageChunkBytes);
// Reads one block; returns a null WA for the absent form.
WA readImageBlock(ArchiveReader& ar, bool compressed);

// Largest expansion of deflate data (a stored run of zeros compresses about
// 1032:1); a block claiming more pixels than this allows is corrupt.
inline constexpr uint64_t kMaxDeflateRatio = 1040;

} // namespace pigmenta
