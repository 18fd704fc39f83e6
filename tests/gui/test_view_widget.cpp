// A real CTessel20View on a real project document, under the offscreen
// platform: commands and their enabling, scrolling and centring, painting of
// picture and background, pop-up menus, mouse routing.

#include "acquire/image_file.h"
#include "doc_fixture.h"
#include "view/tessel20_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace pigmenta;
using pigmenta::test::quarters;

namespace {

// Records every pop-up menu id the document asks the host to show, in order, so the right-button
// test can check which menu opened and how many times.
struct PopupHost : test::ScriptedHost {
    std::vector<int> popups;
    void popupMenu(int menu) override { popups.push_back(menu); }
};

// Records what reaches the document's seam.
class RecordingView : public CTessel20View {
public:
    using CTessel20View::CTessel20View;
    // Event types that reached mouseToDocument, in arrival order; moves are left out so the
    // expected lists do not depend on how many moves the platform delivers.
    std::vector<QEvent::Type> seen;

protected:
    // Answers false for every event. The tests below still see the context menu open and the drag
    // end, so the recording does not block that behaviour.
    bool mouseToDocument(QMouseEvent& event) override
    {
        if (event.type() != QEvent::MouseMove) seen.push_back(event.type());
        return false;
    }
};

// Members are destroyed in reverse order of declaration, so the view goes before the document it
// was built on, and the document before the host, settings and pipeline it was given.
class ViewTest : public ::testing::Test {
protected:
    test::TempDir dir;
    MemorySettings settings;
    PopupHost host;
    test::TestPipeline pipeline;
    std::unique_ptr<CTessel20Doc> doc;
    std::unique_ptr<RecordingView> view;

