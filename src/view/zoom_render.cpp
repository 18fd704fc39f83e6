/*
 * Renders parts of the zoomed picture into Format_RGB32 images. magnifyArea samples the nearest
 * source pixel into a new image the size of the area. reduceArea averages source boxes into an
 * existing target at the area's own position, and reduceImage allocates the whole content and
 * reduces all of it. Each entry point goes through withReader, which picks a reader for the source
 * format and instantiates the row loop for that reader. The readers apply the preview's channel
 * tables, and content-to-source positions come from mulDivFloor and mulDivCeil.
 */
#include "view/zoom_render.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pigmenta {

namespace {

// Maps each byte to itself and is built at compile time, so Channels can point at it when there is
// no preview.
constexpr ToneCurve identityCurve()
{
    ToneCurve c{};
    for (int i = 0; i < 256; ++i)
        c[size_t(i)] = uint8_t(i);
    return c;
}
constexpr ToneCurve kIdentity = identityCurve();

// The channel tables in force: the preview's or the identity.
struct Channels {
    const uint8_t* r = kIdentity.data();
    const uint8_t* g = kIdentity.data();
    const uint8_t* b = kIdentity.data();
    // With p null the identity pointers stay; otherwise each pointer is the preview's table for
    // that channel, indexed by the source byte.
    explicit Channels(const PreviewTable* p)
    {
        if (p) r = p->red.data(), g = p->green.data(), b = p->blue.data();
    }
};

// Source readers: one is chosen per image, the row loops are instantiated per
// reader, so no per-pixel branch on the format remains.
struct Bgr888Reader {
    Channels ch;
    QRgb operator()(const uchar* row, int x) const
    {
        // BGR888 stores blue, green, red in that order, so byte 2 is red; qRgb makes the result
        // opaque.
        const uchar* p = row + 3 * x;
        return qRgb(ch.r[p[2]], ch.g[p[1]], ch.b[p[0]]);
    }
};

struct Indexed8Reader {
    std::array<QRgb, 256> lut{};
    QRgb operator()(const uchar* row, int x) const { return lut[row[x]]; }
};

struct Rgb32Reader {
    Channels ch;
    QRgb operator()(const uchar* row, int x) const
    {
        // An ARGB32 source loses its alpha here: only red, green and blue go through the tables.
        const QRgb v = reinterpret_cast<const QRgb*>(row)[x];
        return qRgb(ch.r[qRed(v)], ch.g[qGreen(v)], ch.b[qBlue(v)]);
    }
};

// Applies the preview once to all 256 colour-table entries, so each pixel read is a single lookup;
// indexes past the end of the table read as black.
Indexed8Reader indexedReader(const QImage& image, const PreviewTable* preview)
{
    const Channels ch(preview);
    Indexed8Reader reader;
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb v = i < table.size() ? table[i] : qRgb(0, 0, 0);
        reader.lut[size_t(i)] = qRgb(ch.r[qRed(v)], ch.g[qGreen(v)], ch.b[qBlue(v)]);
    }
    return reader;
}

// Calls f(reader, image) with the reader that suits the image's format,
// converting formats that have none.
template <typename F> void withReader(const QImage& source, const PreviewTable* preview, F&& f)
{
    switch (source.format()) {
    case QImage::Format_BGR888: f(Bgr888Reader{Channels(preview)}, source); return;
    case QImage::Format_Indexed8: f(indexedReader(source, preview), source); return;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: f(Rgb32Reader{Channels(preview)}, source); return;
    default: {
        // Formats without a reader are read from a temporary RGB32 copy; f is not called when that
        // conversion gives a null image.
        const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
        if (!rgb.isNull()) f(Rgb32Reader{Channels(preview)}, rgb);
        return;
    }
    }
}

template <typename Reader>
void magnifyRows(const Reader& read, const QImage& src, ZoomRatio z, const QRect& area, QImage& out)
{
    const int n = z.numerator, d = z.denominator;
    std::vector<int> cols(size_t(area.width()));
    // Source columns are the same for every row, so they are computed once; at 2000/1000, content
    // column 5 reads column ⌊5·1000/2000⌋ = 2.
    for (int tx = 0; tx < area.width(); ++tx)
        cols[size_t(tx)] = std::clamp(mulDivFloor(area.x() + tx, d, n), 0, src.width() - 1);
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    // No clamped row can equal −1, so the first target row is always read from the source.
    int previous = -1;
    for (int ty = 0; ty < area.height(); ++ty) {
        const int sy = std::clamp(mulDivFloor(area.y() + ty, d, n), 0, src.height() - 1);
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(ty));
        if (sy == previous) {
            // Zoomed in, neighbouring content rows repeat one source row.
            std::memcpy(dst, out.constScanLine(ty - 1), rowBytes);
            continue;
        }
        const uchar* row = src.constScanLine(sy);
        for (int tx = 0; tx < area.width(); ++tx)
            dst[tx] = read(row, cols[size_t(tx)]);
        previous = sy;
    }
}

