// The text tool of PatternTools: a line of text drawn by the host into a
// mask, placed with a click, dragged by its body, written on a double click.

#include "doc/paint_ops.h"
#include "doc/pattern_tools.h"
#include "doc/tessel20_doc.h"

namespace pigmenta {

void PatternTools::addText()
{
    if (!mDoc.hasConverted() || mDoc.isEditing()) return;
    TextChoice start{mDoc.textDefault, mDoc.textFont, mDoc.textPointSize};
    const std::optional<TextChoice> choice = mDoc.host().runAddTextDialog(start);
    if (!choice) return;
    mDoc.textDefault = choice->text;
    mDoc.textFont = choice->fontFamily;
    mDoc.textPointSize = choice->pointSize;
    if (choice->text.empty()) return; // nothing to place, no undo step
    mDoc.host().closeRegionWindow();
    cancel();
    mDoc.setCurrentTool(TOOL_NONE);
    WA mask = mDoc.host().renderTextMask(*choice);
    if (mask.isNull() || mask.type() != WA_GREY) return;
    mTextMask = std::move(mask);
    mTextPlaced = false;
}

void PatternTools::dropText()
{
    const bool shown = textPlaced();
    mTextMask = WA();
    mTextPlaced = false;
    mTextMoving = false;
    if (shown) mDoc.host().updateAllViews();
}

std::optional<PatternTools::TextPreview> PatternTools::textPreview() const
{
    if (!textPlaced()) return std::nullopt;
    const int h = mTextMask.height();
    return TextPreview{&mTextMask,
                       Rect{mTextTopLeft.x, mTextTopLeft.y - h + 1, mTextMask.width(), h}};
}

bool PatternTools::textPress(Point at)
{
    if (textPlaced() && textPreview()->rect.contains(at.x, at.y)) {
        mTextMoving = true;
        mMoveFrom = at;
        mMoveTextFrom = mTextTopLeft;
    }
    return true;
}

bool PatternTools::textMove(Point at, bool leftHeld)
{
    if (!mTextMoving || !leftHeld) return mTextMoving;
    mTextTopLeft =
        Point{mMoveTextFrom.x + at.x - mMoveFrom.x, mMoveTextFrom.y + at.y - mMoveFrom.y};
    return true;
}

bool PatternTools::textRelease(Point at)
{
    if (mTextMoving) {
        mTextMoving = false;
        return true;
    }
    if (!mTextPlaced) {
        // The text starts at the click, vertically centred on it.
        mTextTopLeft = Point{at.x, at.y + mTextMask.height() / 2};
        mTextPlaced = true;
    }
    return true;
}

void PatternTools::commitText()
{
    const TextPreview text = *textPreview();
    if (!beginEdit()) {
        dropText();
        return;
    }
    PaintTarget t = target();
    const Rect area = text.rect.intersected(mDoc.convertedPicture().rect());
    const int h = mTextMask.height();
    for (int y = area.y; y < area.top(); ++y) {
        // Image row y shows mask row (top row first) mTextTopLeft.y - y.
        const uint8_t* mask = mTextMask.row(h - 1 - (mTextTopLeft.y - y)) + (area.x - text.rect.x);
        t.writeMasked(y, area.x, area.width, mask);
    }
    mTextMask = WA();
    mTextPlaced = false;
    finishEdit(area, false);
    mDoc.host().updateAllViews();
}

} // namespace pigmenta
