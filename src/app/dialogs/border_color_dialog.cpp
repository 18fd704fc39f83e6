/*
 * Lets the user pick a border colour from a 6×6×6 cube of levels. ColorCubeGrid paints the 216
 * cells, 18 to a row, and maps clicks and arrow keys to cells. It reports selection through
 * selectedChanged and double clicks through cellDoubleClicked. BorderColorDialog opens the grid on
 * the cell nearest the given reference, relabels on each selection change and accepts on a double
 * click. A cell's index encodes its colour as r·36 + g·6 + b over levels 0 to 5.
 */
#include "app/dialogs/border_color_dialog.h"

#include "app/dialogs/color_dialogs.h"
#include "app/dialogs/dialog_parts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

namespace {

// Levels 0 to 5 times 51 span 0 to 255 exactly.
constexpr int kStep = 51; // six levels per channel: 0, 51, ..., 255
// 216 cells at 18 columns give 12 rows.
constexpr int kRows = ColorCubeGrid::kCells / ColorCubeGrid::kColumns;

int channel(uint32_t colorRef, int shift)
{
    // Shift 0 gives red, 8 gives green and 16 gives blue in a 0x00BBGGRR reference.
    return int((colorRef >> shift) & 0xFF);
}

} // namespace

ColorCubeGrid::ColorCubeGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

uint32_t ColorCubeGrid::cellColorRef(int cell)
{
    // For example, cell 100 gives r = 2·51 = 102, g = (16 % 6)·51 = 204 and b = 4·51 = 204, so the
    // reference is 0x00CCCC66.
    const uint32_t r = uint32_t(cell / 36 * kStep);
    const uint32_t g = uint32_t(cell / 6 % 6 * kStep);
    const uint32_t b = uint32_t(cell % 6 * kStep);
    return r | (g << 8) | (b << 16);
}

int ColorCubeGrid::nearestCell(uint32_t colorRef)
{
    int best = 0;
    // Cell 0 always replaces the starting maximum. The strict < comparison keeps the first cell
    // when two cells are equally near.
    int bestDistance = INT32_MAX;
    for (int cell = 0; cell < kCells; ++cell) {
        const uint32_t c = cellColorRef(cell);
        int d = 0;
        for (int shift : {0, 8, 16}) {
            const int diff = channel(c, shift) - channel(colorRef, shift);
            d += diff * diff;
        }
        if (d < bestDistance) {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

void ColorCubeGrid::select(int cell)
{
    // Reselecting the current cell does nothing, so no signal fires.
    if (cell < 0 || cell >= kCells || cell == mSelected) return;
    mSelected = cell;
    update();
    emit selectedChanged(cell);
}

QPoint ColorCubeGrid::cellOrigin(int cell) const
{
    // The 1-pixel inset leaves room for the frame. For example, cell 19 is at column 1, row 1, so
    // its origin is (19, 19).
    return {1 + cell % kColumns * kCellSize, 1 + cell / kColumns * kCellSize};
}

QSize ColorCubeGrid::sizeHint() const
{
    return {kColumns * kCellSize + 2, kRows * kCellSize + 2};
}

int ColorCubeGrid::cellAt(const QPoint& p) const
{
    const int col = (p.x() - 1) / kCellSize;
    const int row = (p.y() - 1) / kCellSize;
    // Division truncates toward zero, so x = 0 would land in column 0 without the explicit check
    // for < 1.
    if (p.x() < 1 || p.y() < 1 || col >= kColumns || row >= kRows) return -1;
    return row * kColumns + col;
}

void ColorCubeGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int cell = 0; cell < kCells; ++cell) {
        const QRect r(cellOrigin(cell), QSize(kCellSize, kCellSize));
        // The colour is inset 2 pixels and its grey outline 1 pixel, leaving a gap between
        // neighbouring cells.
        p.fillRect(r.adjusted(2, 2, -2, -2), colorFromColorRef(cellColorRef(cell)));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    const QRect sel(cellOrigin(mSelected), QSize(kCellSize, kCellSize));
    p.setPen(QPen(Qt::black, 2));
    // Drawn on the cell's outer edge, over the neighbours' gaps. The dotted white line below marks
    // keyboard focus on top of it.
    p.drawRect(sel.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(sel.adjusted(0, 0, -1, -1));
    }
}

void ColorCubeGrid::mousePressEvent(QMouseEvent* event)
{
    if (const int cell = cellAt(event->position().toPoint()); cell >= 0) select(cell);
    // Takes focus even when the click misses every cell, so the arrow keys work afterwards.
    setFocus();
}

void ColorCubeGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const int cell = cellAt(event->position().toPoint()); cell >= 0)
        emit cellDoubleClicked(cell);
}

void ColorCubeGrid::keyPressEvent(QKeyEvent* event)
{
    int target = mSelected;
    switch (event->key()) {
    // At a row edge the move jumps a full kCells, which makes the target out of range so it beeps
    // instead of wrapping to the next row.
    case Qt::Key_Left: target -= mSelected % kColumns == 0 ? kCells : 1; break;
    case Qt::Key_Right: target += mSelected % kColumns == kColumns - 1 ? kCells : 1; break;
    // From the top or bottom row, the moves up and down also leave the range and beep.
    case Qt::Key_Up: target -= kColumns; break;
    case Qt::Key_Down: target += kColumns; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (target < 0 || target >= kCells)
        QApplication::beep();
    else
        select(target);
}

BorderColorDialog::BorderColorDialog(int32_t colorRef, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set borders color"));
    mGrid = new ColorCubeGrid(this);
    mGrid->setObjectName(QStringLiteral("grid"));
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mGrid, 0, Qt::AlignHCenter);
    layout->addWidget(mLabel);
    layout->addWidget(okCancelButtons(this));
    connect(mGrid, &ColorCubeGrid::selectedChanged, this, &BorderColorDialog::showCell);
    connect(mGrid, &ColorCubeGrid::cellDoubleClicked, this, &QDialog::accept);
    // Bits above the three colour bytes mean nothing here.
    const int cell = ColorCubeGrid::nearestCell(uint32_t(colorRef) & 0xFFFFFFu);
    mGrid->select(cell);
    // select emits nothing when the nearest cell is 0, which is already selected, so the label is
    // filled directly here.
    showCell(cell);
    mGrid->setFocus();
}

int32_t BorderColorDialog::colorRef() const
{
    // Cube references never set the top byte, so the value is never negative.
    return int32_t(ColorCubeGrid::cellColorRef(mGrid->selected()));
}

void BorderColorDialog::showCell(int cell)
{
    const uint32_t c = ColorCubeGrid::cellColorRef(cell);
    mLabel->setText(QStringLiteral("Red: %1, Green: %2, Blue: %3")
                        .arg(channel(c, 0))
                        .arg(channel(c, 8))
                        .arg(channel(c, 16)));
}

std::optional<int32_t> chooseBorderColor(QWidget* parent, int32_t colorRef)
{
    BorderColorDialog dialog(colorRef, parent);
    // A cancelled dialog returns no colour, and the caller keeps its own.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.colorRef();
}

} // namespace pigmenta::dialogs
