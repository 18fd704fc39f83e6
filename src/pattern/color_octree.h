#pragma once
// ColorOctree: finds the dominant colours of a picture for the palette
// builder. Each pixel walks down from the root by one bit of red, green and
// blue per level (most significant first) and counts in every node on its
// way. Whenever the tree holds more leaves than its leaf limit, the least
// populous node of the deepest reducible level is folded into one leaf, and
// from then on no pixel is sorted deeper than that level.
//
// The result depends on the order the pixels arrive in: feed a picture row by
// row in its own numbering (row 0, the bottom row, first), each row left to
// right.
//
// Channel sums and pixel counts are 64-bit: a 32-bit sum overflows once some
// 16.8 million bright pixels meet in one node, which a large photo reaches.
//
// How it is kept fast, with results identical to the plain walk:
// - A pixel is added only to the node where its walk ends; a node's count
//   and sums for the rules above are its own plus those of its subtree,
//   added up when a reduction or the read-out needs them.
// - The walk's end depends only on the top depth-limit bits of each channel,
//   and the tree changes seldom (on a photo, a few hundred times in 12
//   million pixels). A table by the top 5 bits of each channel remembers the
//   last end node found there; it is used only when that node is still
//   alive, still ends walks, and lies on the colour's path, so it can never
//   answer wrongly.
// Cost: a remembered pixel is a table look-up and four additions; a walk
// visits at most depth limit + 1 nodes. Nothing is allocated once the pool
// has grown to its working size (nodes are recycled through a free list).
// Memory: 256 KiB for the table plus about leaf limit x 9 nodes of 128
// bytes.

#include "pattern/rgb.h"

#include <cstdint>
#include <deque>
#include <new>
#include <vector>

namespace pigmenta {

// A quantiser asked for fewer than 2 colours. It is a std::bad_alloc, so
// that it ends the command the way running out of memory does.
class TooFewColorsError : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

class ColorOctree {
public:
    static constexpr int kMaxDepth = 8;

    // Throws TooFewColorsError when `wanted` < 2.
    explicit ColorOctree(int wanted);
    ColorOctree(const ColorOctree&) = delete;
    ColorOctree& operator=(const ColorOctree&) = delete;

    // 8 below 8 wanted, otherwise ((wanted - 2) / 7) * 7 + 8.
    static int leafLimitFor(int wanted);

    void addPixel(uint8_t blue, uint8_t green, uint8_t red)
    {
        const uint32_t color = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
        Node*& end = mEnds[endSlot(red, green, blue)];
        if (!end || !endsWalk(end, color)) end = walk(red, green, blue);
        addSums(end, 1, red, green, blue);
        if (mLeafCount > mLeafLimit) reduce();
    }
    // `width` pixels of 3 bytes in blue, green, red order.
    void addRow(const uint8_t* bgr, int width);

    // The mean colours (sum / count per channel, truncated) of the most
    // populous leaves, at most wanted of them, least populous first; leaves
    // of equal count keep their tree order (slot order, depth first).
    std::vector<Rgb> colors() const;

    int wanted() const { return mWanted; }
    int leafLimit() const { return mLeafLimit; }
    int leafCount() const { return mLeafCount; }
    // No pixel is sorted below this level.
    int depthLimit() const { return mDepthLimit; }

private:
    struct Node {
        uint64_t count = 0;          // pixels that ended here (see above)
        uint64_t sum[3] = {0, 0, 0}; // their red, green, blue
        Node* child[8] = {};         // slot: red bit x 4 + green bit x 2 + blue bit
        Node* prev = nullptr;        // reducible list of this level
        Node* next = nullptr;
        uint32_t prefix = 0; // 0xRRGGBB of the path: the top `level` bits of each channel
        int level = 0;       // root 0
        int childCount = 0;
        bool leaf = false;
        bool inList = false;
        bool alive = false; // false while on the free list
    };
    struct Totals {
        uint64_t count = 0;
        uint64_t sum[3] = {0, 0, 0};
    };

    static constexpr int kEndBits = 5; // per channel, for the table of end nodes

    static uint32_t endSlot(uint8_t red, uint8_t green, uint8_t blue)
    {
        constexpr int drop = 8 - kEndBits;
        return (uint32_t(red >> drop) << (2 * kEndBits)) | (uint32_t(green >> drop) << kEndBits) |
               uint32_t(blue >> drop);
    }
    static void addSums(Node* node, uint64_t count, uint64_t red, uint64_t green, uint64_t blue)
    {
        node->count += count;
        node->sum[0] += red;
        node->sum[1] += green;
        node->sum[2] += blue;
    }
    // The top `level` bits of each channel of 0xRRGGBB.
    static uint32_t pathMask(int level)
    {
        const uint32_t byte = (0xff00u >> level) & 0xffu;
        return byte * 0x010101u;
    }
    // The walk for `color` ends at `node`.
    bool endsWalk(const Node* node, uint32_t color) const
    {
        const bool ends = node->leaf ? node->level <= mDepthLimit : node->level == mDepthLimit;
        return node->alive && ends && (color & pathMask(node->level)) == node->prefix;
    }
    Node* walk(uint8_t red, uint8_t green, uint8_t blue);
    Node* newNode(int level, uint32_t prefix);
    void freeSubtree(Node* node);
    void pushFront(Node* node);
    void unlink(Node* node);
    void reduce();
    static Totals totals(const Node* node);
    void collectLeaves(const Node* node, std::vector<const Node*>& leaves) const;

    int mWanted;
    int mLeafLimit;
    int mLeafCount = 0;
    int mDepthLimit = kMaxDepth;
    Node* mReducible[kMaxDepth] = {}; // list heads, one per level 0 ... 7
    std::deque<Node> mPool;           // stable addresses; never shrinks
    std::vector<Node*> mFree;
    Node* mRoot;
    std::vector<Node*> mEnds; // by endSlot(): the end node last found there
};

} // namespace pigmenta
