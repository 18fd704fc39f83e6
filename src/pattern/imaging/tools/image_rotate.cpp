// "ImageRotate": a new image holding the picture turned clockwise, as seen,
// by own parameter 0 in hundredths of a degree (negative turns the other
// way). Own parameter 1 is the colour (red + 256 green + 65536 blue) of the
// corners the turn leaves uncovered; the canvas grows to hold the whole
// turned picture.
//
// Multiples of 90 degrees are exact quarter turns (pixels moved, never
// resampled; the canvas is the picture's size, sides swapped as needed).
// Other angles interpolate bilinearly. Palette images whose palette is not
// the grey ramp hold positions: they take the nearest pixel, and the corners
// the palette entry nearest to the colour. Grey images fill the corners with
// the colour's brightness.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

namespace pigmenta {

namespace {

// The palette entry nearest to the colour (Euclidean RGB, first one wins ties).
int nearestEntry(const WaPalette& pal, PackedColor c)
{
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const int dr = pal[i].peRed - c.red(), dg = pal[i].peGreen - c.green(),
                  db = pal[i].peBlue - c.blue();
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

cv::Scalar background(const WA& image, PackedColor c)
{
    if (image.type() == WA_TRUECOLOR) return cv::Scalar(c.blue(), c.green(), c.red());
    if (holdsGreyLevels(image))
        return cv::Scalar(std::lround(0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()));
    return cv::Scalar(nearestEntry(image.palette(), c));
}

// Pixels moved by a quarter turn clockwise `quarters` times (1..3).
int quarterTurn(const WA& source, WA& result, int quarters)
{
    const bool sideways = quarters % 2 == 1;
    result = WA::create(source.type(), sideways ? source.height() : source.width(),
                        sideways ? source.width() : source.height(), source.palette().data());
    if (result.isNull()) return TOOL_NO_MEMORY;
    const uint32_t res = source.resolution();
    result.setResolution(sideways ? (res >> 16) | (res << 16) : res);
    const int code = quarters == 1   ? cv::ROTATE_90_CLOCKWISE
                     : quarters == 2 ? cv::ROTATE_180
                                     : cv::ROTATE_90_COUNTERCLOCKWISE;
    cv::Mat dst = writableViewOf(result);
    cv::rotate(viewOf(source), dst, code);
    return TOOL_OK;
}

int turn(const WA& source, WA& result, int hundredths, PackedColor colour)
{
    const double rad = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const int w = source.width(), h = source.height();
    // A hair below each whole number so that rounding noise does not add a row.
    const int nw = std::max(1, int(std::ceil(w * std::abs(c) + h * std::abs(s) - 1e-6)));
    const int nh = std::max(1, int(std::ceil(w * std::abs(s) + h * std::abs(c) - 1e-6)));
    result = WA::create(source.type(), nw, nh, source.palette().data());
    if (result.isNull()) return TOOL_NO_MEMORY;
    result.setResolution(source.resolution());
    // Top-row-first coordinates: y grows downwards, so (c, -s; s, c) turns
    // clockwise as seen. The centre goes to the new canvas's centre.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, ncx = (nw - 1) / 2.0, ncy = (nh - 1) / 2.0;
    const cv::Matx23d forward(c, -s, ncx - (c * cx - s * cy), s, c, ncy - (s * cx + c * cy));
    const bool positions = source.type() != WA_TRUECOLOR && !holdsGreyLevels(source);
    cv::Mat dst = writableViewOf(result);
    cv::warpAffine(viewOf(source), dst, forward, dst.size(),
                   positions ? cv::INTER_NEAREST : cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   background(source, colour));
    return TOOL_OK;
}

class ImageRotateTool : public NewImageTool {
protected:
    int make(const WA& source, WA& result) const override
    {
        const int* angle = param<int>(0);
        if (!angle) return TOOL_MISSING_PARAMETER;
        const PackedColor* given = param<PackedColor>(1);
        const PackedColor colour = given ? *given : PackedColor{};
        const int hundredths = *angle % 36000;
        const int normal = hundredths < 0 ? hundredths + 36000 : hundredths;
        if (normal == 0) {
            result = source; // shares the pixels until either is written
            return TOOL_OK;
        }
        if (normal % 9000 == 0) return quarterTurn(source, result, normal / 9000);
        return turn(source, result, normal, colour);
    }
};

} // namespace

void registerImageRotate(ToolSite& site)
{
    site.registerTool("ImageRotate", [] { return std::make_unique<ImageRotateTool>(); });
}

} // namespace pigmenta
