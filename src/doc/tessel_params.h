#pragma once
// CTesselParams: everything that decides how a pattern is made and drawn and
// which paint the user paints with: the palette (chosen colours) and the brand
// file it comes from, the pattern method, the border colour, the current
// colour and the pen. The document owns one; dialogs and undo snapshots work
// on copies.
//
// Three kinds of copy, on purpose:
// - the copy constructor copies every field (a dialog's or a snapshot's copy
//   starts as an exact twin without touching the disk or the settings);
// - copyFrom() is the record's own "copy from another record": it leaves the
//   dots per pattern pixel, the pen width and the pen shape alone, so taking
//   back a dialog's or a snapshot's copy never changes the pen;
// - copy assignment is deleted so that `a = b` cannot silently pick one of the
//   two. Move assignment replaces everything.
//
// Serial form (project files), little-endian:
//   int32 colour count (read back and ignored), int32 needed number of colours,
//   palette block (int32 count, palette records), int32 pattern method,
//   int32 border colour, string brand base name (no folder, no extension),
//   uint8 red, green, blue of the second colour, int32 current colour,
//   int32 current brand colour.
// The palette fixed flag, dots per pattern pixel, pen width and pen shape are
// not stored.

#include "doc/legacy_param_block.h"
#include "doc/settings.h"
#include "palette/archive.h"
#include "palette/floss_color.h"
#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pigmenta {

// The brand folder holds no "*.dat" file, so no record can be made: there is
// no brand to take paints from.
class BrandNotFoundError : public std::runtime_error {
public:
    explicit BrandNotFoundError(const std::string& folder);
    const std::string& folder() const { return mFolder; }

private:
    std::string mFolder;
};

// Capacity of a growable array that must hold `requested` elements and now
// holds `count` in room for `capacity`: unchanged while it fits; otherwise the
// step is count / 8 kept within 4 ... 1024, and the new capacity is the larger
// of capacity + step and requested.
size_t growableArrayCapacity(size_t capacity, size_t count, size_t requested);

// A colour kept in the record, the settings and the project file.
struct SecondColor {
    uint8_t red = 255;
    uint8_t green = 232;
    uint8_t blue = 196;
    friend bool operator==(const SecondColor&, const SecondColor&) = default;
};

class CTesselParams {
public:
    static constexpr int kSchema = 1;
    static constexpr const char* kSection = "SETTINGS";
    static constexpr int kStartupGridSize = 36;

    // Defaults, then `settings`, then the brand file check: an empty or
    // missing brand file is replaced by the first "*.dat" of `brandFolder` in
    // file-name order (BrandNotFoundError when there is none). The chosen
    // colours become the 36-colour start-up grid with the palette fixed flag
    // clear. `brandFolder` is where brand files live (the program's folder);
    // a brand named in a project file is looked for there, too.
    CTesselParams(const Settings& settings, std::string brandFolder);

    CTesselParams(const CTesselParams&) = default;
    CTesselParams(CTesselParams&&) noexcept = default;
    CTesselParams& operator=(const CTesselParams&) = delete;
    CTesselParams& operator=(CTesselParams&&) noexcept = default;

    // Takes over every field except the dots per pattern pixel, the pen width
    // and the pen shape (and the brand folder, which belongs to this program).
    void copyFrom(const CTesselParams& other);

    // Compares the colours (count, then each by CFlossColor equality), the
    // needed number of colours, pattern method, border colour, second colour,
    // current colour, current brand colour, brand file (case-sensitive), pen
    // width and pen shape. The palette fixed flag and the dots per pattern
    // pixel do not take part.
    bool operator==(const CTesselParams& other) const;

    // Section "SETTINGS". Reading order and defaults: TESSELMETHOD 5,
    // BORDERCOLOR 0x808080, UGR 255, UGG 232, UGB 196, CURCOLOR 0, PENWIDTH 1,
    // PENSHAPE 1, CURBRANDCOLOR -1, BRAND "", NEEDEDNUMCOLORS 32. Writing
    // order: TESSELMETHOD, BORDERCOLOR, UGR, UGG, UGB, CURCOLOR, CURBRANDCOLOR,
    // PENWIDTH, PENSHAPE, BRAND, NEEDEDNUMCOLORS.
    void readSettings(const Settings& settings);
    void writeSettings(Settings& settings) const;

    void serialize(ArchiveWriter& ar) const;
    // All or nothing: on ArchiveError the record is left as it was. A stored
    // palette of 0 colours leaves the palette fixed flag as it was; any other
    // count sets it.
    void deserialize(ArchiveReader& ar);

    // Legacy projects: takes the pattern method and dots per pattern pixel of
    // the block, points the brand file at `storedBrandName` in the brand
    // folder, and rebuilds the chosen colours (legacyChosenColors).
    void applyLegacyBlock(const LegacyParamBlock& block, const std::string& storedBrandName);
    // Chosen colours from the block's colours: position as index, the brand
    // file's brand name and path as brand strings, and, for a catalogue number
    // found in the brand, that paint's name and number. Loads the brand file
    // (BrandFileError when it cannot be read); leaves the fixed flag alone.
    void legacyChosenColors(const LegacyParamBlock& block);

    // Palette files: true on success, false on any file or format error (the
    // colours may then hold what was read before the error).
    bool SavePalette(const std::string& path) const;
    bool LoadPalette(const std::string& path);