    void SetUp() override
    {
        // The document keeps references to the popup-recording host and the in-memory settings,
        // which live as long as the fixture.
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        doc->setPipeline(&pipeline);
        view = std::make_unique<RecordingView>(*doc);
        // A fixed 300×200 window is the basis for every bar, fit and centring expectation below;
        // show() is needed so bar visibility and grab() reflect a real layout.
        view->resize(300, 200);
        view->show();
    }
    void TearDown() override
    {
        // Print and PrintPreview leave their menus open; they are hidden so none stays on screen
        // after the test.
        view->whatPrintMenu()->hide();
        view->whatViewMenu()->hide();
    }
    void load(WA picture)
    {
        // The picture is handed over as if opened from p.png in the temporary folder. An ASSERT
        // inside a helper only leaves the helper, so a failing load does not stop the calling
        // test.
        ASSERT_TRUE(doc->ReplacePicture(std::move(picture), ORIGIN_FILE, dir.file("p.png")));
        // The view is told after every document change so its content size, bars and commands
        // follow the new picture.
        view->documentChanged();
    }
    void prepare(WA picture = quarters())
    {
        load(std::move(picture));
        // After Prepare the document must hold a converted picture; the view is told again because
        // the document's stage has changed.
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());
        view->documentChanged();
    }
    bool enabled(int id) const
    {
        // An empty optional means the view does not own the id, so enabled() is false both for
        // disabled commands and for commands handled elsewhere.
        const std::optional<CommandState> s = view->updateCommand(id);
        return s && s->enabled;
    }
    QImage shot() const
    {
        // Only the viewport is grabbed, without scroll bars. Converting to RGB32 lets pixel() be
        // compared directly with qRgb values whatever the backing store's format.
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static WA solid(int w, int h, uint8_t r, uint8_t g, uint8_t b)
    {
        // A truecolor w×h picture of one colour, filled pixel by pixel.
        WA wa = WA::create(WA_TRUECOLOR, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wa.SetPixel(x, y, r, g, b);
        return wa;
    }
};

// A 16×16 tile whose every pixel differs.
QPixmap numberedTile()
{
    // Red is x·16 and green is y·16, so a screen pixel of the tile gives back its position inside
    // the tile; blue 77 is constant.
    QImage tile(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tile.setPixel(x, y, qRgb(x * 16, y * 16, 77));
    return QPixmap::fromImage(tile);
}

int differingPixels(const QImage& a, const QImage& b)
{
    // A size mismatch returns -1, so an EXPECT_EQ against 0 fails instead of comparing only a
    // partial overlap.
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

int floorMod(int a, int m)
{
    // C++ % truncates toward zero, so -130 % 16 is -2. Adding m and reducing again gives 14, the
    // tile column actually shown. Centred content has a negative scroll x, so this case does
    // occur.
    return ((a % m) + m) % m;
}

} // namespace

TEST_F(ViewTest, ZoomCommandsFollowTheDocument)
{
    const int zoomIds[] = {viewcmd::ZoomIn, viewcmd::ZoomOut, viewcmd::ActualSize};
    for (int id : zoomIds)
        EXPECT_FALSE(enabled(id)) << id;
    // The zoom command is handled by the view even while disabled, and with no picture the zoom
    // stays at 1000.
    EXPECT_TRUE(view->onCommand(viewcmd::ZoomIn)); // carried by the view, though disabled
    EXPECT_EQ(view->zoomNumerator(), 1000);

    load(quarters());
    for (int id : zoomIds)
        EXPECT_TRUE(enabled(id)) << id;
    prepare();
    for (int id : zoomIds)
        EXPECT_TRUE(enabled(id)) << id;

    // Other ids belong to someone else.
    EXPECT_FALSE(view->onCommand(cmd::Undo));
    // Ids the view does not own return no state at all, not a disabled state.
    EXPECT_FALSE(view->updateCommand(cmd::Undo).has_value());
    EXPECT_FALSE(view->updateCommand(cmd::FilePrintPreview).has_value());
}

TEST_F(ViewTest, ZoomCommandsStepAndRefuse)
{
    load(quarters(8, 6));
    // Each step halves with integer division: 1000, 500, 250, 125, 62, 31. The sixth step is
    // refused, so 31 appears twice.
    const int expected[] = {500, 250, 125, 62, 31, 31};
    for (int n : expected) {
        view->onCommand(viewcmd::ZoomOut);
        EXPECT_EQ(view->zoomNumerator(), n);
    }
    view->onCommand(viewcmd::ActualSize);
    EXPECT_EQ(view->zoomNumerator(), 1000);
    EXPECT_EQ(view->zoomDenominator(), 1000);

    // 15999 pixels may double, 16000 may not.
    load(solid(15999, 1, 1, 2, 3));
    view->onCommand(viewcmd::ZoomIn);
    EXPECT_EQ(view->zoomNumerator(), 2000);
    EXPECT_EQ(view->contentSize(), QSize(31998, 2));
    // The zoom is reset so the second picture starts from 1000, like the first.
    view->actualSize();
    load(solid(16000, 1, 1, 2, 3));
    view->onCommand(viewcmd::ZoomIn);
    EXPECT_EQ(view->zoomNumerator(), 1000);
    EXPECT_EQ(view->contentSize(), QSize(16000, 1));
}

// Right after start-up the window may still get its final size: the fit
// follows it until the user picks a zoom.
TEST_F(ViewTest, StartUpFitFollowsTheWindowUntilTheUserZooms)
{
    load(solid(900, 600, 9, 9, 9));
    view->fitToWindow();
    // The settling period is long enough for the resizes below to fall inside it.
    view->keepFitWhileSettling(60000);
    const int first = view->zoomNumerator();
    view->resize(600, 400);
    // A larger window gives a larger fitted zoom, and the fitted picture still needs no vertical
    // bar.
    EXPECT_GT(view->zoomNumerator(), first);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    // Choosing a zoom explicitly stops the fit from following the window, so the later shrink
    // keeps the chosen zoom.
    view->zoomIn();
    const int chosen = view->zoomNumerator();
    view->resize(300, 200);
    EXPECT_EQ(view->zoomNumerator(), chosen);
}

TEST_F(ViewTest, FitToWindowShowsTheWholePictureWithoutBars)
{
    // Tall, wide, and smaller than the window; in the last case the fit has to zoom in.
    for (QSize size : {QSize(80, 600), QSize(900, 50), QSize(7, 5)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        load(solid(size.width(), size.height(), 9, 9, 9));
        view->fitToWindow();
        const QSize viewport = view->viewport()->size();
        const QSize content = view->contentSize();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        EXPECT_LE(content.width(), viewport.width());
        EXPECT_LE(content.height(), viewport.height());
        // One axis is filled, to the rounding of the zoom.
        EXPECT_TRUE(viewport.width() - content.width() <= size.width() / 1000 + 1 ||
                    viewport.height() - content.height() <= size.height() / 1000 + 1);
    }
}

TEST_F(ViewTest, NarrowContentIsCentredAndScrollsOnlyVertically)
{
    // In the 300×200 window a 100×1000 picture fits across but not down, so only the vertical bar
    // is shown.
    load(solid(100, 1000, 50, 60, 70));
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // The widget's real viewport agrees with the computed layout.
    EXPECT_EQ(view->viewport()->size(), view->availableSize());
    const QRect picture = view->pictureWindowRect();
    // QRect::right() is inclusive, so the right margin is width − right − 1.
    const int left = picture.left(), right = view->viewport()->width() - picture.right() - 1;
    EXPECT_LE(std::abs(left - right), 1);
    // A negative scroll x is how the view holds centred content: the picture starts to the right
    // of the window's left edge.
    EXPECT_LT(view->scrollPosition().x(), 0);

    const QPoint before = view->scrollPosition();
    // scrollBy reports true because y moved; x has no bar to move along, so it keeps its centred
    // value.
    EXPECT_TRUE(view->scrollBy(40, 100));
    EXPECT_EQ(view->scrollPosition(), QPoint(before.x(), 100)); // no horizontal bar: x stays
    EXPECT_EQ(view->verticalScrollBar()->value(), 100);
    // With x fixed and no y change nothing would move, and scrollBy returns false.
    EXPECT_FALSE(view->scrollBy(40, 0)); // nothing would move
    view->scrollBy(0, 5000);
    // Scrolling far past the end clamps y to the content height minus the visible height.
    EXPECT_EQ(view->scrollPosition().y(), 1000 - view->availableSize().height());

    // Moving the bar moves the view.
    view->verticalScrollBar()->setValue(37);
    EXPECT_EQ(view->scrollPosition().y(), 37);
    EXPECT_LE(view->scrollPosition().x(), 0);
}

// A page is a tenth of the content, a line a tenth of a page, whatever the
// window; the thumb still shows the window's share.
TEST_F(ViewTest, PagesAndLinesAreTenthsOfTheContent)
{
    load(solid(2000, 1000, 1, 1, 1));
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The page step still equals the visible height, so the thumb shows the window's share even
    // though a page action moves only a tenth of the content.
    EXPECT_EQ(bar->pageStep(), view->availableSize().height());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->scrollPosition().y(), 100);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->scrollPosition().y(), 110);
    // PageDown moves a page like the bar does: 110 + 100 = 210.
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->scrollPosition().y(), 210);
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->scrollPosition().x(), 200);
    // Three pages back from 210 give 110, then 10, then a clamp at 0.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view->scrollPosition().y(), 0);
}

