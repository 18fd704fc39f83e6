// The editing operations done by named tools: the texts they get are those
// the tools are known by, so they are built here and nowhere else.

#include "doc/picture_edit.h"
#include "pattern/imaging/true_color.h"
#include "pattern/tool_runner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace pigmenta {

namespace {

constexpr int kFilterWindow = 3;

WA filterInPlace(ToolSite& site, const char* tool, const WA& picture, const Fragment* selection)
{
    WA out = toTrueColor(picture);
    if (out.isNull() || !out.detach()) return WA();
    char values[32];
    std::snprintf(values, sizeof values, "%d,%d,0,0", kFilterWindow, kFilterWindow);
    // The runner may hand the fragment to the tool, which takes it as
    // writable: give it a copy so the document's selection stays as it is.
    FragmentPtr fragment = CreateFragmentIndirect(selection);
    if (!RunToolInPlace(site, tool, out, values, "%d,%d,%d,%d", fragment.get())) return WA();
    return out;
}

// In 64 bits: the dialog allows sides up to 100000, whose products overflow
// an int. Results beyond an int are clamped; the dialog refuses them anyway.
int otherSide(int side, int startThis, int startOther)
{
    if (startThis == 0) return 0;
    return int(std::min<int64_t>(int64_t(side) * startOther / startThis, INT32_MAX));
}

} // namespace

int rotateAngle(int degrees, bool right)
{
    return right ? degrees : 360 - degrees;
}

bool rotateNeedsBackground(int angle)
{
    return angle % 90 != 0;
}

WA rotateByDegree(ToolSite& site, const WA& picture, int angle, Rgb background)
{
    const WA src = toTrueColor(picture);
    if (src.isNull()) return WA();
    char values[64];
    std::snprintf(values, sizeof values, "%d,{%d,%d,%d}", angle * 100, background.red,
                  background.green, background.blue);
    WA out;
    if (!RunToolToNewImage(site, "ImageRotate", src, out, values, "%d,%c")) return WA();
    return out;
}

WA sharpenPicture(ToolSite& site, const WA& picture, const Fragment* selection)
{
    return filterInPlace(site, "sharp_filt", picture, selection);
}

WA smoothPicture(ToolSite& site, const WA& picture, const Fragment* selection)
{
    return filterInPlace(site, "smooth_simp", picture, selection);
}

int resizeHeightForWidth(int width, int startWidth, int startHeight)
{
    return otherSide(width, startWidth, startHeight);
}

int resizeWidthForHeight(int height, int startWidth, int startHeight)
{
    return otherSide(height, startHeight, startWidth);
}

WA resizePicture(ToolSite& site, const WA& picture, int width, int height)
{
    const WA src = toTrueColor(picture);
    if (src.isNull()) return WA();
    char values[96];
    std::snprintf(values, sizeof values, "{%d,%d},0,%d,%d", width, height, src.xDpi(),
                  src.xDpi());
    WA out;
    if (!RunToolToNewImage(site, "Change_Size", src, out, values, "%p,%d,%d,%d")) return WA();
    return out;
}

} // namespace pigmenta
