/*
 * Turns mouse input and menu commands into edits of the document's index map and converted
 * picture. Each edit follows one order: beginEdit pushes a project undo snapshot, a paint_ops
 * routine writes through a PaintTarget built from the current colour, and finishEdit re-renders
 * the touched rectangle and tells the host. A pen stroke spans press, move and release, rendering
 * with numbers kept while drawing and placing them anew on release. Shape tools only record points
 * while dragging and draw on release; pending text comes before every other mouse handling.
 */
#include "doc/pattern_tools.h"

#include "doc/paint_ops.h"
#include "doc/strings.h"
#include "doc/tessel20_doc.h"
#include "pattern/region_mask.h"

namespace pigmenta {

namespace {

bool isDrawingTool(int tool)
{
    return tool == TOOL_PEN || tool == TOOL_LINE || tool == TOOL_RECTANGLE || tool == TOOL_ELLIPSE;
}

bool isShapeTool(int tool)
{
    return tool == TOOL_LINE || tool == TOOL_RECTANGLE || tool == TOOL_ELLIPSE;
}

} // namespace

// --- choosing ----------------------------------------------------------------

void PatternTools::choose(int tool)
{
    cancel();
    mDoc.host().closeRegionWindow();
    // Choosing the active tool again switches it off.
    mDoc.setCurrentTool(mDoc.currentTool() == tool ? TOOL_NONE : tool);
}

void PatternTools::chooseOneShot(int tool)
{
    cancel();
    // The tool to return to is only recorded when it differs, so choosing the one-shot tool twice
    // never makes it its own predecessor.
    if (mDoc.currentTool() != tool) mPreviousTool = mDoc.currentTool();
    mDoc.setCurrentTool(tool);
}

void PatternTools::restorePreviousTool()
{
    mDoc.setCurrentTool(mPreviousTool);
    // Reset so a second restore leaves no tool active.
    mPreviousTool = TOOL_NONE;
}

void PatternTools::cancel()
{
    // A stroke cut off mid-drag still gets its numbers placed over what was drawn.
    if (mPenDown) finishEdit(mStroke, false);
    mPenDown = false;
    mDragging = false;
    dropText();
}

// --- helpers -----------------------------------------------------------------

bool PatternTools::insidePicture(Point at) const
{
    return mDoc.hasConverted() && mDoc.convertedPicture().rect().contains(at.x, at.y);
}

int PatternTools::brushSize() const
{
    return BrushSize(mDoc.params().penWidth());
}

bool PatternTools::brushRound() const
{
    return mDoc.params().penShape() != 0;
}

PaintTarget PatternTools::target()
{
    // Index map entries are single bytes, hence the clamp; a position past the palette keeps a
    // default-constructed Rgb.
    const int pos = std::clamp(mDoc.params().curColor(), 0, 255);
    const std::vector<CFlossColor>& colors = mDoc.params().colors();
    Rgb rgb;
    if (pos < int(colors.size())) {
        const CFlossColor& c = colors[size_t(pos)];
        rgb = Rgb{uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)};
    }
    return PaintTarget(mDoc.convertedPicture(), mDoc.indexMap(), uint8_t(pos), rgb);
}

bool PatternTools::beginEdit()
{
    // One undo snapshot per edit; nothing is pushed without a converted picture or while the
    // document is editing.
    if (!mDoc.hasConverted() || mDoc.isEditing()) return false;
    mDoc.PushProjectUndo();
    return true;
}

void PatternTools::finishEdit(const Rect& rect, bool keepNumbers)
{
    const Rect r = rect.intersected(mDoc.convertedPicture().rect());
    if (r.isEmpty()) return;
    // Comparing the undo depth before and after tells a render that rolled the project back from
    // one that merely returned false.
    const int steps = mDoc.projectHistory().undoStack().size();
    if (!mDoc.RenderPattern(r, keepNumbers) && mDoc.projectHistory().undoStack().size() < steps) {
        // Cancelled: the renderer took the project back to the snapshot.
        mPenDown = false;
        mDragging = false;
        mDoc.host().updateAllViews();
        return;
    }
    mDoc.host().imageRectChanged(r);
    // Intermediate pen renders keep numbers and skip the navigator refresh.
    if (!keepNumbers) mDoc.host().refreshNavigator();
}

Rect PatternTools::stampLine(PaintTarget& t, Point from, Point to)
{
    Rect touched;
    const int size = brushSize();
    const bool round = brushRound();
    // WalkLine leaves out `to`, so callers stamp the end point themselves.
    WalkLine(from, to, [&](Point p) { touched = touched.united(StampBrush(t, p, size, round)); });
    return touched;
}

