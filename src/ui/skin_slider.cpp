// The skinned slider: the thumb bitmap on a drawn groove; the thumb jumps
// to the mouse instead of paging.

#include "ui/skinned_buttons.h"

#include "ui/skin_art.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace pigmenta {

namespace {

// The groove is centred across the slider, so its thickness does not change where the thumb sits.
constexpr int kGroove = 4; // groove thickness, pixels

// Horizontal: values run left to right (right to left when inverted);
// vertical: bottom to top unless inverted, as QSlider has them.
bool upsideDown(const QSlider& s)
{
    // The value passed as the upsideDown argument of the QStyle slider helpers. There, true puts
    // the minimum at the right or bottom end, so an uninverted vertical slider passes true.
    return s.orientation() == Qt::Horizontal ? s.invertedAppearance() : !s.invertedAppearance();
}

} // namespace

CSkinSlider::CSkinSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    // StrongFocus lets the slider take focus by tab or click; paintEvent shows it with a dotted
    // frame.
    setFocusPolicy(Qt::StrongFocus);
}

QPixmap CSkinSlider::thumb() const
{
    const QPixmap bmp = skin::bitmap(skin::SliderThumb);
    if (orientation() == Qt::Horizontal) return bmp;
    // A vertical slider uses the same bitmap turned a quarter counter-clockwise, which swaps its
    // width and height. The turn is redone on every call.
    return bmp.transformed(QTransform().rotate(-90));
}

// The thumb travels over the length minus its own length, so it always stays fully inside the
// widget, and it is centred across. For example, width 120, thumb 10, range 0 ... 100 and value 50
// give a span of 110 and x = 55.
QRect CSkinSlider::thumbRect() const
{
    const QSize t = thumb().size();
    if (orientation() == Qt::Horizontal) {
        const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(),
                                                      width() - t.width(), upsideDown(*this));
        return {QPoint(x, (height() - t.height()) / 2), t};
    }
    const int y = QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(),
                                                  height() - t.height(), upsideDown(*this));
    return {QPoint((width() - t.width()) / 2, y), t};
}

// The inverse of thumbRect. Subtracting half the thumb puts the pointer at the thumb's centre. In
// the example above, x 60 becomes 55 and maps back to value 50.
int CSkinSlider::valueAt(const QPoint& pos) const
{
    const QSize t = thumb().size();
    if (orientation() == Qt::Horizontal)
        return QStyle::sliderValueFromPosition(minimum(), maximum(), pos.x() - t.width() / 2,
                                               width() - t.width(), upsideDown(*this));
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos.y() - t.height() / 2,
                                           height() - t.height(), upsideDown(*this));
}

QSize CSkinSlider::sizeHint() const
{
    const QSize t = thumb().size();
    // The preferred length is 120 px, and 4 px are added across the thumb.
    return orientation() == Qt::Horizontal ? QSize(120, t.height() + 4) : QSize(t.width() + 4, 120);
}

QSize CSkinSlider::minimumSizeHint() const
{
    const QSize t = thumb().size();
    // The minimum length leaves room for three thumbs.
    return orientation() == Qt::Horizontal ? QSize(3 * t.width(), t.height() + 4)
                                           : QSize(t.width() + 4, 3 * t.height());
}

void CSkinSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect knob = thumbRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    // The groove runs between the thumb centres at both ends, so at the minimum and maximum the
    // thumb's centre sits on a groove end.
    const QRectF groove = horizontal
        ? QRectF(knob.width() / 2.0, (height() - kGroove) / 2.0, width() - knob.width(), kGroove)
        : QRectF((width() - kGroove) / 2.0, knob.height() / 2.0, kGroove, height() - knob.height());
    p.setPen(QPen(QColor(0x3a, 0x30, 0x28), 1.0));
    p.setBrush(isEnabled() ? QColor(0x8c, 0x7a, 0x64) : QColor(0xc4, 0xbc, 0xb0));
    p.drawRoundedRect(groove, 2, 2);
    p.drawPixmap(knob.topLeft(), thumb());
    if (hasFocus()) {
        // Antialiasing is turned off so the 1-px dotted line stays crisp. The rect is shrunk by
        // one so its right and bottom edges fall inside the widget.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x2b, 0x2d, 0x42), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CSkinSlider::moveTo(const QPoint& pos)
{
    // With the slider down, this emits sliderMoved and, while tracking,
    // actionTriggered(SliderMove) and valueChanged.
    setSliderPosition(valueAt(pos));
    update();
}

void CSkinSlider::mousePressEvent(QMouseEvent* event)
{
    // Buttons other than the left one are ignored, so the event passes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The slider is marked down before moving, so the jump counts as a drag, as the comment in
    // moveTo describes.
    setSliderDown(true);
    moveTo(event->position().toPoint());
    event->accept();
}

void CSkinSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse moves without a press are ignored.
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    moveTo(event->position().toPoint());
    event->accept();
}

void CSkinSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    // Releasing ends the drag. With tracking off, this is also where QAbstractSlider commits the
    // dragged position as the value.
    setSliderDown(false);
    update();
    event->accept();
}

} // namespace pigmenta
