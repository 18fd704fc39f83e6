#include "app/dialogs/color_selector.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace pigmenta::dialogs {

namespace {

QString fromBytes(const std::string& s)
{
    return QString::fromStdString(s);
}

// Draws an entry's colour: in the grid, the whole cell (a square from 1 to 22
// pixels inside it, grey outline, dotted black when selected); in the table,
// a swatch inside the "Color" cell over the usual row background.
class SwatchDelegate : public QStyledItemDelegate {
public:
    SwatchDelegate(bool grid, QObject* parent) : QStyledItemDelegate(parent), mGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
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
        const QRect cell(option.rect.topLeft(),
                         QSize(SwatchGridView::kCell, SwatchGridView::kCell));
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

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (mGrid) return {SwatchGridView::kCell, SwatchGridView::kCell};
        return QStyledItemDelegate::sizeHint(option, index);
    }

private:
    bool mGrid;
};

// The details view's text columns, shortened the list's own way.
class DottedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QWidget* w = option->widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        option->text =
            elideWithDots(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

QString elideWithDots(const QString& text, const QFontMetrics& metrics, int width)
{
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width) return text;
    static const QString kDots = QStringLiteral("...");
    // Longest prefix that fits with the dots; texts are short (paint names).
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString candidate = text.left(n) + kDots;
        if (metrics.horizontalAdvance(candidate) <= width) return candidate;
    }
    return text.left(1);
}

// --- model -------------------------------------------------------------------------------

void FlossColorModel::setColors(std::vector<CFlossColor> colors)
{
    beginResetModel();
    mColors = std::move(colors);
    endResetModel();
}

int FlossColorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mColors.size());
}

int FlossColorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FlossColorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(mColors.size())) return {};
    const CFlossColor& c = mColors[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColName: return fromBytes(c.name);
        case ColNumber: return QString::number(c.catalogNumber);
        case ColBrand: return fromBytes(c.brand);
        default: return {};
        }
    case SwatchRole: return QColor(c.red, c.green, c.blue);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return fromBytes(c.shortLabel());
    default: return {};
    }
}

QVariant FlossColorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[ColumnCount] = {"Color", "Name", "Number", "Brand"};
    if (section < 0 || section >= ColumnCount) return {};
    return QString::fromLatin1(kTitles[section]);
}

