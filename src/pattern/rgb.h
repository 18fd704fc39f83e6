#pragma once
// An 8-bit-per-channel colour by value, as palettes, backgrounds and the
// colour searches pass it around. Pixels of 24-bit images stay in their own
// byte order (blue, green, red); this type is only for colours named apart
// from an image.

#include <cstdint>

namespace pigmenta {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace pigmenta
