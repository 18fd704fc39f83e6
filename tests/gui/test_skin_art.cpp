/*
 * Checks the built-in skin drawings used when no icon theme is present. Each bar command must have
 * its own icon, distinct from the generic one, and a vertical strip of FrameCount square frames
 * that differ by state, with a grey disabled frame. The sizes of the bitmap roles and the page
 * tiles are checked, and the edges of the tiles must wrap without visible seams. The helpers
 * compare images after converting them to one format and measure the colour step between pixels.
 */
#include "ui/skin_art.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pigmenta;

namespace {

// Every command that has a registered button bitmap in the frame.
constexpr int kBitmapTableIds[] = {
    32788, 32792, 32833, 32819, 32789, 57601, 32771, 32784, 32793, 32859, 32860, 32820, 33117,
    32823, 32837, 32825, 32827, 33119, 32828, 32829, 32830, 33118, 32832, 32850, 32851, 32773,
    32800, 32816, 32817, 32818, 32844, 57603, 33105, 57606, 57609, 57665, 57643, 57644, 32798};

// The frame's toolbars and the small skinned sets beyond the bitmap table.
constexpr int kToolbarIds[] = {57600, 57601, 57603, 57606, 57609, 33105, 57665, 32798, 32799,
                               32864, 32865, 32866, 32867, 32868, 32790, 32791, 32794, 32795,
                               32796, 32797, 32780, 32838, 32849};

// The largest absolute difference over red, green, blue and alpha. For example, (10,20,30,255)
// against (12,15,30,255) gives 5.
int maxChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Both images are converted to ARGB32, so format alone cannot make them differ. QImage equality
// then compares size and every pixel.
bool sameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Offscreen there is no icon theme, so these are our own drawings: each
// command must have one of its own, not the generic stand-in, and a full
// strip of seven frames built from it.
TEST(SkinArt, EveryBarCommandHasItsOwnIconAndSevenFrames)
{
    // An id outside both tables yields the generic drawing that each command icon is compared
    // against.
    const QImage generic = skin::bundledCommandIcon(-1).pixmap(QSize(32, 32), 1.0).toImage();
    // The two tables overlap, for example in 57601 and 57603, so those ids are checked twice.
    std::vector<int> ids(std::begin(kBitmapTableIds), std::end(kBitmapTableIds));
    ids.insert(ids.end(), std::begin(kToolbarIds), std::end(kToolbarIds));
    for (int id : ids) {
        // Failures below are labelled with the id being checked.
        SCOPED_TRACE(id);
        const QIcon icon = skin::commandIcon(id);
        ASSERT_FALSE(icon.isNull());
        const QImage drawn = icon.pixmap(QSize(32, 32), 1.0).toImage();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_FALSE(sameImage(drawn, generic)) << "no drawing of its own";

        const QPixmap strip = skin::barButtonFrames(id, 40);
        // The strip is one column of square frames, with frame f starting at y = f * 40.
        ASSERT_EQ(strip.size(), QSize(40, 40 * skin::FrameCount));
        const QImage frames = strip.toImage();
        for (int f = 0; f < skin::FrameCount; ++f) {
            const QImage frame = frames.copy(0, f * 40, 40, 40);
            bool painted = false;
            // A frame counts as painted if any pixel has nonzero alpha. Both loops stop at the
            // first such pixel.
            for (int y = 0; y < 40 && !painted; ++y)
                for (int x = 0; x < 40 && !painted; ++x) painted = qAlpha(frame.pixel(x, y)) > 0;
            EXPECT_TRUE(painted) << "frame " << f << " is empty";
        }
    }
}

TEST(SkinArt, FramesDifferByStateAndTheDisabledFrameIsGrey)
{
    const QImage frames = skin::barButtonFrames(32788, 48).toImage();
    auto frame = [&](int f) { return frames.copy(0, f * 48, 48, 48); };
    // The four state frames are compared pairwise, six comparisons in all, and no two may be
    // equal.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_FALSE(sameImage(frame(a), frame(b))) << a << " " << b;
    // The ramp grows: frames 4, 5, 6 differ from each other.
    EXPECT_FALSE(sameImage(frame(4), frame(5)));
    EXPECT_FALSE(sameImage(frame(5), frame(6)));
    const QImage disabled = frame(skin::FrameDisabled).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb c = disabled.pixel(x, y);
            if (qAlpha(c) == 0) continue;
            // Every visible pixel must be grey within 2 levels: (100,101,102) passes, while
            // (100,100,110) fails.
            ASSERT_LE(std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}), 2)
                << "coloured pixel at " << x << "," << y;
        }
}

TEST(SkinArt, FramesFollowTheDevicePixelRatio)
{
    // A 30-pixel side at ratio 2 gives 60 device pixels per frame. A side of 0 gives a null
    // pixmap.
    const QPixmap strip = skin::barButtonFrames(57601, 30, 2.0);
    EXPECT_EQ(strip.size(), QSize(60, 60 * skin::FrameCount));
    EXPECT_DOUBLE_EQ(strip.devicePixelRatio(), 2.0);
    EXPECT_TRUE(skin::barButtonFrames(57601, 0).isNull());
}

