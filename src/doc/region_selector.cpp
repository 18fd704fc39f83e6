/*
 * Turns mouse gestures into selection fragments for the document. press starts a gesture and
 * copies the document's selection into mPrevious. move tracks the point or collects the outline.
 * release or doubleClick builds the shape and hands it to commit, which merges it with that copy
 * by the operation and stores the result in the document. Button-held gestures run while mActive
 * is set, while a polygon runs as long as mPoints is non-empty and ignores release; cancel clears
 * all gesture state.
 */
#include "doc/region_selector.h"

#include "doc/tessel20_doc.h"

#include <algorithm>

namespace pigmenta {

void RegionSelector::setScale(int windowPixels, int imagePixels)
{
    // Both are clamped to 1, so the ratio in outlineRect never divides by zero.
    mWindowPixels = std::max(windowPixels, 1);
    mImagePixels = std::max(imagePixels, 1);
}

Rect RegionSelector::outlineRect(Point s, Point p) const
{
    const auto toImage = [this](int windowSize) {
        // Converts a window size to image pixels by the zoom, at least 1: 100 window pixels with 2
        // window pixels per image pixel give 50.
        return std::max(1, int(int64_t(windowSize) * mImagePixels / mWindowPixels));
    };
    if ((mParams.shape == SELECT_RECTANGLE || mParams.shape == SELECT_ELLIPSE) &&
        mParams.fixedSize) {
        // The corner sits at the release point; the shape reaches right and
        // down on the screen, i.e. towards lower rows.
        const int w = toImage(mParams.sizeX), h = toImage(mParams.sizeY);
        // With y counting upwards, the shape covers rows p.y-h+1 to p.y: a release at row 40 with
        // h 5 gives rows 36 to 40.
        return Rect{p.x, p.y - h + 1, w, h};
    }
    if ((mParams.shape == SELECT_RECTANGLE || mParams.shape == SELECT_ELLIPSE) && mParams.square) {
        // As tall as wide, growing downwards on the screen when dragged right.
        p.y = s.y - (p.x - s.x);
    }
    // The edges are exclusive, so +1 takes in both end pixels: start (2,3) and end (5,1) give
    // fromEdges(2,1,6,4), which is 4 wide and 3 high.
    return Rect::fromEdges(std::min(s.x, p.x), std::min(s.y, p.y), std::max(s.x, p.x) + 1,
                           std::max(s.y, p.y) + 1);
}

void RegionSelector::startGesture()
{
    // The selection is cloned, so the copy is unaffected when the document's selection is
    // replaced; it is null when there is no selection.
    mPrevious = mDoc.selection() ? mDoc.selection()->clone() : nullptr;
}

void RegionSelector::press(Point at)
{
    mStart = mCurrent = at;
    if (mParams.shape == SELECT_POLYGON) {
        // Only a polygon's first click copies the selection; later clicks only add points.
        if (mPoints.empty()) startGesture();
        mPolygonEnd = at;
        mPoints.push_back(at);
        return;
    }
    mPoints.clear();
    mActive = true;
    // Move keeps no copy and no points; the selection itself is shifted on release.
    if (mParams.shape == SELECT_MOVE) return;
    startGesture();
    mPoints.push_back(at);
}

void RegionSelector::move(Point at, bool leftHeld)
{
    // While a polygon is open, the rubber line follows the mouse even with no button held.
    if (polygonOpen()) {
        mPolygonEnd = at;
        return;
    }
    if (!mActive || !leftHeld) return;
    mCurrent = at;
    // Repeated points are skipped, so consecutive points always differ.
    if (mParams.shape == SELECT_FREEHAND && mPoints.back() != at) mPoints.push_back(at);
}

void RegionSelector::release(Point at)
{
    if (!mActive) return; // a polygon ends with a double click
    mActive = false;
    mCurrent = at;
    switch (mParams.shape) {
    case SELECT_RECTANGLE:
    case SELECT_ELLIPSE: {
        mPoints.clear();
        // A fixed-size shape is placed even by a plain click, and add or subtract clicks go on to
        // commit with a one-pixel outline.
        if (at == mStart && !mParams.fixedSize && mParams.operation == SELECT_NEW) {
            // A click without a drag clears the selection.
            mPrevious.reset();
            mDoc.setSelection(nullptr);
            mDoc.host().updateAllViews();
            return;
        }
        const Rect r = outlineRect(mStart, at);
        commit(mParams.shape == SELECT_RECTANGLE ? CreateRectFrg(r) : CreateEllipticFrg(r));
        return;
    }
    case SELECT_FREEHAND: {
        if (mPoints.back() != at) mPoints.push_back(at);
        // A freehand outline needs at least two points; with fewer, nothing is committed and the
        // document's selection is unchanged.
        FragmentPtr polygon = mPoints.size() >= 2 ? polygonOfPoints() : nullptr;
        mPoints.clear();
        if (polygon) commit(std::move(polygon));
        return;
    }
    case SELECT_MOVE: {
        Fragment* selection = mDoc.selection();
        if (!selection || at == mStart) return;
        // The document's fragment is shifted in place by the mouse travel.
        selection->translate(at.x - mStart.x, at.y - mStart.y);
        mDoc.host().updateAllViews();
        return;
    }
    default: return;
    }
}

void RegionSelector::doubleClick(Point /*at*/)
{
    // Two points enclose nothing: the polygon stays open for more.
    if (mParams.shape != SELECT_POLYGON || mPoints.size() <= 2) return;
    FragmentPtr polygon = polygonOfPoints();
    mPoints.clear();
    // Clearing the points closes the polygon, so polygonOpen becomes false.
    mPolygonEnd.reset();
    commit(std::move(polygon));
}

void RegionSelector::cancel()
{
    mActive = false;
    mPoints.clear();
    mPolygonEnd.reset();
    mPrevious.reset();
}

FragmentPtr RegionSelector::polygonOfPoints() const
{
    // The clicked pixels' lower-left corners are the vertices.
    return CreatePolygonFrg(mPoints.data(), int(mPoints.size()));
}

void RegionSelector::commit(FragmentPtr shape)
{
    if (!shape) return;
    FragmentPtr result;
    const int op = mParams.operation;
    // Add with no starting selection gives the shape alone; subtract with none returns below and
    // leaves the document as it is.
    if (op == SELECT_NEW || (op == SELECT_ADD && !mPrevious)) {
        result = std::move(shape);
    } else if (!mPrevious) {
        return; // nothing to subtract from
    } else {
        result = std::move(mPrevious);
        // A plain fragment becomes the first added element of a complex fragment, so the new shape
        // can then be added to it or subtracted from it.
        if (result->type() != FRG_COMPLEX) {
            std::vector<std::pair<int, FragmentPtr>> elements;
            elements.emplace_back(FRG_ADD, std::move(result));
            result = CreateComplexFrg(std::move(elements));
        }
        // If building or extending the complex fragment fails, the document keeps its current
        // selection.
        if (!result || !AddToComplexFrg(result.get(), std::move(shape),
                                        op == SELECT_ADD ? FRG_ADD : FRG_SUBTRACT))
            return;
    }
    mPrevious.reset();
    mDoc.setSelection(std::move(result));
    mDoc.host().updateAllViews();
}

std::optional<RegionSelector::Rubber> RegionSelector::rubber() const
{
    if (!gestureInProgress()) return std::nullopt;
    Rubber r;
    r.shape = mParams.shape;
    switch (mParams.shape) {
    case SELECT_RECTANGLE:
    case SELECT_ELLIPSE: r.rect = outlineRect(mStart, mCurrent); break;
    case SELECT_POLYGON:
        r.points = mPoints;
        r.end = mPolygonEnd;
        break;
    case SELECT_FREEHAND: r.points = mPoints; break;
    case SELECT_MOVE:
        if (const Fragment* s = mDoc.selection()) {
            // The selection's bounding rectangle, clipped to the current image and shifted by the
            // travel so far; with no selection, rect keeps its default.
            const Rect b = s->boundRect().intersected(mDoc.currentImage().rect());
            r.rect = b.translated(mCurrent.x - mStart.x, mCurrent.y - mStart.y);
        }
        break;
    default: break;
    }
    return r;
}

} // namespace pigmenta
