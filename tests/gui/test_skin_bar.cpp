#include "ui/skin_art.h"
#include "ui/skin_bar.h"
#include "ui/skin_layout.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pigmenta;

namespace {

const std::vector<int> kStages = {32788, 32792, 32833, 32819, 32789};

void dropDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(SkinBar, ButtonsAreSquaresInARowFromTheOffset)
{
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int offset;
        std::vector<QRect> expected; // first three buttons
    };
    // Thickness 50: side 50, 4-pixel gaps, first at 4 + offset + 10.
    const Case cases[] = {
        {Qt::Horizontal, {400, 50}, 0, {{14, 2, 50, 50}, {68, 2, 50, 50}, {122, 2, 50, 50}}},
        {Qt::Horizontal, {400, 50}, 7, {{21, 2, 50, 50}, {75, 2, 50, 50}, {129, 2, 50, 50}}},
        {Qt::Vertical, {50, 400}, 0, {{0, 14, 50, 50}, {0, 68, 50, 50}, {0, 122, 50, 50}}},
        {Qt::Vertical, {50, 400}, 30, {{0, 44, 50, 50}, {0, 98, 50, 50}, {0, 152, 50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        CSkinBar bar(c.orientation);
        bar.resize(c.size);
        bar.setOffset(c.offset);
        bar.showButtons(kStages);
        ASSERT_EQ(bar.buttonIds(), kStages);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            CMyAnimButton* b = bar.button(kStages[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->geometry(), c.expected[i]) << i;
            EXPECT_EQ(b->parentWidget(), &bar);
        }
    }
}

TEST(SkinBar, ShowButtonsReplacesTheSetAndFollowsThickness)
{
    CSkinBar bar(Qt::Horizontal);
    bar.resize(500, 40);
    bar.show();
    bar.showButtons(kStages);
    QPointer<CMyAnimButton> old = bar.button(32792);
    ASSERT_TRUE(old);

    const auto finish = skin::skinSet(skin::SetFinish);
    std::vector<int> ids;
    for (const skin::SkinItem& item : finish) ids.push_back(item.commandId);
    bar.showButtons(ids);
    EXPECT_EQ(bar.buttonIds(), ids);
    EXPECT_EQ(bar.button(32792), nullptr);
    EXPECT_TRUE(old.isNull() || old->isHidden());
    dropDeferredDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(bar.button(57603)->geometry(), QRect(14, 2, 40, 40));

    // A thicker bar makes bigger buttons.
    bar.resize(500, 60);
    EXPECT_EQ(bar.button(33105)->geometry(), QRect(14 + 64, 2, 60, 60));

    bar.showButtons({});
    EXPECT_TRUE(bar.buttonIds().empty());
}

TEST(SkinBar, ClicksReachCommandTriggeredEvenWhenTheyReplaceTheSet)
{
    CSkinBar bar(Qt::Vertical);
    bar.resize(56, 400);
    bar.showButtons(kStages);
    QSignalSpy triggered(&bar, &CSkinBar::commandTriggered);
    // Like the frame: a stage command shows a new set on the same bar.
    QObject::connect(&bar, &CSkinBar::commandTriggered, &bar, [&bar](int id) {
        if (id == 32833) bar.showButtons({32820, 33117});
    });

    QTest::mouseClick(bar.button(32819), Qt::LeftButton);
    QTest::mouseClick(bar.button(32833), Qt::LeftButton);
    ASSERT_EQ(triggered.count(), 2);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 32819);
    EXPECT_EQ(triggered.at(1).at(0).toInt(), 32833);
    EXPECT_EQ(bar.buttonIds(), (std::vector<int>{32820, 33117}));
    dropDeferredDeletes();
    QTest::mouseClick(bar.button(33117), Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 3);
}

TEST(SkinBar, SlideMovesTenPixelStepsOnATimer)
{
    CSkinBar bar(Qt::Horizontal);
    bar.resize(400, 30); // thickness 30: 5 steps, 50 pixels
    bar.setAnimation(true);
    QElapsedTimer clock;
    clock.start();
    bar.showButtons({57643, 57644});
    EXPECT_EQ(bar.buttonIds(), (std::vector<int>{57643, 57644}));
    ASSERT_TRUE(bar.isAnimating());
    EXPECT_EQ(bar.button(57643)->geometry(), QRect(14, 2 + 50, 30, 30)); // waiting out of view
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.isAnimating(); }, 5000));
    EXPECT_GE(clock.elapsed(), 5 * CSkinBar::kStepMs - 5);
    EXPECT_EQ(bar.button(57643)->geometry(), QRect(14, 2, 30, 30));
    EXPECT_EQ(bar.button(57644)->geometry(), QRect(48, 2, 30, 30));

    // Replacing: the old set slides out, the new one in; finishing settles it.
    QPointer<CMyAnimButton> old = bar.button(57643);
    bar.showButtons({32798});
    ASSERT_TRUE(bar.isAnimating());
    EXPECT_TRUE(bar.button(32798)->isHidden()); // not before the old set is out
    // Wait for the first step rather than a fixed time: a loaded machine may
    // deliver the timer late, and the step itself is what this checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull() || old->y() > 2; }, 5000));
    bar.finishAnimation();
    EXPECT_FALSE(bar.isAnimating());
    EXPECT_TRUE(old.isNull() || old->isHidden());
    EXPECT_FALSE(bar.button(32798)->isHidden());
    EXPECT_EQ(bar.button(32798)->geometry(), QRect(14, 2, 30, 30));

    // Turning the animation off settles a running slide as well.
    bar.showButtons(kStages);
    bar.setAnimation(false);
    EXPECT_FALSE(bar.isAnimating());
    EXPECT_EQ(bar.button(32789)->geometry(), QRect(14 + 4 * 34, 2, 30, 30));
}

