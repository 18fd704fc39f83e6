#pragma once
// RegionSelector: the gestures of the "Select Region" window. While the
// window is open, the view hands it the mouse events its document's tools did
// not take, with points in image pixels (x from the left, y rows upwards).
// Rectangles and ellipses are dragged corner to corner, a polygon is clicked
// point by point and ended with a double click (more than two points), a
// freehand outline follows the held mouse, and "move" shifts the selection by
// the mouse travel. The result is combined with the selection the gesture
// started from: new replaces it, add and subtract make a complex fragment
// of it. Every finished gesture replaces the document's selection and has the
// views redrawn; no pixels change, so no undo step is taken.
//
// The selector keeps no fragment of its own between gestures: the document
// owns the selection, the selector a copy only while a gesture runs.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/geometry.h"

#include <optional>
#include <vector>

namespace pigmenta {

class CTessel20Doc;

enum SelectShape : int {
    SELECT_RECTANGLE = 0,
    SELECT_ELLIPSE = 1,
    SELECT_POLYGON = 2,
    SELECT_FREEHAND = 3,
    SELECT_MOVE = 4,
};

enum SelectOperation : int {
    SELECT_NEW = 0,
    SELECT_ADD = 1,
    SELECT_SUBTRACT = 2,
};

// What the "Select Region" window shows and edits. Sizes are window pixels,
// so a fixed size looks the same at every zoom.
struct CSelectParams {
    int shape = SELECT_RECTANGLE; // SelectShape
    int operation = SELECT_NEW;   // SelectOperation
    bool fixedSize = false;       // rectangle and ellipse have sizeX x sizeY
    bool square = false;          // rectangle and ellipse are square / circular
    int sizeX = 100;              // 0 ... 999
    int sizeY = 100;              // 0 ... 999
    int tolerance = 0;            // 0 ... 255, kept for the window; no shape uses it
    friend bool operator==(const CSelectParams&, const CSelectParams&) = default;
};

class RegionSelector {
public:
    explicit RegionSelector(CTessel20Doc& doc) : mDoc(doc) {}

    CSelectParams& params() { return mParams; }
    const CSelectParams& params() const { return mParams; }
    // The view's zoom: `windowPixels` window pixels show `imagePixels` image
    // pixels. Only fixed sizes use it.
    void setScale(int windowPixels, int imagePixels);

    void press(Point at);
    void move(Point at, bool leftHeld);
    void release(Point at);
    void doubleClick(Point at);
    // Drops the gesture in progress; the selection stays as it was.
    void cancel();

    // True while a polygon is being clicked: moves then come without a held
    // button.
    bool polygonOpen() const { return mParams.shape == SELECT_POLYGON && !mPoints.empty(); }
    bool gestureInProgress() const { return mActive || polygonOpen(); }

    // What the view draws while a gesture runs (image pixels).
    struct Rubber {
        int shape = SELECT_RECTANGLE;
        Rect rect;                 // rectangle, ellipse and move: the outline's pixels
        std::vector<Point> points; // polygon and freehand, in order
        std::optional<Point> end;  // polygon: the rubber line's end
    };
    std::optional<Rubber> rubber() const;

    // The outline rectangle from the gesture's start to `at`, pixels inclusive.
    Rect outlineRect(Point start, Point at) const;

private:
    void startGesture();
    // Combines `shape` with the gesture's starting selection by the
    // operation and hands the result to the document.
    void commit(FragmentPtr shape);
    FragmentPtr polygonOfPoints() const;

    CTessel20Doc& mDoc;
    CSelectParams mParams;
    int mWindowPixels = 1;
    int mImagePixels = 1;
    bool mActive = false; // a button-held gesture runs
    Point mStart;
    Point mCurrent;
    std::vector<Point> mPoints;
    std::optional<Point> mPolygonEnd;
    FragmentPtr mPrevious; // the selection when the gesture started
};

} // namespace pigmenta