Point PatternTools::constrained(Point at, ToolKeys keys) const
{
    const int tool = mDoc.currentTool();
    // Shift only constrains rectangles and ellipses; lines follow the pointer.
    if (keys.shift && (tool == TOOL_RECTANGLE || tool == TOOL_ELLIPSE))
        return ConstrainToSquare(mStart, at);
    return at;
}

// --- mouse -------------------------------------------------------------------

bool PatternTools::press(Point at, ToolKeys /*keys*/)
{
    if (textPending()) return textPress(at);
    const int tool = mDoc.currentTool();
    if (tool == TOOL_NONE || !mDoc.hasConverted() || mDoc.isEditing()) return false;
    mStart = mEnd = at;
    if (tool == TOOL_PEN) {
        if (!beginEdit()) return false;
        mPenDown = true;
        mLastStamp = at;
        PaintTarget t = target();
        // A press outside the picture still takes the undo snapshot and starts the stroke with an
        // empty rectangle.
        mStroke = insidePicture(at) ? StampBrush(t, at, brushSize(), brushRound()) : Rect{};
        const int s = brushSize();
        // The render square is the brush grown by s on every side, e.g. s = 4 at (10,10) renders x
        // 6 ... 14.
        finishEdit(Rect{at.x - s, at.y - s, 2 * s + 1, 2 * s + 1}, true);
        return true;
    }
    if (isShapeTool(tool)) mDragging = true;
    return true; // the one-click tools act on the release
}

bool PatternTools::move(Point at, ToolKeys keys, bool leftHeld)
{
    if (textPending()) return textMove(at, leftHeld);
    if (mPenDown) {
        // Motion without the left button neither draws nor ends the stroke.
        if (!leftHeld) return true;
        // Joined to the previous stamp, so a fast stroke leaves no gaps; the
        // walker skips the end, which is stamped last.
        PaintTarget t = target();
        const int s = brushSize();
        Rect touched = stampLine(t, mLastStamp, at);
        if (insidePicture(at)) touched = touched.united(StampBrush(t, at, s, brushRound()));
        mLastStamp = at;
        mStroke = mStroke.united(touched);
        if (!touched.isEmpty())
            finishEdit(
                Rect{touched.x - s, touched.y - s, touched.width + 2 * s, touched.height + 2 * s},
                true);
        return true;
    }
    if (mDragging) {
        mEnd = constrained(at, keys);
        return true;
    }
    return false;
}

bool PatternTools::release(Point at, ToolKeys keys)
{
    // Set by doubleClick after committing text, so the release that follows the double click does
    // nothing more.
    if (mSkipRelease) {
        mSkipRelease = false;
        return true;
    }
    if (textPending()) return textRelease(at);
    const int tool = mDoc.currentTool();
    if (mPenDown) {
        mPenDown = false;
        // Numbers are placed anew over the whole stroke, grown by the brush.
        const int grow = brushSize() + 3;
        if (!mStroke.isEmpty())
            finishEdit(Rect{mStroke.x - grow, mStroke.y - grow, mStroke.width + 2 * grow,
                            mStroke.height + 2 * grow},
                       false);
        return false; // the view's own handling goes on
    }
    if (mDragging) {
        mDragging = false;
        mEnd = constrained(at, keys);
        // The snapshot is taken only on release, so dragging alone never adds an undo step.
        if (!beginEdit()) return true;
        commitShape(tool, mStart, mEnd);
        finishEdit(SpanRect(mStart, mEnd, brushSize() + 3), false);
        return true;
    }
    if (!mDoc.hasConverted() || mDoc.isEditing()) return false;
    switch (tool) {
    case TOOL_PICK_COLOR:
        pickColor(at);
        // The colour picker is a one-shot tool and hands back the tool it was chosen from.
        restorePreviousTool();
        return true;
    case TOOL_COLOR_INFO:
        // The tool is switched off before the information is shown.
        mDoc.setCurrentTool(TOOL_NONE);
        showColorInfo(at);
        return true;
    case TOOL_CHANGE_COLOR: changeColorAt(at); return true;
    case TOOL_SELECT_AREA: selectAreaAt(at); return true;
    default: return false;
    }
}

bool PatternTools::doubleClick(Point /*at*/)
{
    if (textPlaced()) {
        commitText();
        mSkipRelease = true;
        return true;
    }
    // Drawing tools report the double click as handled once a converted picture exists.
    return isDrawingTool(mDoc.currentTool()) && mDoc.hasConverted();
}

bool PatternTools::wantsRightButton() const
{
    return isDrawingTool(mDoc.currentTool()) && mDoc.hasConverted() && !mDoc.isEditing();
}

bool PatternTools::rightRelease(Point at)
{
    if (!wantsRightButton()) return false;
    pickColor(at);
    return true;
}

