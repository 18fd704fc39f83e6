/*
 * Exercises the skinned widgets: dialog buttons drawn as three bitmap slices, check and radio
 * buttons that emit a command id, animated bar buttons whose hover ramp runs on a timer, a slider
 * whose thumb follows the mouse, a help page sized in whole tiles, and a colour swatch. Most
 * checks render a widget's own painting over a known backdrop and compare it pixel for pixel with
 * a skin bitmap, or with one frame of its strip composed over the same backdrop. Enter and leave
 * events are sent directly, so no real mouse or hover is needed.
 */
#include "ui/color_swatch.h"
#include "ui/skin_art.h"
#include "ui/skinned_buttons.h"
#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pigmenta;

namespace {

// The backdrop is opaque, so any transparent part of a drawing shows this colour in both images
// being compared.
constexpr QRgb kBackdrop = 0xff205070;

// What a widget's own paintEvent draws over a known backdrop.
QImage paintedOver(QWidget& w, QRgb backdrop = kBackdrop)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(backdrop);
    // Empty render flags leave out the window background and the child widgets, so only the
    // widget's own paintEvent reaches the image.
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Draws frame number frame, which starts at y = frame * side in the strip, over the same backdrop
// and format that paintedOver uses, so the two results can be compared with ==.
QImage composed(const QPixmap& strip, int frame, int side, QRgb backdrop = kBackdrop)
{
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(backdrop);
    QPainter p(&img);
    p.drawPixmap(0, 0, strip, 0, frame * side, side, side);
    return img;
}

void sendEnter(QWidget& w)
{
    // All three positions are (5,5), inside any button tested here.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&w, &enter);
}

void sendLeave(QWidget& w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
}

} // namespace

// --- dialog buttons -----------------------------------------------------------------

TEST(SkinDlgButton, TakesTheBitmapHeightOnFirstPaintAndDrawsThreeSlices)
{
    // The bitmap is converted to the premultiplied format of the shot, so pixels compare exactly.
    const QImage bmp = skin::bitmap(skin::DlgButtonNormal).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    QWidget dialog;
    dialog.resize(400, 120);
    auto* button = new CDlgButton(QStringLiteral("OK"), &dialog);
    // The button starts 23 pixels taller than the bitmap, so the later height check shows that it
    // shrank.
    button->setGeometry(10, 10, 300, bmp.height() + 23);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The height is adopted during painting, which happens only once the window is exposed, so the
    // test polls for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->height() == bmp.height(); }, 2000))
        << "height " << button->height();
    EXPECT_EQ(button->width(), 300);

    button->clearFocus(); // no focus frame over the slices
    // A transparent black backdrop lets the slice pixels be compared exactly with the bitmap.
    const QImage shot = paintedOver(*button, 0);
    const int cap = skin::kDlgButtonCap;
    // The middle is the part of the bitmap between the two caps. Button x = cap + middle + 5 lies
    // in the second copy of that middle, so it must match bitmap x = cap + 5. With cap 10 and
    // width 60, button x 55 maps to bitmap x 15.
    const int middle = bmp.width() - 2 * cap;
    for (int y = 0; y < bmp.height(); ++y) {
        ASSERT_EQ(shot.pixel(3, y), bmp.pixel(3, y)) << y;                         // left cap
        ASSERT_EQ(shot.pixel(299 - 3, y), bmp.pixel(bmp.width() - 1 - 3, y)) << y; // right cap
        ASSERT_EQ(shot.pixel(cap + middle + 5, y), bmp.pixel(cap + 5, y)) << y;    // tiled middle
    }
}

TEST(SkinDlgButton, PushedStateUsesThePushedBitmap)
{
    CDlgButton button(QStringLiteral("Cancel"));
    const int h = skin::bitmap(skin::DlgButtonPushed).height();
    button.resize(200, h);
    const QImage up = paintedOver(button, 0);
    button.setDown(true);
    const QImage down = paintedOver(button, 0);
    const QImage pushed = skin::bitmap(skin::DlgButtonPushed).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    EXPECT_NE(up, down);
    // x 4 lies in the left cap, halfway down, so the pushed bitmap shows there.
    EXPECT_EQ(down.pixel(4, h / 2), pushed.pixel(4, h / 2));
}