// The keys and menu zoom about the middle of the view: the image point there
// stays there, as the wheel keeps the one under the mouse.
TEST_F(ViewTest, ZoomKeepsTheImagePointInTheMiddle)
{
    load(solid(1000, 1000, 1, 1, 1));
    // Scrolling away from the origin makes sure the middle of the window is not the image origin.
    view->scrollTo(QPoint(200, 300));
    const QPoint middle = view->viewport()->rect().center();
    const QPoint before = view->windowToImage(middle);
    view->zoomIn();
    // Zooming may shift the point by one image pixel through rounding, and by two after the two
    // further steps below.
    EXPECT_LE((view->windowToImage(middle) - before).manhattanLength(), 1);
    view->zoomOut();
    view->zoomOut();
    EXPECT_LE((view->windowToImage(middle) - before).manhattanLength(), 2);
    // After zooming, the bars agree with the view's scroll position.
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->scrollPosition().x());
    EXPECT_EQ(view->verticalScrollBar()->value(), view->scrollPosition().y());
}

// Ctrl+wheel zooms one step a notch and keeps the image pixel under the
// mouse there; half notches add up; the plain wheel scrolls instead.
TEST_F(ViewTest, CtrlWheelZoomsAboutTheMouse)
{
    load(solid(1000, 1000, 1, 1, 1));
    view->scrollTo(QPoint(200, 300));
    const QPoint mouse(120, 80);
    // Sends a vertical wheel event at the fixed mouse point. 120 is one notch in Qt's eighths of a
    // degree.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(mouse), view->viewport()->mapToGlobal(QPointF(mouse)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // The image pixel under the mouse, which Ctrl+wheel zooming must keep in place.
    const QPoint under = view->windowPixelToImage(mouse);

    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->zoomNumerator(), 2000);
    EXPECT_EQ(view->windowPixelToImage(mouse), under);
    // Half a notch does not zoom on its own; the second half completes the notch and doubles 2000
    // to 4000.
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(view->zoomNumerator(), 2000);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(view->zoomNumerator(), 4000);
    EXPECT_EQ(view->windowPixelToImage(mouse), under);
    // Two notches out: 4000 to 2000 to 1000, keeping the same pixel under the mouse.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(view->zoomNumerator(), 1000);
    EXPECT_EQ(view->windowPixelToImage(mouse), under);

    const QPoint position = view->scrollPosition();
    // Without Ctrl, a wheel turn toward the user scrolls down and leaves the zoom alone.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view->zoomNumerator(), 1000);
    EXPECT_GT(view->scrollPosition().y(), position.y());

    // Zoomed out until the picture fits: centred, so the point may move,
    // but the wheel stops quietly at the smallest zoom.
    for (int i = 0; i < 10; ++i)
        wheel(-120, Qt::ControlModifier);
    // Five notches halve 1000 down to 31; the other five are refused without effect.
    EXPECT_EQ(view->zoomNumerator(), 31);
}

