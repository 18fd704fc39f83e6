#pragma once
// The area of one value around a seed pixel of an 8-bit image of palette
// positions, as a mask fragment. The pattern renderer asks for one area per
// number it places (on its reduced grid image); the "Select one area" tool
// asks once per click (on the index map). Both pass the default options, so
// an area is the 4-connected set of pixels holding exactly the seed's value.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/wa.h"

#include <new>
#include <stdexcept>

namespace pigmenta {

// Four ints, in this order (the record's stored layout).
struct RegionOptions {
    int contiguous = 1; // 1: only the area connected to the seed; 0: every matching pixel
    int tolerance = 1;  // a pixel matches when |value - seed value| < tolerance
    int method = 0;     // 0, the only method there is
    int channels = 7;   // all three channels; one-byte pixels have only one
};

// A stack of (x, y) pairs kept in chunks of kChunkPairs. Chunks are linked both
// ways and freed only when the stack is destroyed, so a stack that shrinks and
// grows again allocates nothing new and never moves an entry.
class Stack {
public:
    static constexpr int kChunkPairs = 32;

    // Popping an empty stack.
    class Range : public std::out_of_range {
    public:
        Range() : std::out_of_range("pop from an empty stack") {}
    };
    // A chunk could not be allocated.
    class FaultOfMemory : public std::bad_alloc {
    public:
        const char* what() const noexcept override { return "stack chunk allocation failed"; }
    };

    Stack() = default;
    ~Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // Throws FaultOfMemory when a new chunk is needed and cannot be had.
    void push(int x, int y);
    // Throws Range when the stack is empty.
    void pop(int& x, int& y);
    bool isEmpty() const { return mUsed == 0; }
    // Chunks allocated so far (they are kept until destruction).
    int chunkCount() const { return mChunks; }

private:
    struct Chunk {
        int pairs[2 * kChunkPairs];
        Chunk* previous = nullptr;
        Chunk* next = nullptr;
    };
    Chunk* newChunk(Chunk* previous);

    Chunk* mFirst = nullptr;
    Chunk* mTop = nullptr; // the chunk holding the top pair
    int mUsed = 0;         // pairs used in mTop; 0 only when the stack is empty
    int mChunks = 0;
};

// The area around (x, y) of `image` (type 4 or 8: one byte a pixel) as a mask:
// 255 inside, 0 outside. Null when the image is null or of another type, the
// seed lies outside it, or memory runs out.
//
// With contiguous = 1 the result is exactly what matching every pixel and then
// scanline-filling the match from the seed gives, but the fill runs on the
// image itself: it costs O(area + its outline) plus O(bounding box) for the
// mask, never O(image), and the mask covers the area's bounding box only.
// With contiguous = 0 every matching pixel counts, which costs one pass over
// the image; the mask is cropped to the matches' bounding box. When nothing
// matches (tolerance 0 or less) the mask has no set pixel.
//
// method and channels are accepted for the record's sake; they change nothing.
FragmentPtr BuildRegionMask(const WA& image, const RegionOptions& options, int x, int y);

} // namespace pigmenta