TEST(SkinDlgCheckBtn, ClickTogglesRepaintsAndNotifies)
{
    CDlgCheckBtn box(1040, QStringLiteral("&Animation"));
    box.resize(box.sizeHint());
    QSignalSpy commands(&box, &CDlgCheckBtn::command);
    const QImage on = skin::bitmap(skin::CheckOn).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The check mark is drawn at the left edge, centred vertically.
    const int markTop = (box.height() - on.height()) / 2;

    // The click lands near the right end, away from the mark, and still toggles the box and emits
    // its id once.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 3, box.height() / 2));
    EXPECT_EQ(box.check(), 1);
    EXPECT_TRUE(box.isChecked());
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1040);
    const QImage shot = paintedOver(box, 0);
    EXPECT_EQ(shot.copy(0, markTop, on.width(), on.height()), on);

    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(box.check(), 0);
    EXPECT_EQ(commands.count(), 2);

    // The stored value is kept as given; any nonzero value reads as 1.
    box.setCheck(2);
    EXPECT_EQ(box.check(), 1);
    EXPECT_EQ(box.checkValue(), 2);
    EXPECT_EQ(commands.count(), 2); // setting is not a click
    QTest::mouseClick(&box, Qt::LeftButton);
    // A click from the stored value 2 clears it to 0.
    EXPECT_EQ(box.checkValue(), 0);

    box.setFocus();
    // Space acts like a click: it toggles the box and emits the fourth command.
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.check(), 1);
    EXPECT_EQ(commands.count(), 4);
}

TEST(SkinDlgRadioBtn, ClickOnlyNotifiesAndTheParentSetsStates)
{
    QWidget page;
    auto* first = new CDlgRadioBtn(1201, QStringLiteral("&Numbers"), &page);
    auto* second = new CDlgRadioBtn(1202, QStringLiteral("&Patterns"), &page);
    first->setGeometry(0, 0, 120, 20);
    second->setGeometry(0, 24, 120, 20);
    first->setCheck(1);
    QSignalSpy commands(second, &CDlgRadioBtn::command);

    QTest::mouseClick(second, Qt::LeftButton);
    // The click only reports the id; neither button changes state.
    EXPECT_EQ(second->check(), 0);
    EXPECT_EQ(first->check(), 1);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1202);

    second->setCheck(1); // the parent's answer
    EXPECT_EQ(second->check(), 1);
    // Checking one button clears its sibling in the same parent.
    EXPECT_EQ(first->check(), 0);
    second->setCheck(0); // even the checked one of the set can be cleared
    EXPECT_EQ(second->check(), 0);
    EXPECT_EQ(first->check(), 0);
}

TEST(SkinDlgRadioBtn, ArrowKeysMoveBetweenRadioButtons)
{
    QWidget page;
    page.resize(200, 80);
    auto* first = new CDlgRadioBtn(1201, QStringLiteral("One"), &page);
    auto* second = new CDlgRadioBtn(1202, QStringLiteral("Two"), &page);
    first->setGeometry(0, 0, 120, 20);
    second->setGeometry(0, 24, 120, 20);
    // Arrow keys move focus, which needs a shown and active window.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(second->hasFocus());
}

// --- bar buttons --------------------------------------------------------------------

TEST(SkinAnimButton, DisabledShowsFrameZeroAndNeverAnimates)
{
    CMyAnimButton button(32788);
    button.resize(48, 48);
    button.setEnabled(false);
    const QPixmap strip = skin::barButtonFrames(32788, 48);
    // A disabled button shows the disabled frame before any event.
    EXPECT_EQ(button.currentFrame(), skin::FrameDisabled);
    EXPECT_EQ(paintedOver(button), composed(strip, skin::FrameDisabled, 48));

    sendEnter(button);
    EXPECT_FALSE(button.isAnimating());
    EXPECT_FALSE(button.isHovered());
    // The wait gives a timer step time to fire if one had been started; the painting must still be
    // the disabled frame.
    QTest::qWait(60);
    EXPECT_EQ(paintedOver(button), composed(strip, skin::FrameDisabled, 48));
    sendLeave(button);
    EXPECT_FALSE(button.isAnimating());
}

