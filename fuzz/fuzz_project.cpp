// Feeds arbitrary bytes to the project reader, both layouts. Besides not
// crashing or allocating beyond what the bytes can describe, a project that
// reads without error must hold its invariants (the pattern-size images all
// present with one size, or all absent; stage 0 without a converted picture)
// and must survive a save and a second read byte for byte.

#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace pigmenta;

namespace {

struct NoHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

void check(bool ok)
{
    if (!ok) std::abort();
}

bool sameSize(const WA& a, const WA& b) { return a.width() == b.width() && a.height() == b.height(); }

void checkInvariants(const CTessel20Doc& doc)
{
    const bool converted = doc.hasConverted();
    check(doc.indexMap().isNull() != converted);
    check(doc.paintingPattern().isNull() != converted);
    if (converted) {
        check(sameSize(doc.convertedPicture(), doc.indexMap()));
        check(sameSize(doc.convertedPicture(), doc.paintingPattern()));
    }
    check(doc.stage() >= 0 && doc.stage() <= 2);
    check(converted || doc.stage() == 0);
    // Every position in the index map names one of the chosen colours.
    for (int y = 0; y < doc.indexMap().height(); ++y)
        for (int x = 0; x < doc.indexMap().width(); ++x)
            check(doc.indexMap().row(y)[x] < doc.params().colorCount());
}

std::vector<uint8_t> saved(const CTessel20Doc& doc)
{
    ArchiveWriter w;
    doc.Serialize(w);
    return w.bytes();
}

CTessel20Doc& document()
{
    static NoHost host;
    static MemorySettings settings;
    static CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTessel20Doc& doc = document();
    ArchiveReader r(std::span<const uint8_t>(data, size));
    bool read = false;
    try {
        doc.Deserialize(r);
        read = true;
    } catch (const ArchiveError&) {
    } catch (const BrandFileError&) {
    }
    if (read) {
        checkInvariants(doc);
        // What was read writes out in the current layout, and reading that
        // back changes nothing.
        const std::vector<uint8_t> first = saved(doc);
        ArchiveReader again(first);
        doc.Deserialize(again);
        check(again.remaining() == 0);
        checkInvariants(doc);
        check(saved(doc) == first);
    }
    doc.DeleteContents();
    return 0;
}
