#pragma once
// The seam between the project document and pattern generation: making the
// converted picture, index map and painting pattern, removing spots, drawing
// the pattern and choosing colours. The document calls these and keeps the
// rules around them (snapshots, confirmation, stages); the generator does the
// pixel work. A document without a generator fails these operations cleanly.

#include "pattern/imaging/geometry.h"

namespace pigmenta {

class CTessel20Doc;
class CTesselParams;
class WA;

class PatternPipeline {
public:
    virtual ~PatternPipeline() = default;

    // Rebuilds the converted picture, index map and painting pattern from the
    // initial picture. On failure or cancel the generator rolls the document
    // back to its most recent project snapshot and returns false.
    virtual bool CreatePattern(CTessel20Doc& doc) = 0;
    // Filters small areas out of the index map and draws the pattern again;
    // rolls back and returns false on failure or cancel.
    virtual bool RemoveSpots(CTessel20Doc& doc) = 0;
    // Draws the painting pattern over `rect` (grown by the borders it needs).
    virtual bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers) = 0;
    // Rebuild the chosen colours of `params`; true when the palette is usable.
    virtual bool ChooseColorsForPicture(CTesselParams& params, int count, const WA& picture) = 0;
    virtual bool ChooseColorsForBrand(CTesselParams& params, int count) = 0;
};

} // namespace pigmenta
