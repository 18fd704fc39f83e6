/*
 * Builds and maintains the pattern parameter record: construction from the settings with a
 * brand-file fallback and the start-up colour grid, copying, comparison, and the palette list with
 * its own growth rule. The constructor depends on its order: readSettings supplies mBrandFile,
 * ensureBrandFile checks it and may replace it, and only then is the colour list rebuilt.
 * appendColor sizes the list through growableArrayCapacity instead of the vector's own growth.
 * reanchorCurrentColor keeps mCurColor and mCurBrandColor pointing at the same paint after the
 * palette is rebuilt, and brandFileFromStoredName turns a project's stored brand name into a path
 * inside the brand folder.
 */
#include "doc/tessel_params.h"

#include "palette/paint_brand.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

namespace pigmenta {

namespace {

// An empty path is rejected before the filesystem is asked, and the error_code overload makes a
// missing or unreadable path return false instead of throwing.
bool isExistingFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

// An empty folder appears as a quoted empty string, so the message never ends in a blank.
BrandNotFoundError::BrandNotFoundError(const std::string& folder)
    : std::runtime_error("no brand file (*.dat) in " + (folder.empty() ? "\"\"" : folder)),
      mFolder(folder)
{
}

// Worked example: capacity 10, count 10, requested 11 gives step clamp(1, 4, 1024) = 4 and a new
// capacity of max(14, 11) = 14; with 80000 elements the step is capped at 1024.
size_t growableArrayCapacity(size_t capacity, size_t count, size_t requested)
{
    if (requested <= capacity) return capacity;
    const size_t step = std::clamp<size_t>(count / 8, 4, 1024);
    return std::max(capacity + step, requested);
}

// Only the last dot is cut, so "a/b.c.dat" gives "b.c"; a name with no dot is returned whole.
std::string brandBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

CTesselParams::CTesselParams(const Settings& settings, std::string brandFolder)
    : mBrandFolder(std::move(brandFolder))
{
    readSettings(settings);
    ensureBrandFile();
    makeStartupGrid();
}

void CTesselParams::ensureBrandFile()
{
    if (isExistingFile(mBrandFile)) return;
    // The first listed brand file is taken; the error is thrown only when the folder yields none.
    const std::vector<std::string> brands = ListBrandFiles(mBrandFolder);
    if (brands.empty()) throw BrandNotFoundError(mBrandFolder);
    mBrandFile = brands.front();
}

void CTesselParams::makeStartupGrid()
{
    // 3 reds × 4 greens × 3 blues give the 36 colours that the assert checks against
    // kStartupGridSize.
    static constexpr uint8_t kRed[] = {0, 85, 170};
    static constexpr uint8_t kGreen[] = {0, 63, 127, 191};
    static constexpr uint8_t kBlue[] = {0, 85, 170};
    clearColors();
    for (uint8_t r : kRed)
        for (uint8_t g : kGreen)
            for (uint8_t b : kBlue) {
                CFlossColor c;
                // The count before appending is the new entry's position, so the grid gets palette
                // indices 0 to 35 in loop order.
                c.paletteIndex = colorCount();
                c.red = r;
                c.green = g;
                c.blue = b;
                appendColor(c);
            }
    assert(colorCount() == kStartupGridSize);
}

void CTesselParams::copyFrom(const CTesselParams& other)
{
    // Returning early on self-copy skips pointless copying of the colour list and strings.
    if (&other == this) return;
    mNeededNumColors = other.mNeededNumColors;
    mPaletteFixed = other.mPaletteFixed;
    mColors = other.mColors;
    mBorderColor = other.mBorderColor;
    mTesselMethod = other.mTesselMethod;
    mSecondColor = other.mSecondColor;
    mCurColor = other.mCurColor;
    mCurBrandColor = other.mCurBrandColor;
    mBrandFile = other.mBrandFile;
}

bool CTesselParams::operator==(const CTesselParams& o) const
{
    return mColors == o.mColors && mNeededNumColors == o.mNeededNumColors &&
           mTesselMethod == o.mTesselMethod && mBorderColor == o.mBorderColor &&
           mSecondColor == o.mSecondColor && mCurColor == o.mCurColor &&
           mCurBrandColor == o.mCurBrandColor && mBrandFile == o.mBrandFile &&
           mPenWidth == o.mPenWidth && mPenShape == o.mPenShape;
}

void CTesselParams::clearColors()
{
    // Emptying frees the room, as the growable array does.
    std::vector<CFlossColor>().swap(mColors);
}

void CTesselParams::appendColor(const CFlossColor& color)
{
    // Growth follows the step rule: going from 36 to 37 colours with capacity 36 reserves 40, not
    // the vector's usual doubling.
    mColors.reserve(growableArrayCapacity(mColors.capacity(), mColors.size(), mColors.size() + 1));
    mColors.push_back(color);
}

void CTesselParams::removeColorAt(int pos)
{
    assert(pos >= 0 && pos < colorCount());
    // Out-of-range positions leave the list unchanged when asserts are compiled out.
    if (pos < 0 || pos >= colorCount()) return;
    mColors.erase(mColors.begin() + pos);
}

bool CTesselParams::containsColor(const CFlossColor& color) const
{
    return std::find(mColors.begin(), mColors.end(), color) != mColors.end();
}

std::vector<PALETTEENTRY> CTesselParams::paletteEntries() const
{
    std::vector<PALETTEENTRY> entries;
    entries.reserve(mColors.size());
    for (const CFlossColor& c : mColors)
        entries.push_back({c.red, c.green, c.blue, 0});
    return entries;
}

void CTesselParams::reanchorCurrentColor(std::span<const int> identities)
{
    assert(identities.size() == mColors.size());
    const int count = int(identities.size());
    // With no colours there is no identity to read, so the brand colour is left as it was.
    if (count == 0) {
        // Nothing to anchor to; the next palette re-anchors again.
        mCurColor = 0;
        return;
    }
    // With no current paint, an out-of-range position falls back to 0 and that position's paint
    // becomes current; e.g. mCurColor 5 with 3 colours gives 0 and identities[0].
    if (mCurBrandColor == -1) {
        if (mCurColor < 0 || mCurColor >= count) mCurColor = 0;
        mCurBrandColor = identities[mCurColor];
        return;
    }
    // The first position holding the paint wins if a brand paint appears twice.
    const auto it = std::find(identities.begin(), identities.end(), mCurBrandColor);
    if (it != identities.end()) {
        mCurColor = int(it - identities.begin());
    } else {
        // The paint left the palette: position 0 and its paint become current together.
        mCurColor = 0;
        mCurBrandColor = identities[0];
    }
}

std::string CTesselParams::brandFileFromStoredName(const std::string& storedName) const
{
    // The name is a bare file title; any folder in it (a hand-made or hostile
    // project) is dropped so that the brand stays inside the brand folder.
    const size_t slash = storedName.find_last_of("/\\");
    const std::string fileName =
        (slash == std::string::npos ? storedName : storedName.substr(slash + 1)) + ".DAT";
    // When no file matches, the constructed path is returned even though it does not exist, so the
    // failure surfaces when the brand is loaded.
    if (std::optional<std::string> found = FindFileNoCase(mBrandFolder, fileName)) return *found;
    return (std::filesystem::path(mBrandFolder) / fileName).string();
}

} // namespace pigmenta
