/*
 * A table model over a vector of paints that views read through data() and headerData(), with
 * SwatchRole giving each paint's colour as a QColor. setColors replaces the whole list under a
 * model reset. sortByColumn sorts an array of row numbers, moves the paints into that order
 * between layoutAboutToBeChanged and layoutChanged, and remaps every persistent index to its
 * entry's new row. Each column keeps its own direction flag, which is flipped on every sort.
 */
#include "app/dialogs/floss_color_model.h"

#include <QColor>

#include <algorithm>
#include <numeric>

namespace pigmenta::dialogs {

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
    // Rows past the end of the list return nothing, which guards against indices left over from an
    // earlier list.
    if (!index.isValid() || index.row() >= int(mColors.size())) return {};
    const CFlossColor& c = mColors[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColName: return QString::fromStdString(c.name);
        case ColNumber: return QString::number(c.catalogNumber);
        case ColBrand: return QString::fromStdString(c.brand);
        default: return {};
        }
    // SwatchRole answers for any column of the row.
    case SwatchRole: return QColor(c.red, c.green, c.blue);
    case Qt::ToolTipRole:
    // The tooltip and the accessible text are the same short label.
    case Qt::AccessibleTextRole: return QString::fromStdString(c.shortLabel());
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

// Because the flag is flipped after each sort, its opposite is the direction just used; before any
// sort this reports DescendingOrder.
Qt::SortOrder FlossColorModel::lastOrder(int column) const
{
    // The flag holds the direction of the next sort.
    return mNextAscending[size_t(column)] ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void FlossColorModel::sortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount) return;
    // The first sort of a column is ascending, the next descending, and so on.
    const bool ascending = mNextAscending[size_t(column)];
    mNextAscending[size_t(column)] = !ascending;

    // Keys once per entry: a locale comparison on QStrings built per compare
    // would cost a conversion for every comparison.
    const size_t n = mColors.size();
    // Text keys are built only for Name and Brand; for the other columns the vector stays empty
    // and is never read.
    std::vector<QString> text(column == ColName || column == ColBrand ? n : 0);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = QString::fromStdString(column == ColName ? mColors[i].name : mColors[i].brand);
    auto less = [&](size_t a, size_t b) {
        const CFlossColor& x = mColors[a];
        const CFlossColor& y = mColors[b];
        switch (column) {
        // The key is the sum of the channels, so 255,0,0 and 0,0,255 tie at 255 and keep their
        // previous order.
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
        // newRow maps each old row to its new row; for example, order {2,0,1} gives newRow
        // {1,2,0}.
        newRow[order[i]] = int(i);
        sorted.push_back(std::move(mColors[order[i]]));
    }
    mColors = std::move(sorted);
    // The list keeps its length, so index() accepts every remapped row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.push_back(index(newRow[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace pigmenta::dialogs
