// Mouse gestures over a real project view reaching the document's tools and
// the region selector, at two zoom levels; the navigator's thumbnail, frame
// and dragging. Assertions are on the document and the view's position.

#include "app/select_region_window.h"
#include "doc/pattern_tools.h"
#include "doc/region_selector.h"
#include "doc_fixture.h"
#include "view/navigator_window.h"
#include "view/tessel20_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace pigmenta;
using pigmenta::test::quarters;

namespace {

// Records each popupMenu request so that tests can tell a colour pick, which makes none, from the
// context menu.
struct PickHost : test::ScriptedHost {
    std::vector<int> popups;
    void popupMenu(int menu) override { popups.push_back(menu); }
};

// The parameter is the zoom: 1 is actual size and 2 is one zoomIn from it; the fixed-size test
// expects image sizes divided by it.
class ViewToolsTest : public ::testing::TestWithParam<int> {
protected:
    test::TempDir dir;
    MemorySettings settings;
    PickHost host;
    test::TestPipeline pipeline;
    std::unique_ptr<CTessel20Doc> doc;
    std::unique_ptr<CTessel20View> view;

    // The document gets its pipeline before the picture, and Prepare converts the picture.
    // documentChanged and actualSize run before any zoom so that the view's mapping fits the new
    // picture. Pen width 0 and an unused colour mean that any pixel in the current colour was
    // drawn by the test.
    void SetUp() override
    {
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        doc->setPipeline(&pipeline);
        view = std::make_unique<CTessel20View>(*doc);
        view->resize(420, 320);
        view->show();
        ASSERT_TRUE(doc->ReplacePicture(quarters(160, 120), ORIGIN_FILE, dir.file("p.png")));
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());
        // A converted document left at stage 0 is moved to stage 1 before the view is told of the
        // change.
        if (doc->stage() == 0) doc->setStage(1);
        view->documentChanged();
        view->actualSize();
        if (GetParam() == 2) view->zoomIn();
        doc->params().setPenWidth(0);
        doc->params().setCurColor(unusedPosition());
    }
    // Marks every index the map uses and returns the lowest index below colorCount that no pixel
    // has. It falls back to 0 when all are used, and then painted() could be true before anything
    // is drawn.
    int unusedPosition() const
    {
        std::vector<bool> used(256);
        const WA& idx = doc->indexMap();
        for (int y = 0; y < idx.height(); ++y)
            for (int x = 0; x < idx.width(); ++x)
                used[idx.row(y)[x]] = true;
        for (int i = 0; i < doc->params().colorCount(); ++i)
            if (!used[size_t(i)]) return i;
        return 0;
    }
    // The window point over the centre of image pixel (x, y).
    QPoint at(int x, int y) const { return view->imageToWindow(QRect(x, y, 1, 1)).center(); }
    bool painted(QPoint imagePixel) const
    {
        return doc->indexMap().row(imagePixel.y())[imagePixel.x()] == doc->params().curColor();
    }
    void send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = {})
    {
        // Events go to the viewport rather than the view, with the global position mapped from it
        // so that the two positions agree.
        QWidget* w = view->viewport();
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, mods);
        QApplication::sendEvent(w, &e);
    }
    void drag(QPoint a, QPoint b, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
        // The midpoint move gives the tool one intermediate position before the end point.
        send(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton, mods);
        send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Zooms, ViewToolsTest, ::testing::Values(1, 2));

