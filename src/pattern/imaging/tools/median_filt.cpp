// "median_filt": the median of every k x k window, exact for any window from
// 1 to 15 a side, odd or even. It removes spots from the index map (positions
// 0..n-1 of the chosen colours, usually 32 or fewer distinct values) and also
// works per channel on true-colour pictures.
//
// Median of an even count: the lower median, the value at position
// (count - 1) / 2 of the sorted window, so the result is always a value that
// occurs in the window (an index map never gets a position between two).
// Window placement: columns x - w/2 .. x + (w-1)/2 and, as the picture is
// seen, rows from h/2 above to (h-1)/2 below; an even window reaches one
// further left and up. Edge pixels repeat beyond the image.
//
// Method: histograms over the values present (ranked, at most 256 bins,
// rounded up to 16). One histogram per column of the window's height slides
// down a row at a time (two updates per column); the window histogram slides
// right by adding one column histogram and removing another, and the median
// is found by counting through its bins. With up to 64 values (index maps)
// that costs a few dozen byte operations a pixel whatever the window. With
// more, only a coarse window histogram (16 groups of 16 values) slides; the
// 16 fine bins of the group holding the median are then summed from the
// window's columns, which costs the window width instead of all the bins.
// Counts fit in bytes because a window holds at most 15 x 15 = 225 pixels.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pigmenta {

namespace {

constexpr int kMaxSide = 15;
constexpr int kBandRows = 96;

// Bins beyond which the window histogram slides coarse and fine.
constexpr int kMaxFlatBins = 64;

// Among 16 bins, the first whose running count exceeds `target` (there must
// be one); `before` receives the count of the bins ahead of it.
int findInSixteen(const uint8_t* bins, int target, int& before)
{
#if defined(__SSE2__)
    // Prefix sums (they stay below 226: no wrap), then the first lane >= target + 1.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bins));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
    const __m128i t = _mm_set1_epi8(char(target + 1));
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v));
    const int i = __builtin_ctz(unsigned(hits));
    alignas(16) uint8_t prefix[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(prefix), v);
    before = i ? prefix[i - 1] : 0;
    return i;
#else
    int count = 0;
    for (int i = 0; i < 16; ++i) {
        if (count + bins[i] > target) {
            before = count;
            return i;
        }
        count += bins[i];
    }
    before = count;
    return 15;
#endif
}

int sumOfSixteen(const uint8_t* bins)
{
#if defined(__SSE2__)
    const __m128i sad =
        _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bins)), _mm_setzero_si128());
    return _mm_cvtsi128_si32(sad) + _mm_extract_epi16(sad, 4);
#else
    int sum = 0;
    for (int i = 0; i < 16; ++i)
        sum += bins[i];
    return sum;
#endif
}

// Which bin holds the value at sorted position `target` of a window whose
// histogram is `bins` (nb bins, a multiple of 16).
int binAtPosition(const uint8_t* bins, int nb, int target)
{
    for (int c = 0; c + 16 < nb; c += 16) {
        const int sum = sumOfSixteen(bins + c);
        if (sum > target) {
            int before;
            return c + findInSixteen(bins + c, target, before);
        }
        target -= sum;
    }
    int before;
    return nb - 16 + findInSixteen(bins + nb - 16, target, before);
}

// kernel += add - sub, bin by bin (byte arithmetic; the true counts stay in range).
void slideBins(uint8_t* kernel, const uint8_t* add, const uint8_t* sub, int nb)
{
#if defined(__SSE2__)
    for (int c = 0; c < nb; c += 16) {
        __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kernel + c));
        k = _mm_add_epi8(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + c)));
        k = _mm_sub_epi8(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + c)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kernel + c), k);
    }
#else
    for (int c = 0; c < nb; ++c)
        kernel[c] = uint8_t(kernel[c] + add[c] - sub[c]);
#endif
}

// sum = the 16 bins at `first`, `first + stride`, ... (count of them), added up.
void addSixteens(uint8_t* sum, const uint8_t* first, size_t stride, int count)
{
#if defined(__SSE2__)
    __m128i s = _mm_setzero_si128();
    for (int i = 0; i < count; ++i)
        s = _mm_add_epi8(
            s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + size_t(i) * stride)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), s);
#else
    std::fill(sum, sum + 16, 0);
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 16; ++b)
            sum[b] = uint8_t(sum[b] + first[size_t(i) * stride + b]);
#endif
}

// The values present in a plane, ranked: rank[value] and value[rank].
struct Ranking {
    std::array<uint8_t, 256> rank{};
    std::array<uint8_t, 256> value{};
    int bins = 16; // count of values present, rounded up to 16
};

