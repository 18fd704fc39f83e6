#include "ui/skin_bar.h"

#include "ui/skin_art.h"

#include <QPainter>
#include <QTimer>

namespace pigmenta {

namespace {

// The bars' default thickness and length: 40 x 200 and 200 x 35 dialog
// units of the classic 8-point dialog font (1.5 x 1.625 pixels a unit).
constexpr QSize kVerticalHint(60, 325);
constexpr QSize kHorizontalHint(300, 57);
constexpr int kLeadIn = 4 + 10; // fixed distance before the offset, pixels

} // namespace

CSkinBar::CSkinBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), mOrientation(orientation), mTimer(new QTimer(this))
{
    mTimer->setInterval(kStepMs);
    mTimer->setTimerType(Qt::PreciseTimer);
    connect(mTimer, &QTimer::timeout, this, &CSkinBar::step);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (orientation == Qt::Vertical)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CSkinBar::sizeHint() const
{
    return mOrientation == Qt::Vertical ? kVerticalHint : kHorizontalHint;
}

int CSkinBar::thickness() const
{
    const bool vertical = mOrientation == Qt::Vertical;
    // A thickness fixed by the owner is the one the bar will have, even
    // before the first layout; otherwise, until then, a widget's size is
    // Qt's placeholder, not ours. Either way a slide started before the
    // window shows keeps its distance and runs to its end.
    if (vertical ? minimumWidth() == maximumWidth() : minimumHeight() == maximumHeight())
        return vertical ? minimumWidth() : minimumHeight();
    if (!testAttribute(Qt::WA_Resized) && !isVisible())
        return vertical ? kVerticalHint.width() : kHorizontalHint.height();
    return vertical ? width() : height();
}

void CSkinBar::setBackground(const QPixmap& bitmap)
{
    mBitmap = bitmap;
    compose();
    update();
}

void CSkinBar::setBackgroundId(int resourceId)
{
    setBackground(skin::bitmap(resourceId));
}

QPixmap CSkinBar::background() const
{
    // A hidden bar gets no resize events; build for the size it has now.
    if (mComposed.size() != size()) compose();
    return mComposed;
}

void CSkinBar::compose() const
{
    if (mBitmap.isNull() || width() <= 0 || height() <= 0) {
        mComposed = {};
        return;
    }
    const QImage source = mBitmap.toImage();
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter p(&out);
    if (mOrientation == Qt::Vertical) {
        const int half = (height() + 1) / 2;
        const QImage first =
            source.scaled(width(), half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(0, 0, first);
        p.drawImage(0, height() - half, first.mirrored(false, true));
    } else {
        const int half = (width() + 1) / 2;
        const QImage first =
            source.scaled(half, height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(0, 0, first);
        p.drawImage(width() - half, 0, first.mirrored(true, false));
    }
    p.end();
    mComposed = QPixmap::fromImage(out);
}

void CSkinBar::setOffset(int offset)
{
    mOffset = offset;
    if (mPhase == Phase::Idle) layoutButtons();
}

void CSkinBar::setAnimation(bool on)
{
    mAnimation = on;
    if (!on) finishAnimation();
}

void CSkinBar::setCaptionsShown(bool shown)
{
    mCaptions = shown;
}

QRect CSkinBar::buttonGeometry(int index) const
{
    const int side = thickness();
    const int along = kLeadIn + mOffset + index * (side + kGap);
    return mOrientation == Qt::Horizontal ? QRect(along, 2, side, side) : QRect(0, along, side, side);
}

void CSkinBar::showButtons(const std::vector<int>& ids)
{
    finishAnimation();
    mLeaving = std::move(mButtons);
    mButtons.clear();
    const int distance = slideSteps() * kStepPixels;
    const QPoint outside = mOrientation == Qt::Horizontal ? QPoint(0, distance) : QPoint(distance, 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* b = new CMyAnimButton(ids[i], this);
        b->setCaptionShown(mCaptions);
        QRect place = buttonGeometry(int(i));
        if (mAnimation) place.translate(outside);
        b->setGeometry(place);
        connect(b, &CMyAnimButton::commandTriggered, this, &CSkinBar::commandTriggered);
        mButtons.emplace_back(b);
    }
    mLaidOutThickness = thickness();
    if (!mAnimation) {
        dropLeaving();
        for (const auto& b : mButtons) b->show();
        return;
    }
    // The new set waits out of view, hidden from the keyboard too, until the
    // old one has left.
    mPhase = mLeaving.empty() ? Phase::In : Phase::Out;
    for (const auto& b : mButtons) b->setVisible(mPhase == Phase::In);
    mStepsLeft = slideSteps();
    mTimer->start();
}

void CSkinBar::moveAcross(const std::vector<QPointer<CMyAnimButton>>& buttons, int pixels)
{
    const QPoint delta = mOrientation == Qt::Horizontal ? QPoint(0, pixels) : QPoint(pixels, 0);
    for (const auto& b : buttons)
        if (b) b->move(b->pos() + delta);
}

void CSkinBar::step()
{
    if (mPhase == Phase::Out) {
        moveAcross(mLeaving, kStepPixels);
        if (--mStepsLeft <= 0) {
            dropLeaving();
            for (const auto& b : mButtons)
                if (b) b->show();
            mPhase = Phase::In;
            mStepsLeft = slideSteps();
        }
    } else if (mPhase == Phase::In) {
        moveAcross(mButtons, -kStepPixels);
        if (--mStepsLeft <= 0) {
            mPhase = Phase::Idle;
            mTimer->stop();
            layoutButtons(); // exact places, even if the bar changed meanwhile
        }
    } else {
        mTimer->stop();
    }
    update();
}

void CSkinBar::dropLeaving()
{
    // Deferred: the click that asked for a new set may come from one of them.
    for (const auto& b : mLeaving)
        if (b) {
            b->hide();
            b->deleteLater();
        }
    mLeaving.clear();
}

void CSkinBar::finishAnimation()
{
    mTimer->stop();
    dropLeaving();
    mPhase = Phase::Idle;
    layoutButtons();
    for (const auto& b : mButtons)
        if (b) b->show();
}

bool CSkinBar::isAnimating() const
{
    return mPhase != Phase::Idle;
}

void CSkinBar::layoutButtons()
{
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i]) mButtons[i]->setGeometry(buttonGeometry(int(i)));
    mLaidOutThickness = thickness();
}

CMyAnimButton* CSkinBar::button(int id) const
{
    for (const auto& b : mButtons)
        if (b && b->commandId() == id) return b;
    return nullptr;
}

std::vector<int> CSkinBar::buttonIds() const
{
    std::vector<int> ids;
    for (const auto& b : mButtons)
        if (b) ids.push_back(b->commandId());
    return ids;
}

void CSkinBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap composed = background();
    if (composed.isNull())
        p.fillRect(rect(), QColor(0x17, 0x47, 0x5c));
    else
        p.drawPixmap(0, 0, composed);
    // The marked button (the stage the user is at) sits on a soft light plate,
    // so the bar always says where the work stands.
    if (CMyAnimButton* marked = button(mMarked); marked && marked->isVisible()) {
        const QRect r = marked->geometry().adjusted(-2, -2, 2, 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 236, 140, 220), 2));
        p.setBrush(QColor(255, 236, 140, 70));
        p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
    }
}

void CSkinBar::setMarked(int id)
{
    if (mMarked == id) return;
    mMarked = id;
    update();
}

void CSkinBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    compose();
    if (thickness() != mLaidOutThickness && !mButtons.empty()) finishAnimation();
}

} // namespace pigmenta
