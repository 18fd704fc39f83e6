#pragma once
// Thumbnails of project files for the projects browser: the converted
// picture (or, without one, the initial picture) of a project, scaled into a
// rectangle with its proportions kept.

#include "pattern/imaging/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pigmenta {

struct ProjectPreview {
    // Where the picture lies: the target rectangle narrowed to the picture's
    // proportions and centred in it (the whole target when there is none).
    Rect rect;
    // rect.height rows of rect.width pixels, 3 bytes each (blue, green, red),
    // each row padded to a multiple of 4 bytes; row 0 is the picture's bottom
    // row. Grey 92, 92, 92 when the project has no picture or cannot be read.
    std::vector<uint8_t> pixels;
    bool hasPicture = false;
};

// Reads `path` as a project (either layout; brands named by an old project are
// looked for in `brandFolder`) and scales its picture into `target`.
// Nearest-pixel scaling: output (c, r) takes picture (c * w / ow, r * h / oh).
ProjectPreview readProjectPreview(const std::string& path, const std::string& brandFolder,
                                  const Rect& target);

} // namespace pigmenta
