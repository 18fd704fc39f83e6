// Region masks: the scanline fill of one area of an 8-bit image.

#include "pattern/region_mask.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pigmenta {

// --- Stack ------------------------------------------------------------------------

Stack::~Stack()
{
    while (mFirst) {
        Chunk* next = mFirst->next;
        delete mFirst;
        mFirst = next;
    }
}

Stack::Chunk* Stack::newChunk(Chunk* previous)
{
    Chunk* chunk = new (std::nothrow) Chunk;
    if (!chunk) throw FaultOfMemory();
    chunk->previous = previous;
    ++mChunks;
    return chunk;
}

void Stack::push(int x, int y)
{
    if (!mTop) {
        mFirst = mTop = newChunk(nullptr);
    } else if (mUsed == kChunkPairs) {
        if (!mTop->next) mTop->next = newChunk(mTop);
        mTop = mTop->next;
        mUsed = 0;
    }
    mTop->pairs[2 * mUsed] = x;
    mTop->pairs[2 * mUsed + 1] = y;
    ++mUsed;
}

void Stack::pop(int& x, int& y)
{
    if (mUsed == 0) throw Range();
    --mUsed;
    x = mTop->pairs[2 * mUsed];
    y = mTop->pairs[2 * mUsed + 1];
    if (mUsed == 0 && mTop->previous) {
        mTop = mTop->previous;
        mUsed = kChunkPairs;
    }
}

namespace {

// --- The fill -----------------------------------------------------------------------

using MatchTable = std::array<bool, 256>;

MatchTable matchTable(int seedValue, int tolerance)
{
    MatchTable table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = std::abs(v - seedValue) < tolerance;
    return table;
}

// The pixels the fill has reached (255), over a box that grows as the fill
// spreads. A growth at least doubles the box towards the side the fill passed
// (clipped to the image), so all growth together costs O(final box area), and
// the final box is at most twice the area's bounding box each way.
class ReachedCells {
public:
    ReachedCells(const Rect& limit, int x, int y)
        : mLimit(limit), mLeft(x), mRight(x), mBottom(y), mTop(y)
    {
        resize(Rect{x - 32, y - 4, 64, 8}.intersected(limit));
    }

    // Row y of the box (its column 0 is box().x), or null when y lies outside it.
    const uint8_t* row(int y) const
    {
        if (y < mBox.bottom() || y >= mBox.top()) return nullptr;
        return mCells.data() + size_t(y - mBox.y) * size_t(mBox.width);
    }
    const Rect& box() const { return mBox; }

    // Marks columns left ... right of row y. Throws std::bad_alloc.
    void markRun(int y, int left, int right)
    {
        if (left < mBox.left() || right >= mBox.right() || y < mBox.bottom() || y >= mBox.top())
            grow(y, left, right);
        uint8_t* cells = mCells.data() + size_t(y - mBox.y) * size_t(mBox.width);
        std::memset(cells + (left - mBox.x), 255, size_t(right - left + 1));
        mLeft = std::min(mLeft, left);
        mRight = std::max(mRight, right);
        mBottom = std::min(mBottom, y);
        mTop = std::max(mTop, y);
    }

    // The reached pixels as a mask over their bounding box; null without memory.
    FragmentPtr toMask() const
    {
        const Rect bound = Rect::fromEdges(mLeft, mBottom, mRight + 1, mTop + 1);
        FragmentPtr mask = CreateEmptyMask(bound);
        if (!mask) return nullptr;
        WA& image = *GetMaskWA(mask.get());
        for (int j = 0; j < bound.height; ++j)
            std::memcpy(image.rowWrite(j), row(bound.y + j) + (bound.x - mBox.x),
                        size_t(bound.width));
        return mask;
    }

private:
    void grow(int y, int left, int right)
    {
        int l = mBox.left(), r = mBox.right(), b = mBox.bottom(), t = mBox.top();
        if (left < l) l = std::min(left, l - mBox.width);
        if (right >= r) r = std::max(right + 1, r + mBox.width);
        if (y < b) b = std::min(y, b - mBox.height);
        if (y >= t) t = std::max(y + 1, t + mBox.height);
        resize(Rect::fromEdges(l, b, r, t).intersected(mLimit));
    }