TEST_P(ViewToolsTest, AFastPenStrokeOverTheViewHasNoGaps)
{
    doc->OnCommand(cmd::Pen);
    ASSERT_EQ(doc->currentTool(), TOOL_PEN);
    // Each of the twelve moves jumps several image pixels at either zoom, so an unbroken row shows
    // that the stroke joins its successive points.
    const QPoint start = at(10, 60);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QPoint p = start;
    for (int i = 0; i < 12; ++i) {
        p += QPoint(10, 0); // ten window pixels a move
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    // The end pixels come from the view's own mapping, so the same checks hold at both zooms.
    const QPoint first = view->windowPixelToImage(start), last = view->windowPixelToImage(p);
    ASSERT_EQ(first.y(), last.y());
    for (int x = first.x(); x <= last.x(); ++x)
        EXPECT_TRUE(painted(QPoint(x, first.y()))) << x;
    // Two pixels past the end must stay clear: with pen width 0, the stroke may not run beyond its
    // last point.
    EXPECT_FALSE(painted(QPoint(last.x() + 2, first.y())));
    // One undo step for Prepare and one for the whole stroke, not one per move.
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 2); // Prepare and the stroke
    EXPECT_FALSE(view->isDragging());
}

TEST_P(ViewToolsTest, ARectangleDraggedOverTheViewLandsOnTheImage)
{
    doc->OnCommand(cmd::Rectangle);
    // Only the outline is drawn: both horizontal edges at y 30 and 50 and both vertical edges at x
    // 20 and 60, ends included, while the centre (40, 40) stays clear.
    drag(at(20, 30), at(60, 50));
    for (int x = 20; x <= 60; ++x)
        EXPECT_TRUE(painted(QPoint(x, 30)) && painted(QPoint(x, 50))) << x;
    for (int y = 30; y <= 50; ++y)
        EXPECT_TRUE(painted(QPoint(20, y)) && painted(QPoint(60, y))) << y;
    EXPECT_FALSE(painted(QPoint(40, 40)));
    // Escape drops a drag in progress: nothing is drawn, no step is taken.
    const int steps = doc->projectHistory().undoStack().size();
    send(QEvent::MouseButtonPress, at(100, 80), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at(140, 100), Qt::NoButton, Qt::LeftButton);
    // Escape is sent to the view itself between the move and the release; the release that follows
    // must not commit anything.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &escape);
    send(QEvent::MouseButtonRelease, at(140, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(doc->projectHistory().undoStack().size(), steps);
    // (100, 90) would lie on the left edge of the dropped rectangle.
    EXPECT_FALSE(painted(QPoint(100, 90)));
    // Shift while dragging makes a square.
    drag(at(100, 20), at(130, 30), Qt::ShiftModifier);
    // The checks fit a square of the shorter side, 100 to 110 by 20 to 30: (110, 30) is its bottom
    // corner, and (120, 20) would lie on the top edge of the unconstrained 30 by 10 rectangle.
    EXPECT_TRUE(painted(QPoint(110, 30)));
    EXPECT_FALSE(painted(QPoint(120, 20)));
}

TEST_P(ViewToolsTest, RightClickWithTheLineToolPicksTheColourAndKeepsTheTool)
{
    doc->OnCommand(cmd::Line);
    send(QEvent::MouseButtonPress, at(150, 110), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, at(150, 110), Qt::RightButton, Qt::NoButton);
    // The picked colour must be the index under the click, read from the map at row 110, column
    // 150.
    EXPECT_EQ(doc->params().curColor(), doc->indexMap().row(110)[150]);
    EXPECT_EQ(doc->currentTool(), TOOL_LINE);
    EXPECT_TRUE(host.popups.empty());
    // Without a tool the right button opens the context menu.
    doc->OnCommand(cmd::Line);
    send(QEvent::MouseButtonPress, at(150, 110), Qt::RightButton, Qt::RightButton);
    // The popup is expected from the press alone, so no release is sent.
    EXPECT_EQ(host.popups, (std::vector<int>{POPUP_CONTEXT}));
}

TEST_P(ViewToolsTest, SelectionGesturesMakeTheDocumentsSelection)
{
    // The view holds the selector by pointer and is cleared at the end, before the selector goes
    // out of scope.
    RegionSelector selector(*doc);
    view->setRegionSelector(&selector);
    drag(at(10, 10), at(50, 40));
    ASSERT_NE(doc->selection(), nullptr);
    // A drag from pixel 10 to pixel 50 covers 41 pixels, both ends included, and one from 10 to 40
    // covers 31.
    EXPECT_EQ(doc->selection()->boundRect(), (Rect{10, 10, 41, 31}));

    // A polygon: clicks, then a double click; moves between the clicks need
    // no held button.
    selector.params().shape = SELECT_POLYGON;
    selector.params().operation = SELECT_ADD;
    // The first two vertices, at (100, 10) and (150, 10), are each a press and a release followed
    // by a move.
    for (QPoint p : {at(100, 10), at(150, 10)}) {
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseMove, p + QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    }
    const QPoint last = at(150, 60);
    send(QEvent::MouseButtonPress, last, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    // The third vertex is added by a press and a release like the others, and the double click
    // then closes the triangle.
    send(QEvent::MouseButtonDblClick, last, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(selector.polygonOpen());
    EXPECT_TRUE(doc->selection()->contains(30, 20));  // the rectangle stays
    EXPECT_TRUE(doc->selection()->contains(145, 20)); // the triangle joins it
    // (105, 50) lies beyond the triangle's edge from (100, 10) to (150, 60), so it stays out of
    // the selection.
    EXPECT_FALSE(doc->selection()->contains(105, 50));
    view->setRegionSelector(nullptr);
}

TEST_P(ViewToolsTest, AFixedSizeFromTheWindowIsTheSameOnScreenAtEveryZoom)
{
    int x = 10, y = 10;
    // The check after the move expects x and y to follow the window's position, so the window
    // keeps a hold on these variables.
    CSelectRegionWindow window(*view, x, y);
    window.open();
    // Opening the window puts its own selector on the view; closing it takes the selector off
    // again.
    ASSERT_EQ(view->regionSelector(), &window.selector());
    window.findChild<QToolButton*>(QStringLiteral("ellipse"))->click();
    window.findChild<QSpinBox*>(QStringLiteral("sizeX"))->setValue(100);
    window.findChild<QSpinBox*>(QStringLiteral("sizeY"))->setValue(50);
    window.findChild<QCheckBox*>(QStringLiteral("fixedSize"))->setChecked(true);
    // Whatever the drag, the shape hangs from the release point.
    drag(at(100, 100), at(20, 90));
    ASSERT_NE(doc->selection(), nullptr);
    EXPECT_EQ(doc->selection()->type(), FRG_ELLIPSE);
    const int zoom = GetParam();
    // The shape is 100 by 50 window pixels with its bottom-left corner at the release point. At
    // zoom 1 that is image rows 41 to 90; at zoom 2 it is 50 by 25 image pixels over rows 66 to
    // 90.
    EXPECT_EQ(doc->selection()->boundRect(), (Rect{20, 90 - 50 / zoom + 1, 100 / zoom, 50 / zoom}));
    window.move(70, 40);
    EXPECT_EQ(std::pair(x, y), std::pair(window.pos().x(), window.pos().y()));
    window.close();
    EXPECT_EQ(view->regionSelector(), nullptr);
}

// --- navigator -------------------------------------------------------------------------

TEST(Navigator, ThumbnailKeepsTheAspectAndSamplesNearestPixels)
{
    // Red fills the left half; green fills rows below 50, which appear at the bottom of the
    // thumbnail.
    WA img = WA::create(WA_TRUECOLOR, 400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            img.SetPixel(x, y, x < 200 ? 255 : 0, y < 50 ? 255 : 0, 0);
    QRect picture;
    // Fitting 400 by 100 into 200 by 100 halves the picture to 200 by 50, centred vertically at
    // top 25; the rest is filled with the given blue.
    const QImage t = RenderThumbnail(img, QSize(200, 100), &picture, Qt::blue);
    EXPECT_EQ(picture, QRect(0, 25, 200, 50));
    // Row 10 is above the picture's top at 25, so it shows the fill colour.
    EXPECT_EQ(t.pixelColor(10, 10), QColor(Qt::blue));
    // Image row 0 is the bottom: the green half is below in the thumbnail.
    EXPECT_EQ(t.pixelColor(10, 70), QColor(255, 255, 0));
    // (190, 40) is in neither the red half nor the green half, so it is black.
    EXPECT_EQ(t.pixelColor(190, 40), QColor(0, 0, 0));
}

TEST(Navigator, FrameFollowsTheVisiblePart)
{
    const QRect thumb(10, 20, 100, 50);
    // Whole picture visible (centred in a larger window): the whole thumbnail.
    EXPECT_EQ(NavigatorFrame(QRect(0, 0, 500, 400), QRect(50, 100, 400, 200), thumb), thumb);
    // Zoomed so that the window shows the top-left quarter.
    EXPECT_EQ(NavigatorFrame(QRect(0, 0, 200, 100), QRect(0, 0, 400, 200), thumb),
              QRect(10, 20, 50, 25));
    // Zoomed in once more: same corner, half the size.
    EXPECT_EQ(NavigatorFrame(QRect(0, 0, 200, 100), QRect(0, 0, 800, 400), thumb),
              QRect(10, 20, 25, 12));
}

TEST(Navigator, DraggingTheFrameScrollsTheViewAndThePositionIsKept)
{
    test::TempDir dir;
    MemorySettings settings;
    test::ScriptedHost host;
    CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    // 800 by 600 at actual size in a 200 by 150 view leaves most of the picture hidden, so the
    // frame is narrower than the thumbnail's picture.
    ASSERT_TRUE(doc.ReplacePicture(quarters(800, 600), ORIGIN_FILE, dir.file("p.png")));
    CTessel20View view(doc);
    view.resize(200, 150);
    view.show();
    view.documentChanged();
    view.actualSize();
    // A stored position goes in before opening; the later checks read back what closing and
    // destruction write into the same keys.
    settings.setInt("NAVIGATORPAL", "POSX", 40);
    settings.setInt("NAVIGATORPAL", "POSY", 30);
    CNavigatorWindow nav(view, settings);
    nav.open();
    CNavigatorThumbnail* thumb = nav.thumbnail();
    const QRect frame = thumb->frame();
    ASSERT_FALSE(frame.isEmpty());
    ASSERT_LT(frame.width(), thumb->pictureRect().width());
    EXPECT_EQ(frame.topLeft(), thumb->pictureRect().topLeft());

    // Far beyond the lower right: the frame stops at the edge, the view
    // scrolls to its end.
    const QPoint grab = frame.center();
    auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        // Events go straight to the thumbnail, with positions in its own coordinates.
        QMouseEvent e(t, QPointF(p), thumb->mapToGlobal(QPointF(p)), b, held, {});
        QApplication::sendEvent(thumb, &e);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(1000, 1000), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab + QPoint(1000, 1000), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(thumb->frame().bottomRight(), thumb->pictureRect().bottomRight());
    // A margin of 10 allows for rounding between thumbnail and view coordinates.
    EXPECT_GT(view.scrollPosition().x(), view.scrollBars().maximum.x() - 10);
    EXPECT_GT(view.scrollPosition().y(), view.scrollBars().maximum.y() - 10);

    // Scrolling the view moves the frame back.
    view.scrollTo(QPoint(0, 0));
    EXPECT_EQ(thumb->frame().topLeft(), thumb->pictureRect().topLeft());

    nav.move(70, 80);
    nav.close();
    EXPECT_EQ(settings.getInt("NAVIGATORPAL", "POSX", 0), nav.pos().x());
    EXPECT_EQ(settings.getInt("NAVIGATORPAL", "POSY", 0), nav.pos().y());

    // Still open when the program ends: the place is kept all the same.
    {
        // This window is never closed: leaving the scope destroys it, and its position must still
        // reach the settings.
        CNavigatorWindow last(view, settings);
        last.open();
        last.move(90, 60);
    }
    EXPECT_EQ(settings.getInt("NAVIGATORPAL", "POSX", 0), 90);
}