TEST_F(ViewTest, PictureAppearsUprightAtTheLowerLeftOrigin)
{
    // quarters(): left half red 250, bottom half (rows y < h/2) green 250.
    load(quarters(8, 6));
    // 8×6 doubled is 16×12, centred in the 300×200 window.
    view->zoomIn(); // 16×12 content, centred
    const QRect picture = view->pictureWindowRect();
    // Image rows count upward, so the image origin is the window point just below the picture's
    // bottom-left pixel.
    const QPoint origin = view->imageToWindow(QPoint(0, 0));
    EXPECT_EQ(origin, QPoint(picture.left(), picture.top() + picture.height()));
    // The window pixel just above that point shows image pixel (0, 0).
    EXPECT_EQ(view->windowPixelToImage(origin - QPoint(0, 1)), QPoint(0, 0));

    const QImage img = shot();
    // Red comes from the left half and green from the bottom half, so the corners show whether the
    // picture is upright and unmirrored.
    EXPECT_EQ(img.pixel(origin - QPoint(0, 1)), qRgb(250, 250, 120)); // bottom-left
    EXPECT_EQ(img.pixel(picture.topLeft()), qRgb(250, 5, 120));       // top-left
    EXPECT_EQ(img.pixel(picture.bottomRight()), qRgb(5, 250, 120));   // bottom-right
    // With no tile set, the area around the picture is filled with the palette's Button colour.
    EXPECT_EQ(img.pixel(picture.topLeft() - QPoint(1, 1)),
              view->palette().color(QPalette::Button).rgb()); // background
}

