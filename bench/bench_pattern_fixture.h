#pragma once
// Pattern documents for the benchmarks: index maps shaped like those Prepare
// leaves (32 positions in blobby areas of many sizes with wavy edges, plus
// small islands) and a document holding the three pattern images of one.

#include "doc/tessel20_doc.h"

#include <cstdint>

namespace pigmenta::bench {

struct QuietHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::Yes; }
};

// The index map of a w x h pattern, made once per size.
const WA& indexMapOf(int w, int h);

// A document holding the three pattern images of an index map (a copy that
// shares its pixels until written), with 32 grey paints.
struct RenderFixture {
    MemorySettings settings;
    QuietHost host;
    CTessel20Doc doc{host, settings, DocPaths{PIGMENTA_SOURCE_DIR "/data/brands"}};

    RenderFixture(const WA& index, int method);
};

} // namespace pigmenta::bench
