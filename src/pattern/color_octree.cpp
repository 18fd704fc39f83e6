#include "pattern/color_octree.h"

#include <algorithm>
#include <cassert>

namespace pigmenta {

const char* TooFewColorsError::what() const noexcept
{
    return "colour quantiser: fewer than 2 colours wanted";
}

int ColorOctree::leafLimitFor(int wanted)
{
    return wanted < 8 ? 8 : ((wanted - 2) / 7) * 7 + 8;
}

ColorOctree::ColorOctree(int wanted)
    : mWanted(wanted), mLeafLimit(0), mEnds(size_t(1) << (3 * kEndBits), nullptr)
{
    if (wanted < 2) throw TooFewColorsError();
    mLeafLimit = leafLimitFor(wanted);
    mRoot = newNode(0, 0);
}

ColorOctree::Node* ColorOctree::newNode(int level, uint32_t prefix)
{
    Node* node;
    if (mFree.empty()) {
        node = &mPool.emplace_back();
    } else {
        node = mFree.back();
        mFree.pop_back();
        *node = Node();
    }
    node->alive = true;
    node->level = level;
    node->prefix = prefix;
    if (level >= mDepthLimit) {
        node->leaf = true;
        ++mLeafCount;
    }
    return node;
}

void ColorOctree::freeSubtree(Node* node)
{
    for (Node* c : node->child)
        if (c) freeSubtree(c);
    if (node->leaf) --mLeafCount;
    if (node->inList) unlink(node);
    node->alive = false;
    mFree.push_back(node);
}

void ColorOctree::pushFront(Node* node)
{
    Node*& head = mReducible[node->level];
    node->prev = nullptr;
    node->next = head;
    if (head) head->prev = node;
    head = node;
    node->inList = true;
}

void ColorOctree::unlink(Node* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        mReducible[node->level] = node->next;
    if (node->next) node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    node->inList = false;
}

ColorOctree::Node* ColorOctree::walk(uint8_t red, uint8_t green, uint8_t blue)
{
    const uint32_t color = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
    Node* node = mRoot;
    while (!node->leaf && node->level < mDepthLimit) {
        const int shift = 7 - node->level;
        const int slot =
            (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
        Node*& child = node->child[slot];
        if (!child) {
            child = newNode(node->level + 1, color & pathMask(node->level + 1));
            if (++node->childCount > 1 && !node->inList) pushFront(node);
        }
        node = child;
    }
    return node;
}

void ColorOctree::addRow(const uint8_t* bgr, int width)
{
    // Neighbouring pixels mostly end in the same node (on a photo, runs of
    // four or five): while they do, sum them in registers and add the sums
    // once. `run` stays an end node because nothing changes the tree until a
    // pixel needs a walk, and the run is added before that walk. The empty
    // run's mask and prefix match no colour.
    Node* run = nullptr;
    uint32_t runMask = 0, runPrefix = 1;
    uint64_t count = 0, red = 0, green = 0, blue = 0;
    for (int x = 0; x < width; ++x, bgr += 3) {
        const uint32_t color = (uint32_t(bgr[2]) << 16) | (uint32_t(bgr[1]) << 8) | bgr[0];
        if ((color & runMask) == runPrefix) {
            ++count;
            red += bgr[2];
            green += bgr[1];
            blue += bgr[0];
            continue;
        }
        if (run) addSums(run, count, red, green, blue);
        Node* end = mEnds[endSlot(bgr[2], bgr[1], bgr[0])];
        if (end && endsWalk(end, color)) {
            run = end;
            runMask = pathMask(end->level);
            runPrefix = end->prefix;
            count = 1;
            red = bgr[2];
            green = bgr[1];
            blue = bgr[0];
        } else {
            run = nullptr;
            runMask = 0;
            runPrefix = 1;
            addPixel(bgr[0], bgr[1], bgr[2]);
        }
    }
    if (run) addSums(run, count, red, green, blue);
}

ColorOctree::Totals ColorOctree::totals(const Node* node)
{
    Totals t{node->count, {node->sum[0], node->sum[1], node->sum[2]}};
    for (const Node* c : node->child)
        if (c) {
            const Totals ct = totals(c);
            t.count += ct.count;
            for (int i = 0; i < 3; ++i)
                t.sum[i] += ct.sum[i];
        }
    return t;
}

void ColorOctree::reduce()
{
    int level = mDepthLimit - 1;
    while (level >= 0 && !mReducible[level])
        --level;
    // Over the leaf limit there are always two leaves whose paths part above
    // the depth limit, so some level has a reducible node.
    assert(level >= 0);
    if (level < 0) return;

    Node* smallest = mReducible[level];
    Totals folded = totals(smallest);
    for (Node* n = smallest->next; n; n = n->next) {
        const Totals t = totals(n);
        if (t.count < folded.count) {
            smallest = n;
            folded = t;
        }
    }
    unlink(smallest);
    for (Node*& c : smallest->child)
        if (c) {
            freeSubtree(c);
            c = nullptr;
        }
    smallest->count = folded.count;
    std::copy(std::begin(folded.sum), std::end(folded.sum), smallest->sum);
    smallest->childCount = 0;
    smallest->leaf = true;
    ++mLeafCount;
    if (level < mDepthLimit - 1) mDepthLimit = level + 1;
}

void ColorOctree::collectLeaves(const Node* node, std::vector<const Node*>& leaves) const
{
    if (node->leaf || node->level == mDepthLimit) {
        // Each such node holds at least one counted leaf, so they fit.
        assert(leaves.size() < size_t(mLeafLimit));
        if (leaves.size() < size_t(mLeafLimit)) leaves.push_back(node);
        return;
    }
    for (const Node* c : node->child)
        if (c) collectLeaves(c, leaves);
}

std::vector<Rgb> ColorOctree::colors() const
{
    std::vector<const Node*> found;
    found.reserve(size_t(mLeafLimit));
    collectLeaves(mRoot, found);
    std::vector<Totals> leaves;
    leaves.reserve(found.size());
    for (const Node* n : found)
        leaves.push_back(totals(n));
    // The collection has room for the leaf limit; its empty places sort
    // first, so only filled ones can be among the last `wanted`.
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const Totals& a, const Totals& b) { return a.count < b.count; });
    const size_t keep = std::min(leaves.size(), size_t(mWanted));
    std::vector<Rgb> out;
    out.reserve(keep);
    for (size_t i = leaves.size() - keep; i < leaves.size(); ++i) {
        const Totals& t = leaves[i];
        out.push_back(Rgb{uint8_t(t.sum[0] / t.count), uint8_t(t.sum[1] / t.count),
                          uint8_t(t.sum[2] / t.count)});
    }
    return out;
}

} // namespace pigmenta