// Source spans of the content positions first … first+count−1: span i is
// [start[i], start[i+1]).
std::vector<int> boxStarts(int first, int count, ZoomRatio z, int sourceSize)
{
    std::vector<int> start(size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        start[size_t(i)] = std::min(mulDivCeil(first + i, z.denominator, z.numerator), sourceSize);
    return start;
}

template <typename Reader>
void reduceRows(const Reader& read, const QImage& src, ZoomRatio z, const QRect& area, QImage& out)
{
    const int w = area.width();
    const std::vector<int> xs = boxStarts(area.x(), w, z, src.width());
    const std::vector<int> ys = boxStarts(area.y(), area.height(), z, src.height());
    // Per target column: red, green, blue sums. At the smallest zoom (31/1000)
    // a box holds about 33 × 33 pixels, far from overflowing 32 bits.
    std::vector<uint32_t> sums(size_t(w) * 3);
    for (int ty = 0; ty < area.height(); ++ty) {
        std::fill(sums.begin(), sums.end(), 0u);
        // A row span is widened to at least one row; rows is zero or less when the span starts at
        // or past the source height, and then nothing is read.
        const int r0 = ys[size_t(ty)], r1 = std::max(ys[size_t(ty) + 1], r0 + 1);
        const int rows = std::min(r1, src.height()) - r0;
        for (int sy = r0; sy < r0 + rows; ++sy) {
            const uchar* row = src.constScanLine(sy);
            for (int tx = 0; tx < w; ++tx) {
                uint32_t* s = &sums[size_t(tx) * 3];
                for (int sx = xs[size_t(tx)]; sx < xs[size_t(tx) + 1]; ++sx) {
                    const QRgb v = read(row, sx);
                    s[0] += uint32_t(qRed(v));
                    s[1] += uint32_t(qGreen(v));
                    s[2] += uint32_t(qBlue(v));
                }
            }
        }
        // The target is the full content image, so the area's offset picks the scanline and
        // column, unlike magnifyRows, which writes from the origin of its own area-sized image.
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(area.y() + ty)) + area.x();
        for (int tx = 0; tx < w; ++tx) {
            // count is the number of pixels in the box; an empty box gives black instead of a
            // division by zero.
            const uint32_t count =
                uint32_t(std::max(0, rows)) * uint32_t(xs[size_t(tx) + 1] - xs[size_t(tx)]);
            const uint32_t* s = &sums[size_t(tx) * 3];
            // Adding count/2 rounds the mean to the nearest value, with halves going up: a sum of
            // 5 over 2 pixels gives (5+1)/2 = 3.
            dst[tx] = count ? qRgb(int((s[0] + count / 2) / count), int((s[1] + count / 2) / count),
                                   int((s[2] + count / 2) / count))
                            : qRgb(0, 0, 0);
        }
    }
}

} // namespace

QImage magnifyArea(const QImage& source, ZoomRatio zoom, const QRect& area,
                   const PreviewTable* preview)
{
    // Empty areas and non-positive zoom terms return a null image before anything is allocated.
    if (source.isNull() || area.isEmpty() || zoom.numerator <= 0 || zoom.denominator <= 0)
        return QImage();
    QImage out(area.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    withReader(source, preview, [&](const auto& reader, const QImage& src) {
        magnifyRows(reader, src, zoom, area, out);
    });
    return out;
}

void reduceArea(const QImage& source, ZoomRatio zoom, const QRect& area,
                const PreviewTable* preview, QImage& target)
{
    const QRect clipped = area & target.rect();
    // reduceRows writes QRgb words straight into the target's scanlines, so a target in any other
    // format is left untouched.
    if (source.isNull() || clipped.isEmpty() || zoom.numerator <= 0 || zoom.denominator <= 0 ||
        target.format() != QImage::Format_RGB32)
        return;
    withReader(source, preview, [&](const auto& reader, const QImage& src) {
        reduceRows(reader, src, zoom, clipped, target);
    });
}

QImage reduceImage(const QImage& source, ZoomRatio zoom, const PreviewTable* preview)
{
    const QSize size = contentSize(source.size(), zoom);
    if (size.isEmpty()) return QImage();
    QImage target(size, QImage::Format_RGB32);
    if (target.isNull()) return target;
    reduceArea(source, zoom, target.rect(), preview, target);
    return target;
}

} // namespace pigmenta
