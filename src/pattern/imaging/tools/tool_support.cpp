/*
 * Supplies the helpers shared by the standard tools and runs both tool shapes.
 * WindowFilterTool::execute validates its inputs, turns the fragment into an image area, filters a
 * Mat view of that area into a separate Mat and copies the result back, through a rasterised mask
 * when the fragment covers only part of the area. NewImageTool::execute has the subclass fill its
 * member image and publishes it as TP_IMAGE.
 */
#include "pattern/imaging/tools/tool_support.h"

#include "pattern/imaging/fragment.h"

namespace pigmenta {

bool hasByteChannels(uint32_t waType)
{
    return waType == WA_PAL256 || waType == WA_GREY || waType == WA_TRUECOLOR;
}

bool holdsGreyLevels(const WA& image)
{
    if (image.type() == WA_GREY) return true;
    if (image.type() != WA_PAL256) return false;
    const WaPalette& pal = image.palette();
    for (int i = 0; i < 256; ++i)
        if (pal[i].peRed != i || pal[i].peGreen != i || pal[i].peBlue != i) return false;
    return true;
}

cv::Mat viewOf(const WA& image)
{
    const int cvType = image.type() == WA_TRUECOLOR ? CV_8UC3 : CV_8UC1;
    return cv::Mat(image.height(), image.width(), cvType, const_cast<uint8_t*>(image.bits()),
                   size_t(image.bytesPerRow()));
}

cv::Mat writableViewOf(WA& image)
{
    const int cvType = image.type() == WA_TRUECOLOR ? CV_8UC3 : CV_8UC1;
    return cv::Mat(image.height(), image.width(), cvType, image.bitsWrite(),
                   size_t(image.bytesPerRow()));
}

cv::Rect toCvRect(const Rect& r, int imageHeight)
{
    // Example: height 100, r.y 10, r.height 20 covers upward rows 10..29, which are Mat rows
    // 70..89, so the Mat rectangle starts at 100 - 10 - 20 = 70.
    return cv::Rect(r.x, imageHeight - r.y - r.height, r.width, r.height);
}

void forEachBand(int rows, int bandRows, const std::function<void(int, int)>& fn)
{
    if (rows <= 0) return;
    // Rounds up: 100 rows in bands of 32 give 4 bands, the last clamped to rows 96..100 by
    // std::min; bandRows must be positive.
    const int bands = (rows + bandRows - 1) / bandRows;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int b = range.start; b < range.end; ++b)
            fn(b * bandRows, std::min(rows, (b + 1) * bandRows));
    });
}

int byteImageCaps(int kind, int way)
{
    // Kinds 0 and 1 are the bilevel and 16-colour images.
    return kind >= 2 ? way : TOOL_WAY_CANNOT;
}

int WindowFilterTool::execute(int mode, int)
{
    if (mode != 1) return TOOL_BAD_MODE;
    WA* image = imageParam(TP_SOURCE);
    if (!image || image->isNull()) return TOOL_MISSING_PARAMETER;
    if (!hasByteChannels(image->type()) || !accepts(*image)) return TOOL_WRONG_KIND;
    // Windows default to 3 x 3 and must lie within 1..maxWindow() on each side.
    const int kw = intParam(0, 3), kh = intParam(1, 3);
    if (kw < 1 || kh < 1 || kw > maxWindow() || kh > maxWindow()) return TOOL_BAD_PARAMETER;

    // An inverted fragment may cover any part of the image; otherwise only its bound can change.
    const Fragment* fragment = fragmentParam(TP_FRAGMENT);
    const Rect area = !fragment || IsFrgInverted(fragment)
                          ? image->rect()
                          : GetFragmentBoundRect(fragment).intersected(image->rect());
    if (area.isEmpty()) return TOOL_OK;

    cv::Mat inImage = writableViewOf(*image)(toCvRect(area, image->height()));
    cv::Mat filtered;
    // Filtering into a separate Mat lets every window read the original pixels; the image changes
    // only when the result is copied back.
    filter(inImage, filtered, kw, kh);
    // The whole image (an inverted empty fragment) and plain rectangles cover
    // all of `area`: no mask to build.
    const int kind = fragment ? GetFragmentType(fragment) : FRG_EMPTY;
    if (!fragment || (kind == FRG_EMPTY && IsFrgInverted(fragment)) ||
        (kind == FRG_RECT && !IsFrgInverted(fragment))) {
        filtered.copyTo(inImage);
        return TOOL_OK;
    }
    // Coverage top row first: image row area.y + j lands in mask row height - 1 - j.
    cv::Mat mask(area.height, area.width, CV_8UC1);
    fragment->rasterize(area, mask.ptr(area.height - 1), -int(mask.step));
    // A fragment that turns out to cover the whole area is copied without the mask.
    if (cv::countNonZero(mask) == area.width * area.height)
        filtered.copyTo(inImage);
    else
        filtered.copyTo(inImage, mask);
    return TOOL_OK;
}

int NewImageTool::execute(int mode, int)
{
    if (mode != 0) return TOOL_BAD_MODE;
    const WA* source = imageParam(TP_SOURCE);
    if (!source || source->isNull()) return TOOL_MISSING_PARAMETER;
    if (!hasByteChannels(source->type())) return TOOL_WRONG_KIND;
    mResult.reset();
    const int status = make(*source, mResult);
    if (status != TOOL_OK) return status;
    // A make() that reports success but leaves the result null is treated as running out of
    // memory.
    if (mResult.isNull()) return TOOL_NO_MEMORY;
    return setParameter(TP_IMAGE, 0, &mResult);
}

} // namespace pigmenta
