#pragma once
// The one rule for how large an image the program agrees to hold. Every place
// that learns a size from outside (a picture file, a project file, the page
// settings of a pattern) asks here before it allocates, so a small hostile
// file cannot make the program ask for gigabytes.
//
// The limit is 200 megapixels, for pictures and patterns alike. Holding such
// a picture costs about 1.5 GB at the peak of loading (the decoder's 4-byte
// pixels, then 3-byte true colour); a pattern of that size costs 1 GB for its
// three images (5 bytes a pixel) and about twice that while Prepare runs. Both
// fit a 4 GB machine; a 24 GB machine could do five times more, but a project
// made there must still open on the small one, and the same limit for
// patterns and pictures means every pattern Prepare makes can be read back.

#include <cstdint>
#include <optional>
#include <string>

namespace pigmenta {

inline constexpr int64_t kMaxImagePixels = 200'000'000;

// Bytes a pattern takes in memory per pixel: converted picture (3), index map
// (1) and painting pattern (1).
inline constexpr int64_t kPatternBytesPerPixel = 5;

// Bytes a decoded picture takes per pixel as true colour.
inline constexpr int64_t kPictureBytesPerPixel = 3;

// "12.3 GB", "840 MB": a byte count for a message, in decimal units.
std::string formatBytes(int64_t bytes);

// Null when a picture of this size may be loaded; otherwise the sentence that
// tells the user the size and what to change.
std::optional<std::string> pictureSizeProblem(int64_t width, int64_t height);

// Null when a pattern of this size may be made; otherwise the sentence for
// the user ("The pattern would be ... Choose fewer pages or a lower
// resolution.").
std::optional<std::string> patternSizeProblem(int64_t width, int64_t height);

} // namespace pigmenta
