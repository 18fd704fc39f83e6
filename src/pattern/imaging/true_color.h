#pragma once
// Widening any picture to 24 bits (type 16), for operations that work on
// blue, green, red bytes only.

#include "pattern/imaging/wa.h"

namespace pigmenta {

// A 24-bit picture of the same size and resolution: 8-bit pictures without a
// palette (type 8) become three equal channels, palette pictures (types 1, 2,
// 4) their palette colours. A 24-bit picture comes back as a copy sharing its
// pixels (copy-on-write). Null for a null picture or when memory runs out.
// Costs one pass over the picture for the other types.
WA toTrueColor(const WA& picture);

} // namespace pigmenta
