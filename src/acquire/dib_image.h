#pragma once
// Device-independent bitmaps (the clipboard's picture format) -> WA.
//
// The bytes come from other programs and are untrusted: every size, count and
// offset is checked against the buffer before it is read, and nothing is
// allocated until the whole pixel block is known to lie inside the buffer.
// Any fault gives a null image.

#include "pattern/imaging/wa.h"

#include <cstddef>
#include <cstdint>

namespace pigmenta {

// A packed bitmap: a 40-byte information header (uncompressed only) or a
// 12-byte core header, then a colour table of 2^bits entries for 1, 4 and 8
// bits (4-byte blue/green/red/reserved after the information header, 3-byte
// blue/green/red after the core header), then the pixel rows, each padded to
// 32 bits. The result is always true colour (type 16) of the bitmap's size,
// upright: a bottom-up bitmap's first stored row is WA row 0 (the bottom), a
// top-down one's (negative height) is the top row. Resolution in dots per
// inch from pixels per metre, rounded; 72 both ways when either is below 1,
// 300 for a core header.
WA dibToImage(const uint8_t* data, size_t size);

// A ".bmp" file in memory: a 14-byte "BM" header in front of a packed bitmap
// (X11 clipboards offer pictures so). Unlike the bare clipboard bitmap, the
// file says where its pixels start and may carry a shorter colour table
// ("colours used"); both are honoured, and pixel values past the table read
// as black.
WA bmpFileToImage(const uint8_t* data, size_t size);

} // namespace pigmenta
