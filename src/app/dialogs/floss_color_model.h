#pragma once
// FlossColorModel: the list of paints the colour selector shows, one row per
// entry and four columns ("Color", "Name", "Number", "Brand"). Sorting
// rewrites the list itself in the new order, so a row is always the entry's
// position in colors().

#include "palette/floss_color.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

namespace pigmenta::dialogs {

class FlossColorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColColor, ColName, ColNumber, ColBrand, ColumnCount };
    // The entry's colour as a QColor, for the swatch drawing.
    static constexpr int SwatchRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setColors(std::vector<CFlossColor> colors);
    const std::vector<CFlossColor>& colors() const { return mColors; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Sorts by `column` in that column's direction and flips the direction for
    // its next use: "Color" by red + green + blue, "Number" by catalogue
    // number, "Name" and "Brand" by locale order (case-sensitive). Stable, so
    // equal keys keep their order. Selections follow their entries.
    void sortByColumn(int column);
    // The direction the last sort of `column` used.
    Qt::SortOrder lastOrder(int column) const;

private:
    std::vector<CFlossColor> mColors;
    std::array<bool, ColumnCount> mNextAscending{true, true, true, true};
};

} // namespace pigmenta::dialogs