TEST(SkinArt, BitmapRolesHaveUsableSizes)
{
    struct Case {
        int id;
        QSize min;
        QSize max;
    };
    // The dialog buttons must be wider than their two caps, leaving at least one pixel of middle
    // to tile.
    const Case cases[] = {
        {skin::StageBarBackground, {16, 64}, {256, 1024}},
        {skin::TaskBarBackground, {64, 16}, {1024, 256}},
        {skin::ViewTile, {32, 32}, {512, 512}},
        {skin::Splash, {440, 280}, {520, 320}},
        {skin::DlgButtonNormal, {2 * skin::kDlgButtonCap + 1, 18}, {200, 32}},
        {skin::DlgButtonPushed, {2 * skin::kDlgButtonCap + 1, 18}, {200, 32}},
        {skin::SliderThumb, {6, 10}, {40, 40}},
        {skin::CheckOff, {10, 10}, {24, 24}},
        {skin::RadioOn, {10, 10}, {24, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QPixmap pm = skin::bitmap(c.id);
        ASSERT_FALSE(pm.isNull());
        EXPECT_GE(pm.width(), c.min.width());
        EXPECT_GE(pm.height(), c.min.height());
        EXPECT_LE(pm.width(), c.max.width());
        EXPECT_LE(pm.height(), c.max.height());
    }
    EXPECT_EQ(skin::bitmap(skin::DlgButtonNormal).size(), skin::bitmap(skin::DlgButtonPushed).size());
    // An unknown id yields a null pixmap rather than a fallback.
    EXPECT_TRUE(skin::bitmap(12345).isNull());
}

TEST(SkinArt, PageTilesShareOneSizeAndJoinWithoutSeams)
{
    // All nine page tiles must share the size of tile 321.
    const int ids[] = {330, 321, 322, 323, 324, 325, 326, 327, 328};
    const QSize tile = skin::bitmap(321).size();
    ASSERT_FALSE(tile.isEmpty());
    for (int id : ids) EXPECT_EQ(skin::bitmap(id).size(), tile) << id;
    // The top edge repeats: its last column must run on into its first as
    // smoothly as neighbouring columns run on inside the tile.
    const QImage top = skin::bitmap(321).toImage();
    const QImage centre = skin::bitmap(324).toImage();
    // "inside" is the largest step between columns 0 and 1. "across" is the step from the last
    // column back to the first. With an inside step of 5, the wrap may be up to 7.
    for (const QImage& img : {top, centre}) {
        int inside = 0;
        int across = 0;
        for (int y = 0; y < img.height(); ++y) {
            inside = std::max(inside, maxChannelDifference(img.pixel(0, y), img.pixel(1, y)));
            across = std::max(across, maxChannelDifference(img.pixel(img.width() - 1, y), img.pixel(0, y)));
        }
        EXPECT_LE(across, inside + 2);
    }
}

TEST(SkinArt, ViewTileRepeatsSeamlessly)
{
    const QImage tile = skin::bitmap(skin::ViewTile).toImage();
    const int w = tile.width();
    const int h = tile.height();
    int inside = 0;
    int across = 0;
    for (int y = 0; y < h; ++y) {
        // The inside steps are measured between the middle column pair and the middle row pair.
        // The wrap is checked in both directions, with a tolerance of 1.
        inside = std::max(inside, maxChannelDifference(tile.pixel(w / 2, y), tile.pixel(w / 2 + 1, y)));
        across = std::max(across, maxChannelDifference(tile.pixel(w - 1, y), tile.pixel(0, y)));
    }
    for (int x = 0; x < w; ++x) {
        inside = std::max(inside, maxChannelDifference(tile.pixel(x, h / 2), tile.pixel(x, h / 2 + 1)));
        across = std::max(across, maxChannelDifference(tile.pixel(x, h - 1), tile.pixel(x, 0)));
    }
    EXPECT_LE(across, inside + 1);
}

TEST(SkinArt, DisabledIconIsFadedAndApplicationIconLoads)
{
    const QIcon icon = skin::bundledCommandIcon(32788);
    const QImage normal = icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    int normalAlpha = 0;
    int disabledAlpha = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            normalAlpha += qAlpha(normal.pixel(x, y));
            disabledAlpha += qAlpha(disabled.pixel(x, y));
        }
    // The alpha sums over 32x32 pixels are compared. The disabled icon must carry less than three
    // quarters of the normal opacity, using integer division.
    EXPECT_LT(disabledAlpha, normalAlpha * 3 / 4);

    EXPECT_FALSE(skin::applicationIcon().isNull());
    EXPECT_FALSE(skin::applicationIcon().pixmap(QSize(48, 48)).isNull());
    // Each alert icon requested at 32 must come back exactly 32x32.
    for (auto alert : {skin::Alert::Information, skin::Alert::Exclamation, skin::Alert::Stop})
        EXPECT_EQ(skin::alertIcon(alert, 32).size(), QSize(32, 32));
}
