// Fill and border passes of the pattern renderer.

#include "pattern/number_glyphs.h"
#include "pattern/render_passes.h"
#include "pattern/render_pattern.h"

#include <algorithm>

namespace pigmenta {

namespace {

// Sixteen 8 x 8 threshold tables, each a permutation of 0 ... 63, row by row.
// Colour position k uses table k mod 16.
constexpr uint8_t kTextureTables[kTextureTableCount][64] = {
    { 0, 48, 12, 60,  3, 51, 15, 63,
     32, 16, 44, 28, 35, 19, 47, 31,
      8, 56,  4, 52, 11, 59,  7, 55,
     40, 24, 36, 20, 43, 27, 39, 23,
      2, 50, 14, 62,  1, 49, 13, 61,
     34, 18, 46, 30, 33, 17, 45, 29,
     10, 58,  6, 54,  9, 57,  5, 53,
     42, 26, 38, 22, 41, 25, 37, 21}, // 0
    {59, 51, 15,  4,  0, 16, 40, 56,
     47, 35, 32, 22,  9, 23, 28, 44,
     19, 27, 39, 55, 52, 36, 29, 10,
      2, 11, 43, 63, 60, 48, 20,  7,
      5, 18, 42, 58, 57, 49, 12,  3,
     13, 25, 34, 46, 45, 33, 30, 21,
     54, 38, 31, 14, 17, 24, 37, 53,
     62, 50, 26,  6,  1,  8, 41, 61}, // 1
    {63, 47, 31, 15, 56, 40, 24,  8,
     55, 39, 23,  7, 48, 32, 16,  0,
     59, 43, 27, 11, 61, 45, 29, 13,
     51, 35, 19,  3, 53, 37, 21,  5,
     62, 46, 30, 14, 57, 41, 25,  9,
     54, 38, 22,  6, 49, 33, 17,  1,
     58, 42, 26, 10, 60, 44, 28, 12,
     50, 34, 18,  2, 52, 36, 20,  4}, // 2
    {63, 31, 47, 15, 56, 24, 40,  8,
     55, 23, 39,  7, 48, 16, 32,  0,
     59, 27, 43, 11, 62, 30, 46, 14,
     51, 19, 35,  3, 54, 22, 38,  6,
     61, 29, 45, 13, 58, 26, 42, 10,
     53, 21, 37,  5, 50, 18, 34,  2,
     57, 25, 41,  9, 60, 28, 44, 12,
     49, 17, 33,  1, 52, 20, 36,  4}, // 3
    {63, 55, 59, 51, 62, 54, 58, 50,
     47, 39, 43, 35, 46, 38, 42, 34,
     31, 23, 27, 19, 30, 22, 26, 18,
     15,  7, 11,  3, 14,  6, 10,  2,
     56, 48, 61, 53, 57, 49, 60, 52,
     40, 32, 45, 37, 41, 33, 44, 36,
     24, 16, 29, 21, 25, 17, 28, 20,
      8,  0, 13,  5,  9,  1, 12,  4}, // 4
    {63, 55, 59, 51, 61, 53, 57, 49,
     31, 23, 27, 19, 29, 21, 25, 17,
     47, 39, 43, 35, 45, 37, 41, 33,
     15,  7, 11,  3, 13,  5,  9,  1,
     56, 48, 62, 54, 58, 50, 60, 52,
     24, 16, 30, 22, 26, 18, 28, 20,
     40, 32, 46, 38, 42, 34, 44, 36,
      8,  0, 14,  6, 10,  2, 12,  4}, // 5
    {53, 40, 21, 48, 59, 46, 20, 42,
     41, 28, 13, 36, 47, 34, 12, 30,
     29,  0, 27, 11, 35,  9, 26,  2,
      1, 55, 19, 63, 10, 61, 18, 57,
     56, 43, 23, 51, 62, 49, 22, 45,
     44, 31, 15, 39, 50, 37, 14, 33,
     32,  3, 25,  8, 38,  6, 24,  5,
      4, 52, 17, 60,  7, 58, 16, 54}, // 6
    {58, 45, 33, 21, 14, 24, 52, 57,
     49,  1, 10, 39, 31,  7,  2, 41,
     28,  4, 19, 43, 54, 22,  8, 37,
     17, 26, 51, 62, 61, 46, 34, 13,
     12, 35, 47, 63, 60, 50, 27, 16,
     36,  9, 23, 55, 42, 18,  6, 29,
     40,  0,  5, 30, 38, 11,  3, 48,
     59, 53, 25, 15, 20, 32, 44, 56}, // 7
    {63, 59, 47, 38, 37, 41, 49, 55,
     61, 30, 20, 11, 42,  9, 22, 28,
     53, 12,  3, 19, 50, 17,  1, 14,
     45,  7, 27, 35, 56, 33, 25,  5,
     36, 40, 48, 54, 62, 58, 46, 39,
     43,  8, 23, 29, 60, 31, 21, 10,
     51, 16,  0, 15, 52, 13,  2, 18,
     57, 32, 24,  4, 44,  6, 26, 34}, // 8
    {63, 13, 29, 45, 61, 15, 31, 47,
     43, 59,  9, 25, 41, 57, 11, 27,
     23, 39, 55,  5, 21, 37, 53,  7,
      3, 19, 35, 51,  1, 17, 33, 49,
     60, 14, 30, 46, 62, 12, 28, 44,
     40, 56, 10, 26, 42, 58,  8, 24,
     20, 36, 52,  6, 22, 38, 54,  4,
      0, 16, 32, 48,  2, 18, 34, 50}, // 9
    {13, 29, 45, 61, 15, 31, 47, 63,
     25, 41, 57, 11, 27, 43, 59,  9,
     37, 53,  7, 23, 39, 55,  5, 21,
     49,  3, 19, 35, 51,  1, 17, 33,
     14, 30, 46, 62, 12, 28, 44, 60,
     26, 42, 58,  8, 24, 40, 56, 10,
     38, 54,  4, 20, 36, 52,  6, 22,
     50,  0, 16, 32, 48,  2, 18, 34}, // 10
    {63,  7, 15, 23, 31, 39, 47, 55,
     53, 61,  5, 13, 21, 29, 37, 45,
     43, 51, 59,  3, 11, 19, 27, 35,
     33, 41, 49, 57,  1,  9, 17, 25,
     30, 38, 46, 54, 62,  6, 14, 22,
     20, 28, 36, 44, 52, 60,  4, 12,
     10, 18, 26, 34, 42, 50, 58,  2,
      0,  8, 16, 24, 32, 40, 48, 56}, // 11
    { 7, 15, 23, 31, 39, 47, 55, 63,
     13, 21, 29, 37, 45, 53, 61,  5,
     19, 27, 35, 43, 51, 59,  3, 11,
     25, 33, 41, 49, 57,  1,  9, 17,
     38, 46, 54, 62,  6, 14, 22, 30,
     44, 52, 60,  4, 12, 20, 28, 36,
     50, 58,  2, 10, 18, 26, 34, 42,
     56,  0,  8, 16, 24, 32, 40, 48}, // 12
    {25, 16, 45, 44, 43, 42, 11, 27,
      8, 46, 35,  7,  3, 30, 54, 19,
     36, 31, 47, 15, 22, 55, 34, 53,
     37,  0, 23, 63, 62, 14,  6, 52,
     56,  4, 12, 61, 60, 21,  2, 41,
     57, 32, 59, 20, 13, 51, 29, 40,
     17, 58, 28,  1,  5, 33, 50, 10,
     26,  9, 38, 39, 48, 49, 18, 24}, // 13
    {18, 47, 13, 16, 32, 49, 17,  6,
     34,  7, 11, 58, 41, 42,  5, 52,
     26, 37, 59,  2, 62, 12, 50,  1,
     63, 20, 14, 33, 23, 44, 25, 60,
      3, 27, 48,  8, 46, 15,  4, 54,
     28, 35, 61, 39, 29, 56, 30, 21,
     55,  9, 19, 57, 22, 10, 43, 51,
     36, 24, 40,  0, 53, 31, 38, 45}, // 14
    {26, 19, 20, 21, 22, 23, 35, 39,
     18, 24, 54, 53, 52, 51, 36, 38,
     17, 55, 29,  3,  4,  5, 50, 37,
     16, 56,  2, 63, 62, 30,  6, 49,
     15, 57, 28,  1,  0, 61,  7, 48,
     14, 25, 58, 59, 60, 31,  8, 47,
     27, 13, 12, 11, 10,  9, 46, 32,
     40, 41, 42, 43, 44, 45, 34, 33}, // 15
};

// True for the two texture methods; makeFillTiles uses it to choose threshold tiles over glyph
// shade tiles.
bool isTextureMethod(int method)
{
    return method == PATTERN_TEXTURE || method == PATTERN_TEXTURE_BORDERS;
}

// Only these two methods make the border pass overwrite non-edge pixels with paper; the others
// keep what the fill pass wrote there.
bool paintsPaper(int method)
{
    return method == PATTERN_BORDERS || method == PATTERN_NUMBERS;
}

// Methods 3 and 4: position k's glyph paper becomes 192 + k * (64 / n),
// wrapping modulo 256, its ink 128. A missing glyph keeps the previous tile.
void makeShadeTiles(FillTiles& tiles, int colorCount)
{
    // The paper shade grows by `step` per position, e.g. 10 colours give step 6, so position 5
    // gets 192 + 30 = 222; max() keeps a count of 0 or less from dividing by zero (step 64).
    const int step = 64 / std::max(colorCount, 1);
    // Stays null until the first glyph loads, so positions before it get tiles that are 128
    // throughout.
    const uint8_t* glyph = nullptr;
    for (int k = 0; k < kTiledColors; ++k) {
        if (const uint8_t* loaded = LoadGlyphResource(kFirstNumberGlyphResource + k)) glyph = loaded;
        // The modulo wraps large positions into low values: with step 6, position 11 gives 258,
        // stored as 2.
        const uint8_t paper = uint8_t((192 + k * step) % 256);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                tiles.value[r][k][c] = !glyph ? 128 : glyph[8 * r + c] >= 128 ? paper : 128;
    }
}

// One row of the border pass: ink where the colour position differs from the
// left or the lower neighbour; elsewhere paper, or (kPaper false) unchanged.
// Branch-free: colour changes are too irregular for branch prediction (this
// form runs about a third faster on a one-page pattern).
template <bool kPaper>
void borderRow(const uint8_t* __restrict here, const uint8_t* __restrict below,
               uint8_t* __restrict out, int xBegin, int xEnd)
{
    // Callers must pass xBegin of at least 1 and a `below` row that exists, because here[x - 1]
    // and below[x] are read for every x.
    for (int x = xBegin; x < xEnd; ++x) {
        // Each comparison gives 0 or 1, so the OR negated is 0 or -1, and the cast turns that into
        // a mask of 0 or 255 with no branch.
        const uint8_t edge = uint8_t(-int((here[x] != here[x - 1]) | (here[x] != below[x])));
        const uint8_t other = kPaper ? kPatternPaper : out[x];
        // The mask picks ink on an edge and `other` elsewhere, so each pixel is written exactly
        // once.
        out[x] = uint8_t((edge & kPatternInk) | (~edge & other));
    }
}

} // namespace

// Gives the t-th 64-entry threshold table, or null for any t outside 0 ... kTextureTableCount - 1.
const uint8_t* textureTable(int t)
{
    return t >= 0 && t < kTextureTableCount ? kTextureTables[t] : nullptr;
}

// Builds one 8 x 8 tile per colour position up to kTiledColors, indexed [row][position][column] so
// that fillPass can take one tile row for a whole image row.
FillTiles makeFillTiles(int method, int colorCount)
{
    FillTiles tiles{};
    if (!isTextureMethod(method)) {
        makeShadeTiles(tiles, colorCount);
        return tiles;
    }
    // Positions share the tables cyclically: position 17 uses table 1.
    for (int k = 0; k < kTiledColors; ++k) {
        const uint8_t* table = kTextureTables[k % kTextureTableCount];
        // Table values 0 ... 63 are lifted into 192 ... 255 for the first 16 positions and into
        // 128 ... 191 for the rest, e.g. value 59 of position 17 becomes 187.
        const int band = k < 16 ? 192 : 128;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                tiles.value[r][k][c] = uint8_t(table[8 * r + c] + band);
    }
    return tiles;
}

PassResult fillPass(const RenderJob& job, const FillTiles& tiles)
{
    const Rect& w = job.work;
    // Only the work rectangle is written, so a partial render leaves the rest of the pattern as it
    // was.
    for (int y = w.bottom(); y < w.top(); ++y) {
        const uint8_t* index = job.index.row(y);
        uint8_t* out = job.pattern.rowWrite(y);
        // Tiles are indexed by image coordinates (y & 7 here, x & 7 below), not by the work
        // rectangle, so a partial render lines up with the pixels drawn around it.
        const uint8_t(*band)[8] = tiles.value[y & 7];
        for (int x = w.left(); x < w.right(); ++x) {
            const uint8_t k = index[x];
            // Positions at or beyond kTiledColors have no tile, and their pixels are left
            // unchanged.
            if (k < kTiledColors) out[x] = band[k][x & 7];
        }
        // Progress is reported once per row, as rows done of the rectangle's height, and a cancel
        // stops with the rows finished so far already written.
        if (job.progress.step(y - w.bottom() + 1, w.height)) return PassResult::Cancelled;
    }
    return PassResult::Done;
}

// The border lies on the pixel with the larger column or row at each change
// of colour position. The outermost rows and columns are left to the frame.
PassResult borderPass(const RenderJob& job)
{
    const Rect& w = job.work;
    // Starting at row 1 keeps row y - 1 inside the image, and the last image row is excluded; if
    // the clipped range is empty, nothing is drawn and Done is returned without a progress step.
    const int yBegin = std::max(w.bottom(), 1), yEnd = std::min(w.top(), job.pattern.height() - 1);
    // Starting at column 1 keeps here[x - 1] inside the row, and the last column is excluded as
    // well.
    const int xBegin = std::max(w.left(), 1), xEnd = std::min(w.right(), job.pattern.width() - 1);
    const bool paper = paintsPaper(job.method);
    for (int y = yBegin; y < yEnd; ++y) {
        const uint8_t* here = job.index.row(y);
        // The lower neighbour is row y - 1, so a change between two rows marks the pixel in the
        // higher-numbered row.
        const uint8_t* below = job.index.row(y - 1);
        uint8_t* out = job.pattern.rowWrite(y);
        // The template argument fixes paper or keep once per row instead of testing it for every
        // pixel.
        if (paper) borderRow<true>(here, below, out, xBegin, xEnd);
        else borderRow<false>(here, below, out, xBegin, xEnd);
        // Steps count rows of the clipped range, so `done` reaches yEnd - yBegin on the last row.
        if (job.progress.step(y - yBegin + 1, yEnd - yBegin)) return PassResult::Cancelled;
    }
    return PassResult::Done;
}

} // namespace pigmenta