TEST(SkinAnimButton, HoverPlaysTheRampOnATimerAndSettlesOnTheHotFrame)
{
    QWidget bar;
    bar.resize(100, 100);
    auto* button = new CMyAnimButton(32792, &bar);
    button->setGeometry(0, 0, 48, 48);
    bar.show();
    bar.activateWindow();
    // Hovering takes the focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    const QPixmap strip = skin::barButtonFrames(32792, 48);

    QElapsedTimer clock;
    clock.start();
    sendEnter(*button);
    EXPECT_TRUE(button->isHovered());
    EXPECT_TRUE(button->hasFocus()); // hovering takes the focus
    ASSERT_TRUE(button->isAnimating());
    // Entering shows the first glow frame at once, before any timer step.
    EXPECT_EQ(button->currentFrame(), skin::FrameGlow1);
    EXPECT_EQ(paintedOver(*button), composed(strip, skin::FrameGlow1, 48));
    std::vector<int> seen;
    // Polls every 5 ms for up to 3 s, recording each frame that differs from the last one seen.
    while (button->isAnimating() && clock.elapsed() < 3000) {
        if (seen.empty() || seen.back() != button->currentFrame()) seen.push_back(button->currentFrame());
        QTest::qWait(5);
    }
    // At least three timer steps must have passed, less 5 ms of slack.
    EXPECT_GE(clock.elapsed(), 3 * CMyAnimButton::kAnimationStepMs - 5);
    // Polling may miss a frame when the machine is loaded and two steps land
    // in one wait, so the ramp is checked for order: it starts at the first
    // glow and only ever climbs through the glow frames.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), skin::FrameGlow1);
    // Sorted with no equal neighbours means strictly rising: [Glow1, Glow3] passes, while [Glow2,
    // Glow1] fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()) &&
                std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    EXPECT_LE(seen.back(), skin::FrameGlow3);
    EXPECT_EQ(button->currentFrame(), skin::FrameHot);

    sendLeave(*button);
    EXPECT_FALSE(button->isHovered());
    // Leaving starts the way back at the last glow, and the button settles on the normal frame
    // when the animation stops.
    EXPECT_EQ(button->currentFrame(), skin::FrameGlow3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isAnimating(); }, 3000));
    EXPECT_EQ(button->currentFrame(), skin::FrameNormal);
}

TEST(SkinAnimButton, DestroyedMidAnimationIsSafe)
{
    // The button has no parent, so it is deleted directly, and the QPointer turns null.
    QPointer<CMyAnimButton> button = new CMyAnimButton(32789);
    button->resize(40, 40);
    sendEnter(*button);
    ASSERT_TRUE(button->isAnimating());
    delete button.data();
    // The wait covers more than two animation steps, so any step scheduled for the deleted button
    // would come due within it.
    QTest::qWait(2 * CMyAnimButton::kAnimationStepMs + 20); // the timer must be gone too
    EXPECT_TRUE(button.isNull());
}

TEST(SkinAnimButton, ClickEmitsItsCommandAndCarriesItsName)
{
    CMyAnimButton button(57603);
    button.resize(48, 48);
    QSignalSpy triggered(&button, &CMyAnimButton::commandTriggered);
    // A click is a press and a release. The command is emitted once with the button's id.
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 57603);
    EXPECT_FALSE(button.isHovered()); // a release ends the hover
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Save"));
    EXPECT_EQ(button.commandId(), 57603);
    // A command the skin table leaves unnamed still gets a name.
    EXPECT_FALSE(CMyAnimButton(32849).accessibleName().isEmpty());
}

TEST(SkinAnimButton, PushedAndCaptionedFrames)
{
    CMyAnimButton button(32833);
    button.resize(56, 56);
    // setDown alone selects the pushed frame, without any click.
    button.setDown(true);
    EXPECT_EQ(button.currentFrame(), skin::FramePushed);
    EXPECT_EQ(paintedOver(button), composed(skin::barButtonFrames(32833, 56), skin::FramePushed, 56));
    button.setDown(false);

    // The caption is drawn in yellow along the bottom, and only there.
    button.setCaptionShown(true);
    EXPECT_EQ(button.caption(), QStringLiteral("Settings"));
    // Over black, yellow caption pixels are found by high red and green and low blue.
    const QImage plain = paintedOver(button, qRgb(0, 0, 0));
    // Lists each row with at least one yellow pixel; the scan of a row stops at its first match.
    auto yellowRows = [](const QImage& img) {
        std::vector<int> rows;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) < 40) {
                    rows.push_back(y);
                    break;
                }
            }
        return rows;
    };
    const std::vector<int> rows = yellowRows(plain);
    ASSERT_FALSE(rows.empty());
    // The first yellow row lies in the bottom 16 pixels of the 56.
    EXPECT_GE(rows.front(), 56 - 16);
    button.setCaptionShown(false);
    EXPECT_TRUE(yellowRows(paintedOver(button, qRgb(0, 0, 0))).empty());
}

