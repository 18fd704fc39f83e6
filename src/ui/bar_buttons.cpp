// The bar buttons: frame strips, hover tracking and the hover animation.

#include "ui/skinned_buttons.h"

#include "ui/skin_art.h"
#include "ui/skin_layout.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace pigmenta {

namespace {

// Caption text colour and focus-ring colour of the animated button; CMyButton also uses it for its
// hover and focus rectangle.
const QColor kCaptionColor(255, 255, 0);
// Smallest caption font size in pixels. fitCaptionFont never goes below it, so a long caption can
// still be wider than the button.
constexpr int kMinCaptionPixels = 7;

// Returns the skin's caption for the command, or the fallback text when the skin has none. Unlike
// caption(), the result is never the skin's empty text, so tool tips and accessible names always
// have a name.
QString commandName(int commandId)
{
    const QString caption = skin::skinCaption(commandId);
    return caption.isEmpty() ? skin::commandFallbackText(commandId) : caption;
}

} // namespace

// --- CMyAnimButton ---------------------------------------------------------------

CMyAnimButton::CMyAnimButton(int commandId, QWidget* parent)
    : QAbstractButton(parent), mCommandId(commandId), mTimer(new QTimer(this))
{
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent needs to take up the
    // hover again after a release.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const QString name = commandName(commandId);
    setAccessibleName(name);
    setToolTip(name);
    mCaptionFont = font();
    mTimer->setInterval(kAnimationStepMs);
    mTimer->setTimerType(Qt::PreciseTimer);
    // Each timer tick calls step(), which moves through the three-frame sequence that animate
    // started.
    connect(mTimer, &QTimer::timeout, this, &CMyAnimButton::step);
    // Passes every click on as commandTriggered with the command id, so an owner needs one
    // connection per button.
    connect(this, &QAbstractButton::clicked, this, [this] { emit commandTriggered(mCommandId); });
}

void CMyAnimButton::setCaptionShown(bool shown)
{
    mCaptionShown = shown;
    fitCaptionFont();
    // Unless a strip came through setFrames, this drops the generated strip so that ensureFrames
    // rebuilds it at the next paint. This matters where the frame side depends on the caption
    // height, as in CMyToolButton.
    if (!mFramesSet) mFrames = {};
    update();
}

void CMyAnimButton::setCaptionFont(const QFont& font)
{
    mCaptionFont = font;
    // Once a font is set here, fitCaptionFont no longer replaces it on resize.
    mCaptionFontSet = true;
    update();
}

QString CMyAnimButton::caption() const
{
    return skin::skinCaption(mCommandId);
}

void CMyAnimButton::setFrames(const QPixmap& strip)
{
    mFrames = strip;
    // A non-null strip is kept as given and ensureFrames never replaces it; a null strip hands the
    // frames back to generation.
    mFramesSet = !strip.isNull();
    update();
}

// Order of precedence: disabled first, then a running glow ramp, then pressed, then hot (hover
// together with focus), otherwise normal.
int CMyAnimButton::currentFrame() const
{
    if (!isEnabled()) return skin::FrameDisabled;
    // mStep is -1 when idle and 0 to 2 while a ramp runs, so it indexes mSequence directly.
    if (mStep >= 0) return mSequence[std::size_t(mStep)];
    if (isDown()) return skin::FramePushed;
    if (mHover && hasFocus()) return skin::FrameHot;
    return skin::FrameNormal;
}

QSize CMyAnimButton::sizeHint() const
{
    return {48, 48};
}

int CMyAnimButton::frameSide() const
{
    // Square frames as wide as the button; CMyToolButton overrides this to leave room for the
    // caption.
    return width();
}

int CMyAnimButton::captionHeight() const
{
    // The font's line height plus two pixels, or 0 when no caption is shown.
    return mCaptionShown ? QFontMetrics(mCaptionFont).height() + 2 : 0;
}

void CMyAnimButton::ensureFrames()
{
    if (mFramesSet) return;
    const int side = frameSide();
    const qreal ratio = devicePixelRatioF();
    // The cached strip is reused only if it was drawn for the current device pixel ratio and its
    // logical width equals the side. For example, side 48 at ratio 2 needs a strip 96 device
    // pixels wide.
    const bool fits = !mFrames.isNull() && mFrames.devicePixelRatio() == ratio &&
                      qRound(mFrames.width() / ratio) == side;
    // A side of 0 or less, as before layout, keeps whatever strip is already cached.
    if (!fits && side > 0) mFrames = skin::barButtonFrames(mCommandId, side, ratio);
}

