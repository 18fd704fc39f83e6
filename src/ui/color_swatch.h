#pragma once
// CColorSwatch: a small owner-drawn field showing one colour, the current
// painting colour on the stage bar and on the brush toolbar. Disabled, it
// still shows its colour (only the rim greys), because a disabled swatch is
// used just to let clicks reach the button underneath.

#include <QColor>
#include <QWidget>

namespace pigmenta {

class CColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return mColor; }

    QSize sizeHint() const override;

signals:
    // A left click released over the enabled swatch.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The press is taken, so the release comes back here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor mColor{0, 0, 255};
};

} // namespace pigmenta
