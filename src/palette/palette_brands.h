#pragma once
// Matching a loaded palette with the brand files of this installation. A
// palette file names each paint by brand, brand file path, name and catalogue
// number; the path may come from another machine or from a brand file that
// was since edited or removed. Each entry is looked up in its brand: the file
// it names when that exists, otherwise the brand file of the same base name in
// the brand folder (case-blind), otherwise the brand file whose header names
// the same brand.

#include "palette/floss_color.h"

#include <string>
#include <vector>

namespace pigmenta {

struct PaletteMatch {
    int missing = 0; // entries left out: no brand file has that paint
};

// Keeps, in order, the entries whose paint (same name and catalogue number)
// is in their brand; a kept entry takes the brand file's path, brand name and
// colour, and keeps its palette index. Brand files that cannot be read count
// as having no paints. Each brand file is read at most once.
PaletteMatch matchPaletteToBrands(std::vector<CFlossColor>& colors, const std::string& brandFolder);

} // namespace pigmenta