// The frame fixes the bars' thickness and fills them before the window
// shows: the first slide must not be cut short when the bar gets its size.
TEST(SkinBar, ASlideStartedBeforeTheWindowShowsRunsToItsEnd)
{
    CSkinBar bar(Qt::Horizontal);
    bar.setFixedHeight(76);
    bar.setAnimation(true);
    bar.showButtons({57643, 57644});
    ASSERT_TRUE(bar.isAnimating());
    bar.resize(400, 76);
    bar.show(); // delivers the pending resize at once, before any timer step
    EXPECT_TRUE(bar.isAnimating());
    EXPECT_GT(bar.button(57643)->y(), 2); // still waiting out of view
    const int waiting = bar.button(57643)->y();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.isAnimating(); }, 5000));
    EXPECT_LT(bar.button(57643)->y(), waiting); // it came in
}

TEST(SkinBar, BackgroundIsTheBitmapAndItsMirror)
{
    struct Case {
        Qt::Orientation orientation;
        int bitmap;
        QSize size;
    };
    const Case cases[] = {{Qt::Vertical, skin::StageBarBackground, {48, 301}},
                          {Qt::Vertical, skin::StageBarBackground, {60, 420}},
                          {Qt::Horizontal, skin::TaskBarBackground, {333, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.height());
        CSkinBar bar(c.orientation);
        bar.resize(c.size);
        bar.setBackgroundId(c.bitmap);
        const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), c.size);
        const bool vertical = c.orientation == Qt::Vertical;
        EXPECT_EQ(shot, shot.mirrored(!vertical, vertical));
        // ... and not trivially so: the bitmap changes along the bar.
        const QImage start = vertical ? shot.copy(0, 0, c.size.width(), 1) : shot.copy(0, 0, 1, c.size.height());
        const QImage quarter = vertical ? shot.copy(0, c.size.height() / 4, c.size.width(), 1)
                                        : shot.copy(c.size.width() / 4, 0, 1, c.size.height());
        EXPECT_NE(start, quarter);
    }

    // Rebuilt on resize.
    CSkinBar bar(Qt::Vertical);
    bar.resize(40, 200);
    bar.setBackgroundId(skin::StageBarBackground);
    bar.resize(40, 500); // hidden: no resize event, still the right size
    EXPECT_EQ(bar.background().size(), QSize(40, 500));
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot, shot.mirrored(false, true));
}
