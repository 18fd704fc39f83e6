#pragma once
// The real photograph the benchmarks run on: a 4000 x 3000 (12-megapixel)
// crop of the JPEG that bench/fetch-photos.sh puts under build/bench-data/
// (or the file PIGMENTA_BENCH_PHOTO names). Decoded once, through Qt: the
// core has no image reader.

#include "pattern/imaging/wa.h"

namespace pigmenta {

// The crop as a 24-bit picture; null when the photo is missing or smaller.
const WA& benchPhoto();

} // namespace pigmenta
