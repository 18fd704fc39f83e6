// The project view's side of the pattern tools and the region selector:
// window points to image pixels, the rubber outlines drawn over the picture
// while a drag runs, and the cursor of the current tool or selection shape.

#include "doc/paint_ops.h"
#include "doc/pattern_tools.h"
#include "doc/region_selector.h"
#include "view/tessel20_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pigmenta {

namespace {

// Packs the Shift and Ctrl state of a mouse event into the ToolKeys the pattern tools take; other
// modifiers are dropped.
ToolKeys keysOf(const QMouseEvent& event)
{
    return ToolKeys{bool(event.modifiers() & Qt::ShiftModifier),
                    bool(event.modifiers() & Qt::ControlModifier)};
}

} // namespace

// Cancels the gesture of the selector held until now, also when the same one is set again, so no
// half-drawn outline outlives the switch; afterMouse then repaints the old rubber area and sets
// the cursor for the new selector or for none.
void CTessel20View::setRegionSelector(RegionSelector* selector)
{
    if (mSelector) mSelector->cancel();
    mSelector = selector;
    afterMouse();
}

void CTessel20View::keyPressEvent(QKeyEvent* event)
{
    const bool gesture = mDoc.tools().strokeInProgress() || mDoc.tools().textPending() ||
                         (mSelector && mSelector->gestureInProgress());
    // Escape is taken only while a tool stroke, waiting text or selector gesture runs; any other
    // key, or Escape with nothing to drop, goes on to the scroll view's own handling.
    if (event->key() != Qt::Key_Escape || !gesture) {
        CKestrunScrollView::keyPressEvent(event);
        return;
    }
    // Both the tools and the selector are cancelled, whichever held the gesture, and afterMouse
    // erases the rubber outline and resets the cursor.
    mDoc.tools().cancel();
    if (mSelector) mSelector->cancel();
    afterMouse();
}

bool CTessel20View::mouseToDocument(QMouseEvent& event)
{
    PatternTools& tools = mDoc.tools();
    // Every event is turned into the image pixel under the pointer (y counted upwards), and the
    // tools' answer decides whether the event counts as consumed.
    const QPoint pixel = windowPixelToImage(event.position().toPoint());
    const Point at{pixel.x(), pixel.y()};
    const ToolKeys keys = keysOf(event);
    const Qt::MouseButton button = event.button();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (button == Qt::LeftButton) return tools.press(at, keys);
        // A right press is claimed only when the current tool asks for the right button; otherwise
        // false lets it go on.
        return button == Qt::RightButton && tools.wantsRightButton();
    // Moves reach the tools whether or not a button is down; the last argument tells them whether
    // the left one is held.
    case QEvent::MouseMove: return tools.move(at, keys, event.buttons() & Qt::LeftButton);
    case QEvent::MouseButtonRelease:
        if (button == Qt::LeftButton) return tools.release(at, keys);
        return button == Qt::RightButton && tools.rightRelease(at);
    case QEvent::MouseButtonDblClick: return button == Qt::LeftButton && tools.doubleClick(at);
    default: return false;
    }
}

bool CTessel20View::mouseToSelector(QMouseEvent& event)
{
    // Without a selector or a picture nothing is taken, so the event stays with the caller.
    if (!mSelector || mDoc.currentImage().isNull()) return false;
    const QPoint pixel = windowPixelToImage(event.position().toPoint());
    const Point at{pixel.x(), pixel.y()};
    // The zoom is handed over on every event, so the selector always has the one in force when it
    // gets the point.
    mSelector->setScale(mZoom.numerator, mZoom.denominator);
    const bool left = event.button() == Qt::LeftButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // Only the left button starts a gesture; any other press is left to the caller.
        if (!left) return false;
        mSelector->press(at);
        return true;
    case QEvent::MouseMove:
        // While the button is held, or a polygon waits for its next point.
        if (!mDragging && !mSelector->polygonOpen()) return false;
        // The held state of the left button is passed so the selector can tell a drag from the
        // wait between polygon points.
        mSelector->move(at, event.buttons() & Qt::LeftButton);
        return true;
    case QEvent::MouseButtonRelease:
        // Only a press this view saw ends a gesture.
        if (!left || !mDragging) return false;
        mSelector->release(at);
        return true;
    case QEvent::MouseButtonDblClick:
        if (!left) return false;
        mSelector->doubleClick(at);
        return true;
    default: return false;
    }
}

void CTessel20View::afterMouse()
{
    const QPainterPath path = rubberPath();
    // Pens are one pixel wide; the margin covers the line's own width.
    const QRect now =
        path.isEmpty() ? QRect() : path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    // The union of the old and new rectangles is repainted, erasing the outline painted last and
    // drawing the new one: old (10,10 20×20) and new (15,15 30×30) repaint (10,10 35×35). With
    // both null nothing is repainted.
    if (!mRubberShown.isNull() || !now.isNull()) viewport()->update(mRubberShown.united(now));
    mRubberShown = now;
    updateCursor();
}

