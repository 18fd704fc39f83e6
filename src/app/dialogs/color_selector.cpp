/*
 * Implements the paint list: one FlossColorModel is shown by a table and a swatch grid held in a
 * stacked layout. Both views use the table's selection model, so a selection survives switching
 * views. A header click sorts the model and sets the indicator to the direction just used. An
 * outside scroll bar beside the grid mirrors the grid's own vertical bar both ways. An event
 * filter on the table's viewport refits the four columns on every resize, and a delegate shortens
 * table texts with elideWithDots instead of Qt's eliding.
 */
#include "app/dialogs/color_selector.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace pigmenta::dialogs {

namespace {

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
        // The text gets the cell width less the focus-frame margin plus one pixel on each side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        option->text =
            elideWithDots(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
        // The text already fits, so Qt's own eliding is switched off to keep it from shortening
        // the text a second, different way.
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

QString elideWithDots(const QString& text, const QFontMetrics& metrics, int width)
{
    // Empty text or text that already fits comes back unchanged.
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width) return text;
    static const QString kDots = QStringLiteral("...");
    // Longest prefix that fits with the dots; texts are short (paint names).
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        // Trace for "Cobalt Blue" in a narrow cell: "Cobalt Blu...", "Cobalt Bl...", and so on
        // down to "C...". The first candidate that fits is returned.
        const QString candidate = text.left(n) + kDots;
        if (metrics.horizontalAdvance(candidate) <= width) return candidate;
    }
    // Also reached for a one-character text that does not fit, since the loop then never runs.
    return text.left(1);
}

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
    // Rows are one text line plus 6 pixels high, and the user cannot resize them.
    mTable->verticalHeader()->setDefaultSectionSize(mTable->fontMetrics().height() + 6);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The always-shown bar keeps the viewport width from changing as rows come and go, which
    // fitColumns relies on.
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = mTable->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        mModel->sortByColumn(column);
        header->setSortIndicatorShown(true);
        // lastOrder gives the direction the sort just used, so a second click on the same column
        // shows the reversed arrow.
        header->setSortIndicator(column, mModel->lastOrder(column));
        // The sort moves the selected row, so it is scrolled back into view.
        if (const int pos = selectedPosition(); pos >= 0) mTable->scrollTo(mModel->index(pos, 0));
    });

    auto* gridPage = new QWidget(this);
    mGrid = new SwatchGridView(gridPage);
    mGrid->setObjectName(QStringLiteral("swatches"));
    mGrid->setModel(mModel);
    auto* gridBar = new QScrollBar(Qt::Vertical, gridPage);
    gridBar->hide();
    QScrollBar* inner = mGrid->verticalScrollBar();
    // The outside bar copies the inner range and steps, and appears only when max > min, that is,
    // when there is something to scroll.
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
    // The echo from the inner bar sets the same value again, and QScrollBar emits nothing for an
    // unchanged value, so the two bars do not loop.
    connect(gridBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    auto* gridRow = new QHBoxLayout(gridPage);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(0);
    gridRow->addWidget(mGrid, 1);
    gridRow->addWidget(gridBar);
    // Focus given to the page lands on the grid itself.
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
    // Resizes of the viewport reach eventFilter, which fits the columns.
    mTable->viewport()->installEventFilter(this);
}

void ColorSelector::setColors(std::vector<CFlossColor> colors)
{
    mModel->setColors(std::move(colors));
    // A new list is in its given order, so the indicator of an earlier sort is hidden.
    mTable->horizontalHeader()->setSortIndicatorShown(false);
    // Sent directly so listeners always hear of the empty selection after a new list.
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
    // -1, any position past the end and any position on an empty list all clear the selection.
    if (position < 0 || position >= count()) {
        sel->clearSelection();
        return;
    }
    const QModelIndex i = mModel->index(position, 0);
    // Rows selects the whole row; making it current also starts keyboard moves there. Both views
    // scroll because either may be shown later.
    sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mTable->scrollTo(i);
    mGrid->scrollTo(i);
}

void ColorSelector::setDetailsView(bool details)
{
    mDetails = details;
    QAbstractItemView* shown = details ? static_cast<QAbstractItemView*>(mTable) : mGrid;
    // Focus moves to the newly shown view only if one of the views held it, so toggling from the
    // check box does not pull focus away.
    const bool hadFocus = focusWidget() && (focusWidget() == mTable || focusWidget() == mGrid);
    // Index 0 is the table and 1 the grid page, in the order they were added.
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
    // Example: a viewport 400 wide gives narrow 50 and wide (400 - 100) / 2 = 150, so 50 + 150 +
    // 50 + 150 = 400. max(1, ...) keeps widths positive in a tiny viewport.
    const int narrow = std::max(1, w / 8);
    const int wide = std::max(1, (w - 2 * narrow) / 2);
    mTable->setColumnWidth(FlossColorModel::ColColor, narrow);
    mTable->setColumnWidth(FlossColorModel::ColName, wide);
    mTable->setColumnWidth(FlossColorModel::ColNumber, narrow);
    mTable->setColumnWidth(FlossColorModel::ColBrand, wide);
}

} // namespace pigmenta::dialogs
