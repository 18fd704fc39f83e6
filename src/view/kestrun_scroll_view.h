#pragma once
// CKestrunScrollView: a scroll area whose position lives in the view, not in
// the scroll bars. Content smaller than the viewport is centred (the position
// is then negative on that axis), the bars follow layoutScrollBars(), and a
// scroll moves the viewport's pixels so that only the uncovered strip is
// repainted. Subclasses paint the viewport with the content's point
// (x, y) at window point (x, y) − scrollPosition().

#include "view/zoom_math.h"

#include <QAbstractScrollArea>

namespace pigmenta {

class CKestrunScrollView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CKestrunScrollView(QWidget* parent = nullptr);

    QPoint scrollPosition() const { return mScroll; }
    QSize contentSize() const { return mContent; }
    // The area the content may use: the viewport as it is once the bars
    // that the content needs are in place.
    QSize availableSize() const { return mBars.available; }
    // Which bars the last recompute showed, and their largest positions.
    const ScrollBarsLayout& scrollBars() const { return mBars; }
    bool centreContent() const { return mCentre; }
    void setCentreContent(bool centre);

    // A new content size; recomputes the bars.
    void setContentSize(QSize size);
    // Applies layoutScrollBars() to the current sizes: shows or hides the
    // bars, clamps or centres the position and moves the pixels to match.
    void recomputeBars();
    // Moves by (dx, dy), clamped to the bars' ranges; an axis without a bar
    // does not move. Returns whether the position would change; with
    // doScroll false nothing moves.
    bool scrollBy(int dx, int dy, bool doScroll = true);
    // Scrolls to `position` where the bars allow it (same rules as scrollBy).
    bool scrollTo(QPoint position);

signals:
    // After every change of the scroll position.
    void scrolled();

protected:
    // The whole client area without bars: the space a content that fits has.
    QSize clientSizeWithoutBars() const;
    // Sets the position without the clamping of scrollBy (zoom restores the
    // saved position this way before the bars are recomputed).
    void setScrollPositionRaw(QPoint position);

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void moveTo(QPoint position);
    void syncBars(const ScrollBarsLayout& layout);

    int mInsideUpdate = 0; // set while the bars change, so the resizes they cause do not recurse
    bool mCentre = true;
    QPoint mScroll; // window pixels; negative on a centred axis
    QSize mContent;
    ScrollBarsLayout mBars; // the last layout applied
};

} // namespace pigmenta
