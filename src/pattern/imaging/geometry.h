#pragma once
// Integer points and rectangles in image coordinates: x counts columns from the
// left, y counts rows upwards from the bottom row (row 0), as every image of the
// system does. A rectangle is half-open: it covers x .. x+width-1 and
// y .. y+height-1.

#include <algorithm>
#include <cstdint>

namespace pigmenta {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Rect fromEdges(int left, int bottom, int right, int top)
    {
        return Rect{left, bottom, right - left, top - bottom};
    }
    int left() const { return x; }
    int bottom() const { return y; }
    int right() const { return x + width; } // exclusive
    int top() const { return y + height; }  // exclusive
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    Rect intersected(const Rect& o) const
    {
        const int l = std::max(x, o.x), b = std::max(y, o.y);
        const int r = std::min(right(), o.right()), t = std::min(top(), o.top());
        if (r <= l || t <= b) return Rect{l, b, 0, 0};
        return Rect{l, b, r - l, t - b};
    }
    Rect united(const Rect& o) const
    {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return fromEdges(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()),
                         std::max(top(), o.top()));
    }
    Rect translated(int dx, int dy) const { return Rect{x + dx, y + dy, width, height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace pigmenta
