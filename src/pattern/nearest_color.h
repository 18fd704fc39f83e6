#pragma once
// NearestColor: which entry of a palette is nearest to a colour, by squared
// Euclidean distance in RGB; of equally near entries the first one wins.
// Every pixel mapping of the system (Reduce Colors, the pattern's mapping to
// paints) goes through this one rule.
//
// Cost: search() looks at every entry. find() splits the colour cube into
// 32768 cells of 8 x 8 x 8 colours and keeps, per cell, the few entries
// that can be nearest to some colour of that cell (every entry no farther
// from the cell than the smallest worst-case distance of any entry); a pixel
// then compares only those, typically two to six. A cell's list is built on
// its first use (O(palette size)); memory is 256 KiB plus the lists. Only
// palettes of kCellsFrom entries or more use cells. The lists make find()
// non-const: give each thread its own copy.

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

    // Position of the nearest entry, through the cell lists.
    int find(uint8_t red, uint8_t green, uint8_t blue)
    {
        if (mCells.empty()) return search(red, green, blue);
        Cell& cell = mCells[size_t(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3))];
        if (cell.count == 0) buildCell(cell, red, green, blue);
        return nearestOf(&mCandidates[cell.begin], cell.count, red, green, blue);
    }
    // The same answer, comparing every entry.
    int search(uint8_t red, uint8_t green, uint8_t blue) const;

private:
    struct Cell {
        uint32_t begin = 0; // first candidate in mCandidates
        uint32_t count = 0; // 0 until built; a built cell has at least one
    };

    void buildCell(Cell& cell, int red, int green, int blue);
    // Nearest of `count` palette positions, listed in ascending order.
    int nearestOf(const uint16_t* positions, uint32_t count, int red, int green, int blue) const
    {
        int best = positions[0], bestDist = distance(mPalette[size_t(best)], red, green, blue);
        for (uint32_t i = 1; i < count; ++i) {
            const int d = distance(mPalette[positions[i]], red, green, blue);
            if (d < bestDist) {
                bestDist = d;
                best = positions[i];
            }
        }
        return best;
    }
    static int distance(const Rgb& c, int red, int green, int blue)
    {
        const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
        return dr * dr + dg * dg + db * db;
    }

    std::vector<Rgb> mPalette;
    std::vector<Cell> mCells;          // empty for small palettes
    std::vector<uint16_t> mCandidates; // the cells' lists, one after another
};

} // namespace pigmenta