std::optional<PatternTools::Rubber> PatternTools::rubber() const
{
    if (!mDragging) return std::nullopt;
    return Rubber{mDoc.currentTool(), mStart, mEnd};
}

// --- shapes ------------------------------------------------------------------

Rect PatternTools::commitShape(int tool, Point start, Point end)
{
    PaintTarget t = target();
    const int size = brushSize();
    const bool round = brushRound();
    Rect touched;
    const auto stamp = [&](Point p) { touched = touched.united(StampBrush(t, p, size, round)); };
    switch (tool) {
    case TOOL_LINE:
        WalkLine(start, end, stamp);
        // A click without travel still leaves a dot.
        if (start == end) stamp(start);
        break;
    case TOOL_RECTANGLE: {
        // Corners in drawing order; since WalkLine leaves out each side's end, every corner is
        // stamped once, as the start of the next side.
        const Point corners[4] = {start, {end.x, start.y}, end, {start.x, end.y}};
        for (int i = 0; i < 4; ++i)
            WalkLine(corners[i], corners[(i + 1) % 4], stamp);
        // A zero-size rectangle walks nothing, so a single stamp stands for it.
        if (start == end) stamp(start);
        break;
    }
    // Repeated points are already dropped by the tracer; stamps still overlap for brushes wider
    // than one pixel.
    case TOOL_ELLIPSE: TraceEllipse(start, end, stamp); break;
    default: break;
    }
    return touched;
}

// --- one-click tools ---------------------------------------------------------

bool PatternTools::pickColor(Point at)
{
    if (!insidePicture(at)) {
        mDoc.host().beep();
        return false;
    }
    // The index byte under the click becomes the current colour and is saved to the settings at
    // once.
    mDoc.params().setCurColor(mDoc.indexMap().row(at.y)[at.x]);
    mDoc.params().writeSettings(mDoc.settings());
    mDoc.host().currentColorChanged();
    return true;
}

void PatternTools::showColorInfo(Point at)
{
    if (!insidePicture(at)) {
        mDoc.host().beep();
        return;
    }
    const int pos = mDoc.indexMap().row(at.y)[at.x];
    const std::vector<CFlossColor>& colors = mDoc.params().colors();
    // A position with no palette entry shows nothing.
    if (pos < int(colors.size())) mDoc.host().showColorInformation(colors[size_t(pos)]);
}

void PatternTools::changeColorAt(Point at)
{
    if (!insidePicture(at)) {
        mDoc.host().beep();
        return;
    }
    // The clicked position is read before the tool changes back and the snapshot is taken.
    const uint8_t from = mDoc.indexMap().row(at.y)[at.x];
    // The tool reverts even when beginEdit then refuses the edit.
    restorePreviousTool();
    if (!beginEdit()) return;
    PaintTarget t = target();
    const Rect changed = ReplacePosition(t, mDoc.selection(), from);
    finishEdit(changed, false);
}

void PatternTools::selectAreaAt(Point at)
{
    if (!insidePicture(at)) return;
    FragmentPtr area = BuildRegionMask(mDoc.indexMap(), RegionOptions{}, at.x, at.y);
    if (!area) return;
    // The new mask replaces the selection; a null mask above leaves the old one in place.
    mDoc.setSelection(std::move(area));
    // Views are redrawn only when the stage is non-zero.
    if (mDoc.stage() != 0) mDoc.host().updateAllViews();
}

// --- commands ----------------------------------------------------------------

void PatternTools::fillSelection()
{
    if (!mDoc.selection()) {
        mDoc.host().messageBox(str::SelectRegionFirst, MsgStyle::Ok);
        return;
    }
    if (!beginEdit()) return;
    PaintTarget t = target();
    finishEdit(FillInSelection(t, mDoc.selection()), false);
}

void PatternTools::insertPicture(bool keepProportions)
{
    if (!mDoc.selection()) {
        mDoc.host().messageBox(str::SelectRegionFirst, MsgStyle::Ok);
        return;
    }
    if (!mDoc.hasConverted() || mDoc.isEditing()) return;
    const WA picture = mDoc.host().askInsertPicture();
    // The picture is checked here as well as in InsertPicture, so an unusable one adds no undo
    // step.
    if (picture.isNull() || picture.type() != WA_TRUECOLOR) return;
    std::vector<Rgb> palette;
    // Built in palette order, so the position InsertPicture finds is also the index map value
    // written.
    for (const CFlossColor& c : mDoc.params().colors())
        palette.push_back(Rgb{uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)});
    if (palette.empty()) return;
    if (!beginEdit()) return;
    PaintTarget t = target();
    finishEdit(InsertPicture(t, picture, palette, mDoc.selection(), keepProportions), false);
}

} // namespace pigmenta
