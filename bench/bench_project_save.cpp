// Saving and reopening the largest image of a project: the initial picture
// at the photo's full 6028 x 3391 (about 61 MB of rows), which dominates the
// time to save a project. Needs the photo of bench/fetch-photos.sh.
//
// BM_WriteImageBlock/0 writes the rows as one stream on one thread (a single
// chunk), the baseline for BM_WriteImageBlock/1 at the real chunk size.

#include "doc/image_block.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using namespace pigmenta;

namespace {

std::string photoPath()
{
    if (const char* path = std::getenv("PIGMENTA_BENCH_PHOTO")) return path;
    return std::string(PIGMENTA_SOURCE_DIR) + "/build/bench-data/kleiber.jpg";
}

// The whole photo as a 24-bit picture; null when it is missing.
const WA& fullPhoto()
{
    static const WA picture = [] {
        QImageReader reader(QString::fromStdString(photoPath()));
        reader.setAutoTransform(true);
        const QImage full = reader.read().convertToFormat(QImage::Format_BGR888);
        if (full.isNull()) return WA();
        WA img = WA::create(WA_TRUECOLOR, full.width(), full.height());
        for (int j = 0; j < full.height(); ++j) // both keep the top row first in memory
            std::memcpy(img.bitsWrite() + size_t(j) * size_t(img.bytesPerRow()), full.constScanLine(j),
                        size_t(full.width()) * 3);
        return img;
    }();
    return picture;
}

void BM_WriteImageBlock(benchmark::State& state)
{
    const WA& pic = fullPhoto();
    if (pic.isNull()) {
        state.SkipWithError("photo missing: run bench/fetch-photos.sh");
        return;
    }
    const size_t chunkBytes = state.range(0) ? kImageChunkBytes : std::numeric_limits<size_t>::max();
    size_t written = 0;
    for (auto _ : state) {
        ArchiveWriter w;
        writeImageBlock(w, pic, chunkBytes);
        written = w.bytes().size();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pic.byteCount()));
    state.counters["MB_written"] = double(written) / 1e6;
}
BENCHMARK(BM_WriteImageBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadImageBlock(benchmark::State& state)
{
    const WA& pic = fullPhoto();
    if (pic.isNull()) {
        state.SkipWithError("photo missing: run bench/fetch-photos.sh");
        return;
    }
    ArchiveWriter w;
    writeImageBlock(w, pic);
    for (auto _ : state) {
        ArchiveReader r(w.bytes());
        benchmark::DoNotOptimize(readImageBlock(r, true));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pic.byteCount()));
}
BENCHMARK(BM_ReadImageBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