TEST(SkinToolButton, RebuildsItsFramesForTheHeightAboveTheCaption)
{
    CMyToolButton button(32866);
    button.setCaptionShown(true);
    button.resize(80, 60);
    // Painting builds the frames; the returned image is not used.
    paintedOver(button);
    const int first = button.frames().width();
    EXPECT_LT(first, 60);
    // The frames are square and sized to the height above the caption: narrower than the 60-pixel
    // button, and stacked FrameCount high.
    EXPECT_EQ(button.frames().height(), first * skin::FrameCount);
    button.resize(120, 100);
    paintedOver(button);
    // After a resize, the next paint rebuilds larger frames.
    EXPECT_GT(button.frames().width(), first);
}

TEST(SkinMyButton, TopLeftColourShowsTheBarThrough)
{
    QWidget bar;
    bar.setAutoFillBackground(true);
    QPalette pal = bar.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 200));
    bar.setPalette(pal);
    bar.resize(60, 60);
    auto* button = new CMyButton(32790, &bar);
    button->setGeometry(10, 10, 40, 40);
    QImage bitmap(40, 40, QImage::Format_RGB32);
    // The bitmap is magenta with a red centre square. The magenta of its top-left pixel lets the
    // blue bar show through at (13,13), while the red at (30,30) is drawn.
    bitmap.fill(qRgb(255, 0, 255));
    QPainter(&bitmap).fillRect(10, 10, 20, 20, QColor(200, 0, 0));
    button->setBitmap(QPixmap::fromImage(bitmap));

    const QImage shot = bar.grab().toImage();
    EXPECT_EQ(shot.pixel(10 + 3, 10 + 3), qRgb(0, 0, 200));
    EXPECT_EQ(shot.pixel(10 + 20, 10 + 20), qRgb(200, 0, 0));
}

// --- slider ----------------------------------------------------------------------

TEST(SkinSlider, PressAndDragPutTheThumbUnderTheMouse)
{
    CSkinSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    const int thumb = skin::bitmap(skin::SliderThumb).width();
    // The thumb's width is added so the track is 200 pixels for 100 steps, 2 pixels a step. The
    // centre of the thumb at value 0 is at x0.
    slider.resize(200 + thumb, 30); // 2 pixels a step
    const int x0 = thumb / 2;
    QSignalSpy moved(&slider, &QSlider::sliderMoved);
    QSignalSpy actions(&slider, &QSlider::actionTriggered);
    QSignalSpy released(&slider, &QSlider::sliderReleased);

    // A press jumps straight to the mouse: x0 + 150 is 75 steps. This emits one sliderMoved with
    // 75 and a SliderMove action.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(x0 + 150, 15));
    EXPECT_TRUE(slider.isSliderDown());
    EXPECT_EQ(slider.value(), 75);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 75);
    EXPECT_EQ(actions.at(0).at(0).toInt(), int(QAbstractSlider::SliderMove));
    EXPECT_NEAR(slider.thumbRect().center().x(), x0 + 150, 1);

    QTest::mouseMove(&slider, QPoint(x0 + 50, 15));
    EXPECT_EQ(slider.value(), 25);
    // x = -40 lies before the track, so the value stops at the minimum.
    QTest::mouseMove(&slider, QPoint(-40, 15)); // beyond the end: clamped
    EXPECT_EQ(slider.value(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-40, 15));
    EXPECT_FALSE(slider.isSliderDown());
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(slider.value(), 0);

    // A right-button press is ignored and the value stays 0.
    QTest::mousePress(&slider, Qt::RightButton, {}, QPoint(x0 + 150, 15));
    EXPECT_EQ(slider.value(), 0);
}

