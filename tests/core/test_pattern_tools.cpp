// The drawing and fill tools and the region selector on a real document:
// pixel rules of the shapes, fills within selections, picture insertion,
// selection gestures, and one undo step per commit restoring every image.

#include "doc/paint_ops.h"
#include "doc/pattern_tools.h"
#include "doc/region_selector.h"
#include "doc/strings.h"
#include "doc_fixture.h"

#include <cmath>
#include <set>

using namespace pigmenta;
using namespace pigmenta::test;

namespace {

// A 24-bit image and an index map of one size for the pixel operations.
struct Canvas {
    // The true-colour picture that a stamp colours.
    WA converted;
    // The grey index map, where each pixel holds a palette position.
    WA index;
    Canvas(int w, int h)
        : converted(WA::create(WA_TRUECOLOR, w, h)), index(WA::create(WA_GREY, w, h))
    {
    }
    // Paints palette position pos, 7 by default, in the colour 9, 8, 7.
    PaintTarget target(uint8_t pos = 7) { return PaintTarget(converted, index, pos, Rgb{9, 8, 7}); }
    // Counts the index pixels holding pos, which measures how much a stamp covered.
    int painted(uint8_t pos = 7) const
    {
        int n = 0;
        for (int y = 0; y < index.height(); ++y)
            for (int x = 0; x < index.width(); ++x)
                n += index.row(y)[x] == pos;
        return n;
    }
    bool at(int x, int y, uint8_t pos = 7) const { return index.row(y)[x] == pos; }
};

// Collects the points WalkLine reports, in the order it gives them.
std::vector<Point> walk(Point a, Point b)
{
    std::vector<Point> pts;
    WalkLine(a, b, [&](Point p) { pts.push_back(p); });
    return pts;
}

} // namespace

TEST(PaintOps, BrushStampsFollowTheWidthAndShapeRules)
{
    struct Case {
        int penWidth;
        bool round;
        int pixels;
    } cases[] = {
        {0, false, 1},  {0, true, 1}, // width 0: one pixel for both brushes
        {1, false, 4},  {1, true, 1}, // (2^2 + 1) / 4 = 1 keeps only the centre
        {2, false, 16}, {2, true, 9}, // distance^2 < 4 around the centre
        {3, false, 64}, {3, true, 45},
    };
    // Square stamps of 1, 4, 16 and 64 pixels show sides of 1, 2, 4 and 8 for widths 0 to 3; the
    // round brush keeps 9 of 16 pixels at width 2 and 45 of 64 at width 3.
    for (const Case& c : cases) {
        Canvas cv(40, 40);
        PaintTarget t = cv.target();
        // Stamped in the middle of a 40 x 40 canvas, so no stamp is clipped.
        const Rect r = StampBrush(t, Point{20, 20}, BrushSize(c.penWidth), c.round);
        EXPECT_EQ(cv.painted(), c.pixels) << c.penWidth << " " << c.round;
        // The returned rectangle is at least as large as the painted count.
        EXPECT_EQ(r.width * r.height >= c.pixels, true);
        EXPECT_TRUE(cv.at(20, 20));
        // The converted picture gets the paint's colour, blue first.
        EXPECT_EQ(cv.converted.row(20)[60], 7);
        EXPECT_EQ(cv.converted.row(20)[62], 9);
    }
}

TEST(PaintOps, StampsAtTheEdgeAreClipped)
{
    Canvas cv(10, 10);
    PaintTarget t = cv.target();
    // A size-4 stamp spans two pixels before the centre and one after: x -2 to 1 and y 7 to 10,
    // clipped to x 0 to 1 and y 7 to 9, the 2 x 3 = 6 pixels expected.
    const Rect r = StampBrush(t, Point{0, 9}, 4, false);
    EXPECT_EQ(r, (Rect{0, 7, 2, 3}));
    EXPECT_EQ(cv.painted(), 6);
    // A stamp wholly outside the canvas returns an empty rectangle.
    EXPECT_TRUE(StampBrush(t, Point{-20, 3}, 4, false).isEmpty());
}

