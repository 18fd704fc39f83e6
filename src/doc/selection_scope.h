#pragma once
// SelectionScope: which pixels of a picture an editing operation may change,
// given the document's selection. Shared by every operation that works
// "within the selection" (tone filters, colour reduction, area fills).
//
// Rule: no selection changes the whole picture; an inverted selection works
// over the whole picture and changes the pixels outside its shape; any other
// selection works over its bounding rectangle and changes the pixels inside
// its shape. The working rectangle is always clipped to the picture.
//
// Cost: one 8-bit mask over the working rectangle (none without a selection),
// built once; maskRow() is O(1).

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/true_color.h"
#include "pattern/imaging/wa.h"

namespace pigmenta {

class SelectionScope {
public:
    // Only the picture's size is read; the selection may be null.
    SelectionScope(const WA& picture, const Fragment* selection);

    // False when the mask could not be made (out of memory).
    bool isValid() const { return mValid; }
    // The working rectangle, inside the picture; may be empty.
    const Rect& area() const { return mArea; }
    // Mask bytes for image row y (area().y <= y < area().top()), one per
    // column of area(), non-zero where the pixel changes; null when every
    // pixel of the area changes.
    const uint8_t* maskRow(int y) const
    {
        return mMask ? mMaskImage->row(y - mArea.y) : nullptr;
    }

    // Calls op(pixel) for every changed pixel of a 24-bit image the size of
    // the picture; `pixel` points at its blue, green, red bytes. The image
    // must be detached already (rows are written in place).
    template <class PixelOp>
    void forEachPixel(WA& image, PixelOp&& op) const;

private:
    Rect mArea;
    FragmentPtr mMask;
    const WA* mMaskImage = nullptr;
    bool mValid = true;
};

template <class PixelOp>
void SelectionScope::forEachPixel(WA& image, PixelOp&& op) const
{
    for (int y = mArea.y; y < mArea.top(); ++y) {
        uint8_t* px = image.rowWrite(y) + 3 * mArea.x;
        const uint8_t* mask = maskRow(y);
        if (!mask) {
            for (int i = 0; i < mArea.width; ++i, px += 3)
                op(px);
            continue;
        }
        for (int i = 0; i < mArea.width; ++i, px += 3)
            if (mask[i]) op(px);
    }
}

// A 24-bit copy of the picture (widened if need be) in which op(pixel) has
// run on every changed pixel of the selection scope. Null when the picture is
// null or memory runs out.
template <class PixelOp>
WA changeInScope(const WA& picture, const Fragment* selection, PixelOp&& op)
{
    WA out = toTrueColor(picture);
    if (out.isNull() || !out.detach()) return WA();
    const SelectionScope scope(out, selection);
    if (!scope.isValid()) return WA();
    scope.forEachPixel(out, op);
    return out;
}

} // namespace pigmenta
