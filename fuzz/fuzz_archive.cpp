// Feeds arbitrary bytes to the archive readers that palette and project files
// go through: the palette block, framework strings and the entry's own record.
// Besides not crashing, whatever reads without error must survive a write and
// a second read unchanged.

#include "palette/archive.h"
#include "palette/floss_color.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace pigmenta;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void samePaletteEntries(const std::vector<CFlossColor>& a, const std::vector<CFlossColor>& b)
{
    check(a.size() == b.size());
    for (size_t i = 0; i < a.size(); ++i) check(a[i] == b[i] && a[i].paletteIndex == b[i].paletteIndex);
}

void fuzzPaletteBlock(std::span<const uint8_t> data)
{
    ArchiveReader r(data);
    std::vector<CFlossColor> colors;
    try {
        check(size_t(readPaletteBlock(r, colors)) == colors.size());
    } catch (const ArchiveError&) {
        return;
    }
    check(r.position() <= data.size());
    ArchiveWriter w;
    writePaletteBlock(w, colors);
    ArchiveReader again(w.bytes());
    std::vector<CFlossColor> back;
    readPaletteBlock(again, back);
    check(again.remaining() == 0);
    samePaletteEntries(colors, back);
}

void fuzzStrings(std::span<const uint8_t> data)
{
    ArchiveReader r(data);
    try {
        while (r.remaining() > 0) {
            const uint64_t start = r.position();
            const std::string s = r.readString();
            // The canonical form is never longer than what was read.
            check(frameworkStringSize(s.size()) <= r.position() - start);
            ArchiveWriter w;
            w.writeString(s);
            check(w.bytes().size() == frameworkStringSize(s.size()));
            ArchiveReader again(w.bytes());
            check(again.readString() == s && again.remaining() == 0);
        }
    } catch (const ArchiveError&) {
    }
}

void fuzzOwnRecord(std::span<const uint8_t> data)
{
    ArchiveReader r(data);
    CFlossColor c;
    c.paletteIndex = 5;
    try {
        c.deserialize(r);
    } catch (const ArchiveError&) {
        return;
    }
    check(c.paletteIndex == 5);
    ArchiveWriter w;
    c.serialize(w);
    ArchiveReader again(w.bytes());
    CFlossColor back;
    back.deserialize(again);
    check(back == c && again.remaining() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    fuzzPaletteBlock(bytes);
    fuzzStrings(bytes);
    fuzzOwnRecord(bytes);
    return 0;
}
