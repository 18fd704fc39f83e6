/*
 * Replaces each palette entry with the matching paint from a brand file, and drops entries that
 * have no match. matchPaletteToBrands asks a per-call BrandCache for the entry's brand. findPaint
 * then looks in that brand for the same name and catalogue number. The cache remembers every path
 * it has tried, failed ones included, so no file is parsed twice in one call.
 */
#include "palette/palette_brands.h"

#include "palette/paint_brand.h"
#include "palette/path_util.h"

#include <map>
#include <memory>
#include <optional>

namespace pigmenta {

namespace {

// "C:\Paints\Acrylic.dat" and "/usr/share/x/Acrylic.dat" both give "Acrylic".
std::string baseNameOf(const std::string& path)
{
    // Both separators are searched, so a Windows path saved on another machine still splits here.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Requiring dot > 0 keeps a name like ".dat" whole instead of emptying it.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

class BrandCache {
public:
    explicit BrandCache(const std::string& folder) : mFolder(folder) {}

    // The brand an entry belongs to, or null.
    const CPaintBrand* brandOf(const CFlossColor& entry)
    {
        if (isRegularFile(entry.brandSource))
            if (const CPaintBrand* b = load(entry.brandSource)) return b;
        if (std::optional<std::string> p =
                FindFileNoCase(mFolder, baseNameOf(entry.brandSource) + ".dat"))
            if (const CPaintBrand* b = load(*p)) return b;
        for (const std::string& path : ListBrandFiles(mFolder))
            if (const CPaintBrand* b = load(path); b && b->brandName == entry.brand) return b;
        return nullptr;
    }

private:
    const CPaintBrand* load(const std::string& path)
    {
        // try_emplace stores a null slot first, so a path that fails to load stays null and is not
        // read again.
        auto [it, added] = mBrands.try_emplace(path);
        if (added) {
            try {
                it->second = std::make_unique<CPaintBrand>(CPaintBrand::Load(path));
            } catch (const BrandFileError&) {
                // Left null: an unreadable brand has no paints to match.
            }
        }
        return it->second.get();
    }

    std::string mFolder;
    std::map<std::string, std::unique_ptr<CPaintBrand>> mBrands;
};

const CFlossColor* findPaint(const CPaintBrand& brand, const CFlossColor& entry)
{
    for (const auto& p : brand.paints)
        if (p->name == entry.name && p->catalogNumber == entry.catalogNumber) return p.get();
    return nullptr;
}

} // namespace

PaletteMatch matchPaletteToBrands(std::vector<CFlossColor>& colors, const std::string& brandFolder)
{
    BrandCache brands(brandFolder);
    PaletteMatch result;
    std::vector<CFlossColor> kept;
    kept.reserve(colors.size());
    for (const CFlossColor& entry : colors) {
        const CPaintBrand* brand = brands.brandOf(entry);
        const CFlossColor* paint = brand ? findPaint(*brand, entry) : nullptr;
        if (!paint) {
            ++result.missing;
            continue;
        }
        CFlossColor matched = *paint;
        // The brand's record is copied whole; only the palette index comes from the palette entry.
        matched.paletteIndex = entry.paletteIndex;
        kept.push_back(std::move(matched));
    }
    // Dropped entries were counted in result.missing; the kept ones replace colors in their
    // original order.
    colors = std::move(kept);
    return result;
}

} // namespace pigmenta