void CTessel20View::updateCursor()
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (mDoc.currentTool()) {
    case TOOL_PEN:
    case TOOL_LINE:
    case TOOL_RECTANGLE:
    case TOOL_ELLIPSE:
    case TOOL_SELECT_AREA: shape = Qt::CrossCursor; break;
    case TOOL_PICK_COLOR:
    case TOOL_CHANGE_COLOR: shape = Qt::PointingHandCursor; break;
    case TOOL_COLOR_INFO: shape = Qt::WhatsThisCursor; break;
    default:
        // With text waiting: an I-beam before any preview exists, a four-way arrow over the placed
        // text, an arrow elsewhere. The pointer is read from QCursor because this also runs from
        // setRegionSelector and keyPressEvent, with no mouse event at hand.
        if (mDoc.tools().textPending()) {
            const std::optional<PatternTools::TextPreview> text = mDoc.tools().textPreview();
            const QPoint pixel = windowPixelToImage(viewport()->mapFromGlobal(QCursor::pos()));
            shape = !text                                       ? Qt::IBeamCursor
                    : text->rect.contains(pixel.x(), pixel.y()) ? Qt::SizeAllCursor
                                                                : Qt::ArrowCursor;
        } else if (mSelector)
            shape = mSelector->params().shape == SELECT_MOVE ? Qt::SizeAllCursor : Qt::CrossCursor;
        break;
    }
    // The cursor is set only when its shape differs.
    if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

// The waiting text in the current paint, where it will be written.
void CTessel20View::paintTextPreview(QPainter& painter, const WA& mask, const Rect& rect)
{
    const std::vector<CFlossColor>& colors = mDoc.params().colors();
    const int pos = mDoc.params().curColor();
    QColor paint(Qt::black);
    // An index outside the colour list, such as -1, leaves the preview black.
    if (pos >= 0 && pos < int(colors.size()))
        paint =
            QColor(colors[size_t(pos)].red, colors[size_t(pos)].green, colors[size_t(pos)].blue);
    const int w = mask.width(), h = mask.height();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Mask rows count upwards from the bottom, so image row j takes mask row h-1-j: for h = 3, row
    // 0 takes mask row 2.
    for (int j = 0; j < h; ++j) {
        const uint8_t* m = mask.row(h - 1 - j);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < w; ++i)
            if (m[i]) dst[i] = paint.rgb();
    }
    // The mask image is stretched over the window rectangle of the text's image rectangle, so it
    // scales with the zoom.
    painter.drawImage(QRectF(imageToWindow(QRect(rect.x, rect.y, rect.width, rect.height))), image);
}

QPainterPath CTessel20View::rubberPath() const
{
    QPainterPath path;
    const auto pixelRect = [this](const Rect& r) {
        return QRectF(imageToWindow(QRect(r.x, r.y, r.width, r.height)));
    };
    const auto centre = [this](Point p) {
        // Lines and polygon edges join pixel centres: at 4:1, pixel x = 2 covers window x 8 to 12,
        // centre 10.
        return QRectF(imageToWindow(QRect(p.x, p.y, 1, 1))).center();
    };
    // afterMouse and paintRubber both build this path, so the area repainted and the outline
    // painted agree.
    if (const std::optional<PatternTools::Rubber> r = mDoc.tools().rubber()) {
        const QRectF box = pixelRect(SpanRect(r->start, r->end, 0));
        switch (r->tool) {
        case TOOL_LINE:
            path.moveTo(centre(r->start));
            path.lineTo(centre(r->end));
            break;
        case TOOL_RECTANGLE: path.addRect(box); break;
        case TOOL_ELLIPSE: path.addEllipse(box); break;
        default: break;
        }
    }
    if (const std::optional<PatternTools::TextPreview> text = mDoc.tools().textPreview())
        path.addRect(pixelRect(text->rect));
    if (!mSelector) return path;
    if (const std::optional<RegionSelector::Rubber> r = mSelector->rubber()) {
        switch (r->shape) {
        case SELECT_RECTANGLE:
        case SELECT_MOVE: path.addRect(pixelRect(r->rect)); break;
        case SELECT_ELLIPSE: path.addEllipse(pixelRect(r->rect)); break;
        default:
            if (r->points.empty()) break;
            path.moveTo(centre(r->points.front()));
            for (const Point& p : r->points)
                path.lineTo(centre(p));
            // When the selector reports an end point, one more segment runs from the last point to
            // it.
            if (r->end) path.lineTo(centre(*r->end));
            break;
        }
    }
    return path;
}

void CTessel20View::paintRubber(QPainter& painter)
{
    const QPainterPath path = rubberPath();
    if (path.isEmpty()) return;
    painter.save();
    // The waiting text is drawn before the outline, so its frame stays on top.
    if (const std::optional<PatternTools::TextPreview> text = mDoc.tools().textPreview())
        paintTextPreview(painter, *text->mask, text->rect);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Light and dark dashes: visible on every colour of the pattern.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPath(path);
    QPen dashes(Qt::black, 0, Qt::CustomDashLine);
    dashes.setDashPattern({3, 3});
    painter.setPen(dashes);
    painter.drawPath(path);
    painter.restore();
}

} // namespace pigmenta
