#include "pattern/number_glyphs.h"

namespace pigmenta {

// Generated at build time from the glyph file.
extern const uint8_t kNumberGlyphPixels[kNumberGlyphCount][kNumberGlyphBytes];

const uint8_t* NumberGlyph(int k)
{
    return k >= 0 && k < kNumberGlyphCount ? kNumberGlyphPixels[k] : nullptr;
}

const uint8_t* LoadGlyphResource(int id)
{
    return NumberGlyph(id - kFirstNumberGlyphResource);
}

} // namespace pigmenta
