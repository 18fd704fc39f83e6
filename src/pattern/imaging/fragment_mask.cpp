// Mask fragments: an 8-bit image over a rectangle anywhere in the plane.

#include "pattern/imaging/fragment_kinds.h"

#include <cstring>

namespace pigmenta {

namespace {

// OR over the whole row rather than an early exit: the loop vectorises.
bool rowIsClear(const uint8_t* row, int width)
{
    // A zero width counts as clear.
    uint8_t any = 0;
    for (int i = 0; i < width; ++i)
        any |= row[i];
    return any == 0;
}

MaskFragment* asMask(Fragment* fragment)
{
    // The type is checked before the static_cast, so a null pointer or any other kind gives
    // nullptr, and the callers below treat that as failure.
    return fragment && fragment->type() == FRG_MASK ? static_cast<MaskFragment*>(fragment)
                                                    : nullptr;
}

const MaskFragment* asMask(const Fragment* fragment)
{
    // The const_cast only shares code with the other overload; the result goes back out as const.
    return asMask(const_cast<Fragment*>(fragment));
}

} // namespace

FragmentPtr MaskFragment::clone() const
{
    return std::make_unique<MaskFragment>(*this); // pixels shared copy-on-write
}

Rect MaskFragment::boundRect() const
{
    const int w = mImage.width(), h = mImage.height();
    int bottom = 0;
    while (bottom < h && rowIsClear(mImage.row(bottom), w))
        ++bottom;
    // When no row holds a set pixel there is no bound.
    if (bottom == h) return Rect{};
    int top = h - 1;
    // Needs no lower limit: row `bottom` is known to hold a set pixel.
    while (rowIsClear(mImage.row(top), w))
        --top;
    // Each row only needs looking at outside the columns already known.
    int left = w, right = -1;
    // E.g. width 10 with a first row setting left to 3: later rows only scan columns 0..2 on that
    // side.
    for (int j = bottom; j <= top; ++j) {
        const uint8_t* row = mImage.row(j);
        for (int i = 0; i < left; ++i)
            if (row[i]) {
                left = i;
                break;
            }
        for (int i = w - 1; i > right; --i)
            if (row[i]) {
                right = i;
                break;
            }
    }
    return Rect::fromEdges(mOrigin.x + left, mOrigin.y + bottom, mOrigin.x + right + 1,
                           mOrigin.y + top + 1);
}

void MaskFragment::translate(int dx, int dy)
{
    mOrigin.x += dx;
    mOrigin.y += dy;
}

bool MaskFragment::crop(const Rect& part)
{
    WA image = WA::create(WA_GREY, part.width, part.height);
    // On allocation failure the mask keeps its old image and origin.
    if (image.isNull()) return false;
    image.setResolution(mImage.resolution());
    // `part` has to lie inside rect(); the source offset is its corner relative to the origin.
    WA::Copy(image, Point{0, 0}, mImage, Point{part.x - mOrigin.x, part.y - mOrigin.y}, part.width,
             part.height);
    mImage = std::move(image);
    mOrigin = Point{part.x, part.y};
    return true;
}

bool MaskFragment::shapeContains(int x, int y) const
{
    // The rect() test comes first so the image row and column stay in range.
    return rect().contains(x, y) && mImage.row(y - mOrigin.y)[x - mOrigin.x] != 0;
}

void MaskFragment::rasterizeRow(int y, int x0, int width, uint8_t* dst) const
{
    std::memset(dst, 0, size_t(width));
    const Rect r = rect();
    if (y < r.bottom() || y >= r.top()) return;
    const int begin = std::max(x0, r.left()), end = std::min(x0 + width, r.right());
    if (begin >= end) return;
    const uint8_t* src = mImage.row(y - r.y) + (begin - r.x);
    uint8_t* out = dst + (begin - x0);
    for (int i = 0; i < end - begin; ++i)
        out[i] = src[i] ? 255 : 0;
}

// --- Creation and access -------------------------------------------------------------

FragmentPtr CreateEmptyMask(const Rect& rect)
{
    if (rect.isEmpty()) return nullptr;
    WA image = WA::create(WA_GREY, rect.width, rect.height);
    if (image.isNull()) return nullptr;
    return std::make_unique<MaskFragment>(std::move(image), Point{rect.x, rect.y});
}

FragmentPtr CreateMaskIndirect(const Fragment* fragment, const Rect& rect)
{
    if (!fragment) return nullptr;
    FragmentPtr mask = CreateEmptyMask(rect);
    if (!mask) return nullptr;
    // Cannot be null: CreateEmptyMask only returns a MaskFragment.
    WA& image = asMask(mask.get())->image();
    // Image row 0 is the last row in memory: walk upwards with a negative stride.
    fragment->rasterize(rect, image.rowWrite(0), -image.bytesPerRow());
    return mask;
}

FragmentPtr CreateMaskFromWA(WA image, Point origin)
{
    // Only grey images are accepted, which keeps the image type the mask class expects.
    if (image.isNull() || image.type() != WA_GREY) return nullptr;
    return std::make_unique<MaskFragment>(std::move(image), origin);
}

bool CropMaskToBounds(Fragment* fragment)
{
    MaskFragment* mask = asMask(fragment);
    if (!mask) return false;
    const Rect bound = mask->boundRect();
    if (bound.isEmpty()) return false;
    // An already tight mask succeeds without copying; an empty mask fails and stays as it is.
    return bound == mask->rect() || mask->crop(bound);
}

WA* GetMaskWA(Fragment* mask)
{
    MaskFragment* m = asMask(mask);
    // Any fragment that is not a mask gives null.
    return m ? &m->image() : nullptr;
}

const WA* GetMaskWA(const Fragment* mask)
{
    const MaskFragment* m = asMask(mask);
    return m ? &m->image() : nullptr;
}

Rect GetMaskRect(const Fragment* mask)
{
    const MaskFragment* m = asMask(mask);
    // Any fragment that is not a mask gives an empty Rect.
    return m ? m->rect() : Rect{};
}

} // namespace pigmenta
