#pragma once
// The pattern renderer: draws the document's painting pattern from its index
// map. Every area of one colour position is outlined in ink and, by the
// pattern method, marked with its number, filled with a texture or a grey
// shade, or left with its outline only.
//
// The painting pattern is an 8-bit image whose palette is a grey ramp except
// entry 32 (ink: borders, frame and digits, in the border colour); 255 is
// paper, 128 ... 255 are the grey levels of textures and shades.

#include "pattern/imaging/geometry.h"

namespace pigmenta {

class CTessel20Doc;

// Values of the pattern method (CTesselParams::tesselMethod()).
enum PatternMethod : int {
    PATTERN_BORDERS = 0,          // outlines on paper
    PATTERN_TEXTURE = 1,          // textures, no outlines
    PATTERN_TEXTURE_BORDERS = 2,  // textures with outlines
    PATTERN_SHADES = 3,           // grey shades, no outlines
    PATTERN_SHADES_BORDERS = 4,   // grey shades with outlines
    PATTERN_NUMBERS = 5,          // outlines on paper and a number per area
    PATTERN_NONE = 6,             // the pattern is left alone
};

inline constexpr uint8_t kPatternInk = 32;
inline constexpr uint8_t kPatternPaper = 255;

// Draws `rect` of the painting pattern (grown by 2 pixels on every side, so
// that the outlines on both sides of an edit are redrawn, and clipped to the
// image), then the ink frame around the whole pattern, and sets palette entry
// 32 to the border colour. `keepNumbers` skips the number pass (used while a
// tool edits under the moving mouse).
//
// Preconditions: the converted picture, the index map (8-bit) and the painting
// pattern (8-bit) exist and have one size. Returns false when they do not,
// when memory runs out (what was drawn stays), or when the user cancels
// through the host's progressStep; a cancel rolls the document back to its
// most recent project snapshot. Method 6 returns true at once, unchanged.
//
// Cost: the fill and border passes touch each pixel of the work rectangle
// once; the number pass works on every 8th pixel each way and costs the sum
// of its regions' bounding boxes on that grid.
bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers);

} // namespace pigmenta
