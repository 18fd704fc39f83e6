#pragma once
// Palette files: a saved palette, the palette block alone (int32 count, then
// that many palette records, little-endian; no header, magic or version). The
// pattern parameters' SavePalette/LoadPalette are these functions applied to
// their chosen colours and palette fixed flag.

#include "palette/floss_color.h"

#include <string>
#include <vector>

namespace pigmenta {

// Writes `colors` in order, with each entry's stored palette index. The file
// is replaced atomically: on failure (false) any previous file at `path` is
// left as it was and no temporary file remains.
bool savePaletteFile(const std::string& path, const std::vector<CFlossColor>& colors);

// Reads a palette file into `colors`. A file that cannot be opened returns
// false and leaves `colors` alone. Otherwise `colors` is emptied and the
// records are appended in file order with their stored palette index; a file
// that ends early or is malformed returns false with the records read before
// the fault left in `colors`. A count above 0 sets `paletteFixed` (only on
// success); a count of 0 is an empty palette, succeeds and leaves the flag as
// it was. Bytes after the last record are ignored.
bool loadPaletteFile(const std::string& path, std::vector<CFlossColor>& colors, bool& paletteFixed);

} // namespace pigmenta
