#pragma once
// ColorSelector: the one control every colour dialog shows paints in. One
// list of CFlossColor entries (FlossColorModel) behind two views, only one
// visible at a time and sharing one selection:
// - details: a table with "Color", "Name", "Number", "Brand"; a click on a
//   column header sorts the list by that column, a second click reverses;
// - swatches: a centred grid of 24 x 24 cells, one per entry, in list order.
// Sorting rewrites the list itself in the shown order, so a row number is
// always the entry's position in colors(); the entries' stored palette
// index fields are never touched. Single selection; -1 means none.

#include "app/dialogs/floss_color_model.h"
#include "app/dialogs/swatch_grid_view.h"

#include <QWidget>

#include <vector>

class QFontMetrics;
class QTableView;
class QStackedLayout;

namespace pigmenta::dialogs {

// `text` shortened from the end to fit `width` pixels, with "..." appended;
// when not even its first character fits beside the dots, that character alone.
QString elideWithDots(const QString& text, const QFontMetrics& metrics, int width);

class ColorSelector : public QWidget {
    Q_OBJECT
public:
    explicit ColorSelector(QWidget* parent = nullptr);

    // Replaces the list; nothing is selected afterwards.
    void setColors(std::vector<CFlossColor> colors);
    const std::vector<CFlossColor>& colors() const { return mModel->colors(); }
    int count() const { return int(colors().size()); }

    // Position of the selected entry, or -1.
    int selectedPosition() const;
    // Selects `position` and scrolls it into view; -1 clears the selection.
    void selectPosition(int position);

    void setDetailsView(bool details);
    bool isDetailsView() const { return mDetails; }

    FlossColorModel* model() const { return mModel; }
    QTableView* detailsTable() const { return mTable; }
    SwatchGridView* swatchGrid() const { return mGrid; }

signals:
    // The selection changed (by mouse, keyboard or code); -1 for none.
    void selectionChanged(int position);
    // An entry was double-clicked or Enter was pressed on it.
    void entryActivated(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

    FlossColorModel* mModel;
    QTableView* mTable;
    SwatchGridView* mGrid;
    QStackedLayout* mStack;
    bool mDetails = true;
};

} // namespace pigmenta::dialogs
