// "#Insert_Tool": pastes own parameter 0 (an image of the target's type) into
// TP_SOURCE with its pixel (0, 0) at the corner of the TP_FRAGMENT rectangle.
// Own parameter 1 is a mask image (8-bit, pixel (i, j) for pasted pixel
// (i, j); non-zero = paste); without it every pixel is pasted. Only pixels
// inside both the fragment and the target change; the others stay as they are.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include "pattern/imaging/fragment.h"

#include <cstring>
#include <vector>

namespace pigmenta {

namespace {

class InsertTool : public Tool {
public:
    int capsFlags(int kind) const override { return byteImageCaps(kind, TOOL_WAY_IN_PLACE); }

    int execute(int mode, int) override
    {
        if (mode != 1) return TOOL_BAD_MODE;
        WA* target = imageParam(TP_SOURCE);
        const Fragment* place = fragmentParam(TP_FRAGMENT);
        const WA* pasted = imageParam(0);
        const WA* mask = imageParam(1);
        if (!target || target->isNull() || !place || !pasted || pasted->isNull())
            return TOOL_MISSING_PARAMETER;
        if (pasted->type() != target->type() || !hasByteChannels(target->type()))
            return TOOL_WRONG_KIND;
        if (mask && mask->type() != WA_GREY && mask->type() != WA_PAL256) return TOOL_BAD_PARAMETER;

        const Rect bound = GetFragmentBoundRect(place);
        const Rect area =
            Rect{bound.x, bound.y, pasted->width(), pasted->height()}.intersected(target->rect());
        if (area.isEmpty()) return TOOL_OK;
        // Fragment coverage of the area, row j = image row area.y + j.
        std::vector<uint8_t> inside(size_t(area.width) * size_t(area.height));
        place->rasterize(area, inside.data(), area.width);

        const size_t bytes = target->type() == WA_TRUECOLOR ? 3 : 1;
        if (!target->detach()) return TOOL_NO_MEMORY;
        for (int j = 0; j < area.height; ++j) {
            const int y = area.y + j, py = y - bound.y;
            const uint8_t* from = pasted->row(py) + size_t(area.x - bound.x) * bytes;
            const uint8_t* keep = mask && py < mask->height() ? mask->row(py) : nullptr;
            const uint8_t* in = &inside[size_t(j) * size_t(area.width)];
            uint8_t* to = target->rowWrite(y) + size_t(area.x) * bytes;
            for (int i = 0; i < area.width; ++i) {
                const int px = area.x - bound.x + i;
                const bool masked = mask && (!keep || px >= mask->width() || keep[px] == 0);
                if (in[i] && !masked)
                    std::memcpy(to + size_t(i) * bytes, from + size_t(i) * bytes, bytes);
            }
        }
        return TOOL_OK;
    }
};

} // namespace

void registerInsertTool(ToolSite& site)
{
    site.registerTool("#Insert_Tool", [] { return std::make_unique<InsertTool>(); });
}

} // namespace pigmenta
