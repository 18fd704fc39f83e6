#pragma once
// CSkinBar: a skinned bar of command buttons, vertical (the stage bar) or
// horizontal (the task bar).
//
// The background is the bar's bitmap stretched along the bar to half its
// length, followed by a mirrored copy, so the bar is symmetric end to end
// and the join is seamless; it is rebuilt when the bitmap is set and when the
// bar is resized.
//
// The bar owns its buttons (CMyAnimButton, one per command), square with the
// bar's thickness as side. The first sits 4 + offset + 10 pixels along the
// bar (2 pixels in from the top edge of a horizontal bar), the rest follow
// with 4-pixel gaps. With animation on, showButtons slides the old set out
// across the bar and the new set in, (thickness / 10) + 2 steps of 10
// pixels, 50 ms apart, on a timer so input is never blocked; the button list
// and their final places are settled at once all the same.

#include "ui/color_swatch.h"
#include "ui/skinned_buttons.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <vector>

class QTimer;

namespace pigmenta {

class CSkinBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepPixels = 10;
    static constexpr int kStepMs = 50;
    static constexpr int kGap = 4;

    explicit CSkinBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return mOrientation; }
    // The size across the bar: the height of a horizontal bar, the width of
    // a vertical one (its size hint while it has no size yet).
    int thickness() const;

    void setBackground(const QPixmap& bitmap);
    void setBackgroundId(int resourceId);
    // The composed background at the bar's size.
    QPixmap background() const;

    // Where along the bar the first button starts, pixels beyond the 14 fixed.
    void setOffset(int offset);
    int offset() const { return mOffset; }

    void setAnimation(bool on);
    bool animation() const { return mAnimation; }
    // Whether new buttons show their caption (on by default).
    void setCaptionsShown(bool shown);

    // Replaces the buttons by one per id, in order. The old buttons slide
    // out and are destroyed; the new ones slide in.
    void showButtons(const std::vector<int>& ids);
    // Ends a running slide at once: old buttons gone, new ones in place.
    void finishAnimation();
    bool isAnimating() const;

    CMyAnimButton* button(int id) const;
    // Draws a plate behind the button of `id` (0: none), e.g. the current stage.
    void setMarked(int id);
    int marked() const { return mMarked; }
    std::vector<int> buttonIds() const;
    // The resting place of the button at `index`.
    QRect buttonGeometry(int index) const;

    QSize sizeHint() const override;

signals:
    void commandTriggered(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Phase { Idle, Out, In };

    void compose() const; // builds mComposed for the current size
    void layoutButtons();
    void step();
    void moveAcross(const std::vector<QPointer<CMyAnimButton>>& buttons, int pixels);
    void dropLeaving();
    int slideSteps() const { return thickness() / 10 + 2; }

    Qt::Orientation mOrientation;
    QPixmap mBitmap;
    mutable QPixmap mComposed;
    int mOffset = 0;
    int mMarked = 0;
    bool mAnimation = false;
    bool mCaptions = true;
    std::vector<QPointer<CMyAnimButton>> mButtons; // children of the bar, in order
    std::vector<QPointer<CMyAnimButton>> mLeaving; // sliding out, then destroyed
    QTimer* mTimer;
    Phase mPhase = Phase::Idle;
    int mStepsLeft = 0;
    int mLaidOutThickness = -1;
};

} // namespace pigmenta