    void resize(const Rect& box)
    {
        std::vector<uint8_t> cells(size_t(box.width) * size_t(box.height), 0);
        for (int y = mBox.bottom(); y < mBox.top(); ++y)
            std::memcpy(cells.data() + size_t(y - box.y) * size_t(box.width) + (mBox.x - box.x),
                        row(y), size_t(mBox.width));
        mCells = std::move(cells);
        mBox = box;
    }

    Rect mLimit; // the image
    Rect mBox;   // where mCells lies; holds every reached pixel
    std::vector<uint8_t> mCells;
    int mLeft, mRight, mBottom, mTop; // bounding box of the reached pixels (inclusive)
};

// One image row seen by the fill: a pixel is open while it matches and has
// not been reached.
struct FillRow {
    const uint8_t* pixels;
    const uint8_t* reached; // over columns reachedLeft ..., or null
    int reachedLeft;
    int reachedRight; // exclusive
    const MatchTable* match;

    FillRow(const WA& image, const ReachedCells& cells, const MatchTable& table, int y)
        : pixels(image.row(y)), reached(cells.row(y)), reachedLeft(cells.box().left()),
          reachedRight(cells.box().right()), match(&table)
    {
    }
    bool open(int x) const
    {
        if (!(*match)[pixels[x]]) return false;
        return !reached || x < reachedLeft || x >= reachedRight || !reached[x - reachedLeft];
    }
};

// Pushes the rightmost column of every maximal group of open pixels among
// columns left ... right of row y.
void pushOpenGroups(Stack& stack, const FillRow& row, int y, int left, int right)
{
    bool inGroup = false;
    for (int x = left; x <= right; ++x) {
        const bool open = row.open(x);
        if (inGroup && !open) stack.push(x - 1, y);
        inGroup = open;
    }
    if (inGroup) stack.push(right, y);
}

// The area connected to the seed. Each popped point that is still open starts
// a run that is marked at once, so no pixel is filled twice; a point pushed
// more than once (from the rows above and below) is simply skipped later.
FragmentPtr fillFromSeed(const WA& image, const MatchTable& match, int x, int y)
{
    if (!match[image.row(y)[x]]) return CreateEmptyMask(Rect{x, y, 1, 1});
    const int width = image.width(), height = image.height();
    ReachedCells cells(image.rect(), x, y);
    Stack stack;
    stack.push(x, y);
    while (!stack.isEmpty()) {
        int px, py;
        stack.pop(px, py);
        const FillRow here(image, cells, match, py);
        if (!here.open(px)) continue;
        int left = px, right = px;
        while (right + 1 < width && here.open(right + 1))
            ++right;
        while (left > 0 && here.open(left - 1))
            --left;
        cells.markRun(py, left, right);
        if (py > 0) pushOpenGroups(stack, FillRow(image, cells, match, py - 1), py - 1, left, right);
        if (py + 1 < height)
            pushOpenGroups(stack, FillRow(image, cells, match, py + 1), py + 1, left, right);
    }
    return cells.toMask();
}

// Every matching pixel of the image, cropped to their bounding box.
FragmentPtr matchWholeImage(const WA& image, const MatchTable& match)
{
    FragmentPtr mask = CreateEmptyMask(image.rect());
    if (!mask) return nullptr;
    WA& out = *GetMaskWA(mask.get());
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* src = image.row(y);
        uint8_t* dst = out.rowWrite(y);
        for (int x = 0; x < image.width(); ++x)
            dst[x] = match[src[x]] ? 255 : 0;
    }
    CropMaskToBounds(mask.get()); // false when nothing matched: the empty mask stays
    return mask;
}

} // namespace

FragmentPtr BuildRegionMask(const WA& image, const RegionOptions& options, int x, int y)
{
    if (image.isNull() || (image.type() != WA_GREY && image.type() != WA_PAL256)) return nullptr;
    if (!image.rect().contains(x, y)) return nullptr;
    const MatchTable match = matchTable(image.row(y)[x], options.tolerance);
    try {
        return options.contiguous ? fillFromSeed(image, match, x, y)
                                  : matchWholeImage(image, match);
    } catch (const std::bad_alloc&) { // Stack::FaultOfMemory included
        return nullptr;
    } catch (const Stack::Range&) {
        return nullptr;
    }
}

} // namespace pigmenta
