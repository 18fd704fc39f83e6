// "Change_Size": a new image of another size. Own parameters: 0 the new size
// as a point {width, height}, 1 not used, 2 and 3 the horizontal and vertical
// resolution (dots per inch) for the new image; where either is not positive
// the source's resolution is kept.
//
// Shrinking in both directions averages the covered area of every new pixel
// (no aliasing when a 12-megapixel photo becomes a pattern of a thousand
// pixels); any growing uses cubic interpolation. A palette image whose
// palette is not the grey ramp holds positions, not levels: it takes the
// nearest pixel, so no position appears that was not there. The palette is
// copied.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

namespace pigmenta {

namespace {

class ChangeSizeTool : public NewImageTool {
protected:
    int make(const WA& source, WA& result) const override
    {
        const Point* size = param<Point>(0);
        if (!size) return TOOL_MISSING_PARAMETER;
        if (size->x < 1 || size->y < 1) return TOOL_BAD_PARAMETER;
        result = WA::create(source.type(), size->x, size->y, source.palette().data());
        if (result.isNull()) return TOOL_NO_MEMORY;

        const int xDpi = intParam(2, 0), yDpi = intParam(3, 0);
        result.setResolution(xDpi > 0 && yDpi > 0
                                 ? (uint32_t(yDpi & 0xffff) << 16) | uint32_t(xDpi & 0xffff)
                                 : source.resolution());

        const bool shrinking = size->x <= source.width() && size->y <= source.height();
        const int method = !holdsGreyLevels(source) && source.type() != WA_TRUECOLOR
                               ? cv::INTER_NEAREST
                           : shrinking ? cv::INTER_AREA
                                       : cv::INTER_CUBIC;
        cv::Mat dst = writableViewOf(result);
        cv::resize(viewOf(source), dst, dst.size(), 0, 0, method);
        return TOOL_OK;
    }
};

} // namespace

void registerChangeSize(ToolSite& site)
{
    site.registerTool("Change_Size", [] { return std::make_unique<ChangeSizeTool>(); });
}

} // namespace pigmenta