void CMyAnimButton::fitCaptionFont()
{
    if (mCaptionFontSet || !mCaptionShown) return;
    const QString text = caption();
    QFont f = font();
    // Starts at a sixth of the height, so 48 px tall gives 8 px. It then shrinks one pixel at a
    // time until the caption fits the width less 4 px, or the floor of 7 is reached.
    int pixels = std::max(kMinCaptionPixels, height() / 6);
    f.setPixelSize(pixels);
    while (pixels > kMinCaptionPixels && QFontMetrics(f).horizontalAdvance(text) > width() - 4)
        f.setPixelSize(--pixels);
    mCaptionFont = f;
}

void CMyAnimButton::paintEvent(QPaintEvent*)
{
    ensureFrames();
    QPainter p(this);
    // The strip stacks FrameCount frames vertically. The source rectangle picks one frame in
    // device pixels, and the target centres it horizontally at the top in logical pixels. For a 96
    // x 672 strip at ratio 2, each frame is 48 x 48 logical, and frame 2 starts at device row 192.
    if (!mFrames.isNull()) {
        const qreal ratio = mFrames.devicePixelRatio();
        const qreal frameWidth = mFrames.width() / ratio;
        const qreal frameHeight = mFrames.height() / ratio / int(skin::FrameCount);
        const QRectF source(0, currentFrame() * frameHeight * ratio, frameWidth * ratio,
                            frameHeight * ratio);
        p.drawPixmap(QRectF((width() - frameWidth) / 2.0, 0, frameWidth, frameHeight), mFrames,
                     source);
    }
    if (mCaptionShown) {
        p.setFont(mCaptionFont);
        p.setPen(kCaptionColor);
        // Bottom alignment inside a 2-px margin puts the caption below the frame.
        p.drawText(rect().adjusted(2, 2, -2, -2),
                   Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, caption());
    }
    if (hasFocus() && !mHover && isEnabled()) {
        // Keyboard focus without the mouse: the hover frame alone would not
        // show where the focus is.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kCaptionColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }
}

void CMyAnimButton::animate(const std::array<int, 3>& frames)
{
    // Disabled buttons never animate; changeEvent also stops a ramp already running when the
    // button becomes disabled.
    if (!isEnabled()) return;
    // A new ramp replaces one in progress and starts from its first frame.
    mSequence = frames;
    mStep = 0;
    mTimer->start();
    update();
}

void CMyAnimButton::stopAnimation()
{
    mTimer->stop();
    mStep = -1;
    update();
}

void CMyAnimButton::step()
{
    // After three ticks mStep reaches 3, and stopAnimation returns the button to its static frame
    // from currentFrame.
    if (++mStep >= int(mSequence.size()))
        stopAnimation();
    else
        update();
}

void CMyAnimButton::startHover()
{
    // Guards against repeated enter and move events restarting the ramp.
    if (mHover || !isEnabled()) return;
    mHover = true;
    // Taking focus here means the static frame after the ramp is FrameHot, which needs both hover
    // and focus.
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    animate({skin::FrameGlow1, skin::FrameGlow2, skin::FrameGlow3});
}

void CMyAnimButton::endHover()
{
    if (!mHover) return;
    mHover = false;
    // The ramp runs in reverse, fading the glow down to the static frame.
    if (isEnabled())
        animate({skin::FrameGlow3, skin::FrameGlow2, skin::FrameGlow1});
    else
        update();
}

void CMyAnimButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    startHover();
}

void CMyAnimButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    endHover();
}

void CMyAnimButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // After a release the hover flag is off while the mouse is still here;
    // the next move takes it up again.
    if (event->buttons() == Qt::NoButton && rect().contains(event->position().toPoint()))
        startHover();
}

void CMyAnimButton::mousePressEvent(QMouseEvent* event)
{
    // A press cuts the glow short so the pushed frame shows at once.
    if (isAnimating()) stopAnimation();
    QAbstractButton::mousePressEvent(event);
}

void CMyAnimButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click may end in this button's destruction (its bar showing a new
    // set); nothing of it is touched after that.
    const QPointer<CMyAnimButton> alive(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (!alive) return;
    // Hover is cleared even when the mouse stays over the button; the next buttonless move starts
    // it again.
    mHover = false;
    update();
}

void CMyAnimButton::changeEvent(QEvent* event)
{
    // Disabling resets the timer, step and hover directly, with no reverse ramp.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mTimer->stop();
        mStep = -1;
        mHover = false;
        update();
    }
    QAbstractButton::changeEvent(event);
}

void CMyAnimButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The caption font follows the button size, so every resize refits it.
    fitCaptionFont();
}

void CMyAnimButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Repaints so the dotted focus ring appears or disappears.
    update();
}

void CMyAnimButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

// --- CMyToolButton ---------------------------------------------------------------

CMyToolButton::CMyToolButton(int commandId, QWidget* parent) : CMyAnimButton(commandId, parent) {}

int CMyToolButton::frameSide() const
{
    // The frame fits both the width and the height above the caption, and is at least 1. For
    // example, 48 x 60 with a 14-px caption line gives min(48, 46) = 46.
    return std::max(1, std::min(width(), height() - captionHeight()));
}

// --- CMyButton -------------------------------------------------------------------

CMyButton::CMyButton(int commandId, QWidget* parent) : QAbstractButton(parent), mCommandId(commandId)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const QString name = commandName(commandId);
    setAccessibleName(name);
    setToolTip(name);
    // As in CMyAnimButton, each click is passed on with the command id.
    connect(this, &QAbstractButton::clicked, this, [this] { emit commandTriggered(mCommandId); });
}

void CMyButton::setBitmap(const QPixmap& bitmap)
{
    mBitmap = bitmap;
    if (!mBitmap.isNull()) {
        // The top-left pixel's colour becomes the transparent key, and every pixel of that colour
        // is masked out.
        const QColor key = QColor::fromRgb(mBitmap.toImage().pixel(0, 0));
        mBitmap.setMask(mBitmap.createMaskFromColor(key, Qt::MaskInColor));
    }
    update();
}

QSize CMyButton::sizeHint() const
{
    return mBitmap.isNull() ? QSize(48, 48) : mBitmap.size() / mBitmap.devicePixelRatio();
}

void CMyButton::paintEvent(QPaintEvent*)
{
    if (mBitmap.isNull()) {
        // No bitmap given: the command's normal frame on a key colour, hard
        // edged so no key-coloured fringe remains.
        QImage frame = skin::barButtonFrames(mCommandId, std::max(1, width()))
                           .toImage()
                           .copy(0, width() * skin::FrameNormal, width(), width())
                           .convertToFormat(QImage::Format_ARGB32);
        // Pixels below half alpha become this key colour and all others are made fully opaque, so
        // the mask has hard edges.
        const QRgb key = qRgb(255, 0, 255);
        for (int y = 0; y < frame.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                row[x] = qAlpha(row[x]) < 128 ? key : (row[x] | 0xff000000u);
        }
        // Forcing the corner to the key colour makes setBitmap pick this key even when the frame's
        // corner is opaque. Since setBitmap stores the result, this generation runs only on the
        // first paint.
        frame.setPixel(0, 0, key);
        setBitmap(QPixmap::fromImage(frame));
    }
    QPainter p(this);
    const QSizeF size = QSizeF(mBitmap.size()) / mBitmap.devicePixelRatio();
    // While pressed, the bitmap is drawn one pixel right and down.
    const qreal shift = isDown() ? 1.0 : 0.0;
    p.drawPixmap(QPointF((width() - size.width()) / 2.0 + shift, shift), mBitmap);
    if (mHover || hasFocus()) {
        // The rectangle is solid for hover and dotted for keyboard focus alone.
        p.setPen(QPen(kCaptionColor, 1, mHover ? Qt::SolidLine : Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CMyButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (!isEnabled() || mHover) return;
    mHover = true;
    // As in CMyAnimButton, hovering takes the focus.
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    update();
}

void CMyButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    mHover = false;
    update();
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<CMyButton> alive(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (!alive) return;
    mHover = false;
    update();
}

void CMyButton::changeEvent(QEvent* event)
{
    // A disabled button drops its hover, so no hover rectangle is painted.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) mHover = false;
    QAbstractButton::changeEvent(event);
}

} // namespace pigmenta
