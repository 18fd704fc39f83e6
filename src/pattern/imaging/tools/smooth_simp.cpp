// "smooth_simp": the mean over a window (3 x 3 as the picture editor uses it),
// within the fragment. Edge pixels repeat beyond the image.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

namespace pigmenta {

namespace {

class SmoothFilterTool : public WindowFilterTool {
protected:
    int maxWindow() const override { return 63; }
    void filter(const cv::Mat& src, cv::Mat& dst, int kw, int kh) const override
    {
        cv::blur(src, dst, cv::Size(kw, kh), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    }
};

} // namespace

void registerSmoothFilter(ToolSite& site)
{
    site.registerTool("smooth_simp", [] { return std::make_unique<SmoothFilterTool>(); });
}

} // namespace pigmenta
