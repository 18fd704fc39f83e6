// The pattern renderer: the order of the passes, the frame and the ink colour.

#include "pattern/render_pattern.h"

#include "doc/tessel20_doc.h"
#include "pattern/render_passes.h"

#include <cstring>

namespace pigmenta {

namespace {

bool isEightBit(const WA& image)
{
    return !image.isNull() && (image.type() == WA_GREY || image.type() == WA_PAL256);
}

bool imagesFit(const WA& converted, const WA& index, const WA& pattern)
{
    return !converted.isNull() && isEightBit(index) && isEightBit(pattern) &&
           index.width() == converted.width() && index.height() == converted.height() &&
           pattern.width() == converted.width() && pattern.height() == converted.height();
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

// Runs one pass under its own progress count. False when it did not finish;
// a cancel has then rolled the document back.
template <class Pass>
bool runPass(CTessel20Doc& doc, Pass pass)
{
    doc.host().progressPass();
    switch (pass()) {
    case PassResult::Done: return true;
    case PassResult::Cancelled: doc.RollBack(); return false;
    case PassResult::Failed: return false;
    }
    return false;
}

// The numbers the pattern shows: each paint's catalogue number when the
// project asks for stable numbers (its palette position + 1 when it has
// none), and where they go.
NumberStyle numberStyle(const CTessel20Doc& doc)
{
    const PaintableParams& p = doc.paintable();
    NumberStyle style;
    style.everyArea = p.labelEveryArea;
    if (p.labelRepeatMm > 0) style.repeatPixels = p.labelRepeatMm * doc.sheetPixelsPerMm();
    style.shown = shownNumbers(p, doc.params().colors());
    return style;
}

} // namespace

bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers)
{
    const int method = doc.params().tesselMethod();
    if (method == PATTERN_NONE) return true;
    WA& pattern = doc.paintingPattern();
    const WA& index = doc.indexMap();
    if (!imagesFit(doc.convertedPicture(), index, pattern) || !pattern.detach()) return false;

    const Rect grown = Rect::fromEdges(rect.left() - 2, rect.bottom() - 2, rect.right() + 2,
                                       rect.top() + 2);
    const NumberStyle numbers = numberStyle(doc);
    const RenderJob job{index, pattern, grown.intersected(pattern.rect()), method, doc.host(),
                        &numbers};

    // After a cancel the document holds other images: stop touching them.
    if (hasFillPass(method)) {
        const FillTiles tiles = makeFillTiles(method, doc.params().colorCount());
        if (!runPass(doc, [&] { return fillPass(job, tiles); })) return false;
    }
    if (hasBorderPass(method) && !runPass(doc, [&] { return borderPass(job); })) return false;
    if (method == PATTERN_NUMBERS && !keepNumbers &&
        !runPass(doc, [&] { return numbers.everyArea ? labelPass(job) : numberPass(job); }))
        return false;

    drawFrame(pattern);
    setInkColor(pattern, doc.params().borderColor());
    return true;
}

} // namespace pigmenta
