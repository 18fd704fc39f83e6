#pragma once
// The shown picture's pixels at a zoom, as Format_RGB32 tiles that the view
// blits without further scaling. Doing the sampling ourselves (instead of
// letting QPainter scale) makes every content pixel a fixed function of the
// zoom, so a strip repainted after a scroll matches the pixels that moved.
//
// Sources are what toQImage wraps: Format_BGR888 and Format_Indexed8 are read
// in place; any other format is converted to RGB32 first (a copy). Content
// coordinates are those of zoom_math.h: content row 0 shows the picture's top
// row, which is also the QImage's scanline 0.
//
// `preview` (may be null) maps each channel through its table before the
// pixel is used; indexed sources have their colour table mapped instead.

#include "doc/doc_host.h"
#include "view/zoom_math.h"

#include <QImage>
#include <QRect>

namespace pigmenta {

// Nearest pixel, for n >= d: content pixel (cx, cy) shows source pixel
// (⌊cx·d/n⌋, ⌊cy·d/n⌋). `area` must lie inside the content. Costs one read
// per distinct source row of the area and one write per target pixel.
QImage magnifyArea(const QImage& source, ZoomRatio zoom, const QRect& area,
                   const PreviewTable* preview);

// Box filter, for n < d: content column cx is the mean of the source columns
// ⌈cx·d/n⌉ … ⌈(cx+1)·d/n⌉ − 1, exactly those that nearest-pixel sampling
// would draw at cx; rows likewise. Writes `area` (clipped to `target`) of
// `target`, a Format_RGB32 image of the content size, so that a part redone
// after an edit equals the same part of a full reduction. Reads every source
// pixel under the area once.
void reduceArea(const QImage& source, ZoomRatio zoom, const QRect& area,
                const PreviewTable* preview, QImage& target);

// The whole content reduced (target allocated here); null when the content
// is empty or memory runs out.
QImage reduceImage(const QImage& source, ZoomRatio zoom, const PreviewTable* preview);

} // namespace pigmenta
