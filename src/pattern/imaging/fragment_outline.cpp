// Outline of a fragment as merged lattice segments, for the view to stroke.

#include "pattern/imaging/fragment.h"

#include <climits>

namespace pigmenta {

std::vector<Segment> FragmentOutline(const Fragment* fragment, const Rect& area)
{
    std::vector<Segment> out;
    if (!fragment || area.isEmpty()) return out;
    // Coverage rows carry one pixel of margin on each side: index i is column
    // area.x - 1 + i. Lattice line x = area.x + k lies between indices k and k + 1.
    const int span = area.width + 2;
    std::vector<uint8_t> below(static_cast<size_t>(span)), here(static_cast<size_t>(span));
    const auto coverRow = [&](int y, std::vector<uint8_t>& row) {
        fragment->rasterize(Rect{area.x - 1, y, span, 1}, row.data(), span);
    };
    constexpr int kClosed = INT_MIN;
    std::vector<int> openSince(size_t(area.width + 1), kClosed); // per vertical lattice line
    coverRow(area.y - 1, below);
    for (int y = area.y; y <= area.top(); ++y) {
        coverRow(y, here);
        // Horizontal edges on lattice line y, between rows y - 1 and y.
        int start = kClosed;
        for (int i = 1; i <= area.width + 1; ++i) {
            const bool edge = i <= area.width && below[size_t(i)] != here[size_t(i)];
            if (edge && start == kClosed) start = area.x + i - 1;
            if (!edge && start != kClosed) {
                out.push_back(Segment{Point{start, y}, Point{area.x + i - 1, y}});
                start = kClosed;
            }
        }
        // Vertical edges along row y, merged with those of the rows below.
        if (y < area.top()) {
            for (int k = 0; k <= area.width; ++k) {
                const bool edge = here[size_t(k)] != here[size_t(k + 1)];
                int& since = openSince[size_t(k)];
                if (edge && since == kClosed) since = y;
                if (!edge && since != kClosed) {
                    out.push_back(Segment{Point{area.x + k, since}, Point{area.x + k, y}});
                    since = kClosed;
                }
            }
        }
        below.swap(here);
    }
    for (int k = 0; k <= area.width; ++k)
        if (openSince[size_t(k)] != kClosed)
            out.push_back(
                Segment{Point{area.x + k, openSince[size_t(k)]}, Point{area.x + k, area.top()}});
    return out;
}

} // namespace pigmenta
