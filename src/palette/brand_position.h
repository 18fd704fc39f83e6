#pragma once
// Where a paint stands in its brand file: a number that stays the same for
// that paint in every kit of the brand, for paints the brand file gives no
// catalogue number.

#include "palette/floss_color.h"

namespace pigmenta {

// The 1-based position of `paint` among the paints of the brand file it came
// from (`brandSource`), found by name and colour; 0 when the file cannot be
// read or no longer holds the paint. Each file is parsed once and kept until
// its size or modification time changes, so calling this on every redraw
// costs one stat of the file. Safe to call from any thread.
int brandFilePosition(const CFlossColor& paint);

} // namespace pigmenta
