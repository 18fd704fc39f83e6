/*
 * Finds a paint's 1-based place in its brand file by matching name and colour against a cache of
 * parsed brand files keyed by path. Each entry keeps the size and modification time it was filled
 * from; a call stats the file, reparses only when that stamp differs, then scans the cached paints
 * in file order. One mutex guards the whole cache.
 */
#include "palette/brand_position.h"

#include "palette/paint_brand.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pigmenta {

namespace {

struct ParsedBrand {
    // The -1 start value matches no real file size, so a newly made map entry fails sameStamp and
    // is parsed on first use.
    off_t size = -1;
    struct timespec modified {};
    std::vector<CFlossColor> paints; // in file order
};

bool sameStamp(const ParsedBrand& b, const struct stat& st)
{
    return b.size == st.st_size && b.modified.tv_sec == st.st_mtim.tv_sec &&
           b.modified.tv_nsec == st.st_mtim.tv_nsec;
}

} // namespace

int brandFilePosition(const CFlossColor& paint)
{
    static std::mutex mutex;
    static std::map<std::string, ParsedBrand> brands;

    struct stat st {};
    if (paint.brandSource.empty() || ::stat(paint.brandSource.c_str(), &st) != 0) return 0;
    std::lock_guard lock(mutex);
    ParsedBrand& brand = brands[paint.brandSource];
    if (!sameStamp(brand, st)) {
        brand = ParsedBrand{st.st_size, st.st_mtim, {}};
        try {
            for (const auto& p : CPaintBrand::Load(paint.brandSource).paints)
                brand.paints.push_back(*p);
        } catch (const BrandFileError&) {
            // Unreadable now: no positions until the file changes again.
        }
    }
    for (size_t i = 0; i < brand.paints.size(); ++i) {
        const CFlossColor& p = brand.paints[i];
        // The catalogue number takes no part in the match.
        if (p.name == paint.name && p.red == paint.red && p.green == paint.green && p.blue == paint.blue)
            return int(i) + 1;
    }
    return 0;
}

} // namespace pigmenta
