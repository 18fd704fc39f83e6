#pragma once
// The passes of the pattern renderer (render_pattern.h), shared between its
// files and its tests. Not part of the core's interface.

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"
#include "pattern/progress_sink.h"
#include "pattern/render_pattern.h"

#include <cstdint>

namespace pigmenta {

// Colour positions that have a tile; higher index values are left alone.
inline constexpr int kTiledColors = 32;
inline constexpr int kTextureTableCount = 16;

// Threshold table t (0 ... 15): a permutation of 0 ... 63, row by row (rows 0 ... 7).
const uint8_t* textureTable(int t);

// The final pattern byte of every colour position at every place of the 8 x 8
// repeat, ready for the fill pass: value[y mod 8][position][x mod 8].
struct FillTiles {
    uint8_t value[8][kTiledColors][8];
};
// Methods 1 and 2: texture table k mod 16 raised into the band 192 ... 255 for
// k < 16 and 128 ... 191 for the others. Methods 3 and 4: an even shade per
// position made from the paper of its glyph's first 64 bytes.
FillTiles makeFillTiles(int method, int colorCount);

// A pass ends as the whole render does: Cancelled when the sink's step()
// answered true, Failed when memory ran out.
using PassResult = RenderResult;

// What every pass of one render works on.
struct RenderJob {
    const WA& index;
    WA& pattern; // detached: rows may be written through rowWrite()
    Rect work;   // the work rectangle, inside the image
    int method;
    ProgressSink& progress;
    const NumberStyle* numbers = nullptr; // null: the classic grid pass, position + 1
};

PassResult fillPass(const RenderJob& job, const FillTiles& tiles);
PassResult borderPass(const RenderJob& job);
PassResult numberPass(const RenderJob& job);
// A number in every area at its pole of inaccessibility (render_labels.cpp).
PassResult labelPass(const RenderJob& job);
// Writes a number's ink centred on (px, py), clipped to the image.
void drawNumber(WA& pattern, int number, int px, int py);

} // namespace pigmenta
