#pragma once
// Internal to the skin: the drawing of each bitmap role, uncached. skin_art.cpp
// caches them behind pigmenta::skin::bitmap(); nothing else calls these.

#include <QImage>

#include <cstdint>

namespace pigmenta::skin::detail {

// Smooth value noise in [0, 1] that repeats every `period` pixels in both
// directions, with `cells` lattice cells per period (cells divides nothing in
// particular; the lattice wraps). Used so textures tile without seams.
float periodicNoise(float x, float y, int period, int cells, std::uint32_t seed);

QImage drawBarBackground(bool vertical);
QImage drawDlgButton(bool pushed);
QImage drawCheckMark(bool radio, bool checked);
QImage drawSliderThumb();
QImage drawViewTile();
// The nine page tiles, indexed row by row (0 top-left ... 8 bottom-right).
QImage drawPageTile(int index);
QImage drawSplash();

} // namespace pigmenta::skin::detail
