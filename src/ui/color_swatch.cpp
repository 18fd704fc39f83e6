/*
 * A small widget that paints one colour inside a rim and a white ring. The rim turns grey when
 * disabled. It emits clicked when a left button is released inside its rectangle. Only left
 * presses are accepted, so only those releases come back to the widget.
 */
#include "ui/color_swatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace pigmenta {

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent) {}

void CColorSwatch::setColor(const QColor& color)
{
    if (color == mColor) return;
    mColor = color;
    update();
}

QSize CColorSwatch::sizeHint() const
{
    return {24, 18};
}

void CColorSwatch::paintEvent(QPaintEvent*)
{
    // Rim, a white ring so dark colours stand off the rim, then the colour.
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isEnabled() ? QColor(0x2b, 0x2d, 0x42) : QColor(0xa0, 0xa0, 0xa0));
    p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
    p.fillRect(r.adjusted(2, 2, -2, -2), mColor);
}

void CColorSwatch::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the rectangle cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace pigmenta
