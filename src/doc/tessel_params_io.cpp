// CTesselParams in and out: settings, the serial form of project files, the
// legacy parameter block and palette files.

#include "doc/tessel_params.h"

#include "palette/paint_brand.h"
#include "palette/palette_file.h"

#include <algorithm>

namespace pigmenta {

// Each key read here is written by writeSettings under the same section, so a write followed by a
// read restores the record; the three second-colour channels are cast to uint8_t, so a stored
// value above 255 keeps only its low byte.
void CTesselParams::readSettings(const Settings& s)
{
    mTesselMethod = s.getInt(kSection, "TESSELMETHOD", 5);
    mBorderColor = s.getInt(kSection, "BORDERCOLOR", 0x808080);
    mSecondColor.red = uint8_t(s.getInt(kSection, "UGR", 255));
    mSecondColor.green = uint8_t(s.getInt(kSection, "UGG", 232));
    mSecondColor.blue = uint8_t(s.getInt(kSection, "UGB", 196));
    mCurColor = s.getInt(kSection, "CURCOLOR", 0);
    mPenWidth = s.getInt(kSection, "PENWIDTH", 1);
    mPenShape = s.getInt(kSection, "PENSHAPE", 1);
    mCurBrandColor = s.getInt(kSection, "CURBRANDCOLOR", -1);
    mBrandFile = s.getString(kSection, "BRAND", "");
    mNeededNumColors = s.getInt(kSection, "NEEDEDNUMCOLORS", 32);
}

void CTesselParams::writeSettings(Settings& s) const
{
    s.setInt(kSection, "TESSELMETHOD", mTesselMethod);
    s.setInt(kSection, "BORDERCOLOR", mBorderColor);
    s.setInt(kSection, "UGR", mSecondColor.red);
    s.setInt(kSection, "UGG", mSecondColor.green);
    s.setInt(kSection, "UGB", mSecondColor.blue);
    s.setInt(kSection, "CURCOLOR", mCurColor);
    s.setInt(kSection, "CURBRANDCOLOR", mCurBrandColor);
    s.setInt(kSection, "PENWIDTH", mPenWidth);
    s.setInt(kSection, "PENSHAPE", mPenShape);
    s.setString(kSection, "BRAND", mBrandFile);
    s.setInt(kSection, "NEEDEDNUMCOLORS", mNeededNumColors);
}

// Field order here is the project file format: deserialize reads the same sequence back, so a
// field added, removed or moved must change in both places together. Only the brand file's base
// name is stored, and brandFileFromStoredName turns it back into a file on reading.
void CTesselParams::serialize(ArchiveWriter& ar) const
{
    ar.writeInt32(colorCount());
    ar.writeInt32(mNeededNumColors);
    writePaletteBlock(ar, mColors);
    ar.writeInt32(mTesselMethod);
    ar.writeInt32(mBorderColor);
    ar.writeString(brandBaseName(mBrandFile));
    ar.writeUInt8(mSecondColor.red);
    ar.writeUInt8(mSecondColor.green);
    ar.writeUInt8(mSecondColor.blue);
    ar.writeInt32(mCurColor);
    ar.writeInt32(mCurBrandColor);
}

void CTesselParams::deserialize(ArchiveReader& ar)
{
    // Read into a twin and take it over at the end, so that a file cut short
    // cannot leave the document's record half replaced (the record outlives a
    // failed open).
    CTesselParams in(*this);
    ar.readInt32(); // the first colour count says nothing the palette block does not
    in.mNeededNumColors = ar.readInt32();
    in.clearColors();
    // A nonzero result from readPaletteBlock marks the palette fixed; on zero the twin keeps the
    // fixed flag it copied from *this, with its colours left cleared.
    if (readPaletteBlock(ar, in.mColors) != 0) in.mPaletteFixed = true;
    in.mTesselMethod = ar.readInt32();
    in.mBorderColor = ar.readInt32();
    in.mBrandFile = brandFileFromStoredName(ar.readString());
    in.mSecondColor.red = ar.readUInt8();
    in.mSecondColor.green = ar.readUInt8();
    in.mSecondColor.blue = ar.readUInt8();
    in.mCurColor = ar.readInt32();
    in.mCurBrandColor = ar.readInt32();
    *this = std::move(in);
}

// Only the method, dots per pattern pixel and brand come from the block; every other setting keeps
// its value. mBrandFile must be set before legacyChosenColors, which loads the brand from it.
void CTesselParams::applyLegacyBlock(const LegacyParamBlock& block,
                                     const std::string& storedBrandName)
{
    mTesselMethod = block.tesselMethod;
    mDotsPerPatternPixel = block.dotsPerPatternPixel;
    mBrandFile = brandFileFromStoredName(storedBrandName);
    legacyChosenColors(block);
}

// Rebuilds the chosen colours from the block's RGB entries, stamping each with the loaded brand's
// name and source and its list position as palette index.
void CTesselParams::legacyChosenColors(const LegacyParamBlock& block)
{
    const CPaintBrand brand = CPaintBrand::Load(mBrandFile);
    // parse() keeps the count within the table; a block built by hand may not.
    const int count = std::clamp<int>(block.colorCount, 0, LegacyParamBlock::kMaxColors);
    clearColors();
    // With the clamp, a negative count gives no colours and a count above kMaxColors stops at
    // kMaxColors, so block.colors[i] stays within the table.
    for (int i = 0; i < count; ++i) {
        CFlossColor c;
        c.brand = brand.brandName;
        c.brandSource = brand.filePath;
        c.paletteIndex = i;
        c.red = block.colors[i].peRed;
        c.green = block.colors[i].peGreen;
        c.blue = block.colors[i].peBlue;
        const int32_t catalog = block.catalogNumberOf(i);
        // A catalog number of -1 skips the brand lookup; that case and a negative position from
        // the lookup both leave the colour with its RGB but no name or catalog number.
        const int pos = catalog == -1 ? -1 : brand.FindByCatalogNumber(catalog);
        if (pos >= 0) {
            c.name = brand.paints[pos]->name;
            c.catalogNumber = brand.paints[pos]->catalogNumber;
        }
        appendColor(c);
    }
}

bool CTesselParams::SavePalette(const std::string& path) const
{
    return savePaletteFile(path, mColors);
}

// loadPaletteFile is handed mColors and mPaletteFixed themselves, not a twin as in deserialize.
bool CTesselParams::LoadPalette(const std::string& path)
{
    return loadPaletteFile(path, mColors, mPaletteFixed);
}

} // namespace pigmenta
