#pragma once
// The pattern renderer: draws a painting pattern from its index map. Every
// area of one colour position is outlined in ink and, by the pattern method,
// marked with its number, filled with a texture or a grey shade, or left with
// its outline only. It works on the two images and RenderParams alone; the
// document's side of a render (its images, options and rollback on cancel)
// is RenderPattern(CTessel20Doc&, ...) in doc/doc_pattern_pipeline.h.
//
// The painting pattern is an 8-bit image whose palette is a grey ramp except
// entry 32 (ink: borders, frame and digits, in the border colour); 255 is
// paper, 128 ... 255 are the grey levels of textures and shades.

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

class ProgressSink;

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

// How numbers are placed and which number each colour position shows.
struct NumberStyle {
    bool everyArea = false;  // a number in every area (else the grid pass)
    double repeatPixels = 0; // with everyArea: repeat in long areas this far apart
    std::vector<int> shown;  // per colour position; empty: position + 1
    int numberOf(int position) const
    {
        return position < int(shown.size()) ? shown[size_t(position)] : position + 1;
    }
};

// What a render reads besides the images.
struct RenderParams {
    int method = PATTERN_NUMBERS;
    int32_t borderColor = 0x808080; // red in the low byte, then green and blue
    int colorCount = 0;             // paints in the palette: the step of the grey shades
    NumberStyle numbers;
};

enum class RenderResult {
    Done,
    Cancelled, // the sink's step() answered true
    Failed,    // the images do not fit, or memory ran out
};

// Draws `rect` of `pattern` from `index` (grown by 2 pixels on every side, so
// that the outlines on both sides of an edit are redrawn, and clipped to the
// image), then the ink frame around the whole pattern, and sets palette entry
// 32 to the border colour. `keepNumbers` skips the number pass (used while a
// tool edits under the moving mouse). With a number in every area, a render
// that draws numbers covers the whole pattern whatever `rect` is. Each pass
// starts with progress.pass().
//
// Preconditions: `index` and `pattern` are 8-bit images of one size; Failed
// when they are not. Failed when memory runs out and Cancelled when the sink
// asks to stop: what was drawn stays, and the frame and ink colour are not
// set. The index map is only read. Method 6 is Done at once, unchanged.
//
// Cost: the fill and border passes touch each pixel of the work rectangle
// once; the number pass works on every 8th pixel each way and costs the sum
// of its regions' bounding boxes on that grid.
RenderResult RenderPattern(const WA& index, WA& pattern, const Rect& rect, bool keepNumbers,
                           const RenderParams& params, ProgressSink& progress);

} // namespace pigmenta