TEST_F(ViewTest, BackgroundTileMovesWithThePicture)
{
    // Narrow and tall: background left and right, vertical scrolling.
    load(solid(40, 900, 0, 0, 0));
    view->setBackgroundTile(numberedTile());
    // The tile is painted only while the graphical interface is on; turning it off at the end
    // brings back the Button colour.
    view->setGraphicalInterface(true);
    view->scrollTo(QPoint(0, 20));
    const QImage before = shot();
    // Five pixels is less than the 16-pixel tile, so a tile fixed to the window would look
    // unchanged.
    ASSERT_TRUE(view->scrollBy(0, 5)); // less than a tile
    const QImage after = shot();
    const QPoint s = view->scrollPosition();
    ASSERT_EQ(s.y(), 25);
    ASSERT_LT(s.x(), 0);
    const QRect picture = view->pictureWindowRect();
    // Pixels left of the picture are sampled in a sparse grid; y + 5 < height keeps the matching
    // row of the earlier shot inside the image.
    for (int y = 0; y + 5 < after.height(); y += 3)
        for (int x = 0; x < picture.left(); x += 2) {
            // The background scrolls with the picture: what was 5 rows lower before is now at this
            // row.
            EXPECT_EQ(after.pixel(x, y), before.pixel(x, y + 5)) << x << "," << y;
            // The tile's phase is the window coordinate plus the scroll position, modulo 16. For
            // example, with s.x = -130 and x = 0, floorMod gives 14, so red is 224.
            EXPECT_EQ(after.pixel(x, y),
                      qRgb(floorMod(x + s.x(), 16) * 16, floorMod(y + s.y(), 16) * 16, 77))
                << x << "," << y;
        }

    view->setGraphicalInterface(false);
    EXPECT_EQ(shot().pixel(0, 0), view->palette().color(QPalette::Button).rgb());
}

TEST_F(ViewTest, PartialRepaintsMatchAFullPaint)
{
    // Parts of the window painted on their own (as after a scroll) must equal
    // the same pixels of a full paint, zoomed in, zoomed out and in between.
    WA wa = WA::create(WA_TRUECOLOR, 400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            wa.SetPixel(x, y, uint8_t(x * 7), uint8_t(y * 13), uint8_t(x ^ y));
    load(wa);
    // With a selection set, whatever the view draws for it is covered by the comparison too.
    doc->setSelection(CreateEllipticFrg(Rect{20, 30, 150, 100}));
    // A thin strip along the top, a block inside, and a narrow column.
    const QRect strips[] = {{0, 0, 300, 3}, {17, 40, 61, 23}, {250, 0, 7, 200}};
    // 1000, 2000 and 500 are reached by steps; 1333 and 333 are not, and need the fit below.
    for (int n : {1000, 2000, 1333, 500, 333}) {
        SCOPED_TRACE(n);
        while (view->zoomNumerator() < n)
            view->zoomIn();
        while (view->zoomNumerator() > n)
            view->zoomOut();
        if (n == 1333 || n == 333) {
            // Sizing the window about the picture at that zoom and fitting gives a fractional
            // zoom; the window then returns to 300×200 and keeps that zoom.
            view->resize(400 * n / 1000, 300 * n / 1000);
            view->fitToWindow();
            view->resize(300, 200);
        }
        view->scrollTo(QPoint(31, 17));
        const QImage full = shot();
        for (const QRect& strip : strips) {
            QImage part(view->viewport()->size(), QImage::Format_RGB32);
            // Magenta marks pixels the partial paint left untouched, so they count as differences.
            part.fill(qRgb(255, 0, 255));
            // render() places the region's top-left corner at the given offset.
            view->viewport()->render(&part, strip.topLeft(), QRegion(strip));
            // Only the part of the strip inside the viewport is compared.
            const QRect r = strip & part.rect();
            EXPECT_EQ(differingPixels(part.copy(r), full.copy(r)), 0)
                << strip.x() << "," << strip.y();
        }
    }
}

TEST_F(ViewTest, PrintMenuWithOnlyAnInitialPicture)
{
    load(quarters());
    // A loaded initial picture is enough to enable Print.
    EXPECT_TRUE(enabled(viewcmd::Print));
    ASSERT_TRUE(view->onCommand(viewcmd::Print));
    QMenu* menu = view->whatPrintMenu();
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    std::vector<bool> states;
    for (QAction* a : menu->actions()) {
        texts << a->text();
        states.push_back(a->isEnabled());
    }
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("&Initial picture"), QStringLiteral("&Converted picture"),
                           QStringLiteral("&Painting pattern"), QStringLiteral("Color &Key")}));
    // Only the initial picture can be printed; the entries are in the same order as the texts
    // above.
    EXPECT_EQ(states, (std::vector<bool>{true, false, false, false}));
    menu->hide();

    // The preview menu follows the same rules.
    view->onCommand(viewcmd::PrintPreview);
    states.clear();
    for (QAction* a : view->whatViewMenu()->actions())
        states.push_back(a->isEnabled());
    EXPECT_EQ(states, (std::vector<bool>{true, false, false, false}));

    // Without any picture "Print" is off and does nothing.
    doc->OnNewDocument();
    view->documentChanged();
    // The menu is hidden first, so the check below reflects only the second Print command.
    view->whatPrintMenu()->hide();
    EXPECT_FALSE(enabled(viewcmd::Print));
    view->onCommand(viewcmd::Print);
    EXPECT_FALSE(view->whatPrintMenu()->isVisible());
}

