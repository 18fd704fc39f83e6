/*
 * Decodes the fixed-size parameter block of legacy project files into a LegacyParamBlock. It works
 * either from a byte span or by pulling exactly kSize bytes from an archive reader, and both paths
 * end in the same size and range checks.
 */
#include "doc/legacy_param_block.h"

#include <string>

namespace pigmenta {

LegacyParamBlock LegacyParamBlock::parse(std::span<const uint8_t> bytes)
{
    // Checking the length first means every fixed-width read below stays inside the span.
    if (bytes.size() != kSize)
        throw ArchiveError(ArchiveError::BadFormat,
                           "legacy parameter block of " + std::to_string(bytes.size()) +
                               " bytes, expected " + std::to_string(kSize));
    ArchiveReader r(bytes);
    LegacyParamBlock b;
    b.colorCount = r.readInt32();
    for (PALETTEENTRY& e : b.colors) {
        e.peRed = r.readUInt8();
        e.peGreen = r.readUInt8();
        e.peBlue = r.readUInt8();
        e.peFlags = r.readUInt8();
    }
    for (int32_t& n : b.catalogNumbers)
        n = r.readInt32();
    b.tesselMethod = r.readInt32();
    b.dotsPerPatternPixel = r.readInt32();

    // Fields are checked only after the whole block is read, so all 256 palette entries are
    // decoded even when colorCount is smaller.
    if (b.colorCount < 0 || b.colorCount > kMaxColors)
        throw ArchiveError(ArchiveError::BadFormat,
                           "legacy parameter block: colour count " + std::to_string(b.colorCount));
    if (b.dotsPerPatternPixel <= 0)
        throw ArchiveError(ArchiveError::BadFormat,
                           "legacy parameter block: dots per pattern pixel " +
                               std::to_string(b.dotsPerPatternPixel));
    return b;
}

LegacyParamBlock LegacyParamBlock::read(ArchiveReader& ar)
{
    // A fixed array, so read() hands parse() exactly kSize bytes and gets the same checks.
    std::array<uint8_t, kSize> bytes;
    ar.readBytes(bytes.data(), bytes.size());
    return parse(bytes);
}

} // namespace pigmenta