TEST(SkinSlider, ValuesRunLeftToRightAndBottomToTop)
{
    struct Case {
        Qt::Orientation orientation;
        bool inverted;
        QPoint near; // a point at the start of the track
        int expected;
    };
    // Values rise left to right and bottom to top, so the left end reads as the minimum and the
    // top as the maximum. Inverting swaps each case.
    const Case cases[] = {{Qt::Horizontal, false, {0, 10}, 0},
                          {Qt::Horizontal, true, {0, 10}, 10},
                          {Qt::Vertical, false, {10, 0}, 10},
                          {Qt::Vertical, true, {10, 0}, 0}};
    for (const Case& c : cases) {
        CSkinSlider slider(c.orientation);
        slider.setRange(0, 10);
        slider.setInvertedAppearance(c.inverted);
        slider.resize(c.orientation == Qt::Horizontal ? QSize(150, 30) : QSize(30, 150));
        EXPECT_EQ(slider.valueAt(c.near), c.expected) << int(c.orientation) << c.inverted;
    }
}

// --- page and swatch ----------------------------------------------------------------

TEST(SkinPage, RoundsUpToWholeTilesAndPaintsCornersFromTheirTiles)
{
    const QSize tile = CPgHelpPage::tileSize();
    ASSERT_FALSE(tile.isEmpty());
    CPgHelpPage page;
    auto* label = new QLabel(QStringLiteral("Brightness"), &page);
    label->setAutoFillBackground(true);
    label->setGeometry(tile.width() + 4, tile.height() + 4, 40, 16);
    auto* edit = new QLineEdit(&page);
    edit->setAutoFillBackground(true);
    edit->setGeometry(tile.width() + 4, tile.height() + 24, 40, 20);
    auto* group = new QGroupBox(QStringLiteral("Mode"), &page);
    group->setAutoFillBackground(true);
    group->setGeometry(tile.width() + 50, tile.height() + 4, 40, 40);
    // 4 tiles plus 5 pixels and 4 tiles plus 1 pixel round up to 5 tiles in each direction.
    page.resize(4 * tile.width() + 5, 4 * tile.height() + 1);
    page.show();
    EXPECT_EQ(page.size(), QSize(5 * tile.width(), 5 * tile.height()));
    // Labels and group boxes lose their filled background so the tiles show through; edits keep
    // theirs.
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_FALSE(group->autoFillBackground());
    EXPECT_TRUE(edit->autoFillBackground()); // edits keep their colours

    const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Copies the tile-sized cell at the given column and row of the shot. Cell (2,4) is the middle
    // of the bottom row, and cell (4,3) is on the right edge.
    auto block = [&](int col, int row) {
        return shot.copy(col * tile.width(), row * tile.height(), tile.width(), tile.height());
    };
    auto bitmap = [](int id) {
        return skin::bitmap(id).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    EXPECT_EQ(block(0, 0), bitmap(skin::PageTopLeft));
    EXPECT_EQ(block(4, 0), bitmap(skin::PageTopRight));
    EXPECT_EQ(block(0, 4), bitmap(skin::PageBottomLeft));
    EXPECT_EQ(block(4, 4), bitmap(skin::PageBottomRight));
    EXPECT_EQ(block(2, 4), bitmap(skin::PageBottom));
    EXPECT_EQ(block(4, 3), bitmap(skin::PageRight));
    // Any nonzero size rounds up to at least one whole tile.
    EXPECT_EQ(CPgHelpPage::roundedToTiles(QSize(1, 1)), tile);
}

TEST(SkinColorSwatch, ShowsItsColourEnabledOrDisabled)
{
    CColorSwatch swatch;
    swatch.resize(24, 18);
    EXPECT_EQ(swatch.color(), QColor(0, 0, 255)); // the starting colour
    swatch.setColor(QColor(10, 160, 40));
    const QImage enabled = paintedOver(swatch);
    swatch.setEnabled(false);
    const QImage disabled = paintedOver(swatch);
    // The centre shows the set colour in both states. The corner pixel at (0,0) differs between
    // them.
    EXPECT_EQ(enabled.pixel(12, 9), qRgb(10, 160, 40));
    EXPECT_EQ(disabled.pixel(12, 9), qRgb(10, 160, 40));
    EXPECT_NE(enabled.pixel(0, 0), disabled.pixel(0, 0));
}