TEST_F(ViewTest, ColorKeyInWhatViewPreviewsTheColorKey)
{
    prepare();
    std::vector<std::pair<int, bool>> requests;
    // Collects every print request the menu emits, with its subject and preview flag.
    QObject::connect(view.get(), &CTessel20View::printRequested,
                     [&](int subject, bool preview) { requests.emplace_back(subject, preview); });
    ASSERT_TRUE(view->onCommand(viewcmd::PrintPreview));
    QMenu* menu = view->whatViewMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* colorKey = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Color key")) colorKey = a;
    ASSERT_NE(colorKey, nullptr);
    ASSERT_TRUE(colorKey->isEnabled());
    colorKey->trigger();
    // One click gives exactly one request, for the color key, as a preview.
    EXPECT_EQ(requests, (std::vector<std::pair<int, bool>>{{PRINT_COLOR_KEY, true}}));
    EXPECT_EQ(view->printSubject(), PRINT_COLOR_KEY);
}

TEST_F(ViewTest, PrintCommandsSetSubjectAndMode)
{
    prepare();
    struct Case {
        int id;
        int subject;
        bool preview;
    };
    // Command ids paired with the subject and preview flag each must produce; several ids lead to
    // the same pair.
    const Case cases[] = {
        {33111, 0, false}, {33049, 0, false}, {33112, 1, false}, {33113, 2, false},
        {32775, 3, false}, {33114, 0, true},  {32862, 0, true},  {33115, 1, true},
        {32861, 1, true},  {33116, 2, true},  {32863, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::optional<std::pair<int, bool>> got;
        // The connection is removed before any ASSERT can leave the loop, so it never outlives
        // got.
        const auto connection = QObject::connect(view.get(), &CTessel20View::printRequested,
                                                 [&](int s, bool p) { got.emplace(s, p); });
        EXPECT_TRUE(enabled(c.id));
        EXPECT_TRUE(view->onCommand(c.id));
        QObject::disconnect(connection);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, c.subject);
        EXPECT_EQ(got->second, c.preview);
        EXPECT_EQ(view->printSubject(), c.subject);
    }
}

