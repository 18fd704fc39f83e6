#pragma once
// ColorQuantizer: chooses a small palette that represents a picture, for
// colour reduction to 16 colours or more.
//
// Method: variance-minimising median cut over a histogram of 32768 bins
// (5 bits a channel, each bin keeping the exact sum of its colours), then a
// few rounds of k-means over the bins. Median cut gives well-spread starting
// colours in one pass; k-means then moves each colour to the mean of the
// pixels it will actually receive, which is what the nearest-colour mapping
// needs. Everything is integer or done in a fixed order, so the same rows
// always give the same palette.
//
// Cost: addRow() is one pass over the pixels (four additions a pixel); the
// palette costs O(bins x count x rounds) at most, independent of the
// picture's size. Memory: about 1 MiB for the histogram.

#include "pattern/rgb.h"

#include <cstdint>
#include <vector>

namespace pigmenta {

class ColorQuantizer {
public:
    ColorQuantizer();

    // Adds `width` pixels of 3 bytes each in blue, green, red order.
    void addRow(const uint8_t* bgr, int width);

    // At most `count` colours: fewer when the rows fill fewer bins, none when
    // no row was added. When the rows fill no more than `count` bins, each bin
    // gives the mean of its pixels, so a picture of at most `count` colours
    // that differ in their top five bits keeps exactly its colours.
    // Precondition: count >= 1.
    std::vector<Rgb> palette(int count) const;

private:
    struct Bin {
        uint64_t count = 0;
        uint64_t sum[3] = {0, 0, 0}; // red, green, blue
    };
    std::vector<Bin> mBins;
};

} // namespace pigmenta
