// "sharp_filt": unsharp masking over a window (3 x 3 as the picture editor
// uses it): each pixel moves away from its window's mean by as much as it
// differs from it, 2 x pixel - mean, clamped to 0..255. Flat areas stay as
// they are; edges gain contrast. Within the fragment; edge pixels repeat
// beyond the image.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

namespace pigmenta {

namespace {

class SharpFilterTool : public WindowFilterTool {
protected:
    int maxWindow() const override { return 63; }
    void filter(const cv::Mat& src, cv::Mat& dst, int kw, int kh) const override
    {
        cv::Mat mean;
        cv::blur(src, mean, cv::Size(kw, kh), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::addWeighted(src, 2.0, mean, -1.0, 0.0, dst);
    }
};

} // namespace

void registerSharpFilter(ToolSite& site)
{
    site.registerTool("sharp_filt", [] { return std::make_unique<SharpFilterTool>(); });
}

} // namespace pigmenta
