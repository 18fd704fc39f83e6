#pragma once
// "Set borders color": a fixed cube of 216 colours (red, green and blue each
// in 0, 51, ..., 255; red varies slowest, blue fastest). It opens on the cell
// of the given colour, or the nearest cell when the colour is not in the cube
// (Euclidean RGB, first cell wins ties). Colours are colour references,
// 0x00BBGGRR.

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;

namespace pigmenta::dialogs {

// The 216-cell grid: click or arrow keys select; a move past the edge beeps.
class ColorCubeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCells = 216;
    static constexpr int kColumns = 18;
    static constexpr int kCellSize = 18;

    explicit ColorCubeGrid(QWidget* parent = nullptr);

    static uint32_t cellColorRef(int cell);
    // The cell equal or nearest to `colorRef`.
    static int nearestCell(uint32_t colorRef);

    int selected() const { return mSelected; }
    void select(int cell);
    // Top-left corner of a cell in widget coordinates.
    QPoint cellOrigin(int cell) const;

    QSize sizeHint() const override;

signals:
    void selectedChanged(int cell);
    void cellDoubleClicked(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int cellAt(const QPoint& p) const;
    int mSelected = 0;
};

class BorderColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit BorderColorDialog(int32_t colorRef, QWidget* parent = nullptr);
    int32_t colorRef() const;
    ColorCubeGrid* grid() const { return mGrid; }

private:
    void showCell(int cell);
    ColorCubeGrid* mGrid;
    QLabel* mLabel;
};

std::optional<int32_t> chooseBorderColor(QWidget* parent, int32_t colorRef);

} // namespace pigmenta::dialogs
