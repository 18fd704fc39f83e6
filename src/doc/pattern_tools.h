#pragma once
// PatternTools: the drawing and fill tools of the pattern stages, as gestures
// on the project document. The view translates mouse events into image pixels
// (x from the left, y rows upwards) and calls press / move / release /
// doubleClick / rightRelease; each entry answers whether the current tool
// consumed the event. Which tool is current is the document's
// (CTessel20Doc::currentTool); the gesture in progress is kept here.
//
// Every commit is one project undo step taken before the first pixel changes:
// a pen stroke at its button down, a line, rectangle or ellipse at its
// release, fills and colour changes when they run. After a commit the pattern
// is drawn again over the touched rectangle only, the host is told which
// rectangle changed (imageRectChanged) and the navigator is refreshed.

#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"

#include <optional>

namespace pigmenta {

class CTessel20Doc;
class PaintTarget;

// Keyboard state of a mouse event.
struct ToolKeys {
    bool shift = false;
    bool ctrl = false;
};

class PatternTools {
public:
    explicit PatternTools(CTessel20Doc& doc) : mDoc(doc) {}
    PatternTools(const PatternTools&) = delete;
    PatternTools& operator=(const PatternTools&) = delete;

    // --- choosing tools ---------------------------------------------------------------
    // A drawing or area tool: the same tool again chooses no tool. Any gesture
    // in progress is dropped.
    void choose(int tool);
    // One-shot tools (pick colour, change colour): remember the current tool
    // and return to it after one click.
    void chooseOneShot(int tool);

    // --- mouse entries (image pixels) ---------------------------------------------------
    bool press(Point at, ToolKeys keys);
    bool move(Point at, ToolKeys keys, bool leftHeld);
    bool release(Point at, ToolKeys keys);
    bool doubleClick(Point at);
    // Right button: true on press and release while a drawing tool is current
    // (the release picks the colour under the mouse), so the view opens its
    // context menu only without one.
    bool wantsRightButton() const;
    bool rightRelease(Point at);
    // Ends a gesture without committing more (a pen stroke keeps what it drew).
    void cancel();

    // --- what the view draws over the picture ---------------------------------------------
    // The rubber outline of a line, rectangle or ellipse being dragged: the
    // tool and the two corner pixels, the end already constrained.
    struct Rubber {
        int tool = 0;
        Point start;
        Point end;
    };
    std::optional<Rubber> rubber() const;
    bool strokeInProgress() const { return mPenDown || mDragging; }

    // --- commands --------------------------------------------------------------------------
    // "Fill selection": the selection in the current colour.
    void fillSelection();
    // "Insert picture": the host's open dialog, then the picture scaled into
    // the selection; `keepProportions` is the Ctrl key.
    void insertPicture(bool keepProportions);
    // The current colour becomes the paint under `at`; false (and a beep)
    // outside the converted picture.
    bool pickColor(Point at);

    // --- text ----------------------------------------------------------------------------------
    // "Add text": the dialog, then the text waits to be placed with a click.
    // Once placed it can be dragged; a double click writes it in the current
    // colour (one undo step). Choosing any tool drops a waiting text.
    void addText();
    bool textPending() const { return !mTextMask.isNull(); }
    bool textPlaced() const { return textPending() && mTextPlaced; }
    // The placed text: its mask (255 = text) and where it lies, in image
    // pixels (the rectangle's top row is the mask's first row).
    struct TextPreview {
        const WA* mask = nullptr;
        Rect rect;
    };
    std::optional<TextPreview> textPreview() const;

private:
    bool insidePicture(Point at) const;
    // One undo step; false when there is nothing to edit.
    bool beginEdit();
    // Draws the pattern again over `rect` and tells the host.
    void finishEdit(const Rect& rect, bool keepNumbers);
    PaintTarget target();
    int brushSize() const;
    bool brushRound() const;
    Rect stampLine(PaintTarget& t, Point from, Point to);
    Rect commitShape(int tool, Point start, Point end);
    Point constrained(Point at, ToolKeys keys) const;
    void restorePreviousTool();
    void showColorInfo(Point at);
    void changeColorAt(Point at);
    void selectAreaAt(Point at);
    bool textPress(Point at);
    bool textMove(Point at, bool leftHeld);
    bool textRelease(Point at);
    void commitText();
    void dropText();

    CTessel20Doc& mDoc;
    int mPreviousTool = 0;
    bool mPenDown = false;
    bool mDragging = false;
    Point mStart;
    Point mEnd;
    Point mLastStamp;
    Rect mStroke; // every pixel the pen stroke wrote so far

    WA mTextMask; // null: no text waiting
    bool mTextPlaced = false;
    Point mTextTopLeft; // image pixel of the mask's top-left pixel
    bool mTextMoving = false;
    Point mMoveFrom; // mouse and text position when the move began
    Point mMoveTextFrom;
    bool mSkipRelease = false; // the release that follows a committing double click
};

} // namespace pigmenta
