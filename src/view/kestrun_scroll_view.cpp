#include "view/kestrun_scroll_view.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace pigmenta {

namespace {

// Keeps the inside-update guard set for a scope.
class GuardScope {
public:
    explicit GuardScope(int& guard) : mGuard(guard) { ++mGuard; }
    ~GuardScope() { --mGuard; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    int& mGuard;
};

// The bar's page step is the window, which sizes the thumb; a page scrolled
// is a tenth of the content and a line a tenth of that (pageStepOf), so
// large zooms move through the picture in proportion rather than a window
// at a time.
void setBar(QScrollBar* bar, int maximum, int available, int content, int position)
{
    bar->setRange(0, std::max(0, maximum));
    bar->setPageStep(std::max(1, available));
    bar->setSingleStep(std::max(1, content / 100));
    bar->setValue(std::max(0, position));
}

int pageStepOf(int content)
{
    return std::max(1, content / 10);
}

} // namespace

CKestrunScrollView::CKestrunScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Page Up/Down, trough clicks: a tenth of the content (see setBar). The
    // slider position may be changed here before the value follows it.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            const int content = bar == horizontalScrollBar() ? mContent.width() : mContent.height();
            if (action == QAbstractSlider::SliderPageStepAdd)
                bar->setSliderPosition(
                    std::min(bar->maximum(), bar->value() + pageStepOf(content)));
            else if (action == QAbstractSlider::SliderPageStepSub)
                bar->setSliderPosition(
                    std::max(bar->minimum(), bar->value() - pageStepOf(content)));
        });
    }
}

void CKestrunScrollView::setCentreContent(bool centre)
{
    mCentre = centre;
    recomputeBars();
}

void CKestrunScrollView::setContentSize(QSize size)
{
    mContent = size.expandedTo(QSize(0, 0));
    recomputeBars();
}

QSize CKestrunScrollView::clientSizeWithoutBars() const
{
    const QMargins m = viewportMargins();
    QSize size = contentsRect().size().shrunkBy(m);
    return size.expandedTo(QSize(0, 0));
}

void CKestrunScrollView::recomputeBars()
{
    if (mInsideUpdate) return;
    GuardScope guard(mInsideUpdate);
    ScrollBarsInput in;
    in.client = clientSizeWithoutBars();
    // What QAbstractScrollArea's own layout takes away for a shown bar.
    in.bar =
        QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    QStyleOption opt;
    opt.initFrom(this);
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &opt, this)) {
        const int spacing =
            style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &opt, this);
        in.bar += QSize(spacing, spacing);
    }
    in.content = mContent;
    in.centre = mCentre;
    in.position = mScroll;
    const ScrollBarsLayout layout = layoutScrollBars(in);
    mBars = layout;
    if (layout.position != mScroll) moveTo(layout.position);
    syncBars(layout);
}

void CKestrunScrollView::syncBars(const ScrollBarsLayout& layout)
{
    // Changing a policy lays the area out again at once; the viewport resize
    // that follows comes back here and is stopped by the guard.
    setHorizontalScrollBarPolicy(layout.horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(layout.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setBar(horizontalScrollBar(), layout.maximum.x(), layout.available.width(), mContent.width(),
           mScroll.x());
    setBar(verticalScrollBar(), layout.maximum.y(), layout.available.height(), mContent.height(),
           mScroll.y());
}

bool CKestrunScrollView::scrollBy(int dx, int dy, bool doScroll)
{
    if (!mBars.horizontal) dx = 0;
    if (!mBars.vertical) dy = 0;
    const QPoint target(
        mBars.horizontal ? std::clamp(mScroll.x() + dx, 0, mBars.maximum.x()) : mScroll.x(),
        mBars.vertical ? std::clamp(mScroll.y() + dy, 0, mBars.maximum.y()) : mScroll.y());
    if (target == mScroll) return false;
    if (!doScroll) return true;
    moveTo(target);
    GuardScope guard(mInsideUpdate);
    horizontalScrollBar()->setValue(std::max(0, mScroll.x()));
    verticalScrollBar()->setValue(std::max(0, mScroll.y()));
    return true;
}

bool CKestrunScrollView::scrollTo(QPoint position)
{
    return scrollBy(position.x() - mScroll.x(), position.y() - mScroll.y());
}

void CKestrunScrollView::setScrollPositionRaw(QPoint position)
{
    mScroll = position;
}

void CKestrunScrollView::moveTo(QPoint position)
{
    const QPoint delta = mScroll - position;
    mScroll = position;
    // Moves the pixels already drawn; Qt repaints only the uncovered strip.
    viewport()->scroll(delta.x(), delta.y());
    emit scrolled();
}

void CKestrunScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    recomputeBars();
}

void CKestrunScrollView::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The bars report every value change, including the ones we make.
    if (mInsideUpdate) return;
    const QPoint target(mBars.horizontal ? horizontalScrollBar()->value() : mScroll.x(),
                        mBars.vertical ? verticalScrollBar()->value() : mScroll.y());
    if (target != mScroll) moveTo(target);
}

} // namespace pigmenta