    // --- palette list ---
    const std::vector<CFlossColor>& colors() const { return mColors; }
    int colorCount() const { return int(mColors.size()); }
    void clearColors();
    // Appends a copy; the caller sets its palette index (normally the old count).
    void appendColor(const CFlossColor& color);
    // Removes the entry at `pos` and closes the gap; the entries behind keep
    // their stored palette index. Precondition: 0 <= pos < colorCount().
    void removeColorAt(int pos);
    bool containsColor(const CFlossColor& color) const;
    // One entry per colour in list order: red, green, blue, flags 0.
    std::vector<PALETTEENTRY> paletteEntries() const;

    // After the chosen colours were rebuilt: `identities` holds, per palette
    // position, the brand position of its paint. Keeps the current colour on
    // the same paint when the palette still has it; otherwise falls back to
    // position 0 (or keeps an in-range current colour when no paint was
    // current) and makes the current brand colour follow.
    void reanchorCurrentColor(std::span<const int> identities);

    // Palette builders (tessel_params_colors.cpp). Both replace the chosen
    // colours with paints of the brand file, clear the palette fixed flag and
    // set it again for the first paint taken, re-anchor the current colour,
    // and return the flag. They throw BrandFileError, leaving the record as it
    // was, when the brand file cannot be read.
    // From the picture's dominant colours, corrected at `percent` (the colour
    // correction setting); throws TooFewColorsError when `wanted` < 2.
    // With `oklab` each dominant colour takes the paint that looks closest
    // (OKLab) instead of the nearest by RGB.
    bool ChooseColorsForPicture(int wanted, const WA& picture, int percent, bool oklab = false);
    // From the brand alone: all its paints when it has no more than `wanted`,
    // otherwise one paint from each of `wanted` equal hue bands.
    bool ChooseColorsForBrand(int wanted);

    // --- fields ---
    bool paletteFixed() const { return mPaletteFixed; }
    void setPaletteFixed(bool fixed) { mPaletteFixed = fixed; }
    // Back to the start-up grid, not fixed: the next Prepare chooses paints anew.
    void releasePalette()
    {
        makeStartupGrid();
        mPaletteFixed = false;
    }
    // Windows colour value (red in the low byte) of borders and digits.
    int32_t borderColor() const { return mBorderColor; }
    void setBorderColor(int32_t c) { mBorderColor = c; }
    int32_t dotsPerPatternPixel() const { return mDotsPerPatternPixel; }
    void setDotsPerPatternPixel(int32_t d) { mDotsPerPatternPixel = d; }
    int32_t neededNumColors() const { return mNeededNumColors; }
    void setNeededNumColors(int32_t n) { mNeededNumColors = n; }
    int32_t tesselMethod() const { return mTesselMethod; }
    void setTesselMethod(int32_t m) { mTesselMethod = m; }
    const std::string& brandFile() const { return mBrandFile; }
    void setBrandFile(std::string path) { mBrandFile = std::move(path); }
    SecondColor secondColor() const { return mSecondColor; }
    void setSecondColor(SecondColor c) { mSecondColor = c; }
    int32_t curColor() const { return mCurColor; }
    void setCurColor(int32_t c) { mCurColor = c; }
    int32_t curBrandColor() const { return mCurBrandColor; }
    void setCurBrandColor(int32_t c) { mCurBrandColor = c; }
    int32_t penWidth() const { return mPenWidth; }
    void setPenWidth(int32_t w) { mPenWidth = w; }
    int32_t penShape() const { return mPenShape; }
    void setPenShape(int32_t s) { mPenShape = s; }

    const std::string& brandFolder() const { return mBrandFolder; }
    // The brand file a project names by `storedName`: the file of that name
    // plus ".DAT" in the brand folder, matched without regard to case; when no
    // such file exists, that path all the same.
    std::string brandFileFromStoredName(const std::string& storedName) const;

private:
    void makeStartupGrid();
    void ensureBrandFile();

    bool mPaletteFixed = false; // the colours are a usable palette, not the start-up grid
    int32_t mBorderColor = 0x808080;
    int32_t mDotsPerPatternPixel = 4; // printable grid cells per pattern pixel
    int32_t mNeededNumColors = 32;
    std::vector<CFlossColor> mColors; // each entry's paletteIndex: its position when placed
    int32_t mTesselMethod = 5;
    std::string mBrandFile; // full path of a "*.dat" brand file
    SecondColor mSecondColor;
    int32_t mCurColor = 0;       // position in mColors the tools paint with
    int32_t mCurBrandColor = -1; // brand position of the current paint, -1 none
    int32_t mPenWidth = 1;       // index 0 ... 9
    int32_t mPenShape = 1;       // 1 round, 0 square

    std::string mBrandFolder;
};

// Replaces the chosen colours of `params` by the paints of its brand nearest
// to `colors` (the rules of nearestBrandPaints, pattern/choose_colors.h).
// Sets the palette fixed flag when any paint was chosen and re-anchors the
// current colour. Returns the fixed flag. Throws BrandFileError, leaving
// `params` unchanged, when the brand cannot be read.
bool MatchToBrand(CTesselParams& params, std::vector<Rgb> colors, bool oklab = false);

// The brand's name as a project stores it: `path` without folder ('/' or '\\')
// and without extension. "C:\\Paints\\Acrylic.dat" gives "Acrylic".
std::string brandBaseName(const std::string& path);

} // namespace pigmenta
