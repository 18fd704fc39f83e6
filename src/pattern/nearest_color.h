#pragma once
// NearestColor: which entry of a palette is nearest to a colour, by squared
// Euclidean distance in RGB; of equally near entries the first one wins.
// Every pixel mapping of the system (Reduce Colors, the pattern's mapping to
// paints) goes through this one rule.
//
// Cost: search() looks at every entry. find() first asks a direct-mapped
// memo of 2^18 colours (2 MiB), which answers most pixels of a photo (a
// 12-megapixel photo holds a few hundred thousand distinct colours). On a
// miss it looks in the colour's cell: the cube is split into 32768 cells of
// 8 x 8 x 8 colours, and each cell keeps the few entries that can be nearest
// to some colour in it (every entry no farther from the cell than the
// smallest worst-case distance of any entry), usually a handful. A
// cell's list is built on its first use (O(palette size)). Only palettes of
// kCellsFrom entries or more use the memo and cells (2.3 MiB in all). They
// make find() non-const: give each thread its own copy.

#include "pattern/rgb.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pigmenta {

class NearestColor {
public:
    // Smaller palettes are cheaper to search whole.
    static constexpr int kCellsFrom = 8;

    // Preconditions: the palette is not empty and has at most 65536 entries.
    explicit NearestColor(std::vector<Rgb> palette);

    int size() const { return int(mPalette.size()); }
    const Rgb& color(int index) const { return mPalette[size_t(index)]; }

    // Position of the nearest entry, through the memo and the cell lists.
    int find(uint8_t red, uint8_t green, uint8_t blue)
    {
        if (mCells.empty()) return search(red, green, blue);
        const uint32_t color = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
        // Fibonacci hashing spreads neighbouring colours over the slots.
        Slot& slot = mMemo[(color * 0x9E3779B1u) >> (32 - kMemoBits)];
        if (slot.color != color) {
            Cell& cell = mCells[size_t(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3))];
            if (cell.count == 0) buildCell(cell, red, green, blue);
            slot.color = color;
            slot.index = nearestOf(&mCandidates[cell.begin], cell.count, red, green, blue);
        }
        return slot.index;
    }
    // The same answer, comparing every entry.
    int search(uint8_t red, uint8_t green, uint8_t blue) const;

private:
    struct Slot {
        uint32_t color = kEmptySlot; // 0xRRGGBB; kEmptySlot matches no colour
        int32_t index = 0;
    };
    static constexpr uint32_t kEmptySlot = 0xffffffffu;
    static constexpr int kMemoBits = 18;

    struct Cell {
        uint32_t begin = 0; // first candidate in mCandidates
        uint32_t count = 0; // 0 until built; a built cell has at least one
    };

    void buildCell(Cell& cell, int red, int green, int blue);
    // Nearest of `count` palette positions, listed in ascending order. Written
    // without branches in the loop: which entry wins is unpredictable.
    int nearestOf(const uint16_t* positions, uint32_t count, int red, int green, int blue) const
    {
        int best = positions[0], bestDist = distance(mPalette[size_t(best)], red, green, blue);
        for (uint32_t i = 1; i < count; ++i) {
            const int d = distance(mPalette[positions[i]], red, green, blue);
            best = d < bestDist ? int(positions[i]) : best;
            bestDist = d < bestDist ? d : bestDist;
        }
        return best;
    }
    static int distance(const Rgb& c, int red, int green, int blue)
    {
        const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
        return dr * dr + dg * dg + db * db;
    }

    std::vector<Rgb> mPalette;
    std::vector<Slot> mMemo;           // empty for small palettes
    std::vector<Cell> mCells;          // empty for small palettes
    std::vector<uint16_t> mCandidates; // the cells' lists, one after another
};

} // namespace pigmenta
