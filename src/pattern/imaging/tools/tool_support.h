#pragma once
// Internals shared by the standard tools (not part of the tool host's
// interface): OpenCV views of WA pixels, and the two tool shapes the standard
// set is made of.
//
// A WA keeps its rows top-down in memory, so bits() with bytesPerRow() is an
// ordinary top-row-first cv::Mat of the picture as seen; only rectangles given
// in image coordinates (rows counted upwards) need turning over (toCvRect).

#include "pattern/imaging/tool_host.h"

#include <opencv2/core.hpp>

#include <functional>

namespace pigmenta {

// Types the standard tools handle: 4 and 8 (one byte a pixel) and 16 (BGR).
bool hasByteChannels(uint32_t waType);
// 8-bit pixels are grey levels when the image is type 8 or a type 4 whose
// palette is the grey ramp; other type 4 images hold palette positions.
bool holdsGreyLevels(const WA& image);

// A Mat over the image's pixels, top row first, without copying.
// Precondition: hasByteChannels(image.type()). The const view must not be written.
cv::Mat viewOf(const WA& image);
// Detaches the image first, so writes through the view land in it alone.
cv::Mat writableViewOf(WA& image);
// The image rectangle `r` (rows counted upwards) as a Mat rectangle (rows from the top).
cv::Rect toCvRect(const Rect& r, int imageHeight);

// Runs fn(firstRow, endRow) over [0, rows) in bands of `bandRows`, on every
// core OpenCV uses. Bands must be independent, so the result is the same as
// with one thread.
void forEachBand(int rows, int bandRows, const std::function<void(int, int)>& fn);

// Capability flags for tools that handle images of types 4, 8 and 16 in `way`.
int byteImageCaps(int kind, int way);

// Base of the in-place filters over a window: own parameters 0 and 1 are the
// window's width and height (3 when not given); 2 and 3 are not used. The
// filter works on TP_SOURCE and changes only the pixels inside TP_FRAGMENT,
// reading the neighbours around it (edge pixels repeat beyond the image).
class WindowFilterTool : public Tool {
public:
    int capsFlags(int kind) const override { return byteImageCaps(kind, TOOL_WAY_IN_PLACE); }
    int execute(int mode, int flags) override;

protected:
    // Largest window side the filter accepts.
    virtual int maxWindow() const = 0;
    // Whether the filter works on this image (called with a type 4, 8 or 16 image).
    virtual bool accepts(const WA& image) const
    {
        return holdsGreyLevels(image) || image.type() == WA_TRUECOLOR;
    }
    // `src` is a rectangle of the whole image's view, so a filter may read
    // around it (OpenCV's border handling does so for a Mat that is part of a
    // larger one). `dst` receives the filtered rectangle: same size and type.
    virtual void filter(const cv::Mat& src, cv::Mat& dst, int windowWidth,
                        int windowHeight) const = 0;
};

// Base of the tools that make a new image (way 1) from TP_SOURCE and publish
// it as TP_IMAGE. The image stays the tool's until the tool is deleted.
class NewImageTool : public Tool {
public:
    int capsFlags(int kind) const override { return byteImageCaps(kind, TOOL_WAY_NEW_IMAGE); }
    int execute(int mode, int flags) override;

protected:
    // Makes `result` from `source` (a type 4, 8 or 16 image); returns a status.
    virtual int make(const WA& source, WA& result) const = 0;

private:
    WA mResult;
};

} // namespace pigmenta
