#include "app/dialogs/swatch_grid_view.h"

#include "app/dialogs/floss_color_model.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace pigmenta::dialogs {

SwatchDelegate::SwatchDelegate(bool grid, QObject* parent)
    : QStyledItemDelegate(parent), mGrid(grid)
{
}

void SwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const QColor color = index.data(FlossColorModel::SwatchRole).value<QColor>();
    if (!mGrid) {
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, w);
        painter->save();
        painter->setPen(QColor(128, 128, 128));
        painter->setBrush(color);
        painter->drawRect(option.rect.adjusted(3, 2, -4, -3));
        painter->restore();
        return;
    }
    painter->save();
    const QRect cell(option.rect.topLeft(), QSize(SwatchGridView::kCell, SwatchGridView::kCell));
    painter->fillRect(cell, Qt::white);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(selected ? QPen(Qt::black, 1, Qt::DotLine) : QPen(QColor(128, 128, 128)));
    painter->setBrush(color);
    painter->drawRect(cell.adjusted(1, 1, -3, -3)); // pixels 1 ... 22 of the cell
    if (selected) {
        // A second ring, so that the selection shows on dark and light paints alike.
        painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize SwatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (mGrid) return {SwatchGridView::kCell, SwatchGridView::kCell};
    return QStyledItemDelegate::sizeHint(option, index);
}

SwatchGridView::SwatchGridView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setGridSize(QSize(kCell, kCell));
    setFrameShape(QFrame::NoFrame);
    // The list's own vertical bar would keep its room in the layout even
    // while hidden, so the grid could not be centred: the selector shows an
    // outside bar that follows this one instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new SwatchDelegate(true, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows: a position between rows (scrolling an entry into view at
    // the bottom) moves on to the next row boundary, or the end.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = verticalScrollBar();
        const int snapped = std::min(bar->maximum(), (value + kCell - 1) / kCell * kCell);
        if (snapped != value) bar->setValue(snapped);
    });
}

QModelIndex SwatchGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int count = model() ? model()->rowCount() : 0;
    if (!current.isValid() || count == 0) return QListView::moveCursor(action, modifiers);
    const int columns = columnsFor(viewport()->width());
    int row = current.row();
    switch (action) {
    case MoveLeft: --row; break;
    case MoveRight: ++row; break;
    case MoveUp: row -= columns; break;
    case MoveDown: row += columns; break;
    default: return QListView::moveCursor(action, modifiers);
    }
    if (row < 0 || row >= count) {
        QApplication::beep();
        return current;
    }
    return model()->index(row, modelColumn());
}

int SwatchGridView::columnsFor(int width)
{
    // The list wraps a row once its cells would reach the viewport's last
    // pixel, so a row of n cells needs n * kCell + 1 pixels.
    return std::max(1, (width - 1) / kCell);
}

void SwatchGridView::centreGrid()
{
    // The margins take what the cells leave over, so the grid sits in the
    // middle.
    const int w = width();
    const int h = height();
    const int count = model() ? model()->rowCount() : 0;
    const int columns = columnsFor(w);
    const int rows = (count + columns - 1) / columns;
    const int spare = std::max(0, w - columns * kCell - 1);
    const int left = spare / 2;
    const int top = rows * kCell <= h ? (h % kCell) / 2 : 0;
    setViewportMargins(left, top, spare - left, 0);
}

void SwatchGridView::resizeEvent(QResizeEvent* event)
{
    centreGrid();
    QListView::resizeEvent(event);
}

void SwatchGridView::updateGeometries()
{
    QListView::updateGeometries();
    verticalScrollBar()->setSingleStep(kCell);
    verticalScrollBar()->setPageStep(std::max(kCell, viewport()->height() / kCell * kCell));
}

void SwatchGridView::paintEvent(QPaintEvent* event)
{
    // Cells after the last entry are white, as is the rest of the grid.
    QPainter(viewport()).fillRect(viewport()->rect(), Qt::white);
    QListView::paintEvent(event);
}

} // namespace pigmenta::dialogs
