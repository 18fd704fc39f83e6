#pragma once
// The colour selector's swatch view: a grid of square cells, one per paint,
// and the delegate that draws a paint's colour in the grid and in the
// details table.

#include <QListView>
#include <QStyledItemDelegate>

namespace pigmenta::dialogs {

// Draws an entry's colour (FlossColorModel::SwatchRole): in the grid, the
// whole cell (a square from 1 to 22 pixels inside it, grey outline, dotted
// black when selected); in the table, a swatch inside the "Color" cell over
// the usual row background.
class SwatchDelegate : public QStyledItemDelegate {
public:
    SwatchDelegate(bool grid, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool mGrid;
};

// The swatch grid: cells of kCell x kCell pixels, centred in the viewport,
// scrolled by whole rows; arrow keys that would leave the entries beep.
class SwatchGridView : public QListView {
    Q_OBJECT
public:
    static constexpr int kCell = 24;
    explicit SwatchGridView(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;

private:
    static int columnsFor(int viewportWidth);
    void centreGrid();
};

} // namespace pigmenta::dialogs
