/*
 * Loads the benchmark photo once, through the static local in benchPhoto. The path comes from
 * PIGMENTA_BENCH_PHOTO if that is set, otherwise from the build tree. A photo smaller than 4000 x
 * 3000 gives a null WA. Otherwise a 4000-wide band centred vertically and starting at the left
 * edge is converted to BGR888. Its rows are then copied one by one, because the two images may pad
 * their rows differently.
 */
#include "bench_photo.h"

#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <string>

namespace pigmenta {

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::string photoPath()
{
    if (const char* path = std::getenv("PIGMENTA_BENCH_PHOTO")) return path;
    return std::string(PIGMENTA_SOURCE_DIR) + "/build/bench-data/kleiber.jpg";
}

WA decodeCrop()
{
    QImageReader reader(QString::fromStdString(photoPath()));
    reader.setAutoTransform(true);
    const QImage full = reader.read();
    if (full.isNull() || full.width() < kWidth || full.height() < kHeight) return WA();
    const QImage crop = full.copy(0, (full.height() - kHeight) / 2, kWidth, kHeight)
                            .convertToFormat(QImage::Format_BGR888);
    WA img = WA::create(WA_TRUECOLOR, kWidth, kHeight);
    uint8_t* bits = img.bitsWrite();
    for (int j = 0; j < kHeight; ++j) // both keep the top row first in memory
        std::memcpy(bits + size_t(j) * size_t(img.bytesPerRow()), crop.constScanLine(j),
                    size_t(kWidth) * 3);
    return img;
}

} // namespace

const WA& benchPhoto()
{
    static const WA picture = decodeCrop();
    return picture;
}

} // namespace pigmenta