TEST_F(ViewTest, RightButtonOpensTheContextMenuAtEveryStage)
{
    load(quarters());
    const QPoint p(10, 10);
    // A press and a release at the same point make a right click.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, p);
    // The context menu opens even before the picture is prepared.
    EXPECT_EQ(host.popups, std::vector<int>{POPUP_CONTEXT}); // Undo/Redo serve the picture too

    prepare();
    // After Prepare the document is past stage 0, so the same click is tried at a later stage.
    ASSERT_NE(doc->stage(), 0);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, p);
    EXPECT_EQ(host.popups, (std::vector<int>{POPUP_CONTEXT, POPUP_CONTEXT}));
    // Both clicks also went through the document's mouse seam, in order.
    EXPECT_EQ(view->seen,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
}

TEST_F(ViewTest, ReleaseOutsideTheViewEndsTheDrag)
{
    // The view beside another widget in one window; the release lands on the neighbour.
    QWidget window;
    // The layout and the neighbour belong to the window.
    auto* layout = new QHBoxLayout(&window);
    // The view joins the window so that the release over the neighbour happens in the same window.
    view->setParent(&window);
    layout->addWidget(view.get());
    QWidget* neighbour = new QWidget(&window);
    neighbour->setMinimumSize(100, 100);
    layout->addWidget(neighbour);
    window.resize(500, 300);
    window.show();
    // Events sent to the window are delivered only once it has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    load(quarters());

    QWindow* handle = window.windowHandle();
    const QPoint inside = view->viewport()->mapTo(&window, QPoint(20, 20));
    const QPoint outside = neighbour->mapTo(&window, QPoint(30, 30));
    // Mouse events go to the window handle, so Qt routes them to widgets as it would real input.
    QTest::mousePress(handle, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(view->isDragging());
    QTest::mouseMove(handle, outside);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(view->isDragging());
    // The release over the neighbour still reaches the view's seam and ends the drag.
    EXPECT_EQ(view->seen,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    // The window is destroyed at the end of the test and would delete its children; unparenting
    // the view leaves it to its unique_ptr.
    view->setParent(nullptr); // the fixture owns it
}

TEST_F(ViewTest, EditedPixelsReachTheReducedPicture)
{
    prepare(solid(200, 100, 10, 10, 10));
    ASSERT_EQ(doc->stage(), 1);
    // At zoom 500 the 200×100 picture is shown as 100×50.
    view->zoomOut(); // 100×50, drawn from the reduced copy
    const QImage before = shot();
    // The converted picture is edited in place without the view being told, until the call below.
    WA& shown = doc->convertedPicture();
    for (int y = 40; y < 60; ++y)
        for (int x = 100; x < 120; ++x)
            shown.SetPixel(x, y, 250, 10, 10);
    // Only the announced rectangle is redrawn; the checks show its new colour inside it and the
    // old colours outside it.
    view->imageRectChanged(QRect(100, 40, 20, 20));
    const QImage after = shot();
    const QPoint centre = view->imageToWindow(QPoint(110, 50));
    EXPECT_EQ(after.pixel(centre), qRgb(250, 10, 10));
    // The block was grey before, so the red pixel proves the repaint happened.
    EXPECT_NE(before.pixel(centre), qRgb(250, 10, 10));
    // Outside the announced rectangle nothing changed.
    EXPECT_EQ(after.pixel(view->imageToWindow(QPoint(10, 10))),
              before.pixel(view->imageToWindow(QPoint(10, 10))));
}

TEST_F(ViewTest, PreviewTableTintsTheShownPicture)
{
    load(solid(20, 20, 100, 100, 100));
    PreviewTable table;
    // Each channel has its own lookup: red is unchanged, green becomes 0 and blue 255, so grey 100
    // turns into (100, 0, 255).
    for (int i = 0; i < 256; ++i) {
        table.red[size_t(i)] = uint8_t(i);
        table.green[size_t(i)] = 0;
        table.blue[size_t(i)] = 255;
    }
    const QPoint inside = view->pictureWindowRect().center();
    view->setPreviewTable(&table);
    EXPECT_EQ(shot().pixel(inside), qRgb(100, 0, 255));
    // Removing the table shows the picture's own colours again.
    view->setPreviewTable(nullptr);
    EXPECT_EQ(shot().pixel(inside), qRgb(100, 100, 100));
}