Ranking rankValues(const cv::Mat& plane)
{
    std::array<bool, 256> present{};
    for (int y = 0; y < plane.rows; ++y) {
        const uint8_t* row = plane.ptr<uint8_t>(y);
        for (int x = 0; x < plane.cols; ++x)
            present[row[x]] = true;
    }
    Ranking r;
    int n = 0;
    for (int v = 0; v < 256; ++v) {
        if (!present[v]) continue;
        r.rank[v] = uint8_t(n);
        r.value[n++] = uint8_t(v);
    }
    r.bins = std::max(16, (n + 15) / 16 * 16);
    return r;
}

// Output rows [y0, y1) of the median of `padded` (rows and columns grown by
// the window less one).
void medianBand(const cv::Mat& padded, cv::Mat& out, const Ranking& r, int kw, int kh, int y0,
                int y1)
{
    const int nb = r.bins, pw = padded.cols, target = (kw * kh - 1) / 2;
    const bool twoLevel = nb > kMaxFlatBins;
    // The sliding window histogram: all bins, or the 16 coarse groups.
    const int slid = twoLevel ? 16 : nb;
    std::vector<uint8_t> columns(size_t(pw) * nb, 0); // per padded column: kh rows' histogram
    std::vector<uint8_t> coarse(twoLevel ? size_t(pw) * 16 : 0, 0);
    const std::vector<uint8_t>& slidColumns = twoLevel ? coarse : columns;
    std::vector<uint8_t> kernel(static_cast<size_t>(slid));
    const auto addRow = [&](int y, int delta) {
        const uint8_t* row = padded.ptr<uint8_t>(y);
        for (int c = 0; c < pw; ++c) {
            const int rank = r.rank[row[c]];
            columns[size_t(c) * nb + rank] += uint8_t(delta);
            if (twoLevel) coarse[size_t(c) * 16 + (rank >> 4)] += uint8_t(delta);
        }
    };
    for (int y = y0; y < y0 + kh; ++y)
        addRow(y, 1);
    for (int y = y0; y < y1; ++y) {
        if (y > y0) {
            addRow(y - 1, -1);
            addRow(y + kh - 1, 1);
        }
        std::fill(kernel.begin(), kernel.end(), 0);
        for (int c = 0; c < kw; ++c)
            for (int b = 0; b < slid; ++b)
                kernel[size_t(b)] += slidColumns[size_t(c) * slid + b];
        uint8_t* dst = out.ptr<uint8_t>(y);
        for (int x = 0; x < out.cols; ++x) {
            if (!twoLevel) {
                dst[x] = r.value[size_t(binAtPosition(kernel.data(), nb, target))];
            } else {
                int before, rest;
                const int group = findInSixteen(kernel.data(), target, before);
                alignas(16) uint8_t fine[16];
                addSixteens(fine, &columns[size_t(x) * nb + size_t(group) * 16], size_t(nb), kw);
                dst[x] = r.value[size_t(group * 16 + findInSixteen(fine, target - before, rest))];
            }
            if (x + 1 < out.cols)
                slideBins(kernel.data(), &slidColumns[size_t(x + kw) * slid],
                          &slidColumns[size_t(x) * slid], slid);
        }
    }
}

void medianOfPadded(const cv::Mat& padded, cv::Mat& out, int kw, int kh)
{
    const Ranking ranking = rankValues(padded);
    out.create(padded.rows - kh + 1, padded.cols - kw + 1, CV_8UC1);
    forEachBand(out.rows, kBandRows,
                [&](int y0, int y1) { medianBand(padded, out, ranking, kw, kh, y0, y1); });
}

void medianFilter(const cv::Mat& src, cv::Mat& dst, int kw, int kh)
{
    CV_Assert(kw >= 1 && kh >= 1 && kw <= kMaxSide && kh <= kMaxSide && src.depth() == CV_8U);
    cv::Mat padded;
    cv::copyMakeBorder(src, padded, kh / 2, (kh - 1) / 2, kw / 2, (kw - 1) / 2,
                       cv::BORDER_REPLICATE);
    if (padded.channels() == 1) return medianOfPadded(padded, dst, kw, kh);
    std::vector<cv::Mat> planes, results(size_t(padded.channels()));
    cv::split(padded, planes);
    for (size_t c = 0; c < planes.size(); ++c)
        medianOfPadded(planes[c], results[c], kw, kh);
    cv::merge(results, dst);
}

class MedianFilterTool : public WindowFilterTool {
protected:
    int maxWindow() const override { return kMaxSide; }
    // The median only compares values: palette positions are as good as grey levels.
    bool accepts(const WA&) const override { return true; }
    void filter(const cv::Mat& src, cv::Mat& dst, int kw, int kh) const override
    {
        medianFilter(src, dst, kw, kh);
    }
};

} // namespace

void registerMedianFilter(ToolSite& site)
{
    site.registerTool("median_filt", [] { return std::make_unique<MedianFilterTool>(); });
}

} // namespace pigmenta