Qt::SortOrder FlossColorModel::lastOrder(int column) const
{
    // The flag holds the direction of the next sort.
    return mNextAscending[size_t(column)] ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void FlossColorModel::sortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount) return;
    const bool ascending = mNextAscending[size_t(column)];
    mNextAscending[size_t(column)] = !ascending;

    // Keys once per entry: a locale comparison on QStrings built per compare
    // would cost a conversion for every comparison.
    const size_t n = mColors.size();
    std::vector<QString> text(column == ColName || column == ColBrand ? n : 0);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = fromBytes(column == ColName ? mColors[i].name : mColors[i].brand);
    auto less = [&](size_t a, size_t b) {
        const CFlossColor& x = mColors[a];
        const CFlossColor& y = mColors[b];
        switch (column) {
        case ColColor: return x.red + x.green + x.blue < y.red + y.green + y.blue;
        case ColNumber: return x.catalogNumber < y.catalogNumber;
        default: return QString::localeAwareCompare(text[a], text[b]) < 0;
        }
    };
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ascending ? less(a, b) : less(b, a); });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(n);
    std::vector<CFlossColor> sorted;
    sorted.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        newRow[order[i]] = int(i);
        sorted.push_back(std::move(mColors[order[i]]));
    }
    mColors = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.push_back(index(newRow[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- swatch grid ---------------------------------------------------------------------------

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

// --- selector -------------------------------------------------------------------------------

ColorSelector::ColorSelector(QWidget* parent) : QWidget(parent)
{
    mModel = new FlossColorModel(this);
    mTable = new QTableView(this);
    mTable->setObjectName(QStringLiteral("details"));
    mTable->setModel(mModel);
    mTable->setItemDelegate(new DottedTextDelegate(mTable));
    mTable->setItemDelegateForColumn(FlossColorModel::ColColor, new SwatchDelegate(false, mTable));
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setShowGrid(false);
    mTable->setWordWrap(false);
    mTable->verticalHeader()->hide();
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mTable->verticalHeader()->setDefaultSectionSize(mTable->fontMetrics().height() + 6);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = mTable->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        mModel->sortByColumn(column);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, mModel->lastOrder(column));
        if (const int pos = selectedPosition(); pos >= 0) mTable->scrollTo(mModel->index(pos, 0));
    });

    auto* gridPage = new QWidget(this);
    mGrid = new SwatchGridView(gridPage);
    mGrid->setObjectName(QStringLiteral("swatches"));
    mGrid->setModel(mModel);
    auto* gridBar = new QScrollBar(Qt::Vertical, gridPage);
    gridBar->hide();
    QScrollBar* inner = mGrid->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, gridBar, [gridBar, inner](int min, int max) {
        gridBar->setRange(min, max);
        gridBar->setSingleStep(inner->singleStep());
        gridBar->setPageStep(inner->pageStep());
        gridBar->setVisible(max > min);
    });
    // The inner value is read rather than taken from the signal: the grid
    // may have moved it on to a row boundary while the signal was on its way.
    connect(inner, &QScrollBar::valueChanged, gridBar,
            [gridBar, inner] { gridBar->setValue(inner->value()); });
    connect(gridBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    auto* gridRow = new QHBoxLayout(gridPage);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(0);
    gridRow->addWidget(mGrid, 1);
    gridRow->addWidget(gridBar);
    gridPage->setFocusProxy(mGrid);
    // One selection for both views, so switching carries it over.
    mGrid->setSelectionModel(mTable->selectionModel());

    mStack = new QStackedLayout(this);
    mStack->setContentsMargins(0, 0, 0, 0);
    mStack->addWidget(mTable);
    mStack->addWidget(gridPage);

    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(selectedPosition()); });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(mTable), static_cast<QAbstractItemView*>(mGrid)})
        connect(view, &QAbstractItemView::activated, this,
                [this](const QModelIndex& i) { emit entryActivated(i.row()); });
    setFocusProxy(mTable);
    mTable->viewport()->installEventFilter(this);
}

void ColorSelector::setColors(std::vector<CFlossColor> colors)
{
    mModel->setColors(std::move(colors));
    mTable->horizontalHeader()->setSortIndicatorShown(false);
    emit selectionChanged(-1);
}

int ColorSelector::selectedPosition() const
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ColorSelector::selectPosition(int position)
{
    QItemSelectionModel* sel = mTable->selectionModel();
    if (position < 0 || position >= count()) {
        sel->clearSelection();
        return;
    }
    const QModelIndex i = mModel->index(position, 0);
    sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mTable->scrollTo(i);
    mGrid->scrollTo(i);
}

void ColorSelector::setDetailsView(bool details)
{
    mDetails = details;
    QAbstractItemView* shown = details ? static_cast<QAbstractItemView*>(mTable) : mGrid;
    const bool hadFocus = focusWidget() && (focusWidget() == mTable || focusWidget() == mGrid);
    mStack->setCurrentIndex(details ? 0 : 1);
    setFocusProxy(shown);
    if (hadFocus) shown->setFocus();
    if (const int pos = selectedPosition(); pos >= 0) shown->scrollTo(mModel->index(pos, 0));
}

bool ColorSelector::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the table's visible width, which is final only once
    // its viewport has its size.
    if (watched == mTable->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void ColorSelector::fitColumns()
{
    // "Color" and "Number" an eighth each of the room left by the scroll bar,
    // "Name" and "Brand" half of the rest each.
    // The table's scroll bar is always shown, so its viewport is that room.
    const int w = mTable->viewport()->width();
    const int narrow = std::max(1, w / 8);
    const int wide = std::max(1, (w - 2 * narrow) / 2);
    mTable->setColumnWidth(FlossColorModel::ColColor, narrow);
    mTable->setColumnWidth(FlossColorModel::ColName, wide);
    mTable->setColumnWidth(FlossColorModel::ColNumber, narrow);
    mTable->setColumnWidth(FlossColorModel::ColBrand, wide);
}

} // namespace pigmenta::dialogs
