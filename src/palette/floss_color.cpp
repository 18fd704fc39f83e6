/*
 * Text and binary forms of a paint entry. The text forms join fields into labels. The binary pairs
 * write and read fields in one fixed order, and each reader must mirror its writer exactly, since
 * the archive stores no field names. The palette block puts a count before the palette records.
 */
#include "palette/floss_color.h"

#include <cstdio>

namespace pigmenta {

std::string CFlossColor::shortLabel() const
{
    return name + ", Catalog No - " + std::to_string(catalogNumber) + ", Brand - " + brand;
}

std::string CFlossColor::detailText() const
{
    return "Name: " + name + "\nCatalog No: " + std::to_string(catalogNumber) +
           "\nBrand: " + brand + "\nRed: " + std::to_string(red) +
           ", Green: " + std::to_string(green) + ", Blue: " + std::to_string(blue);
}

void CFlossColor::serialize(ArchiveWriter& ar) const
{
    ar.writeString(brand);
    ar.writeString(brandSource);
    ar.writeString(name);
    ar.writeInt32(catalogNumber);
    ar.writeUInt8(red);
    ar.writeUInt8(green);
    ar.writeUInt8(blue);
}

void CFlossColor::deserialize(ArchiveReader& ar)
{
    brand = ar.readString();
    brandSource = ar.readString();
    name = ar.readString();
    catalogNumber = ar.readInt32();
    red = ar.readUInt8();
    green = ar.readUInt8();
    blue = ar.readUInt8();
}

void CFlossColor::writePaletteRecord(ArchiveWriter& ar) const
{
    ar.writeString(brand);
    ar.writeString(brandSource);
    ar.writeString(name);
    ar.writeInt32(catalogNumber);
    // The palette index sits between catalogue number and red only in the palette record;
    // readPaletteRecord reads it at the same place.
    ar.writeInt32(paletteIndex);
    ar.writeUInt8(red);
    ar.writeUInt8(green);
    ar.writeUInt8(blue);
}

void CFlossColor::readPaletteRecord(ArchiveReader& ar)
{
    brand = ar.readString();
    brandSource = ar.readString();
    name = ar.readString();
    catalogNumber = ar.readInt32();
    paletteIndex = ar.readInt32();
    red = ar.readUInt8();
    green = ar.readUInt8();
    blue = ar.readUInt8();
}

void writePaletteBlock(ArchiveWriter& ar, const std::vector<CFlossColor>& colors)
{
    ar.writeInt32(int32_t(colors.size()));
    for (const CFlossColor& c : colors) c.writePaletteRecord(ar);
}

int32_t readPaletteBlock(ArchiveReader& ar, std::vector<CFlossColor>& colors)
{
    // With a minimum record of 14 bytes, a count of 1000 needs at least 14000 bytes left in the
    // stream.
    const int32_t n = ar.readCount(kMinPaletteRecordBytes);
    // Records are appended, so entries already in `colors` stay in front of the new ones.
    for (int32_t i = 0; i < n; ++i) {
        CFlossColor c;
        c.readPaletteRecord(ar);
        colors.push_back(std::move(c));
    }
    return n;
}

} // namespace pigmenta
