// The splash picture: the program's name, its version and a small
// numbered-pattern motif, half painted in.

#include "ui/skin_draw.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <vector>

namespace pigmenta::skin::detail {

namespace {

// Splash size in pixels; the motif and text positions below are laid out for these values. For
// example, the motif's left edge is 480 − 164 − 30 = 286.
constexpr int kWidth = 480;
constexpr int kHeight = 300;

// Regions of the motif pick any of the six by index, and an unfilled region prints that index plus
// one (1 to 6). The splash's swatch row shows only the first five.
const std::array<QColor, 6> kPaints = {QColor(0xe0, 0x6c, 0x4f), QColor(0xf2, 0xb5, 0x3a),
                                       QColor(0x6f, 0xb0, 0x5a), QColor(0x3f, 0x8f, 0xc4),
                                       QColor(0x8c, 0x6b, 0xc2), QColor(0xf0, 0xe2, 0xc8)};

// One motif region: its seed point in motif pixels, its palette index, and whether it shows the
// colour or the number.
struct Seed {
    QPointF at;
    int paint;   // index into kPaints
    bool filled; // painted in, or still showing its number
};

std::vector<Seed> motifSeeds(int side)
{
    // A jittered 4 x 4 grid from a fixed generator: the same motif every run.
    std::vector<Seed> seeds;
    std::uint32_t state = 211;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state divided by 2^24 give a value in [0, 1). The largest is
        // (2^24 − 1) / 2^24, which a float holds exactly.
        return float(state >> 8) / float(1u << 24);
    };
    const float cell = side / 4.0f;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Each seed stays within the middle 60% of its own cell. With side 164 the cell is 41
            // px, so seeds in column 1 fall between x = 49.2 and 73.8, and seeds in neighbouring
            // columns are at least 16.4 px apart.
            const QPointF at((i + 0.2f + 0.6f * next()) * cell, (j + 0.2f + 0.6f * next()) * cell);
            // i + j < 4 fills the 1 + 2 + 3 + 4 = 10 cells on and above the anti-diagonal, leaving
            // six regions numbered.
            seeds.push_back({at, int(next() * kPaints.size()) % int(kPaints.size()), i + j < 4});
        }
    return seeds;
}

// Nearest-seed regions, outlined, the upper-left ones painted and the rest
// showing their numbers.
QImage motif(int side)
{
    const std::vector<Seed> seeds = motifSeeds(side);
    // Region index of every pixel, row-major, so the outline pass can compare neighbours.
    std::vector<int> owner(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int best = 0;
            qreal bestDist = 1e18;
            // Brute force against all 16 seeds by squared distance, since no square root is needed
            // to compare. On a tie the earlier seed keeps the pixel, because only a strictly
            // smaller distance replaces it.
            for (std::size_t k = 0; k < seeds.size(); ++k) {
                const QPointF d = seeds[k].at - QPointF(x, y);
                const qreal dist = QPointF::dotProduct(d, d);
                if (dist < bestDist) {
                    bestDist = dist;
                    best = int(k);
                }
            }
            owner[std::size_t(y) * side + x] = best;
        }
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    const QRgb ink = qRgb(0x4a, 0x40, 0x38);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int k = owner[std::size_t(y) * side + x];
            // A pixel becomes outline when its right or lower neighbour belongs to another region.
            // Each border is therefore one pixel wide, on the left or upper region's side. The
            // last column and row have no such neighbour and never become outline this way.
            const bool edge = (x + 1 < side && owner[std::size_t(y) * side + x + 1] != k) ||
                              (y + 1 < side && owner[std::size_t(y + 1) * side + x] != k);
            const Seed& s = seeds[std::size_t(k)];
            row[x] = edge ? ink : s.filled ? kPaints[std::size_t(s.paint)].rgb() : qRgb(255, 255, 255);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(ink));
    // Numbers are drawn after the pixel pass, centred in a 16 × 16 box on the seed, so they sit on
    // the white of unfilled regions.
    for (const Seed& s : seeds)
        if (!s.filled)
            p.drawText(QRectF(s.at.x() - 8, s.at.y() - 8, 16, 16), Qt::AlignCenter,
                       QString::number(s.paint + 1));
    p.setPen(QPen(QColor(ink), 2));
    p.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on the 1 px inset line, so the frame covers the outermost two pixels
    // on every side.
    p.drawRect(QRectF(1, 1, side - 2, side - 2));
    return img;
}

} // namespace

QImage drawSplash()
{
    // The gradient fill below covers every pixel before anything else is drawn.
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, kWidth, kHeight);
    ground.setColorAt(0.0, QColor(0xfb, 0xf6, 0xec));
    ground.setColorAt(1.0, QColor(0xf1, 0xd9, 0xbf));
    p.fillRect(img.rect(), ground);

    constexpr int kMotif = 164;
    const QPointF motifAt(kWidth - kMotif - 30, (kHeight - kMotif) / 2.0);
    p.save();
    // Translate, then rotate, turns the motif 4° about its own top-left corner. The shadow is
    // filled first, offset by (4, 5), so it shows below and to the right; restore keeps the later
    // text unrotated.
    p.translate(motifAt);
    p.rotate(4);
    p.fillRect(QRectF(4, 5, kMotif, kMotif), QColor(0, 0, 0, 40)); // drop shadow
    p.drawImage(QPointF(0, 0), motif(kMotif));
    p.restore();

    QFont name(QStringLiteral("DejaVu Serif"));
    name.setPixelSize(46);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x1f, 0x5f, 0x7a));
    p.drawText(QRectF(30, 78, 262, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pigmenta"));

    // Five swatches from kPaints[0..4], radius 9, centres 26 px apart from x = 40 to x = 144.
    for (std::size_t i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(0x4a, 0x40, 0x38), 1.2));
        p.setBrush(kPaints[i]);
        p.drawEllipse(QPointF(40 + i * 26.0, 166), 9, 9);
    }

    QFont version(QStringLiteral("DejaVu Sans"));
    version.setPixelSize(26);
    version.setBold(true);
    p.setFont(version);
    p.setPen(QColor(0xc8, 0x6a, 0x2c));
    p.drawText(QRectF(30, 196, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2.0"));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9b, 0x7b, 0x55), 2));
    // Same 2 px inset-frame arithmetic as the motif border, over the whole splash.
    p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
    return img;
}

} // namespace pigmenta::skin::detail
