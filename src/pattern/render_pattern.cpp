// The pattern renderer: the order of the passes, the frame and the ink colour.

#include "pattern/render_pattern.h"

#include "pattern/progress_sink.h"
#include "pattern/render_passes.h"

#include <cstring>

namespace pigmenta {

namespace {

bool isEightBit(const WA& image)
{
    return !image.isNull() && (image.type() == WA_GREY || image.type() == WA_PAL256);
}

bool imagesFit(const WA& index, const WA& pattern)
{
    return isEightBit(index) && isEightBit(pattern) && pattern.width() == index.width() &&
           pattern.height() == index.height();
}

bool hasFillPass(int method)
{
    return method >= PATTERN_TEXTURE && method <= PATTERN_SHADES_BORDERS;
}

bool hasBorderPass(int method)
{
    return method == PATTERN_BORDERS || method == PATTERN_TEXTURE_BORDERS ||
           method == PATTERN_SHADES_BORDERS || method == PATTERN_NUMBERS;
}

// Ink over the bottom and top rows and the first and last pixel of every
// other row, over the whole pattern.
void drawFrame(WA& pattern)
{
    const int w = pattern.width(), h = pattern.height();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pattern.rowWrite(y);
        if (y == 0 || y == h - 1) {
            std::memset(row, kPatternInk, size_t(w));
        } else {
            row[0] = kPatternInk;
            row[w - 1] = kPatternInk;
        }
    }
}

// `colorRef` holds red in its low byte, then green and blue.
void setInkColor(WA& pattern, int32_t colorRef)
{
    const uint32_t c = uint32_t(colorRef);
    const PALETTEENTRY ink{uint8_t(c & 0xff), uint8_t((c >> 8) & 0xff), uint8_t((c >> 16) & 0xff), 0};
    pattern.SetPaletteEntries(kPatternInk, 1, &ink);
}

} // namespace

RenderResult RenderPattern(const WA& index, WA& pattern, const Rect& rect, bool keepNumbers,
                           const RenderParams& params, ProgressSink& progress)
{
    const int method = params.method;
    if (method == PATTERN_NONE) return RenderResult::Done;
    if (!imagesFit(index, pattern) || !pattern.detach()) return RenderResult::Failed;

    const Rect grown = Rect::fromEdges(rect.left() - 2, rect.bottom() - 2, rect.right() + 2,
                                       rect.top() + 2);
    const NumberStyle& numbers = params.numbers;
    // A number in every area is laid out over whole areas and against the
    // other numbers: redrawn in part, it would number the pieces of the areas
    // the rectangle cuts and collide with numbers outside it. Such a redraw
    // covers the whole pattern (tools ask for it once, when an edit ends).
    const bool whole = method == PATTERN_NUMBERS && !keepNumbers && numbers.everyArea;
    const Rect work = whole ? pattern.rect() : grown.intersected(pattern.rect());
    const RenderJob job{index, pattern, work, method, progress, &numbers};

    // Each pass under its own progress count. A pass that did not finish
    // ends the render: after a cancel the caller may hold other images already.
    RenderResult result = RenderResult::Done;
    const auto run = [&](auto pass) {
        if (result != RenderResult::Done) return;
        progress.pass();
        result = pass();
    };
    if (hasFillPass(method)) {
        const FillTiles tiles = makeFillTiles(method, params.colorCount);
        run([&] { return fillPass(job, tiles); });
    }
    if (hasBorderPass(method)) run([&] { return borderPass(job); });
    if (method == PATTERN_NUMBERS && !keepNumbers)
        run([&] { return numbers.everyArea ? labelPass(job) : numberPass(job); });
    if (result != RenderResult::Done) return result;

    drawFrame(pattern);
    setInkColor(pattern, params.borderColor);
    return RenderResult::Done;
}

} // namespace pigmenta
