/*
 * Turns a picture into painting pattern pixels. Smoothing, resizing and the median filter run
 * through the image tools behind the ToolSite, while palette mapping and repainting run here over
 * WAPIX row views. MapToPalette splits each block of rows between the calling thread and one extra
 * thread. Each half has its own NearestColor, ColorCorrection and OKLab memo, so the two threads
 * share no mutable state. RemoveSpots reads palette positions from indexMap, as MapToPalette
 * leaves them, and repaints converted from those positions after merging small areas.
 */
#include "pattern/pattern_generator.h"

#include "pattern/color_correction.h"
#include "pattern/nearest_color.h"
#include "pattern/paintable_areas.h"
#include "pattern/perceptual_color.h"
#include "pattern/progress_sink.h"
#include "pattern/tool_runner.h"

#include <algorithm>
#include <string>
#include <thread>

namespace pigmenta {

namespace {

// Rows mapped between two progress reports; each block is split over the cores.
constexpr int kRowsPerBlock = 64;

// Joins two integers as the tools' comma-separated value text: pairText(5, 5) gives "5,5".
std::string pairText(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// Runs body(y0, y1) over rows [begin, end) on both cores.
template <class Body>
void splitRows(int begin, int end, Body&& body)
{
    const int n = end - begin;
    // Fewer than 8 rows are not worth a thread, so the whole range runs on the caller and body
    // sees begin as its first row.
    if (n < 8) {
        body(begin, end);
        return;
    }
    const int mid = begin + n / 2;
    // The extra thread takes the upper half while the caller does the lower. Captures are by
    // reference, so join must finish before the lambda and the bounds go out of scope.
    std::thread other([&] { body(mid, end); });
    body(begin, mid);
    other.join();
}

} // namespace

// The ceiling of a thirtieth of the longer side, clamped: 100 pixels gives 129 / 30 = 4, and 600
// gives 20, clamped to 15.
int smoothingWindow(int longerSide) { return std::clamp((longerSide + 29) / 30, 3, 15); }

// The same shape with an eightieth: 400 gives 479 / 80 = 5.
int spotWindow(int longerSide) { return std::clamp((longerSide + 79) / 80, 3, 15); }

GridSize FitPatternGrid(GridSize grid, int pictureWidth, int pictureHeight)
{
    // Sides below 1 count as 1, so the divisions below never divide by zero. The 64-bit products
    // keep h * W and w * H from overflowing.
    const int64_t w = std::max(pictureWidth, 1), h = std::max(pictureHeight, 1);
    int64_t W = grid.width, H = grid.height;
    // Keeps the grid side the picture fills first and shrinks the other, rounding down. A 100 x
    // 100 grid and a 400 x 200 picture give 20000 <= 40000, so H = 200 * 100 / 400 = 50.
    if (h * W <= w * H)
        H = h * W / w;
    else
        W = w * H / h;
    return GridSize{int(std::max<int64_t>(W, 1)), int(std::max<int64_t>(H, 1))};
}

PatternGenerator::PatternGenerator(ToolSite& site) : mSite(site) {}

bool PatternGenerator::Smooth(WA& picture)
{
    const int k = smoothingWindow(std::max(picture.width(), picture.height()));
    const std::string values = pairText(k, k) + ",0,0";
    return RunToolInPlace(mSite, "graham_filt", picture, values, "%d,%d,%d,%d") != 0;
}

bool PatternGenerator::Resize(WA& picture, int width, int height)
{
    const std::string values = "{" + pairText(width, height) + "},0," +
                               pairText(picture.xDpi(), picture.yDpi());
    WA resized;
    // The tool writes into a separate image, so the picture is replaced only after the size check
    // passes.
    if (!RunToolToNewImage(mSite, "Change_Size", picture, resized, values, "%p,%d,%d,%d"))
        return false;
    if (resized.width() != width || resized.height() != height) return false;
    picture = std::move(resized);
    return true;
}

bool PatternGenerator::MapToPalette(WA& converted, WA& indexMap, const Rect& rect,
                                    const PatternParams& params, ProgressSink& progress)
{
    std::vector<Rgb> palette = params.paints;
    // Positions are stored as bytes, so at most 256 paints can be told apart.
    if (palette.size() > 256) palette.resize(256);
    if (palette.empty()) return false;
    const int percent = params.colorCorrectionPercent;
    const int width = converted.width(), height = converted.height();
    WAPIX bgrRows(converted, 1);
    WAPIX indexRows(indexMap, 1);
    // One memo-carrying search and correction per core.
    NearestColor nearest[2] = {NearestColor(palette), NearestColor(palette)};
    // Paintable patterns map by OKLab; the memos (1.25 MiB each) only then.
    const bool oklab = params.oklab;
    // Without OKLab the search gets an empty palette, which skips its conversions, and no memos
    // are made or read.
    const NearestOklab nearestOklab(oklab ? palette : std::vector<Rgb>{});
    std::vector<NearestOklabMemo> oklabMemo;
    if (oklab) {
        oklabMemo.emplace_back(nearestOklab);
        oklabMemo.emplace_back(nearestOklab);
    }
    ColorCorrection correction[2] = {ColorCorrection(percent), ColorCorrection(percent)};
    const Rect inside = rect.intersected(converted.rect());

    const auto mapRows = [&](int part, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* bgr = bgrRows.GetWritableRow(y);
            uint8_t* idx = indexRows.GetWritableRow(y);
            for (int x = 0; x < width; ++x) {
                uint8_t* px = bgr + 3 * x;
                // Pixels outside the rectangle, as clipped to the image, are cleared in both
                // images.
                if (!inside.contains(x, y)) {
                    px[0] = px[1] = px[2] = 0;
                    idx[x] = 0;
                    continue;
                }
                // Pixels are stored blue, green, red. The colour is corrected before the search,
                // and the chosen paint's exact colour replaces it.
                const Rgb c = correction[part].correct(Rgb{px[2], px[1], px[0]});
                const int p = oklab ? oklabMemo[part].find(c) : nearest[part].find(c.red, c.green, c.blue);
                const Rgb& paint = palette[size_t(p)];
                px[0] = paint.blue;
                px[1] = paint.green;
                px[2] = paint.red;
                idx[x] = uint8_t(p);
            }
        }
    };
    for (int y = 0; y < height; y += kRowsPerBlock) {
        const int end = std::min(y + kRowsPerBlock, height);
        // The lower half of a block uses memo 0, the upper half memo 1.
        splitRows(y, end, [&](int a, int b) { mapRows(a == y ? 0 : 1, a, b); });
        // Steps are reported after a block finishes, so a cancel is seen only between blocks and
        // leaves whole blocks mapped.
        for (int r = y; r < end; ++r)
            if (progress.step(r, height)) return false;
    }
    return true;
}

bool PatternGenerator::RemoveSpots(WA& indexMap, WA& converted, const PatternParams& params,
                                   ProgressSink& progress)
{
    const int W = indexMap.width(), H = indexMap.height();
    progress.pass();
    const int k = spotWindow(std::max(W, H));
    // The median filter works on the palette positions themselves, not on colours.
    if (!RunToolInPlace(mSite, "median_filt", indexMap, pairText(k, k) + ",0,0", "%d,%d,%d,%d"))
        return false;
    // Areas below the paintable minimum take a neighbour's paint.
    mergeSmallAreas(indexMap, params.paints, params.paintable);

    progress.pass();
    const std::vector<Rgb>& palette = params.paints;
    WAPIX bgrRows(converted, 1);
    for (int y = 0; y < H; ++y) {
        const uint8_t* idx = indexMap.row(y);
        uint8_t* bgr = bgrRows.GetWritableRow(y);
        for (int x = 0; x < W; ++x) {
            // A position beyond the paint list gets a default-constructed Rgb.
            const Rgb c = idx[x] < palette.size() ? palette[idx[x]] : Rgb{};
            bgr[3 * x] = c.blue;
            bgr[3 * x + 1] = c.green;
            bgr[3 * x + 2] = c.red;
        }
        if (progress.step(y, H)) return false;
    }
    return true;
}

} // namespace pigmenta
