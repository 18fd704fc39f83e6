#pragma once
// CFlossColor: one paint of a brand (name, catalogue number, colour), as held
// in a brand's list and, by value, in a palette.
//
// Two records exist on disk: the entry's own record (brand, brand source,
// name, catalogue number, red, green, blue) and the palette record, which adds
// the palette index after the catalogue number. Palette files and the pattern
// parameters inside project files use the palette block: an int32 count, then
// that many palette records.

#include "palette/archive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pigmenta {

class CFlossColor {
public:
    static constexpr int kSchema = 1;

    std::string brand;       // brand name from the brand file's header line
    std::string brandSource; // full path of the brand file the entry came from
    std::string name;
    int32_t catalogNumber = -1; // -1: the brand file gave none
    int32_t paletteIndex = -1;  // position in its palette; -1 in no palette
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    // Equal when brand, brand source, name (byte-exact), catalogue number and
    // colour agree; the palette index does not take part.
    bool operator==(const CFlossColor& o) const
    {
        return brand == o.brand && brandSource == o.brandSource && name == o.name &&
               catalogNumber == o.catalogNumber && red == o.red && green == o.green &&
               blue == o.blue;
    }

    // "%s, Catalog No - %d, Brand - %s": shown under colour lists.
    std::string shortLabel() const;
    // The colour information text, one field a line.
    std::string detailText() const;
    // Windows colour value: red in the low byte.
    uint32_t colorRef() const { return uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16); }

    // The entry's own record; loading leaves the palette index alone.
    void serialize(ArchiveWriter& ar) const;
    void deserialize(ArchiveReader& ar);

    void writePaletteRecord(ArchiveWriter& ar) const;
    void readPaletteRecord(ArchiveReader& ar);
};

// Smallest possible palette record: three empty strings and 11 bytes of numbers.
inline constexpr uint64_t kMinPaletteRecordBytes = 3 + 4 + 4 + 3;

void writePaletteBlock(ArchiveWriter& ar, const std::vector<CFlossColor>& colors);
// Appends the records to `colors` one by one (so a stream that fails midway
// leaves the records read so far) and returns the stored count. The count is
// checked against the bytes left before anything is read.
int32_t readPaletteBlock(ArchiveReader& ar, std::vector<CFlossColor>& colors);

} // namespace pigmenta
