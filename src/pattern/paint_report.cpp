/*
 * Counts, per palette position, the pixels, the areas and the smallest area size found by
 * labelAreas on the index map. When a true-colour picture of the same size is also given, it then
 * sums, per position, the CIEDE2000 and CIE76 differences between each picture pixel and the paint
 * at that pixel. Those sums become means over the position's pixels.
 */
#include "pattern/paint_report.h"

#include "pattern/paintable_areas.h"
#include "pattern/perceptual_color.h"

#include <algorithm>
#include <unordered_map>

namespace pigmenta {

std::vector<PaintUse> paintReport(const WA& indexMap, const WA& picture,
                                  const std::vector<Rgb>& paints)
{
    // There is at least one entry even with no paints, and the list grows below for positions
    // beyond the paints.
    std::vector<PaintUse> uses(std::max<size_t>(paints.size(), 1));
    if (indexMap.isNull()) return uses;
    const AreaMap areas = labelAreas(indexMap);
    for (int a = 0; a < areas.count(); ++a) {
        const size_t p = areas.position[size_t(a)];
        if (p >= uses.size()) uses.resize(p + 1);
        const int64_t size = areas.pixels[size_t(a)];
        uses[p].pixels += size;
        // The first area of a position sets smallestArea outright, because the zero default would
        // otherwise always win the minimum.
        uses[p].smallestArea = uses[p].areas == 0 ? size : std::min(uses[p].smallestArea, size);
        uses[p].areas += 1;
    }
    const bool compare = !picture.isNull() && picture.type() == WA_TRUECOLOR &&
                         picture.width() == indexMap.width() &&
                         picture.height() == indexMap.height();
    // Without a matching picture only the counts are returned, and every mean and maximum stays 0.
    if (!compare) return uses;
    std::vector<Lab> paintLab;
    for (const Rgb& c : paints)
        paintLab.push_back(toCieLab(c));
    std::vector<double> sum(uses.size(), 0.0), sum76(uses.size(), 0.0);
    struct Difference {
        double e2000, e76;
    };
    std::unordered_map<uint32_t, Difference> memo; // (rgb << 8 | position) -> ΔE
    for (int y = 0; y < indexMap.height(); ++y) {
        const uint8_t* idx = indexMap.row(y);
        const uint8_t* bgr = picture.row(y);
        for (int x = 0; x < indexMap.width(); ++x) {
            const size_t p = idx[x];
            // Positions with no paint keep their pixel count, but their differences stay 0.
            if (p >= paintLab.size()) continue;
            // Picture rows hold 3 bytes per pixel in blue, green, red order.
            const Rgb c{bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]};
            // The colour fills the top 24 bits and the position the low 8, so colour (1, 2, 3)
            // under position 5 gives the key 0x01020305.
            const uint32_t key = (uint32_t(c.red) << 24) | (uint32_t(c.green) << 16) |
                                 (uint32_t(c.blue) << 8) | uint32_t(p);
            auto it = memo.find(key);
            if (it == memo.end()) {
                const Lab lab = toCieLab(c);
                it = memo.emplace(key, Difference{deltaE2000(lab, paintLab[p]), deltaE76(lab, paintLab[p])})
                         .first;
            }
            sum[p] += it->second.e2000;
            sum76[p] += it->second.e76;
            uses[p].maxDeltaE = std::max(uses[p].maxDeltaE, it->second.e2000);
        }
    }
    for (size_t p = 0; p < uses.size(); ++p)
        if (uses[p].pixels > 0) {
            // Both the sums and the pixel counts come from the same index map, so each position's
            // mean is taken over exactly the pixels it covers.
            uses[p].meanDeltaE = sum[p] / double(uses[p].pixels);
            uses[p].meanDeltaE76 = sum76[p] / double(uses[p].pixels);
        }
    return uses;
}

} // namespace pigmenta
