#include "doc/selection_scope.h"

namespace pigmenta {

SelectionScope::SelectionScope(const WA& picture, const Fragment* selection)
{
    mArea = picture.rect();
    if (!selection) return;
    if (!IsFrgInverted(selection)) mArea = GetFragmentBoundRect(selection).intersected(mArea);
    if (mArea.isEmpty()) return;
    // Our masks already carry the inversion (outside the shape reads 255), so
    // the bytes are used as they come.
    mMask = CreateMaskIndirect(selection, mArea);
    mMaskImage = GetMaskWA(mMask.get());
    mValid = mMaskImage != nullptr;
}

} // namespace pigmenta