TEST(PaintOps, ShiftConstraintMakesSquaresInAllFourDirections)
{
    const Point s{10, 10};
    struct Case {
        Point end, expected;
    } cases[] = {
        {{15, 12}, {12, 12}}, {{5, 13}, {7, 13}},   {{13, 6}, {13, 7}},
        {{4, 4}, {4, 4}},     {{10, 15}, {10, 10}}, // no width: the start itself
    };
    // The side is the smaller of |dx| and |dy|, keeping each direction's sign: from (10,10),
    // (15,12) gives side 2 and (12,12), and (13,6) gives side 3 and (13,7).
    for (const Case& c : cases)
        EXPECT_EQ(ConstrainToSquare(s, c.end), c.expected) << c.end.x << "," << c.end.y;
}

TEST(PaintOps, TheLineWalkerLeavesOutTheEndPoint)
{
    // Start and end are equal, so nothing comes out, since the end point is never reported.
    EXPECT_TRUE(walk({3, 3}, {3, 3}).empty());
    EXPECT_EQ(walk({0, 0}, {3, 3}), (std::vector<Point>{{0, 0}, {1, 1}, {2, 2}}));
    for (const auto& [a, b] : std::vector<std::pair<Point, Point>>{
             {{0, 0}, {5, 0}}, {{2, 1}, {-3, -1}}, {{0, 0}, {-2, 7}}, {{-4, 9}, {6, -2}}}) {
        const std::vector<Point> pts = walk(a, b);
        // The count is the larger of |dx| and |dy|: one point per step, with the end left out.
        ASSERT_EQ(int(pts.size()), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
        EXPECT_EQ(pts.front(), a);
        // Each step moves to a neighbour and the last one reaches the end.
        Point prev = pts.front();
        for (size_t i = 1; i < pts.size(); ++i) {
            EXPECT_LE(std::abs(pts[i].x - prev.x), 1);
            EXPECT_LE(std::abs(pts[i].y - prev.y), 1);
            prev = pts[i];
        }
        // The last point is at most one pixel from the end.
        EXPECT_LE(std::max(std::abs(b.x - prev.x), std::abs(b.y - prev.y)), 1);
    }
}

TEST(PaintOps, EllipseStaysOnItsOutline)
{
    // Corners one pixel apart: a handful of points, all on the 2 x 2 block.
    std::set<std::pair<int, int>> tiny;
    TraceEllipse({10, 10}, {11, 11}, [&](Point p) { tiny.insert({p.x, p.y}); });
    EXPECT_GE(tiny.size(), 2u);
    for (const auto& [x, y] : tiny) {
        EXPECT_TRUE(x >= 10 && x <= 11 && y >= 10 && y <= 11) << x << "," << y;
    }

    // A large one: every point within a pixel of the true ellipse, and it
    // passes through the middles of all four sides.
    const int x0 = 0, y0 = 0, x1 = 200, y1 = 100;
    // Corners 0 to 200 and 0 to 100 give centre (100.5, 50.5) and semi-axes 100 and 50; a point
    // passes when its normalised radius is within 0.03 of 1.
    const double cx = 100.5, cy = 50.5, a = 100, b = 50;
    std::set<std::pair<int, int>> pts;
    TraceEllipse({x0, y0}, {x1, y1}, [&](Point p) {
        pts.insert({p.x, p.y});
        const double r = std::hypot((p.x - cx) / a, (p.y - cy) / b);
        EXPECT_NEAR(r, 1.0, 0.03) << p.x << "," << p.y;
    });
    // The middles of the sides: columns 0 and 200 at row 51, and rows 0 and 100 at column 101.
    for (const auto& side :
         {std::pair{x0, 51}, std::pair{101, y0}, std::pair{x1, 51}, std::pair{101, y1}})
        EXPECT_TRUE(pts.count(side)) << side.first << "," << side.second;
}

TEST(PaintOps, KeepingProportionsCentresThePictureInTheSelection)
{
    struct Case {
        Rect bound;
        int w, h;
        bool keep;
        Rect expected;
    } cases[] = {
        {{100, 200, 100, 50}, 400, 400, true, {125, 200, 50, 50}},
        {{100, 200, 100, 50}, 400, 400, false, {100, 200, 100, 50}},
        {{0, 0, 60, 100}, 30, 20, true, {0, 30, 60, 40}},
    };
    // Keeping proportions scales by the smaller ratio and centres the result. 400 x 400 into 100 x
    // 50 scales by 1/8 to 50 x 50 at x 100 + (100 - 50) / 2 = 125, and 30 x 20 into 60 x 100
    // scales by 2 to 60 x 40 at y (100 - 40) / 2 = 30. Without keeping, the bound is used as it
    // stands.
    for (const Case& c : cases)
        EXPECT_EQ(InsertionRect(c.bound, c.w, c.h, c.keep), c.expected);
}

// --- the tools on a document -------------------------------------------------------------

namespace {

// A scripted host that hands back the picture and text each test sets, and records beeps and
// changed rectangles.
struct InsertHost : ScriptedHost {
    WA picture;
    int beeps = 0;
    std::vector<Rect> changed;
    WA askInsertPicture() override { return picture; }
    std::optional<TextChoice> text;
    std::optional<TextChoice> runAddTextDialog(const TextChoice&) override { return text; }
    // An "L" of 4 x 3 pixels: the top row and the left column.
    WA renderTextMask(const TextChoice&) override
    {
        WA m = WA::create(WA_GREY, 4, 3);
        for (int x = 0; x < 4; ++x)
            m.SetPixel(x, 2, 255);
        for (int y = 0; y < 3; ++y)
            m.SetPixel(0, y, 255);
        return m;
    }
    void beep() override { ++beeps; }
    void imageRectChanged(const Rect& r) override { changed.push_back(r); }
};

class ToolsTest : public DocTest {
protected:
    InsertHost ihost;

    void SetUp() override
    {
        // Each run of SetUp builds a fresh document on this host, which the table-driven tests
        // rely on between cases.
        doc = std::make_unique<CTessel20Doc>(ihost, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        doc->setPipeline(&pipeline);
    }
    void prepare(WA picture)
    {
        ASSERT_TRUE(doc->ReplacePicture(std::move(picture), ORIGIN_FILE, dir.file("p.png")));
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());
        if (doc->stage() == 0) doc->setStage(1);
        // The current colour becomes a position no pixel holds, so painted() picks out exactly the
        // edited pixels.
        doc->params().setCurColor(unusedPosition());
    }
    // A palette position no pixel holds yet, so painted pixels stand out.
    int unusedPosition() const
    {
        std::set<int> used;
        const WA& idx = doc->indexMap();
        for (int y = 0; y < idx.height(); ++y)
            for (int x = 0; x < idx.width(); ++x)
                used.insert(idx.row(y)[x]);
        for (int i = 0; i < doc->params().colorCount(); ++i)
            if (!used.count(i)) return i;
        // When every position is in use, 0 is the fallback.
        return 0;
    }
    uint8_t pos(int x, int y) const { return doc->indexMap().row(y)[x]; }
    bool painted(int x, int y) const { return pos(x, y) == doc->params().curColor(); }
    PatternTools& tools() { return doc->tools(); }
    // One press, one move with the button down and one release: the shortest full gesture.
    void drag(int tool, Point a, Point b, ToolKeys keys = {})
    {
        doc->setCurrentTool(tool);
        tools().press(a, keys);
        tools().move(b, keys, true);
        tools().release(b, keys);
    }
    int undoSteps() const { return doc->projectHistory().undoStack().size(); }
};

} // namespace

TEST_F(ToolsTest, AFastPenStrokeIsContinuous)
{
    prepare(quarters(60, 20));
    doc->params().setPenWidth(0);
    doc->setCurrentTool(TOOL_PEN);
    // The pointer jumps 10 pixels per move, so only joining the samples with lines fills every
    // pixel from 2 to 52.
    tools().press({2, 10}, {});
    for (int x = 12; x <= 52; x += 10)
        tools().move({x, 10}, {}, true);
    tools().release({52, 10}, {});
    for (int x = 2; x <= 52; ++x)
        EXPECT_TRUE(painted(x, 10)) << x;
    EXPECT_EQ(undoSteps(), 2); // Prepare and the stroke
}

TEST_F(ToolsTest, RectangleDrawsItsFourEdgesOnly)
{
    prepare(quarters(40, 40));
    doc->params().setPenWidth(0);
    // The corners are (5,5) and (20,12), and both belong to the edges.
    drag(TOOL_RECTANGLE, {5, 5}, {20, 12});
    for (int x = 5; x <= 20; ++x)
        EXPECT_TRUE(painted(x, 5) && painted(x, 12)) << x;
    for (int y = 5; y <= 12; ++y)
        EXPECT_TRUE(painted(5, y) && painted(20, y)) << y;
    // (10,8) lies inside, which an outline leaves alone.
    EXPECT_FALSE(painted(10, 8));
    // Shift: a square towards the lower left whose corner is the start.
    drag(TOOL_RECTANGLE, {30, 30}, {22, 25}, {.shift = true});
    // From (30,30) to (22,25), dx -8 and dy -5 give side 5, so the square reaches (25,25) and
    // (22,30) lies beyond it.
    EXPECT_TRUE(painted(25, 30) && painted(25, 25) && painted(30, 25));
    EXPECT_FALSE(painted(22, 30));
}

TEST_F(ToolsTest, AnEllipseWithCornersOnePixelApartStillRenders)
{
    prepare(quarters(20, 20));
    doc->params().setPenWidth(0);
    // The render count before the drag; more renders afterwards and a changed rectangle show that
    // the tiny ellipse reached the pattern.
    const int renders = pipeline.renders;
    drag(TOOL_ELLIPSE, {10, 10}, {11, 11});
    EXPECT_TRUE(painted(10, 10) || painted(11, 11));
    EXPECT_GT(pipeline.renders, renders);
    EXPECT_FALSE(ihost.changed.empty());
}

TEST_F(ToolsTest, FillAndChangeColourKeepToTheSelection)
{
    struct Case {
        const char* name;
        bool select;
        bool invert;
        bool fill; // else change colour
    } cases[] = {
        {"fill", true, false, true},
        {"fill inverted", true, true, true},
        {"change everywhere", false, false, false},
        {"change in selection", true, false, false},
        {"change inverted", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for a fresh document, so every case starts with one undo step.
        SetUp();
        prepare(quarters(16, 12));
        if (c.select) {
            // An ellipse in the 10 x 8 rectangle at (2,2); inverted, it covers the rest of the 16
            // x 12 picture.
            doc->setSelection(CreateEllipticFrg(Rect{2, 2, 10, 8}));
            if (c.invert) doc->OnCommand(cmd::SelectInvert);
        }
        const WA before = doc->indexMap();
        const uint8_t clicked = pos(1, 1);
        if (c.fill) {
            doc->OnCommand(cmd::FillSelection);
        } else {
            doc->OnCommand(cmd::ChangeColor);
            EXPECT_EQ(doc->currentTool(), TOOL_CHANGE_COLOR);
            // Change colour acts on the position of the clicked pixel (1,1), and the tool then
            // returns to none.
            tools().press({1, 1}, {});
            tools().release({1, 1}, {});
            EXPECT_EQ(doc->currentTool(), TOOL_NONE);
        }
        const Fragment* sel = doc->selection();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inScope = !sel || sel->contains(x, y);
                const uint8_t was = before.row(y)[x];
                // In scope means no selection, or a pixel inside it. Fill paints the whole scope,
                // while change colour paints only scope pixels that held the clicked position.
                const bool expectPaint = inScope && (c.fill || was == clicked);
                EXPECT_EQ(painted(x, y), expectPaint) << x << "," << y;
            }
        // Prepare plus this one edit.
        EXPECT_EQ(undoSteps(), 2);
    }
}

TEST_F(ToolsTest, FillWithoutSelectionAsksForOne)
{
    prepare(quarters(8, 6));
    doc->setSelection(nullptr);
    // Both need a selection: each shows the same message, and neither adds an undo step.
    doc->tools().fillSelection();
    doc->tools().insertPicture(false);
    EXPECT_EQ(ihost.messages, (std::vector<int>{str::SelectRegionFirst, str::SelectRegionFirst}));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ToolsTest, InsertPictureWithCtrlFitsASquareIntoAWideSelection)
{
    prepare(quarters(400, 400));
    // The current paint; its exact colour fills the inserted picture, so inserted pixels come out
    // as the current position.
    const CFlossColor& paint = doc->params().colors()[size_t(doc->params().curColor())];
    ihost.picture = WA::create(WA_TRUECOLOR, 400, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            ihost.picture.SetPixel(x, y, uint8_t(paint.red), uint8_t(paint.green),
                                   uint8_t(paint.blue));
    doc->setSelection(CreateRectFrg(Rect{100, 200, 100, 50}));
    // true keeps proportions: 400 x 400 into the 100 x 50 selection becomes 50 x 50 at x 125 to
    // 174 and y 200 to 249.
    doc->tools().insertPicture(true);
    // A 10-pixel margin around the selection checks that nothing outside the centred square is
    // painted.
    for (int y = 190; y < 260; ++y)
        for (int x = 90; x < 210; ++x) {
            const bool inside = x >= 125 && x < 175 && y >= 200 && y < 250;
            ASSERT_EQ(painted(x, y), inside) << x << "," << y;
        }
}

TEST_F(ToolsTest, AnUnreadablePictureLeavesThePatternAlone)
{
    prepare(quarters(20, 20));
    doc->setSelection(CreateRectFrg(Rect{2, 2, 5, 5}));
    const WA pattern = doc->paintingPattern();
    ihost.picture = WA(); // cancelled, or the host reported the failure
    // No undo step, and the same pattern buffer.
    doc->tools().insertPicture(false);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(doc->paintingPattern().sharesPixelsWith(pattern));
}

TEST_F(ToolsTest, PickingOutsideThePictureBeepsAndChangesNothing)
{
    prepare(quarters(8, 6));
    doc->setCurrentTool(TOOL_LINE);
    const int current = doc->params().curColor();
    // x 20 lies outside the 8-pixel-wide picture: the right click is handled, beeps once and keeps
    // the colour.
    EXPECT_TRUE(tools().rightRelease({20, 2}));
    EXPECT_EQ(ihost.beeps, 1);
    EXPECT_EQ(doc->params().curColor(), current);
    // Inside: the line tool stays, the colour is the pixel's.
    EXPECT_TRUE(tools().rightRelease({7, 5}));
    EXPECT_EQ(doc->params().curColor(), pos(7, 5));
    EXPECT_EQ(doc->currentTool(), TOOL_LINE);
    // The picked colour is also written to the CURCOLOR setting.
    EXPECT_EQ(settings.getInt("SETTINGS", "CURCOLOR", -1), pos(7, 5));
}

TEST_F(ToolsTest, SelectAreaOnABorderPixelTakesThatSidesArea)
{
    prepare(quarters(8, 6));
    doc->OnCommand(cmd::SelectArea);
    // The expected selection is the pixels holding the same position with x below 4 and y below 3,
    // the block that has (3,1) on its right edge.
    tools().press({3, 1}, {});
    tools().release({3, 1}, {});
    const Fragment* sel = doc->selection();
    ASSERT_NE(sel, nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(sel->contains(x, y), pos(x, y) == pos(3, 1) && x < 4 && y < 3)
                << x << "," << y;
}

TEST_F(ToolsTest, EveryToolUndoesAndRedoesInOneStep)
{
    struct Case {
        const char* name;
        // Each run must make exactly one pixel edit.
        std::function<void()> run;
    } cases[] = {
        {"pen",
         [this] {
             drag(TOOL_PEN, {1, 1}, {20, 15});
         }},
        {"line",
         [this] {
             drag(TOOL_LINE, {1, 1}, {20, 15});
         }},
        {"rectangle",
         [this] {
             drag(TOOL_RECTANGLE, {3, 3}, {20, 15});
         }},
        {"ellipse",
         [this] {
             drag(TOOL_ELLIPSE, {3, 3}, {20, 15});
         }},
        {"fill",
         [this] {
             doc->setSelection(CreateRectFrg(Rect{2, 2, 9, 9}));
             doc->OnCommand(cmd::FillSelection);
         }},
        {"change colour",
         [this] {
             doc->OnCommand(cmd::ChangeColor);
             // A release alone commits the colour change at (1,1).
             tools().release({1, 1}, {});
         }},
        {"insert picture",
         [this] {
             // A 5 x 5 picture inserted into an elliptic selection.
             ihost.picture = quarters(5, 5);
             doc->setSelection(CreateEllipticFrg(Rect{2, 2, 15, 9}));
             doc->OnCommand(cmd::InsertPicture);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prepare(quarters(24, 18));
        // The pixels before the edit, compared by content with samePixels.
        const WA conv = doc->convertedPicture(), idx = doc->indexMap(),
                 pat = doc->paintingPattern();
        c.run();
        ASSERT_EQ(undoSteps(), 2);
        // The index map must change, or the undo and redo checks would pass on unchanged pixels.
        ASSERT_FALSE(doc->indexMap().samePixels(idx));
        // The pixels after the edit, for the redo check.
        const WA conv2 = doc->convertedPicture(), idx2 = doc->indexMap(),
                 pat2 = doc->paintingPattern();
        doc->OnCommand(cmd::Undo);
        EXPECT_TRUE(doc->convertedPicture().samePixels(conv));
        EXPECT_TRUE(doc->indexMap().samePixels(idx));
        EXPECT_TRUE(doc->paintingPattern().samePixels(pat));
        doc->OnCommand(cmd::Redo);
        EXPECT_TRUE(doc->convertedPicture().samePixels(conv2));
        EXPECT_TRUE(doc->indexMap().samePixels(idx2));
        EXPECT_TRUE(doc->paintingPattern().samePixels(pat2));
    }
}

// --- region selector ---------------------------------------------------------------------------

TEST_F(ToolsTest, SubtractingAnEllipseFromARectangleLeavesAHole)
{
    prepare(quarters(40, 40));
    RegionSelector sel(*doc);
    // A first drag from (5,5) to (34,34) makes a rectangle, as the contains checks below show.
    sel.press({5, 5});
    sel.move({34, 34}, true);
    sel.release({34, 34});
    sel.params().shape = SELECT_ELLIPSE;
    // The second drag subtracts an ellipse spanning (12,12) to (27,27): (20,20) falls in the hole,
    // (6,6) and (33,20) remain, and (2,2) was never selected.
    sel.params().operation = SELECT_SUBTRACT;
    sel.press({12, 12});
    sel.move({27, 27}, true);
    sel.release({27, 27});
    const Fragment* f = doc->selection();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->contains(6, 6));
    EXPECT_TRUE(f->contains(33, 20));
    EXPECT_FALSE(f->contains(20, 20));
    EXPECT_FALSE(f->contains(2, 2));
    EXPECT_EQ(undoSteps(), 1); // selections are no pixel edits
}

TEST_F(ToolsTest, APolygonDoubleClickedAfterTwoPointsStaysOpen)
{
    prepare(quarters(40, 40));
    RegionSelector sel(*doc);
    sel.params().shape = SELECT_POLYGON;
    for (Point p : {Point{2, 2}, Point{30, 2}}) {
        sel.press(p);
        sel.release(p);
    }
    // Two points cannot close a polygon, so the double click leaves it open with no selection.
    sel.doubleClick({30, 2});
    EXPECT_TRUE(sel.polygonOpen());
    EXPECT_EQ(doc->selection(), nullptr);
    sel.press({30, 30});
    sel.release({30, 30});
    // With a third point, the double click closes the triangle (2,2), (30,2), (30,30): (25,10) is
    // inside and (5,25), below the diagonal, is out.
    sel.doubleClick({30, 30});
    EXPECT_FALSE(sel.polygonOpen());
    ASSERT_NE(doc->selection(), nullptr);
    EXPECT_TRUE(doc->selection()->contains(25, 10));
    EXPECT_FALSE(doc->selection()->contains(5, 25));
}

TEST_F(ToolsTest, FixedSizeAndSquareShapesIgnoreTheDragLength)
{
    prepare(quarters(400, 400));
    RegionSelector sel(*doc);
    sel.setScale(1, 2); // zoomed out: a window pixel shows two image pixels
    // The result is 200 x 100, twice the set size, with its left edge at the release x of 40 and
    // its last row at the release y, 151 + 100 - 1 = 250.
    sel.params().fixedSize = true;
    sel.params().sizeX = 100;
    sel.params().sizeY = 50;
    sel.press({10, 300});
    sel.release({40, 250});
    EXPECT_EQ(doc->selection()->boundRect(), (Rect{40, 151, 200, 100}));
    sel.params().fixedSize = false;
    // Square: from (10,300) to (40,20) the smaller extent is the 30 across, giving a 31-pixel side
    // with both ends included, running up from 300 to 270.
    sel.params().square = true;
    sel.press({10, 300});
    sel.release({40, 20});
    EXPECT_EQ(doc->selection()->boundRect(), (Rect{10, 270, 31, 31}));
}

TEST_F(ToolsTest, MovingShiftsTheSelectionByTheMouseTravel)
{
    prepare(quarters(40, 40));
    doc->setSelection(CreateRectFrg(Rect{2, 3, 5, 5}));
    RegionSelector sel(*doc);
    sel.params().shape = SELECT_MOVE;
    sel.press({4, 4});
    sel.move({10, 1}, true);
    ASSERT_TRUE(sel.rubber());
    // Moving from (4,4) to (10,1) travels (+6,-3), so the 5 x 5 selection at (2,3) goes to (8,0),
    // shown as the rubber rectangle before release.
    EXPECT_EQ(sel.rubber()->rect, (Rect{8, 0, 5, 5}));
    sel.release({10, 1});
    EXPECT_EQ(doc->selection()->boundRect(), (Rect{8, 0, 5, 5}));
}

TEST_F(ToolsTest, SelectAllThenInvertCoversNothingAndAddingRestoresAShape)
{
    prepare(quarters(20, 20));
    doc->OnCommand(cmd::SelectAll);
    // Inverting a full selection leaves an empty one.
    doc->OnCommand(cmd::SelectInvert);
    EXPECT_FALSE(doc->selection()->contains(5, 5));
    RegionSelector sel(*doc);
    // Adding a drag from (2,2) to (6,6) brings (5,5) back while (9,9) stays out.
    sel.params().operation = SELECT_ADD;
    sel.press({2, 2});
    sel.release({6, 6});
    EXPECT_TRUE(doc->selection()->contains(5, 5));
    EXPECT_FALSE(doc->selection()->contains(9, 9));
}

TEST_F(ToolsTest, TextIsPlacedMovedAndWrittenInOneStep)
{
    prepare(quarters(30, 20));
    ihost.text = TextChoice{"", "Arial", 12};
    doc->OnCommand(cmd::Text);
    EXPECT_FALSE(tools().textPending()); // an empty text does nothing
    EXPECT_EQ(undoSteps(), 1);

    ihost.text = TextChoice{"L", "Arial", 12};
    // The pen comes first, so the check below shows that Text switches the current tool to none.
    doc->OnCommand(cmd::Pen);
    doc->OnCommand(cmd::Text);
    ASSERT_TRUE(tools().textPending());
    EXPECT_EQ(doc->currentTool(), TOOL_NONE);
    // The first click places it: starting at the click, centred on its row.
    tools().press({5, 10}, {});
    tools().release({5, 10}, {});
    ASSERT_TRUE(tools().textPreview());
    // The 4 x 3 mask starts at the click's x of 5 with its middle row on y 10, so its top is 10 -
    // 1 = 9.
    EXPECT_EQ(tools().textPreview()->rect, (Rect{5, 9, 4, 3}));
    // Dragged by its body to the right and down.
    tools().press({6, 10}, {});
    tools().move({9, 8}, {}, true);
    tools().release({9, 8}, {});
    EXPECT_EQ(tools().textPreview()->rect, (Rect{8, 7, 4, 3}));
    EXPECT_EQ(undoSteps(), 1);
    // A double click writes it; the release that follows is swallowed.
    EXPECT_TRUE(tools().doubleClick({9, 8}));
    EXPECT_TRUE(tools().release({9, 8}, {}));
    EXPECT_FALSE(tools().textPending());
    EXPECT_EQ(undoSteps(), 2);
    for (int y = 5; y < 12; ++y)
        for (int x = 6; x < 14; ++x) {
            // With the preview at (8,7), mask row 2 lands on y 9 across x 8 to 11, and mask column
            // 0 on x 8 from y 7 to 9.
            const bool text = (y == 9 && x >= 8 && x < 12) || (x == 8 && y >= 7 && y <= 9);
            EXPECT_EQ(painted(x, y), text) << x << "," << y;
        }
}

TEST_F(ToolsTest, ChoosingAToolDropsAWaitingText)
{
    prepare(quarters(30, 20));
    ihost.text = TextChoice{"L", "Arial", 12};
    doc->OnCommand(cmd::Text);
    // A release alone places the text.
    tools().release({5, 10}, {});
    ASSERT_TRUE(tools().textPlaced());
    doc->OnCommand(cmd::Line);
    // Choosing the line tool drops the placed text without writing it.
    EXPECT_FALSE(tools().textPending());
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(ToolsTest, CropTakesARegionDrawnWhileEditingThePicture)
{
    ASSERT_TRUE(doc->ReplacePicture(quarters(40, 30), ORIGIN_FILE, dir.file("p.png")));
    // Editing starts before any Prepare, so the region is drawn on the picture being edited.
    doc->OnCommand(cmd::StartEditing);
    ASSERT_TRUE(doc->isEditing());
    RegionSelector sel(*doc);
    // A drag from (5,4) to (24,13) with both ends included, so the crop is 20 x 10.
    sel.press({5, 4});
    sel.move({24, 13}, true);
    sel.release({24, 13});
    doc->OnCommand(cmd::CropToSelection);
    EXPECT_EQ(doc->editedPicture().width(), 20);
    EXPECT_EQ(doc->editedPicture().height(), 10);
}
