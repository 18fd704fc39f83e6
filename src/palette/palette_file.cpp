/*
 * Saves and loads a palette file by wrapping the palette block in an archive, turning any
 * ArchiveError into false.
 */
#include "palette/palette_file.h"

#include "palette/archive.h"
#include "palette/atomic_file.h"

namespace pigmenta {

bool savePaletteFile(const std::string& path, const std::vector<CFlossColor>& colors)
{
    try {
        AtomicFile file(path);
        {
            ArchiveWriter ar(file.tempPath());
            writePaletteBlock(ar, colors);
            ar.close();
        }
        file.commit();
        return true;
    } catch (const ArchiveError&) {
        return false;
    }
}

bool loadPaletteFile(const std::string& path, std::vector<CFlossColor>& colors, bool& paletteFixed)
{
    try {
        ArchiveReader ar(path);
        // Cleared only after the reader has opened the file.
        colors.clear();
        if (readPaletteBlock(ar, colors) > 0) paletteFixed = true;
        return true;
    } catch (const ArchiveError&) {
        return false;
    }
}

} // namespace pigmenta
