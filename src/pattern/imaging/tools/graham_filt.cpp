// "graham_filt": Kuwahara smoothing.
//
// It runs on the picture before the colour reduction, to flatten texture
// (foliage, skin, grain, noise) into even patches while keeping the borders
// between areas sharp, so that the reduced picture has fewer and cleaner
// areas. Each pixel takes the mean of whichever of the four quadrants of its
// window (upper-left, upper-right, lower-left, lower-right, each sharing the
// pixel) varies least. Near a border the calmest quadrant lies on the pixel's
// own side, so the border moves by no pixel and gets no halo. Variance is
// summed over the three channels, so borders between colours of equal
// brightness hold too.
//
// Cost: box sums of the pixels and of their squares, then four lookups a
// pixel, independent of the window (a bilateral or symmetric nearest
// neighbour filter costs window-area work a pixel: far too slow at 15 x 15
// on 12 megapixels). Sums are exact integers, so results do not depend on
// rounding or on how the rows are split between threads.
//
// Window: quadrants of (w/2 + 1) x (h/2 + 1) pixels; an odd window is covered
// exactly, an even one behaves as the next odd size. Edge pixels repeat
// beyond the image.

#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/imaging/tools/tool_support.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

namespace pigmenta {

namespace {

// Keeps a quadrant's sum of squared channels (3 x 255^2 x 32^2) within 32 bits.
constexpr int kMaxSide = 63;
// Rows a thread takes at once, and rows of the scratch planes within them:
// small enough for the planes to stay in cache, large enough that the halo
// of quadrant rows above and below costs little.
constexpr int kStripeRows = 256;
constexpr int kBandRows = 48;

// One thread's work over a stripe of rows, band by band, reusing its planes.
template <int C> class KuwaharaStripe {
public:
    KuwaharaStripe(const cv::Mat& src, cv::Mat& dst, int qx, int qy)
        : mSrc(src), mDst(dst), mQx(qx), mQy(qy), mN(qx * qy),
          // Rounded mean = (sum + n/2) / n by a multiply and shift: exact for
          // sums below 2^18 and n up to 1024, and far cheaper than a division.
          mReciprocal(((uint64_t(1) << 40) + uint64_t(mN) - 1) / uint64_t(mN))
    {
    }

    void run(int y0, int y1)
    {
        for (int y = y0; y < y1; y += kBandRows)
            band(y, std::min(y1, y + kBandRows));
    }

private:
    void band(int y0, int y1)
    {
        cv::copyMakeBorder(mSrc.rowRange(y0, y1), mPadded, mQy - 1, mQy - 1, mQx - 1, mQx - 1,
                           cv::BORDER_REPLICATE);
        mEnergy.create(mPadded.size(), CV_32SC1);
        for (int y = 0; y < mPadded.rows; ++y) {
            const uint8_t* p = mPadded.ptr<uint8_t>(y);
            int32_t* e = mEnergy.ptr<int32_t>(y);
            for (int x = 0; x < mPadded.cols; ++x) {
                int32_t sum = 0;
                for (int c = 0; c < C; ++c)
                    sum += int32_t(p[x * C + c]) * p[x * C + c];
                e[x] = sum;
            }
        }
        // Sums over the quadrant whose top-left corner is at each position.
        const cv::Size quadrant(mQx, mQy);
        cv::boxFilter(mPadded, mSums, CV_32S, quadrant, cv::Point(0, 0), false,
                      cv::BORDER_REPLICATE);
        cv::boxFilter(mEnergy, mEnergySums, CV_32S, quadrant, cv::Point(0, 0), false,
                      cv::BORDER_REPLICATE);
        computeSpread();
        for (int y = 0; y < y1 - y0; ++y)
            chooseRow(y, mDst.ptr<uint8_t>(y0 + y));
    }

    // n^2 x each quadrant's variance summed over the channels. The terms stay
    // below 2^40, so doubles hold them exactly: no rounding decides a choice.
    void computeSpread()
    {
        mSpread.create(mSums.size(), CV_64FC1);
        for (int y = 0; y < mSpread.rows; ++y) {
            const int32_t* s = mSums.ptr<int32_t>(y);
            const int32_t* e = mEnergySums.ptr<int32_t>(y);
            double* out = mSpread.ptr<double>(y);
            for (int x = 0; x < mSpread.cols; ++x) {
                double v = double(mN) * e[x];
                for (int c = 0; c < C; ++c)
                    v -= double(s[x * C + c]) * s[x * C + c];
                out[x] = v;
            }
        }
    }

    void chooseRow(int y, uint8_t* out) const
    {
        const int dx = mQx - 1, half = mN / 2;
        const int32_t* sUp = mSums.ptr<int32_t>(y);
        const int32_t* sDown = mSums.ptr<int32_t>(y + mQy - 1);
        const double* up = mSpread.ptr<double>(y);
        const double* down = mSpread.ptr<double>(y + mQy - 1);
        for (int x = 0; x < mDst.cols; ++x) {
            // Upper-left, upper-right, lower-left, lower-right: the first calmest
            // wins. Selects rather than branches: the winner is unpredictable.
            const double ul = up[x], ur = up[x + dx], ll = down[x], lr = down[x + dx];
            const bool right = ur < ul, lowerRight = lr < ll;
            const double upper = right ? ur : ul, lower = lowerRight ? lr : ll;
            const bool below = lower < upper;
            const int32_t* row = below ? sDown : sUp;
            const int32_t* s = row + (x + ((below ? lowerRight : right) ? dx : 0)) * C;
            for (int c = 0; c < C; ++c)
                out[x * C + c] = uint8_t((uint64_t(s[c] + half) * mReciprocal) >> 40);
        }
    }

    const cv::Mat& mSrc;
    cv::Mat& mDst;
    const int mQx, mQy, mN;
    const uint64_t mReciprocal;
    cv::Mat mPadded, mEnergy, mSums, mEnergySums, mSpread; // scratch, one band
};

class GrahamFilterTool : public WindowFilterTool {
protected:
    int maxWindow() const override { return kMaxSide; }
    void filter(const cv::Mat& src, cv::Mat& dst, int kw, int kh) const override
    {
        const int qx = kw / 2 + 1, qy = kh / 2 + 1;
        dst.create(src.size(), src.type());
        forEachBand(src.rows, kStripeRows, [&](int y0, int y1) {
            if (src.channels() == 3)
                KuwaharaStripe<3>(src, dst, qx, qy).run(y0, y1);
            else
                KuwaharaStripe<1>(src, dst, qx, qy).run(y0, y1);
        });
    }
};

} // namespace

void registerGrahamFilter(ToolSite& site)
{
    site.registerTool("graham_filt", [] { return std::make_unique<GrahamFilterTool>(); });
}

} // namespace pigmenta
