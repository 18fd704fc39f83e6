// Paper textures: the view background tile and the nine page tiles. Both
// repeat without seams because every texture term is periodic in the tile.

#include "ui/skin_draw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pigmenta::skin::detail {

namespace {

// Value in [0, 1] for lattice point (i, j). Both indices are first wrapped into [0, cells), for
// example i = −1 with cells 8 gives (−1 % 8 + 8) % 8 = 7. Points one period apart thus share a
// value, which is what lets the noise tile. Requires cells > 0.
float lattice(int i, int j, int cells, std::uint32_t seed)
{
    i = ((i % cells) + cells) % cells;
    j = ((j % cells) + cells) % cells;
    std::uint32_t h = std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Only the low 24 bits are kept, scaled so the result spans 0 to 1 inclusive.
    return float(h & 0xffffffu) / float(0xffffff);
}

// Maps [0, 1] onto [0, 1] with zero slope at both ends, so interpolation weights leave no visible
// creases at lattice cell borders.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Moves all three channels by the same rounded amount, each clamped to 0–255. For example, delta
// −4.6 rounds to −5.
QRgb shifted(QColor base, float delta)
{
    const int d = int(std::lround(delta));
    return qRgb(std::clamp(base.red() + d, 0, 255), std::clamp(base.green() + d, 0, 255),
                std::clamp(base.blue() + d, 0, 255));
}

// The page as one 3 x 3 tile picture: parchment with a framed border whose
// straight runs fall in the edge tiles and whose rounded corners stay inside
// the corner tiles.
constexpr int kTile = 32;

QImage pageModel()
{
    // 96 × 96, three tiles a side. The noise period is one tile, so every tile carries the same
    // texture and edges match wherever tiles repeat.
    constexpr int kSide = 3 * kTile;
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const QColor parchment(0xf6, 0xef, 0xdc);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            // Two layers with lattice steps of 32/8 = 4 px and 32/16 = 2 px, averaged. The
            // resulting shift stays within ±4.5.
            const float n = 0.5f * periodicNoise(x, y, kTile, 8, 330) +
                            0.5f * periodicNoise(x, y, kTile, 16, 331);
            row[x] = shifted(parchment, (n - 0.5f) * 9.0f);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9b, 0x7b, 0x55), 2.0));
    // Outer frame from 6 to 90 with radius 12: each rounded corner ends by 18 px, inside its 32 px
    // corner tile. The straight runs cross the edge tiles.
    p.drawRoundedRect(QRectF(6, 6, kSide - 12, kSide - 12), 12, 12);
    p.setPen(QPen(QColor(0xb8, 0x9a, 0x70), 1.0));
    p.drawRoundedRect(QRectF(10.5, 10.5, kSide - 21, kSide - 21), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9b, 0x7b, 0x55));
    // Corner dots at 17 and 79, one inside each corner tile.
    for (const QPointF c : {QPointF(17, 17), QPointF(kSide - 17, 17), QPointF(17, kSide - 17),
                            QPointF(kSide - 17, kSide - 17)})
        p.drawEllipse(c, 1.8, 1.8);
    return img;
}

} // namespace

// Smoothed bilinear blend of the four surrounding lattice values, with one period spanning `cells`
// lattice steps. For x = 20, period 32, cells 8: fx = 5 exactly, tx = 0, and the lattice value
// comes back unchanged. At x = period, fx = cells wraps to column 0, matching x = 0.
float periodicNoise(float x, float y, int period, int cells, std::uint32_t seed)
{
    const float fx = x * float(cells) / float(period);
    const float fy = y * float(cells) / float(period);
    const int ix = int(std::floor(fx));
    const int iy = int(std::floor(fy));
    const float tx = smooth(fx - float(ix));
    const float ty = smooth(fy - float(iy));
    const float top = std::lerp(lattice(ix, iy, cells, seed), lattice(ix + 1, iy, cells, seed), tx);
    const float bottom =
        std::lerp(lattice(ix, iy + 1, cells, seed), lattice(ix + 1, iy + 1, cells, seed), tx);
    return std::lerp(top, bottom, ty);
}

QImage drawViewTile()
{
    // A canvas: soft mottling over a fine over-under weave of 4-px threads.
    constexpr int kSide = 128;
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const QColor canvas(0xea, 0xe5, 0xda);
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const float mottle = 0.6f * periodicNoise(x, y, kSide, 8, 221) +
                                 0.4f * periodicNoise(x, y, kSide, 32, 222);
            // Period of 4 px, which divides 128, so the weave also repeats cleanly.
            const float weave = std::cos(kTwoPi * x / 4.0f) * std::cos(kTwoPi * y / 4.0f);
            const float grain = periodicNoise(x, y, kSide, 64, 223) - 0.5f;
            // Mottle shifts up to ±7, weave ±2.5, grain ±3. Every noise layer has period kSide, so
            // the tile has no seams.
            row[x] = shifted(canvas, (mottle - 0.5f) * 14.0f + weave * 2.5f + grain * 6.0f);
        }
    }
    return img;
}

QImage drawPageTile(int index)
{
    Q_ASSERT(index >= 0 && index < 9);
    // Row-major index: index 5 is column 2, row 1, copied from (64, 32). The whole 96 px model is
    // rebuilt on each call.
    return pageModel().copy((index % 3) * kTile, (index / 3) * kTile, kTile, kTile);
}

} // namespace pigmenta::skin::detail
